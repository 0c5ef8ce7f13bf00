#pragma once
// The messages of the project, file-list and master code: a file that cannot
// be opened, created or written (string 14501 with its path), and the fixed
// developer texts of internal faults, after which the walk goes on.

#include "platform/core/CString.h"

// A string of the resource module as it is to be shown.
CString LoadFilteredString(UINT id);
// Shows the text in the program's message box with an OK button.
void ShowReport(const CString& text, UINT icon);

// String 14501 formatted with the path, in the program's message box.
void ReportFileProblem(const CString& path);

// A string of the resource module formatted with the arguments, with an OK
// button and the given icon.
template <class... Args>
void ReportResString(UINT id, UINT icon, const Args&... args)
{
    CString text;
    text.Format(LoadFilteredString(id).GetString(), args...);
    ShowReport(text, icon);
}

// A fixed developer text formatted with a type code ("LoadFile:Element %ld
// not found"), or shown as it is when it holds no number.
void ReportInternalFault(const char16_t* text, long code = 0);
