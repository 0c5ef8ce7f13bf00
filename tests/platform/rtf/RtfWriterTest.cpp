/*
 * Checks WriteRtf from two sides. Documents built in code are written, read back with ReadRtf and
 * compared whole, which shows that nothing is lost between the two; one small document is compared
 * with its exact RTF, which also catches a mistake that writer and reader might share. Text, Face
 * and Numbered build the parts, and Para and Doc put them together.
 */
#include "platform/rtf/RtfDocumentKit.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The default is the same face that Doc sets for the document, so such runs use font 0.
RtfCharFormat Face(std::u16string face = u"Arial") {
  RtfCharFormat f;
  f.face = std::move(face);
  return f;
}

RtfRun Text(std::u16string text, RtfCharFormat format = Face()) {
  RtfRun run;
  run.format = std::move(format);
  run.text = std::move(text);
  return run;
}

// The negative first indent hangs the label: with the default left indent of 200 the first line
// starts at 200 - 200 = 0. The start belongs to the list, so each item of one list passes the same
// value.
RtfParaFormat Numbered(RtfNumbering kind, int start = 1, int left = 200) {
  RtfParaFormat f;
  f.numbering = kind;
  f.numberStart = start;
  f.leftIndent = left;
  f.firstIndent = -200;
  return f;
}

RtfDocument FormatsDocument() {
  // No two neighbouring runs end up with the same format, so the boundaries between them can be
  // found again from the format changes alone.
  RtfCharFormat bold = Face(), italic = Face(), under = Face(), strike = Face(), super = Face(),
                sub = Face(), hidden = Face(), big = Face(u"Times New Roman"), cyr = Face(u"Arial");
  bold.bold = true;
  italic.italic = true;
  under.underline = true;
  strike.strike = true;
  super.script = RtfScript::Super;
  sub.script = RtfScript::Sub;
  hidden.hidden = true;
  big.halfPoints = 40;
  big.autoColour = false;
  big.red = 200;
  big.blue = 10;
  // The same face as the plain runs but another charset. The charset is stated in the font table,
  // so this reads back equal only if the table has an entry for each pair of the two.
  cyr.charset = 204;
  cyr.bold = true;
  cyr.autoColour = false;
  cyr.green = 128;
  return Doc({Para({Text(u"plain "), Text(u"bold", bold), Text(u"italic", italic), Text(u" under", under),
                    Text(u"strike", strike), Text(u"2", super), Text(u"i", sub), Text(u"<img src=\"a\">", hidden),
                    Text(u"big", big), Text(u"\u041F\u0440\u0438", cyr), Text(u"end")})});
}

RtfDocument TextDocument() {
  // Mixes characters of the code page, one outside it, one that needs a surrogate pair, the braces
  // and backslash that RTF uses itself, and tab, line break and no-break space. The blanks at the
  // ends of a run matter because one blank after a keyword is swallowed as its delimiter. The
  // empty paragraphs, one of them last, must survive too.
  return Doc({Para({Text(u"caf\u00E9 \u20AC5 \u4E2D \U0001F600 {braces} back\\slash\ttab\vline \u00A0.")}),
              Para({}), Para({Text(u" leading and trailing blanks ")}), Para({})});
}

RtfDocument ParagraphsDocument() {
  RtfParaFormat centre, right, indented;
  centre.align = RtfAlign::Centre;
  right.align = RtfAlign::Right;
  indented.align = RtfAlign::Justify;
  indented.leftIndent = 720;
  indented.rightIndent = 360;
  indented.spaceAfter = 200;
  indented.firstIndent = -360;
  RtfParaFormat offset = Numbered(RtfNumbering::Arabic, 1, 400);
  offset.numberOffset = 100;
  // The item texts spell the label: letter 3 is C, and D is the second item of the same list, so
  // it also carries start 3.
  return Doc({Para({Text(u"centre")}, centre), Para({Text(u"right")}, right),
              Para({Text(u"indented")}, indented),
              Para({Text(u"dot one")}, Numbered(RtfNumbering::Bullet)),
              Para({Text(u"dot two")}, Numbered(RtfNumbering::Bullet)),
              Para({Text(u"C")}, Numbered(RtfNumbering::UpperLetter, 3)),
              Para({Text(u"D")}, Numbered(RtfNumbering::UpperLetter, 3)),
              Para({Text(u"a")}, Numbered(RtfNumbering::LowerLetter)),
              Para({Text(u"iv")}, Numbered(RtfNumbering::UpperRoman, 4)),
              Para({Text(u"x")}, Numbered(RtfNumbering::LowerRoman, 10)), Para({Text(u"1")}, offset),
              Para({Text(u"after")})});
}

RtfDocument PicturesDocument() {
  RtfPicture png;
  png.kind = RtfPictureKind::Png;
  png.width = 3;
  png.height = 2;
  png.goalWidth = 45;
  png.goalHeight = 30;
  // Multiples of 7 modulo 256 run through all 256 byte values before repeating, so 300 bytes hold
  // each value at least once.
  for (int i = 0; i < 300; ++i) png.data.push_back(static_cast<std::uint8_t>(i * 7));
  RtfPicture wmf;
  wmf.kind = RtfPictureKind::Metafile;
  wmf.metafileMode = 8;
  // Two different scales, so that swapped axes would be noticed.
  wmf.scaleX = 50;
  wmf.scaleY = 75;
  wmf.data = {0x01, 0x00, 0x09};
  // Has no data and no sizes; an empty picture must come back as a picture.
  RtfPicture emf;
  emf.kind = RtfPictureKind::Emf;
  RtfRun a, b, c;
  a.format = b.format = c.format = Face();
  a.picture = png;
  b.picture = wmf;
  c.picture = emf;
  RtfParaFormat centre;
  centre.align = RtfAlign::Centre;
  return Doc({Para({Text(u"before"), a, Text(u"between"), b}), Para({c}, centre)});
}

TEST(RtfWriterTest, WhatIsWrittenReadsBackTheSame) {
  const struct {
    const char* name;
    RtfDocument doc;
  } cases[] = {
      {"characters", TextDocument()},
      {"character formats", FormatsDocument()},
      {"paragraph formats and numbering", ParagraphsDocument()},
      {"pictures", PicturesDocument()},
      {"one empty paragraph", Doc({Para({})})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string rtf = WriteRtf(c.doc);
    // Read as unsigned, because with a signed char the bytes from 0x80 up would be negative and
    // pass the test.
    for (unsigned char byte : rtf) ASSERT_LT(byte, 0x80) << "7-bit output";
    RtfReadResult r = ReadRtf(rtf);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.truncated);
    EXPECT_EQ(r.document, c.doc) << rtf;
  }
}

// The form the filter reads: font table entries, the colour table with the
// automatic colour first, code-page and Unicode escapes, and numbering groups
// written once per list with a list text on every item.
TEST(RtfWriterTest, WritesTheFiltersDialect) {
  RtfCharFormat red = Face(u"Courier New");
  red.autoColour = false;
  red.red = 255;
  // The two bullets have equal formats and so form one list, and the numbered item after them
  // opens another.
  RtfDocument doc = Doc({Para({Text(u"a\u00E9"), Text(u"\u041F", red)}), Para({Text(u"x")}, Numbered(RtfNumbering::Bullet)),
                         Para({Text(u"y")}, Numbered(RtfNumbering::Bullet)),
                         Para({Text(u"z")}, Numbered(RtfNumbering::Arabic, 2))});
  // Only what changes is written again: x returns to \f0\cf0, while y needs nothing but its label.
  // Symbol joins the font table for the bullets though no run names it. No \par follows z, since a
  // last \par would read back as one more, empty paragraph.
  EXPECT_EQ(WriteRtf(doc),
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
            "{\\f1\\fnil\\fcharset0 Courier New;}{\\f2\\fnil\\fcharset2 Symbol;}}\r\n"
            "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
            "\\viewkind4\\uc1\\pard\\f0\\fs24\\cf0\\b0\\i0\\ulnone\\strike0\\nosupersub\\v0 a\\'e9\\f1\\cf1\\u1055?\\par\r\n"
            "\\pard{\\pntext\\f2\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf2\\pnindent0{\\pntxtb\\'B7}}\\fi-200\\li200"
            "\\f0\\cf0 x\\par\r\n"
            "{\\pntext\\f2\\'B7\\tab}y\\par\r\n"
            "\\pard{\\pntext\\f0 2.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart2\\pndec{\\pntxta.}}\\fi-200\\li200 z}\r\n");
}

TEST(RtfWriterTest, ANumberedListStartedAtTheLargestNumberKeepsCounting) {
  // A pasted list may say it starts anywhere; its later items never wrap
  // round to negative numbers.
  const RtfParaFormat last = Numbered(RtfNumbering::Arabic, 2147483647);
  // Counting on from 2147483647 would overflow a 32-bit int, so the second label repeats that
  // number. The b in the search string ties the match to the second item.
  const std::string rtf = WriteRtf(Doc({Para({Text(u"a")}, last), Para({Text(u"b")}, last)}));
  EXPECT_NE(rtf.find("{\\pntext\\f0 2147483647.\\tab}b"), std::string::npos) << rtf;
}

}  // namespace
