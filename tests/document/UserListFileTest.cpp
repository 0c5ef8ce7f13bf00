// The student user list file: how a line splits into fields, how a field
// is written, where the file lies, reading it in any of its encodings and
// writing it back sorted, and the probe of its folder.

#include "document/CTovrin1Doc.h"
#include "document/project/UserListFile.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cTestInfo.h"
#include "model/text/TextEncoding.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::u16string> Texts(const UserListRow& row)
{
    std::vector<std::u16string> texts;
    for (const CString& f : row)
        texts.emplace_back(f.GetString());
    return texts;
}

LearnerTable Table(const std::vector<UserListRow>& rows)
{
    LearnerTable table;
    table.AddRows(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            table.SetField(r, static_cast<int>(c), rows[r][c].str());
    return table;
}

TEST(UserListLine, FieldsAsTheLineHoldsThem)
{
    struct Case {
        const char16_t* line;
        std::vector<std::u16string> fields;
    };
    const Case cases[] = {
        {u"ann,smith,a,b,c", {u"ann", u"smith", u"a", u"b", u"c"}},
        {u"\"Smith, Jr.\",x", {u"Smith, Jr.", u"x"}},
        {u" ann\t, \"bob\" ", {u"ann", u"bob"}},
        {u"o\"neil,x", {u"o\"neil,x"}},  // a lone inner quote opens a quoted span up to the end
        {u"it\"s\"ok,x", {u"it\"s\"ok", u"x"}},
        {u"\"said \"\"hi\"\", then\",x", {u"said \"hi\", then", u"x"}},
        {u"\" padded \",\"\"\"q\"\"\"", {u" padded ", u"\"q\""}},
        {u"\"hi\" there,x", {u"hi\" there", u"x"}},
        {u",,,,", {u"", u"", u"", u"", u""}},
        {u"a,b,", {u"a", u"b", u""}},
        {u"", {u""}},
        {u"\"open", {u"open"}},
        {u"abcdefgh,ijklmnopq,r", {u"abcdefgh", u"ijklmnopq", u"r"}},
        // Characters whose bytes look like a comma or a quote are none.
        {u"\u802C\u2C00\u0122\uFFFF,\u2C22x\"y,z\"w\uFF22", {u"\u802C\u2C00\u0122\uFFFF", u"\u2C22x\"y,z\"w\uFF22"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.line).ToUtf8());
        bool truncated = false;
        EXPECT_EQ(c.fields, Texts(SplitUserListLine(c.line, truncated)));
        EXPECT_FALSE(truncated);
    }
    CString thirty;
    for (int i = 0; i < 30; ++i)
        thirty.AppendFormat(i ? u",%d" : u"%d", i);
    bool truncated = false;
    const UserListRow row = SplitUserListLine(thirty, truncated);
    EXPECT_EQ(25u, row.size());
    EXPECT_EQ(CString(u"24"), row.back());
    EXPECT_TRUE(truncated);
}

TEST(UserListLine, FieldsWrittenSoThatTheyReadBack)
{
    struct Case {
        const char16_t* field;
        const char16_t* written;
    };
    const Case cases[] = {
        {u"ann", u"ann"},
        {u"", u""},
        {u"Smith, Jr.", u"\"Smith, Jr.\""},
        {u"o\"neil", u"\"o\"\"neil\""},
        {u"it\"s\"ok", u"it\"s\"ok"},
        {u"a,\"b", u"\"a,\"\"b\""},
        {u" lead", u"\" lead\""},
        {u"trail\t", u"\"trail\t\""},
        {u"\"q\"", u"\"\"\"q\"\"\""},
        {u"\u0418\u0432\u0430\u043d", u"\u0418\u0432\u0430\u043d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.field).ToUtf8());
        EXPECT_EQ(CString(c.written), UserListField(c.field));
        // Alone on a line and between two others, it reads back as it was.
        bool truncated = false;
        const UserListRow alone = SplitUserListLine(UserListField(c.field), truncated);
        ASSERT_EQ(1u, alone.size());
        EXPECT_EQ(CString(c.field), alone[0]);
        const UserListRow among = SplitUserListLine(u"a," + UserListField(c.field) + u",b", truncated);
        ASSERT_EQ(3u, among.size());
        EXPECT_EQ(CString(c.field), among[1]);
    }
}

TEST(UserListSort, CaseIgnoredAndEqualValuesKeepTheirOrder)
{
    LearnerTable learners = Table({
        {u"1", u"", u"", u"b"}, {u"2", u"", u"", u"A"}, {u"3", u"", u"", u"B"}, {u"4", u"", u"", u"a"}, {u"5"},
    });
    learners.Sort(3);
    std::vector<std::u16string> order;
    for (std::size_t row = 0; row < learners.size(); ++row)
        order.emplace_back(learners[row][0]);
    EXPECT_EQ((std::vector<std::u16string>{u"5", u"2", u"4", u"1", u"3"}), order);
}

class UserListFileTest : public WithTestFolder {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadResources()); }
    UserList Read(const std::string& bytes)
    {
        folder.WriteFile(u"list.txt", bytes);
        UserList list;
        EXPECT_TRUE(ReadUserList(folder(u"list.txt"), list));
        return list;
    }
};

TEST_F(UserListFileTest, ReadInEveryEncodingWithBlankLinesAndSurplusColumns)
{
    const std::string lines = "user, lastname, firstname, password, group, dept\r\n"
                              "ann,Smith,Ann,pw1,g1,\"Sales, North\"\n"
                              "\n"
                              ",,,,\n"
                              "bob,Jones,Bob,pw2,g2,IT";
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::u16string wide = u"\uFEFF";
    for (const char c : lines)
        wide += static_cast<char16_t>(c);
    std::string utf16;
    for (const char16_t u : wide) {
        utf16 += static_cast<char>(u & 0xFF);
        utf16 += static_cast<char>(u >> 8);
    }
    const Case cases[] = {{"ansi", lines}, {"utf-8", "\xEF\xBB\xBF" + lines}, {"utf-16", utf16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UserList list = Read(c.bytes);
        ASSERT_EQ(6u, list.names.size());
        EXPECT_EQ(CString(u"dept"), list.names[5]);
        EXPECT_EQ(1, list.AddedColumns());
        ASSERT_EQ(2u, list.learners.size());
        EXPECT_EQ(25u, list.learners[0].size());
        EXPECT_EQ(CString(u"Sales, North"), list.learners[0][5]);
        // The last line ends without a line feed: its last field still counts.
        EXPECT_EQ(CString(u"IT"), list.learners[1][5]);
        EXPECT_FALSE(list.truncated);
    }

    std::string wide27;
    for (int i = 0; i < 27; ++i)
        wide27 += (i ? ", c" : "c") + std::to_string(i);
    std::string fields30;
    for (int i = 0; i < 30; ++i)
        fields30 += (i ? ",f" : "f") + std::to_string(i);
    const UserList wideList = Read(wide27 + "\n" + fields30 + "\n");
    EXPECT_EQ(25u, wideList.names.size());
    EXPECT_EQ(20, wideList.AddedColumns());
    EXPECT_TRUE(wideList.truncated);
    ASSERT_EQ(1u, wideList.learners.size());
    EXPECT_EQ(CString(u"f24"), wideList.learners[0][24]);
}

TEST_F(UserListFileTest, LongFilesReadWholeWhereverTheirCharactersCrossABlockEdge)
{
    // Each learner's name holds characters of two, three and four bytes in
    // UTF-8; the pads of the first line move them across every byte of the
    // reader's block edges.
    const std::u16string name = u"\u0416\u20AC\U0001D11E\u0416\u20AC\U0001D11E\u0416\u20AC\U0001D11E";
    const std::string utf8 = "\xD0\x96\xE2\x82\xAC\xF0\x9D\x84\x9E\xD0\x96\xE2\x82\xAC\xF0\x9D\x84\x9E"
                             "\xD0\x96\xE2\x82\xAC\xF0\x9D\x84\x9E";
    constexpr int kLearners = 4500;
    std::string lines;
    for (int i = 0; i < kLearners; ++i)
        lines += "x," + utf8 + "\n";
    for (std::size_t pad = 0; pad < 30; ++pad) {
        const UserList list = Read("\xEF\xBB\xBFuser, lastname" + std::string(pad, ' ') + "\n" + lines);
        ASSERT_EQ(static_cast<std::size_t>(kLearners), list.learners.size()) << pad;
        int wrong = 0;
        for (std::size_t i = 0; i < list.learners.size(); ++i)
            wrong += list.learners[i][1] == name ? 0 : 1;
        EXPECT_EQ(0, wrong) << pad;
    }
    std::u16string wide = u"\uFEFFuser, lastname\n";
    for (int i = 0; i < kLearners; ++i)
        wide += u"x," + name + u"\n";
    std::string utf16;
    for (const char16_t u : wide) {
        utf16 += static_cast<char>(u & 0xFF);
        utf16 += static_cast<char>(u >> 8);
    }
    const UserList list = Read(utf16);
    ASSERT_EQ(static_cast<std::size_t>(kLearners), list.learners.size());
    EXPECT_EQ(name, list.learners[kLearners - 1][1]);
    // The end of the file cuts a character short: it reads as one unknown character.
    EXPECT_EQ(u"\uFFFD", Read("\xEF\xBB\xBFuser\nann,\xE2\x82").learners[0][1]);
}

TEST_F(UserListFileTest, LinesLongerThanTheLineReaderTakesAreCutAtItsLimitInUnits)
{
    // The line reader takes kMaxLineUnits units of a line: in the code page
    // as many bytes; in UTF-8 a line of more bytes than that may hold fewer
    // units and is read whole, or more and is cut after as many characters.
    const auto limit = static_cast<std::size_t>(kMaxLineUnits);
    struct Case {
        const char* name;
        std::string mark;
        std::string unit;      // one character's bytes
        std::u16string text;   // and its text
        std::size_t repeat;
        std::size_t kept;      // characters the field keeps
    };
    const Case cases[] = {
        {"code page", "", "x", u"x", limit + 10, limit - 2},
        {"utf-8, fewer units", "\xEF\xBB\xBF", "\xC3\xA9", u"\u00E9", limit / 2 + 10, limit / 2 + 10},
        {"utf-8, more units", "\xEF\xBB\xBF", "\xC3\xA9", u"\u00E9", limit + 10, limit - 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string field;
        for (std::size_t i = 0; i < c.repeat; ++i)
            field += c.unit;
        const UserList list = Read(c.mark + "user, lastname\na," + field + "\nb,Berg\n");
        ASSERT_EQ(2u, list.learners.size());
        std::u16string kept;
        for (std::size_t i = 0; i < c.kept; ++i)
            kept += c.text;
        EXPECT_TRUE(list.learners[0][1] == kept);
        EXPECT_EQ(CString(u"Berg"), list.learners[1][1]);
    }
}

TEST_F(UserListFileTest, ALearnerWiderThanThoseBeforeKeepsEveryField)
{
    const UserList list = Read("user, lastname\n"
                               "ann,Ames\n"
                               "bob,Berg,c,d,e,f,g,h\n"
                               "cy,Cole,x\n");
    ASSERT_EQ(3u, list.learners.size());
    const std::vector<std::vector<std::u16string>> expected = {
        {u"ann", u"Ames", u"", u"", u"", u"", u"", u"", u""},
        {u"bob", u"Berg", u"c", u"d", u"e", u"f", u"g", u"h", u""},
        {u"cy", u"Cole", u"x", u"", u"", u"", u"", u"", u""},
    };
    for (std::size_t row = 0; row < expected.size(); ++row)
        for (std::size_t c = 0; c < expected[row].size(); ++c)
            EXPECT_EQ(expected[row][c], list.learners[row][c]) << row << "," << c;
}

TEST_F(UserListFileTest, WrittenSortedInTheCodePageOrInUtf8WhenANameNeedsIt)
{
    std::vector<UserListRow> learners = {
        {u"bob", u"Jones", u"Bob", u"zeta", u"g", u"IT", u"extra"},
        {u"ann", u"Smith, Jr.", u"Ann", u"Alpha", u"", u" pad"},
        {u"cy", u"O\"Neil", u"", u"alpha", u"", u""},
    };
    ASSERT_TRUE(WriteUserList(folder(u"list.txt"), {u"dept"}, Table(learners)));
    EXPECT_EQ("user, lastname, firstname, password, group, dept\n"
              "ann,\"Smith, Jr.\",Ann,Alpha,,\" pad\"\n"
              "cy,\"O\"\"Neil\",,alpha,,\n"
              "bob,Jones,Bob,zeta,g,IT\n",
              folder.ReadFile(u"list.txt"));
    UserList back;
    ASSERT_TRUE(ReadUserList(folder(u"list.txt"), back));
    ASSERT_EQ(3u, back.learners.size());
    EXPECT_EQ(CString(u"Smith, Jr."), back.learners[0][1]);
    EXPECT_EQ(CString(u" pad"), back.learners[0][5]);
    EXPECT_EQ(CString(u"O\"Neil"), back.learners[1][1]);

    // A name the code page cannot hold: UTF-8 with its mark, read back as it was.
    learners = {{u"iv", u"\u0418\u0432\u0430\u043d\u043e\u0432", u"Caf\u00e9", u"k"}};
    ASSERT_TRUE(WriteUserList(folder(u"list.txt"), {}, Table(learners)));
    EXPECT_EQ("\xEF\xBB\xBFuser, lastname, firstname, password, group\niv,\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2,"
              "Caf\xC3\xA9,k,\n",
              folder.ReadFile(u"list.txt"));
    ASSERT_TRUE(ReadUserList(folder(u"list.txt"), back));
    ASSERT_EQ(1u, back.learners.size());
    EXPECT_EQ(CString(u"\u0418\u0432\u0430\u043d\u043e\u0432"), back.learners[0][1]);
    // Latin-1 only: the code page again.
    learners = {{u"c", u"Caf\u00e9"}};
    ASSERT_TRUE(WriteUserList(folder(u"list.txt"), {}, Table(learners)));
    EXPECT_EQ("user, lastname, firstname, password, group\nc,Caf\xE9,,,\n", folder.ReadFile(u"list.txt"));
    // A sign of the code page beyond Latin-1 takes the code page's byte, not its own number.
    learners = {{u"d", u"5\u20AC", u"\u0160a"}};
    ASSERT_TRUE(WriteUserList(folder(u"list.txt"), {}, Table(learners)));
    EXPECT_EQ("user, lastname, firstname, password, group\nd,5\x80,\x8A" "a,,\n", folder.ReadFile(u"list.txt"));
}

TEST_F(UserListFileTest, ReadListsWrittenBackAsTheirFieldsWrittenOneByOne)
{
    // Lines the writer can copy as they stand and lines it must make anew,
    // read in both encodings, some edited, and written with fewer, as many
    // and more columns than they hold, in the code page or in UTF-8: the
    // bytes are those of a list whose fields were set one by one.
    const auto lines = [](const std::string& u, const std::string& cyr) {
        return "user, lastname, firstname, password, group, dept, site, phone\n"
               "u1,Ames,Ann,pw1,g1,\"Sales, North\",x,y\n"
               "u2, Berg ,Bob,pw2\n"
               "u3,\"Cole\",Cy,pw3,,\"a \"\"b\"\", c\"\n"
               "u4,\" lead\",\"trail \",pw4,g4,\"x,y\"\n"
               "\"u5,five\",Dahl,Di,pw5,g5,f6,f7,f8,f9\n"
               "u6,O\"Neil,Ed,pw6\n"
               "u7,M" + u + "ller,Fa,pw7,,,\n"
               "u8,a\"b\"c,Gil,pw8,\"\",\"t\tab\"\n"
               "u9," + cyr + ",Hal,pw9,\"q,\"\n"
               "u10,Ito,Ida,pw10";
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"code page", lines("\xFC", "Kay")},
        {"utf-8 in the code page", "\xEF\xBB\xBF" + lines("\xC3\xBC", "Kay")},
        {"utf-8", "\xEF\xBB\xBF" + lines("\xC3\xBC", "\xD0\x98\xD0\xB2")},
    };
    const std::vector<std::vector<CString>> addedSets = {{}, {u"dept"}, {u"dept", u"site", u"phone"},
                                                         {u"\u0418"}};
    for (const Case& c : cases) {
        for (const std::vector<CString>& added : addedSets) {
            SCOPED_TRACE(std::string(c.name) + ", columns " + std::to_string(5 + added.size()));
            UserList list = Read(c.bytes);
            // Edited after reading: a field set to what it held, one made
            // shorter, one longer.
            struct Edit {
                std::size_t row;
                int column;
                const char16_t* text;
            };
            const Edit edits[] = {{0, 1, u"Ames"}, {0, 2, u"A"}, {9, 0, u"u10, tenth"}};
            for (const Edit& edit : edits)
                list.learners.SetField(edit.row, edit.column, edit.text);
            std::vector<UserListRow> rows;
            for (std::size_t r = 0; r < list.learners.size(); ++r) {
                rows.emplace_back();
                for (std::size_t f = 0; f < LearnerTable::Fields::size(); ++f)
                    rows.back().emplace_back(list.learners[r][f]);
            }
            ASSERT_TRUE(WriteUserList(folder(u"set.txt"), added, Table(rows)));
            ASSERT_TRUE(WriteUserList(folder(u"read.txt"), added, std::move(list.learners)));
            EXPECT_EQ(folder.ReadFile(u"set.txt"), folder.ReadFile(u"read.txt"));
        }
    }
}

TEST_F(UserListFileTest, OnlyListedLearnersWrittenAndLinesLongerThanAWriteBlockWhole)
{
    // A learner dropped from the list (the editor's deleted rows) is not
    // written; a field longer than the writer's block comes out whole.
    const std::u16string longName(70000, u'n');
    LearnerTable table = Table({{u"a", u"Ames", u"", u"3"}, {u"b", longName, u"", u"1"}, {u"c", u"Cole", u"", u"2"}});
    table.Keep({2, 1});
    ASSERT_TRUE(WriteUserList(folder(u"list.txt"), {}, std::move(table)));
    EXPECT_EQ("user, lastname, firstname, password, group\nb," + std::string(longName.size(), 'n') + ",,1,\nc,Cole,,2,\n",
              folder.ReadFile(u"list.txt"));
}

// The disk fills while a longer list is saved: the list on disk stays
// whole, whether the save was in the code page or in its UTF-8 pass.
TEST_F(UserListFileTest, AFullDiskLeavesTheListOnDiskWhole)
{
    std::vector<UserListRow> learners;
    for (int i = 0; i < 3000; ++i) {
        const CString n = CString::FromUtf8(std::to_string(i));
        learners.push_back({u"user" + n, u"Last", u"First", u"secret" + n, u"g"});
    }
    ASSERT_TRUE(WriteUserList(folder(u"list.txt"), {}, Table(learners)));
    const std::string before = folder.ReadFile(u"list.txt");
    for (const char16_t* lastName : {u"Jones", u"\u0418\u0432\u0430\u043d\u043e\u0432"}) {
        SCOPED_TRACE(CString(lastName).ToUtf8());
        std::vector<UserListRow> more = learners;
        more.push_back({u"new", lastName, u"", u"pw", u""});
        const bool written = [&] {
            // Writes beyond the limit fail as they would on a full disk.
            const FileSizeLimit limit(4096);
            return WriteUserList(folder(u"list.txt"), {}, Table(more));
        }();
        EXPECT_FALSE(written);
        EXPECT_EQ(before, folder.ReadFile(u"list.txt"));
        EXPECT_FALSE(PathExists(folder(u"list.txt.lxr-part~")));
    }
}

TEST_F(UserListFileTest, MissingOrUnwritableFilesAndTheProbe)
{
    UserList list;
    EXPECT_FALSE(ReadUserList(folder(u"none.txt"), list));
    EXPECT_FALSE(WriteUserList(folder(u"no folder/list.txt"), {}, {}));

    EXPECT_TRUE(ProbeUserListFolder(folder(u"")));
    EXPECT_FALSE(PathExists(folder(u"userlist.jnk")));
    EXPECT_FALSE(ProbeUserListFolder(folder(u"no folder/")));
    // An entry already there is never written through, not even a link.
    folder.WriteFile(u"target.txt", "keep");
    std::filesystem::create_symlink(folder(u"target.txt").ToUtf8(), folder(u"userlist.jnk").ToUtf8());
    EXPECT_FALSE(ProbeUserListFolder(folder(u"")));
    EXPECT_EQ("keep", folder.ReadFile(u"target.txt"));

    folder.WriteFile(u"locked.txt", "user\nann,a,b,c,d\n");
    SetFileAttributes(folder(u"locked.txt"), FILE_ATTRIBUTE_READONLY);
    if (access(folder(u"locked.txt").ToUtf8().c_str(), W_OK) == 0)
        GTEST_SKIP() << "this user writes read-only files";
    EXPECT_FALSE(ReadUserList(folder(u"locked.txt"), list));
    EXPECT_FALSE(WriteUserList(folder(u"locked.txt"), {}, {}));
    EXPECT_EQ("user\nann,a,b,c,d\n", folder.ReadFile(u"locked.txt"));
}

TEST(UserListPlace, TestFolderOfTheLastOutputAndAPlainConfiguredName)
{
    CTovrin1Doc doc;
    EXPECT_EQ(CString(), UserListPath(doc));
    auto* last = new cLastGen;
    last->szFolder = u"/home/a/site";
    doc.lstElem.AddTail(last);
    doc.p_lastGen = last;
    EXPECT_EQ(CString(u"/home/a/site/test/userlist.txt"), UserListPath(doc));
    auto* info = new cTestInfo;
    doc.lstElem.AddTail(info);
    doc.p_testInfo = info;
    struct Case {
        const char16_t* configured;
        const char16_t* path;
    };
    const Case cases[] = {
        {u" students.csv ", u"/home/a/site/test/students.csv"},
        {u"../up.txt", u"/home/a/site/test/userlist.txt"},
        {u"..", u"/home/a/site/test/userlist.txt"},
        {u"a\\b.txt", u"/home/a/site/test/userlist.txt"},
        {u"", u"/home/a/site/test/userlist.txt"},
    };
    for (const Case& c : cases) {
        info->szScriptUrl2 = c.configured;
        EXPECT_EQ(CString(c.path), UserListPath(doc)) << CString(c.configured).ToUtf8();
    }
    last->szFolder = u"C:\\out\\";
    info->szScriptUrl2.Empty();
    EXPECT_EQ(CString(u"C:/out/test/userlist.txt"), UserListPath(doc));
}

} // namespace
