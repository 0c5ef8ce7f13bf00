#pragma once
// The exceptions of the platform layer: archives and files throw them where
// an operation cannot be completed, and the program catches them where they
// arise. They are thrown by value and caught by reference:
//
//     try { list.Serialize(ar); }
//     catch (const CArchiveException& e) { ... e.m_cause ... }
//
// All derive from std::exception, so a command's catch-all guard sees them.

#include "platform/core/CString.h"

#include <exception>

class CException : public std::exception {
public:
    // A short English description for developers; users see resource strings.
    const char* what() const noexcept override;
};

class CArchiveException : public CException {
public:
    enum {
        none,
        genericException,
        readOnly,       // writing into an archive that is loading
        endOfFile,      // reading past the end of the data
        writeOnly,      // reading from an archive that is storing
        badIndex,       // a tag or back-reference that names nothing read so far
        badClass,       // an unknown class, one that cannot be created, or not the class expected
        badSchema,      // a stored schema that a non-versionable class does not accept
    };

    explicit CArchiveException(int cause = none, const CString& fileName = CString());
    const char* what() const noexcept override;

    int m_cause;
    CString m_strFileName;
};

class CFileException : public CException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG osError = -1, const CString& fileName = CString());
    const char* what() const noexcept override;

    int m_cause;
    LONG m_lOsError;    // the errno value behind the failure, -1 when none
    CString m_strFileName;
};
