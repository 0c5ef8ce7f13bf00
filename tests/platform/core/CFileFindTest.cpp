/*
 * Runs CFileFind over a small folder tree built anew for each test and checks the names,
 * attributes and error codes it reports. A search has two steps: FindFile starts it, and
 * FindNextFile must be called before the first entry can be queried. The last test needs no folder
 * and feeds name and pattern pairs straight to the matcher.
 */
#include "platform/core/CFileFind.h"

#include "platform/core/FileSystem.h"

#include "support/TestFolder.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FolderSearch : public WithTestFolder {
protected:
    void SetUp() override
    {
        // With ".", ".." and the link made below, list has eight entries. Each file is five bytes
        // long.
        for (const char16_t* name : {u"list/b.txt", u"list/A.TXT", u"list/c.htm", u"list/noext", u"list/sub/x.txt"}) {
            folder.WriteFile(name, "12345");
        }
        // The link points to a folder, so the tests can tell whether a search reports the link
        // itself or its target.
        ASSERT_EQ(::symlink(NativePath(folder(u"list/sub")).c_str(), NativePath(folder(u"list/link")).c_str()), 0);
    }

    // The names the usual search loop visits, in order.
    std::vector<std::string> Names(const CString& pattern)
    {
        std::vector<std::string> names;
        CFileFind finder;
        BOOL more = finder.FindFile(pattern);
        while (more) {
            // The result says whether another entry follows, not whether this one is valid. The
            // name is therefore taken even when FALSE comes back; testing first would lose the
            // last entry.
            more = finder.FindNextFile();
            names.push_back(NativePath(finder.GetFileName()));
        }
        return names;
    }
};

TEST_F(FolderSearch, WildcardsMatchWithoutRegardToCase)
{
    using List = std::vector<std::string>;
    struct Case {
        const char16_t* pattern;
        List names;
    };
    // "*.*" also finds names without a dot, and "noext.*" finds noext. The order of the names is
    // part of the expectation.
    const Case cases[] = {
        {u"*.txt", {"A.TXT", "b.txt"}},
        {u"*.*", {".", "..", "A.TXT", "b.txt", "c.htm", "link", "noext", "sub"}},
        {u"*", {".", "..", "A.TXT", "b.txt", "c.htm", "link", "noext", "sub"}},
        {u"?.htm", {"c.htm"}},
        {u"B.TXT", {"b.txt"}},
        {u"no*", {"noext"}},
        {u"noext.*", {"noext"}},
        {u"*.gif", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Names(folder(u"list/") + c.pattern), c.names) << NativePath(c.pattern);
    }
}

TEST_F(FolderSearch, ReportsEachEntry)
{
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(folder(u"list/*.*")));
    int seen = 0;
    BOOL more = TRUE;
    while (more) {
        more = finder.FindNextFile();
        ++seen;
        const CString name = finder.GetFileName();
        EXPECT_EQ(finder.GetFilePath(), folder(u"list/") + name);
        EXPECT_EQ(finder.IsDots(), name == u"." || name == u"..");
        // The link must not count as a directory although its target is one.
        EXPECT_EQ(finder.IsDirectory(), finder.IsDots() || name == u"sub") << NativePath(name);
        EXPECT_EQ(finder.IsSymbolicLink(), name == u"link");
        if (name == u"b.txt") {
            EXPECT_EQ(finder.GetLength(), 5);
        }
    }
    EXPECT_EQ(seen, 8);
    // Set by the last FindNextFile. The queries made after it in the loop must leave the error
    // code alone.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
}

TEST_F(FolderSearch, FailuresAndEmptySearches)
{
    CFileFind finder;
    EXPECT_FALSE(finder.FindFile(folder(u"list/*.gif")));
    // A folder without a match and a missing folder give different codes, so callers can tell them
    // apart.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(finder.FindFile(folder(u"none/*.*")));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    // A pattern that ends in a slash has no name to match.
    EXPECT_FALSE(finder.FindFile(folder(u"list/")));
    // After a failed search the queries give empty answers instead of those of an earlier entry.
    EXPECT_TRUE(finder.GetFileName().IsEmpty());
    EXPECT_FALSE(finder.IsDirectory());

    // An empty folder still yields "." and "..": that is how a search tells
    // an existing folder from a missing one.
    CreateDirectory(folder(u"empty"));
    EXPECT_TRUE(finder.FindFile(folder(u"empty/*.*")));
}

TEST_F(FolderSearch, RelativePatternSearchesTheCurrentFolder)
{
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    const CString before = GetCurrentDirectory();
    ASSERT_TRUE(SetCurrentDirectory(folder(u"list/sub")));
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(u"*.txt"));
    finder.FindNextFile();
    // A pattern without a folder gives a path without one.
    EXPECT_EQ(finder.GetFilePath(), CString(u"x.txt"));
    SetCurrentDirectory(before);
}

TEST(Wildcard, MatchesLikeTheSystemSearch)
{
    struct Case {
        const char16_t* name;
        const char16_t* pattern;
        bool match;
    };
    // The star may stand for nothing, as in "ac" with "a*c", while "?" needs exactly one
    // character. In "abcbd" the second star has to take "cb" so that the d meets the end. Case is
    // ignored for accented letters too.
    const Case cases[] = {
        {u"abc", u"abc", true},   {u"ABC", u"abc", true},      {u"abc", u"ab", false},
        {u"abc", u"a*c", true},   {u"ac", u"a*c", true},       {u"abcbd", u"a*b*d", true},
        {u"abcbc", u"a*b*d", false}, {u"abc", u"a?c", true},   {u"ac", u"a?c", false},
        {u"a.b.c", u"*.c", true}, {u"noext", u"*.*", true},    {u"x", u"*", true},
        {u"", u"*", true},        {u"\u00E9t\u00E9", u"\u00C9T*", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.match) << NativePath(c.name) << " ~ " << NativePath(c.pattern);
    }
}

} // namespace
