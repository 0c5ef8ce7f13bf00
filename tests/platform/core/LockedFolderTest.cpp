// Working folders left by killed runs against those of running ones: only a
// folder whose lock no process holds is removed at start-up.

#include "platform/core/FileSystem.h"
#include "platform/core/LockedFolder.h"

#include "support/TestFolder.h"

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
    place.WriteFile(u"norvale/tmp0004/older.txt", "no lock: another program's or one being made");
    place.WriteFile(u"norvale/tmp0005.lock", "");  // its folder already gone
    place.WriteFile(u"norvale/keep.lock", "");

    EXPECT_EQ(2, RemoveStaleLockedFolders(base, u"tmp"));

    for (const char16_t* kept : {u"tmp0001/course.png", u"tmp0001.lock", u"tmp0002/", u"tmp0002.lock",
                                 u"tmp0004/older.txt", u"keep.lock"})
        EXPECT_TRUE(PathExists(base + kept)) << CString(kept).ToUtf8();
    for (const char16_t* gone : {u"tmp0003", u"tmp0003.lock", u"tmp0005.lock"})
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

} // namespace
