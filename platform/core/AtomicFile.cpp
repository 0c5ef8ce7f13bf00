#include "platform/core/AtomicFile.h"

#include "platform/core/FileSystem.h"
#include "platform/core/PartFile.h"

#include <string>

#include <sys/stat.h>

namespace {

constexpr std::size_t kCopyChunk = 1 << 16;

} // namespace

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::Open(const CString& target)
{
    Discard();
    m_target = target;
    m_modeOf = target;
    m_temp = PartFilePath(target);
    // A temporary file that a killed save left behind goes first; the new
    // one is created afresh, never through a link standing at its name.
    DeleteFile(m_temp);
    if (!m_file.Open(m_temp, "wbx")) {
        m_temp.Empty();
        return false;
    }
    return true;
}

bool AtomicFile::Commit(Flush flush)
{
    if (!m_file.IsOpen())
        return false;
    bool ok = flush == Flush::ToSystem || m_file.FlushToDisk();
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (!m_file.Close() && ok) {
        ok = false;
        error = GetLastError();
    }
    if (ok)
        KeepTargetMode();
    if (ok && !ReplaceFile(m_temp, m_target)) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        Discard();
        SetLastError(error);
        return false;
    }
    m_temp.Empty();
    return true;
}

bool AtomicFile::ReplaceWithCopy(const CString& source, const CString& target)
{
    CStdioFile in;
    if (!in.Open(source, "rb"))
        return false;
    AtomicFile out;
    if (!out.Open(target))
        return false;
    out.m_modeOf = source;
    std::string buffer(kCopyChunk, '\0');
    for (;;) {
        const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), in.GetStream());
        if (got == 0)
            break;
        if (std::fwrite(buffer.data(), 1, got, out.GetStream()) != got)
            break;
    }
    if (std::ferror(in.GetStream())) {
        SetLastError(ERROR_READ_FAULT);
        return false;
    }
    return out.Commit();
}

void AtomicFile::KeepTargetMode() const
{
    // The new file takes the place of the old one with its permissions, as
    // a write into the old file would have kept them; a link in the
    // target's place is replaced itself, so its target's mode is not taken.
    struct stat old {};
    if (::lstat(NativePath(m_modeOf).c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::chmod(NativePath(m_temp).c_str(), old.st_mode & 0777);
}

void AtomicFile::Discard()
{
    m_file.Close();
    if (!m_temp.IsEmpty())
        DeleteFile(m_temp);
    m_temp.Empty();
}
