/*
 * Pins how CourseIdentifier turns a course name into an identifier: lower case, an underscore for
 * anything but an ASCII letter or digit, and a cut at 39 characters.
 */
#include <gtest/gtest.h>

#include "model/html/CourseIdentifier.h"

namespace {

TEST(CourseIdentifierTest, LowerCasesAndReplacesEverythingButLettersAndDigits)
{
    struct Case {
        const char16_t* name;
        const char16_t* id;
    };
    // Neighbouring replacements are not merged: the colon and blank in "Sales: Part" give two
    // underscores.
    const Case cases[] = {
        {u"Intro to Sales: Part 1!", u"intro_to_sales__part_1_"},
        {u"safe-lifting_2", u"safe_lifting_2"},
        {u"Caf\u00e9 \u65e5\u672c", u"caf____"},
        {u"a/../b\\c\td", u"a____b_c_d"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.id), CourseIdentifier(c.name)) << CString(c.name).ToUtf8();
}

TEST(CourseIdentifierTest, KeepsTheFirstThirtyNineCharacters)
{
    const CString fifty(u'X', 50);
    // The first call is over the limit, the second exactly on it.
    EXPECT_EQ(CString(u'x', 39), CourseIdentifier(fifty));
    EXPECT_EQ(CString(u'x', 39), CourseIdentifier(CString(u'x', 39)));
}

}  // namespace
