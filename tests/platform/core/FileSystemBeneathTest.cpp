// Operations inside a folder the program owns: crafted folders holding
// links (to files, to folders, to a read-only file) and a hard link to a
// file outside, hostile names, and what must stay untouched outside.

#include "platform/core/CStdioFile.h"
#include "platform/core/FileSystem.h"

#include "support/TestFolder.h"
#include "support/TreeSnapshot.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A crafted owned folder: plain entries beside links that lead outside.
class Beneath : public WithTestFolder {
protected:
    // Builds two sibling trees, "own" for the operations and "outside" for what they must not
    // touch. The snapshot comes last, so it holds the state after the chmod and the hard link.
    void SetUp() override
    {
        folder.WriteFile(u"outside/secret.txt", "SECRET");
        folder.WriteFile(u"outside/readonly.txt", "READ ONLY");
        folder.WriteFile(u"outside/dir/a.txt", "outside a");
        ASSERT_EQ(0, ::chmod(Native(u"outside/readonly.txt").c_str(), 0444));
        folder.WriteFile(u"own/plain.txt", "plain");
        folder.WriteFile(u"own/sub/inner.txt", "inner");
        Link(u"outside/secret.txt", u"own/linkfile");
        Link(u"outside/dir", u"own/linkdir");
        Link(u"outside/readonly.txt", u"own/ro-link");
        // A symbolic link may name a target that does not exist. Opening this one for writing and
        // following it would create outside/missing.
        Link(u"outside/missing", u"own/dangling");
        // A hard link is no link to follow: both names are the same regular file, and just its
        // link count of 2 tells that another name exists.
        ASSERT_EQ(0, ::link(Native(u"outside/secret.txt").c_str(), Native(u"own/hard.txt").c_str()));
        outside = TreeSnapshot(folder(u"outside"));
    }

    std::string Native(const char16_t* relative) const { return NativePath(folder(relative)); }
    // A failed ASSERT leaves this helper alone; the calling function carries on after it.
    void Link(const char16_t* target, const char16_t* link) const
    {
        ASSERT_EQ(0, ::symlink(Native(target).c_str(), Native(link).c_str()));
    }
    // The trailing slash lets the tests append a name directly, as in Own() + u"plain.txt".
    CString Own() const { return folder(u"own/"); }

    std::map<std::string, std::string> outside;
};

// No OutputFolderScope is open here, and writing to the hard link is refused outright. Inside a
// scope the same write replaces the name, as a later test shows.
TEST_F(Beneath, EveryOperationRefusesLinksAndHostileNames)
{
    struct Case {
        const char* what;
        std::function<BOOL()> run;
        DWORD error;  // ERROR_SUCCESS: the operation succeeds
    };
    const CString own = Own();
    // Both lambdas capture by value, because the inner one runs from the table after the name's
    // temporary CString is gone.
    const auto writes = [own](const CString& name) {
        return [own, name]() -> BOOL {
            CStdioFile file;
            if (!file.OpenBeneath(own, name, "wb"))
                return FALSE;
            std::fputs("written", file.GetStream());
            // The result of closing is the result of the case, so a write that fails when the file
            // is closed counts as failed.
            return file.Close();
        };
    };
    const auto reads = [own](const CString& name) {
        return [own, name]() -> BOOL {
            FILE* file = OpenFileBeneath(own, name, "rb");
            if (file)
                std::fclose(file);
            return file != nullptr;
        };
    };
    // The cases share one folder and run in this order: plain.txt is written, made writable,
    // copied over and used as a source before a late case deletes it. Names that are malformed or
    // lead upwards give ERROR_INVALID_NAME, links of both sorts ERROR_CANT_RESOLVE_FILENAME, and a
    // folder opened as a file ERROR_ACCESS_DENIED.
    const Case cases[] = {
        {"write a plain file", writes(u"plain.txt"), ERROR_SUCCESS},
        {"write a new file in a folder", writes(u"sub/new.txt"), ERROR_SUCCESS},
        {"write through a file link", writes(u"linkfile"), ERROR_CANT_RESOLVE_FILENAME},
        {"write through a dangling link", writes(u"dangling"), ERROR_CANT_RESOLVE_FILENAME},
        {"write into a linked folder", writes(u"linkdir/a.txt"), ERROR_CANT_RESOLVE_FILENAME},
        {"write a new file in a linked folder", writes(u"linkdir/new.txt"), ERROR_CANT_RESOLVE_FILENAME},
        {"write a hard link", writes(u"hard.txt"), ERROR_CANT_RESOLVE_FILENAME},
        {"write a folder", writes(u"sub"), ERROR_ACCESS_DENIED},
        {"write up and out", writes(u"../outside/secret.txt"), ERROR_INVALID_NAME},
        {"write an absolute name", writes(u"/tmp/x"), ERROR_INVALID_NAME},
        {"write an empty level", writes(u"sub//x"), ERROR_INVALID_NAME},
        {"write a name with NUL", writes(CString(std::u16string(u"a\0b", 3))), ERROR_INVALID_NAME},
        {"read a plain file", reads(u"sub/inner.txt"), ERROR_SUCCESS},
        {"read through a file link", reads(u"linkfile"), ERROR_CANT_RESOLVE_FILENAME},
        {"read in a linked folder", reads(u"linkdir/a.txt"), ERROR_CANT_RESOLVE_FILENAME},
        {"read a hard link", reads(u"hard.txt"), ERROR_CANT_RESOLVE_FILENAME},
        {"make a folder", [own] { return CreateFolderBeneath(own, u"sub/made"); }, ERROR_SUCCESS},
        {"make an existing folder", [own] { return CreateFolderBeneath(own, u"sub"); }, ERROR_SUCCESS},
        {"make a folder in a linked one", [own] { return CreateFolderBeneath(own, u"linkdir/made"); },
         ERROR_CANT_RESOLVE_FILENAME},
        {"make a folder where a link is", [own] { return CreateFolderBeneath(own, u"linkdir"); },
         ERROR_CANT_RESOLVE_FILENAME},
        {"check a folder", [own] { return CheckFolderBeneath(own, u"sub/"); }, ERROR_SUCCESS},
        {"check a linked folder", [own] { return CheckFolderBeneath(own, u"linkdir/"); }, ERROR_CANT_RESOLVE_FILENAME},
        {"delete a link", [own] { return DeleteFileBeneath(own, u"linkfile"); }, ERROR_CANT_RESOLVE_FILENAME},
        {"delete in a linked folder", [own] { return DeleteFileBeneath(own, u"linkdir/a.txt"); },
         ERROR_CANT_RESOLVE_FILENAME},
        {"make a plain file writable",
         [own] { return SetFileAttributesBeneath(own, u"plain.txt", FILE_ATTRIBUTE_NORMAL); }, ERROR_SUCCESS},
        {"make a linked read-only file writable",
         [own] { return SetFileAttributesBeneath(own, u"ro-link", FILE_ATTRIBUTE_NORMAL); },
         ERROR_CANT_RESOLVE_FILENAME},
        {"make a hard link read-only",
         [own] { return SetFileAttributesBeneath(own, u"hard.txt", FILE_ATTRIBUTE_READONLY); },
         ERROR_CANT_RESOLVE_FILENAME},
        {"copy over a plain file", [own] { return CopyFileBeneath(own, u"sub/inner.txt", own, u"plain.txt"); },
         ERROR_SUCCESS},
        {"copy over a link", [own] { return CopyFileBeneath(own, u"plain.txt", own, u"ro-link"); },
         ERROR_CANT_RESOLVE_FILENAME},
        {"copy into a linked folder", [own] { return CopyFileBeneath(own, u"plain.txt", own, u"linkdir/b.txt"); },
         ERROR_CANT_RESOLVE_FILENAME},
        {"copy from a link", [own] { return CopyFileBeneath(own, u"linkfile", own, u"stolen.txt"); },
         ERROR_CANT_RESOLVE_FILENAME},
        {"delete a plain file", [own] { return DeleteFileBeneath(own, u"plain.txt"); }, ERROR_SUCCESS},
        {"copy a missing file", [own] { return CopyFileBeneath(own, u"none.txt", own, u"copy.txt"); },
         ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects this code, so a result left over from the case before cannot pass. It
        // also means that an operation that succeeds has to set ERROR_SUCCESS itself.
        SetLastError(ERROR_GEN_FAILURE);
        const BOOL done = c.run();
        // A BOOL is true for any nonzero value, so it is compared with FALSE and not with TRUE.
        EXPECT_EQ(c.error == ERROR_SUCCESS, done != FALSE);
        EXPECT_EQ(c.error, GetLastError());
    }
    EXPECT_EQ(outside, TreeSnapshot(folder(u"outside")));
    // The refused copy from a link must not leave a target behind, not even an empty one.
    EXPECT_FALSE(PathExists(Own() + u"stolen.txt"));
}

TEST_F(Beneath, ACopyIsWritableAndReplacesAReadOnlyFile)
{
    folder.WriteFile(u"own/target.txt", "old");
    ASSERT_TRUE(SetFileAttributes(Own() + u"target.txt", FILE_ATTRIBUTE_READONLY));
    // Source and target are both read-only: the target must not stop the copy, and the source must
    // not pass its state on to it.
    ASSERT_TRUE(SetFileAttributes(Own() + u"plain.txt", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CopyFileBeneath(Own(), u"plain.txt", Own(), u"target.txt"));
    EXPECT_EQ("plain", folder.ReadFile(u"own/target.txt"));
    EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributes(Own() + u"target.txt"));
}

TEST_F(Beneath, AFolderIsListedByNameWithoutFollowingItsLinks)
{
    std::vector<FolderEntry> entries;
    // An empty name stands for the root folder itself.
    ASSERT_TRUE(ListFolderBeneath(Own(), CString(), entries));
    std::string listed;
    // The kind indexes the letters directly, so the test relies on the values 0 to 3 meaning file,
    // folder, link and other in that order. Reordering the enumeration would change the letters.
    for (const FolderEntry& entry : entries)
        listed += entry.name.ToUtf8() + "=" + "FDLO"[entry.kind] + " ";
    // The hard link is listed as F, since by its type it is an ordinary file. The expected order
    // is by name, not by kind.
    EXPECT_EQ("dangling=L hard.txt=F linkdir=L linkfile=L plain.txt=F ro-link=L sub=D ", listed);
    // Counting from 0, entry 4 is plain.txt, whose text "plain" is 5 bytes long.
    EXPECT_EQ(5, entries[4].length);

    EXPECT_FALSE(ListFolderBeneath(Own(), u"linkdir/", entries));
    EXPECT_EQ(ERROR_CANT_RESOLVE_FILENAME, GetLastError());
}

// A file that has a second name elsewhere, below an output folder: a whole
// new file takes this name by a rename and the other name keeps its bytes;
// a change in place is refused.
TEST_F(Beneath, AFileWithASecondNameIsReplacedNeverWrittenThrough)
{
    struct Case {
        const char* what;
        std::function<BOOL()> run;
        // Whether the operation itself reports success.
        bool done;
        bool replaced;   // this name is a new file of its own afterwards
    };
    const CString own = Own();
    const CString source = folder(u"outside/dir/a.txt");
    // The name is relative, so these cases depend on the current folder being set to own before
    // they run.
    const auto opens = [](const char* mode) {
        return [mode]() -> BOOL {
            FILE* file = OpenFile(u"hard.txt", mode);
            if (file) {
                std::fputs("written", file);
                std::fclose(file);
            }
            return file != nullptr;
        };
    };
    // What decides is whether the old file has to be kept. "wb" and the copies supply all the
    // bytes, so a new file can take the name. "ab" and "r+b" build on the old bytes, and a new
    // read-only state would show under both names, so these are refused. Making the file writable
    // succeeds because it already is, and the name stays linked.
    const Case cases[] = {
        {"write it anew", opens("wb"), true, true},
        {"copy over it", [source] { return CopyFile(source, u"hard.txt", FALSE); }, true, true},
        {"copy beneath over it", [own] { return CopyFileBeneath(own, u"plain.txt", own, u"hard.txt"); }, true, true},
        {"make it writable, as it is", [] { return SetFileAttributes(u"hard.txt", FILE_ATTRIBUTE_NORMAL); }, true,
         false},
        {"make it read-only", [] { return SetFileAttributes(u"hard.txt", FILE_ATTRIBUTE_READONLY); }, false, false},
        {"append to it", opens("ab"), false, false},
        {"update it", opens("r+b"), false, false},
    };
    const CString start = GetCurrentDirectory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have turned this name into a file of its own. Removing it and
        // linking again gives each case a file with two names; the removal takes away this name,
        // not the bytes outside.
        DeleteFile(own + u"hard.txt");
        ASSERT_EQ(0, ::link(Native(u"outside/secret.txt").c_str(), Native(u"own/hard.txt").c_str()));
        {
            // The inner block ends the scope before the checks below look at the files.
            OutputFolderScope scope(own);
            ASSERT_TRUE(SetCurrentDirectory(own));
            EXPECT_EQ(c.done, c.run() != FALSE);
            SetCurrentDirectory(start);
        }
        // A write through the shared file would show here as "written" or as the text of the
        // copied source.
        EXPECT_EQ("SECRET", folder.ReadFile(u"outside/secret.txt"));
        // FindLinkBeneath returns an empty string once the name has a file of its own. After a
        // refused append it still returns the path of hard.txt.
        EXPECT_EQ(c.replaced ? CString() : own + u"hard.txt", FindLinkBeneath(own, u"hard.txt"));
    }
    // Both names share one set of permission bits, so the refused read-only case would have shown
    // up on the outside name.
    EXPECT_EQ(GetFileAttributes(folder(u"outside/secret.txt")), FILE_ATTRIBUTE_NORMAL);
}

// A read-only file below an output folder, with a second name or without,
// the user's or another's: a file the run writes anew or copies there
// replaces it whole, for every user alike (the folder, which takes the new
// file, decides), and its other name keeps its bytes and its state.
TEST_F(Beneath, AReadOnlyFileIsReplacedWholeForEveryUser)
{
    const CString site = folder(u"site/");
    const CString source = folder(u"outside/dir/a.txt");
    // Both cases leave the text "outside a" in page.htm, so one check after the child has ended
    // serves for either.
    const struct {
        const char* what;
        std::function<BOOL()> run;
    } cases[] = {
        {"copy over it", [source] { return CopyFile(source, u"page.htm", FALSE); }},
        {"write it anew",
         [] {
             // The relative name works because the child enters the site folder through the scope
             // before it runs the case.
             FILE* file = OpenFile(u"page.htm", "wb");
             if (file) {
                 std::fputs("outside a", file);
                 std::fclose(file);
             }
             return file != nullptr;
         }},
    };
    constexpr uid_t kOtherUser = 65534;
    // Another user reaches the test's folder through folders only their
    // owner may enter: those of the test's own are opened for passing.
    for (CString up = folder.Path(); up.GetLength() > 1; up = up.Left(up.Left(up.GetLength() - 1).ReverseFind(u'/') + 1)) {
        // The loop drops one level a turn: "/a/b/" loses its slash, and the cut after the last
        // remaining slash leaves "/a/". It ends at "/", whose length is 1.
        struct stat st {};
        // Three conditions limit what is changed: the folder belongs to this user, others cannot
        // pass through it yet, and its path contains the test's own name. The bits 0011 add
        // passage for group and others without letting them list the folder.
        if (::stat(NativePath(up).c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 0001) == 0 &&
            NativePath(up).find("lxr-test") != std::string::npos)
            ::chmod(NativePath(up).c_str(), st.st_mode | 0011);
    }
    // Two users, with and without a second name, and two ways to write make eight rounds.
    for (const bool otherUser : {false, true}) {
        for (const bool secondName : {false, true}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << c.what << (secondName ? ", with a second name" : "")
                                                << (otherUser ? ", as another user" : ""));
                // A successful round has replaced page.htm, so both folders are built anew for the
                // next one.
                DeleteTree(folder(u"site"));
                DeleteTree(folder(u"backup"));
                folder.WriteFile(u"site/page.htm", "old page");
                // This file is here so that the backup folder exists before a second name is
                // linked into it.
                folder.WriteFile(u"backup/.keep", "");
                if (secondName)
                    ASSERT_EQ(0, ::link(Native(u"site/page.htm").c_str(), Native(u"backup/page.htm").c_str()));
                // The mode belongs to the file and not to the name, so this makes the name in
                // backup read-only too.
                ASSERT_EQ(0, ::chmod(Native(u"site/page.htm").c_str(), 0444));
                // Replacing a name needs write permission on the folder, not on the file. The
                // other user gets it here through the bits for others.
                ASSERT_EQ(0, ::chmod(Native(u"site").c_str(), 0777));
                // The source folder and file are opened for reading explicitly, so the other user
                // can copy from them whatever the umask was.
                ASSERT_EQ(0, ::chmod(Native(u"outside/dir").c_str(), 0755));
                ASSERT_EQ(0, ::chmod(Native(u"outside/dir/a.txt").c_str(), 0644));
                // A process that has given up root with setuid cannot take it back, so a child
                // does it. The change of current folder and the scope stay in the child as well.
                const pid_t child = ::fork();
                if (child == 0) {
                    // The group has to change first, because setgid would fail once the user is no
                    // longer root. Without root at the start the child ends with 77, which the
                    // parent takes as a skip.
                    if (otherUser && (::geteuid() != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0))
                        ::_exit(77);
                    // Even with the new identity a folder further up may bar the way, so the child
                    // first checks that it can enter and write the site folder. If it cannot, the
                    // round is skipped and not failed.
                    if (::access(NativePath(site).c_str(), W_OK | X_OK) != 0)
                        ::_exit(77);
                    // The child leaves by _exit, which runs no destructors and no exit handlers.
                    // Its copy of the test's folder object therefore cleans nothing up, and output
                    // buffered before the fork is not printed twice.
                    const OutputFolderScope scope(site);
                    ::_exit(scope.Enter() && c.run() ? 0 : 1);
                }
                int status = 0;
                ::waitpid(child, &status, 0);
                // Run by an ordinary user, the four rounds for another user end here, and the loop
                // goes on to the next one.
                if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
                    std::printf("another user cannot be played here: skipped\n");
                    continue;
                }
                // A child killed by a signal has not exited normally, so a crash fails the test
                // too.
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
                EXPECT_EQ("outside a", folder.ReadFile(u"site/page.htm"));
                if (secondName) {
                    EXPECT_EQ("old page", folder.ReadFile(u"backup/page.htm"));
                    struct stat st {};
                    ASSERT_EQ(0, ::stat(Native(u"backup/page.htm").c_str(), &st));
                    // The old file keeps its mode and is down to one link: page.htm in site now
                    // names a different file. Had the old file been rewritten in place, the count
                    // would still be 2.
                    EXPECT_EQ(0444u, st.st_mode & 0777);
                    EXPECT_EQ(1u, st.st_nlink);
                }
            }
        }
    }
}

TEST_F(Beneath, AnOutputFolderNamesItsFirstLinkAtAnyDepth)
{
    // The folder holds several links, and the expected answer is the first by name. The scope is a
    // temporary that ends with this statement, so the scopes in this test do not overlap.
    EXPECT_EQ(Own() + u"dangling", OutputFolderScope(Own()).FindLink());
    folder.WriteFile(u"site/a/b/page.htm", "page");
    folder.WriteFile(u"site/z.htm", "page");
    // An empty string means that no link was found.
    EXPECT_EQ(CString(), OutputFolderScope(folder(u"site/")).FindLink());
    // The link lies two folders down, beside an ordinary file, so the search has to descend to
    // find it.
    Link(u"outside/secret.txt", u"site/a/b/c.htm");
    EXPECT_EQ(folder(u"site/a/b/c.htm"), OutputFolderScope(folder(u"site/")).FindLink());
}

TEST_F(Beneath, TheLinkOnTheWayIsNamed)
{
    const CString own = Own();
    // The answer ends at the link itself, without the rest of the path or a trailing slash.
    EXPECT_EQ(own + u"linkdir", FindLinkBeneath(own, u"linkdir/a.txt"));
    EXPECT_EQ(own + u"linkdir", FindLinkBeneath(own, u"linkdir/"));
    EXPECT_EQ(own + u"hard.txt", FindLinkBeneath(own, u"hard.txt"));
    EXPECT_EQ(CString(), FindLinkBeneath(own, u"sub/inner.txt"));
    // A missing level also gives an empty string, so an empty answer does not say that the path
    // exists.
    EXPECT_EQ(CString(), FindLinkBeneath(own, u"missing/x"));
}

// Another process renames the output folder while the scope lives and puts
// a link in its place. Every call given the folder's old path, or a path
// relative to the folder entered, reaches the folder where it now is; the
// place the link names does not change.
TEST_F(Beneath, AMovedOutputFolderIsReachedWhereItNowIs)
{
    struct Case {
        const char* what;
        // Receives the folder's old path, which by then leads through a link to the decoy.
        std::function<BOOL(const CString& site)> run;
        const char16_t* made;   // in the moved folder afterwards, or null
    };
    const CString source = folder(u"outside/dir/a.txt");
    // A name that starts with a slash is used as it is; any other is put below the old path. The
    // names in this table are all of the second sort.
    const auto writes = [](const CString& name, const char* mode) {
        return [name, mode](const CString& site) -> BOOL {
            FILE* file = OpenFile(name[0] == u'/' ? name : site + name, mode);
            if (file) {
                std::fputs("written", file);
                std::fclose(file);
            }
            return file != nullptr;
        };
    };
    const Case cases[] = {
        {"write a file anew", writes(u"new.htm", "wb"), u"new.htm"},
        {"append to a file", writes(u"kept.htm", "ab"), u"kept.htm"},
        {"copy a file", [source](const CString& site) { return CopyFile(source, site + u"copy.txt", FALSE); },
         u"copy.txt"},
        {"copy a file beneath it",
         [source, this](const CString& site) {
             // Here the source root lies outside the scope's folder, while the destination root is
             // the old path that the scope has to map to the moved folder.
             return CopyFileBeneath(folder(u"outside/dir/"), u"a.txt", site, u"sub/copy.txt");
         },
         u"sub/copy.txt"},
        {"make a folder", [](const CString& site) { return CreateDirectory(site + u"made"); }, u"made"},
        {"rename a file into it",
         [this](const CString& site) { return MoveFile(folder(u"tmp/moved.txt"), site + u"moved.txt"); },
         u"moved.txt"},
        {"rename a file of it over another",
         [](const CString& site) { return ReplaceFile(site + u"kept.htm", site + u"sub/replaced.htm"); },
         u"sub/replaced.htm"},
        {"delete a file",
         [this](const CString& site) {
             // The decoy has a gone.htm too, so success alone proves little; the one in the moved
             // folder must be gone.
             return DeleteFile(site + u"gone.htm") && !PathExists(folder(u"moved/gone.htm"));
         },
         nullptr},
        {"make a file read-only",
         [](const CString& site) { return SetFileAttributes(site + u"kept.htm", FILE_ATTRIBUTE_READONLY); },
         u"kept.htm"},
        {"list it",
         [](const CString& site) {
             // The real sub holds just inner.htm, while the decoy's also holds other.htm. A count
             // of 1 therefore shows which of the two was listed.
             std::vector<FolderEntry> entries;
             return ListFolderBeneath(site, u"sub/", entries) && entries.size() == 1;
         },
         nullptr},
        // The held folder itself, listed more than once in a run.
        {"list its top twice",
         [](const CString& site) {
             // If both listings shared one read position in the folder, the second would come back
             // empty. The three entries are gone.htm, kept.htm and sub.
             std::vector<FolderEntry> first;
             std::vector<FolderEntry> second;
             return ListFolderBeneath(site, CString(), first) && ListFolderBeneath(site, CString(), second) &&
                    first.size() == 3 && second.size() == 3;
         },
         nullptr},
    };
    const CString start = GetCurrentDirectory();
    const CString site = folder(u"site/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteTree(folder(u"site"));
        DeleteTree(folder(u"moved"));
        DeleteTree(folder(u"decoy"));
        folder.WriteFile(u"tmp/moved.txt", "moved");
        // Both folders get the same names, so a call that wrongly followed the link would find its
        // file and succeed. The snapshot of the decoy is what gives it away.
        for (const char* root : {"site/", "decoy/"}) {
            for (const char* name : {"kept.htm", "gone.htm", "sub/inner.htm"})
                folder.WriteFile(CString::FromUtf8(std::string(root) + name), "old");
        }
        folder.WriteFile(u"decoy/sub/other.htm", "the other copy's");
        // Taken once the decoy is complete and before the scope opens, so any later difference
        // comes from the calls under test.
        const auto decoy = TreeSnapshot(folder(u"decoy"));
        {
            OutputFolderScope scope(site);
            // The folder is entered while its path still leads to it. After the two steps below,
            // the same path would lead to the decoy.
            ASSERT_TRUE(scope.Enter());
            ASSERT_EQ(0, ::rename(Native(u"site").c_str(), Native(u"moved").c_str()));
            ASSERT_EQ(0, ::symlink(Native(u"decoy").c_str(), Native(u"site").c_str()));
            EXPECT_TRUE(c.run(site));
            // A relative name has to land in the folder entered, wherever it has been moved since.
            FILE* relative = OpenFile(u"relative.htm", "wb");
            ASSERT_NE(nullptr, relative);
            std::fclose(relative);
            // Steps back out of the moved folder, which the next round deletes.
            SetCurrentDirectory(start);
        }
        EXPECT_EQ(decoy, TreeSnapshot(folder(u"decoy")));
        EXPECT_TRUE(PathExists(folder(u"moved/relative.htm")));
        // Cases that create nothing, or check their effect themselves, have null here.
        if (c.made)
            EXPECT_TRUE(PathExists(folder(u"moved/") + c.made));
        ::unlink(Native(u"site").c_str());
    }
}

// What a refusal met is kept as it was met: put back or gone by the time
// the run tells it, a link is still told as a link, a second name as one.
TEST_F(Beneath, ARefusalIsToldAsItWasMet)
{
    struct Case {
        const char* what;
        const char16_t* written;    // appended to, below the folder
        std::function<void()> undo; // after the refusal
        // The name below the folder that the scope has to report, which may be shorter than the
        // one opened: linkdir for linkdir/new.txt.
        const char16_t* named;
        // False for a second name, which is refused without being a symbolic link.
        bool link;
    };
    const Case cases[] = {
        {"a folder put back in place of its link", u"linkdir/new.txt",
         [this] {
             ::unlink(Native(u"own/linkdir").c_str());
             ::mkdir(Native(u"own/linkdir").c_str(), 0755);
         },
         u"linkdir", true},
        {"a file link removed", u"linkfile", [this] { ::unlink(Native(u"own/linkfile").c_str()); }, u"linkfile",
         true},
        {"a second name that lost its other name", u"hard.txt",
         [this] { ::unlink(Native(u"outside/secret.txt").c_str()); }, u"hard.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A scope of its own for each case, so a refusal kept from the case before cannot answer
        // for this one.
        OutputFolderScope scope(Own());
        // Appending is used because "wb" would not be refused for hard.txt: it would give the name
        // a new file.
        EXPECT_EQ(nullptr, OpenFile(Own() + c.written, "ab"));
        c.undo();
        // By now the disk no longer shows the reason: linkdir is a real folder, linkfile is gone
        // and hard.txt has one name left. A fresh look could not give these answers, so they have
        // to come from what was kept at the refusal.
        EXPECT_EQ(Own() + c.named, scope.RefusedLink());
        EXPECT_EQ(c.link, scope.RefusedIsLink());
    }
}

} // namespace

// The plain file calls inside an output folder's scope: paths below the
// folder, relative to the current folder or absolute, are walked without
// following a link; the first link refused is kept; a path elsewhere is
// used as it is.
TEST_F(Beneath, OutputFolderScopeRefusesLinksToThePlainCalls)
{
    struct Case {
        const char* what;
        std::function<BOOL()> run;
        bool done;
    };
    const CString start = GetCurrentDirectory();
    const CString own = Own();
    const CString source = folder(u"outside/dir/a.txt");
    // These two files lie outside the scope's folder and serve as sources for the rename and the
    // replacement, so what is refused there is the linked destination.
    folder.WriteFile(u"tmp/moved.txt", "moved");
    folder.WriteFile(u"tmp/replaced.txt", "replaced");
    const auto opens = [](const CString& path, const char* mode) {
        return [path, mode]() -> BOOL {
            FILE* file = OpenFile(path, mode);
            if (file) {
                std::fputs("written", file);
                std::fclose(file);
            }
            return file != nullptr;
        };
    };
    // The first refusal in this order is the write to linkfile, and the check of RefusedLink after
    // the loop relies on that. Reading through the link is refused as well as writing, and
    // "./linkdir" shows that a leading dot does not hide a link.
    const Case cases[] = {
        {"write a plain file", opens(u"plain.txt", "wb"), true},
        {"write a plain file by its full path", opens(own + u"sub/inner.txt", "wb"), true},
        {"write through a file link", opens(u"linkfile", "wb"), false},
        {"write through a dangling link", opens(u"dangling", "w"), false},
        {"write into a linked folder", opens(u"./linkdir/new.txt", "wb"), false},
        {"write through a link by its full path", opens(own + u"linkdir/a.txt", "wb"), false},
        {"append through a file link", opens(u"linkfile", "ab"), false},
        {"update through a file link", opens(u"linkfile", "r+b"), false},
        {"read through a file link", opens(u"linkfile", "rb"), false},
        {"append to a plain file", opens(u"plain.txt", "ab"), true},
        {"write outside the folder", opens(folder(u"tmp/free.txt"), "wb"), true},
        {"copy into a linked folder", [source] { return CopyFile(source, u"linkdir/b.txt", FALSE); }, false},
        {"copy over a file link", [source] { return CopyFile(source, u"linkfile", FALSE); }, false},
        {"copy over a plain file", [source] { return CopyFile(source, u"plain.txt", FALSE); }, true},
        {"make a folder in a linked one", [] { return CreateDirectory(u"linkdir/made"); }, false},
        {"make a folder", [] { return CreateDirectory(u"made"); }, true},
        {"delete in a linked folder", [] { return DeleteFile(u"linkdir/a.txt"); }, false},
        {"rename into a linked folder", [this] { return MoveFile(folder(u"tmp/moved.txt"), u"linkdir/m.txt"); },
         false},
        {"replace in a linked folder",
         [this] { return ReplaceFile(folder(u"tmp/replaced.txt"), u"linkdir/a.txt"); }, false},
        {"make a linked read-only file writable",
         [] { return SetFileAttributes(u"ro-link", FILE_ATTRIBUTE_NORMAL); }, false},
        {"copy beneath a linked folder given as the root",
         [own] { return CopyFileBeneath(own, u"plain.txt", own + u"linkdir/", u"b.txt"); }, false},
        {"make a folder beneath a linked folder given as the root",
         [own] { return CreateDirectory(own + u"linkdir/made"); }, false},
    };
    {
        OutputFolderScope scope(own);
        // The short names in the table are relative to this folder; the entries built from own or
        // folder() give full paths.
        ASSERT_TRUE(SetCurrentDirectory(own));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(c.done, c.run() != FALSE);
        }
        SetCurrentDirectory(start);
        // Later cases are refused at linkdir and ro-link, yet the scope still names the first link
        // it met.
        EXPECT_EQ(own + u"linkfile", scope.RefusedLink());
    }
    // With the block left, no scope is current, so the checks below use the paths as they are.
    EXPECT_EQ(nullptr, OutputFolderScope::Current());
    EXPECT_EQ(outside, TreeSnapshot(folder(u"outside")));
    // The scope limits what happens below its own folder; a write to a path elsewhere goes through
    // unchanged.
    EXPECT_EQ("written", folder.ReadFile(u"tmp/free.txt"));
    EXPECT_TRUE(PathExists(own + u"made"));
}
