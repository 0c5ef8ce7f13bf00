/*
 * Paints one owner-drawn tab in up to two passes. A full draw fills the strip beside the tabs,
 * then the tab and its caption; a selected tab is then painted over in the dialog colour with its
 * own caption colour, so a marked tab shows no green while selected.
 */
#include "ui/ColorTabCtrl.h"

#include "platform/core/Resources.h"
#include "resources/dialogs/ui.h"
#include "ui/DialogBrush.h"

void ColorTabCtrl::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    const CString caption = ItemCaption(static_cast<int>(drawItem->itemID));
    CRect tab = drawItem->rcItem;
    const CPoint at = iLayout == 1 ? CPoint(tab.left + 5, tab.top + 3) : CPoint(tab.left + 15, tab.top + 5);

    if (drawItem->itemAction & ODA_DRAWENTIRE) {
        CalcTabsExtent();
        CRect client;
        GetClientRect(&client);
        // The strip the tabs leave free: right of the row in layout 1, below the column otherwise,
        // starting 3 pixels past the tabs.
        CRect beside = iLayout == 1 ? CRect(iWidth + 3, client.top, client.right, client.top + iHeight)
                                    : CRect(client.right - iWidth, iHeight + 3, client.right, client.bottom);
        dc->FillRect(&beside, GetDialogBrush());
        const CString marked = FilterResString(ResourceModule::Current().GetString(IDS_MARKED_TAB));
        // Without the empty test, a missing string would mark tabs that have no caption.
        if (!marked.IsEmpty() && caption == marked) {
            dc->FillRect(&tab, &brMarked);
            dc->SetBkColor(MARKED_TAB_COLOR);
        } else {
            dc->FillRect(&tab, GetDialogBrush());
            dc->SetBkColor(DIALOG_COLOR);
        }
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(at.x, at.y, caption);
    }
    if ((drawItem->itemState & ODS_SELECTED) && (drawItem->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) {
        dc->SetTextColor(SELECTED_CAPTION_COLOR);
        dc->FillRect(&tab, GetDialogBrush());
        dc->SetBkColor(DIALOG_COLOR);
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(at.x, at.y, caption);
    }
}
