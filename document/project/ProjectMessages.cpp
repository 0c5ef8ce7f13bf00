#include "document/project/ProjectMessages.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

namespace {
constexpr UINT IDS_FILE_PROBLEM = 14501;
} // namespace

CString LoadFilteredString(UINT id)
{
    CString text;
    text.LoadString(id);
    return FilterResString(text);
}

void ShowReport(const CString& text, UINT icon)
{
    AfxMessageBox(text, MB_OK | icon);
}

void ReportFileProblem(const CString& path)
{
    ReportResString(IDS_FILE_PROBLEM, 0, path);
}

void ReportInternalFault(const char16_t* text, long code)
{
    CString message;
    message.Format(text, code);
    AfxMessageBox(message, MB_OK);
}
