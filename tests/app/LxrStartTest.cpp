// lxr started as a child process, from the program folder and alone.

#include "LxrTestPaths.h"
#include "platform/core/CodePage.h"
#include "platform/core/CurrentFolderScope.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const std::string kProgram = LXR_BIN_DIR "/lxr";

struct ChildRun {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

// The test's environment with the display variables replaced by `display`.
std::vector<std::string> Environment(const std::vector<std::string>& display)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with("DISPLAY=") && !text.starts_with("WAYLAND_DISPLAY=") &&
            !text.starts_with("QT_QPA_PLATFORM=")) {
            env.emplace_back(text);
        }
    }
    env.insert(env.end(), display.begin(), display.end());
    return env;
}

// Runs the program to its end; `whileRunning`, when given, runs on its own
// thread with the child's process id meanwhile.
ChildRun RunProgram(const std::string& program, const std::vector<std::string>& env,
                    const std::vector<std::string>& arguments = {},
                    const std::function<void(pid_t)>& whileRunning = {})
{
    ChildRun run;
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);

    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : env) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        ADD_FAILURE() << "cannot start " << program << ": errno " << spawned;
        return run;
    }

    std::thread watcher;
    if (whileRunning)
        watcher = std::thread(whileRunning, pid);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, 30000) <= 0) {
            ADD_FAILURE() << program << " did not finish";
            kill(pid, SIGKILL);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof(buffer));
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (pollfd& fd : fds) {
        if (fd.fd >= 0) {
            close(fd.fd);
        }
    }
    if (watcher.joinable())
        watcher.join();
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(LxrStart, TheProgramsNameAndVersionAreItsResourceStrings)
{
    ResourceModule module;
    ASSERT_EQ(module.Load(LXR_BIN_DIR "/tovres.so"), 0);
    EXPECT_EQ(WideToMultiByte(CP_UTF8, (module.GetString(57344) + u" " + module.GetString(127)).str()),
              "Norvale LXR 8.3.0");
}

using LxrRun = WithTestFolder;

// The program opens the project its command line names from the folder it
// starts in, which shows the title page editor; SIGTERM while that dialog
// waits for the author ends it, the opening completes (the project enters
// the recent-file list in the registry) and the program ends in order. The
// minimal window system is headless and lets the dialog wait as on a desk.
TEST_F(LxrRun, OpensItsCommandLineProjectAndEndsOnRequest)
{
    namespace fs = std::filesystem;
    const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
    // Named by its path relative to the folder the program starts in, the
    // project is kept in the recent list by its full path.
    fs::create_directories(NativePath(folder(u"work")));
    for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
        fs::copy_file(examples / name, fs::path(NativePath(folder(u"work"))) / name);
    const std::string project = NativePath(folder(u"work/SafeLifting.lxt"));
    const fs::path workFolders = fs::path(NativePath(folder.DataHome())) / "norvale";
    const CurrentFolderScope kept;
    ASSERT_TRUE(SetCurrentDirectory(folder(u"")));
    const std::string relative = "work/SafeLifting.lxt";

    // The course's working folder is made once the program handles the
    // signal: from then on it ends the program in order.
    bool started = false;
    const ChildRun run = RunProgram(kProgram, Environment({"QT_QPA_PLATFORM=minimal"}), {relative},
                                    [&](pid_t pid) {
        for (int i = 0; i < 600 && !started; ++i) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(workFolders, error))
                started = started || entry.path().filename().string().starts_with("tmp");
            if (!started)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGTERM);
    });
    EXPECT_TRUE(started) << run.err;
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream in(NativePath(GetRegistryFilePath()), std::ios::binary);
    std::stringstream registry;
    registry << in.rdbuf();
    EXPECT_NE(registry.str().find("\"File1\" \"" + project + "\""), std::string::npos) << registry.str();
}

using LxrAlone = WithTestFolder;

TEST_F(LxrAlone, ReportsTheMissingResourceModuleAndExitsWithMinusOne)
{
    const std::filesystem::path alone = NativePath(folder(u"lxr"));
    std::filesystem::copy_file(kProgram, alone);

    // Without a usable display no box may wait for a click: the text goes
    // to standard error only, and the program ends at once.
    const std::vector<std::string> environments[] = {
        {},
        {"QT_QPA_PLATFORM=offscreen"},
        {"DISPLAY=:97", "WAYLAND_DISPLAY=wayland-97", "QT_QPA_PLATFORM=offscreen"},
    };
    for (const std::vector<std::string>& display : environments) {
        SCOPED_TRACE(display.empty() ? std::string("no display") : display.front());
        const ChildRun run = RunProgram(alone.string(), Environment(display));
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.err, "Unable to load Resource DLL - Contact Norvale\nError 2\n");
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

}  // namespace
