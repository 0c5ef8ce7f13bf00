#include "platform/core/CStdioFile.h"

#include "platform/core/FileSystem.h"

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
