/*
 * Checks that IsPlainFileName accepts names that stay within one folder and refuses empty names,
 * dot entries, both slashes and control characters.
 */
#include "platform/core/PlainFileName.h"

#include <gtest/gtest.h>

TEST(PlainFileName, OnlyANameDirectlyInItsFolderIsPlain)
{
    const struct {
        const char16_t* name;
        bool plain;
    } cases[] = {
        {u"base", true},
        {u"Dark Blue", true},
        {u"a..b", true},
        {u".hidden", true},
        {u"", false},
        {u".", false},
        {u"..", false},
        {u"../x", false},
        {u"a/b", false},
        {u"a\\b", false},
        {u"/abs", false},
        {u"tab\there", false},
        {u"new\nline", false},
        {u"del\x7f", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << CString(c.name).ToUtf8();
}

TEST(PlainFileName, ANulInsideTheNameIsRefused)
{
    const char16_t units[] = {u'a', 0, u'b'};
    // The explicit length keeps all three units; a bare pointer would stop at the zero and pass as
    // "a".
    EXPECT_FALSE(IsPlainFileName(CString(std::u16string(units, 3))));
}
