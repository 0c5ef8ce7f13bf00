#include "platform/core/CStdioFile.h"

#include "platform/core/FileSystem.h"

#include <stdio_ext.h>
#include <unistd.h>

CStdioFile::~CStdioFile()
{
    Close();
}

bool CStdioFile::Open(const CString& path, const char* mode)
{
    Close();
    m_stream = OpenFile(path, mode);
    if (!m_stream) {
        return false;
    }
    if (!m_buffer) {
        m_buffer = std::make_unique<char[]>(kBufferSize);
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
    const bool writeFailed = std::ferror(m_stream) != 0;
    const bool closeFailed = std::fclose(m_stream) != 0;
    m_stream = nullptr;
    return !writeFailed && !closeFailed;
}

bool CStdioFile::FlushToDisk()
{
    if (!m_stream) {
        return false;
    }
    return std::fflush(m_stream) == 0 && ::fsync(::fileno(m_stream)) == 0;
}
