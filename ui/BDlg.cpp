/*
 * Paints a dialog's background and picks the brush and text background for its controls. WM_PAINT
 * draws the theme picture into the client area, and the colour handler gives most labels and the
 * buttons a hollow brush so that the picture shows through, while edits and lists keep a solid
 * ground. PaintBackground is static and takes the window as an argument.
 */
#include "ui/BDlg.h"

#include "resources/dialogs/ui.h"
#include "ui/DialogBrush.h"

namespace {
constexpr int kSquare = 420;
}

BEGIN_MESSAGE_MAP(BDlg, CDialog)
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BDlg::BDlg(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void BDlg::DoDataExchange(CDataExchange* dx) { CDialog::DoDataExchange(dx); }

BOOL BDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

HBRUSH BDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH result = CDialog::OnCtlColor(dc, wnd, ctlColor);
    // Windows asks for read-only and disabled edits with the static code, so those do not leave
    // here and are settled by class name below.
    if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX)
        return result;
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SetBkColor(DIALOG_COLOR);
        result = GetDialogBrush();
    }
    if (!wnd || !wnd->m_hWnd)
        return result;
    const CString cls = wnd->GetClassName();
    // A box that only shows a text has the face colour of one: the white of
    // a box to type into would promise typing.
    if (cls.CompareNoCase(u"EDIT") == 0 && (wnd->GetStyle() & ES_READONLY) && wnd->IsWindowEnabled()) {
        dc->SetBkColor(GetSysColor(COLOR_3DFACE));
        return GetSysColorBrush(COLOR_3DFACE);
    }
    if (cls.CompareNoCase(u"EDIT") == 0)
        return wnd->IsWindowEnabled() ? result : GetDialogBrush();
    if (cls.CompareNoCase(u"STATIC") == 0) {
        if ((wnd->GetStyle() & 0x7) == 0x7)
            return GetStockBrush(WHITE_BRUSH);
        dc->SetBkMode(TRANSPARENT);
        return GetStockBrush(NULL_BRUSH);
    }
    if (cls.CompareNoCase(u"BUTTON") == 0) {
        dc->SetBkMode(TRANSPARENT);
        return GetStockBrush(NULL_BRUSH);
    }
    if (cls.CompareNoCase(u"COMBOBOX") == 0 || cls.CompareNoCase(u"COMBOLBOX") == 0 ||
        cls.CompareNoCase(u"LISTBOX") == 0 || cls.CompareNoCase(u"SysTreeView32") == 0)
        return result;
    dc->SetBkMode(TRANSPARENT);
    return GetDialogBrush();
}

void BDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintBackground(this, &dc);
}

BOOL BDlg::PaintBackground(CWnd* wnd, CDC* dc)
{
    if (!wnd || !dc)
        return FALSE;
    CBitmap picture;
    if (!picture.LoadBitmap(IDB_DIALOG_BACKGROUND))
        return FALSE;
    BITMAP bm;
    picture.GetBitmap(&bm);
    CRect client;
    wnd->GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&picture);
    // For an area of 600 x 400 the height is too small, so the square starts at 600 - 420 = 180;
    // an area of 800 x 600 is covered whole.
    if (client.Width() <= kSquare || client.Height() <= kSquare)
        dc->StretchBlt(client.right - kSquare, client.top, kSquare, kSquare, &memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    else
        dc->StretchBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    // The picture must be out of the memory DC before both are destroyed, since GDI does not
    // delete a bitmap that is selected.
    memory.SelectObject(old);
    return TRUE;
}
