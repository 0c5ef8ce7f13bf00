#pragma once
// An open file as a C stream with a 256 KB buffer of its own. The program's
// readers and writers of large text files (projects, generated pages) go
// through it: the C library's default buffer would turn every 4 KB into a
// system call. Close reports whether every write reached the file. The
// stream belongs to one thread at a time, so the C library does not lock it
// on each call.

#include "platform/core/CString.h"

#include <cstdio>
#include <memory>

class CStdioFile {
public:
    CStdioFile() = default;
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // Opens with a C library mode ("rb", "wb", ...); false when the file
    // cannot be opened (GetLastError tells why). An open file is closed first.
    bool Open(const CString& path, const char* mode);

    // Opens root + name as OpenFileBeneath does ("rb" or "wb"): never
    // through a link below the root.
    bool OpenBeneath(const CString& root, const CString& name, const char* mode);

    // Flushes and closes; false when a write or the close failed, with
    // GetLastError telling why (ERROR_DISK_FULL when the disk or the file
    // size limit is reached). Closing a file that is not open succeeds.
    bool Close();

    // Flushes the stream and asks the system to put the file on disk; false
    // when either fails. A writer that renames its file into place calls it
    // first, so a crash cannot leave an empty file under the real name.
    bool FlushToDisk();

    FILE* GetStream() const { return m_stream; }
    bool IsOpen() const { return m_stream != nullptr; }

private:
    bool Adopt(FILE* stream);

    static constexpr std::size_t kBufferSize = 256 * 1024;
    FILE* m_stream = nullptr;
    std::unique_ptr<char[]> m_buffer;
};
