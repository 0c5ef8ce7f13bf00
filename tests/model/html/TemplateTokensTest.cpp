#include "model/html/TemplateTokens.h"

#include "support/PageTestKit.h"

#include <gtest/gtest.h>

namespace {

TEST(TemplateTokens, TokenIsTheLetterFiveTimes)
{
    EXPECT_EQ(TemplateTokens::Token(u'a'), CString(u"aaaaa"));
    EXPECT_EQ(TemplateTokens::Token(u'z'), CString(u"zzzzz"));
}

TEST(TemplateTokens, ReplacesEveryOccurrenceInTheOrderAdded)
{
    TemplateTokens tokens;
    tokens.AddText(u'a', u"[bbbbb]");  // holds a later token: replaced again
    tokens.AddText(u'b', u"B");
    tokens.AddText(u'c', u"<aaaaa>");  // holds an earlier token: stays
    tokens.AddNumber(u'd', -1);
    tokens.AddNumber(u'e', 2147483647L);
    tokens.AddFlag(u'f', true);
    tokens.AddFlag(u'g', false);
    tokens.AddText(u'h', u"\"it's\" <b>&amp;</b>");

    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    const Case cases[] = {
        {u"var n = aaaaa + aaaaa;\r\n", u"var n = [B] + [B];\r\n"},
        {u"ccccc", u"<aaaaa>"},
        {u"ddddd/eeeee", u"-1/2147483647"},
        {u"x = fffff; y = ggggg;", u"x = true; y = false;"},
        {u"hhhhh", u"\"it's\" <b>&amp;</b>"},   // values go in unescaped
        {u"aaaa bbbb", u"aaaa bbbb"},           // four letters are no token
        {u"zzzzz", u"zzzzz"},                   // not one of this user's tokens
        {u"", u""},
        // A token found wherever it starts, alone or in a longer run.
        {u"x.aaaaa", u"x.[B]"},
        {u"12345678bbbbb", u"12345678B"},
        {u"abcd ddddd;", u"abcd -1;"},
        {u"aaaaaa", u"[B]a"},
        {u"b bbbbbbbbbb", u"b BB"},
    };
    for (const Case& c : cases) {
        CString line = c.in;
        tokens.Apply(line);
        EXPECT_EQ(line, CString(c.out)) << CString(c.in).ToUtf8();
    }
}

TEST(TemplateTokens, ScriptAndAttributeValuesAreEscapedForTheirPlace)
{
    TemplateTokens tokens;
    tokens.AddScriptText(u'a', u"It's \"</script>\"");
    tokens.AddAttrText(u'b', u"a \"b\" <c> & d");
    tokens.AddText(u'c', u"<b>\"raw\"</b>");
    CString line = u"var t = 'aaaaa'; <img alt=\"bbbbb\"/> ccccc";
    tokens.Apply(line);
    EXPECT_EQ(CString(u"var t = 'It\\'s \\\"<\\/script>\\\"'; <img alt=\"a &quot;b&quot; &lt;c&gt; &amp; d\"/> "
                      u"<b>\"raw\"</b>"),
              line);
}

} // namespace
