#pragma once
// The element editors' formatting tool bar: the tool-bar picture stretched
// behind its buttons, and button states from the parent dialog's update
// handlers at idle time.

#include "platform/window/ToolBar.h"

class DlgToolBar : public CToolBar {
public:
    DlgToolBar();
    ~DlgToolBar() override;

    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM);

    CBitmap bmBackground;
    int iBmWidth = 0;
    int iBmHeight = 0;

protected:
    DECLARE_MESSAGE_MAP()
};
