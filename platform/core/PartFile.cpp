#include "platform/core/PartFile.h"

#include "platform/core/LastError.h"
#include "platform/core/NativePath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::string_view kPartSuffix = ".lxr-part~";
// The longest name of one entry on the file systems the program writes to.
constexpr std::size_t kNameMax = 255;
constexpr std::size_t kHashText = 1 + 16;   // "~" and the hash's digits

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

PartFile::~PartFile()
{
    Discard();
}

int PartFile::Create(int folder, const std::string& leaf)
{
    Discard();
    m_folder = folder;
    m_leaf = leaf;
    m_part = PartFileName(leaf);
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    m_fd = ::openat(folder, m_part.c_str(), kFlags, 0666);
    if (m_fd < 0 && errno == EEXIST) {
        // A part a killed writer left: unlinking removes a link itself,
        // never what it names.
        ::unlinkat(folder, m_part.c_str(), 0);
        m_fd = ::openat(folder, m_part.c_str(), kFlags, 0666);
    }
    if (m_fd < 0) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return -1;
    }
    return m_fd;
}

int PartFile::Commit()
{
    if (m_fd < 0) {
        return EBADF;
    }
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
    if (m_fd < 0) {
        return;
    }
    ::close(m_fd);
    m_fd = -1;
    ::unlinkat(m_folder, m_part.c_str(), 0);
    m_folder = -1;
}
