/*
 * Drives ConvertRtf in both directions through temporary files and compares its result code and,
 * except for the broken inputs, its whole output. The tests put a fixed RTF head before a short
 * body, convert it, and expect a fixed start for the mode followed by the row's own text. The
 * head, the two starts and the settings in Convert belong together: a change to the fonts, colours
 * or base size in one of them changes the expected text of many rows.
 */
#include "model/rtf/ConvertRtf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct Converted {
  int result;
  std::string out;
};

// Writes the input to a temporary file, runs the filter over it and reads the output back. The
// tests here leave the base size at 20 and rightToLeft at 0, so the sizes they expect hold for
// that base only.
Converted Convert(const std::string& input, int mode, int baseSize = 20, int rightToLeft = 0) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* side = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  // Goes back to the first byte for the filter to read; C also requires a repositioning or flush
  // between writing and reading on one stream.
  std::rewind(in);
  RtfFilterSettings settings;
  settings.mode = mode;
  settings.baseSize = baseSize;
  settings.rightToLeft = rightToLeft;
  // This colour becomes entry 0 of the rebuilt colour table, the \red128\green0\blue0 in kColours.
  settings.defaultColour = RGB(128, 0, 0);
  // The conversion runs while the struct is initialised; the text starts empty and is filled
  // below.
  Converted c{ConvertRtf(in, out, side, settings), {}};
  std::rewind(out);
  char buf[4096];
  // The count from fread sets how much is appended, so a short last block adds no stale bytes and
  // a NUL in the output is kept.
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) c.out.append(buf, n);
  // Closing a tmpfile stream also deletes its file.
  std::fclose(in);
  std::fclose(out);
  std::fclose(side);
  return c;
}

// The control's RTF of a text, as the filter receives it.
const std::string kHead =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs20 ";

// What every output starts with: the font table closed at the end of the
// run, the rebuilt colour table (the default colour first, the input's
// entries, the entry its last ";" began), the input's emptied colour group.
const std::string kColours = "\n{\\colortbl \\red128\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}{}\r\n";
// In this mode the head's \f0 is followed by a font tag with an empty face, and its \fs20 leaves
// no size in the start.
const std::string kHtmlStart = "{\\rtf1 \\ansi \\deff0 {\\fonttbl {\\f0 \\fnil \\fcharset0 Arial;\\f0}}" + kColours +
                               "\\viewkind4 \\uc1 \\pard \\f0 <font face=\"\">";
// The head's \fs20 comes out as \fs17 and a row's \fs24 as \fs20. Both fit the size times the base
// of 20 divided by 24, rounded: 400 / 24 is 16.67, so 17.
const std::string kRtfStart = "{\\rtf1 \\ansi \\deff0 {\\fonttbl {\\f0 \\fnil \\fcharset0 Arial;}}" + kColours +
                              "\\viewkind4 \\uc1 \\pard \\f0 \\fs17 ";

// The body goes after kHead, whose outer group is still open, so a body normally ends with the
// brace that closes it.
struct Case {
  const char* name;
  std::string body;
  int result;
  std::string expected;  // after the start
};

TEST(ConvertRtfTest, HtmlMode) {
  // The \sa200 property is what makes an HTML paragraph, and \pard resets it, so text after a bare
  // \pard gets no <p>. The tag waits for the paragraph's first text or escape, which is why an
  // empty paragraph gets none. Alignment depends on it too: \qc alone gives <center>, \qc with
  // \sa200 gives <p align="center">.
  const Case cases[] = {
      {"formatting of a group becomes tags around its text", "a {\\b bold} c\\par\r\n}", 0,
       "a {<b>bold</b>} c\\par \r\n}"},
      {"a paragraph end changes no character format", "a \\b bold\\par\r\nx}", 0,
       "a <b>bold\\par \r\nx</b>}"},
      {"size steps: twice the base is +7, below the base rounds down", "{\\fs40 big}{\\fs18 small}}", 0,
       "{<font size=\"+7\">big<font size=\"+0\">}{<font size=\"-1\">small<font size=\"+0\">}}"},
      {"a size of 0 or below counts as the base size", "{\\fs-4 odd}}", 0,
       "{<font size=\"+0\">odd<font size=\"+0\">}}"},
      {"an open group at the end is closed", "open {\\b x", 3, "open {<b>x}}"},
      {"centred and right-aligned paragraphs", "\\qc centre\\par\r\n\\pard\\qr right\\par\r\n}", 0,
       "<center>centre\\par \r\n\\pard </center><p align=\"right\">right</p>\\par \r\n}"},
      {"escapes pass unchanged", "caf\\'e9 \\{x\\} back\\\\slash}", 0, "caf\\'e9 \\{x\\} back\\\\slash}"},
      {"a numbered list from the control's numbering groups",
       "\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-200\\li200 "
       "one\\par\r\n{\\pntext\\f0 2.\\tab}two\\par\r\n\\pard after}",
       0,
       "\\pard {}{}<ol class=\"numlist\"><li>one\n\r\n</li>\r\n\\par<li>{}two\n\r\n\\pard </li></ol>after}"},
      {"paragraphs with space after are HTML paragraphs, closed where each ends",
       "\\sa200 one\\par\r\n\\par\r\ntwo\\par\r\n\\pard three}", 0,
       "<p>one</p>\\par \r\n\\par \r\n<p>two</p>\\par \r\n\\pard three}"},
      {"a line break, shown or hidden, goes on within the paragraph",
       "\\sa200 a{\\v <br/>\\v0}\\par\r\nb<BR>\\par\r\nc\\par\r\n}", 0,
       "<p>a{\\v <br/>\\v0 }\\par \r\nb<BR>\\par \r\nc</p>\\par \r\n}"},
      {"a paragraph's tag goes before the escape that starts its text",
       "\\sa200 \\u917?x\\par\r\n\\'e9y\\par\r\n\\tab z}", 0,
       "<p>\\u917 ?x</p>\\par \r\n<p>\\'e9y</p>\\par \r\n<p>\\tab z</p>}"},
      {"each spaced paragraph is a paragraph of its own, with its alignment",
       "\\sa200 a\\par\r\n\\pard\\sa200\\qc b\\par\r\n\\pard\\sa200 c}", 0,
       "<p>a</p>\\par \r\n\\pard <p align=\"center\">b</p>\\par \r\n\\pard <p>c</p>}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Converted r = Convert(kHead + c.body, kRtfToHtml);
    EXPECT_EQ(r.result, c.result);
    // The fixed start is part of the comparison, so every row also checks the font and colour
    // tables.
    EXPECT_EQ(r.out, kHtmlStart + c.expected);
  }
}

TEST(ConvertRtfTest, RtfMode) {
  // A blank directly after an RTF keyword only ends the keyword and is not shown, so a real blank
  // there is written as \'20, as in \b0 \'20c. Colours are table indexes: 0 is the default, 1 the
  // input's red and 2 the entry begun by its last ";". So #ff0000 becomes \cf1, while #00ff00 is
  // new and becomes \cf3.
  const Case cases[] = {
      {"sizes are rescaled to the base size", "\\fs24 x}", 0, "\\fs20 x}"},
      {"character tags; a blank after a tag is a blank that ends no keyword", "a<b>x</b> c<i>y</i>z}", 0,
       "a\\b x\\b0 \\'20c\\i y\\i0 z}"},
      {"a font level adds its colour and size and is undone by its end",
       "<font color=\"#00ff00\" size=\"+1\">g</font>z}", 0, "\\cf3\\fs22 g\\cf0\\fs17z}"},
      {"a font level with a known colour takes its entry", "<font color=\"#ff0000\">r</font>}", 0,
       "\\cf1 r\\cf0}"},
      {"hidden and visible tags; a '<' before no letter is text",
       "<table> <img src=\"a.png\"> <script>s</script> < 1 <2}", 0,
       "<table>\\'20\\v <img src=\"a.png\">\\v0 \\'20\\v <script>s</script>\\v0\\'20< 1 <2}"},
      {"paragraph alignment from align styles only",
       "<p style=\"align: center\">c<p style=\"text-align: right\">d<p align=right>e}", 0,
       "\\ql0 \\qc c\r\n\\par \\qc0 \\ql <p style=\"text-align: right\">d\r\n\\par \\ql0 \\qr \\sa200 e}"},
      {"a plain paragraph has space after it, until text follows its end",
       "<p>one</p><p>two</p>\r\n\\par three<p>four}", 0,
       "\\sa200 one\r\n\\par two\r\n\\par \\sa0 three\r\n\\par \\sa200 four}"},
      {"a list ends the space; a line break keeps it", "<p>a<br>b<ol><li>c</ol>}", 0,
       "\\sa200 a{\\v<br/>\\v0}\r\n\\par b\r\n\\par \\pard {\\pntext\\f0 1.\\tab}"
       "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}\\fi-200\\li200\\fi-200\\li200c\\par\\pard }"},
      {"a paragraph with other attributes stays as written", "<p class=\"note\">one</p>two}", 0,
       "<p class=\"note\">one</p>\r\n\\par two}"},
      {"a line break keeps its tag hidden", "a<br>b}", 0, "a{\\v<br/>\\v0}\r\n\\par b}"},
      {"a line break at a line's end, written as an empty element, ends only that line", "a<br/>\\par\r\nb}", 0,
       "a{\\v<br/>\\v0}\\par \r\nb}"},
      {"letters list", "<ol class=\"letlist\"><li>A<li>B</ol>}", 0,
       "\\pard {\\pntext\\f0 A\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart0\\pnucltr{\\pntxta.}}"
       "\\fi-200\\li200\\fi-200\\li200A\r\n\\par {\\pntext\\f0 B\\tab}B\\par\\pard }"},
      {"an end tag without its start changes nothing", "a</font></ul>b}", 0, "ab}"},
      {"a tag without its end is text", "a <b c}", 0, "a <b c}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Converted r = Convert(kHead + c.body, kHtmlToRtf);
    EXPECT_EQ(r.result, c.result);
    // A copy, since a row with the new green needs a longer colour table. The first ";}{}" is the
    // end of that table; only its ";" is replaced, so the closing brace and the empty group stay.
    std::string start = kRtfStart;
    if (c.body.find("#00ff00") != std::string::npos)  // a new colour goes to the end of the table
      start.replace(start.find(";}{}"), 1, ";\\red0\\green255\\blue0;");
    EXPECT_EQ(r.out, start + c.expected);
  }
}

// A bulleted list adds the Symbol font to the font table; a nested list
// indents 200 twips more, its bullets too, on a paragraph of its own.
TEST(ConvertRtfTest, RtfModeNestedBulletsAddTheSymbolFont) {
  // The input has only \f0, so Symbol becomes \f1, and both list levels refer to that single
  // entry. The inner level shows as \pnindent1 and \li400 against \pnindent0 and \li200.
  Converted r = Convert(kHead + "<ul><li>one<ul><li>two</ul></ul>e}", kHtmlToRtf);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.out,
            "{\\rtf1 \\ansi \\deff0 {\\fonttbl {\\f0 \\fnil \\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Symbol;}}" +
                kColours +
                "\\viewkind4 \\uc1 \\pard \\f0 \\fs17 \\pard {\\pntext\\f1\\'B7\\tab}"
                "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-200\\li200\\fi-200\\li200one"
                "\r\n\\par \\pard {\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent1{\\pntxtb\\'B7}}"
                "\\fi-200\\li400\\fi-200\\li400two\r\n\\par \\pard e}");
}

TEST(ConvertRtfTest, BrokenInputs) {
  // Only the result code is compared here, not the output. Two rows expect 0: an overlong tag and
  // a long font name are accepted, not errors. The inputs without kHead need a broken or unusual
  // font table, or no open group at all.
  const struct {
    const char* name;
    std::string input;
    int mode;
    int result;
  } cases[] = {
      {"a group closed that was never opened", "}", kRtfToHtml, 1},
      {"the end inside a keyword", kHead + "a\\par", kRtfToHtml, 7},
      {"the end right after '<'", kHead + "a<", kHtmlToRtf, 7},
      {"a character property in the font table", "{\\rtf1{\\fonttbl{\\f0\\b Arial;}}}", kRtfToHtml, 5},
      {"a tag longer than the tag room is text", kHead + "<a" + std::string(5000, 'x') + ">}", kHtmlToRtf, 0},
      {"a long font name", "{\\rtf1{\\fonttbl{\\f0 " + std::string(500, 'N') + ";}}x}", kRtfToHtml, 0},
      {"many font levels", kHead + [] {
         // Each tag has its own face and colour and none is closed, so the font levels pile up
         // instead of being undone one by one.
         std::string s;
         for (int i = 0; i < 300; ++i) s += "<font face=\"F" + std::to_string(i) + "\" color=\"#" + std::to_string(i) + "\">";
         return s;
       }() + "x}",
       kHtmlToRtf, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert(c.input, c.mode).result, c.result);
  }
}

}  // namespace
