/*
 * Turns failed file operations and internal faults into message boxes, mostly with texts formatted
 * from string resources. The error code and what stands at the path choose the text.
 * ReportBeneathProblem deals with links itself and hands other errors to ReportWriteProblem. Both
 * consult one global set, owned by the outermost RefusalReportScope, to hold back repeats; with no
 * scope alive, nothing is held back.
 */
#include "document/project/ProjectMessages.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <set>

namespace {
constexpr UINT IDS_FILE_PROBLEM = 14501;
constexpr UINT IDS_DISK_FULL = 23937;
constexpr UINT IDS_NO_PERMISSION = 23938;
constexpr UINT IDS_FILE_SIZE_LIMIT = 27001;
constexpr UINT IDS_WORK_DISK_FULL = 27003;
constexpr UINT IDS_FOLDER_AT_FILE = 27080;

// The links reported in the outermost live RefusalReportScope, and
// kDiskFullKey once a full disk was.
std::set<CString>* g_reportedLinks = nullptr;
// Shares the set with link paths; the leading U+0001 keeps it from matching an ordinary path.
constexpr const char16_t* kDiskFullKey = u"\u0001disk full";
} // namespace

RefusalReportScope::RefusalReportScope() : m_outermost(g_reportedLinks == nullptr)
{
    // A nested scope leaves the set alone, so earlier reports stay remembered; scopes must end in
    // reverse order of their creation.
    if (m_outermost)
        g_reportedLinks = new std::set<CString>;
}

RefusalReportScope::~RefusalReportScope()
{
    if (m_outermost) {
        delete g_reportedLinks;
        g_reportedLinks = nullptr;
    }
}

void ReportWriteProblem(const CString& path, DWORD error)
{
    // A full disk fails every file a load restores after it; once is enough.
    if (error == ERROR_DISK_FULL && g_reportedLinks && !g_reportedLinks->insert(kDiskFullKey).second)
        return;
    // The folder test precedes the permission test, so a folder at the file's name is told as such
    // even under ERROR_ACCESS_DENIED.
    if (error == ERROR_DISK_FULL)
        ShowReport(FullDiskText(path), MB_ICONWARNING);
    else if (IsFolder(path))
        ReportFolderAtFile(path);
    else if (error == ERROR_ACCESS_DENIED)
        ReportResString(IDS_NO_PERMISSION, MB_ICONWARNING, path);
    else
        ReportFileProblem(path);
}

CString WriteRefusalText(const WriteRefusalTexts& texts, DWORD error, const CString& path)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return FormatResString(texts.permission, path);
    case ERROR_FILENAME_EXCED_RANGE:
        return FormatResString(texts.nameTooLong, path);
    case ERROR_PATH_NOT_FOUND:
        return FormatResString(texts.noFolder, path);
    case ERROR_WRITE_PROTECT:
        return FormatResString(texts.readOnlyDisk, path);
    default:
        return FormatResString(texts.other, path);
    }
}

CString FullDiskText(const CString& path)
{
    if (FileSizeLimitStopped(path))
        return FormatResString(IDS_FILE_SIZE_LIMIT, path);
    if (path.GetLength() > 0 && path[path.GetLength() - 1] == u'/')
        return FormatResString(IDS_WORK_DISK_FULL, path);
    return FormatResString(IDS_DISK_FULL, path);
}

void ReportBeneathProblem(const CString& root, const CString& name)
{
    // Read before any other call, which could replace the last error.
    const DWORD error = GetLastError();
    if (error != ERROR_CANT_RESOLVE_FILENAME) {
        ReportWriteProblem(root + name, error);
        return;
    }
    CString link = FindLinkBeneath(root, name);
    if (link.IsEmpty())
        link = root + name;
    // The key is the link, not the file: ten files beneath one linked folder give one report, two
    // links give two.
    if (g_reportedLinks && !g_reportedLinks->insert(link).second)
        return;
    ReportFileProblem(link);
}

CString LoadFilteredString(UINT id)
{
    CString text;
    text.LoadString(id);
    return FilterResString(text);
}

CString LabelName(UINT id)
{
    // Blanks go before the colon, which must stand last to be trimmed: " &Name: " becomes "Name:",
    // then "Name".
    CString name = LoadResString(id);
    name.Remove(u'&');
    name.Trim();
    name.TrimRight(u':');
    return name;
}

CString QuotedStart(const CString& text)
{
    constexpr int kQuotedUnits = 24;
    CString shown = text;
    shown.Trim();
    // Counted after trimming: 30 units give the first 24 and three dots, while 24 stay whole.
    if (shown.GetLength() > kQuotedUnits)
        shown = shown.Left(kQuotedUnits) + u"...";
    return shown;
}

void ShowReport(const CString& text, UINT icon)
{
    AfxMessageBox(text, MB_OK | icon);
}

void ReportFileProblem(const CString& path)
{
    ReportResString(IDS_FILE_PROBLEM, 0, path);
}

CString FolderAtFileText(const CString& path)
{
    return FormatResString(IDS_FOLDER_AT_FILE, path);
}

void ReportFolderAtFile(const CString& path)
{
    ShowReport(FolderAtFileText(path), MB_ICONWARNING);
}

void ReportInternalFault(const char16_t* text, long code)
{
    CString message;
    message.Format(text, code);
    AfxMessageBox(message, MB_OK);
}
