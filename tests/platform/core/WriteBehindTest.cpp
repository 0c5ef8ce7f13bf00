// Files written behind into an output folder: whoever looks at a file
// below the folder sees every byte written to it so far, in the order the
// writes were made; memory stays bounded; a file that cannot be written is
// never lost, whatever the reason; the background thread lives only as long
// as its scope.

#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/WriteBehind.h"

#include "support/FileSizeLimit.h"
#include "support/ObeyPermissions.h"
#include "support/TestFolder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

class WriteBehind : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateDirectory(Own()));
        m_start = GetCurrentDirectory();
        ASSERT_TRUE(SetCurrentDirectory(Own()));
    }
    void TearDown() override { SetCurrentDirectory(m_start); }

    CString Own() const { return folder(u"out/"); }

    static bool Write(const CString& path, const std::string& bytes, const char* mode = "wb")
    {
        FILE* file = OpenFile(path, mode);
        if (!file) {
            return false;
        }
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        return std::fclose(file) == 0;
    }

    // The file's bytes as the system has them now, without settling.
    std::string OnDisk(const CString& relative) const { return folder.ReadFile(u"out/" + relative); }

private:
    CString m_start;
};

int Threads()
{
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(dir)) {
            count += entry->d_name[0] != '.';
        }
        ::closedir(dir);
    }
    return count;
}

std::string Read(const CString& path)
{
    std::string bytes;
    if (FILE* file = OpenFile(path, "rb")) {
        char buffer[256];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            bytes.append(buffer, got);
        }
        std::fclose(file);
    }
    return bytes;
}

// Each look at a file, made right after the file was written behind
// (closed, or still open with its writes flushed), finds what was written.
TEST_F(WriteBehind, EveryLookAtAFileFindsItWritten)
{
    struct Case {
        const char* what;
        std::function<bool()> look;
    };
    const CString copy = folder(u"copy.txt");
    const Case cases[] = {
        {"read", [] { return Read(u"page.htm") == "<p>page</p>"; }},
        {"read by its full path", [this] { return Read(Own() + u"page.htm") == "<p>page</p>"; }},
        {"length", [] { return GetFileLength(u"page.htm") == 11; }},
        {"existence",
         [] { return PathExists(u"page.htm") && GetFileAttributes(u"page.htm") == FILE_ATTRIBUTE_NORMAL; }},
        {"copy out", [copy] { return CopyFile(u"page.htm", copy, FALSE) && GetFileLength(copy) == 11; }},
        {"append and read", [] { return Write(u"page.htm", "+", "ab") && Read(u"page.htm") == "<p>page</p>+"; }},
        {"rename", [] { return MoveFile(u"page.htm", u"moved.htm") && Read(u"moved.htm") == "<p>page</p>"; }},
        {"delete", [] { return DeleteFile(u"page.htm") && !PathExists(u"page.htm"); }},
        {"list", [] {
             CFileFind finder;
             return finder.FindFile(u"*.htm") && !finder.FindNextFile() && finder.GetFileName() == u"page.htm";
         }},
        {"read beneath", [this] {
             FILE* file = OpenFileBeneath(Own(), u"page.htm", "rb");
             const bool found = file && std::fgetc(file) == '<';
             if (file)
                 std::fclose(file);
             return found;
         }},
    };
    for (const bool keepOpen : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (keepOpen ? " (still open)" : ""));
            DeleteTree(Own() + u"moved.htm");
            OutputFolderScope output(Own());
            WriteBehindScope writes(output);
            // An older version of the file is still queued.
            ASSERT_TRUE(Write(u"page.htm", "old version"));
            FILE* file = OpenFile(u"page.htm", "wb");
            ASSERT_NE(nullptr, file);
            std::fputs("<p>page</p>", file);
            if (keepOpen) {
                std::fflush(file);
            } else {
                ASSERT_EQ(0, std::fclose(file));
            }
            EXPECT_TRUE(c.look());
            if (keepOpen) {
                EXPECT_EQ(0, std::fclose(file));
            }
            EXPECT_TRUE(writes.Finish().empty());
        }
    }
}

// A page that has a second name outside (a backup made with hard links),
// read-only or not, takes the new bytes under its own name only, as a new
// file, whether it is closed first or looked at while still open; the
// backup keeps the old page and its state.
TEST_F(WriteBehind, APageWithASecondNameIsReplacedNotWrittenThrough)
{
    for (const bool readOnly : {false, true}) {
    for (const bool keepOpen : {false, true}) {
        SCOPED_TRACE(std::string(keepOpen ? "looked at while open" : "closed") + (readOnly ? ", read-only" : ""));
        DeleteFile(Own() + u"page.htm");
        DeleteFile(folder(u"backup.htm"));
        folder.WriteFile(u"backup.htm", "the old page");
        ASSERT_EQ(0, ::link(NativePath(folder(u"backup.htm")).c_str(), NativePath(Own() + u"page.htm").c_str()));
        if (readOnly)
            ASSERT_TRUE(SetFileAttributes(folder(u"backup.htm"), FILE_ATTRIBUTE_READONLY));
        OutputFolderScope output(Own());
        WriteBehindScope writes(output);
        FILE* file = OpenFile(u"page.htm", "wb");
        ASSERT_NE(nullptr, file);
        std::fputs("<p>page</p>", file);
        std::fflush(file);
        if (keepOpen) {
            EXPECT_EQ(11, GetFileLength(u"page.htm"));
            std::fputs("<p>more</p>", file);
        }
        EXPECT_EQ(0, std::fclose(file));
        EXPECT_TRUE(writes.Finish().empty());
        EXPECT_EQ("the old page", folder.ReadFile(u"backup.htm"));
        EXPECT_EQ(keepOpen ? "<p>page</p><p>more</p>" : "<p>page</p>", OnDisk(u"page.htm"));
        EXPECT_EQ(readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL, GetFileAttributes(folder(u"backup.htm")));
        EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributes(Own() + u"page.htm"));
    }
    }
}

// A read-only page with no other name, looked at while it is written anew:
// the new page is a new file, the old one's state gone with it.
TEST_F(WriteBehind, AReadOnlyPageWrittenAnewIsANewFile)
{
    folder.WriteFile(u"out/page.htm", "the old page");
    ASSERT_TRUE(SetFileAttributes(Own() + u"page.htm", FILE_ATTRIBUTE_READONLY));
    OutputFolderScope output(Own());
    WriteBehindScope writes(output);
    FILE* file = OpenFile(u"page.htm", "wb");
    ASSERT_NE(nullptr, file);
    std::fputs("<p>page</p>", file);
    std::fflush(file);
    EXPECT_EQ(11, GetFileLength(u"page.htm"));
    EXPECT_EQ(0, std::fclose(file));
    EXPECT_TRUE(writes.Finish().empty());
    EXPECT_EQ("<p>page</p>", OnDisk(u"page.htm"));
    EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributes(Own() + u"page.htm"));
}

// Writes reach the disk in the order they were made, and all of them by
// the scope's end; the thread ends with the scope.
TEST_F(WriteBehind, TheScopeEndsWithEveryFileWritten)
{
    const int threads = Threads();
    ASSERT_TRUE(CreateDirectory(u"chap"));
    {
        OutputFolderScope output(Own());
        WriteBehindScope writes(output);
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(Write(u"chap/p" + CString(std::to_string(i)) + u".htm", std::string(i, 'x')));
        }
        ASSERT_TRUE(Write(u"map.htm", "one "));
        ASSERT_TRUE(Write(u"map.htm", "two ", "ab"));
        ASSERT_TRUE(Write(u"map.htm", "three", "a"));
        ASSERT_TRUE(Write(u"map.htm", "again ", "wb"));
        ASSERT_TRUE(Write(u"map.htm", "four", "ab"));
        // Outside the folder nothing waits.
        ASSERT_TRUE(Write(folder(u"free.txt"), "free"));
        EXPECT_EQ("free", folder.ReadFile(u"free.txt"));
    }
    EXPECT_EQ(threads, Threads());
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(std::string(i, 'x'), OnDisk(u"chap/p" + CString(std::to_string(i)) + u".htm")) << i;
    }
    EXPECT_EQ("again four", OnDisk(u"map.htm"));
}

// A file larger than a queue's share is on disk before it is closed, so
// that memory does not grow with it: beside its place, which it takes
// whole when it is closed.
TEST_F(WriteBehind, ALargeFileGoesStraightToDisk)
{
    const std::string block(1 << 20, 'b');
    OutputFolderScope output(Own());
    WriteBehindScope writes(output);
    FILE* file = OpenFile(u"print.htm", "wb");
    ASSERT_NE(nullptr, file);
    for (std::size_t written = 0; written <= WriteBehindScope::kDirectBytes; written += block.size()) {
        ASSERT_EQ(block.size(), std::fwrite(block.data(), 1, block.size(), file));
    }
    struct stat st {};
    ASSERT_EQ(0, ::stat(NativePath(Own() + u"print.htm.lxr-part~").c_str(), &st));
    EXPECT_GT(static_cast<std::size_t>(st.st_size), WriteBehindScope::kDirectBytes);
    EXPECT_NE(0, ::stat(NativePath(Own() + u"print.htm").c_str(), &st));
    EXPECT_EQ(0, std::fclose(file));
    EXPECT_TRUE(writes.Finish().empty());
    ASSERT_EQ(0, ::stat(NativePath(Own() + u"print.htm").c_str(), &st));
    EXPECT_GT(static_cast<std::size_t>(st.st_size), WriteBehindScope::kDirectBytes);
    EXPECT_FALSE(PathExists(Own() + u"print.htm.lxr-part~"));
}

// A run that ends with a file still open did not finish it: whether the
// file was in memory or already on its way to disk, the old one stays and
// nothing of the new one is left in the folder.
TEST_F(WriteBehind, AFileStillOpenAtTheEndLeavesTheOldOne)
{
    for (const std::size_t size : {std::size_t{100}, WriteBehindScope::kDirectBytes + 1}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(Write(u"side.htm", "old"));
        OutputFolderScope output(Own());
        FILE* file = nullptr;
        {
            WriteBehindScope writes(output);
            file = OpenFile(u"side.htm", "wb");
            ASSERT_NE(nullptr, file);
            const std::string bytes(size, 'n');
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fflush(file);
            EXPECT_TRUE(writes.Finish().empty());
        }
        std::fputs("later", file);
        EXPECT_NE(0, std::fclose(file));
        EXPECT_EQ("old", OnDisk(u"side.htm"));
        EXPECT_FALSE(PathExists(Own() + u"side.htm.lxr-part~"));
    }
}

// What stands in a file's way when it is opened fails the open, as it
// always has, a link as the output folder's refusal; what comes in its way
// before it is written is kept with its reason and the name the writer
// used, except a link: the file written beside it replaces the link itself,
// and nothing outside changes.
TEST_F(WriteBehind, FilesThatCannotBeWrittenAreNeverLost)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> block;
        DWORD error;
    };
    const std::string elsewhere = NativePath(folder(u"elsewhere.htm"));
    const Case cases[] = {
        {"a folder in its place", [](const std::string& path) { ::mkdir(path.c_str(), 0755); }, ERROR_ACCESS_DENIED},
        {"a link in its place", [&](const std::string& path) { ::symlink(elsewhere.c_str(), path.c_str()); },
         ERROR_CANT_RESOLVE_FILENAME},
        {"a read-only folder", [this](const std::string&) { ::chmod(NativePath(Own() + u"sub").c_str(), 0555); },
         ERROR_ACCESS_DENIED},
    };
    for (const bool beforeOpen : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (beforeOpen ? " before the open" : " before the close"));
            DeleteTree(Own() + u"sub");
            ASSERT_TRUE(CreateDirectory(u"sub"));
            const std::string path = NativePath(Own() + u"sub/page.htm");
            OutputFolderScope output(Own());
            std::vector<WriteFailure> failures;
            {
                const ObeyPermissions obey;
                WriteBehindScope writes(output);
                if (beforeOpen) {
                    c.block(path);
                }
                FILE* file = OpenFile(u"sub/page.htm", "wb");
                EXPECT_EQ(beforeOpen, file == nullptr);
                if (beforeOpen) {
                    EXPECT_EQ(c.error, GetLastError());
                } else {
                    std::fputs("page", file);
                    c.block(path);
                    EXPECT_EQ(0, std::fclose(file));
                }
                EXPECT_TRUE(Write(u"fine.htm", "x"));
                failures = writes.Finish();
            }
            ::chmod(NativePath(Own() + u"sub").c_str(), 0755);
            const bool link = c.error == ERROR_CANT_RESOLVE_FILENAME;
            if (beforeOpen || link) {
                EXPECT_TRUE(failures.empty());
            } else {
                ASSERT_EQ(1u, failures.size());
                EXPECT_EQ(u"sub/page.htm", failures[0].path);
                EXPECT_EQ(c.error, failures[0].error);
            }
            if (link && !beforeOpen) {
                EXPECT_EQ("page", OnDisk(u"sub/page.htm"));
            }
            EXPECT_EQ(link && beforeOpen ? Own() + u"sub/page.htm" : CString(), output.RefusedLink());
            EXPECT_FALSE(PathExists(folder(u"elsewhere.htm")));
            EXPECT_EQ("x", OnDisk(u"fine.htm"));
        }
    }
}

// A full disk (here the file-size limit) met behind is the output folder's
// full disk: every later open for writing fails, nothing more is written.
TEST_F(WriteBehind, AFullDiskStopsTheWriting)
{
    OutputFolderScope output(Own());
    {
        WriteBehindScope writes(output);
        const FileSizeLimit limit(100);
        EXPECT_TRUE(Write(u"small.htm", std::string(100, 's')));
        EXPECT_TRUE(Write(u"large.htm", std::string(101, 'l')));
        EXPECT_TRUE(Write(u"queued.htm", "q"));
        writes.Settle();
        EXPECT_EQ(nullptr, OpenFile(u"later.htm", "wb"));
        EXPECT_EQ(DWORD{ERROR_DISK_FULL}, GetLastError());
        EXPECT_TRUE(writes.Finish().empty());
    }
    EXPECT_EQ(Own() + u"large.htm", output.FullDiskAt());
    EXPECT_EQ(std::string(100, 's'), OnDisk(u"small.htm"));
    EXPECT_FALSE(PathExists(Own() + u"queued.htm"));
    EXPECT_FALSE(PathExists(Own() + u"later.htm"));
}

} // namespace
