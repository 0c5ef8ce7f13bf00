/*
 * Keeps a crop rectangle as a start corner and an opposite corner, and mirrors it into the edit
 * boxes. SetStart begins a frame and SetCorner moves its other corner, which may lie on any side
 * of the start until Order sorts the two. A negative coordinate means there is no complete frame:
 * it is neither drawn nor hit.
 */
#include "ui/CropFrame.h"

#include "platform/window/Wnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kSelectedColour = 0x0000FF;
constexpr COLORREF kPlainColour = 0xC08080;

void ShowNumber(CWnd* edit, int value)
{
    if (!edit) {
        return;
    }
    CString text;
    text.Format(u"%d", value);
    edit->SetWindowText(text);
}

void InvalidateFrame(CWnd* wnd, int left, int top, int right, int bottom)
{
    if (!wnd || !wnd->m_hWnd || left < 0 || top < 0 || right < 0 || bottom < 0) {
        return;
    }
    // Room for the 3-pixel pen on either side of the outline.
    const CRect r(std::min(left, right) - 3, std::min(top, bottom) - 3, std::max(left, right) + 4,
                  std::max(top, bottom) + 4);
    wnd->InvalidateRect(&r);
}

} // namespace

void CropFrame::Draw(CDC* dc, int newNumber)
{
    if (!dc || left < 0 || top < 0 || right < 0 || bottom < 0) {
        return;
    }
    const COLORREF colour = iSelected ? kSelectedColour : kPlainColour;
    CPen pen(iSelected ? PS_SOLID : PS_DASH, 3, colour);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->MoveTo(left, top);
    dc->LineTo(right, top);
    dc->LineTo(right, bottom);
    dc->LineTo(left, bottom);
    dc->LineTo(left, top);
    dc->SelectObject(oldPen);
    // A negative argument keeps the stored number; numbers count from 0 and the label from 1.
    if (newNumber >= 0) {
        number = newNumber;
    }
    if (number < 0) {
        return;
    }
    CString label;
    label.Format(u"%d", number + 1);
    const COLORREF oldColour = dc->SetTextColor(colour);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect text(left + 3, top + 3, right, bottom);
    dc->DrawText(label, &text, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
}

void CropFrame::SetCorner(int x, int y)
{
    // The old outline is invalidated before the corner moves and the new one after, so no trace of
    // the old stays.
    InvalidateFrame(pPictWnd, left, top, right, bottom);
    right = x;
    bottom = y;
    // With the start at (50, 40) and the corner at (20, 100), the boxes show X 20, Y 40, height
    // 60, width 30.
    ShowNumber(pEditX, std::min(x, left));
    ShowNumber(pEditY, std::min(y, top));
    ShowNumber(pEditHeight, std::abs(y - top));
    ShowNumber(pEditWidth, std::abs(x - left));
    InvalidateFrame(pPictWnd, left, top, right, bottom);
}

void CropFrame::SetStart(int x, int y)
{
    InvalidateFrame(pPictWnd, left, top, right, bottom);
    left = x;
    top = y;
    ShowNumber(pEditX, x);
    ShowNumber(pEditY, y);
    right = -1;
    bottom = -1;
    if (pPictWnd && pPictWnd->m_hWnd) {
        // The frame is incomplete now, so InvalidateFrame would skip it; the whole window is
        // repainted instead.
        pPictWnd->Invalidate();
    }
}

void CropFrame::SetSelected(int flag) { iSelected = flag; }

bool CropFrame::Contains(int x, int y) const
{
    return left >= 0 && top >= 0 && right >= 0 && bottom >= 0 && x >= std::min(left, right) &&
           x <= std::max(left, right) && y >= std::min(top, bottom) && y <= std::max(top, bottom);
}

void CropFrame::Order()
{
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
}
