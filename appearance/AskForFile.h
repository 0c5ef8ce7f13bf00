#pragma once
// The file dialog the appearance dialogs ask with: files of one kind or all
// files, opened in a start folder under a title.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <optional>

class CWnd;

struct FileQuestion {
    BOOL open = TRUE;    // FALSE: the save dialog
    DWORD flags = 0;
    CString kind;        // the name of the files `pattern` matches
    const char16_t* pattern = u"*.*";
    CString folder;      // where the dialog starts
    CString title;
};

// The path chosen, as the dialog gives it; nothing when the author cancels.
std::optional<CString> AskForFile(const FileQuestion& question, CWnd* parent);
