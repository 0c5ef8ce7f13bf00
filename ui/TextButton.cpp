#include "ui/TextButton.h"

#include "resources/dialogs/ui.h"
#include "ui/DialogBrush.h"

namespace {
// Taller than this, a caption needs more than one line.
constexpr int kOneLineHeight = 22;
}

void TextButton::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    CRect item = drawItem->rcItem;
    dc->DrawFrameControl(&item, DFC_BUTTON, DFCS_BUTTONPUSH | ((drawItem->itemState & ODS_SELECTED) ? DFCS_PUSHED : 0));

    CRect client;
    GetClientRect(&client);
    CRect inner = client;
    inner.DeflateRect(2, 2);
    dc->FillRect(&inner, GetDialogBrush());
    dc->SetBkColor(DIALOG_COLOR);
    dc->SetBkMode(TRANSPARENT);

    CBitmap picture;
    if (picture.LoadBitmap(IDB_TOOLBAR_BACKGROUND)) {
        BITMAP bm;
        picture.GetBitmap(&bm);
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* old = memory.SelectObject(&picture);
        dc->StretchBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        memory.SelectObject(old);
    }

    const CString caption = GetWindowText();
    CRect measure = inner;
    dc->DrawText(caption, &measure, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    dc->SetTextColor(RGB(0, 0, 0));
    CRect text = drawItem->rcItem;
    if (measure.Height() > kOneLineHeight)
        dc->DrawText(caption, &text, DT_CENTER | DT_WORDBREAK);
    else
        dc->DrawText(caption, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}
