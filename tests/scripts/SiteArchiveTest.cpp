// lxr_generate --zip with a stand-in for the program folder's zip program:
// whatever the zip program does, nothing it writes lands in the site or
// outside it, a link planted at the archive's names fails the run with one
// message naming it as a link, an archive that is not the site the run
// wrote (another folder packed, a folder swapped for a link while zip read
// it, a link left at the archive's name) is not placed, and an archive that
// could not be made fails the run with one message, in the run's words,
// that says the archive in the folder is an earlier run's. A run removes
// nothing of the author's, whatever its name; a course title that looks
// like zip's options gets its archive like any other; a run that could not
// write a page makes no archive and keeps the earlier one.

#include "LxrTestPaths.h"
#include "OwnMounts.h"
#include "SampleCourse.h"

#include "platform/core/FileSystem.h"
#include "support/FileBytes.h"
#include "support/KilledPart.h"
#include "support/SocketFile.h"
#include "support/StandInZip.h"
#include "support/TestFolder.h"
#include "support/TreeSnapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

    // A site with an earlier run's archive, and a folder outside it.
    void Reset() const
    {
        for (const CString& made : {u"site", u"outside"})
            fs::remove_all(NativePath(folder(made)));
        folder.WriteFile(CString::FromUtf8("site/" + kArchive), kEarlierArchive);
        folder.WriteFile(u"outside/kept.txt", "someone else's file");
    }

    // Reset, and the program folder with the stand-in.
    StandInZip Prepare(const std::string& script) const
    {
        fs::remove_all(NativePath(folder(u"prog")));
        Reset();
        return StandInZip(NativePath(folder(u"prog")), script);
    }

    struct Run {
        int status = -1;
        std::string messages;
    };

    // lxr_generate of `program` with `options` into site/; `environment`
    // goes before the command ("NAME=value ").
    Run Generate(const StandInZip& program, const std::string& environment = std::string(),
                 const std::string& options = "--zip") const
    {
        const int status = std::system(Command(program, Site(), environment, options).c_str());
        EXPECT_TRUE(WIFEXITED(status));
        return {WEXITSTATUS(status), folder.ReadFile(u"messages.txt")};
    }

    // The command line of such a run into `site`, its messages in messages.txt.
    std::string Command(const StandInZip& program, const std::string& site, const std::string& environment,
                        const std::string& options = "--zip") const
    {
        return environment + "'" + program.Generate() + "' '" + NativePath(folder(u"course.lxt")) + "' '" + site +
               "' " + options + " 2> '" + NativePath(folder(u"messages.txt")) + "'";
    }

    // Runs `command` with a disk of its own of `kilobytes` mounted at
    // `mount`, seen by it alone (a mount namespace of a user namespace);
    // false when no such disk can be made here.
    bool OnSmallDisk(const std::string& mount, int kilobytes, const std::string& command, int& status) const
    {
        fs::create_directories(mount);
        const pid_t child = ::fork();
        if (child == 0) {
            const std::string size = "size=" + std::to_string(kilobytes) + "k";
            if (!EnterOwnMounts() || ::mount("lxr-test", mount.c_str(), "tmpfs", 0, size.c_str()) != 0)
                ::_exit(125);
            const int ran = std::system(command.c_str());
            ::_exit(WIFEXITED(ran) ? WEXITSTATUS(ran) : 126);
        }
        int waited = 0;
        ::waitpid(child, &waited, 0);
        if (!WIFEXITED(waited) || WEXITSTATUS(waited) == 125)
            return false;
        status = WEXITSTATUS(waited);
        return true;
    }

    // The archive in the site is whole and holds every file of the site
    // but scrmfrm.htm and itself.
    void ExpectArchiveOfSite(const std::string& name) const
    {
        const std::string archive = Site() + "/" + name;
        EXPECT_EQ(0, std::system(("unzip -tqq '" + archive + "' > /dev/null").c_str()));
        EXPECT_EQ(0, std::system(("cd '" + Site() + "' && unzip -Z1 '" + archive + "' | grep -v '/$' | sort > '" +
                                  NativePath(folder(u"listed.txt")) + "' && find . -type f ! -name '" + name +
                                  "' ! -name scrmfrm.htm | sed 's|^./||' | sort | diff - '" +
                                  NativePath(folder(u"listed.txt")) + "' > /dev/null")
                                     .c_str()));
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
        // One message, naming the link in the site as the link it was when
        // met, though it may be gone by then.
        EXPECT_NE(std::string::npos, run.messages.find("failed, 1 warning")) << run.messages;
        EXPECT_EQ(0u, run.messages.find(Site() + "/")) << run.messages;
        EXPECT_NE(std::string::npos, run.messages.find(" is a symbolic link.")) << run.messages;
        EXPECT_TRUE(ArchiverFiles(Site()).empty());
        if (c.earlierStays)
            EXPECT_EQ(kEarlierArchive, folder.ReadFile(CString::FromUtf8("site/" + kArchive)));
    }
}

TEST_F(SiteArchive, AFailedArchiveFailsTheRunAndTheEarlierOneIsSaidToStay)
{
    // zip's own words on its error output are not the run's: the run tells
    // what went wrong once, in its own.
    const struct {
        const char* what;
        const char* script;        // empty: no zip program at all
        const char* environment;
        const char* told;
    } cases[] = {
        {"zip status 3", "echo 'zip error: Zip file structure invalid' >&2\nexit 3\n", "", "status 3"},
        {"zip status 5", "echo 'zip error: Zip file invalid' >&2\nexit 5\n", "", "status 5"},
        {"zip status 12", "echo 'zip error: Nothing to do!' >&2\nexit 12\n", "", "status 12"},
        {"zip status 18", "echo 'zip warning: could not open for reading' >&2\nexit 18\n", "", "status 18"},
        {"no zip program", "", "PATH=/nonexistent ", "could not be started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StandInZip program = Prepare(c.script);

        const Run run = Generate(program, c.environment);

        EXPECT_EQ(1, run.status) << run.messages;
        EXPECT_EQ(1, Count(run.messages, c.told)) << run.messages;
        EXPECT_EQ(1, Count(run.messages, "archive of an earlier run")) << run.messages;
        EXPECT_EQ(0, Count(run.messages, "zip error")) << run.messages;
        EXPECT_EQ(0, Count(run.messages, "zip warning")) << run.messages;
        EXPECT_EQ(kEarlierArchive, folder.ReadFile(CString::FromUtf8("site/" + kArchive)));
        EXPECT_TRUE(ArchiverFiles(Site()).empty());
    }
}

// Archives that are not the site the run wrote: zip packed another folder,
// a folder of the site was a link to an outside copy while zip read its
// pages and is back when it ends, or zip left a link to an outside archive
// at the name it was given. None is placed: the run fails with one message,
// the earlier archive stays, and nothing outside changes.
TEST_F(SiteArchive, AnArchiveThatIsNotTheSiteIsNotPlaced)
{
    const std::string outside = Outside();
    folder.WriteFile(u"outside/glossary/kept.txt", "someone else's file");
    const std::string kSiteComplete = "The site is complete; generate again to make its archive.";
    // The archive zip was asked to make: its name, absolute, ends in .zip.
    const std::string made = "for a; do case $a in /*.zip) made=$a;; esac; done\n";
    const struct {
        const char* what;
        std::string script;
        std::string told;
        bool complete = true;  // the site still holds every file the run wrote
    } cases[] = {
        {"another folder packed", "cd '" + outside + "' && exec zip \"$@\"\n", kSiteComplete},
        // What zip makes when a folder is a link while it reads the folder's
        // pages, and a folder again when it ends: the entries of the site,
        // some with the outside copy's bytes, and no link among them.
        {"a folder read through a link",
         made + "zip \"$@\" || exit $?\nmkdir -p '" + outside + "/copy'\n"
                "for f in glossary/*; do printf 'outside bytes' > '" + outside + "/copy/'\"${f#glossary/}\"; done\n"
                "mv glossary glossary.away && ln -s '" + outside + "/copy' glossary\n"
                "zip -q -X \"$made\" glossary/*\nstatus=$?\nrm glossary && mv glossary.away glossary\nexit $status\n",
         kSiteComplete},
        // The site is no longer whole: the message does not say it is.
        {"a page removed once zip packed it", "zip \"$@\" || exit $?\nrm main.htm\n",
         "files the run wrote are gone from the output folder", false},
        {"a link to an outside archive left at its name",
         made + "ln -s '" + outside + "/outside.zip' \"$made\"\n", "cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StandInZip program = Prepare(c.script);
        folder.WriteFile(u"outside/glossary/kept.txt", "someone else's file");
        ASSERT_EQ(0, std::system(("cd '" + outside + "' && zip -q -r outside.zip glossary").c_str()));
        const auto before = TreeSnapshot(folder(u"outside"));

        const Run run = Generate(program);

        EXPECT_EQ(1, run.status) << run.messages;
        EXPECT_TRUE(run.messages.ends_with("failed, 1 warning\n")) << run.messages;
        EXPECT_EQ(1, Count(run.messages, c.told)) << run.messages;
        EXPECT_EQ(c.complete ? 1 : 0, Count(run.messages, "The site is complete")) << run.messages;
        EXPECT_EQ(1, Count(run.messages, "archive of an earlier run")) << run.messages;
        EXPECT_EQ(kEarlierArchive, folder.ReadFile(CString::FromUtf8("site/" + kArchive)));
        fs::remove_all(outside + "/copy");
        EXPECT_EQ(before, TreeSnapshot(folder(u"outside")));
    }
}

// The archive a real zip makes of the site is placed, whole, and holds
// every file of the site but scrmfrm.htm.
TEST_F(SiteArchive, TheArchiveOfTheSiteIsPlacedWhole)
{
    const StandInZip program = Prepare("exec zip \"$@\"\n");

    const Run run = Generate(program);

    ASSERT_EQ(0, run.status) << run.messages;
    ExpectArchiveOfSite(kArchive);
}

// Course titles that zip would read as its options were their archive's
// name given bare: each gets its archive of the whole site, the author's
// file and the course beside the site stay, and the archive of an earlier
// run under that name is replaced, not packed.
TEST_F(SiteArchive, ACourseTitleThatLooksLikeOptionsGetsItsArchive)
{
    const StandInZip program = Prepare("exec zip \"$@\"\n");
    const std::string course = ReadBytes(kSample + ".lxt");
    // The course head's title is its record's second text line.
    const std::size_t title = course.find('\n', course.find('\n', course.find("\n*ELE 50 ") + 1) + 1) + 1;
    const struct {
        const char* title;
        const char* archive;
    } cases[] = {
        {"-MN", "-mn.zip"}, {"-m", "-m.zip"},   {"--help", "--help.zip"},   {"-", "-.zip"},
        {"--", "--.zip"},   {"- draft", "-_draft.zip"}, {"----", "----.zip"}, {"-mi", "-mi.zip"},
        {"-T", "-t.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Reset();
        folder.WriteFile(u"course.lxt", course.substr(0, title) + c.title + course.substr(course.find('\n', title)));
        folder.WriteFile(u"site/notes.txt", "the author's notes");
        folder.WriteFile(CString(u"site/") + CString::FromUtf8(c.archive), kEarlierArchive);

        const Run run = Generate(program);

        EXPECT_EQ(0, run.status) << run.messages;
        EXPECT_TRUE(run.messages.ends_with("done, 0 warnings\n")) << run.messages;
        EXPECT_EQ("the author's notes", folder.ReadFile(u"site/notes.txt"));
        EXPECT_EQ(ReadBytes(kSample + ".lxg"), folder.ReadFile(u"course.lxg"));
        ExpectArchiveOfSite(c.archive);
    }
}

// A run that could not write a page of the site (a folder stands at its
// name) fails, makes no archive of the broken site and keeps the earlier
// one's bytes; its end says the archive there is an earlier run's.
TEST_F(SiteArchive, ARunThatFailedToWriteAPageKeepsTheEarlierArchive)
{
    const StandInZip program = Prepare("exec zip \"$@\"\n");
    for (const char* page : {"main.htm", "map.htm", "images/46.png", "lif02/01lif02.htm", "qui04/01qui04.htm",
                             "exit.htm", "sidebar.htm", "index.htm"}) {
        SCOPED_TRACE(page);
        Reset();
        fs::create_directories(Site() + "/" + page);

        const Run run = Generate(program);

        EXPECT_EQ(1, run.status) << run.messages;
        EXPECT_TRUE(run.messages.ends_with("failed, 2 warnings\n")) << run.messages;
        EXPECT_EQ(1, Count(run.messages, "archive of an earlier run")) << run.messages;
        EXPECT_EQ(kEarlierArchive, folder.ReadFile(CString::FromUtf8("site/" + kArchive)));
    }
}

// Files of the author's whose names look like the zip program's temporary
// files, an archive's under a temporary name or the program's own parts
// stay, whatever the run writes (a page whose part would take the author's
// file's name included); a part a killed writer of the program left goes.
TEST_F(SiteArchive, TheAuthorsFilesStayWhateverTheirNames)
{
    const StandInZip program = Prepare("exec zip \"$@\"\n");
    // An editor names its backup of "notes.part" "notes.part~".
    const char* mine[] = {"zipcodes", "zigzag12", "~safe_lifting_at_work.zip", "notes.part~", "sub/notes.part~",
                          "index.htm.part~", "glossary/index.htm.part~", "notes.lxr-part~",
                          "sub/notes.lxr-part~", "index.htm.lxr-part~", "graphics/old.png.lxr-part~"};
    for (const char* options : {"", "--print", "--zip"}) {
        SCOPED_TRACE(options);
        for (const char* name : mine)
            folder.WriteFile(u"site/" + CString::FromUtf8(name), std::string("the author's ") + name);
        ASSERT_TRUE(LeaveKilledPart(Site() + "/graphics/left.png", "a killed writer's part"));

        const Run run = Generate(program, "", options);

        EXPECT_EQ(0, run.status) << run.messages;
        for (const char* name : mine)
            EXPECT_EQ(std::string("the author's ") + name, folder.ReadFile(u"site/" + CString::FromUtf8(name)));
        EXPECT_FALSE(fs::exists(Site() + "/graphics/left.png.lxr-part~"));
        for (const auto& entry : fs::recursive_directory_iterator(Site()))
            EXPECT_FALSE(entry.path().string().ends_with(".1.lxr-part~")) << entry.path() << " is left";
    }
}

// A disk that fills at the archive stage is told as a full disk, once,
// with the word that the archive in the folder is an earlier run's:
// whatever status zip ends with when the run's private folder has no room
// left, and when the finished archive finds none in the site.
TEST_F(SiteArchive, AFullDiskAtTheArchiveStageIsToldAsSuch)
{
    const std::string disk = NativePath(folder(u"disk"));
    const struct {
        const char* what;
        bool siteOnDisk;     // else the temporary folder is on it
        std::string script;
    } cases[] = {
        {"the private folder's disk fills, zip says 5", false,
         "cat /dev/zero > \"$TMPDIR/filled\" 2> /dev/null\necho 'zip error: Zip file invalid' >&2\nexit 5\n"},
        {"the site's disk fills as the archive is copied in", true,
         "zip \"$@\" || exit $?\ncat /dev/zero > '" + disk + "/filled' 2> /dev/null\nexit 0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StandInZip program = Prepare(c.script);
        const std::string site = c.siteOnDisk ? disk + "/site" : Site();
        const std::string kept = NativePath(folder(u"kept.zip"));
        fs::remove(kept);
        // The earlier run's archive goes on the disk with the site; the
        // archive there after the run is kept for the test to read.
        const std::string command =
            (c.siteOnDisk ? "mkdir -p '" + site + "' && cp '" + Site() + "/" + kArchive + "' '" + site + "/'"
                          : "mkdir -p '" + disk + "/tmp'") +
            " && " + Command(program, site, c.siteOnDisk ? "" : "TMPDIR='" + disk + "/tmp' ") + "; status=$?; cp '" +
            site + "/" + kArchive + "' '" + kept + "'; exit $status";
        int status = 0;
        if (!OnSmallDisk(disk, 3072, command, status)) {
            std::cout << "[ SKIPPED  ] " << c.what << ": no disk of its own can be made here\n";
            continue;
        }
        const std::string messages = folder.ReadFile(u"messages.txt");

        EXPECT_EQ(1, status) << messages;
        EXPECT_TRUE(messages.ends_with("failed, 1 warning\n")) << messages;
        EXPECT_EQ(1, Count(messages, "The disk is full")) << messages;
        EXPECT_EQ(1, Count(messages, "archive of an earlier run")) << messages;
        EXPECT_EQ(0, Count(messages, "status 5")) << messages;
        EXPECT_EQ(0, Count(messages, "zip error")) << messages;
        EXPECT_EQ(kEarlierArchive, ReadBytes(kept));
    }
}

// The temporary folder on a disk of its own with little room, the site on
// another with plenty: whether the run's held pages or zip's archive find
// no room there, the run names that disk by the run's working folder, once,
// and says the archive in the site is an earlier run's; never a zip status
// or the site's disk.
TEST_F(SiteArchive, AFullTemporaryDiskIsToldAsThatDisk)
{
    const StandInZip program = Prepare("exec zip \"$@\"\n");
    const std::string disk = NativePath(folder(u"disk"));
    for (const int kilobytes : {4, 16, 52, 124, 172}) {
        SCOPED_TRACE(kilobytes);
        Reset();
        const std::string command = "mkdir -p '" + disk + "/tmp' && " + Command(program, Site(), "TMPDIR='" + disk + "/tmp' ");
        int status = 0;
        if (!OnSmallDisk(disk, kilobytes, command, status)) {
            std::cout << "[ SKIPPED  ] no disk of its own can be made here\n";
            return;
        }
        const std::string messages = folder.ReadFile(u"messages.txt");

        EXPECT_EQ(1, status) << messages;
        EXPECT_TRUE(messages.ends_with("failed, 1 warning\n")) << messages;
        EXPECT_EQ(1, Count(messages, "The disk is full where the run keeps its working files (" + disk + "/tmp/lxr-run"))
            << messages;
        EXPECT_EQ(1, Count(messages, "archive of an earlier run")) << messages;
        EXPECT_EQ(0, Count(messages, "status")) << messages;
        EXPECT_EQ(kEarlierArchive, folder.ReadFile(CString::FromUtf8("site/" + kArchive)));
    }
}

// A folder of the site swapped for a link to an outside copy (other bytes
// under the same names) and back, again and again, for as long as zip
// reads the site, and back when zip ends: the run places an archive whose
// every file is the site's, or fails with one message and keeps the
// earlier archive; nothing read through the link is ever placed.
TEST_F(SiteArchive, AFolderSwitchedWhileZipReadsNeverPutsOutsideBytesInThePlacedArchive)
{
    const std::string signals = NativePath(folder(u"zip-says"));
    const std::string back = NativePath(folder(u"folder-back"));
    // The stand-in tells when zip starts and ends, and waits for the folder
    // to be put back before it ends.
    const StandInZip program = Prepare("echo started > '" + signals + "'\nzip \"$@\"\nstatus=$?\necho ended > '" +
                                       signals + "'\nread put < '" + back + "'\nexit $status\n");
    ASSERT_EQ(0, ::mkfifo(signals.c_str(), 0600));
    ASSERT_EQ(0, ::mkfifo(back.c_str(), 0600));
    const std::string glossary = Site() + "/glossary";
    const std::string copy = Outside() + "/glossary";
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        Reset();
        int status = -1;
        std::thread generate([&] {
            const int ended = std::system(Command(program, Site(), "").c_str());
            status = WIFEXITED(ended) ? WEXITSTATUS(ended) : -1;
        });
        const int said = ::open(signals.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(said, 0);
        // Bounded by the run: a run that never starts zip fails the test.
        pollfd start{said, POLLIN, 0};
        char word[16];
        const bool started = ::poll(&start, 1, 60000) > 0 && ::read(said, word, sizeof word) > 0;
        EXPECT_TRUE(started);
        int switches = 0;
        if (started) {
            fs::create_directories(copy);
            for (const fs::directory_entry& entry : fs::directory_iterator(glossary))
                folder.WriteFile(CString::FromUtf8("outside/glossary/" + entry.path().filename().string()),
                                 "outside bytes");
            for (bool ended = false; !ended; ++switches) {
                fs::rename(glossary, glossary + ".away");
                fs::create_directory_symlink(copy, glossary);
                fs::remove(glossary);
                fs::rename(glossary + ".away", glossary);
                pollfd ready{said, POLLIN, 0};
                ended = ::poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) && ::read(said, word, sizeof word) > 0;
            }
            const int put = ::open(back.c_str(), O_WRONLY | O_CLOEXEC);
            EXPECT_EQ(1, ::write(put, "\n", 1));
            ::close(put);
        }
        generate.join();
        ::close(said);
        const std::string messages = folder.ReadFile(u"messages.txt");
        EXPECT_GT(switches, 0);
        if (status == 0) {
            const std::string every = "cd '" + Site() + "' && for f in $(unzip -Z1 '" + kArchive +
                                      "' | grep -v '/$'); do unzip -p '" + kArchive +
                                      "' \"$f\" | cmp -s - \"$f\" || exit 1; done";
            EXPECT_EQ(0, std::system(every.c_str())) << "a file of the archive is not the site's";
            continue;
        }
        // zip met a link, or a file gone while the folder was away, or
        // packed what the run did not write: one message says so.
        EXPECT_EQ(1, status) << messages;
        EXPECT_TRUE(messages.ends_with("failed, 1 warning\n")) << messages;
        EXPECT_EQ(kEarlierArchive, folder.ReadFile(CString::FromUtf8("site/" + kArchive)));
    }
}

// What an author's output folder may hold, against the end of a --zip run
// into it. Each row starts from a site with an earlier run's archive.
TEST_F(SiteArchive, WhatTheFolderHoldsAgainstTheRunsEnd)
{
    const bool root = ::geteuid() == 0;
    const std::string earlier = "archive of an earlier run";
    struct Row {
        const char* what;
        std::function<void(const std::string& site)> put;
        int status;
        std::vector<std::string> told;  // each once
        bool archived;                   // the run's archive of the site is placed
        bool permissions = false;        // a row only for a user that permissions bind
        // Names the archive stores as their bytes (unzip shows such a name
        // converted, so the archive's own bytes are read).
        std::vector<std::string> stored = {};
    };
    const Row rows[] = {
        {"names that are not UTF-8",
         [](const std::string& site) {
             fs::create_directories(site + "/mine\xFE");
             std::ofstream(site + "/notes\xFF.txt") << "the author's notes";
             std::ofstream(site + "/mine\xFE/photo\xFE.jpg") << "the author's photo";
         },
         0, {"done, 0 warnings"}, true, false, {"notes\xFF.txt", "mine\xFE/photo\xFE.jpg"}},
        {"a FIFO", [](const std::string& site) { ASSERT_EQ(0, ::mkfifo((site + "/pipe").c_str(), 0600)); }, 0,
         {"done, 0 warnings"}, true},
        {"a socket",
         [](const std::string& site) { MakeSocketFile(site + "/sock"); },
         1, {"The zip program could not read sock in the output folder", earlier, "failed, 1 warning"}, false},
        {"a socket with a line break in its name",
         [](const std::string& site) { MakeSocketFile(site + "/my\nsock"); },
         1, {"The zip program could not read my\nsock in the output folder", earlier, "failed, 1 warning"}, false},
        {"a folder at the archive's name",
         [](const std::string& site) {
             fs::remove(site + "/" + kArchive);
             fs::create_directory(site + "/" + kArchive);
         },
         1, {"is a folder, not an archive", "failed, 1 warning"}, false},
        {"a file this user cannot read",
         [](const std::string& site) {
             std::ofstream(site + "/secret.txt") << "the author's";
             fs::permissions(site + "/secret.txt", fs::perms::none);
         },
         1, {"could not read secret.txt in the output folder", earlier, "failed, 1 warning"}, false, true},
        {"a folder this user cannot list",
         [](const std::string& site) {
             fs::create_directories(site + "/private");
             std::ofstream(site + "/private/mine.txt") << "the author's";
             fs::permissions(site + "/private", fs::perms::none);
         },
         1, {"The folder private/ in the output folder cannot be listed", earlier, "failed, 1 warning"}, false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.permissions && root) {
            std::cout << "[ SKIPPED  ] " << row.what << ": permissions do not bind root\n";
            continue;
        }
        const StandInZip program = Prepare("exec zip \"$@\"\n");
        row.put(Site());

        const Run run = Generate(program);
        for (const char* opened : {"/secret.txt", "/private"})
            if (fs::exists(Site() + opened))
                fs::permissions(Site() + opened, fs::perms::owner_all);

        EXPECT_EQ(row.status, run.status) << run.messages;
        for (const std::string& told : row.told)
            EXPECT_EQ(1, Count(run.messages, told)) << told << "\n" << run.messages;
        EXPECT_EQ(0, Count(run.messages, "The site changed")) << run.messages;
        EXPECT_EQ(0, Count(run.messages, "status 18")) << run.messages;
        const std::string placed = folder.ReadFile(CString::FromUtf8("site/" + kArchive));
        if (row.archived && row.stored.empty())
            ExpectArchiveOfSite(kArchive);
        else if (!row.archived && fs::is_regular_file(Site() + "/" + kArchive))
            EXPECT_EQ(kEarlierArchive, placed);
        for (const std::string& name : row.stored)
            EXPECT_NE(std::string::npos, placed.find(name)) << name;
        EXPECT_TRUE(ArchiverFiles(Site()).empty());
    }
}

// Two runs into one folder, or one into a folder inside the other's: while
// the first runs (held in its zip program), a second is told at once that
// the folder is in use, ends with status 1 and changes nothing there; the
// first ends as it would alone.
TEST_F(SiteArchive, ASecondRunIntoTheFolderIsToldItIsInUse)
{
    const struct {
        const char* what;
        std::string first;
        std::string second;
    } rows[] = {
        {"the same folder", "", ""},
        {"a folder inside", "", "/inner"},
        {"the folder around", "/inner", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string ready = NativePath(folder(u"ready"));
        const std::string go = NativePath(folder(u"go"));
        fs::remove(ready);
        fs::remove(go);
        ASSERT_EQ(0, ::mkfifo(ready.c_str(), 0600));
        ASSERT_EQ(0, ::mkfifo(go.c_str(), 0600));
        const StandInZip program = Prepare("echo > '" + ready + "'\nread word < '" + go + "'\nexec zip \"$@\"\n");
        fs::create_directories(Site() + "/inner");
        const int said = ::open(ready.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(said, 0);
        int firstStatus = -1;
        std::thread first(
            [&] { firstStatus = std::system(Command(program, Site() + row.first, "").c_str()); });
        pollfd waiting{said, POLLIN, 0};
        const bool held = ::poll(&waiting, 1, 120000) == 1;
        EXPECT_TRUE(held) << "the first run never reached its archive";
        if (held) {
            const auto before = TreeSnapshot(folder(u"site"));
            // The second run has a zip program that waits for nothing: one
            // let through ends rather than waits with the first.
            const std::string second = NativePath(folder(u"second.txt"));
            const int status = std::system((std::string("'") + LXR_BIN_DIR + "/lxr_generate' '" +
                                            NativePath(folder(u"course.lxt")) + "' '" + Site() + row.second +
                                            "' --zip 2> '" + second + "'")
                                               .c_str());
            const std::string told = ReadBytes(second);
            EXPECT_TRUE(WIFEXITED(status));
            EXPECT_EQ(1, WEXITSTATUS(status)) << told;
            EXPECT_EQ(1, Count(told, "is in use by another run")) << told;
            EXPECT_TRUE(told.ends_with("failed, 1 warning\n")) << told;
            EXPECT_EQ(before, TreeSnapshot(folder(u"site")));
        }
        const int put = ::open(go.c_str(), O_WRONLY | O_CLOEXEC);
        EXPECT_EQ(1, ::write(put, "\n", 1));
        ::close(put);
        first.join();
        ::close(said);
        const std::string messages = folder.ReadFile(u"messages.txt");
        EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << messages;
        EXPECT_TRUE(messages.ends_with("done, 0 warnings\n")) << messages;
        if (row.first.empty())
            ExpectArchiveOfSite(kArchive);
    }
}

// A run sweeps what runs killed before it left, which it knows by the mark
// its own kind writes beside each of its folders: nothing an author keeps
// under the program's names goes, in the temporary folder, the program's
// data folder or the output folder, and a run into a folder named as the
// program names its own keeps the author's files there. What killed runs
// leave goes: see InterruptedGeneration.
TEST_F(SiteArchive, NothingOfTheAuthorsGoesWhateverItsName)
{
    const StandInZip program = Prepare("exec zip \"$@\"\n");
    const CString data = folder.DataHome() + u"/norvale/";
    const struct {
        CString path;
        const char* bytes;
    } authors[] = {
        {folder.Temp() + u"lxr-run1/notes.txt", "a folder of the run's name, no lock"},
        {folder.Temp() + u"lxr-run2024/notes.txt", "another"},
        {folder.Temp() + u"lxr-run0001/page.htm", "a lock's making name beside it"},
        {folder.Temp() + u"lxr-run0001.lock~", "notes"},
        {folder.Temp() + u"lxr-run0002/held.htm", "a lock's name beside it, not the program's"},
        {folder.Temp() + u"lxr-run0002.lock", "the author's"},
        {folder.Temp() + u"lxr-runs-notes.txt", "not of the pattern"},
        {folder.Temp() + u"lxr-run5/mine.txt", "the output folder of the second run"},
        {data + u"tmp0001/course.png", "a working folder's name"},
        {data + u"tmp0001.lock~", "notes"},
        {data + u"tmp12/notes.txt", "another"},
    };
    for (const auto& file : authors) {
        fs::create_directories(fs::path(NativePath(file.path)).parent_path());
        std::ofstream(NativePath(file.path)) << file.bytes;
    }

    const Run run = Generate(program, "", "");
    const int status = std::system(Command(program, NativePath(folder.Temp() + u"lxr-run5"), "").c_str());
    const std::string second = folder.ReadFile(u"messages.txt");

    EXPECT_EQ(0, run.status) << run.messages;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << second;
    EXPECT_TRUE(second.ends_with("done, 0 warnings\n")) << second;
    EXPECT_TRUE(PathExists(folder.Temp() + u"lxr-run5/index.htm"));
    for (const auto& file : authors)
        EXPECT_EQ(file.bytes, ReadBytes(NativePath(file.path))) << NativePath(file.path);
}

// A run without the archive whose pages are not the earlier archive's says
// so, as the window's end box does; a course and a folder whose names are
// not UTF-8 are reached by the names given.
TEST_F(SiteArchive, ARunWithoutTheArchiveSaysTheOneInTheFolderIsAnEarlierRuns)
{
    const StandInZip program = Prepare("exec zip \"$@\"\n");

    const Run run = Generate(program, "", "");

    EXPECT_EQ(0, run.status) << run.messages;
    EXPECT_EQ(1, Count(run.messages, "archive of an earlier run")) << run.messages;
    EXPECT_TRUE(run.messages.ends_with("done, 1 warning\n")) << run.messages;

    for (const char* ext : {".lxt", ".lxg"})
        fs::copy_file(NativePath(folder(u"course")) + ext, NativePath(folder(u"cours")) + "\xE9" + ext);
    const std::string site = NativePath(folder(u"site")) + "\xE9";
    const std::string odd = NativePath(folder(u"cours")) + "\xE9.lxt";
    const int status = std::system(("'" + program.Generate() + "' '" + odd + "' '" + site + "' --zip 2> '" +
                                    NativePath(folder(u"messages.txt")) + "'")
                                       .c_str());
    const std::string messages = folder.ReadFile(u"messages.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << messages;
    EXPECT_TRUE(fs::is_regular_file(site + "/index.htm"));
    EXPECT_TRUE(fs::is_regular_file(site + "/" + kArchive));
}

} // namespace
