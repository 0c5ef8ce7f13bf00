/*
 * Checks the chapter index from outside: most tests fill it with made-up positions through
 * SetAtGrow, change it, then compare what its entries read back as. The last test uses positions
 * from a real element list instead and edits that list around the chapter heads. Together they pin
 * two different answers to an out-of-range number: a look gives null or -1 and changes nothing,
 * while an insert is moved to the nearest end.
 */
#include "document/ChapterIndex.h"

#include "model/elements/cChapHead.h"
#include "model/elements/cPageHead.h"
#include "platform/core/CObList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Distinct fake positions, enough to tell entries apart.
POSITION Pos(int n)
{
    // Starting at 0x1000 keeps Pos(0) apart from null, which stands for an empty entry. Pos(9) is
    // 0x1090. No list node lies behind these values, so they may be compared but not followed.
    return reinterpret_cast<POSITION>(static_cast<std::intptr_t>(0x1000 + 16 * n));
}

// Reads up to the index's own size, so null entries are kept and one comparison checks count,
// order and gaps together.
std::vector<POSITION> Entries(const ChapterIndex& index)
{
    std::vector<POSITION> out;
    for (int i = 0; i < index.GetSize(); ++i)
        out.push_back(index[i]);
    return out;
}

TEST(ChapterIndex, GrowsWithTheChaptersWithoutALimit)
{
    ChapterIndex index;
    EXPECT_TRUE(index.IsEmpty());
    // A course is counted chapter by chapter: the entry at the count is set.
    for (int chapter = 0; chapter < 1000; ++chapter)
        index.SetAtGrow(chapter, Pos(chapter));
    ASSERT_EQ(index.GetSize(), 1000);
    EXPECT_EQ(index[0], Pos(0));
    EXPECT_EQ(index[999], Pos(999));
    EXPECT_EQ(index.Find(Pos(640)), 640);
}

TEST(ChapterIndex, LooksOutsideTheEntriesGiveNothing)
{
    ChapterIndex index;
    index.SetAtGrow(0, Pos(0));
    EXPECT_EQ(index[-1], nullptr);
    EXPECT_EQ(index[1], nullptr);
    EXPECT_EQ(index.Find(Pos(7)), -1);
    EXPECT_EQ(index.Find(nullptr), -1);

    // With one entry, 1 is the first number past the end. The set and both removals must leave
    // that entry as it was.
    index.SetAtGrow(-1, Pos(9));
    index.RemoveAt(1);
    index.RemoveAt(-1);
    EXPECT_EQ(Entries(index), std::vector<POSITION>{Pos(0)});
}

TEST(ChapterIndex, SettingPastTheEndLeavesEmptyEntriesBetween)
{
    ChapterIndex index;
    index.SetAtGrow(2, Pos(2));
    EXPECT_EQ(Entries(index), (std::vector<POSITION>{nullptr, nullptr, Pos(2)}));
}

struct InsertCase {
    const char* name;
    int at;
    std::vector<POSITION> expected;
};

class ChapterIndexInsert : public ::testing::TestWithParam<InsertCase> {};

TEST_P(ChapterIndexInsert, MovesTheLaterChaptersUp)
{
    ChapterIndex index;
    for (int chapter = 0; chapter < 3; ++chapter)
        index.SetAtGrow(chapter, Pos(chapter));
    // Unlike SetAtGrow, an insert leaves no gap: at 7 with three entries it lands at 3, and at -4
    // it lands at 0.
    index.InsertAt(GetParam().at, Pos(9));
    EXPECT_EQ(Entries(index), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChapterIndexInsert,
    ::testing::Values(InsertCase{"First", 0, {Pos(9), Pos(0), Pos(1), Pos(2)}},
                      InsertCase{"Middle", 1, {Pos(0), Pos(9), Pos(1), Pos(2)}},
                      InsertCase{"AtTheCount", 3, {Pos(0), Pos(1), Pos(2), Pos(9)}},
                      InsertCase{"PastTheEnd", 7, {Pos(0), Pos(1), Pos(2), Pos(9)}},
                      InsertCase{"Negative", -4, {Pos(9), Pos(0), Pos(1), Pos(2)}}),
    [](const ::testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

TEST(ChapterIndex, RemovingAChapterMovesTheLaterOnesDown)
{
    ChapterIndex index;
    for (int chapter = 0; chapter < 4; ++chapter)
        index.SetAtGrow(chapter, Pos(chapter));
    index.RemoveAt(1);
    EXPECT_EQ(Entries(index), (std::vector<POSITION>{Pos(0), Pos(2), Pos(3)}));
    // Three entries remain, so 3 is now outside and must not show the old last position.
    EXPECT_EQ(index[3], nullptr);
    EXPECT_EQ(index.Find(Pos(3)), 2);
    index.RemoveAll();
    EXPECT_TRUE(index.IsEmpty());
}

// The index holds list positions, which stay valid while elements come and
// go around the chapter heads.
TEST(ChapterIndex, EntriesKeepNamingTheirHeadsWhileTheCourseChanges)
{
    CObList course;
    ChapterIndex index;
    std::vector<cChapHead*> heads;
    // The page before the first chapter lets the list's head be removed later without touching a
    // chapter head.
    course.AddTail(new cPageHead);
    for (int chapter = 0; chapter < 3; ++chapter) {
        heads.push_back(new cChapHead);
        index.SetAtGrow(chapter, course.AddTail(heads.back()));
        course.AddTail(new cPageHead);
    }

    course.InsertAfter(index[1], new cPageHead);
    course.InsertBefore(index[0], new cPageHead);
    delete course.RemoveHead();
    // The list holds bare pointers: removing a node does not free its element, so the element is
    // deleted through its position first.
    delete course.GetAt(course.GetTailPosition());
    course.RemoveTail();

    for (int chapter = 0; chapter < 3; ++chapter)
        EXPECT_EQ(course.GetAt(index[chapter]), heads[static_cast<std::size_t>(chapter)]) << chapter;

    while (!course.IsEmpty())
        delete course.RemoveHead();
}

} // namespace
