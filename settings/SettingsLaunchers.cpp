/*
 * Each launcher builds its dialog on the stack, hands it the document and runs it modally before
 * returning. What a dialog needs beyond the document is given before DoModal: a request by
 * reference, or settings read from the document at that moment. The output-folder, printable and
 * certificate launchers return a result; the others leave the caller nothing to test.
 */
#include "settings/SettingsLaunchers.h"

#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "settings/CertifDlg.h"
#include "settings/ClassOptDlg.h"
#include "settings/LmsDlg.h"
#include "settings/PrintableDlg.h"
#include "settings/RegInfoDlg.h"
#include "settings/SavDlg.h"
#include "settings/TestInfoDlg.h"
#include "settings/TstPtsDlg.h"
#include "settings/TxtListDlg.h"
#include "settings/UsrListDlg.h"

void RegisterSettingsLaunchers(DocLaunchers& launchers)
{
    launchers.outputFolder = [](CTovrin1Doc& doc, OutputFolderRequest& request) {
        SavDlg dialog(doc, request);
        if (dialog.DoModal() != IDOK)
            return false;
        // The dialog object outlives its window, so the path can still be read after DoModal has
        // returned.
        request.path = dialog.GetPathName();
        return true;
    };
    launchers.printable = [](CTovrin1Doc& doc) {
        PrintableDlg dialog(nullptr);
        dialog.pDoc = &doc;
        dialog.settings = PrintableSettings::Read(doc);
        return dialog.DoModal() == IDOK;
    };
    launchers.classOptions = [](CTovrin1Doc& doc) {
        ClassOptDlg dialog(nullptr);
        dialog.pDoc = &doc;
        dialog.DoModal();
    };
    launchers.testPoints = [](CTovrin1Doc& doc, TestPointsRequest& request) {
        TstPtsDlg dialog(doc, request);
        dialog.DoModal();
    };
    launchers.regInfo = [](CTovrin1Doc& doc) {
        RegInfoDlg dialog(nullptr);
        dialog.pDoc = &doc;
        dialog.DoModal();
    };
    launchers.testServer = [](CTovrin1Doc& doc) {
        TestInfoDlg dialog(nullptr);
        dialog.pDoc = &doc;
        dialog.DoModal();
    };
    launchers.lmsSettings = [](CTovrin1Doc& doc) {
        LmsDlg dialog(nullptr);
        dialog.pDoc = &doc;
        dialog.settings = LmsSettings::Read(doc, ListLmsProfiles(doc.szProgDir));
        dialog.DoModal();
    };
    launchers.certificate = [](CTovrin1Doc& doc, cCertif* certif) {
        CertifDlg dialog(nullptr);
        dialog.pDoc = &doc;
        dialog.pCertif = certif;
        dialog.DoModal();
        // The dialog's member is returned, not the argument, so a certificate pointer changed
        // while the dialog was open reaches the caller.
        return dialog.pCertif;
    };
    launchers.courseTexts = [](CTovrin1Doc& doc) {
        TxtListDlg dialog(nullptr);
        dialog.pDoc = &doc;
        dialog.DoModal();
    };
    launchers.userList = [](CTovrin1Doc& doc) {
        UsrListDlg dialog(nullptr);
        dialog.pDoc = &doc;
        // Only a load result of 0 opens the window; any other ends the launcher without showing
        // it.
        if (dialog.LoadUserList() == 0)
            dialog.DoModal();
    };
}
