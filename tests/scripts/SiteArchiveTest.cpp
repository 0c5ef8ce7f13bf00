// lxr_generate --zip with a stand-in for the program folder's zip program:
// whatever the zip program does, nothing it writes lands in the site or
// outside it, a link planted at the archive's names fails the run with one
// message naming it, and an archive that could not be made fails the run
// with a message that says the archive in the folder is an earlier run's.

#include "SampleCourse.h"

#include "platform/core/FileSystem.h"
#include "support/FileBytes.h"
#include "support/StandInZip.h"
#include "support/TestFolder.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

const std::string kEarlierArchive = "the archive of an earlier run";

// How often `part` occurs in `text`.
int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The files at the site's top that the zip program writes beside its
// archive: the archive under its temporary name, its own temporary files.
std::vector<std::string> ArchiverFiles(const std::string& site)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(site)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() &&
            (name.starts_with("~") || (name.starts_with("zi") && name.find('.') == std::string::npos)))
            names.push_back(name);
    }
    return names;
}

class SiteArchive : public WithTestFolder {
protected:
    void SetUp() override
    {
        for (const char* ext : {".lxt", ".lxg"})
            folder.WriteFile(CString(u"course") + CString::FromUtf8(ext), ReadBytes(kSample + ext));
    }

    // A site with an earlier run's archive, a folder outside it, and the
    // program folder with the stand-in.
    StandInZip Prepare(const std::string& script) const
    {
        for (const CString& made : {u"site", u"outside", u"prog"})
            fs::remove_all(NativePath(folder(made)));
        folder.WriteFile(CString::FromUtf8("site/" + kArchive), kEarlierArchive);
        folder.WriteFile(u"outside/kept.txt", "someone else's file");
        return StandInZip(NativePath(folder(u"prog")), script);
    }

    struct Run {
        int status = -1;
        std::string messages;
    };

    // lxr_generate of `program` with --zip into site/; `environment` goes
    // before the command ("NAME=value ").
    Run Generate(const StandInZip& program, const std::string& environment = std::string()) const
    {
        const std::string command = environment + "'" + program.Generate() + "' '" +
                                    NativePath(folder(u"course.lxt")) + "' '" + Site() + "' --zip 2> '" +
                                    NativePath(folder(u"messages.txt")) + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status));
        return {WEXITSTATUS(status), folder.ReadFile(u"messages.txt")};
    }

    std::string Site() const { return NativePath(folder(u"site")); }
    std::string Outside() const { return NativePath(folder(u"outside")); }
};

TEST_F(SiteArchive, ALinkMetAtTheArchiveStageFailsTheRunAndNothingOutsideChanges)
{
    const std::string outside = Outside();
    const struct {
        const char* what;
        std::string script;
        bool earlierStays;  // the site's archive is still the earlier run's
    } cases[] = {
        // What a racing process does between the run's first look and its
        // archive: links at the archive's temporary name and at its own.
        {"links planted at the archive's names",
         "ln -s '" + outside + "/made.zip' '~" + kArchive + "'\nln -sf '" + outside + "/kept.txt' '" + kArchive +
             "'\nexec zip \"$@\"\n",
         false},
        // A folder of the site swapped for a link while zip packs, and back.
        {"a folder swapped for a link while zip packs",
         "mv glossary glossary.away && ln -s '" + outside + "' glossary\nzip \"$@\"\nstatus=$?\n"
         "rm glossary && mv glossary.away glossary\nexit $status\n",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StandInZip program = Prepare(c.script);
        const auto before = TreeSnapshot(folder(u"outside"));

        const Run run = Generate(program);

        EXPECT_EQ(1, run.status) << run.messages;
        EXPECT_EQ(before, TreeSnapshot(folder(u"outside")));
        // One message, naming the link in the site.
        EXPECT_NE(std::string::npos, run.messages.find("failed, 1 warning")) << run.messages;
        EXPECT_EQ(0u, run.messages.find(Site() + "/")) << run.messages;
        EXPECT_TRUE(ArchiverFiles(Site()).empty());
        if (c.earlierStays)
            EXPECT_EQ(kEarlierArchive, folder.ReadFile(CString::FromUtf8("site/" + kArchive)));
    }
}

TEST_F(SiteArchive, AFailedArchiveFailsTheRunAndTheEarlierOneIsSaidToStay)
{
    const struct {
        const char* what;
        const char* script;        // empty: no zip program at all
        const char* environment;
        const char* told;
    } cases[] = {
        {"zip status 3", "exit 3\n", "", "status 3"},
        {"zip status 5", "exit 5\n", "", "status 5"},
        {"zip status 12", "exit 12\n", "", "status 12"},
        {"zip status 18", "exit 18\n", "", "status 18"},
        {"no zip program", "", "PATH=/nonexistent ", "could not be started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StandInZip program = Prepare(c.script);

        const Run run = Generate(program, c.environment);

        EXPECT_EQ(1, run.status) << run.messages;
        EXPECT_EQ(1, Count(run.messages, c.told)) << run.messages;
        EXPECT_EQ(1, Count(run.messages, "archive of an earlier run")) << run.messages;
        EXPECT_EQ(kEarlierArchive, folder.ReadFile(CString::FromUtf8("site/" + kArchive)));
        EXPECT_TRUE(ArchiverFiles(Site()).empty());
    }
}

} // namespace
