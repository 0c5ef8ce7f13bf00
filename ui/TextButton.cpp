#include "ui/TextButton.h"

#include "resources/dialogs/ui.h"
#include "ui/DialogBrush.h"

#include "platform/window/Dialog.h"

namespace {
// Taller than this, a caption needs more than one line.
constexpr int kOneLineHeight = 22;
// Room between a wrapped caption and the frame.
constexpr int kPadding = 4;
}

bool TextButton::Bind(UINT id, CWnd* dialog)
{
    if (!SubclassDlgItem(id, dialog))
        return false;
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    return true;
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

    // The picture fills the inside only, so that the frame stays seen.
    CBitmap picture;
    if (picture.LoadBitmap(IDB_TOOLBAR_BACKGROUND)) {
        BITMAP bm;
        picture.GetBitmap(&bm);
        CDC memory;
        memory.CreateCompatibleDC(dc);
        CBitmap* old = memory.SelectObject(&picture);
        dc->StretchBlt(inner.left, inner.top, inner.Width(), inner.Height(), &memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
        memory.SelectObject(old);
    }

    // The default button has a dark outline, the focused one a dotted
    // rectangle inside.
    if (drawItem->itemState & ODS_DEFAULT) {
        CBrush dark(RGB(0, 0, 0));
        dc->FrameRect(&client, &dark);
    }
    if (drawItem->itemState & ODS_FOCUS) {
        CRect focus = inner;
        focus.DeflateRect(2, 2);
        dc->DrawFocusRect(&focus);
    }

    const CString caption = GetWindowText();
    CRect text = inner;
    text.DeflateRect(kPadding, 1);
    CRect measure = text;
    dc->DrawText(caption, &measure, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    // A disabled button says so by its caption's colour.
    dc->SetTextColor((drawItem->itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
    if (measure.Height() > kOneLineHeight) {
        // A wrapped caption starts at the top, inside the frame's padding.
        dc->DrawText(caption, &text, DT_CENTER | DT_WORDBREAK);
    } else {
        dc->DrawText(caption, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}
