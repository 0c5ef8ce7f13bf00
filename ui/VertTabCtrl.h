#pragma once
// The element editors' form tab strip: vertical tabs on the right, the
// selected one in light yellow, the rest on the dialog colour.

#include "platform/window/TabCtrl.h"

class VertTabCtrl : public CTabCtrl {
public:
    VertTabCtrl();
    ~VertTabCtrl() override;

    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    // The union of all tab rectangles: its height and width.
    void CalcTabsExtent();
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);

    CBrush brDialog;
    CBrush brSelected;
    int iHeight = 0;
    int iWidth = 0;

protected:
    DECLARE_MESSAGE_MAP()
};

constexpr COLORREF SELECTED_TAB_COLOR = 0xFFFF7D;
