/*
 * Exercises Windows-style file calls on a POSIX system. The tests work through the `folder` object
 * of a shared fixture, call one operation, then compare its result, the code left in GetLastError
 * and what is really on disk. Plain POSIX calls such as chmod, symlink and mkfifo prepare states
 * the tested interface does not offer, and lstat or stat check results independently of it.
 * Failure cases are mostly tables run in a loop, with a text or path naming the case that broke. A
 * derived fixture adds a tree with links in it for the recursive delete tests.
 */
#include "platform/core/FileSystem.h"

#include "support/TestFolder.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using FileSystem = WithTestFolder;

// Uses the effective user, since that is the identity file permissions are checked against.
bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

// The target need not exist: symlink only stores its text, which the dangling link in FileTree
// depends on. A failed ASSERT here leaves this helper only, and the calling test runs on.
void MakeLink(const CString& target, const CString& link)
{
    ASSERT_EQ(::symlink(NativePath(target).c_str(), NativePath(link).c_str()), 0);
}

mode_t ModeBitsOf(const CString& path)
{
    // lstat looks at a link itself instead of what it points at. The mask drops the file type and
    // keeps the permission, setuid, setgid and sticky bits. Zeroing st makes a failed call yield 0
    // rather than garbage.
    struct stat st {};
    EXPECT_EQ(::lstat(NativePath(path).c_str(), &st), 0);
    return st.st_mode & 07777;
}

TEST_F(FileSystem, CreateDirectoryTellsItsFailuresApart)
{
    ASSERT_TRUE(CreateDirectory(folder(u"made")));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(IsFolder(folder(u"made")));

    struct Case {
        CString path;
        DWORD error;
    };
    // This one file serves two cases: a name already taken by something other than a folder, and a
    // parent that cannot hold children. The second must give the same error as a parent that is
    // missing.
    folder.WriteFile(u"file", "x");
    const Case cases[] = {
        {folder(u"made"), ERROR_ALREADY_EXISTS},
        {folder(u"made/"), ERROR_ALREADY_EXISTS},
        {folder(u"file"), ERROR_ALREADY_EXISTS},
        {folder(u"missing/child"), ERROR_PATH_NOT_FOUND},
        {folder(u"file/child"), ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Neighbouring cases expect the same code, so without this reset a call that set no error
        // would pass on the one before it.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(CreateDirectory(c.path)) << NativePath(c.path);
        EXPECT_EQ(GetLastError(), c.error) << NativePath(c.path);
    }
}

TEST_F(FileSystem, CreateDirectoryReportsAccessDenied)
{
    if (RunningAsRoot()) {
        GTEST_SKIP() << "root ignores folder permissions";
    }
    ASSERT_TRUE(CreateDirectory(folder(u"locked")));
    // 0500 leaves the owner reading and searching but not writing, so no entry can be added. The
    // checks after it are EXPECT, not ASSERT, so that the mode is put back even when they fail.
    ASSERT_EQ(::chmod(NativePath(folder(u"locked")).c_str(), 0500), 0);
    EXPECT_FALSE(CreateDirectory(folder(u"locked/child")));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    ::chmod(NativePath(folder(u"locked")).c_str(), 0700);
}

TEST_F(FileSystem, CopyFileCopiesAndRespectsFailIfExists)
{
    folder.WriteFile(u"src.txt", "new content");
    ASSERT_TRUE(CopyFile(folder(u"src.txt"), folder(u"dst.txt"), TRUE));
    EXPECT_EQ(folder.ReadFile(u"dst.txt"), "new content");

    folder.WriteFile(u"old.txt", "old");
    EXPECT_FALSE(CopyFile(folder(u"src.txt"), folder(u"old.txt"), TRUE));
    // An existing target gives ERROR_FILE_EXISTS here, unlike CreateDirectory and MoveFile, which
    // report ERROR_ALREADY_EXISTS.
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(folder.ReadFile(u"old.txt"), "old");

    ASSERT_TRUE(CopyFile(folder(u"src.txt"), folder(u"old.txt"), FALSE));
    EXPECT_EQ(folder.ReadFile(u"old.txt"), "new content");
}

TEST_F(FileSystem, CopyFileCopiesEveryByteWhateverTheSize)
{
    // That is 307207 bytes, an odd number, so no copy buffer of even size divides it and a
    // block-wise copy has to end on a short piece.
    std::string large(300 * 1024 + 7, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        // The i * 7 part repeats every 256 bytes, so alone it would make all 4096-byte blocks
        // alike. Adding i / 4096 shifts each block: byte 0 is 0, byte 4096 is 1, and so on up to
        // 75, which exposes swapped or repeated blocks.
        large[i] = static_cast<char>(i * 7 + i / 4096);
    }
    for (const std::string& bytes : {std::string(), std::string("x"), large}) {
        SCOPED_TRACE(bytes.size());
        folder.WriteFile(u"source.bin", bytes);
        ASSERT_TRUE(CopyFile(folder(u"source.bin"), folder(u"target.bin"), FALSE));
        EXPECT_EQ(folder.ReadFile(u"target.bin"), bytes);
    }
}

TEST_F(FileSystem, CopyFileFailures)
{
    folder.WriteFile(u"src.txt", "precious");
    folder.WriteFile(u"ro.txt", "kept");
    ASSERT_TRUE(SetFileAttributes(folder(u"ro.txt"), FILE_ATTRIBUTE_READONLY));
    CreateDirectory(folder(u"dir"));
    // Neither may block the copy nor be removed by it.
    ASSERT_EQ(::mkfifo(NativePath(folder(u"fifo")).c_str(), 0600), 0);

    struct Case {
        CString source;
        CString target;
        DWORD error;
        const char* what;
    };
    // Opening a pipe normally waits for the other end, and nobody holds one here, so a plain open
    // would hang the test. The "./src.txt" case names the same file with different text, so
    // comparing paths as strings would not catch it.
    const Case cases[] = {
        {folder(u"none.txt"), folder(u"x.txt"), ERROR_FILE_NOT_FOUND, "missing source"},
        {folder(u"nodir/a.txt"), folder(u"x.txt"), ERROR_PATH_NOT_FOUND, "missing source folder"},
        {folder(u"src.txt"), folder(u"nodir/x.txt"), ERROR_PATH_NOT_FOUND, "missing target folder"},
        {folder(u"src.txt"), folder(u"ro.txt"), ERROR_ACCESS_DENIED, "read-only target"},
        {folder(u"dir"), folder(u"x.txt"), ERROR_ACCESS_DENIED, "folder as source"},
        {folder(u"fifo"), folder(u"x.txt"), ERROR_ACCESS_DENIED, "pipe as source"},
        {folder(u"src.txt"), folder(u"fifo"), ERROR_ACCESS_DENIED, "pipe as target"},
        {folder(u"src.txt"), folder(u"dir"), ERROR_ACCESS_DENIED, "folder as target"},
        {folder(u"src.txt"), folder(u"src.txt"), ERROR_SHARING_VIOLATION, "file onto itself"},
        {folder(u"src.txt"), folder(u"./src.txt"), ERROR_SHARING_VIOLATION, "file onto itself by another name"},
    };
    for (const Case& c : cases) {
        // FALSE allows overwriting, so the refusals come from the files themselves and not from
        // the target being there.
        EXPECT_FALSE(CopyFile(c.source, c.target, FALSE)) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    // Emptying the target before noticing that it is also the source would lose this content. The
    // missing x.txt below shows that failed copies leave no partial target behind.
    EXPECT_EQ(folder.ReadFile(u"src.txt"), "precious");
    EXPECT_EQ(folder.ReadFile(u"ro.txt"), "kept");
    EXPECT_FALSE(PathExists(folder(u"x.txt")));
    EXPECT_TRUE(PathExists(folder(u"fifo")));
    EXPECT_TRUE(IsFolder(folder(u"dir")));
}

TEST_F(FileSystem, CopyFileKeepsTheReadOnlyState)
{
    folder.WriteFile(u"ro.txt", "r");
    ASSERT_TRUE(SetFileAttributes(folder(u"ro.txt"), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CopyFile(folder(u"ro.txt"), folder(u"copy.txt"), TRUE));
    // The comparison is exact: FILE_ATTRIBUTE_NORMAL must not appear together with the read-only
    // flag.
    EXPECT_EQ(GetFileAttributes(folder(u"copy.txt")), FILE_ATTRIBUTE_READONLY);
}

TEST_F(FileSystem, DeleteAndMove)
{
    folder.WriteFile(u"a.txt", "a");
    folder.WriteFile(u"b.txt", "b");
    CreateDirectory(folder(u"dir"));

    // POSIX rename would silently replace b.txt, so MoveFile has to refuse an existing target
    // itself.
    EXPECT_FALSE(MoveFile(folder(u"a.txt"), folder(u"b.txt")));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(folder.ReadFile(u"a.txt"), "a");
    EXPECT_EQ(folder.ReadFile(u"b.txt"), "b");

    // Besides testing a move into another folder, this fills dir for the ERROR_DIR_NOT_EMPTY check
    // below.
    ASSERT_TRUE(MoveFile(folder(u"a.txt"), folder(u"dir/c.txt")));
    EXPECT_FALSE(PathExists(folder(u"a.txt")));
    EXPECT_EQ(folder.ReadFile(u"dir/c.txt"), "a");

    EXPECT_FALSE(MoveFile(folder(u"none"), folder(u"z")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    EXPECT_FALSE(DeleteFile(folder(u"dir")));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(RemoveDirectory(folder(u"dir")));
    EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
    ASSERT_TRUE(DeleteFile(folder(u"dir/c.txt")));
    ASSERT_TRUE(RemoveDirectory(folder(u"dir")));
    EXPECT_FALSE(PathExists(folder(u"dir")));

    // The folder dir is gone by now, so its path is what is missing. The next call names a file in
    // a folder that exists, and only the file is missing.
    EXPECT_FALSE(DeleteFile(folder(u"dir/c.txt")));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(DeleteFile(folder(u"c.txt")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(RemoveDirectory(folder(u"b.txt")));
    EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

TEST_F(FileSystem, DeleteFileRemovesALinkNotItsTarget)
{
    folder.WriteFile(u"target.txt", "t");
    MakeLink(folder(u"target.txt"), folder(u"link"));
    ASSERT_TRUE(DeleteFile(folder(u"link")));
    EXPECT_FALSE(PathExists(folder(u"link")));
    EXPECT_EQ(folder.ReadFile(u"target.txt"), "t");
}

TEST_F(FileSystem, AttributesAndLength)
{
    folder.WriteFile(u"f.txt", "12345");
    CreateDirectory(folder(u"d"));

    EXPECT_EQ(GetFileAttributes(folder(u"f.txt")), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributes(folder(u"d")), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributes(folder(u"none")), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    ASSERT_TRUE(SetFileAttributes(folder(u"f.txt"), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributes(folder(u"f.txt")), FILE_ATTRIBUTE_READONLY);
    // Read-only must clear the write bits of owner, group and others alike. Going back to normal
    // is only required to restore the owner's bit, 0200.
    EXPECT_EQ(ModeBitsOf(folder(u"f.txt")) & 0222, 0u);
    ASSERT_TRUE(SetFileAttributes(folder(u"f.txt"), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributes(folder(u"f.txt")), FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(ModeBitsOf(folder(u"f.txt")) & 0200, 0u);

    EXPECT_EQ(GetFileLength(folder(u"f.txt")), 5);
    // -1 keeps failure apart from the length 0 of an empty file. A folder gives -1 too, although
    // stat reports a size for it.
    EXPECT_EQ(GetFileLength(folder(u"none")), -1);
    EXPECT_EQ(GetFileLength(folder(u"d")), -1);
}

// Whether a file may be changed in place follows its permissions for this
// user, root included: the owner's bits for the owner, the group's for a
// member of its group, everyone's for the rest.
TEST_F(FileSystem, MayWriteFileFollowsThePermissionsThatApplyToTheUser)
{
    constexpr uid_t kOtherUser = 65534;
    // Must differ from our own group, or the "another group" cases would be judged by the group
    // bits: if we are in 65534, 65533 is taken.
    const gid_t otherGroup = ::getegid() == 65534 ? 65533 : 65534;
    // Only the first class that matches counts. With 066 the owner's digit is 0, so the owner is
    // refused though everyone else may write. Another user's 664 is writable through the group
    // digit 6 when the group is ours, but falls to the last digit, 4, when it is not.
    const struct Case {
        const char* name;
        mode_t mode;
        bool othersFile;      // owned by another user
        bool othersGroup;     // and by a group this user is not in
        bool writable;
    } cases[] = {
        {"own 644", 0644, false, false, true},
        {"own 444", 0444, false, false, false},
        {"own 066, the owner's bits apply", 0066, false, false, false},
        {"another user's 644, in our group", 0644, true, false, false},
        {"another user's 664, in our group", 0664, true, false, true},
        {"another user's 666 in another group", 0666, true, true, true},
        {"another user's 664 in another group", 0664, true, true, false},
    };
    EXPECT_TRUE(MayWriteFile(folder(u"missing.txt")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes a file name, so it must not contain a slash.
        const CString path = folder(CString(c.name) + u".txt");
        folder.WriteFile(CString(c.name) + u".txt", "x");
        // The && keeps chown away from our own files. Giving a file away needs privileges, so an
        // ordinary user's run leaves out those four cases; continue is used because GTEST_SKIP
        // would end the whole test.
        if (c.othersFile &&
            ::chown(NativePath(path).c_str(), kOtherUser, c.othersGroup ? otherGroup : ::getegid()) != 0) {
            std::printf("%s: skipped, this user cannot give a file away\n", c.name);
            continue;
        }
        // Set after the content is written, since modes such as 0444 would stop an ordinary owner
        // from writing it.
        ASSERT_EQ(::chmod(NativePath(path).c_str(), c.mode), 0);
        EXPECT_EQ(MayWriteFile(path), c.writable);
    }
}

// A file is written by replacing its folder's entry: the folder's own
// permissions count as the file's do, for root as for anyone, and a file
// not there yet is judged by its folder alone.
TEST_F(FileSystem, MayWriteFileFollowsTheFoldersPermissionsToo)
{
    const struct Case {
        const char* name;
        mode_t folderMode;
        bool fileThere;
        bool writable;
    } cases[] = {
        {"a file in an open folder", 0755, true, true},
        {"a file in a read-only folder", 0555, true, false},
        {"no file yet, in an open folder", 0755, false, true},
        {"no file yet, in a read-only folder", 0555, false, false},
        {"a file in a folder only others may write", 0577, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString name = CString(c.name) + u"/course.lxt";
        // Fails on a name already used, so case names must be unique in this table.
        ASSERT_TRUE(CreateDirectory(folder(c.name)));
        if (c.fileThere)
            folder.WriteFile(name, "x");
        // The file has to be in place before this, as 0555 would keep an ordinary user from adding
        // it. In the 0577 case the owner's digit 5 lacks write permission, and the 7s for others
        // do not help the owner.
        ASSERT_EQ(::chmod(NativePath(folder(c.name)).c_str(), c.folderMode), 0);
        EXPECT_EQ(MayWriteFile(folder(name)), c.writable);
        // Until write permission is back, an ordinary user could not remove the file inside.
        ASSERT_EQ(::chmod(NativePath(folder(c.name)).c_str(), 0755), 0);
    }
}

TEST_F(FileSystem, OpenFileUsesUtf8NamesAndIsNotInherited)
{
    const CString name = folder(u"caf\u00E9 \u6F22.txt");
    FILE* file = OpenFile(name, "wb");
    ASSERT_NE(file, nullptr);
    // With this flag the descriptor closes on exec, so a program started meanwhile does not
    // receive it.
    EXPECT_NE(::fcntl(::fileno(file), F_GETFD) & FD_CLOEXEC, 0);
    std::fputs("x", file);
    std::fclose(file);
    struct stat st {};
    // The expected UTF-8 bytes are spelled out so that the name conversion is not checked against
    // itself. A hex escape runs on while hex digits follow; the space and the dot end these ones.
    EXPECT_EQ(::stat((NativePath(folder.Path()) + "caf\xC3\xA9 \xE6\xBC\xA2.txt").c_str(), &st), 0);

    EXPECT_EQ(OpenFile(folder(u"none/x.txt"), "rb"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FileSystem, CurrentDirectory)
{
    // The current directory belongs to the whole process, so it is saved here and put back at the
    // end for the tests that follow.
    const CString before = GetCurrentDirectory();
    ASSERT_TRUE(SetCurrentDirectory(folder.Temp()));
    FILE* file = OpenFile(u"here.txt", "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(PathExists(folder(u"tmp/here.txt")));
    EXPECT_FALSE(SetCurrentDirectory(folder(u"none")));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    ASSERT_TRUE(SetCurrentDirectory(before));
}

TEST_F(FileSystem, CreateUniqueFolderNeverTakesAnExistingFolder)
{
    const CString base = folder.DataHome() + u"/";
    CreateDirectory(base + u"tmp0001");   // left by another process

    // The pattern takes the base for %s and the number for %04d. Number 1 is taken, so the first
    // call gives tmp0002/ and the second tmp0003/.
    const CString first = CreateUniqueFolder(base, u"%stmp%04d/");
    const CString second = CreateUniqueFolder(base, u"%stmp%04d/");
    EXPECT_EQ(first, base + u"tmp0002/");
    EXPECT_EQ(second, base + u"tmp0003/");
    // Only the owner may enter or list the new folder.
    EXPECT_EQ(ModeBitsOf(first), 0700u);

    CString last;
    // Numbers 1 to 3 are all taken by now, so the search runs out: the result is empty and last
    // holds the final name tried.
    EXPECT_TRUE(CreateUniqueFolder(base, u"%stmp%04d/", 1, 3, &last).IsEmpty());
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(last, base + u"tmp0003/");

    // No other number can help when the base folder is missing, so the search must stop at the
    // first try, as last shows, instead of counting to 9999.
    EXPECT_TRUE(CreateUniqueFolder(folder(u"none/"), u"%stmp%04d/", 1, 9999, &last).IsEmpty());
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(last, folder(u"none/tmp0001/"));
}

// outside/ holds a file and a folder that links inside tree/ point at;
// tree/ holds folders empty and not.
class FileTree : public FileSystem {
protected:
    void SetUp() override
    {
        // WriteFile is relied on to create missing parent folders, since nothing else makes
        // outside/deep or tree/sub/deeper. The empty folder needs its own call, after tree/sub
        // exists.
        folder.WriteFile(u"outside/keep.txt", "keep");
        folder.WriteFile(u"outside/deep/keep2.txt", "keep2");
        folder.WriteFile(u"tree/a.txt", "a");
        folder.WriteFile(u"tree/sub/b.txt", "b");
        folder.WriteFile(u"tree/sub/deeper/c.txt", "c");
        CreateDirectory(folder(u"tree/sub/empty"));
        MakeLink(folder(u"outside"), folder(u"tree/sub/folder-link"));
        MakeLink(folder(u"outside/keep.txt"), folder(u"tree/file-link"));
        // Nothing ever creates "nowhere". A delete that tested for existence through the link
        // would take it for absent, leave it behind and then find the tree not empty.
        MakeLink(folder(u"nowhere"), folder(u"tree/dangling-link"));
    }

    // keep.txt is the target of the file link, while keep2.txt can be reached from the tree only
    // by descending through the folder link.
    void ExpectOutsideIntact()
    {
        EXPECT_EQ(folder.ReadFile(u"outside/keep.txt"), "keep");
        EXPECT_EQ(folder.ReadFile(u"outside/deep/keep2.txt"), "keep2");
    }
};

TEST_F(FileTree, DeleteTreeRemovesLinksWithoutFollowingThem)
{
    ASSERT_TRUE(DeleteTree(folder(u"tree/")));
    EXPECT_FALSE(PathExists(folder(u"tree")));
    ExpectOutsideIntact();
}

TEST_F(FileTree, DeleteTreeOfALinkRemovesOnlyTheLink)
{
    MakeLink(folder(u"outside"), folder(u"root-link"));
    // The path has no trailing slash, which on POSIX would make the system resolve the link to the
    // folder behind it.
    ASSERT_TRUE(DeleteTree(folder(u"root-link")));
    EXPECT_FALSE(PathExists(folder(u"root-link")));
    ExpectOutsideIntact();
}

TEST_F(FileTree, DeleteTreeOfAMissingFolderFails)
{
    EXPECT_FALSE(DeleteTree(folder(u"none")));
    // The parent folder exists and only the last name is missing, hence this code and not
    // ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

} // namespace
