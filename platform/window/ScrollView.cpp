/*
 * Moves a window over a larger drawing, with the position held in the window's own scroll bars and
 * not in a member. New sizes and a resized window go through UpdateBars; bar messages and the
 * wheel work out a wanted position and leave the limits to ScrollToPosition. That stores the
 * position and invalidates the window, and OnPaint shifts the origin by it before calling OnDraw.
 */
#include "platform/window/ScrollView.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

void CScrollView::SetScrollSizes(int, SIZE total, SIZE page, SIZE line)
{
    m_total = CSize(std::max<LONG>(total.cx, 0), std::max<LONG>(total.cy, 0));
    // The defaults build on each other: a total of 2000 gives a page of 200 and a line of 20. A
    // small total can give a line of 0, which ScrollBy and the wheel raise to 1.
    m_page = CSize(page.cx > 0 ? page.cx : m_total.cx / 10, page.cy > 0 ? page.cy : m_total.cy / 10);
    m_line = CSize(line.cx > 0 ? line.cx : m_page.cx / 10, line.cy > 0 ? line.cy : m_page.cy / 10);
    UpdateBars();
}

CPoint CScrollView::GetScrollPosition() const { return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)); }

void CScrollView::UpdateBars()
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    const bool horizontal = m_total.cx > client.Width();
    const bool vertical = m_total.cy > client.Height();
    ModifyStyle((horizontal ? 0 : WS_HSCROLL) | (vertical ? 0 : WS_VSCROLL),
                (horizontal ? WS_HSCROLL : 0) | (vertical ? WS_VSCROLL : 0));
    // Measured again, because a bar that came or went has changed the client area.
    GetClientRect(&client);
    const int extents[2] = {static_cast<int>(m_total.cx), static_cast<int>(m_total.cy)};
    const int views[2] = {static_cast<int>(client.Width()), static_cast<int>(client.Height())};
    const int bars[2] = {SB_HORZ, SB_VERT};
    for (int i = 0; i < 2; ++i) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        // The range's end is inclusive. A total of 500 in a view of 200 gives 0 to 499 with a page
        // of 200, so the last position is 300, the same limit ScrollToPosition uses.
        info.nMax = std::max(extents[i] - 1, 0);
        info.nPage = static_cast<UINT>(std::max(views[i], 0));
        SetScrollInfo(bars[i], &info, TRUE);
    }
    // A larger window or a smaller total can leave the old position past the end; this pulls it
    // back.
    ScrollToPosition(GetScrollPosition());
}

void CScrollView::ScrollToPosition(POINT point)
{
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // The upper bound is held at 0 or more: a window larger than the total stays at 0, and
    // std::clamp needs its bounds in order.
    const int x = std::clamp(static_cast<int>(point.x), 0, std::max(static_cast<int>(m_total.cx - client.Width()), 0));
    const int y = std::clamp(static_cast<int>(point.y), 0, std::max(static_cast<int>(m_total.cy - client.Height()), 0));
    const CPoint old = GetScrollPosition();
    if (x == old.x && y == old.y)
        return;
    SetScrollPos(SB_HORZ, x);
    SetScrollPos(SB_VERT, y);
    // The contents move against the position: going from 0 to 30 shifts them by -30.
    ScrollWindow(old.x - x, old.y - y);
    Invalidate();
}

void CScrollView::ScrollBy(int bar, UINT code, UINT thumb)
{
    const bool vertical = bar == SB_VERT;
    const int line = vertical ? m_line.cy : m_line.cx;
    const int page = vertical ? m_page.cy : m_page.cx;
    const CPoint at = GetScrollPosition();
    int pos = vertical ? at.y : at.x;
    // The results may lie outside the range, as SB_BOTTOM with the whole total does;
    // ScrollToPosition limits them. Codes not listed, such as SB_ENDSCROLL, change nothing.
    switch (code) {
    case SB_LINEUP: pos -= std::max(line, 1); break;
    case SB_LINEDOWN: pos += std::max(line, 1); break;
    case SB_PAGEUP: pos -= std::max(page, 1); break;
    case SB_PAGEDOWN: pos += std::max(page, 1); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = static_cast<int>(thumb); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = vertical ? m_total.cy : m_total.cx; break;
    default: return;
    }
    ScrollToPosition(vertical ? CPoint(at.x, pos) : CPoint(pos, at.y));
}

void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar*) { ScrollBy(SB_VERT, code, pos); }

void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar*) { ScrollBy(SB_HORZ, code, pos); }

BOOL CScrollView::OnMouseWheel(UINT, short delta, CPoint)
{
    // Three lines per notch of 120.
    const CPoint at = GetScrollPosition();
    // A turn away from the user is positive and scrolls up: with a line of 20, a delta of 240
    // moves up by 120 and one of -120 moves down by 60.
    ScrollToPosition(CPoint(at.x, at.y - delta / 120 * 3 * std::max(static_cast<int>(m_line.cy), 1)));
    return TRUE;
}

void CScrollView::OnSize(UINT, int, int) { UpdateBars(); }

void CScrollView::OnPaint()
{
    CPaintDC dc(this);
    const CPoint at = GetScrollPosition();
    // Negative, so that with a position of 300 the drawing's row 300 lands on the window's row 0.
    dc.SetViewportOrg(-at.x, -at.y);
    OnDraw(&dc);
}
