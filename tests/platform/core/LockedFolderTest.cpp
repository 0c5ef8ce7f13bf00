// Working folders left by killed runs against those of running ones: only a
// folder whose lock no process holds is removed at start-up.

#include "platform/core/FileSystem.h"
#include "platform/core/LockedFolder.h"

#include "support/TestFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

constexpr const char16_t* kPattern = u"%stmp%04d/";

// Another process that makes a locked folder below `base`, then either ends
// at once, as a killed run does, or lives until Finish.
class OtherRun {
public:
    OtherRun(const CString& base, bool stays)
    {
        int ready[2];
        int finish[2];
        EXPECT_EQ(0, ::pipe(ready));
        EXPECT_EQ(0, ::pipe(finish));
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(finish[1]);
            CString made = CreateLockedFolder(base, kPattern, 1, 9999, nullptr);
            const char ok = made.IsEmpty() ? 'n' : 'y';
            (void)!::write(ready[1], &ok, 1);
            char wait = 0;
            if (stays)
                (void)!::read(finish[0], &wait, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(finish[0]);
        char ok = 0;
        EXPECT_EQ(1, ::read(ready[0], &ok, 1));
        EXPECT_EQ('y', ok);
        ::close(ready[0]);
        m_finish = finish[1];
        if (!stays)
            Finish();
    }
    ~OtherRun() { Finish(); }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;

    void Finish()
    {
        if (m_finish >= 0) {
            ::close(m_finish);
            m_finish = -1;
            ::waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
    int m_finish = -1;
};

TEST(LockedFolderTest, OnlyFoldersOfEndedRunsAreRemoved)
{
    TestFolder place;
    const CString base = place(u"norvale/");
    ASSERT_TRUE(CreateDirectory(base));

    const CString mine = CreateLockedFolder(base, kPattern, 1, 9999, nullptr);
    ASSERT_EQ(base + u"tmp0001/", mine);
    place.WriteFile(u"norvale/tmp0001/course.png", "picture");
    OtherRun running(base, true);   // tmp0002
    OtherRun killed(base, false);   // tmp0003
    place.WriteFile(u"norvale/tmp0003/images/left.png", "left behind");
    // What a run killed while it made its folder leaves: the folder alone,
    // or the folder with its lock not yet locked.
    place.WriteFile(u"norvale/tmp0004/older.txt", "killed before its lock was made");
    place.WriteFile(u"norvale/tmp0006/page.htm", "killed before its lock was locked");
    place.WriteFile(u"norvale/tmp0006.lock~", "");
    place.WriteFile(u"norvale/tmp0005.lock", "");  // its folder already gone
    place.WriteFile(u"norvale/keep.lock", "");
    place.WriteFile(u"norvale/tmp-notes/mine.txt", "not a name of the program's pattern");

    EXPECT_EQ(5, RemoveStaleLockedFolders(base, u"tmp"));

    for (const char16_t* kept : {u"tmp0001/course.png", u"tmp0001.lock", u"tmp0002/", u"tmp0002.lock",
                                 u"keep.lock", u"tmp-notes/mine.txt"})
        EXPECT_TRUE(PathExists(base + kept)) << CString(kept).ToUtf8();
    for (const char16_t* gone : {u"tmp0003", u"tmp0003.lock", u"tmp0004", u"tmp0005.lock", u"tmp0006", u"tmp0006.lock~"})
        EXPECT_FALSE(PathExists(base + gone)) << CString(gone).ToUtf8();

    // Once the other run ends, its folder goes too; this one's own never.
    running.Finish();
    EXPECT_EQ(1, RemoveStaleLockedFolders(base, u"tmp"));
    EXPECT_FALSE(PathExists(base + u"tmp0002"));
    EXPECT_TRUE(PathExists(mine));
    EXPECT_TRUE(DeleteLockedFolder(mine));
    EXPECT_FALSE(PathExists(mine));
    EXPECT_FALSE(PathExists(base + u"tmp0001.lock"));
}

// A process making its folder holds the base shared from before the folder
// until its lock is in place: a sweep meanwhile leaves everything alone.
TEST(LockedFolderTest, NothingIsSweptWhileAnotherProcessMakesItsFolder)
{
    TestFolder place;
    const CString base = place(u"norvale/");
    ASSERT_TRUE(CreateDirectory(base));
    place.WriteFile(u"norvale/tmp0001/half.txt", "made, its lock not yet");

    const int held = ::open(NativePath(base).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    int ready[2];
    int finish[2];
    ASSERT_EQ(0, ::pipe(ready));
    ASSERT_EQ(0, ::pipe(finish));
    const pid_t maker = ::fork();
    if (maker == 0) {
        ::close(ready[0]);
        ::close(finish[1]);
        const char ok = ::flock(held, LOCK_SH) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        char wait = 0;
        (void)!::read(finish[0], &wait, 1);
        ::_exit(0);
    }
    ::close(held);
    ::close(ready[1]);
    ::close(finish[0]);
    char ok = 0;
    EXPECT_EQ(1, ::read(ready[0], &ok, 1));
    EXPECT_EQ('y', ok);

    EXPECT_EQ(0, RemoveStaleLockedFolders(base, u"tmp"));
    EXPECT_TRUE(PathExists(base + u"tmp0001/half.txt"));

    ::close(finish[1]);
    ::waitpid(maker, nullptr, 0);
    ::close(ready[0]);
    EXPECT_EQ(1, RemoveStaleLockedFolders(base, u"tmp"));
    EXPECT_FALSE(PathExists(base + u"tmp0001"));
}

} // namespace
