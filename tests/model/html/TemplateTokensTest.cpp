#include "model/html/TemplateTokens.h"

#include "model/html/TokenText.h"

#include "support/PageTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

TEST(TemplateTokens, ScriptValuesAreEscapedAndMarkupGoesInAsItIs)
{
    TemplateTokens tokens;
    tokens.AddScriptText(u'a', u"It's \"</script>\"");
    tokens.AddText(u'c', u"<b>\"raw\"</b>");
    CString line = u"var t = 'aaaaa'; ccccc";
    tokens.Apply(line);
    EXPECT_EQ(CString(u"var t = 'It\\'s \\\"<\\/script>\\\"'; <b>\"raw\"</b>"), line);
}

// Tokens are filled in one pass where that gives what replacing them one
// after the other gives; values that hold or touch the letters of a later
// token must come out as the replacements in turn leave them.
TEST(TemplateTokens, FillingInOnePassMatchesReplacingInTurn)
{
    struct Case {
        const char* name;
        std::vector<std::pair<char16_t, std::u16string>> tokens;
        std::u16string line;
    };
    const Case cases[] = {
        {"plain values", {{u'a', u"1"}, {u'b', u"two"}}, u"x = aaaaa; y = \"bbbbb\";\r\n"},
        {"value holds a later token", {{u'a', u"<bbbbb>"}, {u'b', u"B"}}, u"aaaaa bbbbb"},
        {"value holds an earlier token", {{u'a', u"A"}, {u'b', u"<aaaaa>"}}, u"bbbbb aaaaa"},
        {"value ends where a later letter follows", {{u'a', u"xbb"}, {u'b', u"B"}}, u"aaaaabbbx"},
        {"value ends beside a later token", {{u'a', u"bb"}, {u'b', u"B"}}, u"aaaaabbbbb"},
        {"value starts after a later letter", {{u'a', u"bbb"}, {u'b', u"B"}}, u"bbaaaaa"},
        {"empty value joins a later letter's run", {{u'a', u""}, {u'b', u"B"}}, u"bbbaaaaabb"},
        {"empty value between other letters", {{u'a', u""}, {u'b', u"B"}}, u"xaaaaay bbbbb"},
        {"values side by side", {{u'a', u"b"}, {u'c', u"bbbb"}, {u'b', u"B"}}, u"aaaaaccccc"},
        {"value touches its own letter", {{u'a', u"aa"}}, u"aaaaaaaa"},
        {"letter added twice", {{u'p', u"1"}, {u'q', u"ppppp"}, {u'p', u"2"}}, u"ppppp qqqqq"},
        {"long runs", {{u'a', u"A"}, {u'b', u"B"}}, u"aaaaaaaaaaaa bbbbbbb"},
        {"letter without a token", {{u'a', u"A"}}, u"zzzzz aaaaa zzzzzz"},
        {"value up to a NUL", {{u'a', std::u16string(u"x\0y", 3)}}, u"[aaaaa]"},
        {"no tokens in the line", {{u'a', u"A"}}, u"abcd aaaa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateTokens tokens;
        CString expected = c.line;
        for (const auto& [letter, value] : c.tokens)
            tokens.AddText(letter, CString(value));
        for (const auto& [letter, value] : c.tokens)
            expected.Replace(TemplateTokens::Token(letter).GetString(), CString(value).GetString());

        CString line = c.line;
        tokens.Apply(line);
        EXPECT_EQ(line, expected);
        std::u16string joined = u"head ";
        tokens.AppendTo(TokenText(CString(c.line)), joined);
        EXPECT_EQ(joined, u"head " + expected.str());
    }
}

// A template is split into its slots once and filled for every page: the
// whole text comes out as its lines would one by one.
TEST(TemplateTokens, AppendToFillsAWholeTemplateAsItsLines)
{
    const std::u16string lines[] = {u"var a = aaaaa;\r\n", u"var b = \"bbbbb\"; // bbbb\r\n", u"\r\n",
                                    u"zzzzz ccccccccccc\r\n", u"end"};
    TemplateTokens tokens;
    tokens.AddNumber(u'a', -12);
    tokens.AddScriptText(u'b', u"it's");
    tokens.AddFlag(u'c', true);
    std::u16string whole;
    std::u16string expected;
    for (const std::u16string& text : lines) {
        whole += text;
        CString line = text;
        tokens.Apply(line);
        expected += line.str();
    }
    std::u16string out;
    tokens.AppendTo(TokenText(CString(whole)), out);
    EXPECT_EQ(out, expected);
    EXPECT_EQ(out, u"var a = -12;\r\nvar b = \"it\\'s\"; // bbbb\r\n\r\nzzzzz truetruec\r\nend");
}

} // namespace
