/*
 * Looks up one attribute in the text of one tag, under both rules for a quote that is never
 * closed, and compares the value cut out of the tag. Each row holds the two expected values side
 * by side, and they differ only for the tag with the open quote.
 */
#include "model/html/TagAttribute.h"

#include <gtest/gtest.h>

namespace {

// The value found, or "-" for none.
std::string Found(const char16_t* tag, const char16_t* attribute, UnclosedQuote unclosed)
{
    const CString text(tag);
    const TagAttributeValue at = FindTagAttribute(text, attribute, unclosed);
    // A negative start means no value, while a length of 0 at a valid start is an empty one: <img
    // src=> gives an empty string, <img src= without its end gives "-".
    return at.start < 0 ? "-" : text.Mid(at.start, at.length).ToUtf8();
}

TEST(TagAttribute, FindsTheValueOfAnAttributeInOneTag)
{
    const struct {
        const char16_t* tag;
        const char16_t* attribute;
        const char* strict;   // UnclosedQuote::NoValue
        const char* lenient;  // UnclosedQuote::RunsToTagEnd
    } cases[] = {
        {u"<img src=\"a b.png\">", u"src", "a b.png", "a b.png"},
        {u"<img src='a.png' alt=x>", u"SRC", "a.png", "a.png"},
        {u"<IMG SRC = a.png>", u"src", "a.png", "a.png"},
        {u"<img\tsrc=a.png width=3>", u"src", "a.png", "a.png"},
        {u"<img data-src=x.png src=y.png>", u"src", "y.png", "y.png"},
        {u"<img srcset src=y.png>", u"src", "y.png", "y.png"},
        {u"<img alt=\"src=q\">", u"src", "-", "-"},
        {u"<img src=\"open.png>", u"src", "-", "open.png"},
        {u"<img src=>", u"src", "", ""},
        {u"<img src=", u"src", "-", "-"},
        {u"<img alt=x>", u"src", "-", "-"},
        {u"<a\nhref=\"page.htm\">", u"href", "page.htm", "page.htm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.strict, Found(c.tag, c.attribute, UnclosedQuote::NoValue)) << CString(c.tag).ToUtf8();
        EXPECT_EQ(c.lenient, Found(c.tag, c.attribute, UnclosedQuote::RunsToTagEnd)) << CString(c.tag).ToUtf8();
    }
}

} // namespace
