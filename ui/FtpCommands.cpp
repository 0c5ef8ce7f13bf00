// The course document's FTP commands: the publishing dialog on the last
// output folder, in site or test-server mode.

#include "document/CTovrin1Doc.h"
#include "model/elements/cLastGen.h"
#include "platform/core/MessageBox.h"
#include "ui/FtpDlg.h"

namespace {

void RunFtpDialog(CTovrin1Doc& doc, int testMode)
{
    CString folder = doc.p_lastGen ? doc.p_lastGen->szFolder : CString();
    folder.Replace(u'\\', u'/');
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/')
        folder += u"/";
    FtpDlg dialog(nullptr);
    dialog.p_doc = &doc;
    dialog.szLocalRoot = folder;
    dialog.szDlgProgDir = doc.szProgDir;
    dialog.iTestMode = testMode;
    dialog.DoModal();
}

} // namespace

void CTovrin1Doc::OnFtpUpload()
{
    try {
        RunFtpDialog(*this, 0);
    } catch (...) {
        AfxMessageBox(u"FTP Error");
    }
}

void CTovrin1Doc::OnFtpTestServer() { RunFtpDialog(*this, 1); }

