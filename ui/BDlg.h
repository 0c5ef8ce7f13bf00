#pragma once
// The painted dialog base: the dialog colour, the theme picture over the
// client area, and labels floating transparently over it. Derived dialogs
// override OnCtlColor and OnPaint, which the map reaches virtually.

#include "platform/window/Dialog.h"

class BDlg : public CDialog {
public:
    explicit BDlg(UINT templateId, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    virtual HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    virtual void OnPaint();

    // Paints the theme picture into the window's client area: a 420 by 420
    // square flush with the right edge when the area is 420 pixels wide or
    // high or less, else stretched over the whole area. FALSE when the
    // picture cannot be loaded (nothing is painted).
    static BOOL PaintBackground(CWnd* wnd, CDC* dc);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()
};
