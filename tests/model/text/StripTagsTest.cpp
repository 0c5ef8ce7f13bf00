#include "model/text/StripTags.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StripTagsTest, EmptyTextGivesMinusOneAndEmptyResult)
{
    CString out(u"left over");
    EXPECT_EQ(StripTags(CString(), &out, 1), -1);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(StripTagsTest, RemovesTagsAndEscapes)
{
    struct Case {
        const char16_t* text;
        const char16_t* plain;    // escape 0
        const char16_t* escaped;  // escape 1
    };
    const Case cases[] = {
        {u"<b>Bold</b> & more", u"Bold & more", u"Bold &amp; more"},
        {u"<p>a</p><br/>b", u"ab", u"ab"},
        {u"<a href='x.htm'>link</a>", u"link", u"link"},
        {u"no tags", u"no tags", u"no tags"},
        // A '<' followed by a blank is text; a '>' outside a tag is text.
        {u"x < y", u"x < y", u"x &lt; y"},
        {u"a > b", u"a > b", u"a &gt; b"},
        {u"< b>", u"< b>", u"&lt; b&gt;"},
        {u"a<\tb>c", u"ac", u"ac"},
        // A tag runs from its '<' to the first '>', whatever lies between.
        {u"<a<b>c", u"c", u"c"},
        // An unterminated tag takes the rest of the text with it.
        {u"text <unterminated", u"text ", u"text "},
        {u"end<", u"end", u"end"},
        {u"<", u"", u""},
        {u"<br>", u"", u""},
        // Entity references stay; other ampersands are escaped.
        {u"a&nbsp;b &copy; c &#8212; d", u"a&nbsp;b &copy; c &#8212; d", u"a b &copy; c &#8212; d"},
        {u"AT&T;", u"AT&T;", u"AT&T;"},
        {u"AT&T", u"AT&T", u"AT&amp;T"},
        {u"a&", u"a&", u"a&amp;"},
        {u"&;", u"&;", u"&amp;;"},
        {u"&abcdefg;", u"&abcdefg;", u"&abcdefg;"},
        {u"&abcdefgh;", u"&abcdefgh;", u"&amp;abcdefgh;"},
        {u"&a b;", u"&a b;", u"&amp;a b;"},
        {u"&a\tb;", u"&a\tb;", u"&amp;a\tb;"},
        {u"&a\u00A0b;", u"&a\u00A0b;", u"&amp;a\u00A0b;"},
        {u"&amp;nbsp;", u"&amp;nbsp;", u"&amp;nbsp;"},
        {u"&NBSP;", u"&NBSP;", u"&NBSP;"},
        // The first '&' sees "&nbsp" before the ';' and so stays too.
        {u"&&nbsp;", u"&&nbsp;", u"& "},
        {u"R&D and S&P 500; x", u"R&D and S&P 500; x", u"R&amp;D and S&amp;P 500; x"},
        {u"'q' \"r\"", u"'q' \"r\"", u"&apos;q&apos; &quot;r&quot;"},
        {u"<i>caf\u00E9</i> \u20AC", u"caf\u00E9 \u20AC", u"caf\u00E9 \u20AC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        CString out(u"left over");
        EXPECT_EQ(StripTags(CString(c.text), &out, 0), 0);
        EXPECT_EQ(out.str(), std::u16string(c.plain));
        EXPECT_EQ(StripTags(CString(c.text), &out, 1), 0);
        EXPECT_EQ(out.str(), std::u16string(c.escaped));
    }
}

// Many ampersands with no ';' anywhere after them must not make the
// escaping scan the rest of the text for each one.
TEST(StripTagsTest, EscapingIsLinear)
{
    const CString text(std::u16string(400000, u'&'));
    CString out;
    EXPECT_EQ(StripTags(text, &out, 1), 0);
    EXPECT_EQ(out.GetLength(), 400000 * 5);
}

}  // namespace
