#pragma once
// The messages of the project, file-list and master code: a file that cannot
// be opened, created or written (string 14501 with its path), and the fixed
// developer texts of internal faults, after which the walk goes on.

#include "platform/core/CString.h"

// String 14501 formatted with the path, in the program's message box.
void ReportFileProblem(const CString& path);

// A string of the resource module formatted with the arguments, with an OK
// button and the given icon.
void ReportResString(UINT id, UINT icon, const CString& argument);

// A fixed developer text formatted with a type code ("LoadFile:Element %ld
// not found"), or shown as it is when it holds no number.
void ReportInternalFault(const char16_t* text, long code = 0);
