/*
 * Takes and probes flock locks on folders and files. Such a lock belongs to one open of a file,
 * not to the process, so the probes open the folder anew and can then meet even a lock this
 * process holds. HeldBelow walks down and HeldAbove walks up, both asking HeldByAnother at each
 * folder; neither tests the folder it was given.
 */
#include "platform/core/FileLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

FolderLock::FolderLock(const std::string& folder, How how)
    : m_fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (m_fd < 0)
        return;
    const int op = how == How::Shared ? LOCK_SH : LOCK_EX | LOCK_NB;
    while (::flock(m_fd, op) != 0) {
        // A signal only interrupts the wait, so the lock is tried again; any other error gives up.
        if (errno != EINTR) {
            ::close(m_fd);
            // Held reports false from this, and the destructor does not close the descriptor
            // twice.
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
    // O_NONBLOCK keeps the open from waiting on a FIFO, and O_NOFOLLOW makes it fail on a link.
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

bool HeldByAnother(int folder)
{
    const int look = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (look < 0) {
        return false;
    }
    // Only EWOULDBLOCK means a conflicting lock; another error counts as not held. Shared locks do
    // not conflict, so a folder held shared reads as free.
    const bool held = ::flock(look, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(look);
    return held;
}

bool HeldBelow(int folder)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (!dir) {
        if (listing >= 0) {
            ::close(listing);
        }
        return false;
    }
    bool held = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Some file systems give no entry type; O_DIRECTORY below then turns away what is no
        // folder.
        if (name == "." || name == ".." || (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)) {
            continue;
        }
        const int sub = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) {
            continue;
        }
        held = HeldByAnother(sub) || HeldBelow(sub);
        ::close(sub);
        if (held) {
            break;
        }
    }
    ::closedir(dir);
    return held;
}

bool HeldAbove(int folder)
{
    struct stat here {};
    if (::fstat(folder, &here) != 0) {
        return false;
    }
    int at = ::openat(folder, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool held = false;
    while (at >= 0 && !held) {
        struct stat up {};
        // At the top ".." is the folder itself.
        if (::fstat(at, &up) != 0 || (up.st_dev == here.st_dev && up.st_ino == here.st_ino)) {
            break;
        }
        held = HeldByAnother(at);
        // Keeps the folder just left for the test at the top: from /a/b it probes /a, then /,
        // whose ".." is / again, and stops.
        here = up;
        const int parent = ::openat(at, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = parent;
    }
    if (at >= 0) {
        ::close(at);
    }
    return held;
}
