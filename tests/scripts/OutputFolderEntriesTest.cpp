// lxr_generate into a folder that others have written to: a symbolic link
// there (to a page or a folder outside) stops the run before it writes
// anything, with one message that names the link; a page with a second name
// (a backup made with hard links) or a read-only one is replaced by the new
// page, the backup keeping its bytes.

#include "FolderFiles.h"
#include "SampleCourse.h"

#include "LxrTestPaths.h"
#include "platform/core/FileSystem.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file of the course's other/ folder, which a run copies into graphics/.
const std::string kOtherFile = "the course's keep.png";

// The entries below the folder, links not followed.
std::vector<std::string> EntriesBelow(const CString& root)
{
    std::vector<std::string> names;
    for (const auto& [name, state] : TreeSnapshot(root))
        names.push_back(name + " " + state.substr(0, state.find(':')));
    return names;
}

class OutputFolderEntries : public WithTestFolder {
protected:
    void SetUp() override
    {
        folder.WriteFile(u"course.lxt", ReadBytes(kSample + ".lxt"));
        folder.WriteFile(u"course.lxg", ReadBytes(kSample + ".lxg") + "*ELE 304 " + std::to_string(kOtherFile.size()) +
                                            "\nkeep.png\n" + kOtherFile + "\n");
    }

    struct Run {
        int status = -1;
        std::string messages;
    };

    Run Generate(const CString& site, const std::string& options = std::string()) const
    {
        const std::string command = std::string("'") + LXR_BIN_DIR + "/lxr_generate' '" +
                                    NativePath(folder(u"course.lxt")) + "' '" + NativePath(site) + "' " + options +
                                    " 2> '" + NativePath(folder(u"messages.txt")) + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status));
        return {WEXITSTATUS(status), folder.ReadFile(u"messages.txt")};
    }
};

TEST_F(OutputFolderEntries, ALinkStopsTheRunBeforeItWritesWithOneMessage)
{
    struct Case {
        const char* link;    // in the output folder
        const char* target;  // below outside/
    };
    const Case cases[] = {
        {"graphics", "pictures"},
        {"index.htm", "page.htm"},
        {"why01/00why01.htm", "page.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        fs::remove_all(NativePath(folder(u"site")));
        fs::remove_all(NativePath(folder(u"outside")));
        folder.WriteFile(u"outside/page.htm", "someone else's page");
        folder.WriteFile(u"outside/pictures/keep.png", "someone else's picture");
        folder.WriteFile(u"site/old.txt", "left in the output folder");
        const CString link = folder(u"site/") + CString::FromUtf8(c.link);
        fs::create_directories(fs::path(NativePath(link)).parent_path());
        ASSERT_EQ(0, ::symlink(NativePath(folder(u"outside/") + CString::FromUtf8(c.target)).c_str(),
                               NativePath(link).c_str()));
        const auto outside = TreeSnapshot(folder(u"outside"));
        const auto site = EntriesBelow(folder(u"site"));

        const Run run = Generate(folder(u"site"));

        EXPECT_EQ(1, run.status);
        EXPECT_EQ(outside, TreeSnapshot(folder(u"outside")));
        EXPECT_EQ(site, EntriesBelow(folder(u"site"))) << "nothing is written into the folder";
        EXPECT_TRUE(run.messages.ends_with("failed, 1 warning\n")) << run.messages;
        EXPECT_NE(std::string::npos, run.messages.find(NativePath(link) + " is a symbolic link")) << run.messages;
    }
}

TEST_F(OutputFolderEntries, APageWithASecondNameIsReplacedAndTheOtherNameKeepsItsBytes)
{
    const Run first = Generate(folder(u"site"));
    ASSERT_EQ(0, first.status) << first.messages;
    const std::string page = folder.ReadFile(u"site/index.htm");
    // An earlier site, each file with other bytes, and the backup a person
    // makes of it with `cp -al site site.bak`.
    const fs::path site = NativePath(folder(u"site"));
    for (const auto& [name, bytes] : FilesBelow(site))
        folder.WriteFile(CString::FromUtf8("site/" + name), bytes + "<!-- an earlier run -->\n");
    const fs::path backup = NativePath(folder(u"site.bak"));
    fs::copy(site, backup, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    const auto kept = FilesBelow(backup);

    const Run again = Generate(folder(u"site"));

    EXPECT_EQ(0, again.status) << again.messages;
    EXPECT_EQ(first.messages, again.messages);
    EXPECT_EQ(page, folder.ReadFile(u"site/index.htm"));
    EXPECT_EQ(kept, FilesBelow(backup));
    EXPECT_EQ(kOtherFile, folder.ReadFile(u"site/graphics/keep.png"));
}

// A read-only file of the site, with a second name or without: whatever the
// file (a copied picture, a theme picture, a page written once, a page
// placed at the end of the run, the printable version, the archive), the
// run replaces it with a whole new file, without a word, as it replaces
// every file of the site; the other name keeps its bytes and its state.
TEST_F(OutputFolderEntries, AReadOnlyFileOfTheSiteIsReplacedAlike)
{
    const struct {
        const char* options;
        std::vector<std::string> files;
    } cases[] = {
        {"", {"graphics/grip.png", "images/nextbtn0.png", "index.htm", "main.htm", "instr.htm", "map.htm"}},
        {"--print", {"print.htm"}},
        {"--zip", {"safe_lifting_at_work.zip"}},
    };
    for (const auto& c : cases) {
        fs::remove_all(NativePath(folder(u"site")));
        const Run first = Generate(folder(u"site"), c.options);
        ASSERT_EQ(0, first.status) << first.messages;
        for (const bool secondName : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.options << (secondName ? " with second names" : ""));
            fs::remove_all(NativePath(folder(u"backup")));
            fs::create_directories(NativePath(folder(u"backup")));
            std::map<std::string, std::string> fresh;
            for (const std::string& name : c.files) {
                const std::string file = NativePath(folder(u"site/") + CString::FromUtf8(name));
                fresh[name] = ReadBytes(file);
                fs::remove(file);
                folder.WriteFile(u"site/" + CString::FromUtf8(name), "an earlier run's " + name);
                if (secondName)
                    ASSERT_EQ(0, ::link(file.c_str(), (NativePath(folder(u"backup")) + "/" + fs::path(name).filename().string()).c_str()));
                ASSERT_EQ(0, ::chmod(file.c_str(), 0444));
            }

            const Run again = Generate(folder(u"site"), c.options);

            EXPECT_EQ(0, again.status) << again.messages;
            EXPECT_EQ(first.messages, again.messages);
            for (const std::string& name : c.files) {
                SCOPED_TRACE(name);
                const std::string now = folder.ReadFile(u"site/" + CString::FromUtf8(name));
                if (name.ends_with(".zip"))
                    EXPECT_TRUE(now.starts_with("PK\x03\x04")) << "not an archive";
                else
                    EXPECT_EQ(fresh[name], now);
                if (!secondName)
                    continue;
                const std::string other = NativePath(folder(u"backup")) + "/" + fs::path(name).filename().string();
                EXPECT_EQ("an earlier run's " + name, ReadBytes(other));
                struct stat st {};
                ASSERT_EQ(0, ::stat(other.c_str(), &st));
                EXPECT_EQ(0444u, st.st_mode & 0777);
            }
        }
    }
}

// ".." after a link is taken from where the link led, as the system takes
// it: the site lands there alone, whether or not a folder stands where the
// path would lead folded as text, and that folder is left as it was.
TEST_F(OutputFolderEntries, DotDotAfterALinkIsTakenAsTheSystemTakesIt)
{
    for (const bool textual : {false, true}) {
        SCOPED_TRACE(textual ? "a folder where the text leads" : "none there");
        for (const char16_t* made : {u"other", u"sib", u"ln"})
            fs::remove_all(NativePath(folder(made)));
        fs::create_directories(NativePath(folder(u"other/deep")));
        fs::create_directory_symlink(NativePath(folder(u"other/deep")), NativePath(folder(u"ln")));
        if (textual)
            folder.WriteFile(u"sib/notes.txt", "the author's");

        const Run run = Generate(folder(u"ln/../sib"));

        EXPECT_EQ(0, run.status) << run.messages;
        EXPECT_TRUE(run.messages.ends_with("done, 0 warnings\n")) << run.messages;
        EXPECT_TRUE(PathExists(folder(u"other/sib/index.htm")));
        if (textual) {
            EXPECT_EQ(1, std::distance(fs::directory_iterator(NativePath(folder(u"sib"))), fs::directory_iterator()));
            EXPECT_EQ("the author's", folder.ReadFile(u"sib/notes.txt"));
        } else {
            EXPECT_FALSE(PathExists(folder(u"sib")));
        }
    }
}

// A file where a chapter's folder goes: the folder that cannot be made is
// told once, though the side bar and the chapter's pages both ask for it.
TEST_F(OutputFolderEntries, AChapterFolderThatCannotBeMadeIsToldOnce)
{
    folder.WriteFile(u"site/lif02", "the author's file");

    const Run run = Generate(folder(u"site"));

    const std::string told = "The chapter folder cannot be made: ";
    std::size_t count = 0;
    for (std::size_t at = run.messages.find(told); at != std::string::npos; at = run.messages.find(told, at + 1))
        ++count;
    EXPECT_EQ(1u, count) << run.messages;
    EXPECT_EQ("the author's file", folder.ReadFile(u"site/lif02"));
}

}  // namespace
