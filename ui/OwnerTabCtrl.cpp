/*
 * Measures the block the tabs fill, reads tab captions and gives child windows the shared dialog
 * brush. The size fields are as fresh as the last CalcTabsExtent call.
 */
#include "ui/OwnerTabCtrl.h"

#include "ui/DialogBrush.h"

namespace {
constexpr int kCaptionMax = 511;
}

BEGIN_MESSAGE_MAP(OwnerTabCtrl, CTabCtrl)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

HBRUSH OwnerTabCtrl::OnCtlColor(CDC* dc, CWnd*, UINT)
{
    dc->SetBkMode(TRANSPARENT);
    return GetDialogBrush();
}

void OwnerTabCtrl::CalcTabsExtent()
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

CString OwnerTabCtrl::ItemCaption(int index)
{
    // One unit longer than cchTextMax and zeroed, so the caption ends in a null.
    char16_t buffer[kCaptionMax + 1] = {};
    TCITEM item;
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = kCaptionMax;
    GetItem(index, &item);
    return CString(buffer);
}
