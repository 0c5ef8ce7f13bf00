/*
 * Scrolls a dialog's contents over a fixed vertical range and passes its messages to the tool
 * tips. Bar and wheel both end in OnVScroll, which moves the contents by the difference between
 * iScrollPrev, where they stand now, and iScrollPos, where they should be.
 */
#include "appearance/ScrollingDlg.h"

#include "ui/ScrollRequest.h"

#include <algorithm>

namespace {

constexpr ScrollSteps kSteps{12, 60, true};

} // namespace

BEGIN_MESSAGE_MAP(ScrollingDlg, BDlg)
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

ScrollingDlg::ScrollingDlg(UINT templateId, CWnd* parent, int scrollRange)
    : BDlg(templateId, parent), m_scrollRange(scrollRange), m_tips(std::make_unique<CToolTipCtrl>())
{
}

ScrollingDlg::~ScrollingDlg() = default;

CToolTipCtrl* ScrollingDlg::CreateTips()
{
    if (!m_tips->Create(this))
        return nullptr;
    m_tips->SetMaxTipWidth(250);
    return m_tips.get();
}

void ScrollingDlg::ResetScroll()
{
    SetScrollRange(SB_VERT, 0, m_scrollRange);
    SetScrollPos(SB_VERT, 0);
}

BOOL ScrollingDlg::PreTranslateMessage(MSG* msg)
{
    m_tips->RelayEvent(msg);
    return BDlg::PreTranslateMessage(msg);
}

void ScrollingDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // SB_ENDSCROLL only marks the end of a scroll and asks for no move; a non-null bar is a scroll
    // bar control, not the dialog's own.
    if (!bar && code != SB_ENDSCROLL) {
        int low = 0, high = 0;
        GetScrollRange(SB_VERT, &low, &high);
        iScrollPos = ScrollRequestTarget(code, pos, iScrollPrev, low, high, kSteps);
        ScrollWindow(0, iScrollPrev - iScrollPos);
        iScrollPrev = iScrollPos;
        SetScrollPos(SB_VERT, iScrollPos);
    }
    if (!bar)
        Invalidate();
    BDlg::OnVScroll(code, pos, bar);
}

BOOL ScrollingDlg::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // One wheel notch of 120 moves 30 pixels: from 50, a turn up gives 20, and a second would give
    // -10, held at 0.
    iScrollPos = std::max(0, iScrollPos - delta / 4);
    SetScrollPos(SB_VERT, iScrollPos);
    OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(iScrollPos), nullptr);
    BDlg::OnMouseWheel(flags, delta, point);
    return TRUE;
}
