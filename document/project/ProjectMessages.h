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

// A folder standing where a file is to be read or written, told as what it
// is (string 27080 with the path), not as a file that cannot be opened or a
// missing permission: the text, and the text shown.
CString FolderAtFileText(const CString& path);
void ReportFolderAtFile(const CString& path);

// A file that could not be written or closed: a full disk (or a reached
// file-size limit), a folder at the file's name and a missing permission
// are told as such, with the path; any other error is reported as
// ReportFileProblem does.
void ReportWriteProblem(const CString& path, DWORD error);

// The texts that tell why a file may not be written, each with the file's
// path, chosen by the reason MayWriteFile left in the last error: a
// permission, a name longer than the system takes, a missing folder, a disk
// mounted to be read only, anything else.
struct WriteRefusalTexts {
    UINT permission;
    UINT nameTooLong;
    UINT noFolder;
    UINT readOnlyDisk;
    UINT other;
};
CString WriteRefusalText(const WriteRefusalTexts& texts, DWORD error, const CString& path);

// What a write to `path` that failed as on a full disk is told: the
// file-size limit the program runs under when that stopped it; for a
// folder (a path ending in '/', a run's own working folder) the disk that
// holds it; else the disk of the file.
CString FullDiskText(const CString& path);

// A file of a folder the program owns (root + name) that an operation
// "beneath" the root refused or failed on, as GetLastError tells: a link met
// is reported with the link's own path (14501), once while a
// RefusalReportScope is alive; other errors as ReportWriteProblem does.
void ReportBeneathProblem(const CString& root, const CString& name);

// While alive, each refused link, and a full disk, is reported once only: a
// load meets the same linked folder (or full disk) for every file it
// restores there. Scopes nest; the outermost one counts.
class RefusalReportScope {
public:
    RefusalReportScope();
    ~RefusalReportScope();
    RefusalReportScope(const RefusalReportScope&) = delete;
    RefusalReportScope& operator=(const RefusalReportScope&) = delete;

private:
    bool m_outermost;
};

// A string of the resource module formatted with the arguments.
template <class... Args>
CString FormatResString(UINT id, const Args&... args)
{
    CString text;
    text.Format(LoadFilteredString(id).GetString(), args...);
    return text;
}

// The same, shown with an OK button and the given icon.
template <class... Args>
void ReportResString(UINT id, UINT icon, const Args&... args)
{
    ShowReport(FormatResString(id, args...), icon);
}

// The label of a box (a string of the resource module) as a message names
// the box: without its access key, blanks around it and closing colon.
CString LabelName(UINT id);

// A text an author wrote or typed as a message quotes it: without blanks
// around it, and a long one by its start.
CString QuotedStart(const CString& text);

// A fixed developer text formatted with a type code ("LoadFile:Element %ld
// not found"), or shown as it is when it holds no number.
void ReportInternalFault(const char16_t* text, long code = 0);
