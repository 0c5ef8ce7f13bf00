/*
 * Gives the dock bars a minimum height when laid out along the top or bottom and paints the
 * picture as their background.
 */
#include "app/CBmpDockBar.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CBmpDockBar, CDockBar)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSize CBmpDockBar::CalcDynamicLayout(int length, DWORD mode)
{
    CSize size = CDockBar::CalcDynamicLayout(length, mode);
    if (GetBarStyle() & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM))
        size.cy = std::max(static_cast<int>(size.cy), kMinHorizontalHeight);
    return size;
}

BOOL CBmpDockBar::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    if (dc)
        m_background.Paint(*dc, client);
    return TRUE;
}

void CBmpDockBar::OnSize(UINT type, int cx, int cy)
{
    CDockBar::OnSize(type, cx, cy);
    // The picture is stretched over the whole client area, so a new size makes the old pixels
    // wrong everywhere, not just in the uncovered strip.
    Invalidate();
}
