#include "platform/core/AtomicFile.h"

#include "platform/core/FileLock.h"
#include "platform/core/FileSystem.h"
#include "platform/core/NativePath.h"
#include "platform/core/PartFile.h"

#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kCopyChunk = 1 << 16;

// The folder a part of `target` is made in, as the system takes it.
std::string FolderOf(const CString& target)
{
    return NativePath(target.Left(target.ReverseFind(u'/') + 1));
}

// A run holds its output folder alone for its whole length: no sweep runs
// there, and a shared hold of that folder would wait on the run itself. A
// run writes below it by paths relative to the folder it entered.
bool BelowARun(const CString& target)
{
    const OutputFolderScope* run = OutputFolderScope::Current();
    CString relative;
    return run && (target.IsEmpty() || target[0] != u'/' || run->AtOrBelow(target, relative));
}

// Removes the part at `part` that no writer holds: a part a writer left
// when it was stopped, or a link standing at its name (a part is never
// one), which goes itself, never what it names.
bool RemoveLeftPart(const CString& part)
{
    struct stat st {};
    if (::lstat(NativePath(part).c_str(), &st) != 0) {
        // Not where the system looks from here: a path below a run's output
        // folder, reached through the run's scope (the run holds that
        // folder alone, so whatever part is there a killed run left).
        return PathExists(part) && !IsFolder(part) && DeleteFile(part);
    }
    if (S_ISLNK(st.st_mode))
        return DeleteFile(part);
    return RemoveUnheldFile(NativePath(part));
}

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
    // Made and locked while the folder is held shared: a sweep, which holds
    // it alone, never finds the part made and not yet locked.
    std::optional<FolderLock> making;
    if (!BelowARun(target))
        making.emplace(FolderOf(target), FolderLock::How::Shared);
    // A temporary file that a killed save left behind goes first; the new
    // one is created afresh, never through a link standing at its name.
    RemoveLeftPart(m_temp);
    if (!m_file.Open(m_temp, "wbx")) {
        const DWORD error = PathExists(m_temp) && !IsFolder(m_temp) ? ERROR_SHARING_VIOLATION : GetLastError();
        m_temp.Empty();
        SetLastError(error);
        return false;
    }
    // A file below a run's output folder is written behind, through a
    // stream with no descriptor: the run holds that folder alone.
    const int fd = ::fileno(m_file.GetStream());
    if (fd < 0)
        return true;
    m_hold = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (m_hold < 0 || !LockOpenFile(m_hold)) {
        Discard();
        SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    }
    return true;
}

bool AtomicFile::RemoveStoppedPart(const CString& target)
{
    // Not while another writer makes a part there: the next sweep does.
    const FolderLock sweeping(FolderOf(target), FolderLock::How::AloneNow);
    return sweeping.Held() && RemoveLeftPart(PartFilePath(target));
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
    Release();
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
    Release();
}

void AtomicFile::Release()
{
    if (m_hold >= 0)
        ::close(m_hold);
    m_hold = -1;
}
