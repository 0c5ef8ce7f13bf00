#include "platform/core/Process.h"

#include "platform/core/FileSystem.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

extern char** environ;

namespace {

std::mutex& HookMutex()
{
    static std::mutex mutex;
    return mutex;
}

ProcessLaunchHook& Hook()
{
    static ProcessLaunchHook hook;
    return hook;
}

// Children started without waiting, to be reaped on a later launch.
std::mutex& PendingMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<pid_t>& Pending()
{
    static std::vector<pid_t> pending;
    return pending;
}

void ReapFinished()
{
    std::lock_guard lock(PendingMutex());
    auto& pending = Pending();
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [](pid_t pid) {
                                     int status = 0;
                                     const pid_t done = ::waitpid(pid, &status, WNOHANG);
                                     // Reaped now, or by someone else (ECHILD).
                                     return done == pid || (done < 0 && errno == ECHILD);
                                 }),
                  pending.end());
}

int ExitCodeOf(int status)
{
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

// Owns what posix_spawn needs and frees it on every path out.
class SpawnSetup {
public:
    SpawnSetup()
    {
        m_actionsOk = ::posix_spawn_file_actions_init(&m_actions) == 0;
        m_attrOk = ::posix_spawnattr_init(&m_attr) == 0;
        if (m_attrOk) {
            // The child starts with default signal handling and nothing
            // blocked, whatever this process changed for itself.
            sigset_t all;
            sigfillset(&all);
            sigset_t none;
            sigemptyset(&none);
            ::posix_spawnattr_setsigdefault(&m_attr, &all);
            ::posix_spawnattr_setsigmask(&m_attr, &none);
            ::posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        }
    }
    ~SpawnSetup()
    {
        if (m_actionsOk) {
            ::posix_spawn_file_actions_destroy(&m_actions);
        }
        if (m_attrOk) {
            ::posix_spawnattr_destroy(&m_attr);
        }
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool Ok() const { return m_actionsOk && m_attrOk; }
    bool ChangeFolder(const std::string& folder)
    {
        return ::posix_spawn_file_actions_addchdir_np(&m_actions, folder.c_str()) == 0;
    }
    bool EnterFolder(int folder)
    {
        return ::posix_spawn_file_actions_addfchdir_np(&m_actions, folder) == 0;
    }
    // The output and the error output into the open file `fd`.
    bool Capture(int fd)
    {
        return ::posix_spawn_file_actions_adddup2(&m_actions, fd, 1) == 0
            && ::posix_spawn_file_actions_adddup2(&m_actions, fd, 2) == 0;
    }
    bool Silence()
    {
        return ::posix_spawn_file_actions_addopen(&m_actions, 1, "/dev/null", O_WRONLY, 0) == 0
            && ::posix_spawn_file_actions_addopen(&m_actions, 2, "/dev/null", O_WRONLY, 0) == 0;
    }
    const posix_spawn_file_actions_t* Actions() const { return &m_actions; }
    const posix_spawnattr_t* Attributes() const { return &m_attr; }

private:
    posix_spawn_file_actions_t m_actions{};
    posix_spawnattr_t m_attr{};
    bool m_actionsOk = false;
    bool m_attrOk = false;
};

// The file a program's output is captured in, closed on every path out.
class OutputFile {
public:
    explicit OutputFile(int fd) : m_fd(fd) {}
    ~OutputFile()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::string Read() const
    {
        std::string text;
        char block[4096];
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(m_fd, block, sizeof block, at);
            if (got <= 0) {
                break;
            }
            text.append(block, static_cast<std::size_t>(got));
            at += got;
        }
        return text;
    }

private:
    int m_fd;
};

pid_t WaitFor(pid_t pid, int* status)
{
    pid_t done = 0;
    do {
        done = ::waitpid(pid, status, 0);
    } while (done < 0 && errno == EINTR);
    return done;
}

// Waits for the child at most `limitMs`; true when it ended (and was
// reaped) in time. Watches a descriptor of the process where the system
// gives one, else looks again every few milliseconds.
bool WaitWithin(pid_t pid, int limitMs, int* status)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(limitMs);
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        const pid_t done = ::waitpid(pid, status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            // Reaped by someone else: its status is lost, take it as failed.
            *status = 255 << 8;
            if (pidfd >= 0)
                ::close(pidfd);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            if (pidfd >= 0)
                ::close(pidfd);
            return false;
        }
        if (pidfd >= 0) {
            pollfd watch{pidfd, POLLIN, 0};
            ::poll(&watch, 1, static_cast<int>(left));
        } else {
            const timespec step{0, 5'000'000};
            ::nanosleep(&step, nullptr);
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    return true;
}

// The program's file as the system would find it: a path as it is, a name
// looked up in PATH; empty when there is none.
std::string FindProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos) {
        return name;
    }
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const std::string folder = end > start ? folders.substr(start, end - start) : std::string(".");
        const std::string file = folder + "/" + name;
        struct stat st {};
        if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0) {
            return file;
        }
        start = end + 1;
    }
    return std::string();
}

// Starts the program as Spawn does, in a child the system ends when this
// process ends: set before the program starts, so no moment is left in
// which it outlives its caller. Between the fork and the program only
// calls that take no lock a thread of this process may hold are made. The
// process id, or -1 with errno.
pid_t StartEndingWithCaller(const std::string& program, char* const* argv, const ProcessLaunch& launch,
                            int captured)
{
    const std::string folder = launch.heldFolder < 0 ? NativePath(launch.folder) : std::string();
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0) {
        return -1;
    }
    const pid_t caller = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(told[0]);
        int err = 0;
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != caller) {
            ::_exit(127);
        }
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        for (int signal = 1; signal < NSIG; ++signal) {
            ::sigaction(signal, &plain, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (launch.heldFolder >= 0 ? ::fchdir(launch.heldFolder) != 0
                                   : !folder.empty() && ::chdir(folder.c_str()) != 0) {
            err = errno;
        }
        const int quiet = err == 0 && captured < 0 && launch.quiet ? ::open("/dev/null", O_WRONLY) : -1;
        const int into = captured >= 0 ? captured : quiet;
        if (err == 0 && into >= 0 && (::dup2(into, 1) < 0 || ::dup2(into, 2) < 0)) {
            err = errno;
        }
        if (err == 0) {
            ::execv(program.c_str(), argv);
            err = errno;
        }
        (void)!::write(told[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(told[1]);
    if (pid < 0) {
        ::close(told[0]);
        return -1;
    }
    int err = 0;
    ssize_t got = 0;
    do {
        got = ::read(told[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    ::close(told[0]);
    if (got == static_cast<ssize_t>(sizeof err)) {
        int status = 0;
        WaitFor(pid, &status);
        errno = err;
        return -1;
    }
    return pid;
}

BOOL Spawn(const ProcessLaunch& launch, int* exitCode)
{
    if (launch.arguments.empty() || launch.arguments[0].IsEmpty()) {
        return FailWith(ERROR_INVALID_PARAMETER);
    }
    std::vector<std::string> args;
    args.reserve(launch.arguments.size());
    for (const CString& argument : launch.arguments) {
        args.push_back(NativePath(argument));
    }
    // A relative program path names a file below the caller's current
    // folder, not below the folder the program starts in.
    if (args[0].find('/') != std::string::npos && args[0][0] != '/') {
        args[0] = NativePath(GetCurrentDirectory()) + "/" + args[0];
    }
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (!setup.Ok()) {
        return FailWith(ERROR_NOT_ENOUGH_MEMORY);
    }
    if (launch.heldFolder >= 0) {
        struct stat held {};
        if (::fstat(launch.heldFolder, &held) != 0 || !S_ISDIR(held.st_mode)) {
            return FailWith(ERROR_PATH_NOT_FOUND);
        }
        if (!setup.EnterFolder(launch.heldFolder)) {
            return FailWith(ERROR_NOT_ENOUGH_MEMORY);
        }
    } else if (!launch.folder.IsEmpty()) {
        if (!IsFolder(launch.folder)) {
            return FailWith(ERROR_PATH_NOT_FOUND);
        }
        if (!setup.ChangeFolder(NativePath(launch.folder))) {
            return FailWith(ERROR_NOT_ENOUGH_MEMORY);
        }
    }
    // A file without a name, so that the program never waits on a reader
    // however much it says.
    const int captured = launch.output && launch.wait ? ::memfd_create("lxr-output", MFD_CLOEXEC) : -1;
    const OutputFile output(captured);
    if (launch.output && launch.wait && (captured < 0 || !setup.Capture(captured))) {
        return FailWith(ERROR_NOT_ENOUGH_MEMORY);
    }
    if (captured < 0 && launch.quiet && !setup.Silence()) {
        return FailWith(ERROR_NOT_ENOUGH_MEMORY);
    }

    ReapFinished();
    pid_t pid = 0;
    int err = 0;
    if (launch.endsWithCaller && launch.wait) {
        const std::string program = FindProgram(args[0]);
        pid = program.empty() ? -1 : StartEndingWithCaller(program, argv.data(), launch, captured);
        err = program.empty() ? ENOENT : pid < 0 ? errno : 0;
    } else {
        err = ::posix_spawnp(&pid, argv[0], setup.Actions(), setup.Attributes(), argv.data(), environ);
    }
    if (err != 0) {
        return FailWith(err == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(err));
    }
    if (!launch.wait) {
        std::lock_guard lock(PendingMutex());
        Pending().push_back(pid);
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    int status = 0;
    if (launch.timeLimitMs > 0 && !WaitWithin(pid, launch.timeLimitMs, &status)) {
        if (launch.runsOnAfterLimit) {
            std::lock_guard lock(PendingMutex());
            Pending().push_back(pid);
            if (exitCode) {
                *exitCode = 0;
            }
            SetLastError(ERROR_SUCCESS);
            return TRUE;
        }
        ::kill(pid, SIGKILL);
        WaitFor(pid, &status);
        if (exitCode) {
            *exitCode = 128 + SIGKILL;
        }
        return FailWith(ERROR_TIMEOUT);
    }
    if (launch.timeLimitMs <= 0 && WaitFor(pid, &status) != pid) {
        return FailWith(ErrorFromErrno(errno));
    }
    if (exitCode) {
        *exitCode = ExitCodeOf(status);
    }
    if (captured >= 0) {
        *launch.output = output.Read();
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

} // namespace

ProcessLaunchHook SetProcessLaunchHook(ProcessLaunchHook hook)
{
    std::lock_guard lock(HookMutex());
    return std::exchange(Hook(), std::move(hook));
}

BOOL StartProcess(const ProcessLaunch& launch, int* exitCode)
{
    ProcessLaunchHook hook;
    {
        std::lock_guard lock(HookMutex());
        hook = Hook();
    }
    if (hook) {
        return hook(launch, exitCode);
    }
    return Spawn(launch, exitCode);
}

CString NotAnOption(const CString& argument, const CString& folder)
{
    if (argument.IsEmpty() || argument[0] != u'-')
        return argument;
    if (folder.IsEmpty())
        return u"./" + argument;
    return folder[folder.GetLength() - 1] == u'/' ? folder + argument : folder + u"/" + argument;
}

void WriteFailsAtFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

BOOL OpenWithDesktop(const CString& target)
{
    // The desktop's own opener hands the target over and ends at once; the
    // generic one runs the application in the foreground, and ends early
    // only when it could not start one.
    constexpr int kOpenerVerdictMs = 2000;
    ProcessLaunch launch;
    // The opener hands a name to an application that may run in another
    // folder: a name it could read as an option is given whole.
    launch.arguments = {CString(u"xdg-open"), NotAnOption(target, GetCurrentDirectory())};
    launch.wait = true;
    launch.timeLimitMs = kOpenerVerdictMs;
    launch.runsOnAfterLimit = true;
    int exitCode = 0;
    if (!StartProcess(launch, &exitCode)) {
        return FALSE;
    }
    return exitCode == 0 ? TRUE : FailWith(ERROR_GEN_FAILURE);
}
