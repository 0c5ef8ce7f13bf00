#pragma once
// Mounts of a process's own: it enters a user namespace with a mount
// namespace of its own, where it may mount a folder again or a small disk
// that no other process sees. Called in a child process before it mounts.

#include <string>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

// False when the system allows no such namespace here.
inline bool EnterOwnMounts()
{
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    const auto put = [](const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        const bool done = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0)
            ::close(fd);
        return done;
    };
    put("/proc/self/setgroups", "deny");
    return put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}
