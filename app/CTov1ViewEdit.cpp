// The outline view's text-editing commands. The outline has no text of its
// own: the commands act on the rich-text control that has the keyboard
// focus, which lives in one of the modeless editors.

#include "app/CTov1View.h"

#include "platform/richedit/RichEditCtrl.h"
#include "platform/window/WaitCursor.h"
#include "ui/Cedit2.h"
#include "ui/PasteSpecialDlg.h"

namespace {

// The focused rich-text control, or null.
CRichEditCtrl* FocusedRichEdit()
{
    CWnd* focus = CWnd::GetFocus();
    return CTov1View::IsRichEditWnd(focus) ? static_cast<CRichEditCtrl*>(focus) : nullptr;
}

bool HasSelection(CRichEditCtrl* edit)
{
    long start = 0;
    long end = 0;
    edit->GetSel(start, end);
    return start != end;
}

} // namespace

BOOL CTov1View::IsRichEditWnd(CWnd* wnd)
{
    // The class name is read into 13 characters: at most 12 are compared.
    if (!wnd || !wnd->GetSafeHwnd())
        return FALSE;
    return wnd->GetClassName().Left(12).CompareNoCase(RICHEDIT_CLASS) == 0 ? TRUE : FALSE;
}

void CTov1View::OnRichCopy()
{
    if (CRichEditCtrl* edit = FocusedRichEdit())
        edit->SendMessage(WM_COPY, 0, 0);
}

void CTov1View::OnRichCut()
{
    if (CRichEditCtrl* edit = FocusedRichEdit())
        edit->SendMessage(WM_CUT, 0, 0);
}

void CTov1View::OnRichPaste()
{
    if (CRichEditCtrl* edit = FocusedRichEdit())
        edit->SendMessage(WM_PASTE, 0, 0);
}

void CTov1View::OnEditUndo()
{
    if (CRichEditCtrl* edit = FocusedRichEdit())
        edit->SendMessage(WM_UNDO, 0, 0);
}

void CTov1View::OnEditClear()
{
    if (CRichEditCtrl* edit = FocusedRichEdit()) {
        edit->SetSel(0, -1);
        edit->ReplaceSel(u"", TRUE);
    }
}

void CTov1View::OnEditSelectAll()
{
    if (CRichEditCtrl* edit = FocusedRichEdit())
        edit->SetSel(0, -1);
}

void CTov1View::OnEditPasteSpecial()
{
    // The dialog takes the focus: the control is held here.
    CRichEditCtrl* edit = FocusedRichEdit();
    if (!edit)
        return;
    auto* text = dynamic_cast<Cedit2*>(edit);
    PasteSpecialDlg dialog(this);
    if (!text || text->IsRichMode())
        dialog.AddRichFormats();
    else
        dialog.AddSourceFormats();
    if (dialog.DoModal() == IDOK) {
        CWaitCursor wait;
        SetCapture();
        edit->PasteSpecial(dialog.cfChosen);
        ReleaseCapture();
    }
    edit->SetFocus();
}

void CTov1View::OnUpdateRichSelection(CCmdUI* cmdUI)
{
    CRichEditCtrl* edit = FocusedRichEdit();
    cmdUI->Enable(edit && HasSelection(edit) ? TRUE : FALSE);
}

void CTov1View::OnUpdateRichPaste(CCmdUI* cmdUI)
{
    CRichEditCtrl* edit = FocusedRichEdit();
    cmdUI->Enable(edit && edit->CanPaste(0) ? TRUE : FALSE);
}

void CTov1View::OnUpdateEditUndo(CCmdUI* cmdUI)
{
    CRichEditCtrl* edit = FocusedRichEdit();
    cmdUI->Enable(edit && edit->CanUndo() ? TRUE : FALSE);
}

void CTov1View::OnUpdateEditSelectAll(CCmdUI* cmdUI)
{
    cmdUI->Enable(FocusedRichEdit() ? TRUE : FALSE);
}
