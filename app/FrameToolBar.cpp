/*
 * Repaints its whole background on each erase or resize, and forwards control notifications to its
 * owner.
 */
#include "app/FrameToolBar.h"

BEGIN_MESSAGE_MAP(FrameToolBar, CToolBar)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL FrameToolBar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (dc)
        m_background.Paint(*dc, client);
    return TRUE;
}

void FrameToolBar::OnSize(UINT type, int cx, int cy)
{
    CToolBar::OnSize(type, cx, cy);
    // The picture is painted for the whole client area, so a new size needs a full repaint.
    Invalidate();
}

BOOL FrameToolBar::OnCommand(WPARAM wp, LPARAM lp)
{
    // Controls on the bar speak to the frame, not to the bar.
    if (CWnd* owner = GetOwner(); owner && owner != this && lp != 0) {
        // A nonzero lp is the window of the sending control.
        owner->SendMessage(WM_COMMAND, wp, lp);
        return TRUE;
    }
    return CToolBar::OnCommand(wp, lp);
}
