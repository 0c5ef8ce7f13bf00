#include "platform/core/LockedFolder.h"

#include "platform/core/FileSystem.h"
#include "platform/core/LastError.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kLockSuffix = ".lock";

// The mutex and the table live until the process ends and are never
// destroyed: a document destroyed by another exit handler still removes its
// working folder through them.
std::mutex& LocksMutex()
{
    static auto* mutex = new std::mutex;
    return *mutex;
}

// The lock files this process holds, by lock file.
std::map<std::string, int>& Locks()
{
    static auto* locks = new std::map<std::string, int>;
    return *locks;
}

// "/a/tmp0001/" or "/a/tmp0001" gives "/a/tmp0001.lock".
std::string LockPath(const CString& folder)
{
    std::string path = NativePath(folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path + std::string(kLockSuffix);
}

// Locks the folder: the lock file is made and locked under another name,
// then renamed, so that no other process ever sees it unlocked. The folder
// is this process's own, so a name left by a killed run is removed first.
bool LockFolder(const std::string& lock)
{
    const std::string making = lock + "~";
    ::unlink(making.c_str());
    const int fd = ::open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(making.c_str(), lock.c_str()) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(making.c_str());
        errno = err;
        return false;
    }
    const std::lock_guard guard(LocksMutex());
    Locks()[lock] = fd;
    return true;
}

} // namespace

CString CreateLockedFolder(const CString& base, const char16_t* pattern, int first, int last, CString* lastTried)
{
    const CString made = CreateUniqueFolder(base, pattern, first, last, lastTried);
    if (made.IsEmpty())
        return made;
    if (!LockFolder(LockPath(made))) {
        const DWORD error = ErrorFromErrno(errno);
        DeleteTree(made);
        SetLastError(error);
        return CString();
    }
    return made;
}

BOOL DeleteLockedFolder(const CString& folder)
{
    const BOOL removed = DeleteTree(folder);
    const std::string lock = LockPath(folder);
    const std::lock_guard guard(LocksMutex());
    const auto held = Locks().find(lock);
    if (held != Locks().end()) {
        ::unlink(lock.c_str());
        ::close(held->second);
        Locks().erase(held);
    }
    return removed;
}

int RemoveStaleLockedFolders(const CString& base, const CString& prefix)
{
    std::string root = NativePath(base);
    if (root.empty() || root.back() != '/')
        root += '/';
    const std::string start = NativePath(prefix);
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(root.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.size() > start.size() + kLockSuffix.size() && name.starts_with(start) &&
                name.ends_with(kLockSuffix))
                names.emplace_back(name.substr(0, name.size() - kLockSuffix.size()));
        }
        ::closedir(dir);
    }
    int removed = 0;
    for (const std::string& name : names) {
        const std::string lock = root + name + std::string(kLockSuffix);
        const int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A lock held by any process, this one included, is refused here.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            DeleteTree(PathFromNative(root + name));
            // Removed while still locked, and only while it is still the
            // file locked here: a run that has since made the folder again
            // keeps its own lock.
            struct stat held {};
            struct stat now {};
            if (::fstat(fd, &held) == 0 && ::lstat(lock.c_str(), &now) == 0 && held.st_ino == now.st_ino &&
                held.st_dev == now.st_dev)
                ::unlink(lock.c_str());
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}
