// The student user list as its editor holds it: column names made script
// identifiers, the row store past its first 50 rows with deletions between,
// deleting a column, stable sorting, and what opening takes from the file,
// the course's elements and the registration texts, and what a save keeps.

#include "document/CTovrin1Doc.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cUsrList.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "settings/UserListGrid.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Values come in the grid's current learner order, so a comparison with this list checks the order
// of the rows as well as their content.
std::vector<std::u16string> Column(const UserListGrid& grid, int column)
{
    std::vector<std::u16string> values;
    for (int i = 0; i < grid.Learners(); ++i)
        values.emplace_back(grid.Field(i, column));
    return values;
}

// Characters an identifier cannot hold become underscores, the accented letter too. A name that
// starts with a digit gets an underscore in front, and a reserved one an x at the end whatever its
// case: LOCATION gives LOCATIONx, while names, which only begins like name, stays as it is.
TEST(UserListColumnName, ScriptIdentifiers)
{
    struct Case {
        const char16_t* typed;
        const char16_t* name;
    };
    // Long names are cut to 39 characters before the leading underscore is added: 45 letters leave
    // 39, and 45 digits leave 39 plus the underscore, 40 in all.
    const Case cases[] = {
        {u"dept", u"dept"},
        {u"Phone no. (work)", u"Phone_no___work_"},
        {u"Caf\u00e9", u"Caf_"},
        {u"LOCATION", u"LOCATIONx"},
        {u"document.location", u"document_locationx"},
        {u"window", u"windowx"},
        {u"name", u"namex"},
        {u"status", u"statusx"},
        {u"class", u"classx"},
        {u"function", u"functionx"},
        {u"names", u"names"},
        {u"2nd site", u"_2nd_site"},
        {u"123456789012345678901234567890123456789012345", u"_123456789012345678901234567890123456789"},
        {u"abcdefghijabcdefghijabcdefghijabcdefghijxyzzy", u"abcdefghijabcdefghijabcdefghijabcdefghi"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CString(c.name), UserListColumnName(c.typed)) << CString(c.typed).ToUtf8();
}

TEST(UserListStore, GrowsPastFiftyAfterDeletionsWithoutLosingALearner)
{
    UserListGrid grid;
    std::vector<std::u16string> expected;
    int next = 1000;
    const auto add = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const int learner = grid.AddRow();
            // Names run from u1001 and keep four digits, so sorting them as text gives the order
            // in which they were added.
            std::u16string name = u"u" + CString::FromUtf8(std::to_string(++next)).str();
            grid.SetField(learner, 0, name);
            // Field 5 repeats the name with an x, so a row that got another learner's fields shows
            // up in the check after the last sort.
            grid.SetField(learner, 5, name + u"x");
            expected.push_back(name);
        }
    };
    add(48);
    EXPECT_EQ(50, grid.StoreSize());
    // Three deleted from the middle, then 40 more: the freed rows are reused first.
    grid.Sort(0);
    // Positions shift after each deletion, so 10, 10 and 31 take out u1011, u1012 and u1034. Both
    // lists must be in the same order here, or the grid would lose other learners than the
    // expected list.
    for (const int at : {10, 10, 31}) {
        expected.erase(expected.begin() + at);
        grid.DeleteRow(at);
    }
    EXPECT_EQ(3, grid.FreeRows());
    // Of the 40 new learners, 3 take the freed rows, 2 the unused rows of the first 50 and 35 go
    // into the next 50: 45 + 40 = 85 in a store of 100.
    add(40);
    EXPECT_EQ(0, grid.FreeRows());
    EXPECT_EQ(85, grid.Learners());
    EXPECT_EQ(100, grid.StoreSize());
    grid.Sort(0);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Column(grid, 0));
    for (int i = 0; i < grid.Learners(); ++i)
        EXPECT_EQ(std::u16string(grid.Field(i, 0)) + u"x", grid.Field(i, 5));
    // These 15 bring the learners to 100, and the store is expected at 150 already: it grows once
    // its last row is taken, without waiting for learner 101.
    add(15);
    EXPECT_EQ(150, grid.StoreSize());
    EXPECT_EQ(100, grid.Learners());
}

TEST(UserListStore, SortingIsStableAndIgnoresCase)
{
    UserListGrid grid;
    const std::vector<std::pair<const char16_t*, const char16_t*>> rows = {
        {u"1", u"b"}, {u"2", u"A"}, {u"3", u"B"}, {u"4", u"a"}, {u"5", u""}};
    for (const auto& [id, group] : rows) {
        const int learner = grid.AddRow();
        grid.SetField(learner, 0, id);
        grid.SetField(learner, 4, group);
    }
    // The empty group sorts first, then A with a, then b with B. Equal groups keep the order of
    // adding, which puts 2 before 4 and 1 before 3.
    grid.Sort(4);
    EXPECT_EQ((std::vector<std::u16string>{u"5", u"2", u"4", u"1", u"3"}), Column(grid, 0));
    // Sorting again by the same column must not reverse the order.
    grid.Sort(4);
    EXPECT_EQ((std::vector<std::u16string>{u"5", u"2", u"4", u"1", u"3"}), Column(grid, 0));
    grid.DeleteRow(0);
    grid.Sort(0);
    EXPECT_EQ((std::vector<std::u16string>{u"1", u"2", u"3", u"4"}), Column(grid, 0));
    // Deleted rows stay in the store as free ones: the one deleted above and these four make 5.
    while (grid.Learners())
        grid.DeleteRow(0);
    EXPECT_EQ(5, grid.FreeRows());
}

TEST(UserListStore, DeletingAColumnMovesEveryLearnersFieldsLeft)
{
    UserListGrid grid;
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(grid.AddColumn());
    // Heads and fields count all columns, the added ones from 5, while the choice arrays and
    // DeleteColumn count the added ones from 0. Choice index 2 therefore belongs to column 7, c.
    grid.szColHead[5] = u"a";
    grid.szColHead[6] = u"b";
    grid.szColHead[7] = u"c";
    grid.iColChoice[2] = 1;
    grid.szColChoices[2] = u"x|y";
    for (int i = 0; i < 3; ++i) {
        const int learner = grid.AddRow();
        grid.SetField(learner, 0, CString::FromUtf8(std::to_string(i)));
        for (int c = 5; c < 8; ++c)
            grid.SetField(learner, c, CString::FromUtf8(std::string(1, static_cast<char>('a' + c - 5))));
    }
    grid.DeleteRow(1);
    // Removes b, field 6. Column c moves from 7 to 6 together with its choice setting, and the
    // place it leaves must be cleared in the settings and in each learner's fields.
    grid.DeleteColumn(1);
    EXPECT_EQ(2, grid.AddedColumns());
    EXPECT_EQ(CString(u"c"), grid.szColHead[6]);
    EXPECT_EQ(1, grid.iColChoice[1]);
    EXPECT_EQ(CString(u"x|y"), grid.szColChoices[1]);
    EXPECT_EQ(0, grid.iColChoice[2]);
    EXPECT_EQ((std::vector<std::u16string>{u"a", u"a"}), Column(grid, 5));
    EXPECT_EQ((std::vector<std::u16string>{u"c", u"c"}), Column(grid, 6));
    EXPECT_EQ((std::vector<std::u16string>{u"", u""}), Column(grid, 7));

    // Nineteen added columns at most.
    while (grid.AddColumn()) {
    }
    EXPECT_EQ(19, grid.AddedColumns());
}

class UserListOpenTest : public WithTestFolder {
protected:
    // The fixed column heads are compared with resource strings, so the resources have to be
    // loaded before a test runs.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadResources()); }
    void SetUp() override
    {
        CreateDirectory(folder(u"site"));
        CreateDirectory(folder(u"site/test"));
        auto* last = new cLastGen;
        last->szFolder = folder(u"site/");
        doc.lstElem.AddTail(last);
        doc.p_lastGen = last;
        doc.lstElem.AddTail(new cChapHead);
    }
    // Puts a user list element into the course with columns e0, e1 and so on. Added column 1 is a
    // choice between a and b, so callers ask for at least two columns.
    cUsrList* Element(int columns)
    {
        auto* element = new cUsrList;
        element->iColCount = static_cast<short>(columns);
        for (int k = 0; k < columns; ++k) {
            element->szColName[static_cast<std::size_t>(k)] = u"e" + CString::FromUtf8(std::to_string(k));
            element->szColTitle[static_cast<std::size_t>(k)] = u"Title " + CString::FromUtf8(std::to_string(k));
        }
        element->iColList[1] = 1;
        element->szColChoices[1] = u"a|b";
        doc.lstElem.AddHead(element);
        doc.p_usrList = element;
        return element;
    }
    CTovrin1Doc doc;
};

TEST_F(UserListOpenTest, WithoutAFileTheFixedNamesAndTheElementsColumns)
{
    Element(2);
    UserListGrid grid;
    EXPECT_EQ(UserListGrid::Load::NoFile, grid.Open(doc));
    EXPECT_EQ(0, grid.Learners());
    EXPECT_EQ(2, grid.AddedColumns());
    EXPECT_EQ(LoadResString(24369), grid.szColHead[0]);
    EXPECT_EQ(LoadResString(24373), grid.szColHead[4]);
    EXPECT_EQ(CString(u"e1"), grid.szColHead[6]);
    EXPECT_EQ(CString(u"Title 0"), grid.szColLabel[5]);
    EXPECT_EQ(1, grid.iColChoice[1]);
    // The fixed labels are the registration defaults; nothing is made.
    cRegInfo defaults;
    defaults.SetDefaults();
    EXPECT_EQ(defaults.last_txt, grid.szColLabel[1]);
    EXPECT_EQ(nullptr, doc.p_regInfo);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(PathExists(folder(u"site/test/userlist.jnk")));

    // A folder that cannot take a file.
    doc.p_lastGen->szFolder = folder(u"missing/");
    UserListGrid none;
    EXPECT_EQ(UserListGrid::Load::NoFolder, none.Open(doc));
}

TEST_F(UserListOpenTest, AFileWithThreeAddedColumnsAndAnElementWithFive)
{
    // The file has three added columns and the element five: the file decides the count, the
    // element the names, so f0 to f2 become e0 to e2.
    Element(5);
    folder.WriteFile(u"site/test/userlist.txt", "user, lastname, firstname, password, group, f0, f1, f2\n"
                                                "bo,Berg,Bo,pw2,g,1,2,3\nal,Ames,Al,pw1,g,4,5,6\n");
    UserListGrid grid;
    ASSERT_EQ(UserListGrid::Load::Read, grid.Open(doc));
    EXPECT_EQ(3, grid.AddedColumns());
    EXPECT_EQ(CString(u"e2"), grid.szColHead[7]);  // named from the course element
    EXPECT_EQ(2, grid.Learners());
    grid.szColLabel[1] = u"Family name";
    grid.Sort(0);
    const int learner = grid.AddRow();
    grid.SetField(learner, 0, u"cy");
    grid.SetField(learner, 3, u"pw0");

    ASSERT_TRUE(grid.Write(folder(u"site/test/userlist.txt")));
    // Rows are written in password order, pw0 to pw2, though the grid was last sorted by user
    // name. Empty fields keep their commas, so each row has all eight fields.
    EXPECT_EQ("user, lastname, firstname, password, group, e0, e1, e2\n"
              "cy,,,pw0,,,,\nal,Ames,Al,pw1,g,4,5,6\nbo,Berg,Bo,pw2,g,1,2,3\n",
              folder.ReadFile(u"site/test/userlist.txt"));
    // Writing the file leaves the changed label out; Commit carries it into the course's
    // registration texts and cuts the element's five columns to the three in the grid.
    grid.Commit(doc);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(3, doc.p_usrList->iColCount);
    ASSERT_NE(nullptr, doc.p_regInfo);
    EXPECT_EQ(CString(u"Family name"), doc.p_regInfo->last_txt);
}

} // namespace
