/*
 * Drives a file wrapper built on a stdio stream, together with the file helpers, against real
 * files. Text goes out through the raw stream, and the result of Close tells whether it reached
 * the file. The last test walks a whole save: write a side file, flush, close, then put it in the
 * place of the target.
 */
#include "platform/core/CStdioFile.h"
#include "platform/core/FileSystem.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CStdioFile, WritesReachTheFileAndCloseReportsSuccess)
{
    TestFolder folder;
    const CString path = folder.Path() + u"out.txt";
    CStdioFile file;
    ASSERT_TRUE(file.Open(path, "wb"));
    const char text[] = "line one\nline two\n";
    ASSERT_EQ(std::fwrite(text, 1, std::strlen(text), file.GetStream()), std::strlen(text));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.IsOpen());
    // Closing a file that is already closed still succeeds, and the object can be opened again
    // afterwards.
    EXPECT_TRUE(file.Close());

    ASSERT_TRUE(file.Open(path, "rb"));
    char back[64] = {};
    EXPECT_EQ(std::fread(back, 1, sizeof back, file.GetStream()), std::strlen(text));
    EXPECT_STREQ(back, text);
}

TEST(CStdioFile, MissingFileDoesNotOpen)
{
    TestFolder folder;
    CStdioFile file;
    EXPECT_FALSE(file.Open(folder.Path() + u"no/such/file.txt", "rb"));
    EXPECT_FALSE(file.IsOpen());
}

TEST(CStdioFile, FailedWriteIsReportedOnClose)
{
    CStdioFile file;
    ASSERT_TRUE(file.Open(u"/dev/full", "wb"));
    // /dev/full accepts the open but refuses data with a "no space" error. These 17 bytes fit in
    // the stdio buffer, so the error surfaces only when Close flushes them.
    std::fputs("more than nothing", file.GetStream());
    EXPECT_FALSE(file.Close());
}

TEST(CStdioFile, FlushedFileReplacesTheOldOneInOneStep)
{
    TestFolder folder;
    folder.WriteFile(u"course.lxt", "old");
    CStdioFile file;
    ASSERT_TRUE(file.Open(folder(u"course.lxt.lxr-part~"), "wb"));
    std::fputs("new", file.GetStream());
    EXPECT_TRUE(file.FlushToDisk());
    EXPECT_TRUE(file.Close());
    // Unlike Close, flushing a closed file is reported as a failure.
    EXPECT_FALSE(file.FlushToDisk());

    EXPECT_TRUE(ReplaceFile(folder(u"course.lxt.lxr-part~"), folder(u"course.lxt")));
    EXPECT_EQ(folder.ReadFile(u"course.lxt"), "new");
    EXPECT_FALSE(PathExists(folder(u"course.lxt.lxr-part~")));
    EXPECT_FALSE(ReplaceFile(folder(u"missing"), folder(u"course.lxt")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}
