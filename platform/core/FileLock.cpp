#include "platform/core/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FolderLock::FolderLock(const std::string& folder, How how)
    : m_fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_fd < 0)
        return;
    const int op = how == How::Shared ? LOCK_SH : LOCK_EX | LOCK_NB;
    while (::flock(m_fd, op) != 0) {
        if (errno != EINTR) {
            ::close(m_fd);
            m_fd = -1;
            return;
        }
    }
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool LockOpenFile(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool RemoveUnheldFile(const std::string& path, const std::function<void()>& first)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // A lock held by any descriptor, this process's own included, is
    // refused here.
    bool removed = false;
    if (LockOpenFile(fd)) {
        if (first)
            first();
        // Removed while still locked, and only while it is still the file
        // locked here: a writer that has since made it again keeps its own.
        struct stat held {};
        struct stat now {};
        removed = ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &now) == 0 && held.st_ino == now.st_ino &&
                  held.st_dev == now.st_dev && ::unlink(path.c_str()) == 0;
    }
    ::close(fd);
    return removed;
}
