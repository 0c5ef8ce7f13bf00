/*
 * Paints a stretched picture behind the tool buttons and refreshes the button states at idle time.
 * The constructor loads the picture and its size once; OnEraseBkgnd uses them at each erase.
 */
#include "ui/DlgToolBar.h"

#include "resources/dialogs/ui.h"

namespace {
// The picture's left and right ends are a button's edges; the bar uses the middle.
constexpr int kEdge = 20;
}

BEGIN_MESSAGE_MAP(DlgToolBar, CToolBar)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

DlgToolBar::DlgToolBar()
{
    if (bmBackground.LoadBitmap(IDB_TOOLBAR_BACKGROUND)) {
        BITMAP bm;
        bmBackground.GetBitmap(&bm);
        iBmWidth = bm.bmWidth;
        iBmHeight = bm.bmHeight;
    }
}

DlgToolBar::~DlgToolBar() { bmBackground.DeleteObject(); }

BOOL DlgToolBar::OnEraseBkgnd(CDC* dc)
{
    if (!bmBackground.IsValid())
        return TRUE;
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&bmBackground);
    const int oldMode = dc->SetStretchBltMode(COLORONCOLOR);
    // Leaves out kEdge columns at both ends: a picture 100 wide gives its columns 20 to 79.
    dc->StretchBlt(0, 0, client.Width(), client.Height(), &memory, kEdge, 0, iBmWidth - 2 * kEdge, iBmHeight, SRCCOPY);
    dc->SetStretchBltMode(oldMode);
    memory.SelectObject(old);
    return TRUE;
}

void DlgToolBar::OnSize(UINT type, int cx, int cy)
{
    CToolBar::OnSize(type, cx, cy);
    // The picture is stretched to the client area, so a new size changes all of it, not just the
    // uncovered strip.
    Invalidate();
}

LRESULT DlgToolBar::OnIdleUpdateCmdUI(WPARAM disableIfNoHandler, LPARAM)
{
    if (IsWindowVisible())
        if (CWnd* parent = GetParent())
            OnUpdateCmdUI(parent, static_cast<BOOL>(disableIfNoHandler));
    return 0;
}
