#pragma once
// The side-menu script dialog: the course's copy of the script (or the
// default when it has none) as plain text; Save writes the course's copy,
// Save as default writes the user's default and drops the course's copy so
// the course follows it, Delete drops the course's copy.

#include "platform/window/ToolTipCtrl.h"
#include "ui/BDlg.h"
#include "ui/TextButton.h"

#include <array>
#include <memory>

class CTovrin1Doc;

class SideMenuDlg : public BDlg {
public:
    explicit SideMenuDlg(CWnd* parent = nullptr);
    ~SideMenuDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CTovrin1Doc* pDoc = nullptr;
    CString szText;

protected:
    void OnSave();
    void OnSaveDefault();
    void OnDeleteCopy();
    DECLARE_MESSAGE_MAP()

private:
    std::unique_ptr<CToolTipCtrl> pToolTip;
    std::array<TextButton, 4> m_buttons;
};
