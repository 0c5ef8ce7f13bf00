#include "platform/core/Process.h"

#include "platform/core/FileSystem.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Process = WithTestFolder;

ProcessLaunch Shell(const CString& script, std::vector<CString> extra = {})
{
    ProcessLaunch launch;
    launch.arguments = {u"/bin/sh", u"-c", script, u"sh"};
    launch.arguments.insert(launch.arguments.end(), extra.begin(), extra.end());
    launch.wait = true;
    return launch;
}

TEST_F(Process, ReportsTheExitStatus)
{
    struct Case {
        const char16_t* script;
        int exitCode;
    };
    const Case cases[] = {{u"exit 0", 0}, {u"exit 7", 7}, {u"exit 255", 255}, {u"kill -9 $$", 128 + 9}};
    for (const Case& c : cases) {
        int exitCode = -1;
        ASSERT_TRUE(StartProcess(Shell(c.script), &exitCode));
        EXPECT_EQ(exitCode, c.exitCode) << NativePath(c.script);
    }
}

TEST_F(Process, PassesArgumentsVerbatim)
{
    const std::vector<CString> arguments = {
        u"with space", u"\"double quoted\"", u"it's", u"$HOME", u"*", u"a;b|c&&d", u"", u"caf\u00E9",
    };
    ProcessLaunch launch = Shell(u"for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > out.txt", arguments);
    launch.folder = folder.Path();
    int exitCode = -1;
    ASSERT_TRUE(StartProcess(launch, &exitCode));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(folder.ReadFile(u"out.txt"),
              "[with space]\n[\"double quoted\"]\n[it's]\n[$HOME]\n[*]\n[a;b|c&&d]\n[]\n[caf\xC3\xA9]\n");
}

TEST_F(Process, StartsInTheGivenFolder)
{
    CreateDirectory(folder(u"work dir"));
    ProcessLaunch launch = Shell(u"pwd > where.txt");
    launch.folder = folder(u"work dir");
    ASSERT_TRUE(StartProcess(launch));
    EXPECT_EQ(folder.ReadFile(u"work dir/where.txt"), NativePath(folder(u"work dir")) + "\n");
}

// A folder held open is entered by its descriptor: the program starts there
// though the folder moved and its old name now names another folder or a
// link to one.
TEST_F(Process, StartsInTheFolderHeldWhereverItMoved)
{
    CreateDirectory(folder(u"site"));
    CreateDirectory(folder(u"other"));
    const int held = ::open(NativePath(folder(u"site")).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_TRUE(MoveFile(folder(u"site"), folder(u"moved")));
    ASSERT_EQ(0, ::symlink(NativePath(folder(u"other")).c_str(), NativePath(folder(u"site")).c_str()));
    ProcessLaunch launch = Shell(u"pwd -P > where.txt");
    launch.heldFolder = held;
    launch.folder = folder(u"site");

    ASSERT_TRUE(StartProcess(launch));

    EXPECT_EQ(NativePath(folder(u"moved")) + "\n", folder.ReadFile(u"moved/where.txt"));
    EXPECT_FALSE(PathExists(folder(u"other/where.txt")));
    ::close(held);

    // A descriptor of no folder is no folder to start in.
    const int file = ::open(NativePath(folder(u"moved/where.txt")).c_str(), O_RDONLY | O_CLOEXEC);
    launch.heldFolder = file;
    EXPECT_FALSE(StartProcess(launch));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    ::close(file);
}

TEST_F(Process, Failures)
{
    ProcessLaunch missing;
    missing.arguments = {folder(u"no-such-program")};
    EXPECT_FALSE(StartProcess(missing));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    ProcessLaunch badFolder = Shell(u"exit 0");
    badFolder.folder = folder(u"none");
    EXPECT_FALSE(StartProcess(badFolder));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    EXPECT_FALSE(StartProcess(ProcessLaunch{}));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(Process, DoesNotWaitWhenNotAsked)
{
    ProcessLaunch launch = Shell(u"echo done > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"", {folder(u"flag")});
    launch.wait = false;
    ASSERT_TRUE(StartProcess(launch));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!PathExists(folder(u"flag")) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(folder.ReadFile(u"flag"), "done\n");
}

// Names an author may give that a program would read as its options, given
// to a program that reads options (cp) through NotAnOption: each is copied
// as the file it names; with the folder, each is the file's absolute path.
TEST_F(Process, AnAuthorsNameIsNeverReadAsAnOption)
{
    for (const char16_t* name : {u"-MN", u"-m", u"--help", u"-", u"--", u"- draft", u"----", u"plain.txt"}) {
        const CString shown = name;
        SCOPED_TRACE(shown.ToUtf8());
        folder.WriteFile(name, "bytes of " + shown.ToUtf8());
        DeleteFile(folder(u"copy"));
        ProcessLaunch copy;
        copy.arguments = {u"cp", NotAnOption(name), u"copy"};
        copy.folder = folder(u"");
        copy.wait = true;
        copy.quiet = true;
        int exitCode = -1;

        ASSERT_TRUE(StartProcess(copy, &exitCode));

        EXPECT_EQ(0, exitCode);
        EXPECT_EQ("bytes of " + shown.ToUtf8(), folder.ReadFile(u"copy"));
        const CString whole = NotAnOption(name, folder(u""));
        EXPECT_TRUE(whole == shown || whole == folder(u"") + shown) << whole.ToUtf8();
        EXPECT_NE(u'-', whole[0]);
    }
}

TEST(ProcessHook, RecordsLaunchesInsteadOfRunningThem)
{
    std::vector<ProcessLaunch> launches;
    const ProcessLaunchHook previous = SetProcessLaunchHook([&launches](const ProcessLaunch& launch, int* exitCode) {
        launches.push_back(launch);
        if (exitCode) {
            *exitCode = launch.arguments[0] == u"xdg-open" ? 0 : 3;
        }
        return TRUE;
    });
    EXPECT_TRUE(OpenWithDesktop(u"file:///home/u/My Course/index.htm"));
    EXPECT_TRUE(OpenWithDesktop(u"-rf"));
    int exitCode = 0;
    ProcessLaunch zip;
    zip.arguments = {u"zip/zip", u"-r", u"course.zip", u"."};
    zip.wait = true;
    EXPECT_TRUE(StartProcess(zip, &exitCode));
    SetProcessLaunchHook(previous);

    ASSERT_EQ(launches.size(), 3u);
    EXPECT_EQ(launches[0].arguments, (std::vector<CString>{u"xdg-open", u"file:///home/u/My Course/index.htm"}));
    // The opener's word is waited for, a browser it runs is never killed.
    EXPECT_TRUE(launches[0].wait);
    EXPECT_GT(launches[0].timeLimitMs, 0);
    EXPECT_TRUE(launches[0].runsOnAfterLimit);
    // A target that looks like an option is passed as its absolute path:
    // the opener may hand it to an application that runs elsewhere.
    EXPECT_EQ(launches[1].arguments, (std::vector<CString>{u"xdg-open", GetCurrentDirectory() + u"/-rf"}));
    EXPECT_EQ(launches[2].arguments, zip.arguments);
    EXPECT_EQ(exitCode, 3);
}

// The desktop's opener as PATH finds it: missing, failing to find an
// application, or handing the target over.
TEST_F(Process, TheDesktopOpenerSaysWhetherAnApplicationStarted)
{
    struct Case {
        const char* name;
        const char* script;  // null: no opener
        BOOL started;
        DWORD error;
    };
    const Case cases[] = {
        {"no opener", nullptr, FALSE, ERROR_FILE_NOT_FOUND},
        {"no application for the target", "exit 3", FALSE, ERROR_GEN_FAILURE},
        {"handed over", "exit 0", TRUE, ERROR_SUCCESS},
    };
    const char* const saved = std::getenv("PATH");
    const std::string path = saved ? saved : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString bin = folder(CString::FromUtf8(c.name) + u"/");
        CreateDirectory(bin);
        if (c.script) {
            folder.WriteFile(CString::FromUtf8(c.name) + u"/xdg-open", std::string("#!/bin/sh\n") + c.script + "\n");
            std::filesystem::permissions((bin + u"xdg-open").ToUtf8(), std::filesystem::perms::owner_all);
        }
        setenv("PATH", bin.ToUtf8().c_str(), 1);
        const BOOL started = OpenWithDesktop(u"file:///tmp/index.htm");
        const DWORD error = GetLastError();
        setenv("PATH", path.c_str(), 1);
        EXPECT_EQ(started, c.started);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(Process, TimeLimitEndsAProgramThatRunsOn)
{
    ProcessLaunch endless = Shell(u"exec sleep 60");
    endless.timeLimitMs = 200;
    int exitCode = -1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(StartProcess(endless, &exitCode));
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    EXPECT_EQ(exitCode, 128 + 9);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    // Within its limit a program ends as it would without one; a quiet one
    // writes its output and error output nowhere.
    ProcessLaunch quick = Shell(u"[ \"$(readlink /proc/$$/fd/1)\" = /dev/null ] && [ \"$(readlink /proc/$$/fd/2)\" = /dev/null ] && exit 3");
    quick.timeLimitMs = 20000;
    quick.quiet = true;
    ASSERT_TRUE(StartProcess(quick, &exitCode));
    EXPECT_EQ(exitCode, 3);

    // One that may run on (a browser) is left to run past its limit and
    // counts as started.
    ProcessLaunch runsOn = Shell(u"sleep 0.3; echo done > \"$1\"", {folder(u"ran on")});
    runsOn.timeLimitMs = 50;
    runsOn.runsOnAfterLimit = true;
    exitCode = -1;
    EXPECT_TRUE(StartProcess(runsOn, &exitCode));
    EXPECT_EQ(exitCode, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!PathExists(folder(u"ran on")) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(folder.ReadFile(u"ran on"), "done\n");
}

} // namespace
