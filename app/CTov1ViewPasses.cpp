// The outline view's whole-course passes: the text export, the project
// encoding, and the element clipboard's copy and paste.

#include "app/CTov1View.h"

#include "app/CourseRangeDlg.h"
#include "app/EncodingDlg.h"
#include "app/ItemRangeDlg.h"
#include "app/NativePaste.h"
#include "app/TextExportDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/DocumentWatch.h"
#include "document/CourseText.h"
#include "document/ElemClipboard.h"
#include "document/TextExport.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "platform/core/MessageBox.h"
#include "platform/window/Clipboard.h"
#include "ui/WindowClipboard.h"

namespace {

constexpr UINT IDS_RTF_NOT_PASTED = 14792;

} // namespace

CStringArray CTov1View::CourseToText(POSITION pos, CObList* covered)
{
    // The leading :: picks the free function. The plain name would find this member instead.
    return ::CourseToText(*p_doc, pos, range, covered);
}

void CTov1View::OnUpdatePassCommand(CCmdUI* cmdUI)
{
    cmdUI->Enable(p_doc != nullptr);
}

void CTov1View::OnExportText()
{
    if (!p_doc)
        return;
    // The course may be closed while the dialog is up, taking this view with it, so Gone is asked
    // before range or p_doc is touched.
    const DocumentWatch watch(*p_doc);
    TextExportDlg dlg(this);
    if (dlg.DoModal() != IDOK || watch.Gone())
        return;
    // range is shared with the copy command and the spelling and find passes, so this choice
    // replaces what they left there.
    range = TextExportRange(dlg.iChoice, dlg.bFaq, dlg.bGloss, dlg.bContacts);
    ExportCourseText(*p_doc, range);
}

void CTov1View::OnFileEncoding()
{
    if (!p_doc)
        return;
    EncodingDlg dlg(this);
    // The dialog counts 0 for ANSI, 1 for UTF-8 and 2 for Unicode; any other stored encoding shows
    // as ANSI. The assignment after the dialog is the same mapping backwards, so the two must
    // change together.
    dlg.iChoice = p_doc->iFileEnc == ENC_UNICODE ? 2 : p_doc->iFileEnc == ENC_UTF8 ? 1 : 0;
    const DocumentWatch watch(*p_doc);
    if (dlg.DoModal() != IDOK || watch.Gone())
        return;
    p_doc->iFileEnc = dlg.iChoice == 2 ? ENC_UNICODE : dlg.iChoice == 1 ? ENC_UTF8 : ENC_ANSI;
}

void CTov1View::OnUpdateEditCopy(CCmdUI* cmdUI)
{
    cmdUI->Enable(p_doc && hSelItem != nullptr);
}

void CTov1View::OnEditCopy()
{
    if (!p_doc || !tree.GetSafeHwnd())
        return;
    // Without a selection the first visible item is copied, and an item that has no list position
    // stands for the head of the course.
    HTREEITEM item = hSelItem ? hSelItem : tree.GetFirstVisibleItem();
    if (!item)
        return;
    POSITION pos = tree.GetPos(item);
    if (!pos)
        pos = p_doc->lstElem.GetHeadPosition();
    auto* elem = static_cast<cElem*>(p_doc->lstElem.GetAt(pos));
    if (!elem)
        return;
    const int type = elem->GetType();
    const DocumentWatch watch(*p_doc);
    // Only heads have a range to ask for. For any other element no dialog appears and range keeps
    // its earlier values.
    if (type == CLASSHEAD) {
        CourseRangeDlg dlg(this);
        if (dlg.DoModal() != IDOK || watch.Gone())
            return;
        dlg.CopyTo(range);
        // The choice is also kept on the course head element, beside the view's own range.
        static_cast<cClassHead*>(elem)->iCopyScope = range.iRangeMode;
    } else if (type == CHAPHEAD || type == PAGEHEAD) {
        ItemRangeDlg dlg(this);
        dlg.bPage = type == PAGEHEAD ? 1 : 0;
        if (dlg.DoModal() != IDOK || watch.Gone())
            return;
        range.bRangeOn = dlg.iChoice == 1 ? 1 : 0;
    }
    // Collects the elements that the text covers, so that the clipboard gets the elements and
    // their text from the same walk.
    CObList covered(10);
    const CStringArray pieces = CourseToText(pos, &covered);
    CString text;
    for (int i = 0; i < pieces.GetSize(); ++i)
        text += pieces[i];
    WriteElemClipboard(this, covered, type, p_doc->szTempDir, p_doc->szCourseDir, text);
    // Empties only this list of pointers; the elements still belong to the course.
    covered.RemoveAll();
}

// Rich text is enough by itself, but HTML counts only beside the program's own copy type: a
// clipboard with HTML alone leaves Paste gray. With the copy type alone, a copied course can be
// pasted at any time, while other elements need a selected item.
void CTov1View::OnUpdateEditPaste(CCmdUI* cmdUI)
{
    const ElemClipboardFormats& formats = ElemClipboardFormatIds();
    if (IsClipboardFormatAvailable(formats.rtf)) {
        cmdUI->Enable(TRUE);
        return;
    }
    if (!IsClipboardFormatAvailable(formats.copyType)) {
        cmdUI->Enable(FALSE);
        return;
    }
    if (IsClipboardFormatAvailable(formats.html)) {
        cmdUI->Enable(TRUE);
        return;
    }
    std::vector<BYTE> bytes;
    std::optional<int> type;
    // The clipboard is held only for the read. If it cannot be opened or has no readable type,
    // type stays empty and Paste is grayed.
    if (OpenClipboard(this)) {
        if (GetClipboardData(formats.copyType, bytes))
            type = ReadCopyType(bytes);
        CloseClipboard();
    }
    if (!type || *type == 0)
        cmdUI->Enable(FALSE);
    else if (*type == CLASSHEAD)
        cmdUI->Enable(TRUE);
    else
        cmdUI->Enable(iItemCnt > 0 && hSelItem != nullptr);
}

void CTov1View::OnEditPaste()
{
    const ElemClipboardFormats& formats = ElemClipboardFormatIds();
    // The program's own format is tried before rich text, so a clipboard with both is pasted as
    // course elements and not turned into new pages.
    if (IsClipboardFormatAvailable(formats.copyType)) {
        // No autosave while the paste changes the lists.
        ++iChangingLists;
        // The destructor lowers the counter however the block is left, also when the paste throws.
        struct Done {
            int& flag;
            ~Done() { --flag; }
        } done{iChangingLists};
        PasteNative();
    } else if (IsClipboardFormatAvailable(formats.rtf)) {
        // PastePages returns 0 when it found no elements to insert, and only then does the message
        // appear.
        if (!PastePages())
            AfxMessageBox(IDS_RTF_NOT_PASTED);
    } else if (!IsClipboardFormatAvailable(formats.html))
        return;
    // The main window learns the chapter count after the paste, since pasted elements may have
    // changed it.
    CWnd* main = GetTopLevelParent();
    if (p_doc && main && main != this)
        main->SendMessage(WM_COMMAND, kChapterCountCommand, p_doc->iChapCnt);
}

int CTov1View::PasteNative()
{
    if (!p_doc)
        return 0;
    return NativePaste(*this).Run();
}
