#pragma once
// The program's message box: a painted dialog with the program's icon
// choice and owner-drawn buttons whose captions come from the resource
// module. The callers keep the standard MB_ types and ID results. A word
// too long for a line (a path) is cut over several lines, and the box grows
// to show every line of its text.

#include "platform/window/Static.h"
#include "ui/BDlg.h"
#include "ui/TextButton.h"

class MsgBoxDlg : public BDlg {
public:
    explicit MsgBoxDlg(CWnd* parent = nullptr);

    void SetMessage(const CString& text, UINT type, UINT helpId);
    BOOL OnInitDialog() override;

    CString szMessage;
    UINT nType = 0;
    UINT nHelpId = 0;
    TextButton btnOk;
    TextButton btnCancel;
    TextButton btnYes;
    TextButton btnNo;
    CStatic stIcon;

protected:
    CString RunText() const override { return szMessage; }
    void ShowMessageText();
    void OnYes();
    void OnNo();
    DECLARE_MESSAGE_MAP()
};

// Shows one box in a MsgBoxDlg and returns its result: what the
// application's message-box entry point does for every box.
int ShowMessageBoxDialog(const CString& text, UINT type, UINT helpId);

// Routes every message box of the program to ShowMessageBoxDialog.
void RouteMessageBoxesToDialog();
