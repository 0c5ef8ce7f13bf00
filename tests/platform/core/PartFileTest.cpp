// Parts of files written anew below an output folder: any legal name (up to
// 255 bytes) can be written, its part fits beside it, and every part is
// recognised as one, so that the next run can tell it from the site's files.

#include "platform/core/FileSystem.h"
#include "platform/core/NativePath.h"
#include "platform/core/PartFile.h"

#include "support/KilledPart.h"
#include "support/TestFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// 254 bytes: "é" is two bytes in UTF-8, so a cut at a fixed byte count may
// fall inside one.
const std::string kLongAscii = std::string(250, 'p') + ".png";
const std::string kLongAccented = "a" + [] {
    std::string text;
    for (int i = 0; i < 124; ++i)
        text += "\xC3\xA9";
    return text;
}() + ".png" + "x";

TEST(PartFile, EveryLegalNameHasAPartThatFitsAndIsKnownAsOne)
{
    for (const std::string& leaf : {std::string("page.htm"), kLongAscii, kLongAccented, std::string(255, 'n')}) {
        SCOPED_TRACE(leaf.size());
        const std::string part = PartFileName(leaf);
        EXPECT_LE(part.size(), 255u);
        EXPECT_TRUE(IsPartFileName(part));
        EXPECT_FALSE(IsPartFileName(leaf));
        // Cut, if at all, between two characters.
        const std::size_t kept = part.find('~') == std::string::npos ? 0 : part.find('~');
        if (kept < leaf.size())
            EXPECT_NE(0x80, static_cast<unsigned char>(leaf[kept]) & 0xC0);
        EXPECT_EQ(part, PartFileName(leaf));
    }
    EXPECT_EQ("page.htm.lxr-part~", PartFileName("page.htm"));
    // Two long names alike in their first bytes have parts of their own.
    EXPECT_NE(PartFileName(kLongAscii), PartFileName(std::string(250, 'p') + ".gif"));
    EXPECT_FALSE(IsPartFileName(".lxr-part~"));
    // What other programs name their backups and partial files is never
    // taken for a part: an editor's backup of "notes.part" included.
    for (const char* other : {"notes.part~", "index.htm.part~", "page.part", "page.htm~", "page.htm.lxr-part"})
        EXPECT_FALSE(IsPartFileName(other)) << other;
}

TEST(PartFile, ALongNameIsWrittenAndCopiedBelowTheOutputFolder)
{
    TestFolder folder;
    folder.WriteFile(u"source.png", "picture");
    const CString own = folder(u"site/");
    ASSERT_TRUE(CreateDirectory(own));
    const CString written = CString::FromUtf8(kLongAccented);
    const CString copied = CString::FromUtf8(kLongAscii);
    {
        OutputFolderScope scope(own);
        FILE* file = OpenFile(own + written, "wb");
        ASSERT_NE(nullptr, file);
        std::fputs("page", file);
        EXPECT_EQ(0, std::fclose(file));
        EXPECT_TRUE(CopyFile(folder(u"source.png"), own + copied, FALSE));
    }
    EXPECT_EQ("page", folder.ReadFile(u"site/" + written));
    EXPECT_EQ("picture", folder.ReadFile(u"site/" + copied));
    DIR* dir = ::opendir(NativePath(own).c_str());
    ASSERT_NE(nullptr, dir);
    while (const dirent* entry = ::readdir(dir))
        EXPECT_FALSE(IsPartFileName(entry->d_name)) << entry->d_name;
    ::closedir(dir);
}

// Whatever stands at a part's name stays unless a killed writer of the
// program left it there: the new part goes beside an author's file, link or
// folder of that name, and takes the place of a killed writer's part.
TEST(PartFile, OnlyAKilledWritersPartGivesWayToTheNextPart)
{
    TestFolder folder;
    folder.WriteFile(u"elsewhere.txt", "not ours");
    folder.WriteFile(u"mine.htm.lxr-part~", "the author's");
    ASSERT_EQ(0, ::symlink(NativePath(folder(u"elsewhere.txt")).c_str(),
                           NativePath(folder(u"linked.htm.lxr-part~")).c_str()));
    ASSERT_TRUE(CreateDirectory(folder(u"kept.htm.lxr-part~")));
    const std::string killed = NativePath(folder(u"killed.htm"));
    ASSERT_TRUE(LeaveKilledPart(killed, "half a page"));
    const int dir = ::open(NativePath(folder(u"")).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    for (const char* leaf : {"mine.htm", "linked.htm", "kept.htm", "killed.htm"}) {
        SCOPED_TRACE(leaf);
        PartFile part;
        const int fd = part.Create(dir, leaf);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(4, ::write(fd, "page", 4));
        EXPECT_EQ(0, part.Commit());
        EXPECT_EQ("page", folder.ReadFile(CString::FromUtf8(leaf)));
        EXPECT_FALSE(PathExists(folder(CString::FromUtf8(leaf) + u".1.lxr-part~")));
    }
    ::close(dir);
    EXPECT_EQ("the author's", folder.ReadFile(u"mine.htm.lxr-part~"));
    EXPECT_TRUE(IsSymbolicLink(folder(u"linked.htm.lxr-part~")));
    EXPECT_TRUE(IsFolder(folder(u"kept.htm.lxr-part~")));
    EXPECT_FALSE(PathExists(folder(u"killed.htm.lxr-part~")));
    EXPECT_EQ("not ours", folder.ReadFile(u"elsewhere.txt"));
}

} // namespace
