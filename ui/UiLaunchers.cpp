#include "ui/UiLaunchers.h"

#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "ui/ViewNowDlg.h"

void RegisterUiLaunchers(DocLaunchers& launchers)
{
    launchers.generate = [](CTovrin1Doc& doc) { return doc.GenClass(); };
    launchers.ftpUpload = [](CTovrin1Doc& doc) { doc.OnFtpUpload(); };
    launchers.ftpTestServer = [](CTovrin1Doc& doc) { doc.OnFtpTestServer(); };
    launchers.viewNow = [](CTovrin1Doc&, int preset) {
        ViewNowDlg dialog(nullptr);
        dialog.iResult = preset;
        dialog.DoModal();
        return dialog.iResult;
    };
}
