/*
 * Passes markup through CleanHtmlText with one fixed set of page defaults and compares the whole
 * result. The rows cover tags that have no effect and go, font tags that are merged or rewritten
 * against the defaults, and elements still open at the end of the text. What counts as a change of
 * font depends on the defaults, so the expected texts hold only for the face and colour set at the
 * top of the test.
 */
#include "model/rtf/CleanHtml.h"

#include "RichTextTestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {


TEST(CleanHtmlTest, Cases) {
  // RGB(0, 0, 128) is #000080 in markup, so a font tag with that colour, or with the face verdana
  // in either case, returns to the page's own font and writes no tag.
  CleanHtmlDefaults defaults;
  defaults.face = u"verdana";
  defaults.colour = RGB(0, 0, 128);
  struct Case {
    const char* name;
    const char16_t* in;
    const char16_t* out;
  };
  // Each font tag adds to the font in force, and the output has one element for the sum. After
  // size +2, the face Courier New closes the first element and opens one with both attributes;
  // size +0 with face verdana is then the default again, so c stands bare. An unsigned size is not
  // compared with the base: size 3 is written out, while +0 is not.
  const Case cases[] = {
      {"a bold end directly followed by a bold start goes", u"<b>a</b><b>b</b>", u"<b>ab</b>"},
      {"line ends between two tags go", u"<b>x</b>\r\n<i>y</i>\r\nz", u"<b>x</b><i>y</i>\r\nz"},
      {"a blank between two tags is the blank between two words", u"<b>x</b> <i>y</i>", u"<b>x</b> <i>y</i>"},
      {"an effect already on is not opened again", u"<b>a<b>b</b></b>c", u"<b>ab</b>c"},
      {"attributes of effect tags are dropped", u"<i class=\"k\">a</i>", u"<i>a</i>"},
      {"the page's own face writes no font tag, another face does, as written",
       u"<font face=\"Verdana\">a<font face=\"Arial\">b<font size=\"+0\" face=\"verdana\">c",
       u"a<font face=\"Arial\">b</font>c"},
      {"an empty face is the page's own, and a change back to it ends the other face",
       u"<font face=\"\">a<font face=\"Courier\">b<font face=\"\">c", u"a<font face=\"Courier\">b</font>c"},
      {"a comment goes as it is, the tags it holds too", u"<b>a<!-- </b><b> --></b>", u"<b>a<!-- </b><b> --></b>"},
      {"a list of faces stays whole", u"<font face=\"Verdana, sans-serif\">a", u"<font face=\"Verdana, sans-serif\">a</font>"},
      {"a size with no sign is absolute and stays so, even the base size",
       u"<font size=\"2\">a<font size=\"3\">b<font size=\"+1\">c", u"<font size=\"2\">a</font><font size=\"3\">b</font><font size=\"+1\">c</font>"},
      {"a font still open ends with the text", u"a<font color=\"#ff0000\">b", u"a<font color=\"#ff0000\">b</font>"},
      {"... before the open paragraphs, inside the closing group", u"{<p>a<font size=\"+1\">b}",
       u"{<p>a<font size=\"+1\">b</font></p>}"},
      {"a colour change and back", u"a<font color=\"#ff0000\">b<font color=\"#000080\">c",
       u"a<font color=\"#ff0000\">b</font>c"},
      {"one font element at a time, with every attribute that differs",
       u"<font size=\"+2\">a<font face=\"Courier New\">b<font size=\"+0\" face=\"verdana\">c",
       u"<font size=\"+2\">a</font><font size=\"+2\" face=\"Courier New\">b</font>c"},
      {"an end tag returns to the font before", u"<font color=\"#ff0000\">a<font size=\"-1\">b</font>c",
       u"<font color=\"#ff0000\">a</font><font size=\"-1\" color=\"#ff0000\">b</font>c"},
      {"a font element holding only tags is unwrapped", u"<font color=\"#ff0000\"><i></i><font color=\"#000080\">x",
       u"<i></i>x"},
      {"open paragraphs close inside the closing group", u"{<p>a\\par <p align=\"right\">b}",
       u"{<p>a\\par <p align=\"right\">b</p></p>}"},
      {"empty paragraphs go", u"{a<p></p>}", u"{a}"},
      {"a line-feed tag goes", u"a<lf>b", u"ab"},
      {"a less-than sign before a blank is text", u"a < b <c>", u"a < b <c>"},
      {"a tag without its end is text", u"a <b", u"a <b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CleanHtmlText(c.in, defaults, ReadFilterFontTag), CString(c.out));
  }
}

}  // namespace
