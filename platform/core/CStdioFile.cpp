#include "platform/core/CStdioFile.h"

#include "platform/core/FileSystem.h"

#include <cerrno>
#include <stdio_ext.h>
#include <unistd.h>

CStdioFile::~CStdioFile()
{
    Close();
}

bool CStdioFile::Open(const CString& path, const char* mode)
{
    Close();
    return Adopt(OpenFile(path, mode));
}

bool CStdioFile::OpenBeneath(const CString& root, const CString& name, const char* mode)
{
    Close();
    return Adopt(OpenFileBeneath(root, name, mode));
}

bool CStdioFile::Adopt(FILE* stream)
{
    m_stream = stream;
    if (!m_stream) {
        return false;
    }
    if (!m_buffer) {
        m_buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    }
    std::setvbuf(m_stream, m_buffer.get(), _IOFBF, kBufferSize);
    // The stream is used by one thread at a time; readers and writers that
    // go through it line by line would otherwise take the C library's lock
    // on every call.
    __fsetlocking(m_stream, FSETLOCKING_BYCALLER);
    return true;
}

bool CStdioFile::Close()
{
    if (!m_stream) {
        return true;
    }
    // A write that failed earlier left its data in the buffer; flushing it
    // again meets the same error, so that the reason can be told.
    bool failed = std::ferror(m_stream) != 0;
    int err = 0;
    if (failed && std::fflush(m_stream) != 0) {
        err = errno;
    }
    if (std::fclose(m_stream) != 0) {
        failed = true;
        err = err ? err : errno;
    }
    m_stream = nullptr;
    if (failed) {
        SetLastError(err ? ErrorFromErrno(err) : ERROR_WRITE_FAULT);
    }
    return !failed;
}

bool CStdioFile::FlushToDisk()
{
    if (!m_stream) {
        return false;
    }
    errno = 0;
    bool ok = std::ferror(m_stream) == 0;
    // A stream the output folder watches has no descriptor of its own.
    const int fd = ::fileno(m_stream);
    if (std::fflush(m_stream) != 0 || (ok && fd >= 0 && ::fsync(fd) != 0)) {
        ok = false;
    }
    if (!ok) {
        SetLastError(errno ? ErrorFromErrno(errno) : ERROR_WRITE_FAULT);
    }
    return ok;
}
