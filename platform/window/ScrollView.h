#pragma once
// A view larger than its window: it scrolls over a total size with its own
// scroll bars (by line, page, thumb and wheel) and paints through OnDraw
// with the origin moved by the scroll position, so OnDraw draws in the
// document's coordinates.

#include "platform/window/View.h"

constexpr int MM_TEXT = 1;

class CScrollView : public CView {
public:
    // The whole size, a page and a line (0: a tenth of the total page, a
    // tenth of a page). Scroll bars show only where the window is smaller
    // than the total.
    void SetScrollSizes(int mapMode, SIZE total, SIZE page = CSize(0, 0), SIZE line = CSize(0, 0));
    CSize GetTotalSize() const { return m_total; }
    CPoint GetScrollPosition() const;
    // Scrolls so that `point` is at the window's top left, within range.
    void ScrollToPosition(POINT point);

protected:
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    void UpdateBars();
    void ScrollBy(int bar, UINT code, UINT thumb);

    CSize m_total;
    CSize m_page;
    CSize m_line;
};
