// The learners' table: fields written in place, at the end of the text or
// past the columns the table held, columns deleted, and the order of a sort
// that decides most comparisons on a key's first four characters.

#include "document/project/LearnerTable.h"

#include "platform/core/CString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::u16string> Row(const LearnerTable& table, std::size_t row, int columns)
{
    std::vector<std::u16string> fields;
    for (int c = 0; c < columns; ++c)
        fields.emplace_back(table[row][static_cast<std::size_t>(c)]);
    return fields;
}

TEST(LearnerTable, FieldsWrittenAnewLeaveTheirNeighboursAlone)
{
    // Two learners of two columns over one text, as the reader makes them.
    LearnerTable table("annAmesbobBerg", LearnerTable::Encoding::Ansi, {{0, 3}, {3, 4}, {7, 3}, {10, 4}}, 2);
    table.SetField(0, 1, u"Al");         // shorter: in its place
    table.SetField(1, 0, u"robert");     // longer: at the end of the text
    table.SetField(0, 6, u"sales");      // past the columns held
    table.SetField(1, 24, u"last");
    EXPECT_EQ((std::vector<std::u16string>{u"ann", u"Al", u"", u"", u"", u"", u"sales"}), Row(table, 0, 7));
    EXPECT_EQ((std::vector<std::u16string>{u"robert", u"Berg", u"", u"", u"", u"", u""}), Row(table, 1, 7));
    EXPECT_EQ(u"last", table[1][24]);

    table.ShiftLeft(1, 6);
    EXPECT_EQ((std::vector<std::u16string>{u"ann", u"", u"", u"", u"", u"sales", u""}), Row(table, 0, 7));
    table.ClearRow(0);
    table.AddRows(1);
    EXPECT_EQ(std::vector<std::u16string>(7), Row(table, 0, 7));
    EXPECT_EQ(std::vector<std::u16string>(7), Row(table, 2, 7));
    EXPECT_EQ(u"robert", table[1][0]);
}

TEST(LearnerTable, SortedIgnoringCaseEqualKeysInTheirOrder)
{
    struct Learner {
        const char16_t* id;
        const char16_t* key;
    };
    const Learner learners[] = {
        {u"1", u"abcdX"}, {u"2", u"ABCDa"}, {u"3", u"abcd"},  {u"4", u"abc"},  {u"5", u""},
        {u"6", u"abcdx"}, {u"7", u"\u00C4bc"}, {u"8", u"\u00E4bc"}, {u"9", u"Abcde"}, {u"10", u"\uFF41"},
        {u"11", u"z"},
    };
    LearnerTable table;
    table.AddRows(std::size(learners));
    for (std::size_t i = 0; i < std::size(learners); ++i) {
        table.SetField(i, 0, learners[i].id);
        table.SetField(i, 3, learners[i].key);
    }
    table.Sort(3);
    std::vector<std::u16string> order;
    for (std::size_t i = 0; i < table.size(); ++i)
        order.emplace_back(table[i][0]);
    EXPECT_EQ((std::vector<std::u16string>{u"5", u"4", u"3", u"2", u"9", u"1", u"6", u"11", u"7", u"8", u"10"}),
              order);

    // A part of the learners, sorted by another column; then only they kept.
    std::vector<std::uint32_t> some = {9, 0, 4};
    table.SortRows(0, some);
    EXPECT_EQ((std::vector<std::uint32_t>{0, 9, 4}), some);  // "5", "8", "9"
    table.Keep({9, 0});
    ASSERT_EQ(2u, table.size());
    EXPECT_EQ(u"8", table[0][0]);
    EXPECT_EQ(u"5", table[1][0]);
}

TEST(LearnerTable, ManyLearnersSortedAsOneByOneComparison)
{
    // Enough learners that long runs share their first characters: keys of
    // up to nine characters from a few letters in both cases, each compared
    // lowered with the shorter first and ties kept. The letters fit the
    // code page, whose bytes the table then holds, or need UTF-8, some of
    // them two units of text.
    const std::vector<std::vector<std::u16string>> letterSets = {
        {u"a", u"B", u"\u00C4", u"\u00E4", u"\u0160", u"z"},
        {u"a", u"B", u"\u00C4", u"\u00E4", u"\u0141", u"z"},
        {u"a", u"\U0001D11E", u"\u00C4", u"\u00E4", u"\u0141", u"z"},
    };
    for (const std::vector<std::u16string>& letters : letterSets) {
        SCOPED_TRACE(CString(letters[4]).ToUtf8() + CString(letters[1]).ToUtf8());
        constexpr std::size_t kLearners = 3000;
        LearnerTable table;
        table.AddRows(kLearners);
        std::vector<std::pair<std::u16string, std::size_t>> expected;
        std::uint32_t seed = 7;
        for (std::size_t i = 0; i < kLearners; ++i) {
            seed = seed * 1103515245u + 12345u;
            std::u16string key;
            for (std::uint32_t n = (seed >> 16) % 10, bits = seed; n > 0; --n, bits /= 3)
                key += letters[n == 1 ? bits % 6 : bits % 3];
            const std::string id = std::to_string(i);
            table.SetField(i, 0, std::u16string(id.begin(), id.end()));
            table.SetField(i, 2, key);
            CString lowered(key);
            lowered.MakeLower();
            expected.emplace_back(lowered.str(), i);
        }
        EXPECT_EQ(letters[4] == u"\u0160" ? LearnerTable::Encoding::Ansi : LearnerTable::Encoding::Utf8,
                  table.GetEncoding());
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        table.Sort(2);
        for (std::size_t i = 0; i < kLearners; ++i) {
            const std::string id = std::to_string(expected[i].second);
            ASSERT_EQ(std::u16string(id.begin(), id.end()), table[i][0]) << "place " << i;
        }

        // Sorted again by a column of few values, the learners no longer in
        // the order they lie in: ties keep the order of the first sort.
        for (std::size_t i = 0; i < kLearners; ++i)
            table.SetField(i, 4, i % 3 == 0 ? u"Same" : i % 3 == 1 ? u"same" + letters[4] : u"");
        table.Sort(4);
        CString lowered(u"same" + letters[4]);
        lowered.MakeLower();
        std::vector<std::pair<std::u16string, std::size_t>> again;
        for (std::size_t i = 0; i < kLearners; ++i)
            again.emplace_back(i % 3 == 0 ? u"same" : i % 3 == 1 ? lowered.str() : u"", expected[i].second);
        std::stable_sort(again.begin(), again.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < kLearners; ++i) {
            const std::string id = std::to_string(again[i].second);
            ASSERT_EQ(std::u16string(id.begin(), id.end()), table[i][0]) << "place " << i;
        }
    }
}

} // namespace
