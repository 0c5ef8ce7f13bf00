/*
 * Lets a caller write a file under a marked temporary name, then rename it over the target in the
 * same folder. CreatePart finds a free name, clearing a marked leftover on the way, and the caller
 * writes through the descriptor. Commit or Discard ends the part, and a descriptor of -1 tells
 * both that none is pending. The mark, not the name, decides whether RemoveStrayPart unlinks a
 * file.
 */
#include "platform/core/PartFile.h"

#include "platform/core/LastError.h"
#include "platform/core/NativePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::string_view kPartSuffix = ".lxr-part~";
// The longest name of one entry on the file systems the program writes to.
constexpr std::size_t kNameMax = 255;
constexpr std::size_t kHashText = 1 + 16;   // "~" and the hash's digits
// The mark a part carries while it is one.
constexpr const char* kPartMarkName = "user.norvale-lxr.part";
constexpr std::string_view kPartMark = "Norvale LXR part";
// Names tried beside an author's file that stands at a part's name.
constexpr int kPartNames = 10;

std::uint64_t NameHash(const std::string& text)
{
    // FNV-1a: stable across runs and builds, unlike std::hash.
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

} // namespace

std::string PartFileName(const std::string& leaf)
{
    if (leaf.size() + kPartSuffix.size() <= kNameMax) {
        return leaf + std::string(kPartSuffix);
    }
    // With a 10-byte suffix and 17 bytes of hash text, 228 bytes of the leaf stay at most: an
    // ASCII leaf of 246 bytes gives 228 + 17 + 10 = 255, while one of 245 bytes still fits uncut.
    std::size_t keep = kNameMax - kPartSuffix.size() - kHashText;
    // A UTF-8 character is not cut: its continuation bytes go with it.
    while (keep > 0 && (static_cast<unsigned char>(leaf[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    char hash[kHashText + 1];
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(NameHash(leaf)));
    return leaf.substr(0, keep) + hash + std::string(kPartSuffix);
}

CString PartFilePath(const CString& target)
{
    const int leaf = target.ReverseFind(u'/') + 1;
    return target.Left(leaf) + PathFromNative(PartFileName(NativePath(target.Mid(leaf))));
}

bool IsPartFileName(std::string_view name)
{
    return name.size() > kPartSuffix.size() && name.ends_with(kPartSuffix);
}

bool MarkPart(int fd)
{
    return ::fsetxattr(fd, kPartMarkName, kPartMark.data(), kPartMark.size(), 0) == 0;
}

void UnmarkPart(int fd)
{
    ::fremovexattr(fd, kPartMarkName);
}

bool RemoveStrayPart(int folder, const std::string& name)
{
    // Nothing but a plain file is opened: opening a device or a pipe an
    // author keeps there could act on it.
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    // The entry may change between the look and the open: O_NOFOLLOW refuses a link, O_NONBLOCK
    // keeps a pipe from stalling the open, and the fstat below checks the file actually opened.
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Twice the 16 bytes of the mark; a value too long for it fails with ERANGE, and a failed read
    // compares as empty, so neither matches.
    char mark[32];
    const ssize_t length = ::fgetxattr(fd, kPartMarkName, mark, sizeof mark);
    const bool marked = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                        std::string_view(mark, length > 0 ? static_cast<std::size_t>(length) : 0) == kPartMark;
    ::close(fd);
    return marked && ::unlinkat(folder, name.c_str(), 0) == 0;
}

PartFile::~PartFile()
{
    Discard();
}

int CreatePart(int folder, const std::string& leaf, std::string& part)
{
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = -1;
    int failure = 0;
    // For the leaf "a.txt" this tries "a.txt.lxr-part~", then "a.txt.1.lxr-part~" up to
    // "a.txt.9.lxr-part~". An error other than EEXIST ends the search, since it does not come from
    // a taken name.
    for (int n = 0; n < kPartNames; ++n) {
        part = PartFileName(n == 0 ? leaf : leaf + "." + std::to_string(n));
        fd = ::openat(folder, part.c_str(), kFlags, 0666);
        int err = fd < 0 ? errno : 0;
        if (err == EEXIST && RemoveStrayPart(folder, part)) {
            fd = ::openat(folder, part.c_str(), kFlags, 0666);
            err = fd < 0 ? errno : 0;
        }
        failure = err;
        if (err != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        SetLastError(failure == ENOENT || failure == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(failure));
        return -1;
    }
    MarkPart(fd);
    return fd;
}

int PartFile::Create(int folder, const std::string& leaf)
{
    Discard();
    m_folder = folder;
    m_leaf = leaf;
    m_fd = CreatePart(folder, leaf, m_part);
    return m_fd;
}

int PartFile::Commit()
{
    if (m_fd < 0) {
        return EBADF;
    }
    UnmarkPart(m_fd);
    // The close can report a write error held back until now, so the rename waits for its success.
    // The descriptor is given up either way: closing its number again could hit another file.
    int err = ::close(m_fd) == 0 ? 0 : errno;
    m_fd = -1;
    if (err == 0 && ::renameat(m_folder, m_part.c_str(), m_folder, m_leaf.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        ::unlinkat(m_folder, m_part.c_str(), 0);
    }
    m_folder = -1;
    return err;
}

void PartFile::Discard()
{
    // After Commit or a failed Create no descriptor is held, so the destructor's call ends here.
    if (m_fd < 0) {
        return;
    }
    ::close(m_fd);
    m_fd = -1;
    ::unlinkat(m_folder, m_part.c_str(), 0);
    m_folder = -1;
}
