#include "ui/VertTabCtrl.h"

#include "ui/ColorTabCtrl.h"
#include "ui/DialogBrush.h"

namespace {
constexpr int kCaptionMax = 511;
}

BEGIN_MESSAGE_MAP(VertTabCtrl, CTabCtrl)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

VertTabCtrl::VertTabCtrl()
{
    brDialog.CreateSolidBrush(DIALOG_COLOR);
    brSelected.CreateSolidBrush(SELECTED_TAB_COLOR);
}

VertTabCtrl::~VertTabCtrl()
{
    brDialog.DeleteObject();
    brSelected.DeleteObject();
}

HBRUSH VertTabCtrl::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return ColorTabCtrl::TabStripColor(dc, wnd, ctlColor);
}

void VertTabCtrl::CalcTabsExtent()
{
    CRect block;
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        block.UnionRect(block, r);
    }
    iHeight = block.Height();
    iWidth = block.Width();
}

void VertTabCtrl::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    char16_t caption[kCaptionMax + 1] = {};
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = kCaptionMax;
    GetItem(static_cast<int>(drawItem->itemID), &item);

    CRect tab = drawItem->rcItem;
    if ((drawItem->itemState & ODS_SELECTED) && (drawItem->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        dc->FillRect(&tab, &brSelected);
        dc->SetBkColor(SELECTED_TAB_COLOR);
    } else {
        dc->FillRect(&tab, &brDialog);
        dc->SetBkColor(DIALOG_COLOR);
    }

    CalcTabsExtent();
    CRect client;
    GetClientRect(&client);
    CRect band(client.left, client.top, client.left + iWidth - 1, client.bottom);
    dc->FillRect(&band, &brDialog);
    CRect below(client.left, iHeight + 2, client.right, client.bottom);
    dc->FillRect(&below, &brDialog);

    // The caption runs downwards, its top towards the strip's right edge.
    LOGFONT lf;
    GetDialogFont()->GetLogFont(&lf);
    if (CFont* own = GetFont())
        own->GetLogFont(&lf);
    lf.lfEscapement = 2700;
    lf.lfOrientation = 2700;
    CFont vertical;
    vertical.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&vertical);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc->TextOut(tab.right - 1, tab.top + 3, CString(caption));
    dc->SelectObject(old);
}
