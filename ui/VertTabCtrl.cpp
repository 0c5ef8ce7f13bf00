#include "ui/VertTabCtrl.h"

#include "ui/DialogBrush.h"

#include <algorithm>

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

void VertTabCtrl::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const CString caption = ItemCaption(static_cast<int>(drawItem->itemID));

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
    // The strip beside the tabs takes the dialog's colour; the tabs drawn
    // before this one are left alone.
    CRect band = client;
    if (GetStyle() & TCS_RIGHT)
        band.right = client.right - iWidth;
    else
        band.left = client.left + iWidth;
    dc->FillRect(&band, &brDialog);
    CRect below(client.left, iHeight + 2, client.right, client.bottom);
    dc->FillRect(&below, &brDialog);

    // The caption runs downwards, its top towards the strip's right edge,
    // in the middle of the tab both ways so that it never touches the edges.
    LOGFONT lf;
    GetDialogFont()->GetLogFont(&lf);
    if (CFont* own = GetFont())
        own->GetLogFont(&lf);
    CFont upright;
    upright.CreateFontIndirect(&lf);
    CFont* old = dc->SelectObject(&upright);
    const CSize extent = dc->GetTextExtent(caption);
    lf.lfEscapement = 2700;
    lf.lfOrientation = 2700;
    CFont vertical;
    vertical.CreateFontIndirect(&lf);
    dc->SelectObject(&vertical);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    const int x = tab.right - std::max<int>(1, (tab.Width() - extent.cy) / 2);
    const int y = tab.top + std::max<int>(3, (tab.Height() - extent.cx) / 2);
    dc->TextOut(x, y, caption);
    dc->SelectObject(old);
}
