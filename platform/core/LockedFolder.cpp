#include "platform/core/LockedFolder.h"

#include "platform/core/FileLock.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LastError.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kLockSuffix = ".lock";
// The lock file's name while it is made, before it is locked.
constexpr std::string_view kMakingSuffix = ".lock~";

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
    const std::string making = lock.substr(0, lock.size() - kLockSuffix.size()) + std::string(kMakingSuffix);
    ::unlink(making.c_str());
    const int fd = ::open(making.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (!LockOpenFile(fd) || ::rename(making.c_str(), lock.c_str()) != 0) {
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

std::string BaseFolder(const CString& base)
{
    std::string root = NativePath(base);
    if (root.empty() || root.back() != '/')
        root += '/';
    return root;
}

// Whether `name` is the prefix followed by digits alone: a folder of the
// program's own pattern, never another program's.
bool NumberedName(std::string_view name, std::string_view prefix)
{
    if (name.size() <= prefix.size() || !name.starts_with(prefix))
        return false;
    for (const char c : name.substr(prefix.size()))
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

CString CreateLockedFolder(const CString& base, const char16_t* pattern, int first, int last, CString* lastTried)
{
    // Waits only while another process sweeps.
    const FolderLock making(BaseFolder(base), FolderLock::How::Shared);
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
    const std::string root = BaseFolder(base);
    // Another process making or sweeping now: the next run sweeps.
    const FolderLock sweeping(root, FolderLock::How::AloneNow);
    if (!sweeping.Held())
        return 0;
    const std::string start = NativePath(prefix);
    std::set<std::string> names;
    std::set<std::string> locked;
    std::vector<std::string> making;
    if (DIR* dir = ::opendir(root.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.ends_with(kLockSuffix) && NumberedName(name.substr(0, name.size() - kLockSuffix.size()), start))
                locked.emplace(name.substr(0, name.size() - kLockSuffix.size()));
            else if (name.ends_with(kMakingSuffix) &&
                     NumberedName(name.substr(0, name.size() - kMakingSuffix.size()), start))
                making.emplace_back(name);
            else if (NumberedName(name, start))
                names.emplace(name);
        }
        ::closedir(dir);
    }
    int removed = 0;
    // No process is making a folder while the base is held alone: a lock
    // being made, and a folder with no lock at all, were left by a process
    // killed while it made them.
    for (const std::string& name : making) {
        ::unlink((root + name).c_str());
        ++removed;
    }
    for (const std::string& name : names) {
        if (locked.contains(name))
            continue;
        struct stat st {};
        if (::lstat((root + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
            DeleteTree(PathFromNative(root + name));
            ++removed;
        }
    }
    for (const std::string& name : locked) {
        const CString folder = PathFromNative(root + name);
        if (RemoveUnheldFile(root + name + std::string(kLockSuffix), [&folder] { DeleteTree(folder); }))
            ++removed;
    }
    return removed;
}
