#pragma once
// A part the program's own writer made and never finished, as a writer
// killed half-way leaves it: made in a child process that ends before the
// part is committed or discarded.

#include "platform/core/PartFile.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// Leaves the part for `target` (a native path) beside it, with `bytes` in
// it; true when the child made it.
inline bool LeaveKilledPart(const std::string& target, const std::string& bytes)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string leaf = slash == std::string::npos ? target : target.substr(slash + 1);
    const pid_t child = ::fork();
    if (child == 0) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        auto* part = new PartFile;
        const int fd = dir < 0 ? -1 : part->Create(dir, leaf);
        const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
