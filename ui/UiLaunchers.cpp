/*
 * Fills slots of the launcher registry so that document commands reach the generator, the FTP
 * routines and the dialogs, with a picture browser that passes the picked paths back through the
 * choice.
 */
#include "ui/UiLaunchers.h"

#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "generator/GenerateCommand.h"
#include "ui/ViewNowDlg.h"
#include "ui/grphvw.h"

namespace {

// The picture browser: the file dialog with its preview, several files at
// once. The choice's filter separates its parts with '\0', the file dialog's
// with '|'.
bool ChoosePictureFiles(PictureChoice& choice)
{
    CString filter = choice.filter;
    filter.Replace(u'\0', u'|');
    CString folder = choice.initialFolder;
    folder.Replace(u'\\', u'/');
    const CString title = LoadResString(choice.titleId);
    grphvw dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, filter.GetString());
    // The dialog's structure holds bare pointers into folder and title, so both strings must live
    // until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = folder.GetString();
    dialog.m_ofn.lpstrTitle = title.GetString();
    if (dialog.DoModal() != IDOK)
        return false;
    for (POSITION pos = dialog.GetStartPosition(); pos;)
        choice.files.Add(dialog.GetNextPathName(pos));
    return true;
}

} // namespace

void RegisterUiLaunchers(DocLaunchers& launchers)
{
    launchers.generate = RunGeneration;
    launchers.ftpUpload = [](CTovrin1Doc& doc) { doc.OnFtpUpload(); };
    launchers.ftpTestServer = [](CTovrin1Doc& doc) { doc.OnFtpTestServer(); };
    launchers.viewNow = [](CTovrin1Doc&, int preset, const CString& note) {
        ViewNowDlg dialog(nullptr);
        // Both members go in before DoModal, since OnInitDialog reads them; the preset is then
        // overwritten by the answer that is returned.
        dialog.iResult = preset;
        dialog.szNote = note;
        dialog.DoModal();
        return dialog.iResult;
    };
    launchers.pictureFiles = [](CTovrin1Doc&, PictureChoice& choice) { return ChoosePictureFiles(choice); };
}
