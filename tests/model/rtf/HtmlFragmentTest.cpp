/*
 * Checks two conversions: bytes beyond ASCII into decimal entities, and HTML clipboard data into
 * source text. The second test needs the encoding picked first, from a byte-order mark or a
 * declared charset, before the characters can become the same kind of entities as in the first.
 */
#include "model/rtf/HtmlFragment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// In the malformed rows each rejected byte gives its own &#65533;, so C0 80 yields two and ED A0
// 80 three. A lead byte doesn't swallow what follows: E2 before "ab" costs one entity and both
// letters stay.
TEST(HtmlFragmentTest, Utf8ToEntities) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"two bytes", "caf\xC3\xA9", "caf&#233;"},
      {"the no-break space", "a\xC2\xA0" "b", "a&#160;b"},
      {"three and four bytes", "\xE2\x82\xAC\xF0\x9F\x98\x80", "&#8364;&#128512;"},
      {"a lead byte at the end", "x\xC3", "x&#65533;"},
      {"a stray continuation byte", "\x80y", "&#65533;y"},
      {"a lead byte followed by ASCII", "\xE2" "ab", "&#65533;ab"},
      {"an overlong zero", std::string("\xC0\x80", 2), "&#65533;&#65533;"},
      {"a surrogate", "\xED\xA0\x80", "&#65533;&#65533;&#65533;"},
      {"past the last code point", "\xF4\x90\x80\x80", "&#65533;&#65533;&#65533;&#65533;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToEntities(c.in), c.out);
  }
}

TEST(HtmlFragmentTest, HtmlFormatToSource) {
  struct Case {
    const char* name;
    std::string in;
    const char16_t* out;
  };
  // The length is passed because the data holds zero bytes; without it the string would end after
  // the first "<". Two bytes of mark and eight characters of two bytes make 18.
  const std::string utf16 = std::string("\xFF\xFE<\0b\0>\0\xE9\0<\0/\0b\0>\0", 18);
  const Case cases[] = {
      {"the fragment between the markers",
       "<html><body>\r\n<!--StartFragment--><b>Gr\xC3\xBC\xC3\x9F</b> \r\n<!--EndFragment-->\r\n</body></html>",
       u"<b>Gr&#252;&#223;</b>"},
      {"without markers the whole data", "<i>\xE2\x82\xAC</i>\n", u"<i>&#8364;</i>"},
      {"a missing end marker reads to the end", "x<!--StartFragment-->tail \xC3\xA9", u"tail &#233;"},
      {"UTF-16 by its byte-order mark", utf16, u"<b>&#233;</b>"},
      {"UTF-8 by its byte-order mark", "\xEF\xBB\xBF\xC3\xA9", u"&#233;"},
      {"a declared Windows-1252", "<meta charset=\"windows-1252\"><!--StartFragment-->caf\xE9<!--EndFragment-->",
       u"caf&#233;"},
      {"a declared UTF-8 in a content type",
       "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">\xC3\xA9", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CString source = HtmlFormatToSource(c.in);
    // A null expectation marks the row whose source still holds the meta tag, so just the last six
    // characters, the entity, are compared.
    if (c.out)
      EXPECT_EQ(source, CString(c.out));
    else
      EXPECT_EQ(source.Right(6), CString(u"&#233;"));
  }
}

}  // namespace
