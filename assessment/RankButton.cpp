/*
 * A button that paints itself from two things ShowRank sets: the window text, which is the rank or
 * "*", and the flag that picks the background colour.
 */
#include "assessment/RankButton.h"

#include "platform/window/DC.h"

BOOL RankButton::Create(UINT id, CWnd* parent)
{
    // Created without WS_VISIBLE and with an empty rectangle, so the parent must place and show
    // it.
    return CButton::Create(u"*", WS_CHILD | WS_TABSTOP | BS_OWNERDRAW, CRect(0, 0, 0, 0), parent, id);
}

void RankButton::ShowRank(int rank)
{
    // Zero and negative ranks both count as unranked and show "*".
    m_ranked = rank > 0;
    CString text = u"*";
    if (m_ranked)
        text.Format(u"%d", rank);
    SetWindowText(text);
    Invalidate();
}

void RankButton::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    CRect box = drawItem->rcItem;
    dc->FillSolidRect(&box, m_ranked ? GetSysColor(COLOR_BTNFACE) : RGB(128, 128, 255));
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(&box, &black);
    if (drawItem->itemState & ODS_FOCUS) {
        CRect focus = box;
        focus.DeflateRect(3, 3);
        dc->DrawFocusRect(&focus);
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor((drawItem->itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
    dc->DrawText(GetWindowText(), &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}
