#include "model/html/CollapseScriptBlankLines.h"

#include "model/html/StrFind.h"

#include "support/PageTestKit.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

struct CollapseCase {
    const char* name;
    const char16_t* in;
    const char16_t* out;
};

TEST(CollapseScriptBlankLines, ShrinksBlankLinesOnlyInsideScripts)
{
    const CollapseCase cases[] = {
        {"no script at all", u"a\n\n\nb", u"a\n\n\nb"},
        {"blank line before a script stays", u"a\n\n<script>x</script>", u"a\n\n<script>x</script>"},
        {"three line feeds inside become one", u"<script>\na\n\n\nb\n</script>", u"<script>\na\nb\n</script>"},
        {"blank line after the closing tag stays", u"<script>a\n\nb</script>\n\nc", u"<script>a\nb</script>\n\nc"},
        {"upper-case tags", u"<SCRIPT>a\n\nb</SCRIPT>\n\nc", u"<SCRIPT>a\nb</SCRIPT>\n\nc"},
        {"mixed-case tags", u"<Script type=\"x\">a\n\n\n\nb</sCrIpT>", u"<Script type=\"x\">a\nb</sCrIpT>"},
        {"CR LF blank lines are not touched", u"<script>a\r\n\r\nb</script>", u"<script>a\r\n\r\nb</script>"},
        {"between two scripts stays", u"<script>a\n\nb</script>\n\n<script>c\n\n\nd</script>",
         u"<script>a\nb</script>\n\n<script>c\nd</script>"},
        {"unclosed script runs to the end", u"x\n\n<script>a\n\nb\n\n", u"x\n\n<script>a\nb\n"},
        {"closing tag without an opening one", u"</script>\n\n<script>\n\n", u"</script>\n\n<script>\n"},
        {"text starting with a blank line", u"\n\n<script>a</script>", u"\n\n<script>a</script>"},
        {"<scripts> and </scripting> are tags by prefix", u"<scripts>a\n\nb</scripting>\n\n",
         u"<scripts>a\nb</scripting>\n\n"},
        {"empty text", u"", u""},
        {"a dotted capital I lower-cases to i", u"<SCR\u0130PT>a\n\nb</script>", u"<SCR\u0130PT>a\nb</script>"},
    };
    for (const CollapseCase& c : cases) {
        CString text = c.in;
        CollapseScriptBlankLines(text);
        EXPECT_EQ(text, CString(c.out)) << c.name;
    }
}

// The rule as the page writers first stated it, one blank line at a time:
// find the next "\n\n"; when the last "<script" before it is later than the
// last "</script", delete one line feed and look again at the same place.
void StepwiseCollapse(CString& text)
{
    CString lower = text;
    lower.MakeLower();
    if (lower.Find(u"<script") < 0)
        return;
    int n = 0;
    for (;;) {
        n = StrFindFrom(text, u"\n\n", n);
        if (n == -1)
            return;
        const int b = StrFindBackFrom(lower, u"<script", n);
        const int c = StrFindBackFrom(lower, u"</script", n);
        if (c >= b) {
            ++n;
            continue;
        }
        text.Delete(n);
        lower = text;
        lower.MakeLower();
    }
}

// The single pass gives what the stepwise rule gives, on texts built from
// the fragments that matter: tags in both cases, runs of line feeds, CR LF.
TEST(CollapseScriptBlankLines, MatchesTheStepwiseRuleOnMixedTexts)
{
    const char16_t* fragments[] = {u"<script>", u"</script>", u"<SCRIPT language=x>", u"</Script>",
                                u"\n", u"\n\n", u"\n\n\n", u"\r\n", u"x", u"<scr", u"ipt>", u"<"};
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> fragment(0, static_cast<int>(std::size(fragments)) - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int round = 0; round < 2000; ++round) {
        CString text;
        for (int i = length(random); i > 0; --i)
            text += fragments[fragment(random)];
        CString expected = text;
        StepwiseCollapse(expected);
        CString actual = text;
        CollapseScriptBlankLines(actual);
        ASSERT_EQ(actual, expected) << "input: " << text.ToUtf8();
    }
}

} // namespace
