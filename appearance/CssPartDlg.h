#pragma once
// The editor of one style part variant: its description in the current
// language, its rules, for category b the arrangement, and where to save
// it (the course, the program folder or both). Save writes and closes with
// OK; Cancel writes nothing. Esc is a cancel too, but when the description,
// the rules, the name or the arrangement changed it asks first whether to
// save them, drop them or stay. The caller fills the members and reads
// bSaveCourse and szName back after OK.

#include "platform/window/ToolTipCtrl.h"
#include "ui/BDlg.h"
#include "ui/TextButton.h"

#include <memory>

class CTovrin1Doc;

class CssPartDlg : public BDlg {
public:
    explicit CssPartDlg(CWnd* parent = nullptr);
    ~CssPartDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnSave();
    void OnSaveTarget();

    CString szDescription;
    int iVertical = -1;  // 0 horizontal, 1 vertical
    CString szBody;
    CString szName;
    int bSaveCourse = 0;
    int bSaveProgram = 0;
    CString szHeader;  // the header text as read, without comment marks
    CTovrin1Doc* pDoc = nullptr;
    char16_t chCategory = u'a';
    CString szTitle;

private:
    struct Shown {
        CString description;
        CString body;
        CString name;
        int vertical = -1;
    };

    void TakeControls();
    // What the controls show now.
    Shown ShownNow() const;
    void OnEscape();
    // Writes the part for the course; false (the author told) when it
    // could not be written.
    bool SaveIntoCourse(const CString& header);
    // Writes the program folder's copy; false when the author declined or
    // it could not be written.
    bool SaveIntoProgram(const CString& header);

    // What the controls showed when the editor opened.
    Shown m_opened;
    std::unique_ptr<CToolTipCtrl> pTip;
    TextButton btnSave;
    TextButton btnCancel;

    DECLARE_MESSAGE_MAP()
};
