#pragma once
// The base of the program's owner-drawn tab strips: the block the tabs
// take, the text of a tab, and the dialog colour the strip gives its child
// windows.

#include "platform/core/CString.h"
#include "platform/window/TabCtrl.h"

class OwnerTabCtrl : public CTabCtrl {
public:
    // The union of all tab rectangles: its height and width.
    void CalcTabsExtent();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

    int iHeight = 0;
    int iWidth = 0;

protected:
    CString ItemCaption(int index);

    DECLARE_MESSAGE_MAP()
};
