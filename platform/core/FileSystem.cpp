#include "platform/core/FileSystem.h"

#include "platform/core/FileLock.h"
#include "platform/core/PartFile.h"
#include "platform/core/WriteBehind.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

BOOL Succeed()
{
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// The operations of an output folder's scope, below.
FILE* OpenInOutput(OutputFolderScope& scope, const CString& path, const CString& relative, const char* mode);
// How a copy treats what stands at its target, and its own read-only state.
// A read-only target is replaced whole, never made writable first.
struct CopyRule {
    BOOL failIfExists;
    bool keepReadOnly;      // the copy of a read-only source is read-only
};
// Copies the open source file `in` into `leaf` of the open folder `dir`:
// the one target rule of every copy into a folder reached beneath a root.
// A symbolic link in the target's place is refused
// (ERROR_CANT_RESOLVE_FILENAME) and left alone; so is what RefusedCopyTarget
// refuses. The copy is written beside the target and renamed over it only
// when whole: a target with a second name is replaced, never written
// through, and a failed copy leaves the old file. With a scope, a full disk
// is noted for the file `shown`.
BOOL CopyIntoFolder(int in, const struct stat& st, int dir, const std::string& leaf, const CopyRule& rule,
                    OutputFolderScope* scope, const CString& shown);
// The open source copied beneath the output folder, as CopyIntoFolder does.
BOOL CopyIntoOutput(OutputFolderScope& scope, int in, const struct stat& st, const CString& relative,
                    const CopyRule& rule);
BOOL CreateFolderInOutput(OutputFolderScope& scope, const CString& relative);
BOOL DeleteInOutput(OutputFolderScope& scope, const CString& relative);
BOOL RenameIntoOutput(OutputFolderScope& scope, const CString& source, const CString& relative, bool replace);
BOOL SetAttributesInOutput(OutputFolderScope& scope, const CString& relative, DWORD attributes);

// The folder holding the last level of `name`, and that level's name.
// -1 with GetLastError set.
int OpenParentBeneath(const CString& root, const CString& name, std::string& leaf);

// The scope whose folder holds `path`, with the path relative to it.
OutputFolderScope* OutputFolderOf(const CString& path, CString& relative)
{
    OutputFolderScope* scope = OutputFolderScope::Current();
    return scope && scope->Below(path, relative) ? scope : nullptr;
}

// Before a call looks at, reads or changes a file below the output folder,
// what is written behind to that file reaches the disk.
void Settle(const CString& path)
{
    if (WriteBehindScope* writes = WriteBehindScope::Current()) {
        CString relative;
        if (const OutputFolderScope* scope = OutputFolderOf(path, relative)) {
            if (writes->Serves(*scope)) {
                writes->Settle(relative);
            } else {
                writes->Settle();
            }
        }
    }
}

void Settle(const CString& root, const CString& name)
{
    if (WriteBehindScope::Current()) {
        Settle(root + name);
    }
}

// The path without trailing slashes ("/" stays "/").
std::string StripSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string ParentOf(const std::string& path)
{
    const std::string stripped = StripSlashes(path);
    const std::size_t slash = stripped.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : stripped.substr(0, slash);
}

bool IsDir(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Windows tells a missing file in an existing folder from a missing folder.
DWORD ErrorFor(int err, const std::string& path)
{
    if (err == ENOENT) {
        return IsDir(ParentOf(path)) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    return ErrorFromErrno(err);
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why this user may not write the file or folder at `native` (`st`), 0 when
// it may: the permission bits that apply to the user (the owner's, the
// group's or everyone's) and the system's own check. Root is judged by the
// same bits. A disk mounted to be read only is told from a permission.
DWORD WritingRefusal(const struct stat& st, const std::string& native)
{
    const uid_t user = ::geteuid();
    mode_t needed = S_IWOTH;
    if (st.st_uid == user) {
        needed = S_IWUSR;
    } else {
        bool member = st.st_gid == ::getegid();
        const int count = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(static_cast<std::size_t>(std::max(count, 0)));
        if (count > 0 && ::getgroups(count, groups.data()) == count)
            member = member || std::find(groups.begin(), groups.end(), st.st_gid) != groups.end();
        if (member)
            needed = S_IWGRP;
    }
    if ((st.st_mode & needed) == 0)
        return ERROR_ACCESS_DENIED;
    if (::access(native.c_str(), W_OK) == 0)
        return ERROR_SUCCESS;
    return errno == EROFS ? ERROR_WRITE_PROTECT : ErrorFromErrno(errno);
}

bool IsReadOnlyMode(mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Why a copy of the file `source` may not replace the existing `target`,
// or 0 when it may: the copy was asked not to replace anything; the target
// is the source itself, which writing over it would destroy; or it is no
// regular file (a failed copy must never leave a device or a folder
// replaced), or a read-only one the copy may not replace.
DWORD RefusedCopyTarget(const struct stat& source, const struct stat& target, BOOL failIfExists,
                        bool replaceReadOnly = false)
{
    if (failIfExists) {
        return ERROR_FILE_EXISTS;
    }
    if (SameFile(target, source)) {
        return ERROR_SHARING_VIOLATION;
    }
    if (!S_ISREG(target.st_mode) || (!replaceReadOnly && IsReadOnlyMode(target.st_mode))) {
        return ERROR_ACCESS_DENIED;
    }
    return 0;
}

// The permission bits `mode` as SetFileAttributes leaves them.
mode_t ModeWithAttributes(mode_t mode, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        return mode & ~(S_IWUSR | S_IWGRP | S_IWOTH);
    }
    return IsReadOnlyMode(mode) ? mode | S_IWUSR : mode;
}

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return m_fd; }
    // Gives the descriptor up to the caller.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    // Closes the one held and holds `fd` instead.
    void Take(int fd)
    {
        Reset();
        m_fd = fd;
    }
    // Closes now; the error of a close that failed (a late write error), or 0.
    int Reset()
    {
        int err = 0;
        if (m_fd >= 0 && ::close(m_fd) != 0) {
            err = errno;
        }
        m_fd = -1;
        return err;
    }

private:
    int m_fd;
};

// A stream that reads the plain file open as `fd` (opened not to wait),
// its reads waiting as usual; the descriptor is the stream's once it is
// made. nullptr with GetLastError set.
FILE* ReadingStream(Fd& fd)
{
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd.Get(), "rb");
    if (!file) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    fd.Release();
    SetLastError(ERROR_SUCCESS);
    return file;
}

// Copies everything from one descriptor to another; 0 or the errno that
// stopped it.
// Copies what is left of `in` to `out`: inside the system where it can,
// with no buffer of the program's to fill and empty, else through one. 0 or
// the errno.
int CopyData(int in, int out)
{
    constexpr std::size_t kKernelChunk = std::size_t{1} << 30;
    bool copied = false;
    for (;;) {
        const ssize_t moved = ::copy_file_range(in, nullptr, out, nullptr, kKernelChunk, 0);
        if (moved == 0) {
            return 0;
        }
        if (moved > 0) {
            copied = true;
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        // A pair of files the system cannot copy between goes through a
        // buffer; a failure once bytes have moved is the copy's own.
        if (copied || (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
                       errno != EBADF)) {
            return errno;
        }
        break;
    }
    constexpr std::size_t kChunk = 1 << 18;
    const std::unique_ptr<char[]> buffer(new char[kChunk]);
    for (;;) {
        const ssize_t got = ::read(in, buffer.get(), kChunk);
        if (got == 0) {
            return 0;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        const char* p = buffer.get();
        std::size_t left = static_cast<std::size_t>(got);
        while (left > 0) {
            const ssize_t put = ::write(out, p, left);
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            p += put;
            left -= static_cast<std::size_t>(put);
        }
    }
}

// Opens a regular file for reading. A FIFO or device would block or never
// end, so anything but a regular file is refused; O_NONBLOCK, which keeps
// the open itself from waiting on one, changes nothing for a regular file.
int OpenSourceAt(int dirFd, const char* path, int extraFlags, struct stat& st)
{
    const int fd = ::openat(dirFd, path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | extraFlags);
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        return -1;
    }
    return fd;
}

// Fills a freshly created target from the source; on failure the target is
// removed so that no truncated copy is left. 0 or the errno.
int FillTarget(int in, const struct stat& sourceStat, int out, int targetDir, const char* targetName)
{
    Fd target(out);
    int err = CopyData(in, target.Get());
    if (err == 0 && IsReadOnlyMode(sourceStat.st_mode)) {
        struct stat now {};
        if (::fstat(target.Get(), &now) == 0) {
            ::fchmod(target.Get(), now.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
        }
    }
    const int closeErr = target.Reset();
    if (err == 0) {
        err = closeErr;
    }
    if (err != 0) {
        ::unlinkat(targetDir, targetName, 0);
    }
    return err;
}

// The names of a folder's entries other than "." and "..".
bool ListNames(int dirFd, std::vector<std::string>& names)
{
    const int dup = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (dup < 0) {
        return false;
    }
    DIR* dir = ::fdopendir(dup);
    if (!dir) {
        ::close(dup);
        return false;
    }
    // A copy of a descriptor shares its place in the folder: the run's held
    // output folder, listed once already, would otherwise list as empty.
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(dir);
    return true;
}

// Removes everything inside the open folder. Each entry is first unlinked
// as it stands (a link goes, never what it names); only a folder that is not
// empty is opened, relative to its parent with O_NOFOLLOW, so a link put in
// place of a folder during the walk is never entered. 0 or the first errno
// met.
int EmptyFolderAt(int dirFd)
{
    std::vector<std::string> names;
    if (!ListNames(dirFd, names)) {
        return errno;
    }
    int firstErr = 0;
    const auto note = [&firstErr](int err) {
        if (firstErr == 0) {
            firstErr = err;
        }
    };
    for (const std::string& name : names) {
        // Unlinking a folder fails with EISDIR; removing one that is not
        // empty with ENOTEMPTY (or EEXIST).
        if (::unlinkat(dirFd, name.c_str(), 0) == 0) {
            continue;
        }
        if (errno != EISDIR) {
            note(errno);
            continue;
        }
        if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) == 0) {
            continue;
        }
        if (errno != ENOTEMPTY && errno != EEXIST) {
            note(errno);
            continue;
        }
        Fd child(::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (child.Get() < 0) {
            note(errno);
            continue;
        }
        if (const int err = EmptyFolderAt(child.Get())) {
            note(err);
        }
        child.Reset();
        if (::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR) != 0) {
            note(errno);
        }
    }
    return firstErr;
}

} // namespace

FILE* OpenFile(const CString& path, const char* mode)
{
    CString relative;
    if (OutputFolderScope* scope = OutputFolderOf(path, relative)) {
        return OpenInOutput(*scope, path, relative, mode);
    }
    const std::string native = NativePath(path);
    std::string fullMode = mode ? mode : "rb";
    if (fullMode.find('e') == std::string::npos) {
        fullMode += 'e';
    }
    FILE* file = std::fopen(native.c_str(), fullMode.c_str());
    if (!file) {
        SetLastError(ErrorFor(errno, native));
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return file;
}

BOOL ReplaceFile(const CString& source, const CString& target)
{
    // Either may be a folder; a file still open is moved with what it holds.
    Settle(source);
    SettleWriteBehind();
    CString relative;
    if (OutputFolderScope* scope = OutputFolderOf(target, relative)) {
        return RenameIntoOutput(*scope, source, relative, true);
    }
    if (std::rename(NativePath(source).c_str(), NativePath(target).c_str()) != 0) {
        return FailWith(ErrorFor(errno, NativePath(target)));
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

namespace {

// The open source copied to `target` as CopyFile copies.
BOOL CopyOpened(int in, const struct stat& st, const CString& target, BOOL failIfExists)
{
    CString relative;
    if (OutputFolderScope* scope = OutputFolderOf(target, relative)) {
        return CopyIntoOutput(*scope, in, st, relative, {failIfExists, true});
    }
    const std::string dst = NativePath(target);
    struct stat existing {};
    if (::stat(dst.c_str(), &existing) == 0) {
        if (const DWORD refused = RefusedCopyTarget(st, existing, failIfExists)) {
            return FailWith(refused);
        }
    }
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    const int out = ::open(dst.c_str(), flags, 0666);
    if (out < 0) {
        return FailWith(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFor(errno, dst));
    }
    if (const int err = FillTarget(in, st, out, AT_FDCWD, dst.c_str())) {
        return FailWith(ErrorFromErrno(err));
    }
    return Succeed();
}

} // namespace

BOOL CopyFile(const CString& source, const CString& target, BOOL failIfExists)
{
    Settle(source);
    Settle(target);
    std::string src = NativePath(source);
    // A source below the output folder is read from the folder held.
    CString sourceRelative;
    Fd sourceDir;
    if (OutputFolderOf(source, sourceRelative)) {
        sourceDir.Take(OpenParentBeneath(OutputFolderScope::Current()->Folder(), sourceRelative, src));
        if (sourceDir.Get() < 0) {
            return FALSE;
        }
    }
    struct stat st {};
    Fd in(OpenSourceAt(sourceDir.Get() < 0 ? AT_FDCWD : sourceDir.Get(), src.c_str(),
                       sourceDir.Get() < 0 ? 0 : O_NOFOLLOW, st));
    if (in.Get() < 0) {
        return FailWith(errno == EISDIR ? ERROR_ACCESS_DENIED : ErrorFor(errno, src));
    }
    return CopyOpened(in.Get(), st, target, failIfExists);
}

FILE* OpenOwnFile(const CString& path)
{
    const std::string native = NativePath(path);
    Fd fd(::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        SetLastError(errno == ELOOP ? ERROR_CANT_RESOLVE_FILENAME : ErrorFor(errno, native));
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return ReadingStream(fd);
}

BOOL CopyOpenFile(FILE* source, const CString& target, BOOL failIfExists)
{
    Settle(target);
    const int in = ::fileno(source);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0 || ::lseek(in, 0, SEEK_SET) != 0) {
        return FailWith(ErrorFromErrno(errno));
    }
    return CopyOpened(in, st, target, failIfExists);
}

bool DiskIsFull(const CString& folder)
{
    struct statvfs disk {};
    if (::statvfs(NativePath(folder).c_str(), &disk) != 0) {
        return false;
    }
    // Root may write the blocks the system keeps back from other users.
    return (::geteuid() == 0 ? disk.f_bfree : disk.f_bavail) == 0;
}

bool OnDiskOfOnly(FILE* file, const CString& folder)
{
    const int fd = ::fileno(file);
    struct stat own {};
    struct stat there {};
    if (fd < 0 || ::fstat(fd, &own) != 0 || ::stat(NativePath(folder).c_str(), &there) != 0 ||
        own.st_dev != there.st_dev) {
        return false;
    }
    const OutputFolderScope* output = OutputFolderScope::Current();
    struct stat site {};
    return !output || output->Descriptor() < 0 || ::fstat(output->Descriptor(), &site) != 0 ||
           site.st_dev != own.st_dev;
}

long long DiskRoom(const CString& folder)
{
    struct statvfs disk {};
    if (::statvfs(NativePath(folder).c_str(), &disk) != 0) {
        return -1;
    }
    // Root may write the blocks the system keeps back from other users.
    const unsigned long long blocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
    return static_cast<long long>(blocks * disk.f_frsize);
}

bool FileSizeLimitStopped(const CString& path)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return false;
    }
    const int slash = path.ReverseFind(u'/');
    const long long room = DiskRoom(slash < 0 ? CString(u".") : slash == 0 ? CString(u"/") : path.Left(slash));
    return room >= 0 && static_cast<unsigned long long>(limit.rlim_cur) < static_cast<unsigned long long>(room);
}

BOOL DeleteFile(const CString& path)
{
    Settle(path);
    CString relative;
    if (OutputFolderScope* scope = OutputFolderOf(path, relative)) {
        return DeleteInOutput(*scope, relative);
    }
    const std::string native = NativePath(path);
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0) {
        return FailWith(ErrorFor(errno, native));
    }
    if (S_ISDIR(st.st_mode)) {
        return FailWith(ERROR_ACCESS_DENIED);
    }
    if (::unlink(native.c_str()) != 0) {
        return FailWith(ErrorFor(errno, native));
    }
    return Succeed();
}

BOOL MoveFile(const CString& source, const CString& target)
{
    // Either may be a folder.
    Settle(source);
    SettleWriteBehind();
    CString relative;
    if (OutputFolderScope* scope = OutputFolderOf(target, relative)) {
        return RenameIntoOutput(*scope, source, relative, false);
    }
    const std::string src = NativePath(source);
    const std::string dst = NativePath(target);
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) {
        return Succeed();
    }
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the no-replace rename: check, then rename.
        struct stat st {};
        if (::lstat(dst.c_str(), &st) == 0) {
            return FailWith(ERROR_ALREADY_EXISTS);
        }
        if (::rename(src.c_str(), dst.c_str()) == 0) {
            return Succeed();
        }
        err = errno;
    }
    if (err == EEXIST) {
        return FailWith(ERROR_ALREADY_EXISTS);
    }
    if (err == EXDEV) {
        struct stat st {};
        if (::lstat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            return FailWith(ERROR_NOT_SAME_DEVICE);
        }
        if (!CopyFile(source, target, TRUE)) {
            return FALSE;
        }
        if (::unlink(src.c_str()) != 0) {
            return FailWith(ErrorFor(errno, src));
        }
        return Succeed();
    }
    return FailWith(ErrorFor(err, err == ENOENT && !IsDir(ParentOf(dst)) ? dst : src));
}

BOOL CreateDirectory(const CString& path)
{
    CString relative;
    if (OutputFolderScope* scope = OutputFolderOf(path, relative)) {
        return CreateFolderInOutput(*scope, relative);
    }
    const std::string native = NativePath(path);
    if (::mkdir(native.c_str(), 0777) == 0) {
        return Succeed();
    }
    const int err = errno;
    return FailWith(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(err));
}

BOOL RemoveDirectory(const CString& path)
{
    SettleWriteBehind();
    const std::string native = NativePath(path);
    if (::rmdir(native.c_str()) == 0) {
        return Succeed();
    }
    const int err = errno;
    if (err == ENOTEMPTY || err == EEXIST) {
        return FailWith(ERROR_DIR_NOT_EMPTY);
    }
    if (err == ENOTDIR) {
        struct stat st {};
        return FailWith(::lstat(StripSlashes(native).c_str(), &st) == 0 ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
    }
    return FailWith(ErrorFor(err, native));
}

DWORD GetFileAttributes(const CString& path)
{
    Settle(path);
    const std::string native = NativePath(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) {
        SetLastError(ErrorFor(errno, native));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    }
    if (IsReadOnlyMode(st.st_mode)) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    SetLastError(ERROR_SUCCESS);
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

BOOL SetFileAttributes(const CString& path, DWORD attributes)
{
    Settle(path);
    CString relative;
    if (OutputFolderScope* scope = OutputFolderOf(path, relative)) {
        return SetAttributesInOutput(*scope, relative, attributes);
    }
    const std::string native = NativePath(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) {
        return FailWith(ErrorFor(errno, native));
    }
    const mode_t mode = ModeWithAttributes(st.st_mode & 07777, attributes);
    if (::chmod(native.c_str(), mode) != 0) {
        return FailWith(ErrorFor(errno, native));
    }
    return Succeed();
}

std::int64_t GetFileLength(const CString& path)
{
    Settle(path);
    const std::string native = NativePath(path);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0) {
        SetLastError(ErrorFor(errno, native));
        return -1;
    }
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    SetLastError(ERROR_SUCCESS);
    return static_cast<std::int64_t>(st.st_size);
}

bool MayWriteFile(const CString& path)
{
    Settle(path);
    const std::string native = NativePath(path);
    struct stat st {};
    const bool exists = ::stat(native.c_str(), &st) == 0;
    // A name the system cannot look up (too long, a file where a folder
    // should be, links in a loop) is no question of permission.
    if (!exists && errno != ENOENT)
        return FailWith(ErrorFromErrno(errno));
    // A save puts a new file in the folder's entry: the folder's own
    // permission is asked as the file's is.
    const std::string folder = ParentOf(native);
    struct stat folderSt {};
    if (::stat(folder.c_str(), &folderSt) != 0)
        return FailWith(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    DWORD refusal = WritingRefusal(folderSt, folder);
    if (refusal == ERROR_SUCCESS && exists)
        refusal = WritingRefusal(st, native);
    return refusal == ERROR_SUCCESS || FailWith(refusal);
}

bool PathExists(const CString& path)
{
    Settle(path);
    struct stat st {};
    return ::lstat(NativePath(path).c_str(), &st) == 0;
}

bool IsSymbolicLink(const CString& path)
{
    struct stat st {};
    return ::lstat(StripSlashes(NativePath(path)).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsFolder(const CString& path)
{
    // Writing behind never makes, removes or replaces a folder.
    return IsDir(NativePath(path));
}

CString GetCurrentDirectory()
{
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) {
        SetLastError(ErrorFromErrno(errno));
        return CString();
    }
    CString result = PathFromNative(cwd);
    std::free(cwd);
    SetLastError(ERROR_SUCCESS);
    return result;
}

namespace {

// Counts the changes of the current folder, which all go through
// SetCurrentDirectory: an output folder's scope asks the system for the
// current folder again only after one.
unsigned g_folderChanges = 0;

} // namespace

BOOL SetCurrentDirectory(const CString& path)
{
    const std::string native = NativePath(path);
    if (::chdir(native.c_str()) != 0) {
        const int err = errno;
        return FailWith(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(err));
    }
    ++g_folderChanges;
    return Succeed();
}

CString CreateUniqueFolder(const CString& base, const char16_t* pattern, int first, int last, CString* lastTried)
{
    CString candidate;
    DWORD error = ERROR_ALREADY_EXISTS;
    for (int number = first; number <= last; ++number) {
        candidate.Format(pattern, base, number);
        if (::mkdir(NativePath(candidate).c_str(), 0700) == 0) {
            if (lastTried) {
                *lastTried = candidate;
            }
            SetLastError(ERROR_SUCCESS);
            return candidate;
        }
        if (errno != EEXIST) {
            error = errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
            break;
        }
    }
    if (lastTried) {
        *lastTried = candidate;
    }
    SetLastError(error);
    return CString();
}

BOOL DeleteTree(const CString& path)
{
    SettleWriteBehind();
    const std::string native = StripSlashes(NativePath(path));
    struct stat st {};
    if (::lstat(native.c_str(), &st) != 0) {
        return FailWith(ErrorFor(errno, native));
    }
    if (!S_ISDIR(st.st_mode)) {
        if (::unlink(native.c_str()) != 0) {
            return FailWith(ErrorFor(errno, native));
        }
        return Succeed();
    }
    Fd dir(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir.Get() < 0) {
        return FailWith(ErrorFor(errno, native));
    }
    int err = EmptyFolderAt(dir.Get());
    dir.Reset();
    if (::rmdir(native.c_str()) != 0 && err == 0) {
        err = errno;
    }
    if (err != 0) {
        return FailWith(ErrorFromErrno(err));
    }
    return Succeed();
}

namespace {

// The levels of a relative name; false for an absolute name or an empty,
// "." or ".." level.
bool SplitLevels(const CString& name, std::vector<std::string>& levels)
{
    const std::string native = NativePath(name);
    if (native.empty() || native.front() == '/') {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = native.find('/', start);
        const std::string level = native.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (level.empty() || level == "." || level == ".." || level.find('\0') != std::string::npos) {
            return false;
        }
        levels.push_back(level);
        if (slash == std::string::npos) {
            return true;
        }
        start = slash + 1;
    }
}

// Whether the entry is one the program does not make in its own folders.
bool IsForeignEntry(const struct stat& st)
{
    return S_ISLNK(st.st_mode) || (S_ISREG(st.st_mode) && st.st_nlink > 1);
}

// Whether the last foreign entry this thread refused was a link (else a
// file with a second name), as it stood when it was refused: the entry may
// be gone or changed by the time its refusal is told.
thread_local bool t_refusedLink = false;

// Refuses a foreign entry, keeping what it was.
DWORD Refused(bool link)
{
    t_refusedLink = link;
    return ERROR_CANT_RESOLVE_FILENAME;
}

// The error of a failed open of a level: a link met is told apart.
DWORD LevelError(int dirFd, const std::string& level, int err)
{
    struct stat st {};
    if (::fstatat(dirFd, level.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && IsForeignEntry(st)) {
        return Refused(S_ISLNK(st.st_mode));
    }
    if (err == ENOENT) {
        return ERROR_PATH_NOT_FOUND;
    }
    return ErrorFromErrno(err);
}

// The folder a walk below `root` starts from. A root that is the output
// folder or lies below it is reached from the folder the scope holds, its
// levels below that folder put in `below`: the folder's path may name
// something else by now. Any other root is opened by its path.
int OpenRoot(const CString& root, std::vector<std::string>& below)
{
    CString relative;
    const OutputFolderScope* scope = OutputFolderScope::Current();
    if (!scope || !scope->AtOrBelow(root, relative)) {
        const int fd = ::open(NativePath(root).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        }
        return fd;
    }
    if (!relative.IsEmpty() && !SplitLevels(relative, below)) {
        SetLastError(ERROR_INVALID_NAME);
        return -1;
    }
    const int fd = scope->Descriptor() < 0 ? -1 : ::fcntl(scope->Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        SetLastError(scope->Descriptor() < 0 ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    }
    return fd;
}

// Opens the next level below the open folder `fd` without following a
// link, closing `fd`. -1 with GetLastError set.
int OpenNextLevel(int fd, const std::string& level)
{
    const int next = ::openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
        SetLastError(LevelError(fd, level, errno));
    }
    ::close(fd);
    return next;
}

// Opens the root and then the first `count` levels as folders, each relative
// to the one above it without following a link. -1 with GetLastError set.
int OpenLevels(const CString& root, const std::vector<std::string>& levels, std::size_t count)
{
    std::vector<std::string> below;
    int fd = OpenRoot(root, below);
    for (std::size_t i = 0; fd >= 0 && i < below.size(); ++i) {
        fd = OpenNextLevel(fd, below[i]);
    }
    for (std::size_t i = 0; fd >= 0 && i < count; ++i) {
        fd = OpenNextLevel(fd, levels[i]);
    }
    return fd;
}

// The name without the slashes that end it.
CString TrimmedName(CString name)
{
    while (!name.IsEmpty() && name[name.GetLength() - 1] == u'/') {
        name = name.Left(name.GetLength() - 1);
    }
    return name;
}

// The folder holding the last level of `name` below `root`, for a call that
// changes or reads that entry: what is written behind to it reaches the
// disk first. -1 with GetLastError set.
int OpenSettledParent(const CString& root, const CString& name, std::string& leaf);

// The plain file root + name with one name, open for reading, its state in
// `st`: what every call that reads or changes such a file starts with. -1
// with GetLastError set.
int OpenSettledPlainFile(const CString& root, const CString& name, struct stat& st);

// The first entry on the way from root to root + name that is a symbolic
// link or a plain file with a second name, as FindLinkBeneath gives it,
// and which of the two it is.
CString FindForeignBeneath(const CString& root, const CString& name, bool& isLink);

// The folder holding the last level of `name`, and that level's name.
// -1 with GetLastError set.
int OpenParentBeneath(const CString& root, const CString& name, std::string& leaf)
{
    std::vector<std::string> levels;
    if (!SplitLevels(name, levels)) {
        SetLastError(ERROR_INVALID_NAME);
        return -1;
    }
    leaf = levels.back();
    return OpenLevels(root, levels, levels.size() - 1);
}

// Looks at the entry in the folder without following it: 0 when it is
// absent, 1 when it is there (st filled), -1 with GetLastError set when it
// is a link or cannot be looked at.
int LookAtLeaf(int dirFd, const std::string& leaf, struct stat& st)
{
    if (::fstatat(dirFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return 0;
        }
        SetLastError(ErrorFromErrno(errno));
        return -1;
    }
    if (IsForeignEntry(st)) {
        SetLastError(Refused(S_ISLNK(st.st_mode)));
        return -1;
    }
    return 1;
}

// Opens an existing plain file of the folder for reading, refusing links
// and anything but a plain file with one name. -1 with GetLastError set.
int OpenPlainFileAt(int dirFd, const std::string& leaf, struct stat& st)
{
    const int fd = ::openat(dirFd, leaf.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : LevelError(dirFd, leaf, errno));
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1) {
        const bool foreign = S_ISREG(st.st_mode) && st.st_nlink > 1;
        ::close(fd);
        SetLastError(foreign ? Refused(false) : ERROR_ACCESS_DENIED);
        return -1;
    }
    return fd;
}

// Opens the file for writing, emptied: an existing plain file is emptied
// in place once it is known to be that same file, a missing one is created.
// -1 with GetLastError set.
int OpenForWritingAt(int dirFd, const std::string& leaf)
{
    struct stat before {};
    const int seen = LookAtLeaf(dirFd, leaf, before);
    if (seen < 0) {
        return -1;
    }
    if (seen == 0) {
        const int fd = ::openat(dirFd, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            SetLastError(LevelError(dirFd, leaf, errno));
        }
        return fd;
    }
    if (!S_ISREG(before.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    const int fd = ::openat(dirFd, leaf.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(LevelError(dirFd, leaf, errno));
        return -1;
    }
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_dev != before.st_dev || now.st_ino != before.st_ino ||
        !S_ISREG(now.st_mode) || now.st_nlink > 1) {
        // Another file took the name between the look and the open.
        const bool secondName = S_ISREG(now.st_mode) && now.st_nlink > 1 && SameFile(now, before);
        ::close(fd);
        SetLastError(Refused(!secondName));
        return -1;
    }
    if (::ftruncate(fd, 0) != 0) {
        SetLastError(ErrorFromErrno(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

FILE* OpenFileBeneath(const CString& root, const CString& name, const char* mode)
{
    const bool writing = mode && mode[0] == 'w';
    if (!mode || (mode[0] != 'r' && mode[0] != 'w')) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string leaf;
    Fd dir(OpenSettledParent(root, name, leaf));
    if (dir.Get() < 0) {
        return nullptr;
    }
    int fd = -1;
    if (writing) {
        fd = OpenForWritingAt(dir.Get(), leaf);
    } else {
        struct stat st {};
        fd = OpenPlainFileAt(dir.Get(), leaf, st);
        if (fd >= 0) {
            // Reads block as usual once the file is known to be a plain one.
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        }
    }
    if (fd < 0) {
        return nullptr;
    }
    FILE* file = ::fdopen(fd, writing ? "wb" : "rb");
    if (!file) {
        SetLastError(ErrorFromErrno(errno));
        ::close(fd);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return file;
}

FILE* ReadFileBeneath(const CString& root, const CString& name)
{
    std::string leaf;
    Fd dir(OpenSettledParent(root, name, leaf));
    if (dir.Get() < 0) {
        return nullptr;
    }
    struct stat st {};
    Fd fd(OpenSourceAt(dir.Get(), leaf.c_str(), O_NOFOLLOW, st));
    if (fd.Get() < 0) {
        const int err = errno;
        SetLastError(err == ENOENT ? ERROR_FILE_NOT_FOUND
                     : err == EISDIR ? ERROR_ACCESS_DENIED
                                     : LevelError(dir.Get(), leaf, err));
        return nullptr;
    }
    return ReadingStream(fd);
}

int OpenFolderBeneath(const CString& root, const CString& name)
{
    std::vector<std::string> levels;
    if (!name.IsEmpty() && !SplitLevels(name, levels)) {
        SetLastError(ERROR_INVALID_NAME);
        return -1;
    }
    return OpenLevels(root, levels, levels.size());
}

BOOL ListFolderBeneath(const CString& root, const CString& sub, std::vector<FolderEntry>& entries)
{
    SettleWriteBehind();
    Fd dir(OpenFolderBeneath(root, TrimmedName(sub)));
    if (dir.Get() < 0) {
        return FALSE;
    }
    std::vector<std::string> names;
    if (!ListNames(dir.Get(), names)) {
        return FailWith(ErrorFromErrno(errno));
    }
    std::sort(names.begin(), names.end());
    entries.clear();
    entries.reserve(names.size());
    for (const std::string& name : names) {
        struct stat st {};
        if (::fstatat(dir.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;   // gone since it was listed
        }
        FolderEntry::Kind kind = FolderEntry::kOther;
        if (S_ISREG(st.st_mode)) {
            kind = FolderEntry::kFile;
        } else if (S_ISDIR(st.st_mode)) {
            kind = FolderEntry::kFolder;
        } else if (S_ISLNK(st.st_mode)) {
            kind = FolderEntry::kLink;
        }
        entries.push_back({PathFromNative(name), kind, static_cast<std::int64_t>(st.st_size)});
    }
    return Succeed();
}

BOOL CheckWritableAt(int folder, const CString& leaf, bool inPlace)
{
    const std::string native = NativePath(leaf);
    if (native.empty() || native == "." || native == ".." || native.find('/') != std::string::npos) {
        return FailWith(ERROR_INVALID_NAME);
    }
    struct stat st {};
    int seen = LookAtLeaf(folder, native, st);
    // A file replaced by a rename loses only this name: its other names
    // keep their bytes.
    if (seen < 0 && !inPlace && GetLastError() == ERROR_CANT_RESOLVE_FILENAME && !S_ISLNK(st.st_mode)) {
        seen = 1;
    }
    if (seen < 0) {
        return FALSE;
    }
    if (seen > 0 && !S_ISREG(st.st_mode)) {
        return FailWith(ERROR_ACCESS_DENIED);
    }
    // A file replaced whole is a new file in the folder: its old one's
    // permissions, read-only or another user's, have no say, for every user.
    const bool newFile = seen == 0 || !inPlace;
    if (::faccessat(folder, newFile ? "." : native.c_str(), newFile ? W_OK | X_OK : W_OK, AT_EACCESS) != 0) {
        return FailWith(ErrorFromErrno(errno));
    }
    return Succeed();
}

BOOL CreateFolderBeneath(const CString& root, const CString& name)
{
    std::string leaf;
    Fd dir(OpenParentBeneath(root, name, leaf));
    if (dir.Get() < 0) {
        return FALSE;
    }
    if (::mkdirat(dir.Get(), leaf.c_str(), 0777) == 0) {
        return Succeed();
    }
    if (errno != EEXIST) {
        return FailWith(ErrorFromErrno(errno));
    }
    struct stat st {};
    if (LookAtLeaf(dir.Get(), leaf, st) < 0) {
        return FALSE;
    }
    return S_ISDIR(st.st_mode) ? Succeed() : FailWith(ERROR_ALREADY_EXISTS);
}

BOOL CheckFolderBeneath(const CString& root, const CString& name)
{
    Fd dir(OpenFolderBeneath(root, TrimmedName(name)));
    return dir.Get() < 0 ? FALSE : Succeed();
}

bool RemoveStrayPartBeneath(const CString& root, const CString& name)
{
    std::string leaf;
    Fd dir(OpenSettledParent(root, name, leaf));
    return dir.Get() >= 0 && RemoveStrayPart(dir.Get(), leaf);
}

BOOL DeleteFileBeneath(const CString& root, const CString& name)
{
    std::string leaf;
    Fd dir(OpenSettledParent(root, name, leaf));
    if (dir.Get() < 0) {
        return FALSE;
    }
    struct stat st {};
    const int seen = LookAtLeaf(dir.Get(), leaf, st);
    if (seen <= 0) {
        return seen == 0 ? FailWith(ERROR_FILE_NOT_FOUND) : FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
        return FailWith(ERROR_ACCESS_DENIED);
    }
    if (::unlinkat(dir.Get(), leaf.c_str(), 0) != 0) {
        return FailWith(ErrorFromErrno(errno));
    }
    return Succeed();
}

BOOL SetFileAttributesBeneath(const CString& root, const CString& name, DWORD attributes)
{
    struct stat st {};
    Fd file(OpenSettledPlainFile(root, name, st));
    if (file.Get() < 0) {
        return FALSE;
    }
    const mode_t mode = ModeWithAttributes(st.st_mode & 07777, attributes);
    if (::fchmod(file.Get(), mode) != 0) {
        return FailWith(ErrorFromErrno(errno));
    }
    return Succeed();
}

BOOL CopyFileBeneath(const CString& fromRoot, const CString& fromName, const CString& toRoot, const CString& toName)
{
    struct stat st {};
    Fd in(OpenSettledPlainFile(fromRoot, fromName, st));
    if (in.Get() < 0) {
        return FALSE;
    }
    const CopyRule rule{FALSE, false};
    CString relative;
    if (OutputFolderScope* scope = OutputFolderOf(toRoot + toName, relative)) {
        return CopyIntoOutput(*scope, in.Get(), st, relative, rule);
    }
    std::string toLeaf;
    Fd toDir(OpenSettledParent(toRoot, toName, toLeaf));
    if (toDir.Get() < 0) {
        return FALSE;
    }
    return CopyIntoFolder(in.Get(), st, toDir.Get(), toLeaf, rule, nullptr, CString());
}

CString FindLinkBeneath(const CString& root, const CString& name)
{
    bool isLink = false;
    return FindForeignBeneath(root, name, isLink);
}

namespace {

int OpenSettledParent(const CString& root, const CString& name, std::string& leaf)
{
    Settle(root, name);
    return OpenParentBeneath(root, name, leaf);
}

int OpenSettledPlainFile(const CString& root, const CString& name, struct stat& st)
{
    std::string leaf;
    Fd dir(OpenSettledParent(root, name, leaf));
    return dir.Get() < 0 ? -1 : OpenPlainFileAt(dir.Get(), leaf, st);
}

CString FindForeignBeneath(const CString& root, const CString& name, bool& isLink)
{
    Settle(root, name);
    std::vector<std::string> levels;
    const CString trimmed = TrimmedName(name);
    if (trimmed.IsEmpty() || !SplitLevels(trimmed, levels)) {
        return CString();
    }
    // Each level is looked at in the folder opened above it, as the call
    // that met it walked: never through a path that may name another place.
    Fd dir(OpenLevels(root, levels, 0));
    std::string path = StripSlashes(NativePath(root));
    for (std::size_t i = 0; dir.Get() >= 0 && i < levels.size(); ++i) {
        path += '/' + levels[i];
        struct stat st {};
        if (::fstatat(dir.Get(), levels[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            return CString();
        }
        if (IsForeignEntry(st)) {
            isLink = S_ISLNK(st.st_mode);
            return PathFromNative(path);
        }
        if (!S_ISDIR(st.st_mode)) {
            return CString();
        }
        if (i + 1 < levels.size()) {
            dir.Take(OpenNextLevel(dir.Release(), levels[i]));
        }
    }
    return CString();
}

} // namespace

namespace {

OutputFolderScope* g_outputFolder = nullptr;

// The levels of an absolute path with "." and empty levels left out and
// ".." taken back; false when ".." would climb above the top.
bool AbsoluteLevels(const std::string& path, std::vector<std::string>& levels)
{
    levels.clear();
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) {
            slash = path.size();
        }
        const std::string level = path.substr(start, slash - start);
        if (level == "..") {
            if (levels.empty()) {
                return false;
            }
            levels.pop_back();
        } else if (!level.empty() && level != ".") {
            levels.push_back(level);
        }
        start = slash + 1;
    }
    return true;
}

// "/a/b/" of {"a", "b"}.
CString JoinLevels(const std::vector<std::string>& levels)
{
    CString folder = u"/";
    for (const std::string& level : levels) {
        folder += PathFromNative(level) + u"/";
    }
    return folder;
}

// Whether the path lies below the folder, or, `itself`, is the folder.
bool StartsWithLevels(const std::vector<std::string>& path, const std::vector<std::string>& folder, bool itself)
{
    return (path.size() > folder.size() || (itself && path.size() == folder.size())) &&
           std::equal(folder.begin(), folder.end(), path.begin());
}

// The result of an operation of the scope: a refusal is noted.
template <class T>
T Noted(OutputFolderScope& scope, const CString& relative, T result, T failed)
{
    if (result == failed) {
        scope.NoteRefusal(relative);
    }
    return result;
}

bool FullDiskErrno(int err)
{
    return ErrorFromErrno(err) == ERROR_DISK_FULL;
}

// Fails the call when the scope already met a full disk or a cause like it,
// so that a run writes nothing more once one write could not be made.
bool RefusedAfterTheCause(const OutputFolderScope& scope)
{
    if (!scope.Stopped()) {
        return false;
    }
    SetLastError(scope.StopError());
    return true;
}

// A file written below the output folder: its writes go to the descriptor
// here, so that the scope notes a full disk the moment a write fails,
// whatever the caller later makes of the stream's error flag.
struct WatchedOutput {
    int fd;
    CString path;
    // A file written anew: its part, renamed over the file when the stream
    // closes with every write made, and the folder holding both.
    std::unique_ptr<PartFile> part;
    int folder = -1;
    bool failed = false;
};

ssize_t WatchedRead(void* cookie, char* buffer, size_t size)
{
    const ssize_t got = ::read(static_cast<WatchedOutput*>(cookie)->fd, buffer, size);
    return got < 0 ? -1 : got;
}

ssize_t WatchedWrite(void* cookie, const char* buffer, size_t size)
{
    auto* out = static_cast<WatchedOutput*>(cookie);
    size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(out->fd, buffer + done, size - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            if (put < 0 && FullDiskErrno(errno) && OutputFolderScope::Current()) {
                OutputFolderScope::Current()->NoteFullDisk(out->path);
            }
            out->failed = true;
            break;
        }
        done += static_cast<size_t>(put);
    }
    // Fewer bytes than asked sets the stream's error flag.
    return static_cast<ssize_t>(done);
}

int WatchedSeek(void* cookie, off64_t* offset, int whence)
{
    const off_t at = ::lseek(static_cast<WatchedOutput*>(cookie)->fd, *offset, whence);
    if (at < 0) {
        return -1;
    }
    *offset = at;
    return 0;
}

int WatchedClose(void* cookie)
{
    auto* out = static_cast<WatchedOutput*>(cookie);
    int err = 0;
    if (out->part) {
        // After a full disk the run stops writing: a file it closes then
        // may lack its end, and the old one stays.
        const OutputFolderScope* scope = OutputFolderScope::Current();
        if (out->failed || (scope && scope->Stopped())) {
            out->part->Discard();
            err = EIO;
        } else {
            err = out->part->Commit();
        }
        ::close(out->folder);
    } else if (::close(out->fd) != 0) {
        err = errno;
    }
    if (err != 0 && FullDiskErrno(err) && OutputFolderScope::Current()) {
        OutputFolderScope::Current()->NoteFullDisk(out->path);
    }
    delete out;
    if (err != 0) {
        errno = err;
        return -1;
    }
    return 0;
}

// A stream over a new file for `relative`, put in place whole when it is
// closed: the folder and the file's place are checked as an open of the
// folder's own does.
FILE* WatchedPart(OutputFolderScope& scope, const CString& relative)
{
    std::string leaf;
    Fd dir(OpenParentBeneath(scope.Folder(), relative, leaf));
    if (dir.Get() < 0 || !CheckWritableAt(dir.Get(), PathFromNative(leaf), false)) {
        return nullptr;
    }
    auto part = std::make_unique<PartFile>();
    const int fd = part->Create(dir.Get(), leaf);
    if (fd < 0) {
        if (FullDiskErrno(errno)) {
            scope.NoteFullDisk(scope.Folder() + relative);
        }
        return nullptr;
    }
    auto* out = new WatchedOutput{fd, scope.Folder() + relative, std::move(part), -1, false};
    const cookie_io_functions_t calls{WatchedRead, WatchedWrite, WatchedSeek, WatchedClose};
    FILE* watched = ::fopencookie(out, "w", calls);
    if (!watched) {
        delete out;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    out->folder = dir.Release();
    SetLastError(ERROR_SUCCESS);
    return watched;
}

// The stream of a file opened for writing below the scope's folder, passed
// through WatchedOutput; `file` is taken over (nothing is written to it yet).
FILE* Watched(OutputFolderScope& scope, const CString& relative, FILE* file, bool update)
{
    if (!file) {
        return nullptr;
    }
    const int fd = ::fcntl(::fileno(file), F_DUPFD_CLOEXEC, 0);
    std::fclose(file);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    auto* out = new WatchedOutput{fd, scope.Folder() + relative};
    const cookie_io_functions_t calls{WatchedRead, WatchedWrite, WatchedSeek, WatchedClose};
    FILE* watched = ::fopencookie(out, update ? "r+" : "w", calls);
    if (!watched) {
        ::close(fd);
        delete out;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return watched;
}

FILE* OpenInOutput(OutputFolderScope& scope, const CString& path, const CString& relative, const char* mode)
{
    const std::string kind = mode ? mode : "rb";
    const bool update = kind.find('+') != std::string::npos;
    const bool writing = update || kind[0] != 'r';
    WriteBehindScope* writes = WriteBehindScope::Current();
    const bool behind = writes && writes->Serves(scope) && !update && (kind[0] == 'w' || kind[0] == 'a');
    if (writes && !behind) {
        if (writes->Serves(scope)) {
            writes->Settle(relative);
        } else {
            writes->Settle();
        }
    }
    if (writes) {
        writes->Collect();
    }
    if (writing && RefusedAfterTheCause(scope)) {
        return nullptr;
    }
    if (behind) {
        return Noted<FILE*>(scope, relative, writes->Open(path, relative, kind[0] == 'a'), nullptr);
    }
    if (!update && kind[0] == 'w') {
        return Noted<FILE*>(scope, relative, WatchedPart(scope, relative), nullptr);
    }
    if (!update && kind[0] == 'r') {
        return Noted<FILE*>(scope, relative, OpenFileBeneath(scope.Folder(), relative, "rb"), nullptr);
    }
    // Appending or updating: the way there must hold no link, and the file
    // itself must be a plain one with one name.
    std::string leaf;
    Fd dir(OpenParentBeneath(scope.Folder(), relative, leaf));
    if (dir.Get() < 0) {
        return Noted<FILE*>(scope, relative, nullptr, nullptr);
    }
    struct stat st {};
    if (LookAtLeaf(dir.Get(), leaf, st) < 0) {
        return Noted<FILE*>(scope, relative, nullptr, nullptr);
    }
    int flags = O_NOFOLLOW | O_CLOEXEC | O_CREAT;
    if (kind.find('+') != std::string::npos) {
        flags |= O_RDWR;
    } else {
        flags |= O_WRONLY;
    }
    if (kind[0] == 'a') {
        flags |= O_APPEND;
    } else if (kind[0] == 'w') {
        flags |= O_TRUNC;
    } else {
        flags &= ~O_CREAT;
    }
    const int fd = ::openat(dir.Get(), leaf.c_str(), flags, 0666);
    if (fd < 0) {
        SetLastError(LevelError(dir.Get(), leaf, errno));
        return Noted<FILE*>(scope, relative, nullptr, nullptr);
    }
    std::string fdMode = kind;
    fdMode.erase(std::remove(fdMode.begin(), fdMode.end(), 'e'), fdMode.end());
    FILE* file = ::fdopen(fd, fdMode.c_str());
    if (!file) {
        SetLastError(ErrorFromErrno(errno));
        ::close(fd);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return writing ? Watched(scope, relative, file, update) : file;
}

BOOL CopyIntoFolder(int in, const struct stat& st, int dir, const std::string& leaf, const CopyRule& rule,
                    OutputFolderScope* scope, const CString& shown)
{
    struct stat old {};
    if (::fstatat(dir, leaf.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(old.st_mode)) {
            return FailWith(Refused(true));
        }
        if (const DWORD refused = RefusedCopyTarget(st, old, rule.failIfExists, true)) {
            return FailWith(refused);
        }
    } else if (errno != ENOENT) {
        return FailWith(ErrorFromErrno(errno));
    }
    PartFile part;
    if (part.Create(dir, leaf) < 0) {
        if (scope && GetLastError() == ERROR_DISK_FULL) {
            scope->NoteFullDisk(shown);
        }
        return FALSE;
    }
    int err = CopyData(in, part.Descriptor());
    struct stat now {};
    if (err == 0 && ::fstat(part.Descriptor(), &now) == 0) {
        mode_t mode = now.st_mode & 07777;
        if (rule.keepReadOnly && IsReadOnlyMode(st.st_mode)) {
            mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
        } else {
            mode |= S_IWUSR;
        }
        ::fchmod(part.Descriptor(), mode);
    }
    err = err == 0 ? part.Commit() : err;
    if (err != 0) {
        part.Discard();
        if (scope && FullDiskErrno(err)) {
            scope->NoteFullDisk(shown);
        }
        return FailWith(ErrorFromErrno(err));
    }
    return Succeed();
}

// The folder that is to hold `relative` below the scope's folder, for a
// new entry there: -1 once the disk was full, or with a link on the way
// (noted).
int OpenParentForWriting(OutputFolderScope& scope, const CString& relative, std::string& leaf)
{
    if (RefusedAfterTheCause(scope)) {
        return -1;
    }
    const int dir = OpenParentBeneath(scope.Folder(), relative, leaf);
    if (dir < 0) {
        scope.NoteRefusal(relative);
    }
    return dir;
}

BOOL CopyIntoOutput(OutputFolderScope& scope, int in, const struct stat& st, const CString& relative,
                    const CopyRule& rule)
{
    std::string leaf;
    Fd dir(OpenParentForWriting(scope, relative, leaf));
    if (dir.Get() < 0) {
        return FALSE;
    }
    return Noted<BOOL>(scope, relative, CopyIntoFolder(in, st, dir.Get(), leaf, rule, &scope, scope.Folder() + relative),
                       FALSE);
}

// As CreateDirectory: an existing entry fails with ERROR_ALREADY_EXISTS.
BOOL CreateFolderInOutput(OutputFolderScope& scope, const CString& relative)
{
    std::string leaf;
    Fd dir(OpenParentForWriting(scope, relative, leaf));
    if (dir.Get() < 0) {
        return FALSE;
    }
    if (::mkdirat(dir.Get(), leaf.c_str(), 0777) == 0) {
        return Succeed();
    }
    const int err = errno;
    if (FullDiskErrno(err)) {
        scope.NoteFullDisk(scope.Folder() + relative);
    }
    return FailWith(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(err));
}

// As DeleteFile; a link itself is removed, but never through a linked
// folder on the way.
BOOL DeleteInOutput(OutputFolderScope& scope, const CString& relative)
{
    std::string leaf;
    Fd dir(OpenParentBeneath(scope.Folder(), relative, leaf));
    if (dir.Get() < 0) {
        return Noted<BOOL>(scope, relative, FALSE, FALSE);
    }
    struct stat st {};
    if (::fstatat(dir.Get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return FailWith(errno == ENOENT ? ERROR_FILE_NOT_FOUND : ErrorFromErrno(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        return FailWith(ERROR_ACCESS_DENIED);
    }
    if (::unlinkat(dir.Get(), leaf.c_str(), 0) != 0) {
        return FailWith(ErrorFromErrno(errno));
    }
    return Succeed();
}

// As ReplaceFile (replace) or MoveFile within one file system, with the
// target's folder reached beneath the scope's folder; a link in the
// target's place is replaced itself, never followed.
BOOL RenameIntoOutput(OutputFolderScope& scope, const CString& source, const CString& relative, bool replace)
{
    std::string leaf;
    Fd dir(OpenParentBeneath(scope.Folder(), relative, leaf));
    if (dir.Get() < 0) {
        return Noted<BOOL>(scope, relative, FALSE, FALSE);
    }
    // A source below the folder is taken from the folder held, as the
    // target is.
    std::string src = NativePath(source);
    CString sourceRelative;
    Fd sourceDir;
    if (scope.Below(source, sourceRelative)) {
        sourceDir.Take(OpenParentBeneath(scope.Folder(), sourceRelative, src));
        if (sourceDir.Get() < 0) {
            return Noted<BOOL>(scope, sourceRelative, FALSE, FALSE);
        }
    }
    const int from = sourceDir.Get() < 0 ? AT_FDCWD : sourceDir.Get();
    const unsigned flags = replace ? 0 : RENAME_NOREPLACE;
    if (::renameat2(from, src.c_str(), dir.Get(), leaf.c_str(), flags) == 0) {
        return Succeed();
    }
    const int err = errno;
    if (err == EEXIST) {
        return FailWith(ERROR_ALREADY_EXISTS);
    }
    return FailWith(err == EXDEV ? ERROR_NOT_SAME_DEVICE : ErrorFor(err, src));
}

BOOL SetAttributesInOutput(OutputFolderScope& scope, const CString& relative, DWORD attributes)
{
    // A file with a second name whose state is already the one asked for
    // needs no change, and gets none: a change would reach the other name.
    std::string leaf;
    Fd dir(OpenParentBeneath(scope.Folder(), relative, leaf));
    struct stat st {};
    if (dir.Get() >= 0 && ::fstatat(dir.Get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
        ModeWithAttributes(st.st_mode & 07777, attributes) == (st.st_mode & 07777)) {
        return Succeed();
    }
    return Noted<BOOL>(scope, relative, SetFileAttributesBeneath(scope.Folder(), relative, attributes), FALSE);
}

} // namespace

OutputFolderScope::OutputFolderScope(const CString& folder) : m_outer(g_outputFolder)
{
    CString absolute = folder;
    if (absolute.IsEmpty() || absolute[0] != u'/') {
        absolute = GetCurrentDirectory() + u"/" + absolute;
    }
    // The folder as the system reaches it by the path now, its links
    // followed once and ".." taken from where a link led, as every other
    // program (the one that made it too) takes it: from here on it is
    // reached by this descriptor alone.
    m_fd = ::open(NativePath(absolute).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    AbsoluteLevels(NativePath(absolute), m_levels);
    char* real = ::realpath(NativePath(absolute).c_str(), nullptr);
    // A ".." after a link names another folder once folded as text: the
    // folder is named as the system resolved it.
    struct stat held {};
    struct stat named {};
    if (real && m_fd >= 0 && ::fstat(m_fd, &held) == 0 &&
        (::stat(NativePath(JoinLevels(m_levels)).c_str(), &named) != 0 || !SameFile(held, named))) {
        AbsoluteLevels(real, m_levels);
    }
    m_folder = JoinLevels(m_levels);
    if (real) {
        AbsoluteLevels(real, m_real);
        std::free(real);
    } else {
        m_real = m_levels;
    }
    g_outputFolder = this;
}

OutputFolderScope::~OutputFolderScope()
{
    g_outputFolder = m_outer;
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool OutputFolderScope::TakeAlone()
{
    if (m_fd < 0) {
        return true;
    }
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) {
            return errno != EWOULDBLOCK;
        }
    }
    // A run into a folder above or below would write among this one's
    // files, and pack or change them: refused as one into the same folder.
    // Each run takes its own folder before it looks at the others, so of
    // two that start together one at least sees the other.
    if (HeldAbove(m_fd) || HeldBelow(m_fd)) {
        ::flock(m_fd, LOCK_UN);
        return false;
    }
    return true;
}

BOOL OutputFolderScope::Enter() const
{
    if (m_fd < 0) {
        return FailWith(ERROR_PATH_NOT_FOUND);
    }
    if (::fchdir(m_fd) != 0) {
        return FailWith(ErrorFromErrno(errno));
    }
    ++g_folderChanges;
    return Succeed();
}

bool OutputFolderScope::Holds(const CString& folder) const
{
    struct stat held {};
    if (m_fd < 0 || ::fstat(m_fd, &held) != 0) {
        CString relative;
        return AtOrBelow(folder, relative);
    }
    // A folder not made yet lies where its nearest existing parent does.
    std::string path = StripSlashes(NativePath(folder));
    Fd at(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    while (at.Get() < 0 && errno == ENOENT && path != "/" && path != ".") {
        path = ParentOf(path);
        at.Take(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    // Up through the parents as the system sees them, to the top, where
    // ".." is the folder itself.
    struct stat here {};
    while (at.Get() >= 0 && ::fstat(at.Get(), &here) == 0) {
        if (SameFile(here, held)) {
            return true;
        }
        struct stat up {};
        const int parent = ::openat(at.Get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parent < 0 || ::fstat(parent, &up) != 0 || SameFile(up, here)) {
            if (parent >= 0) {
                ::close(parent);
            }
            return false;
        }
        at.Take(parent);
    }
    return false;
}

OutputFolderScope* OutputFolderScope::Current()
{
    return g_outputFolder;
}

namespace {

// Whether `rest` is one or more plain names joined by slashes: printable
// ASCII, no empty, "." or ".." level. Such a rest below a folder is the
// relative path as it stands.
bool PlainRelative(std::u16string_view rest)
{
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t slash = rest.find(u'/', start);
        if (slash == std::u16string_view::npos) {
            slash = rest.size();
        }
        const std::u16string_view level = rest.substr(start, slash - start);
        if (level.empty() || level == u"." || level == u"..") {
            return false;
        }
        for (const char16_t c : level) {
            if (c < 0x20 || c > 0x7E) {
                return false;
            }
        }
        start = slash + 1;
    }
    return true;
}

} // namespace

bool OutputFolderScope::Below(const CString& path, CString& relative) const
{
    return Relate(path, relative, false);
}

bool OutputFolderScope::AtOrBelow(const CString& path, CString& relative) const
{
    return Relate(path, relative, true);
}

bool OutputFolderScope::Relate(const CString& path, CString& relative, bool itself) const
{
    if (path.IsEmpty()) {
        return false;
    }
    // Most paths a run opens are plain names below the folder, given whole
    // or from within the folder as the current one: those need no
    // splitting into levels.
    const std::u16string_view whole(path.str());
    const std::u16string_view own(m_folder.str());
    std::string absolute;
    if (whole[0] == u'/') {
        if (whole.starts_with(own) && PlainRelative(whole.substr(own.size()))) {
            relative = CString(whole.substr(own.size()));
            return true;
        }
        absolute = NativePath(path);
    } else {
        if (!m_currentKnown || m_currentSeen != g_folderChanges) {
            m_current = GetCurrentDirectory();
            struct stat here {};
            struct stat held {};
            m_currentHeld =
                m_fd >= 0 && ::stat(".", &here) == 0 && ::fstat(m_fd, &held) == 0 && SameFile(here, held);
            m_currentSeen = g_folderChanges;
            m_currentKnown = true;
        }
        // A relative path lies in the folder when the current folder is the
        // one held (entered by its descriptor, wherever it has moved since)
        // or is named as the folder is.
        const std::u16string_view here(m_current.str());
        const bool inFolder =
            m_currentHeld || (!here.empty() && here.size() + 1 == own.size() && own.starts_with(here));
        if (inFolder && PlainRelative(whole)) {
            relative = path;
            return true;
        }
        absolute = NativePath(inFolder ? m_folder : m_current + u"/") + NativePath(path);
    }
    std::vector<std::string> levels;
    if (!AbsoluteLevels(absolute, levels)) {
        return false;
    }
    const std::vector<std::string>* folder = nullptr;
    if (StartsWithLevels(levels, m_levels, itself)) {
        folder = &m_levels;
    } else if (StartsWithLevels(levels, m_real, itself)) {
        folder = &m_real;
    } else {
        return false;
    }
    std::string rest;
    for (std::size_t i = folder->size(); i < levels.size(); ++i) {
        rest += (rest.empty() ? "" : "/") + levels[i];
    }
    relative = PathFromNative(rest);
    return true;
}

CString OutputFolderScope::FindLink() const
{
    std::vector<CString> folders{CString()};
    std::vector<FolderEntry> entries;
    // In name order, a folder's own entries before its subfolders', so
    // that the same folder names the same link each time.
    while (!folders.empty()) {
        const CString sub = folders.back();
        folders.pop_back();
        if (!ListFolderBeneath(m_folder, sub, entries)) {
            continue;
        }
        for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
            if (entry->kind == FolderEntry::kFolder) {
                folders.push_back(sub + entry->name + u"/");
            }
        }
        for (const FolderEntry& entry : entries) {
            if (entry.kind == FolderEntry::kLink) {
                return m_folder + sub + entry.name;
            }
        }
    }
    return CString();
}

void OutputFolderScope::NoteFullDisk(const CString& path)
{
    if (m_fullDisk.IsEmpty()) {
        m_fullDisk = path;
    }
}

void OutputFolderScope::NoteFailure(const CString& path, DWORD error)
{
    if (error == ERROR_DISK_FULL) {
        NoteFullDisk(path);
        return;
    }
    if (Stopped() || m_fd < 0) {
        return;
    }
    struct stat held {};
    if (::fstat(m_fd, &held) == 0 && held.st_nlink == 0) {
        m_cause = Cause::Gone;
        m_causeAt = m_folder;
        return;
    }
    if (error != ERROR_ACCESS_DENIED) {
        return;
    }
    struct statvfs disk {};
    if (::fstatvfs(m_fd, &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0) {
        m_cause = Cause::ReadOnlyDisk;
        m_causeAt = m_folder;
        return;
    }
    // The outermost folder on the way to the file that refuses this user:
    // the output folder itself when the whole site is read-only.
    CString relative;
    if (!Below(path, relative)) {
        return;
    }
    for (int end = 0; end >= 0; end = relative.Find(u'/', end + 1)) {
        const CString folder = relative.Left(end == 0 ? 0 : end + 1);
        const std::string native = folder.IsEmpty() ? std::string(".") : NativePath(folder);
        if (::faccessat(m_fd, native.c_str(), W_OK | X_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM)) {
            m_cause = Cause::NoPermission;
            m_causeAt = m_folder + folder;
            return;
        }
    }
}

DWORD OutputFolderScope::StopError() const
{
    if (!m_fullDisk.IsEmpty()) {
        return ERROR_DISK_FULL;
    }
    return m_cause == Cause::Gone ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED;
}

void OutputFolderScope::NoteLink(const CString& relative)
{
    if (m_refused.IsEmpty()) {
        m_refused = m_folder + relative;
        m_refusedIsLink = true;
    }
}

void OutputFolderScope::NoteRefusal(const CString& relative)
{
    if (GetLastError() != ERROR_CANT_RESOLVE_FILENAME || !m_refused.IsEmpty()) {
        return;
    }
    const DWORD error = GetLastError();
    m_refusedIsLink = false;
    m_refused = FindForeignBeneath(m_folder, relative, m_refusedIsLink);
    if (m_refused.IsEmpty()) {
        // Gone or put back since: it is named as the call met it.
        m_refused = m_folder + relative;
        m_refusedIsLink = t_refusedLink;
    }
    SetLastError(error);
}
