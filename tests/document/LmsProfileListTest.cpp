// The targets listed from the program folder's lms/ profiles: their lines,
// the defaults of short files, the sort by title without regard to case
// that keeps equal titles in file order, the limit on the list and the cut
// address.

#include "document/LmsProfileList.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test writes its profiles into prog/lms/ of the test folder, then lists them by handing over
// prog/, so the lister itself has to go down into lms/.
class LmsProfileListTest : public WithTestFolder {
protected:
    void Profile(const std::string& file, const std::string& text) { folder.WriteFile(CString::FromUtf8("prog/lms/" + file), text); }
    std::vector<LmsProfileEntry> List() { return ListLmsProfiles(folder(u"prog/")); }
};

TEST_F(LmsProfileListTest, NoFolderOrNoProfilesGiveNoEntries)
{
    // No file has been written under prog/ yet, so this call meets a missing folder; the one below
    // meets a folder whose only file has another extension.
    EXPECT_TRUE(List().empty());
    folder.WriteFile(u"prog/lms/readme.txt", "not a profile\n");
    EXPECT_TRUE(List().empty());
}

TEST_F(LmsProfileListTest, LinesAndDefaults)
{
    Profile("Full.des", "Full Target\r\n1.2 1001 4 0 1\n3 2 A description\nf0 f1 f2 f3\nf4 f5 f6\nf7 f8\nf10\nf13\nf18\n"
                        "https://lms.example/launch\n");
    // Only the last extension is cut from the name, and a file of one line gets kind 1, zeros and
    // an empty address.
    Profile("short.v2.des", "Short Target\n");
    Profile("two.des", "Two\n1.0 100 2\n");
    // The byte order mark must not become part of the title. The literal is split because the "b"
    // of "ber" would otherwise be read as another hex digit.
    Profile("utf.des", "\xEF\xBB\xBF\xC3\x9C" "ber\n");
    // Writing x makes folder.des a directory, which matches by name only.
    folder.WriteFile(u"prog/lms/folder.des/x", "");
    const std::vector<LmsProfileEntry> list = List();
    struct Expected {
        const char* title;
        const char* name;
        int kind, optMax, usesServer;
        const char* address;
    } expected[] = {
        {"Full Target", "full", 4, 3, 1, "https://lms.example/launch"},
        {"Short Target", "short.v2", 1, 0, 0, ""},
        {"Two", "two", 2, 0, 0, ""},
        {"\xC3\x9C" "ber", "utf", 1, 0, 0, ""},
    };
    ASSERT_EQ(list.size(), 4u);  // the folder is not listed
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].title);
        const LmsProfileEntry& e = list[i];
        EXPECT_EQ(e.title, CString::FromUtf8(expected[i].title));
        EXPECT_EQ(e.name, CString::FromUtf8(expected[i].name));
        EXPECT_EQ(e.kind, expected[i].kind);
        EXPECT_EQ(e.optMax, expected[i].optMax);
        EXPECT_EQ(e.usesServer, expected[i].usesServer);
        EXPECT_EQ(e.address, CString::FromUtf8(expected[i].address));
    }
}

TEST_F(LmsProfileListTest, SortKeepsEqualTitlesInFileOrder)
{
    Profile("c.des", "beta\n");
    Profile("a.des", "alpha\n");
    Profile("b.des", "Alpha\n");
    Profile("d.des", "ALPHA\n");
    const std::vector<LmsProfileEntry> list = List();
    ASSERT_EQ(list.size(), 4u);
    // "alpha", "Alpha" and "ALPHA" compare equal, so a, b and d stay in file order, though c.des
    // was written first.
    const char16_t* names[] = {u"a", u"b", u"d", u"c"};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(list[i].name, CString(names[i]));
}

TEST_F(LmsProfileListTest, AtMostTheLimitAndTheAddressIsCut)
{
    for (int i = 0; i < 250; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "p%03d.des", i);
        Profile(name, "Target\n1 1 1 0 0\n0\n\n\n\n\n\n\n" + std::string(2000, 'x') + "\n");
    }
    const std::vector<LmsProfileEntry> list = List();
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kMaxLmsProfiles));
    EXPECT_EQ(list.front().name, u"p000");
    EXPECT_EQ(list.back().name, u"p197");
    EXPECT_EQ(list.front().address.GetLength(), 1024);
}

} // namespace
