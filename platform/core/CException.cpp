/*
 * Gives each archive or file failure a fixed English text. The constructors only store what the
 * thrower passes in, and what() picks the text from m_cause when it is asked. The derived classes'
 * texts and the base text are string literals, so what() allocates nothing and its result outlives
 * the exception object.
 */
#include "platform/core/CException.h"

#include <cerrno>

const char* CException::what() const noexcept
{
    return "platform exception";
}

CArchiveException::CArchiveException(int cause, const CString& fileName)
    : m_cause(cause), m_strFileName(fileName)
{
}

const char* CArchiveException::what() const noexcept
{
    switch (m_cause) {
    case genericException: return "archive: generic error";
    case readOnly: return "archive: writing into a loading archive";
    case endOfFile: return "archive: read past the end of the data";
    case writeOnly: return "archive: reading from a storing archive";
    case badIndex: return "archive: bad object or class index";
    case badClass: return "archive: unknown or unexpected class";
    case badSchema: return "archive: schema mismatch";
    // Also takes any number outside the enum, since m_cause is a plain int; a new cause needs its
    // own case here.
    default: return "archive: no error";
    }
}

// The error number and file name do not appear in what(); a handler that wants them reads the
// members.
CFileException::CFileException(int cause, LONG osError, const CString& fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName)
{
}

const char* CFileException::what() const noexcept
{
    switch (m_cause) {
    case genericException: return "file: generic error";
    case fileNotFound: return "file: not found";
    case badPath: return "file: bad path";
    case tooManyOpenFiles: return "file: too many open files";
    case accessDenied: return "file: access denied";
    case invalidFile: return "file: invalid file";
    case removeCurrentDir: return "file: cannot remove the current folder";
    case directoryFull: return "file: folder full";
    case badSeek: return "file: bad seek";
    case hardIO: return "file: input/output error";
    case sharingViolation: return "file: sharing violation";
    case lockViolation: return "file: lock violation";
    case diskFull: return "file: disk full";
    case endOfFile: return "file: read past the end";
    default: return "file: no error";
    }
}
