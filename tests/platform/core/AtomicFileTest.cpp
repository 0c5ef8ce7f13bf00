// The whole-file writer's new file in the place of an old one: it keeps the
// old file's permissions, as a write into that file would have; a copy
// takes its source's, as a copied file does; a name at the length limit is
// written whole too.

#include "platform/core/AtomicFile.h"
#include "platform/core/FileSystem.h"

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

} // namespace
