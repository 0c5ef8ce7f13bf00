// Working folders left by killed runs against those of running ones and the
// author's own: only a folder whose marked lock no process holds is removed.

#include "platform/core/FileSystem.h"
#include "platform/core/LockedFolder.h"

#include "support/TestFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>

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

// What a lock marks as the program's, not a name, tells a leftover: an
// author's folders and files under the program's names stay, and so does a
// killed run's folder that holds a folder a run writes into.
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
    // A killed run's lock whose folder went, an author's folder of the same
    // name made since.
    OtherRun gone(base, false);     // tmp0004
    ASSERT_TRUE(DeleteTree(base + u"tmp0004"));
    place.WriteFile(u"norvale/tmp0004/notes.txt", "the author's, made later");
    // A lock a run was killed while it locked, still under its making name.
    OtherRun halfLocked(base, false);  // tmp0005
    ASSERT_EQ(0, ::rename(NativePath(base + u"tmp0005.lock").c_str(), NativePath(base + u"tmp0005.lock~Ab12Cd").c_str()));
    // A killed run's folder that holds the folder this process writes into.
    OtherRun holding(base, false);  // tmp0006
    ASSERT_TRUE(CreateDirectory(base + u"tmp0006/site"));
    std::optional<OutputFolderScope> output(std::in_place, base + u"tmp0006/site/");
    ASSERT_TRUE(output->TakeAlone());

    struct Authors {
        const char16_t* path;
        const char* bytes;
    };
    const Authors authors[] = {
        {u"norvale/tmp7/notes.txt", "a folder without a lock"},
        {u"norvale/tmp0008/notes.txt", "a lock the author wrote"},
        {u"norvale/tmp0008.lock", ""},
        {u"norvale/tmp0010/notes.txt", "a making name the author wrote"},
        {u"norvale/tmp0010.lock~", ""},
        {u"norvale/tmp0010.lock~Xy34Zw", "notes"},
        {u"norvale/keep.lock", ""},
        {u"norvale/tmp-notes/mine.txt", "not a name of the program's pattern"},
    };
    for (const Authors& file : authors)
        place.WriteFile(file.path, file.bytes);

    EXPECT_EQ(3, RemoveStaleLockedFolders(base, u"tmp"));

    for (const char16_t* kept : {u"tmp0001/course.png", u"tmp0001.lock", u"tmp0002/", u"tmp0002.lock",
                                 u"tmp0004/notes.txt", u"tmp0006/site/", u"tmp0006.lock"})
        EXPECT_TRUE(PathExists(base + kept)) << CString(kept).ToUtf8();
    for (const Authors& file : authors)
        EXPECT_EQ(file.bytes, place.ReadFile(file.path)) << CString(file.path).ToUtf8();
    for (const char16_t* gone : {u"tmp0003", u"tmp0003.lock", u"tmp0004.lock", u"tmp0005.lock~Ab12Cd"})
        EXPECT_FALSE(PathExists(base + gone)) << CString(gone).ToUtf8();
    // tmp0005's folder stays: its lock was never placed.
    EXPECT_TRUE(PathExists(base + u"tmp0005"));

    // Once the other run ends, its folder goes too, and the one that held
    // the output folder once that is let go; this one's own never.
    running.Finish();
    output.reset();
    EXPECT_EQ(2, RemoveStaleLockedFolders(base, u"tmp"));
    EXPECT_FALSE(PathExists(base + u"tmp0002"));
    EXPECT_FALSE(PathExists(base + u"tmp0006"));
    EXPECT_TRUE(PathExists(mine));
    EXPECT_TRUE(DeleteLockedFolder(mine));
    EXPECT_FALSE(PathExists(mine));
    EXPECT_FALSE(PathExists(base + u"tmp0001.lock"));
}

// A lock name something else holds is passed over, never replaced.
TEST(LockedFolderTest, ANumberWhoseLockNameIsTakenIsPassedOver)
{
    TestFolder place;
    const CString base = place(u"norvale/");
    place.WriteFile(u"norvale/tmp0001.lock", "the author's");

    const CString made = CreateLockedFolder(base, kPattern, 1, 9999, nullptr);

    EXPECT_EQ(base + u"tmp0002/", made);
    EXPECT_FALSE(PathExists(base + u"tmp0001"));
    EXPECT_EQ("the author's", place.ReadFile(u"norvale/tmp0001.lock"));
    DeleteLockedFolder(made);
}

// A process making its folder holds the base shared from before the folder
// until its lock is in place: a sweep meanwhile leaves everything alone.
TEST(LockedFolderTest, NothingIsSweptWhileAnotherProcessMakesItsFolder)
{
    TestFolder place;
    const CString base = place(u"norvale/");
    ASSERT_TRUE(CreateDirectory(base));
    {
        OtherRun killed(base, false);
    }
    place.WriteFile(u"norvale/tmp0001/half.txt", "left by a killed run");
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
