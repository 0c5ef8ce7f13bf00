/*
 * Runs img tags, given without their opening "<", through the parser and compares the return value
 * and the four texts it fills. An empty expected text is a check too: a refused path shows as an
 * empty file name, not as a different return value.
 */
#include "model/rtf/ParseImgTag.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseImgTagTest, Cases) {
  struct Case {
    const char* name;
    const char16_t* tag;
    // 0 in the web picture's row, 1 in the others, even where no file name comes out.
    int result;
    const char16_t* file;
    const char16_t* width;
    const char16_t* height;
    // The remaining attributes, each followed by one blank. The slash of a closing /> adds
    // another, hence the two blanks after alt="A b" in the first row.
    const char16_t* other;
  };
  const Case cases[] = {
      {"a local picture keeps the case of its name; a closing /> adds blanks", u"img src=\"graphics/Logo.PNG\" width=\"50\" alt=\"A b\"/>",
       1, u"Logo.PNG", u"50", u"", u"alt=\"A b\"  "},
      {"one folder down, unquoted values, a bare attribute", u"img src=../graphics/a.png height=40 border>", 1,
       u"a.png", u"", u"40", u"border "},
      {"names without regard to case, single quotes", u"IMG SRC='graphics/b.gif' WIDTH=10>", 1, u"b.gif", u"10",
       u"", u""},
      {"a web picture", u"img src=\"http://example.org/a.png\" alt=\"w\">", 0, u"", u"", u"", u"alt=\"w\" "},
      {"a path out of the picture folder is no picture", u"img src=\"graphics/../../etc/passwd\">", 1, u"", u"",
       u"", u""},
      {"a sub-folder is no picture", u"img src=\"graphics/sub/a.png\">", 1, u"", u"", u"", u""},
      {"a path by an escaped backslash is no picture", u"img src=\"graphics/..\\\\x.png\">", 1, u"", u"", u"", u""},
      {"a src elsewhere names no file", u"img src=\"images/a.png\">", 1, u"", u"", u"", u""},
      {"the control's escapes are decoded", u"img src=\"graphics/caf\\'e9.png\" alt=\"\\u1488?x\">", 1,
       u"caf\u00e9.png", u"", u"", u"alt=\"\u05d0x\" "},
      {"an escaped quote neither opens nor closes a value", u"img alt=\"a\\'27b c\">", 1, u"", u"", u"",
       u"alt=\"a'b c\" "},
      {"an apostrophe inside a value survives", u"img alt=\"Tom's picture\">", 1, u"", u"", u"",
       u"alt=\"Tom's picture\" "},
      {"a tag without its end is read to the end", u"img src=\"graphics/a.png\" width=\"3", 1, u"a.png", u"", u"",
       u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each row, so a text left from the row before can't pass as a result.
    ImgTagParts parts;
    EXPECT_EQ(ParseImgTag(c.tag, parts), c.result);
    EXPECT_EQ(parts.fileName, CString(c.file));
    EXPECT_EQ(parts.widthText, CString(c.width));
    EXPECT_EQ(parts.heightText, CString(c.height));
    EXPECT_EQ(parts.other, CString(c.other));
  }
}

}  // namespace
