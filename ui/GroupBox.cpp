/*
 * Paints a titled frame around dialog controls with its own GDI lines. PreSubclassWindow sets the
 * control's state and z-order once; OnPaint then measures the caption, places a gap for it in the
 * top line, draws the outline in two colours and writes the text into the gap last. Nothing is
 * kept between paints: text, style and size are read afresh.
 */
#include "ui/GroupBox.h"

namespace {

constexpr int kIndent = 12;
constexpr DWORD kAlignMask = 0x300;
constexpr DWORD kAlignRight = 0x200;
constexpr DWORD kAlignCentre = 0x300;

// A rectangle outline whose top line leaves the gap [gapLeft, gapRight) open.
void OpenRect(CDC& dc, int left, int top, int right, int bottom, int gapLeft, int gapRight)
{
    // LineTo leaves its end pixel unpainted, hence the -1 on both sides: with a gap of 12 to 60,
    // the strokes paint up to 11 and from 60 on.
    if (gapRight > gapLeft) {
        dc.MoveTo(gapLeft - 1, top);
        dc.LineTo(left, top);
    } else {
        dc.MoveTo(right, top);
        dc.LineTo(left, top);
    }
    dc.LineTo(left, bottom);
    dc.LineTo(right, bottom);
    dc.LineTo(right, top);
    if (gapRight > gapLeft)
        dc.LineTo(gapRight - 1, top);
    else
        dc.LineTo(right, top);
}

} // namespace

BEGIN_MESSAGE_MAP(GroupBox, CButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void GroupBox::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    EnableWindow(FALSE);
    ModifyStyle(0, 0xB);
    // At the bottom of the z-order the frame stays behind its sibling controls.
    SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void GroupBox::OnPaint()
{
    CPaintDC dc(this);
    if (CWnd* parent = GetParent())
        dc.SelectObject(parent->GetFont());

    const CString text = GetWindowText();
    CString caption;
    CSize extent(0, 0);
    int indent = 0;
    // Shorter text counts as no caption: extent and indent stay 0, so gapRight equals gapLeft and
    // the outline closes.
    if (text.GetLength() >= 2) {
        caption.Format(u" %s ", text.GetString());
        extent = dc.GetTextExtent(caption);
        indent = kIndent;
    }

    CRect r;
    GetClientRect(&r);
    const DWORD ex = GetExStyle();
    if (ex & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) {
        if (ex & WS_EX_DLGMODALFRAME)
            r.DeflateRect(GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME));
        if (ex & WS_EX_CLIENTEDGE)
            r.DeflateRect(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
        if (ex & WS_EX_STATICEDGE)
            r.DeflateRect(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
        r.left += 1;
    }

    const DWORD style = GetStyle();
    // The top line runs through the caption's middle: a text 16 high lowers it by 8.
    const int top = r.top + extent.cy / 2;
    int gapLeft = r.left + indent;
    // Centre is both bits together, so the whole masked value is compared. Right-aligned, with
    // r.right 200 and a text 40 wide, the gap is 148 to 188.
    switch (style & kAlignMask) {
    case kAlignRight: gapLeft = r.right - indent - extent.cx; break;
    case kAlignCentre: gapLeft = (r.right - extent.cx - r.left) / 2; break;
    default: break;
    }
    const int gapRight = gapLeft + extent.cx;

    CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = nullptr;
    if (style & BS_FLAT) {
        old = dc.SelectObject(&black);
        OpenRect(dc, r.left, top, r.right - 1, r.bottom - 1, gapLeft, gapRight);
        dc.SelectObject(&light);
        OpenRect(dc, r.left + 1, top + 1, r.right - 2, r.bottom - 2, gapLeft, gapRight);
    } else {
        old = dc.SelectObject(&shadow);
        // Stops one pixel short at the right and bottom, leaving that edge for the light lines.
        OpenRect(dc, r.left, top, r.right - 2, r.bottom - 2, gapLeft, gapRight);
        dc.SelectObject(&light);
        // The light half of the etching, one pixel inside and below.
        if (gapRight > gapLeft) {
            dc.MoveTo(r.left + 1, top + 1);
            dc.LineTo(gapLeft, top + 1);
            dc.MoveTo(gapRight, top + 1);
            dc.LineTo(r.right - 2, top + 1);
        } else {
            dc.MoveTo(r.left + 1, top + 1);
            dc.LineTo(r.right - 2, top + 1);
        }
        dc.MoveTo(r.left + 1, top + 1);
        dc.LineTo(r.left + 1, r.bottom - 1);
        dc.MoveTo(r.left, r.bottom - 1);
        dc.LineTo(r.right, r.bottom - 1);
        dc.MoveTo(r.right - 1, r.bottom - 1);
        dc.LineTo(r.right - 1, top - 1);
    }
    // The pens are destroyed before dc, and GDI can't delete a pen still selected, so the first
    // one goes back here.
    dc.SelectObject(old);

    if (caption.IsEmpty() || (style & (BS_ICON | BS_BITMAP)))
        return;
    // The box is disabled only so that clicks reach the controls inside it;
    // its title is a heading, drawn in the text colour.
    const CPoint at(gapLeft, top - extent.cy / 2);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    CRect place(at.x, at.y, at.x + extent.cx, at.y + extent.cy);
    dc.DrawText(caption, &place, DT_SINGLELINE | DT_LEFT | DT_VCENTER | DT_NOCLIP);
}
