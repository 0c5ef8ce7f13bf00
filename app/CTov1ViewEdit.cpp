// The outline view's text-editing commands. The outline has no text of its
// own: the commands act on the rich-text control that has the keyboard
// focus, which lives in one of the modeless editors, or, when the main menu
// has taken the focus, on the field the author last worked in while its
// editor is still open.

#include "app/AppDocumentWindows.h"
#include "app/CTov1View.h"
#include "document/DocumentWatch.h"

#include "platform/richedit/RichEditCtrl.h"
#include "platform/window/WaitCursor.h"
#include "ui/Cedit2.h"
#include "ui/PasteSpecialDlg.h"

#include <algorithm>

namespace {

// The focused rich-text control, else the last focused one of an open
// editor of `doc`; null when there is neither.
CRichEditCtrl* FocusedRichEdit(CTovrin1Doc* doc)
{
    CWnd* focus = CWnd::GetFocus();
    if (CTov1View::IsRichEditWnd(focus))
        return static_cast<CRichEditCtrl*>(focus);
    Cedit2* last = Cedit2::LastFocused();
    if (!doc || !last || !last->GetSafeHwnd() || !last->IsWindowVisible())
        return nullptr;
    const std::vector<CWnd*> editors = EditorWindows(*doc);
    return std::find(editors.begin(), editors.end(), last->GetTopLevelParent()) != editors.end() ? last : nullptr;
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
    if (CRichEditCtrl* edit = FocusedRichEdit(p_doc))
        edit->SendMessage(WM_COPY, 0, 0);
}

void CTov1View::OnRichCut()
{
    if (CRichEditCtrl* edit = FocusedRichEdit(p_doc))
        edit->SendMessage(WM_CUT, 0, 0);
}

void CTov1View::OnRichPaste()
{
    if (CRichEditCtrl* edit = FocusedRichEdit(p_doc))
        edit->SendMessage(WM_PASTE, 0, 0);
}

void CTov1View::OnEditUndo()
{
    if (CRichEditCtrl* edit = FocusedRichEdit(p_doc))
        edit->SendMessage(WM_UNDO, 0, 0);
}

void CTov1View::OnEditClear()
{
    if (CRichEditCtrl* edit = FocusedRichEdit(p_doc)) {
        edit->SetSel(0, -1);
        edit->ReplaceSel(u"", TRUE);
    }
}

void CTov1View::OnEditSelectAll()
{
    if (CRichEditCtrl* edit = FocusedRichEdit(p_doc))
        edit->SetSel(0, -1);
}

void CTov1View::OnEditPasteSpecial()
{
    // The dialog takes the focus: the control is held here.
    CRichEditCtrl* edit = FocusedRichEdit(p_doc);
    if (!edit || !p_doc)
        return;
    auto* text = dynamic_cast<Cedit2*>(edit);
    PasteSpecialDlg dialog(this);
    if (!text || text->IsRichMode())
        dialog.AddRichFormats();
    else
        dialog.AddSourceFormats();
    // Closing the course meanwhile takes its editors' fields and this view.
    const DocumentWatch watch(*p_doc);
    const INT_PTR answer = dialog.DoModal();
    if (watch.Gone())
        return;
    if (answer == IDOK) {
        CWaitCursor wait;
        SetCapture();
        edit->PasteSpecial(dialog.cfChosen);
        ReleaseCapture();
    }
    edit->SetFocus();
}

void CTov1View::OnUpdateRichSelection(CCmdUI* cmdUI)
{
    CRichEditCtrl* edit = FocusedRichEdit(p_doc);
    cmdUI->Enable(edit && HasSelection(edit) ? TRUE : FALSE);
}

void CTov1View::OnUpdateRichPaste(CCmdUI* cmdUI)
{
    CRichEditCtrl* edit = FocusedRichEdit(p_doc);
    cmdUI->Enable(edit && edit->CanPaste(0) ? TRUE : FALSE);
}

void CTov1View::OnUpdateEditUndo(CCmdUI* cmdUI)
{
    CRichEditCtrl* edit = FocusedRichEdit(p_doc);
    cmdUI->Enable(edit && edit->CanUndo() ? TRUE : FALSE);
}

void CTov1View::OnUpdateEditSelectAll(CCmdUI* cmdUI)
{
    cmdUI->Enable(FocusedRichEdit(p_doc) ? TRUE : FALSE);
}
