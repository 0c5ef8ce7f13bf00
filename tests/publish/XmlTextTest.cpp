// The package writers' text rules: the path escaping and identifier text
// of the manifests, the well-formedness pass every value goes through, and
// the manifest identifier.

#include "document/CTovrin1Doc.h"
#include "publish/XmlText.h"
#include "support/PageTestKit.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
    const char16_t* input;
    const char16_t* escaped;
    const char16_t* ident;
};

// The first six rows are the writers' documented examples; the second row
// differs on purpose: named references other than XML's five become their
// characters, so "&eacute;" is written as the letter itself.
const EscapeCase kEscapeCases[] = {
    {u"Q&A", u"Q&amp;A", u"Q_A"},
    {u"&eacute;t&#233;", u"\u00e9t&#233;", u"\u00e9t"},
    {u"a b:c", u"a&#32;b&#58;c", u"a_b_c"},
    {u"caf\u00e9-menu_1.htm", u"caf\u00e9-menu_1.htm", u"caf\u00e9_menu_1_htm"},
    {u"a<<b", u"a&#60;&#60;b", u"a__b"},
    {u"Caf&eacute; &amp; Bar.png", u"Caf\u00e9&#32;&amp;&#32;Bar.png", u"Caf\u00e9__Bar_png"},
    {u"", u"", u""},
    {u"&bogus; x", u"&amp;bogus;&#32;x", u"_x"},
    {u"&nbsp;", u"&#160;", u""},
    {u"\U0001F600", u"&#128512;", u"_"},
    {u"a\u0001b\uFFFEc", u"abc", u"a_b_c"},
    {u"&#0;&#x41;", u"&#x41;", u""},
    {u"&;", u"&amp;&#59;", u"__"},
    {u"]]>--", u"&#93;&#93;&#62;--", u"_____"},
};

TEST(XmlTextTest, EscapeAndIdentTable)
{
    for (const EscapeCase& c : kEscapeCases) {
        EXPECT_EQ(CString(c.escaped), CTovrin1Doc::XmlEscape(c.input)) << CString(c.input).ToUtf8();
        EXPECT_EQ(CString(c.ident), CTovrin1Doc::XmlIdent(c.input)) << CString(c.input).ToUtf8();
        // Escaped paths are already well-formed text.
        const CString escaped = CTovrin1Doc::XmlEscape(c.input);
        EXPECT_EQ(escaped, XmlText(escaped));
    }
}

TEST(XmlTextTest, WellFormedTextKeepsWhatIsEscaped)
{
    const struct {
        const char16_t* input;
        const char16_t* output;
    } cases[] = {
        {u"Tom & Jerry's <b>\"x\"</b>", u"Tom &amp; Jerry's &lt;b&gt;&quot;x&quot;&lt;/b&gt;"},
        {u"&lt;&amp;&quot;&apos;&gt;&#233;&#xE9;", u"&lt;&amp;&quot;&apos;&gt;&#233;&#xE9;"},
        {u"&eacute;&bogus;&#12a;", u"\u00e9&amp;bogus;&amp;#12a;"},
        {u"a\u0007b\tc\U0001F600", u"ab\tc\U0001F600"},
        {u"&#1;&#xD800;", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CString(c.output), XmlText(c.input)) << CString(c.input).ToUtf8();
        EXPECT_EQ(XmlText(c.input), XmlText(XmlText(c.input)));
    }
}

TEST(XmlTextTest, CommentsAndCData)
{
    EXPECT_EQ(CString(u"a- - -b"), XmlCommentText(u"a---b"));
    EXPECT_EQ(CString(u"end- "), XmlCommentText(u"end-"));
    EXPECT_EQ(CString(u"<![CDATA[x]]]]><![CDATA[>y]]>"), XmlCData(u"x]]>y"));
    EXPECT_EQ(CString(u"<![CDATA[]]>"), XmlCData(u""));
}

TEST(XmlTextTest, ManifestIdentifier)
{
    const struct {
        const char16_t* title;
        const char16_t* id;
    } cases[] = {
        {u"SafeLifting", u"SafeLifting"},
        {u"Caf\u00e9-2.0", u"Caf\u00e9-2.0"},
        {u"Safe lifting at work", u"_Safe_lifting_at_work"},
        {u"2024 course", u"_2024_course"},
        {u"a:b", u"_a_b"},
        {u"", u"_"},
        {u"TOC1", u"_TOC1"},
        {u"graphics", u"_graphics"},
        {u"extras", u"_extras"},
        {u"S001", u"_S001"},
        {u"R_S001", u"_R_S001"},
        {u"S0012", u"S0012"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CString(c.id), ManifestIdentifier(c.title)) << CString(c.title).ToUtf8();
        EXPECT_TRUE(IsXmlNcName(ManifestIdentifier(c.title)));
    }
}

} // namespace
