#pragma once
// Enumerates the entries of one folder that match a pattern.
//
//     CFileFind finder;
//     BOOL more = finder.FindFile(folder + u"*.*");
//     while (more) {
//         more = finder.FindNextFile();
//         if (finder.IsDots()) continue;
//         ... finder.GetFileName(), finder.IsDirectory() ...
//     }
//
// The pattern is a path whose last part may hold '*' (any run of characters)
// and '?' (any one character); they match without regard to letter case,
// and "*.*" matches every name, with a dot or without. Like the system
// search, a wildcard pattern also yields "." and "..". Entries come in name
// order. A symbolic link is reported as what it is, never as the folder or
// file it points to.

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>

class CFileFind {
public:
    CFileFind() = default;
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // Starts a search; FALSE (with GetLastError ERROR_FILE_NOT_FOUND or
    // ERROR_PATH_NOT_FOUND) when nothing matches.
    BOOL FindFile(const CString& pattern = CString(u"*.*"));
    // Steps to the next entry; returns FALSE when that entry is the last one
    // (which is still valid to read).
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    // The folder part of the pattern followed by the name.
    CString GetFilePath() const;
    std::int64_t GetLength() const;
    BOOL IsDirectory() const;
    BOOL IsSymbolicLink() const;
    BOOL IsDots() const;

private:
    struct Entry {
        CString name;
        std::int64_t length = 0;
        bool directory = false;
        bool readOnly = false;
        bool link = false;
    };
    const Entry* Current() const;

    CString m_folder;
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;   // one past the current entry
};

// Whether the name matches the wildcard pattern, case folded as the search does.
bool MatchesWildcard(const CString& name, const CString& pattern);
