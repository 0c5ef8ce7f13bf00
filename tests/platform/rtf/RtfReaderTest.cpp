/*
 * Feeds RTF strings to ReadRtf and checks the document that comes back: its text, character and
 * paragraph formats, numbering and pictures, and the ok and truncated flags. Many cases are tables
 * of literal RTF whose result Visible flattens to one string, while formats are checked on a run
 * looked up by a character or by its exact text. The lookup helpers return pointers into the
 * document, so the read result has to outlive them. The last two tests read a fixture from disk,
 * once whole and once cut at many lengths.
 */
#include "platform/rtf/RtfReader.h"
#include "LxrTestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The paragraphs' visible text joined by '|'; pictures show as '#', hidden
// runs are left out.
std::u16string Visible(const RtfDocument& doc) {
  std::u16string out;
  for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
    // The bar goes before each paragraph but the first, so an empty last paragraph still shows:
    // "a\par b\par" reads as three paragraphs and gives "a|b|".
    if (i) out += u'|';
    for (const RtfRun& run : doc.paragraphs[i].runs) {
      // The picture is tested first, so a run that holds one shows as '#' whatever its text or
      // hidden flag.
      if (run.picture) out += u'#';
      else if (!run.format.hidden) out += run.text;
    }
  }
  return out;
}

// The run holding the first `ch` of the document.
const RtfRun* RunOf(const RtfDocument& doc, char16_t ch) {
  for (const RtfParagraph& para : doc.paragraphs)
    for (const RtfRun& run : para.runs)
      if (run.text.find(ch) != std::u16string::npos) return &run;
  // Null when no run holds the character; a caller that dereferences at once relies on its letter
  // being in the input. Hidden runs are searched too, unlike in Visible.
  return nullptr;
}

// The first run whose text is `text`; a failed test when there is none.
const RtfRun* RunWithText(const RtfDocument& doc, std::u16string_view text) {
  for (const RtfParagraph& para : doc.paragraphs)
    for (const RtfRun& run : para.runs)
      if (run.text == text) return &run;
  // Static, so the pointer stays good after the return. ADD_FAILURE records the failure without
  // stopping the test, and the caller can go on to read this default run instead of a null
  // pointer.
  static const RtfRun none;
  ADD_FAILURE() << "no run of that text";
  return &none;
}

// Searches in document order and returns null when no run has a picture. The pointer aims into the
// document and dies with it.
const RtfPicture* FirstPicture(const RtfDocument& doc) {
  for (const RtfParagraph& para : doc.paragraphs)
    for (const RtfRun& run : para.runs)
      if (run.picture) return &*run.picture;
  return nullptr;
}

// One input with the text expected in the notation of Visible and the expected truncated flag.
struct TextCase {
  const char* name;
  std::string rtf;
  std::u16string visible;
  bool truncated;
};

// Damaged input is still accepted: each case here must give ok, and a missing end is told only
// through truncated.
TEST(RtfReaderTest, TextAndItsEscapes) {
  const TextCase cases[] = {
      {"plain", R"({\rtf1 Hello})", u"Hello", false},
      {"paragraph ends", R"({\rtf1 a\par b\par})", u"a|b|", false},
      {"backslash line end is a paragraph end", "{\\rtf1 a\\\nb}", u"a|b", false},
      {"escaped symbols", R"({\rtf1 \{\}\\\~\tab\line})", u"{}\\\u00A0\t\v", false},
      {"named characters", R"({\rtf1 \emdash\endash\lquote\rquote\ldblquote\rdblquote\bullet})",
       u"\u2014\u2013\u2018\u2019\u201C\u201D\u2022", false},
      {"code page escapes", R"({\rtf1 \'80\'e9\'E9})", u"\u20AC\u00E9\u00E9", false},
      {"raw high bytes are Windows-1252", "{\\rtf1 \x93q\x94}", u"\u201Cq\u201D", false},
      {"unicode with one fallback", R"({\rtf1\uc1 a\u1055?b})", u"a\u041Fb", false},
      {"unicode with two fallbacks", R"({\rtf1\uc2\u1055\'cf\'f0b})", u"\u041Fb", false},
      {"fallback as an escape", R"({\rtf1\uc1\u1055\'3fb})", u"\u041Fb", false},
      {"no fallback", R"({\rtf1\uc0\u1055 b})", u"\u041Fb", false},
      {"surrogate pair as negative numbers", R"({\rtf1\u-10179?\u-8704?})", u"\U0001F600", false},
      {"skip count ends with its group", R"({\rtf1{\uc2 x}\u1055?y})", u"x\u041Fy", false},
      {"fallback never crosses a group", R"({\rtf1\uc3\u1055{x}y})", u"\u041Fxy", false},
      {"ignorable destinations", R"({\rtf1 a{\*\generator Tool 1.0;}{\*\unknownthing {x}}b})", u"ab", false},
      {"unknown plain keywords are dropped", R"({\rtf1 a\madeup12 b})", u"ab", false},
      {"header groups hold no text",
       R"({\rtf1{\info{\title T}}{\stylesheet{\s1 Heading;}}{\header h}{\footnote f}x})", u"x", false},
      {"list text is generated, not read", R"({\rtf1{\pntext\f1\'B7\tab}{\listtext 1.\tab}x})", u"x", false},
      {"field result is text, instruction is not",
       R"({\rtf1{\field{\*\fldinst HYPERLINK "u"}{\fldrslt link}}})", u"link", false},
      {"table cells are paragraphs",
       R"({\rtf1\trowd\cellx100\cellx200\pard\intbl A\cell B\cell\row\pard C})", u"A|B|C", false},
      {"binary data outside a picture is passed over", "{\\rtf1 a\\bin3 {}}b}", u"ab", false},
      {"binary count past the end", R"({\rtf1 a\bin999 xyz)", u"a", true},
      {"negative binary count", R"({\rtf1 a\bin-5 b})", u"ab", false},
      {"missing end read to the end", R"({\rtf1 a{\b b)", u"ab", true},
      {"backslash at the end", "{\\rtf1 a\\", u"a", true},
      {"hex escape at the end", "{\\rtf1 a\\'", u"a", true},
      {"text after the document is ignored", R"({\rtf1 a}b)", u"a", false},
      {"leading blanks", " \r\n{\\rtf1 a}", u"a", false},
      {"overlong keyword and number", "{\\rtf1 a\\" + std::string(100, 'x') + "99999999999999999999 b}",
       u"ab", false},
  };
  for (const TextCase& c : cases) {
    // Names the case in a failure message. The ASSERT below leaves the whole test, so a refused
    // case also stops those after it.
    SCOPED_TRACE(c.name);
    RtfReadResult r = ReadRtf(c.rtf);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Visible(r.document), c.visible);
    EXPECT_EQ(r.truncated, c.truncated);
  }
}

// The signature is an opening brace directly followed by \rtf. The inputs here are empty, plain
// text, cut one letter short, without the brace, or without the backslash.
TEST(RtfReaderTest, RefusesWhatIsNotRtf) {
  for (const char* text : {"", "hello", "{\\rt", "\\rtf1{}", "{rtf1}"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadRtf(text).ok);
  }
}

TEST(RtfReaderTest, NestingPastTheLimitIsSkippedNotFollowed) {
  // Twenty times the limit, so that nearly all of these groups lie beyond it.
  const int deep = kRtfMaxDepth * 20;
  // The two braces after \bin2 are data even inside skipped groups. Counted as closing braces,
  // they would end the document before the b, and the text would be "a" instead of "ab".
  std::string closed = "{\\rtf1 a" + std::string(deep, '{') + "x\\bin2 }}" + std::string(deep, '}') + "b}";
  RtfReadResult r = ReadRtf(closed);
  EXPECT_EQ(Visible(r.document), u"ab");
  EXPECT_FALSE(r.truncated);

  // Here no group is closed. The x lies past the limit and is dropped, and the input running out
  // sets truncated but leaves ok true.
  std::string open = "{\\rtf1 a" + std::string(deep, '{') + "x";
  r = ReadRtf(open);
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.truncated);
  EXPECT_EQ(Visible(r.document), u"a");
}

// Each letter stands under one setting, which is switched off again before the next, so a format
// that leaks shows on the following letter.
TEST(RtfReaderTest, CharacterFormats) {
  // The colour table opens with an empty entry, which makes index 0 the automatic colour, 1 the
  // red and 2 the green. The second font holds a nested \panose group that must not end up in the
  // face name.
  RtfReadResult r = ReadRtf(
      R"({\rtf1\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman\fcharset204{\*\panose 0}Times New Roman;}})"
      R"({\colortbl;\red255\green0\blue0;\red0\green128\blue0;})"
      R"(a\b b\b0\i c\i0\ul d\ulnone\uldb e\ul0\strike f\strike0\super g\nosupersub\sub h\sub0)"
      R"(\v j\v0\f1\fs32\cf1 k\plain m{\cf2 n}\cf9 o\cf0 p})");
  ASSERT_TRUE(r.ok);
  const RtfDocument& d = r.document;
  EXPECT_EQ(d.defaultFace, u"Arial");
  // All six values are compared for each letter, so a keyword that also sets a neighbouring flag
  // is caught.
  struct Expect {
    char16_t ch;
    bool bold, italic, underline, strike, hidden;
    RtfScript script;
  };
  const Expect flags[] = {
      {u'a', false, false, false, false, false, RtfScript::Normal},
      {u'b', true, false, false, false, false, RtfScript::Normal},
      {u'c', false, true, false, false, false, RtfScript::Normal},
      {u'd', false, false, true, false, false, RtfScript::Normal},
      {u'e', false, false, true, false, false, RtfScript::Normal},
      {u'f', false, false, false, true, false, RtfScript::Normal},
      {u'g', false, false, false, false, false, RtfScript::Super},
      {u'h', false, false, false, false, false, RtfScript::Sub},
      {u'j', false, false, false, false, true, RtfScript::Normal},
      {u'm', false, false, false, false, false, RtfScript::Normal},
  };
  for (const Expect& e : flags) {
    SCOPED_TRACE(static_cast<char>(e.ch));
    const RtfRun* run = RunOf(d, e.ch);
    // Stops before the dereferences below if the letter was not read.
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->format.bold, e.bold);
    EXPECT_EQ(run->format.italic, e.italic);
    EXPECT_EQ(run->format.underline, e.underline);
    EXPECT_EQ(run->format.strike, e.strike);
    EXPECT_EQ(run->format.hidden, e.hidden);
    EXPECT_EQ(run->format.script, e.script);
  }
  const RtfRun* k = RunOf(d, u'k');
  EXPECT_EQ(k->format.face, u"Times New Roman");
  EXPECT_EQ(k->format.charset, 204);
  // Sizes are in half points, so \fs32 is 16 points.
  EXPECT_EQ(k->format.halfPoints, 32);
  EXPECT_FALSE(k->format.autoColour);
  EXPECT_EQ(k->format.red, 255);
  // \plain goes back to the \deff0 font, 24 half points and the automatic colour, although k just
  // before had all three changed.
  const RtfRun* m = RunOf(d, u'm');
  EXPECT_EQ(m->format.face, u"Arial");
  EXPECT_EQ(m->format.halfPoints, 24);
  EXPECT_TRUE(m->format.autoColour);
  EXPECT_EQ(RunOf(d, u'n')->format.green, 128);
  EXPECT_TRUE(RunOf(d, u'o')->format.autoColour) << "an index past the table is automatic";
  EXPECT_TRUE(RunOf(d, u'p')->format.autoColour);
}

TEST(RtfReaderTest, FontNamesAreBounded) {
  // Far longer than the 255 characters that are kept. The rest is dropped without losing the
  // entry's end, as the Short font after it must still be found.
  std::string name(1000, 'N');
  RtfReadResult r = ReadRtf("{\\rtf1{\\fonttbl{\\f0\\fnil " + name + ";}{\\f1 Short;}}\\f1 x\\f0 y}");
  EXPECT_EQ(RunOf(r.document, u'x')->format.face, u"Short");
  EXPECT_EQ(RunOf(r.document, u'y')->format.face.size(), 255u);
}

TEST(RtfReaderTest, ParagraphFormats) {
  RtfReadResult r = ReadRtf(
      R"({\rtf1\pard\qc a\par\pard\li720\ri360\fi-360\sa240\qj b\par c\par\pard\qr{\listtext\pard\qc x}d\par\pard e})");
  // Refers into r, which therefore has to stay alive and unchanged for the checks below.
  const auto& p = r.document.paragraphs;
  // Four \par marks separate five paragraphs. The ASSERT also guards the indexing that follows.
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0].format.align, RtfAlign::Centre);
  EXPECT_EQ(p[1].format.align, RtfAlign::Justify);
  EXPECT_EQ(p[1].format.leftIndent, 720);
  EXPECT_EQ(p[1].format.rightIndent, 360);
  // A negative first indent makes a hanging line: with \li720 the first line starts at 720 - 360 =
  // 360.
  EXPECT_EQ(p[1].format.firstIndent, -360);
  EXPECT_EQ(p[1].format.spaceAfter, 240);
  EXPECT_EQ(p[2].format, p[1].format) << "a paragraph keeps the format until \\pard";
  EXPECT_EQ(p[3].format.align, RtfAlign::Right) << "a list text's \\pard is not the paragraph's";
  EXPECT_EQ(p[4].format, RtfParaFormat{});
}

TEST(RtfReaderTest, NumberingGroups) {
  // The control's own form: the group once, the list text on every item.
  RtfReadResult r = ReadRtf(
      R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}})"
      R"(\pard{\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\fi-200\li200 one\par)"
      R"({\pntext\f1\'B7\tab}two\par)"
      R"(\pard{\pntext\f0 C.\tab}{\*\pn\pnlvlbody\pnf0\pnindent100\pnstart3\pnucltr{\pntxta.}}\fi-200\li200 three\par)"
      R"(\pard{\pntext\f0 ii.\tab}{\*\pn\pnlvlbody\pnstart2\pnlcrm{\pntxta.}}four\par)"
      R"(\pard five})");
  const auto& p = r.document.paragraphs;
  ASSERT_EQ(p.size(), 5u);
  // The bullets, numbers and tabs inside the \pntext groups are labels and must not appear in the
  // text.
  EXPECT_EQ(Visible(r.document), u"one|two|three|four|five");
  EXPECT_EQ(p[0].format.numbering, RtfNumbering::Bullet);
  // Comes from the \li200 after the numbering group, not from the group itself.
  EXPECT_EQ(p[0].format.leftIndent, 200);
  // The second item has no \pn group of its own. It is still a bullet because no \pard came
  // between, so the first item's format carries on.
  EXPECT_EQ(p[1].format.numbering, RtfNumbering::Bullet);
  EXPECT_EQ(p[2].format.numbering, RtfNumbering::UpperLetter);
  // \pnstart gives the first number of the list, 3 here, which its label shows as C.
  EXPECT_EQ(p[2].format.numberStart, 3);
  EXPECT_EQ(p[2].format.numberOffset, 100);
  EXPECT_EQ(p[3].format.numbering, RtfNumbering::LowerRoman);
  // \pard takes away the numbering along with the rest of the paragraph format.
  EXPECT_EQ(p[4].format.numbering, RtfNumbering::None);
}

TEST(RtfReaderTest, Pictures) {
  struct Case {
    const char* name;
    std::string rtf;
    RtfPictureKind kind;
    std::vector<std::uint8_t> data;
  };
  // Hex digits are taken in pairs across line ends: ffd8f gives ff and d8, and the lone f is
  // dropped. After \bin the stated number of bytes is taken as it stands, braces and backslash
  // included, or as many as there are: \bin100 with only "ab" left gives two bytes.
  const Case cases[] = {
      {"hexadecimal with line ends", "{\\rtf1{\\pict\\pngblip\\picw4\\pich2\\picwgoal60\\pichgoal30\r\n8950\r\n4e47}}",
       RtfPictureKind::Png, {0x89, 0x50, 0x4e, 0x47}},
      {"an odd last digit is dropped", R"({\rtf1{\pict\jpegblip ffd8f})", RtfPictureKind::Jpeg, {0xff, 0xd8}},
      {"binary data", "{\\rtf1{\\pict\\emfblip\\bin3 {}\\}}", RtfPictureKind::Emf, {'{', '}', '\\'}},
      {"binary data cut by the end", "{\\rtf1{\\pict\\pngblip\\bin100 ab", RtfPictureKind::Png, {'a', 'b'}},
      {"metafile", R"({\rtf1{\pict\wmetafile8\picw10 0100}})", RtfPictureKind::Metafile, {0x01, 0x00}},
      {"shape picture read, its fallback not",
       R"({\rtf1{\*\shppict{\pict{\*\picprop{\sp{\sn a}{\sv 1}}}\pngblip 01}}{\nonshppict{\pict\wmetafile8 02}}})",
       RtfPictureKind::Png, {0x01}},
      {"floating shape: its picture, not its properties or fallback",
       R"({\rtf1{\shp{\*\shpinst\shpleft0{\sp{\sn pib}{\sv {\pict\jpegblip 04}}}{\sp{\sn fLine}{\sv 0}}})"
       R"({\shprslt{\*\do\dobxcolumn{\pict\wmetafile8 05}}}}})",
       RtfPictureKind::Jpeg, {0x04}},
      {"an object's result", R"({\rtf1{\object{\*\objdata 0102}{\result{\pict\pngblip 03}}}})",
       RtfPictureKind::Png, {0x03}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RtfReadResult r = ReadRtf(c.rtf);
    // Exactly one picture and no text. A fallback read as well would add a second '#', and shape
    // property names or values would show as letters.
    EXPECT_EQ(Visible(r.document), u"#");
    const RtfPicture* pict = FirstPicture(r.document);
    ASSERT_NE(pict, nullptr);
    EXPECT_EQ(pict->kind, c.kind);
    EXPECT_EQ(pict->data, c.data);
  }
  // The first case has to stay first in the table, since it is the one that states both the
  // picture's size and its goal size.
  RtfReadResult sizes = ReadRtf(cases[0].rtf);
  const RtfPicture* p = FirstPicture(sizes.document);
  EXPECT_EQ(p->width, 4);
  EXPECT_EQ(p->height, 2);
  EXPECT_EQ(p->goalWidth, 60);
  EXPECT_EQ(p->goalHeight, 30);
}

// Opened in binary so that line ends arrive unchanged. A file that can't be opened gives an empty
// string, which callers must check for.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(LXR_FIXTURES_DIR) + "/rtf/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A document as word processors put it on the clipboard: style sheet, list
// tables, a table, non-Latin text through \u, a field and a shape picture.
TEST(RtfReaderTest, WordProcessorDocument) {
  std::string rtf = ReadFixture("wordproc.rtf");
  ASSERT_FALSE(rtf.empty());
  RtfReadResult r = ReadRtf(rtf);
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.truncated);
  const RtfDocument& d = r.document;
  // Eleven bars make twelve paragraphs. The indexes used below follow this order: 6 and 7 are the
  // table cells, 8 the non-Latin text and 10 the picture.
  EXPECT_EQ(Visible(d),
            u"Heading|Plain, bold, italic, underlined, red and large Arial.|First bullet|Second bullet|"
            u"Nested letter|Third numbered|Cell one|Cell two|\u4E2D\u6587 and \u041F\u0440\u0438|a link|#|End.");
  EXPECT_EQ(d.defaultFace, u"Liberation Serif");
  const auto& p = d.paragraphs;
  ASSERT_EQ(p.size(), 12u);
  EXPECT_EQ(p[0].format.align, RtfAlign::Centre);
  EXPECT_TRUE(p[0].runs[0].format.bold);
  EXPECT_EQ(p[0].runs[0].format.face, u"Arial");
  EXPECT_EQ(p[0].runs[0].format.halfPoints, 28);
  // RunWithText matches a whole run, so these lookups also prove that the text is split exactly
  // where the format changes.
  EXPECT_TRUE(RunWithText(d, u"bold")->format.bold);
  EXPECT_TRUE(RunWithText(d, u"italic")->format.italic);
  EXPECT_TRUE(RunWithText(d, u"underlined")->format.underline);
  EXPECT_FALSE(RunWithText(d, u", ")->format.bold);
  EXPECT_EQ(RunWithText(d, u"red")->format.red, 255);
  const RtfRun* large = RunWithText(d, u"large Arial");
  EXPECT_EQ(large->format.halfPoints, 32);
  EXPECT_EQ(large->format.face, u"Arial");
  EXPECT_EQ(p[2].format.numbering, RtfNumbering::Bullet);
  EXPECT_EQ(p[2].format.leftIndent, 720);
  EXPECT_EQ(p[3].format.numbering, RtfNumbering::Bullet);
  EXPECT_EQ(p[4].format.numbering, RtfNumbering::LowerLetter);
  EXPECT_EQ(p[5].format.numbering, RtfNumbering::Arabic);
  EXPECT_EQ(p[5].format.numberStart, 3);
  // The table cell after the list must not inherit its numbering.
  EXPECT_EQ(p[6].format.numbering, RtfNumbering::None);
  EXPECT_EQ(p[8].runs[0].format.face, u"Noto Sans CJK SC");
  const RtfRun* link = RunWithText(d, u"a link");
  EXPECT_TRUE(link->format.underline);
  EXPECT_EQ(link->format.blue, 255);
  const RtfPicture* pict = FirstPicture(d);
  ASSERT_NE(pict, nullptr);
  EXPECT_EQ(pict->kind, RtfPictureKind::Png);
  EXPECT_EQ(pict->data.size(), 16u);
  EXPECT_EQ(pict->scaleX, 50);
  EXPECT_EQ(p[10].format.align, RtfAlign::Centre);
}

// Every prefix of a real document reads without a fault, and reads the text
// it holds so far.
TEST(RtfReaderTest, EveryPrefixOfADocumentReads) {
  std::string rtf = ReadFixture("wordproc.rtf");
  ASSERT_FALSE(rtf.empty());
  // Five characters are just enough for "{\rtf", the shortest start that is accepted, and lengths
  // go up in sevens: 5, 12, 19. The upper bound is the index of the last closing brace; a prefix
  // of that length stops just before it, so truncated must be true for each one.
  for (std::size_t n = 5; n <= rtf.rfind('}'); n += 7) {
    RtfReadResult r = ReadRtf(std::string_view(rtf).substr(0, n));
    ASSERT_TRUE(r.ok) << n;
    ASSERT_TRUE(r.truncated) << n;
    // Even the shortest prefix, which has no text yet, must yield a paragraph.
    ASSERT_FALSE(r.document.paragraphs.empty()) << n;
  }
}

}  // namespace
