/*
 * Writes a file under a temporary name beside its target and moves it over the target only once it
 * is complete, so an earlier failure leaves the target as it was. Open, writing and Commit follow
 * in that order; without a Commit, the destructor deletes the temporary file.
 */
#include "document/project/AtomicFile.h"

#include "platform/core/FileSystem.h"


namespace {
constexpr const char16_t* kTempSuffix = u".part~";
} // namespace

AtomicFile::~AtomicFile()
{
    Discard();
}

bool AtomicFile::Open(const CString& target)
{
    Discard();
    m_target = target;
    m_temp = target + kTempSuffix;
    if (!m_file.Open(m_temp, "wb")) {
        m_temp.Empty();
        return false;
    }
    return true;
}

bool AtomicFile::Commit()
{
    if (!m_file.IsOpen())
        return false;
    const bool flushed = m_file.FlushToDisk();
    const bool closed = m_file.Close();
    if (!flushed || !closed || !ReplaceFile(m_temp, m_target)) {
        Discard();
        return false;
    }
    // The temporary name is given up, so a later Discard has nothing to delete.
    m_temp.Empty();
    return true;
}

bool AtomicFile::ReplaceWithCopy(const CString& source, const CString& target)
{
    const CString temp = target + kTempSuffix;
    // A read-only leftover could not be deleted otherwise.
    SetFileAttributes(temp, FILE_ATTRIBUTE_NORMAL);
    DeleteFile(temp);
    if (!CopyFile(source, temp, FALSE))
        return false;
    // CopyFile carries the source's read-only attribute over to the copy.
    SetFileAttributes(temp, FILE_ATTRIBUTE_NORMAL);
    if (!ReplaceFile(temp, target)) {
        DeleteFile(temp);
        return false;
    }
    return true;
}

void AtomicFile::Discard()
{
    m_file.Close();
    if (!m_temp.IsEmpty())
        DeleteFile(m_temp);
    m_temp.Empty();
}
