#include "platform/core/LockedFolder.h"

#include "platform/core/FileLock.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LastError.h"
#include "platform/core/NativePath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kLockSuffix = ".lock";
// A lock file while it is made, before it is locked and takes its name:
// the lock's name, this ending and six characters that make it unique.
constexpr std::string_view kMakingSuffix = ".lock~";
// The first words of every lock file this program writes; the folder's
// device and inode follow.
constexpr std::string_view kMark = "Norvale LXR working folder";
constexpr std::size_t kLongestMark = 128;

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

std::string WithoutSlashes(const CString& folder)
{
    std::string path = NativePath(folder);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// "/a/tmp0001/" or "/a/tmp0001" gives "/a/tmp0001.lock".
std::string LockPath(const CString& folder)
{
    return WithoutSlashes(folder) + std::string(kLockSuffix);
}

// What tells one folder from any other that takes its name later: its
// device and inode, and its birth time where the file system keeps one (an
// inode freed is soon given to the next folder made).
struct Identity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long born = 0;
    unsigned long long bornNs = 0;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> IdentityOf(const std::string& folder)
{
    struct statx st {};
    if (::statx(AT_FDCWD, folder.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0 ||
        !S_ISDIR(st.stx_mode))
        return std::nullopt;
    Identity id;
    id.device = ::makedev(st.stx_dev_major, st.stx_dev_minor);
    id.inode = st.stx_ino;
    if (st.stx_mask & STATX_BTIME) {
        id.born = st.stx_btime.tv_sec;
        id.bornNs = st.stx_btime.tv_nsec;
    }
    return id;
}

std::string MarkFor(const Identity& folder)
{
    char identity[96];
    std::snprintf(identity, sizeof identity, " %llu %llu %lld.%09llu\n", folder.device, folder.inode, folder.born,
                  folder.bornNs);
    return std::string(kMark) + identity;
}

std::string ReadStart(int fd)
{
    std::string text(kLongestMark, '\0');
    const ssize_t got = ::pread(fd, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

// The folder a lock file was marked for, when the file is one this program
// wrote.
std::optional<Identity> MarkIn(int fd)
{
    const std::string text = ReadStart(fd);
    if (!text.starts_with(kMark))
        return std::nullopt;
    Identity id;
    char end = 0;
    if (std::sscanf(text.c_str() + kMark.size(), " %llu %llu %lld.%llu%c", &id.device, &id.inode, &id.born,
                    &id.bornNs, &end) != 5 ||
        end != '\n')
        return std::nullopt;
    return id;
}

bool WriteAll(int fd, const std::string& text)
{
    return ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

// Puts the made lock file in its place without replacing anything that
// stands at the lock's name; false with errno EEXIST when something does.
bool PlaceLock(const std::string& making, const std::string& lock)
{
    if (::renameat2(AT_FDCWD, making.c_str(), AT_FDCWD, lock.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system that cannot refuse to replace: only this process makes
    // a lock for the number its folder holds, so a look first is enough.
    struct stat there {};
    if (::lstat(lock.c_str(), &there) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(making.c_str(), lock.c_str()) == 0;
}

// Locks the folder just made: the lock file is made under a name of its
// own, marked for the folder and locked, then takes the lock's name, so
// that no other process ever sees it unlocked or unmarked.
bool LockFolder(const std::string& folder, const std::string& lock)
{
    const std::optional<Identity> made = IdentityOf(folder);
    if (!made)
        return false;
    std::string making = lock.substr(0, lock.size() - kLockSuffix.size()) + std::string(kMakingSuffix) + "XXXXXX";
    const int fd = ::mkostemp(making.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // A mark that cannot be written (a full disk, a file-size limit) leaves
    // the folder to be used unproven: if this process dies, the folder
    // stays, as any folder the program cannot tell for its own does.
    if (!WriteAll(fd, MarkFor(*made)))
        (void)!::ftruncate(fd, 0);
    if (!LockOpenFile(fd) || !PlaceLock(making, lock)) {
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

// The folder `stem` of `root` and its lock, when the lock is this
// program's, marked for that very folder and held by no process; a marked
// lock whose folder is gone or is another now goes alone. True when
// something was removed.
bool RemoveStale(const std::string& root, const std::string& stem)
{
    const std::string lock = root + stem + std::string(kLockSuffix);
    const int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat locked {};
    std::optional<Identity> mark;
    if (::fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) && LockOpenFile(fd))
        mark = MarkIn(fd);
    bool removed = false;
    if (mark) {
        const std::string folder = root + stem;
        struct stat st {};
        const bool itsFolder = IdentityOf(folder) == mark && ::lstat(folder.c_str(), &st) == 0 &&
                               st.st_uid == ::geteuid();
        bool inUse = false;
        if (itsFolder) {
            const int open = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            inUse = open < 0 || HeldByAnother(open) || HeldBelow(open);
            if (open >= 0)
                ::close(open);
            if (!inUse)
                removed = DeleteTree(PathFromNative(folder));
        }
        // The lock goes once its folder has, and while it is still the one
        // locked here.
        struct stat now {};
        if (!inUse && (!itsFolder || removed) && ::lstat(lock.c_str(), &now) == 0 &&
            now.st_ino == locked.st_ino && now.st_dev == locked.st_dev && ::unlink(lock.c_str()) == 0)
            removed = true;
    }
    ::close(fd);
    return removed;
}

// A lock file a process killed while it locked a folder left under its
// making name: removed when it bears the program's mark.
bool RemoveHalfMade(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool ours = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && MarkIn(fd);
    ::close(fd);
    return ours && ::unlink(path.c_str()) == 0;
}

} // namespace

CString CreateLockedFolder(const CString& base, const char16_t* pattern, int first, int last, CString* lastTried)
{
    // Waits only while another process sweeps.
    const FolderLock making(BaseFolder(base), FolderLock::How::Shared);
    DWORD error = ERROR_ALREADY_EXISTS;
    for (int number = first; number <= last; ++number) {
        const CString made = CreateUniqueFolder(base, pattern, number, number, lastTried);
        if (made.IsEmpty()) {
            error = GetLastError();
            if (error == ERROR_ALREADY_EXISTS)
                continue;
            break;
        }
        const std::string folder = WithoutSlashes(made);
        if (LockFolder(folder, LockPath(made)))
            return made;
        const int err = errno;
        ::rmdir(folder.c_str());
        // Something of another's stands at the lock's name: the next number.
        error = err == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(err);
        if (err != EEXIST)
            break;
    }
    SetLastError(error);
    return CString();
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
    std::vector<std::string> locks;
    std::vector<std::string> making;
    if (DIR* dir = ::opendir(root.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.ends_with(kLockSuffix) && NumberedName(name.substr(0, name.size() - kLockSuffix.size()), start))
                locks.emplace_back(name.substr(0, name.size() - kLockSuffix.size()));
            else if (const std::size_t at = name.rfind(kMakingSuffix);
                     at != std::string_view::npos && NumberedName(name.substr(0, at), start))
                making.emplace_back(name);
        }
        ::closedir(dir);
    }
    int removed = 0;
    // No process is locking a folder while the base is held alone: a marked
    // lock still under its making name was left by a process killed then.
    for (const std::string& name : making)
        removed += RemoveHalfMade(root + name) ? 1 : 0;
    for (const std::string& stem : locks)
        removed += RemoveStale(root, stem) ? 1 : 0;
    return removed;
}
