/*
 * Feeds small pieces of crossed, unclosed or stray markup to BalanceHtml and checks the exact text
 * that comes back, then runs that result through it again and expects no change. The rows fix
 * where formats, paragraphs, lists and items open and close, which end tags are dropped, and when
 * a '<' is markup or text.
 */
#include "model/rtf/BalanceHtml.h"

#include <gtest/gtest.h>

namespace {

TEST(BalanceHtmlTest, Cases) {
  struct Case {
    const char* name;
    const char16_t* in;
    const char16_t* out;
  };
  // Formats go inside blocks and open only at the first character they show on: <b> <i>x gives the
  // blank first and then <b><i>x, and a format that meets no such character disappears. Where tags
  // cross, as in <b>D1 <u>D2</b> D3</u>, the </b> first ends the inner u, then b, and u opens
  // again before the rest.
  const Case cases[] = {
      {"formats around a paragraph go inside it", u"<b><p>B1</p></b>", u"<p><b>B1</b></p>"},
      {"a format across two paragraphs is opened again in the second",
       u"<b><p>X1</p>\r\n<p>X2</b></p>", u"<p><b>X1</b></p>\r\n<p><b>X2</b></p>"},
      {"crossed formats: the inner one ends and starts again",
       u"<b><p>D1 <u>D2</b> D3</u></p>", u"<p><b>D1 <u>D2</u></b><u> D3</u></p>"},
      {"a font around a list goes into each item",
       u"<font face=\"arial\"><ul><li>a</li>\r\n<li>b</li></ul></font>",
       u"<ul><li><font face=\"arial\">a</font></li>\r\n<li><font face=\"arial\">b</font></li></ul>"},
      {"an item ends before the line end where the next starts", u"<ul><li>one\r\n<li>two</ul>",
       u"<ul><li>one</li>\r\n<li>two</li></ul>"},
      {"a nested list stays in its item", u"<ul><li>a\r\n<ul><li>b</ul>\r\n<li>c</ul>",
       u"<ul><li>a\r\n<ul><li>b</li></ul></li>\r\n<li>c</li></ul>"},
      {"a paragraph ends where a block starts", u"<p>a<ul><li>b</li></ul>", u"<p>a</p><ul><li>b</li></ul>"},
      {"what is open at the end is closed", u"<center><i>a", u"<center><i>a</i></center>"},
      {"end tags with nothing open to end go", u"a</b></p></li>b", u"ab"},
      {"a list's end tag ends nothing outside it", u"<ul><li>a</ol>b</ul>", u"<ul><li>ab</li></ul>"},
      {"a format with no text goes", u"<p><b></b>a<i>\r\n</i></p>", u"<p>a\r\n</p>"},
      {"a format with nothing but a blank at the end goes", u"a<u> ", u"a "},
      {"formats holding only blanks go, however many", u"<u> <u> ", u"  "},
      {"blanks before a line end open no format", u"<s> <i>\n<", u" \n<s><i>&lt;</i></s>"},
      {"a format opens at the first character it shows on", u"<b> <i>x", u" <b><i>x</i></b>"},
      {"a blank between words keeps the format that ended before it", u"<b>x</b> <i>y</i>",
       u"<b>x</b> <i>y</i>"},
      {"other tags stay as written, formats close before them", u"<b>a</b><h1 class=x>H</h1><img src=\"a.png\">",
       u"<b>a</b><h1 class=x>H</h1><img src=\"a.png\">"},
      {"a script's content is not markup", u"<b>s<script>if (a < b) x = '</b>';</script></b>",
       u"<b>s<script>if (a < b) x = '</b>';</script></b>"},
      {"comments and markup characters are text; a '<' that starts no tag is written as a reference",
       u"<!-- <b> -->a < b > c &lt; d", u"<!-- <b> -->a &lt; b > c &lt; d"},
      {"a tag without its end is text that no end tag written after it ends", u"<i>io<b=", u"<i>io&lt;b=</i>"},
      {"a '<' that a dropped tag leaves beside text stays text", u"V<</center>b.", u"V&lt;b."},
      {"a script without its whole end tag is read as markup", u"<p><script>a<b></script</scripts>",
       u"<p><script>a<b>&lt;/script</scripts></b></p>"},
      {"a quoted '>' stays in its tag", u"<p><font face=\"a>b\">x</font></p>", u"<p><font face=\"a>b\">x</font></p>"},
      {"a '<' within a tag makes it text", u"<font f</script>c", u"&lt;font f</script>c"},
      {"upper-case tags match their lower-case ends", u"<P><B>x</b></p>", u"<P><B>x</b></p>"},
  };
  for (const Case& c : cases) {
    // The trace adds the row's name to a failure of either check below.
    SCOPED_TRACE(c.name);
    const CString once = BalanceHtml(c.in);
    EXPECT_EQ(once.ToUtf8(), CString(c.out).ToUtf8());
    // Output that reads differently as input fails here. In V<</center>b. the dropped end tag
    // would leave the '<' directly before the b, where a second pass could take it for the start
    // of a tag; written as &lt; it stays text.
    EXPECT_EQ(BalanceHtml(once).ToUtf8(), once.ToUtf8()) << "balanced text stays as it is";
  }
}

}  // namespace
