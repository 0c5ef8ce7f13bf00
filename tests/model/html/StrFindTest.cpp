/*
 * Runs a forward and a backward substring search over tables of text, pattern, start and expected
 * index, with -1 for no match. Both tests share one row type, but start is the lowest index a
 * match may have in the first and the highest in the second. The rows have no names, so a failure
 * prints the text, pattern and start instead.
 */
#include "model/html/StrFind.h"

#include "support/PageTestKit.h"

#include <gtest/gtest.h>

namespace {

struct FindCase {
    const char16_t* text;
    const char16_t* pattern;
    int start;
    int expected;
};

TEST(StrFindFrom, FindsTheFirstMatchAtOrAfterTheStart)
{
    // In abcabc the pattern bc stands at 1 and 4, so a start of 1 still gives 1 and a start of 2
    // gives 4.
    const FindCase cases[] = {
        {u"abcabc", u"bc", 0, 1},
        {u"abcabc", u"bc", 1, 1},
        {u"abcabc", u"bc", 2, 4},
        {u"abcabc", u"bc", 5, -1},   // the pattern no longer fits
        {u"abcabc", u"bc", 6, -1},   // start at the end
        {u"abcabc", u"bc", 60, -1},
        {u"abcabc", u"bc", -3, 1},   // a negative start searches from the beginning
        {u"abc", u"abc", 0, 0},
        {u"abc", u"abcd", 0, -1},
        {u"ABC", u"abc", 0, -1},     // exact characters only
        {u"", u"a", 0, -1},
        {u"abc", u"", 0, -1},
        {u"a\n\nb", u"\n\n", 0, 1},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(StrFindFrom(c.text, c.pattern, c.start), c.expected)
            << CString(c.text).ToUtf8() << " / " << CString(c.pattern).ToUtf8() << " from " << c.start;
}

TEST(StrFindBackFrom, FindsTheLastMatchAtOrBeforeTheStart)
{
    // Start limits where a match begins, not where it ends: <script has seven characters, yet a
    // start of 1 finds it at 0.
    const FindCase cases[] = {
        {u"<script>x", u"<script", 0, -1},   // a start of 0 never matches, even at 0
        {u"<script>xyz", u"<script", 5, 0},
        {u"<script>xyz", u"<script", 1, 0},
        {u"abcabc", u"bc", 4, 4},
        {u"abcabc", u"bc", 3, 1},
        {u"abcabc", u"bc", 1, 1},
        {u"abcabc", u"bc", 100, 4},          // past the end: from the end
        {u"abcabc", u"bc", -1, -1},
        {u"abcabc", u"BC", 5, -1},
        {u"abcabc", u"x", 5, -1},
        {u"", u"a", 3, -1},
        {u"abc", u"", 2, -1},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(StrFindBackFrom(c.text, c.pattern, c.start), c.expected)
            << CString(c.text).ToUtf8() << " / " << CString(c.pattern).ToUtf8() << " from " << c.start;
}

} // namespace
