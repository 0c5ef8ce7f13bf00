#pragma once
// The About box (template 100): the product line above the copyright line,
// the texts of the resource module, the dialog colour behind them.

#include "platform/window/Dialog.h"
#include "platform/window/Static.h"

class CAboutDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 100;
    CAboutDlg();
    BOOL OnInitDialog() override;

    CStatic m_product;

protected:
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

    DECLARE_MESSAGE_MAP()
};
