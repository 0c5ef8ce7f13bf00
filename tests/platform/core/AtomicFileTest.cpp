// The whole-file writer's new file in the place of an old one: it keeps the
// old file's permissions, as a write into that file would have; a copy
// takes its source's, as a copied file does; a name at the length limit is
// written whole too. A part being written is the writer's alone until it
// ends: another writer of the same file, or the sweep for parts a stopped
// save left, leaves it be.

#include "platform/core/AtomicFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LastError.h"
#include "platform/core/PartFile.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using AtomicFileTest = WithTestFolder;

mode_t PermissionsOf(const CString& path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(NativePath(path).c_str(), &st), 0);
    return st.st_mode & 0777;
}

bool WriteWhole(const CString& path, const std::string& bytes)
{
    AtomicFile out;
    return out.Open(path) && std::fwrite(bytes.data(), 1, bytes.size(), out.GetStream()) == bytes.size() &&
           out.Commit();
}

TEST_F(AtomicFileTest, TheNewFileKeepsTheModeOfTheOneItReplaces)
{
    for (const mode_t mode : {0600, 0640, 0664, 0444}) {
        SCOPED_TRACE(mode);
        const CString path = folder(u"file.txt");
        folder.WriteFile(u"file.txt", "old");
        ASSERT_EQ(::chmod(NativePath(path).c_str(), mode), 0);
        ASSERT_TRUE(WriteWhole(path, "new"));
        EXPECT_EQ(folder.ReadFile(u"file.txt"), "new");
        EXPECT_EQ(PermissionsOf(path), mode);
        ASSERT_TRUE(DeleteFile(path));
    }

    // A new file, and one in the place of a link, get the usual mode; the
    // link's target keeps its own.
    const mode_t usual = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    ASSERT_TRUE(WriteWhole(folder(u"new.txt"), "new"));
    EXPECT_EQ(PermissionsOf(folder(u"new.txt")), usual);
    folder.WriteFile(u"target.txt", "target");
    ASSERT_EQ(::chmod(NativePath(folder(u"target.txt")).c_str(), 0600), 0);
    ASSERT_EQ(::symlink(NativePath(folder(u"target.txt")).c_str(), NativePath(folder(u"link.txt")).c_str()), 0);
    ASSERT_TRUE(WriteWhole(folder(u"link.txt"), "new"));
    EXPECT_EQ(PermissionsOf(folder(u"link.txt")), usual);
    EXPECT_EQ(PermissionsOf(folder(u"target.txt")), 0600u);
    EXPECT_EQ(folder.ReadFile(u"target.txt"), "target");
}

// Every name the file system takes can be written whole: the temporary
// file's name fits the limit however long the target's is.
TEST_F(AtomicFileTest, ANameAtTheLengthLimitIsWrittenWhole)
{
    for (const std::size_t length : {250u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".png";
        const CString path = folder(CString::FromUtf8(name));
        folder.WriteFile(CString::FromUtf8(name), "old");
        ASSERT_TRUE(WriteWhole(path, "new"));
        EXPECT_EQ(folder.ReadFile(CString::FromUtf8(name)), "new");
        ASSERT_TRUE(DeleteFile(path));
    }
}

TEST_F(AtomicFileTest, ACopyTakesItsSourcesMode)
{
    folder.WriteFile(u"source.txt", "source");
    ASSERT_EQ(::chmod(NativePath(folder(u"source.txt")).c_str(), 0640), 0);
    folder.WriteFile(u"copy.txt", "old copy");
    ASSERT_EQ(::chmod(NativePath(folder(u"copy.txt")).c_str(), 0444), 0);
    ASSERT_TRUE(AtomicFile::ReplaceWithCopy(folder(u"source.txt"), folder(u"copy.txt")));
    EXPECT_EQ(folder.ReadFile(u"copy.txt"), "source");
    EXPECT_EQ(PermissionsOf(folder(u"copy.txt")), 0640u);
}

// The lock is on each open of the part, so a second writer in this process
// meets the first as a second copy of the program would.
TEST_F(AtomicFileTest, APartBeingWrittenOutlivesTheSweepAndASecondWriter)
{
    const CString target = folder(u"Safe Lifting.lxt");
    const CString part = PartFilePath(target);
    folder.WriteFile(u"Safe Lifting.lxt", "old");
    AtomicFile first;
    ASSERT_TRUE(first.Open(target));
    ASSERT_EQ(std::fputs("first", first.GetStream()), 1);

    EXPECT_FALSE(AtomicFile::RemoveStoppedPart(target));
    AtomicFile second;
    EXPECT_FALSE(second.Open(target));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(PathExists(part));

    ASSERT_TRUE(first.Commit());
    EXPECT_EQ(folder.ReadFile(u"Safe Lifting.lxt"), "first");
    EXPECT_FALSE(PathExists(part));
}

TEST_F(AtomicFileTest, APartAStoppedWriterLeftIsSweptOrReplaced)
{
    const CString target = folder(u"Safe Lifting.lxt");
    const CString part = PartFilePath(target);
    // A writer killed before its rename leaves its part unlocked: the
    // system let go of the lock with the process.
    folder.WriteFile(part.Mid(folder.Path().GetLength()), "half");
    EXPECT_TRUE(AtomicFile::RemoveStoppedPart(target));
    EXPECT_FALSE(PathExists(part));
    EXPECT_FALSE(AtomicFile::RemoveStoppedPart(target)) << "nothing left";

    folder.WriteFile(part.Mid(folder.Path().GetLength()), "half");
    ASSERT_TRUE(WriteWhole(target, "whole"));
    EXPECT_EQ(folder.ReadFile(u"Safe Lifting.lxt"), "whole");
    EXPECT_FALSE(PathExists(part));

    // A link at the part's name goes itself, never what it names.
    folder.WriteFile(u"elsewhere.txt", "not the course's");
    ASSERT_EQ(::symlink(NativePath(folder(u"elsewhere.txt")).c_str(), NativePath(part).c_str()), 0);
    EXPECT_TRUE(AtomicFile::RemoveStoppedPart(target));
    EXPECT_FALSE(PathExists(part));
    EXPECT_EQ(folder.ReadFile(u"elsewhere.txt"), "not the course's");

    // A folder at the part's name is no part.
    ASSERT_TRUE(CreateDirectory(part));
    EXPECT_FALSE(AtomicFile::RemoveStoppedPart(target));
    EXPECT_TRUE(IsFolder(part));
}

} // namespace
