#pragma once
// A painted dialog taller than its window, with tool tips: the bar and the
// wheel scroll its controls over a fixed range, in lines of 12 and pages of
// 60 pixels. The dialog makes its tips with CreateTips and calls
// ResetScroll last in OnInitDialog, once its controls are placed.

#include "platform/window/ToolTipCtrl.h"
#include "ui/BDlg.h"

#include <memory>

class ScrollingDlg : public BDlg {
public:
    ScrollingDlg(UINT templateId, CWnd* parent, int scrollRange);
    ~ScrollingDlg() override;

    BOOL PreTranslateMessage(MSG* msg) override;

    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    int iScrollPos = 0;
    int iScrollPrev = 0;

protected:
    // The tips, at most 250 pixels wide, ready for their tools; null when
    // they cannot be made (the dialog goes without them).
    CToolTipCtrl* CreateTips();
    // The scroll range set and the bar at the top.
    void ResetScroll();

    DECLARE_MESSAGE_MAP()

private:
    int m_scrollRange;
    std::unique_ptr<CToolTipCtrl> m_tips;
};
