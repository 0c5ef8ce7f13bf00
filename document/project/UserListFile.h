#pragma once
// The student user list: a comma-separated text file in the "test/" folder
// of the course's last output, one line of column names, then one line per
// learner. Five fixed columns come first, then up to 20 the author added.
//
// Ordinary fields are written as they stand, a field holding a comma
// between double quotes. A field that form could not give back (a comma
// with a double quote, an odd number of double quotes, a leading or
// trailing blank, tab or double quote) is
// written between double quotes with each inner one doubled, and such a
// field is read back whole. The file is written in the ANSI code page when
// every character fits, else in UTF-8 with its mark.

#include "document/project/LearnerTable.h"
#include "platform/core/CString.h"

#include <vector>

class CTovrin1Doc;

constexpr int kUserListFixedColumns = 5;

using UserListRow = std::vector<CString>;

struct UserList {
    // The column names of the file's first line, at most 25.
    std::vector<CString> names;
    // One row per learner, each of 25 fields.
    LearnerTable learners;
    // More names or fields than 25 were dropped while reading, or text
    // beyond what the table can hold.
    bool truncated = false;

    int AddedColumns() const;
};

// The fields of one line, without its line end; at most 25 are kept, and
// `truncated` is set when there were more.
UserListRow SplitUserListLine(const CString& line, bool& truncated);
// One field as the file writes it.
CString UserListField(const CString& field);

// The folder of the list ("<last output>/test/"), empty when the course was
// never generated; and the list's path in it.
CString UserListFolder(const CTovrin1Doc& doc);
CString UserListPath(const CTovrin1Doc& doc);

// Reads the file; false when it is missing or cannot be opened for update.
bool ReadUserList(const CString& path, UserList& list);
// Whether a file can be made in the folder: a probe file is created
// there, never through an existing entry, and removed.
bool ProbeUserListFolder(const CString& folder);
// Writes the list anew: the fixed names from the string table, then
// `added` names, then every learner's first 5 + added fields, the learners
// in ascending order of the fourth column. The new list takes the old
// one's place only when written whole: false, the old list untouched, when
// it cannot be (a full disk, a read-only list).
bool WriteUserList(const CString& path, const std::vector<CString>& added, LearnerTable learners);
