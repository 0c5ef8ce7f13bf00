// Making course texts safe in attributes and script strings, colours, and
// the file names a project may name.

#include "model/html/HtmlText.h"
#include "model/elements/ProjectFileName.h"
#include "support/ScriptInAttribute.h"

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
        {u"a\u2028b\u2029", u"a\\u2028b\\u2029"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(CString(escaped), JsEscape(text)) << CString(text).ToUtf8();
}

// A text escaped for a script string in an attribute comes back whole as
// that string once the browser has decoded the attribute (and, in a
// "javascript:" address, the percent escapes), in either kind of quotes.
TEST(HtmlText, ScriptInAttributeStaysOneString)
{
    struct Place {
        const char* name;
        ScriptAttrPlace place;
        const char16_t* attribute;
        const char16_t* before;
        const char16_t* after;
    };
    const Place places[] = {
        {"handler in double quotes", ScriptAttrPlace::Handler, u"onclick", u"<a onclick=\"f('", u"', 1)\">"},
        {"handler in single quotes", ScriptAttrPlace::Handler, u"onclick", u"<a onclick='f(\"", u"\", 1)'>"},
        {"address", ScriptAttrPlace::Address, u"href", u"<a href=\"javascript:f('", u"', 1)\">"},
    };
    for (const Place& p : places) {
        const auto markup = [&p](const CString& text) {
            return std::u16string(p.before) + ScriptAttrEscape(text, p.place).GetString() + p.after;
        };
        const std::u16string plain = ScriptOfAttribute(markup(u"x"), p.attribute);
        for (const char16_t* payload : kScriptPayloads) {
            SCOPED_TRACE(std::string(p.name) + ": " + CString(payload).ToUtf8());
            const std::u16string written = markup(payload);
            EXPECT_EQ("", ScriptTextStaysString(ScriptOfAttribute(written, p.attribute), plain, payload));
            // Nothing the address parser drops or the page's own parser ends a
            // script on is left as it was.
            for (const char16_t c : std::u16string(ScriptAttrEscape(payload, p.place).GetString()))
                EXPECT_TRUE((c >= 0x20 || p.place == ScriptAttrPlace::Handler) && c != u'\u2028' && c != u'\u2029' && c != u'<') << int(c);
        }
    }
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
