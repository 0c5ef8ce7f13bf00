/*
 * Starts a child process with its output discarded, waits for it and reports its peak memory; also
 * finds the running executable and flushes disk writes.
 */
#include "bench/BenchProcess.h"

#include "bench/BenchFiles.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The arguments must hold at least the program name, which is looked up in PATH.
long RunQuietly(const std::vector<std::string>& arguments)
{
    // The argument vector needs writable strings; the copies must stay unchanged while argv points
    // into them.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage {};
    // The wait is skipped when the spawn failed, as there is no child then.
    if (failed != 0 || wait4(pid, &status, 0, &usage) != pid)
        throw BenchError(arguments[0] + " did not run");
    // The message shows the raw wait status: exit code 1 appears as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw BenchError(arguments[0] + " failed (status " + std::to_string(status) + ")");
    return usage.ru_maxrss;
}

std::filesystem::path OwnExecutable()
{
    return std::filesystem::read_symlink("/proc/self/exe");
}

void SyncDisks()
{
    ::sync();
}
