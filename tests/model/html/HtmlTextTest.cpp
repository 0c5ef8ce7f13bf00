// Making course texts safe in attributes and script strings, colours, and
// the file names a project may name.

#include "model/html/HtmlText.h"
#include "model/elements/ProjectFileName.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlText, AttributeEscapes)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"plain text", u"plain text"},
        {u"a \"quote\" <b>", u"a &quot;quote&quot; &lt;b&gt;"},
        {u"x=1&y=2", u"x=1&amp;y=2"},
        // Entity references already in a caption are kept.
        {u"Caf&eacute; &#233; &#x00E9;", u"Caf&eacute; &#233; &#x00E9;"},
        {u"a & b", u"a &amp; b"},
        {u"&;", u"&amp;;"},
        {u"&toolongname;", u"&amp;toolongname;"},
        {u"it's", u"it's"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(CString(escaped), AttrEscape(text)) << CString(text).ToUtf8();
}

TEST(HtmlText, ScriptStringEscapes)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"song.mp3", u"song.mp3"},
        {u"it's", u"it\\'s"},
        {u"a\\b\"c", u"a\\\\b\\\"c"},
        {u"one\r\ntwo", u"one\\r\\ntwo"},
        {u"</script><script>", u"<\\/script><script>"},
        // Neither a comment opening nor the end of a CDATA section survives.
        {u"<!--<script>", u"<\\!--<script>"},
        {u"a]]>b ]> >", u"a]]\\>b ]> >"},
        {u"<", u"<"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(CString(escaped), JsEscape(text)) << CString(text).ToUtf8();
}

TEST(HtmlText, UrlComponentEscapes)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"song-1_a.b~c.mp3", u"song-1_a.b~c.mp3"},
        {u"surf & sand.mp3", u"surf%20%26%20sand.mp3"},
        {u"a/b?c#d%e+f'g\"h", u"a%2Fb%3Fc%23d%25e%2Bf%27g%22h"},
        {u"caf\u00e9 \u20ac", u"caf%C3%A9%20%E2%82%AC"},
        {u"\U0001F600", u"%F0%9F%98%80"},
        {u"x\xD800y", u"x%EF%BF%BDy"},  // a lone surrogate
        {u"\xDC00", u"%EF%BF%BD"},
        {u"", u""},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(CString(escaped), UrlComponentEscape(text)) << CString(text).ToUtf8();
}

TEST(HtmlText, ColoursInRedGreenBlueOrder)
{
    EXPECT_EQ(CString(u"#996633"), HtmlColour(0x00336699));
    EXPECT_EQ(CString(u"#ff0000"), HtmlColour(0x000000FF));
    EXPECT_EQ(CString(u"#000000"), HtmlColour(0xFF000000));
}

TEST(ProjectFileName, PlainNamesAndRelativePathsOnly)
{
    const std::pair<const char16_t*, bool> cases[] = {
        {u"a.png", true}, {u"sub/a.png", true}, {u"..a.png", true}, {u"a..png", true}, {u"C:x.png", true},
        {u"", false}, {u"/etc/passwd", false}, {u"\\share\\a.png", false}, {u"..", false},
        {u"../a.png", false}, {u"sub/../../a.png", false}, {u"sub\\..\\a.png", false}, {u"a//b.png", false},
        {u"sub/", false}, {u"./a.png", true}, {u"bell\u0007.png", false}, {u"tab\t.png", false},
        {u"del\u007F.png", false},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(safe, IsSafeProjectFileName(name)) << CString(name).ToUtf8();
}

} // namespace
