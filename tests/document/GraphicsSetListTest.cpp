// The graphics set list file, where sets are found, and the pair walk of
// the slots.

#include "document/GraphicsSetList.h"
#include "platform/core/FileSystem.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tests cover a graphics set from its list file to its slots: splitting the extension line,
// reading and writing whole lists, finding set folders by name, and walking the slots. The file
// tests work in a test folder, where text put there by WriteFile is read by the code under test,
// or its output is read back as raw bytes. A list has three heading lines and then one name per
// slot, so the slot number follows from the line alone.
TEST(GraphicsSetList, ThirdLineGivesBothExtensions)
{
    // A missing dot is added, and blanks and line ends around the words are dropped. With a single
    // word the numbered extension stays empty.
    const struct {
        const char16_t* line;
        const char16_t* extension;
        const char16_t* numbered;
    } cases[] = {
        {u".png .gif", u".png", u".gif"},
        {u"png gif\r\n", u".png", u".gif"},
        {u".png gif", u".png", u".gif"},
        {u"  .jpg   .png  ", u".jpg", u".png"},
        {u".jpg", u".jpg", u""},
        {u"", u"", u""},
    };
    for (const auto& c : cases) {
        CString extension, numbered;
        ParseSetExtensions(c.line, extension, numbered);
        EXPECT_EQ(CString(c.extension), extension) << CString(c.line).ToUtf8();
        EXPECT_EQ(CString(c.numbered), numbered) << CString(c.line).ToUtf8();
    }
}

class GraphicsSetListFile : public WithTestFolder {};

TEST_F(GraphicsSetListFile, ReadsNamesByLineAndMark)
{
    // Slot n stands on line n + 4. In "plain" the blank fifth line therefore keeps slot 1 empty,
    // and next.gif lands in slot 2 without its blanks. The last field is the slot whose line lacks
    // a line end, here 1 for b.png, or -1. The UTF-8 mark is a separate literal because the "d"
    // after it would be read as another hex digit of the escape.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::pair<int, const char16_t*>> names;  // slot, name
        int unterminated;
    } cases[] = {
        {"plain", "Sea\n1a 2b\n.gif .jpg\nback.gif\n\n  next.gif \n", {{0, u"back.gif"}, {1, u""}, {2, u"next.gif"}}, -1},
        {"crlf, last line open", "d\r\n0 0\r\n.png\r\na.png\r\nb.png", {{0, u"a.png"}, {1, u"b.png"}, {2, u""}}, 1},
        {"short", "d\n", {{0, u""}}, -1},
        {"utf-8 mark", "\xEF\xBB\xBF" "d\n0 0\n.png\n\xC3\xA9t\xC3\xA9.png\n", {{0, u"\u00e9t\u00e9.png"}}, -1},
        {"ansi", "d\n0 0\n.png\n\xE9t\xE9.png\n", {{0, u"\u00e9t\u00e9.png"}}, -1},
    };
    for (const auto& c : cases) {
        folder.WriteFile(u"graphics.lst", c.bytes);
        // A new list for each case, so that no name from the previous file can satisfy a check.
        GraphicsSetList list;
        ASSERT_TRUE(ReadGraphicsSetList(folder(u"graphics.lst"), list)) << c.name;
        for (const auto& [slot, name] : c.names)
            EXPECT_EQ(CString(name), list.names[static_cast<std::size_t>(slot)]) << c.name << " slot " << slot;
        EXPECT_EQ(c.unterminated, list.unterminatedSlot) << c.name;
    }
    // The heading lines are checked apart from the names; the two numbers are hexadecimal, so "1a
    // 2b" gives 0x1a and 0x2b.
    GraphicsSetList first;
    folder.WriteFile(u"graphics.lst", "Sea\n1a 2b\n.gif .jpg\n");
    ASSERT_TRUE(ReadGraphicsSetList(folder(u"graphics.lst"), first));
    EXPECT_EQ(CString(u"Sea"), first.description);
    EXPECT_EQ(0x1au, first.number1);
    EXPECT_EQ(0x2bu, first.number2);
    EXPECT_EQ(CString(u".gif"), first.extension);
    EXPECT_EQ(CString(u".jpg"), first.numberedExtension);
    EXPECT_FALSE(ReadGraphicsSetList(folder(u"missing.lst"), first));
}

// The 62 lines are the three heading lines and 59 slots, written even when most slots are empty.
TEST_F(GraphicsSetListFile, WritesSixtyTwoLinesInTheNarrowestEncoding)
{
    GraphicsSetList list;
    list.description = u"Sea";
    list.number1 = 0x1a;
    list.extension = u".png";
    list.numberedExtension = u".gif";
    list.names[0] = u"back.png";
    list.names[58] = u"flow.png";
    ASSERT_TRUE(WriteGraphicsSetList(folder(u"a.lst"), list));
    const std::string ansi = folder.ReadFile(u"a.lst");
    // A search backwards from position 0 can match only at the start, so this checks the prefix.
    // The unset second number is written as 0.
    EXPECT_EQ(0, ansi.rfind("Sea\n1a 0\n.png .gif\nback.png\n\n", 0));
    EXPECT_EQ(62, std::count(ansi.begin(), ansi.end(), '\n'));
    // Slot 58 is the last one, and its line is closed too: the ten bytes are a line end, eight
    // letters and a line end.
    EXPECT_EQ(std::string("\nflow.png\n"), ansi.substr(ansi.size() - 10));

    // This letter is not in the ANSI code page, so the same list must now be written as UTF-8 with
    // its mark.
    list.names[1] = u"\u0107ipka.png";
    ASSERT_TRUE(WriteGraphicsSetList(folder(u"b.lst"), list));
    const std::string utf8 = folder.ReadFile(u"b.lst");
    EXPECT_EQ(0, utf8.rfind("\xEF\xBB\xBFSea\n", 0));
    GraphicsSetList back;
    ASSERT_TRUE(ReadGraphicsSetList(folder(u"b.lst"), back));
    EXPECT_EQ(list.names, back.names);
    EXPECT_EQ(list.numberedExtension, back.numberedExtension);

    // The folder "none" does not exist, and the writer reports failure instead of creating it.
    EXPECT_FALSE(WriteGraphicsSetList(folder(u"none/c.lst"), list));
}

TEST_F(GraphicsSetListFile, SetsComeFromTheUsersAndTheProgramsFolders)
{
    const CString prog = folder(u"prog/");
    const CString user = folder.DataHome() + u"/norvale/prog/";
    // The layout holds a set in both places under different case, one set in each place alone, a
    // folder with a dot in its name and a loose picture. The last two are not sets.
    folder.WriteFile(u"prog/images/sea/graphics.lst", "x\n");
    folder.WriteFile(u"prog/images/Forest/a.png", "x");
    folder.WriteFile(u"prog/images/old.bak/a.png", "x");
    folder.WriteFile(u"prog/images/back.png", "x");
    folder.WriteFile(u"data/norvale/prog/images/SEA/a.png", "x");
    folder.WriteFile(u"data/norvale/prog/images/mine/a.png", "x");

    std::vector<std::string> names;
    for (const CString& name : GraphicsSetNames(prog))
        names.push_back(name.ToUtf8());
    // "sea" and "SEA" count as one set, listed in the user's spelling, and the order ignores case.
    EXPECT_EQ((std::vector<std::string>{"Forest", "mine", "SEA"}), names);

    // An empty name means the program's own images folder. Other names are looked up in both
    // places, and a name that is missing or holds a path step gives an empty result.
    EXPECT_EQ(prog + u"images/", GraphicsSetFolder(prog, u""));
    EXPECT_EQ(user + u"images/mine/", GraphicsSetFolder(prog, u"mine"));
    EXPECT_EQ(prog + u"images/Forest/", GraphicsSetFolder(prog, u"Forest"));
    for (const char16_t* refused : {u"missing", u"..", u"../prog", u"a/b", u"a\\b"})
        EXPECT_TRUE(GraphicsSetFolder(prog, refused).IsEmpty()) << CString(refused).ToUtf8();
}

TEST(GraphicsSlots, PairsAreWalkedTogether)
{
    std::vector<std::pair<int, int>> visits;
    ForEachSlotByPairs([&visits](int first, int second) { visits.emplace_back(first, second); });
    // Slots 0 to 15 and 40 to 53 form 8 + 7 = 15 pairs, and each pair saves one visit: 59 - 15 =
    // 44. A slot without a partner is visited with -1 as its second number.
    ASSERT_EQ(59u - 15u, visits.size());
    EXPECT_EQ(std::make_pair(0, 1), visits[0]);
    EXPECT_EQ(std::make_pair(14, 15), visits[7]);
    EXPECT_EQ(std::make_pair(16, -1), visits[8]);
    EXPECT_EQ(std::make_pair(39, -1), visits[31]);
    EXPECT_EQ(std::make_pair(40, 41), visits[32]);
    EXPECT_EQ(std::make_pair(52, 53), visits[38]);
    EXPECT_EQ(std::make_pair(54, -1), visits[39]);
    EXPECT_EQ(std::make_pair(58, -1), visits.back());
}

} // namespace
