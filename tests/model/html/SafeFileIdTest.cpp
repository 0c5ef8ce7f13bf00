// One spelling for course identifiers and test names in file names.

#include "model/html/SafeFileId.h"

#include <gtest/gtest.h>

namespace {

// Cleaning goes by UTF-16 units, with one underscore for each unit that is not kept, so the length
// stays the same: ../../ gives six underscores, and U+1F600, a surrogate pair, gives two.
TEST(SafeFileIdTest, KeepsLettersDigitsDashAndUnderscore)
{
    struct Case {
        const char16_t* id;
        const char16_t* safe;
    };
    const Case cases[] = {
        {u"Course_ID-2", u"Course_ID-2"},
        {u"final test.v2", u"final_test_v2"},
        {u"../../etc/passwd", u"______etc_passwd"},
        {u"a\\b:c*d?e\"f<g>h|i", u"a_b_c_d_e_f_g_h_i"},
        {u"\u00dcbung \u30c6\u30b9\u30c8", u"_bung____"},
        {u"tab\there\r\n", u"tab_here__"},
        {u"\U0001F600", u"__"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.safe), SafeFileId(c.id)) << CString(c.id).ToUtf8();
}

TEST(SafeFileIdTest, LongTitlesAreCutAndStayApart)
{
    // The titles differ only after 300 shared characters, so a plain cut at 300 or less would make
    // them equal. All but the last nine characters must be the title's own, which leaves those
    // nine to tell the names apart.
    const CString stem(std::u16string(300, u'a').c_str());
    const CString one = SafeFileId(stem + u" one");
    const CString two = SafeFileId(stem + u" two");
    for (const CString& name : {one, two}) {
        EXPECT_EQ(kSafeFileIdLength, name.GetLength());
        EXPECT_EQ(stem.Left(kSafeFileIdLength - 9), name.Left(kSafeFileIdLength - 9));
    }
    EXPECT_NE(one, two);
    EXPECT_EQ(one, SafeFileId(stem + u" one"));
    // A title of exactly the limit comes back unchanged.
    const CString exact(std::u16string(kSafeFileIdLength, u'b').c_str());
    EXPECT_EQ(exact, SafeFileId(exact));
}

} // namespace
