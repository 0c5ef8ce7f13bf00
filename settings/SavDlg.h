#pragma once
// The output-folder dialog of Generate and the printable version: a folder
// list with the publishing options below it. It shows the request's
// values and, with OK, writes the chosen ones back into the request (and
// the folder into GetPathName); the command applies them.

#include "settings/DialogTips.h"
#include "settings/PublishOptions.h"
#include "ui/BFDlg.h"
#include "ui/PictureBtn.h"

class CTovrin1Doc;

class SavDlg : public BFDlg {
public:
    SavDlg(CTovrin1Doc& doc, OutputFolderRequest& request);

    BOOL OnInitDialog() override;

    CTovrin1Doc* pDoc;
    int iChapSelActive = 0;
    PictureBtn btnChapters;

protected:
    void OnInitDone() override;
    void OnShown() override;
    BOOL OnFileNameOK() override;
    void OnManifest();
    void OnZip();
    void OnChapters();
    // Says so while the chosen manifest kind is not the reporting target's,
    // or while a manifest is ticked for a target that reads none.
    void ShowKindNote();
    DECLARE_MESSAGE_MAP()

private:
    void ShowControls(const PublishControls& controls);
    PublishControls ReadPanel() const;
    void ShowChapterHighlight();
    // The manifest box ticked for a course that names no learning-management
    // system is warned of.
    void WarnOfNoLms();
    // The kind and LMS-file controls follow the manifest box.
    void ShowManifestChoice();

    OutputFolderRequest& m_request;
    PublishFacts m_facts;
    int m_expectedKind = 0;
    bool m_structureTarget = false;
    // The warning of a manifest without a system, due once the dialog is up.
    bool m_lmsWarningDue = false;
    CString m_fileName;
    CString m_initialFolder;
    CString m_title;
    DialogTips m_tips;
};
