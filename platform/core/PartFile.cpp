#include "platform/core/PartFile.h"

#include "platform/core/LastError.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr const char* kPartSuffix = ".part~";

} // namespace

PartFile::~PartFile()
{
    Discard();
}

int PartFile::Create(int folder, const std::string& leaf)
{
    Discard();
    m_folder = folder;
    m_leaf = leaf;
    m_part = leaf + kPartSuffix;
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
