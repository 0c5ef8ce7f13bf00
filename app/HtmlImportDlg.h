#pragma once
// The choices of an HTML page import: the page file, what it becomes (a
// page or one of the page's activities still free), which head parts are
// left out and whether the new content's editor opens. Ends with IDOK
// (import) or IDCANCEL.

#include "ui/BDlg.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"

class CTovrin1Doc;

class HtmlImportDlg : public BDlg {
public:
    explicit HtmlImportDlg(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    CTovrin1Doc* p_doc = nullptr;
    // One per activity kind (0 disables its button): try-this, tell-me-more,
    // step-by-step, drill-down, test, quiz.
    int iAvailTry = 1;
    int iAvailTmm = 1;
    int iAvailSbs = 1;
    int iAvailDD = 1;
    int iAvailTest = 1;
    int iAvailQuiz = 1;
    int bOmitHead = 0;
    int bOmitBodyAttrs = 0;
    int bOmitHtmlAttrs = 0;
    int bOpenEditor = 1;
    CString szPath;
    // The chosen ImportKind; -1 until the dialog opens.
    int iKind = -1;

    TextButton btnBrowse;
    TextButton btnImport;
    TextButton btnCancel;
    TextButton btnPreview;
    GroupBox grpKind;

protected:
    void OnBrowse();
    // Opens the chosen page with the desktop's browser.
    void OnPreview();
    void OnImport();

    DECLARE_MESSAGE_MAP()

private:
    void EnableFileButtons();
};
