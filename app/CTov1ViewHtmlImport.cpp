// The outline view's import of an HTML page as a page or as one of the
// selected page's activities.

#include "app/CTov1View.h"

#include "app/HtmlImportDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/DocEditors.h"
#include "document/DocumentWatch.h"
#include "document/HtmlImport.h"
#include "model/elements/ElemType.h"
#include "platform/core/CException.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/WaitCursor.h"

#include <cstdio>
#include <string>

namespace {

constexpr UINT IDS_CANNOT_OPEN = 14501;
constexpr UINT IDS_IMPORT_FAILED = 14801;

// The editor kind each ImportKind opens (0: the page itself).
constexpr int kEditorKinds[] = {0, kEditTryThis, kEditTellMore, kEditStepByStep, kEditTest, kEditQuiz, kEditDrillDown};

// Appends the file to bytes in blocks of up to 64 KB. An empty file succeeds and leaves bytes as
// it was; a read error returns false with the blocks read so far still in bytes, so callers use
// them only on true.
bool ReadWholeFile(const CString& path, std::string& bytes)
{
    FILE* file = OpenFile(path, "rb");
    if (!file)
        return false;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    // fread returns 0 both at the end and on an error, so only ferror tells them apart. It has to
    // be asked before fclose ends the stream.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

} // namespace

// posItem and hItem run in parallel: the same index gives an element's list position and its tree
// item. An element without an item in the tree gives null.
HTREEITEM CTov1View::FindTreeItem(POSITION pos) const
{
    for (int i = 0; i < iItemCnt && i < static_cast<int>(posItem.size()); ++i)
        if (posItem[static_cast<std::size_t>(i)] == pos)
            return hItem[static_cast<std::size_t>(i)];
    return nullptr;
}

void CTov1View::OnImportHtml()
{
    if (!p_doc || p_doc->lstElem.IsEmpty())
        return;
    CObList& list = p_doc->lstElem;
    HTREEITEM item = hSelItem;
    POSITION place = item ? tree.GetPos(item) : nullptr;
    if (!place) {
        item = tree.GetSafeHwnd() ? tree.GetFirstVisibleItem() : nullptr;
        place = list.GetHeadPosition();
    }
    // start keeps the element the user stood on, while place and item may move on below.
    // ImportHtml marks the element at start, not the one at place.
    const POSITION start = place;
    // The course head itself is no place for a page, so the first chapter or page head after it is
    // taken. If the course has neither, place stays on the course head.
    if (static_cast<cElem*>(list.GetAt(place))->GetType() == CLASSHEAD) {
        for (POSITION pos = place; pos;) {
            const POSITION at = pos;
            const int type = static_cast<cElem*>(list.GetNext(pos))->GetType();
            if (type == CHAPHEAD || type == PAGEHEAD) {
                place = at;
                item = FindTreeItem(at);
                break;
            }
        }
    }

    const HtmlImportKinds kinds = FreeImportKinds(list, place);
    HtmlImportDlg dlg(this);
    dlg.p_doc = p_doc;
    // iAvail has no entry for the page itself, so its indexes are not those of kEditorKinds:
    // try-this is 0 here and 1 there.
    dlg.iAvailTry = kinds.iAvail[0];
    dlg.iAvailTmm = kinds.iAvail[1];
    dlg.iAvailSbs = kinds.iAvail[2];
    dlg.iAvailDD = kinds.iAvail[3];
    dlg.iAvailTest = kinds.iAvail[4];
    dlg.iAvailQuiz = kinds.iAvail[5];
    // The course can be closed while the dialog runs, and this view goes with it. Gone must
    // therefore be asked before p_doc or a member is used again.
    const DocumentWatch watch(*p_doc);
    if (dlg.DoModal() != IDOK || watch.Gone())
        return;

    CWaitCursor wait;
    // No autosave while the lists change.
    ++iChangingLists;
    // Both handlers fall through to the decrement below, so an import that fails this way does not
    // leave the counter raised. The tree is rebuilt then too, since elements may already be in the
    // list.
    try {
        ImportHtml(dlg, kinds.bInPage != 0, item, start);
    } catch (const CException& e) {
        CString message;
        message.Format(u"%s\n%s", LoadResString(IDS_IMPORT_FAILED).GetString(),
                       CString::FromUtf8(e.what()).GetString());
        AfxMessageBox(message);
    } catch (const std::exception&) {
        AfxMessageBox(CString(u"Error Pasting HTML - please contact Norvale"));
    }
    --iChangingLists;
    Invalidate();
    UpdateWindow();
    BuildTree();
    CWnd* main = GetTopLevelParent();
    if (main && main != this)
        main->SendMessage(WM_COMMAND, kChapterCountCommand, p_doc->iChapCnt);
}

void CTov1View::ImportHtml(const HtmlImportDlg& dlg, bool inPage, HTREEITEM item, POSITION start)
{
    CObList& list = p_doc->lstElem;
    // A kind out of range counts as a page, which also keeps the index into kEditorKinds within
    // the table.
    const int kind = dlg.iKind >= kImportPage && dlg.iKind <= kImportDrillDown ? dlg.iKind : kImportPage;
    // Null means the end of the course: it stays so outside a page, without a tree window, or when
    // the tree names no element to insert before.
    POSITION before = nullptr;
    if (inPage && tree.GetSafeHwnd()) {
        const OutlinePlace place = tree.TransferData(item, ImportHeadType(kind));
        if (place.result != OutlinePlace::Result::Place)
            return;
        if (place.before) {
            before = place.before;
            static_cast<cElem*>(list.GetAt(start))->iNew = 1;
        }
    }

    std::string bytes;
    if (!ReadWholeFile(dlg.szPath, bytes)) {
        CString message;
        message.Format(IDS_CANNOT_OPEN, dlg.szPath.GetString());
        AfxMessageBox(message);
        return;
    }
    // One kind of slash lets ReverseFind find the folder: C:\web\a.htm gives C:/web/. A bare file
    // name gives -1 + 1 = 0 characters, an empty folder.
    CString path = dlg.szPath;
    path.Replace(u'\\', u'/');
    HtmlImportFolders folders;
    folders.szPageFolder = path.Left(path.ReverseFind(u'/') + 1);
    folders.szWorkFolder = p_doc->szTempDir;
    // An empty folder stays empty; a slash added to it would name the root.
    if (!folders.szWorkFolder.IsEmpty() && folders.szWorkFolder.Right(1) != u"/")
        folders.szWorkFolder += u"/";
    // The page is scanned and its elements are built before the list is touched, so an exception
    // up to here adds nothing to the course.
    const HtmlPageParts parts = ScanHtmlPage(DecodeHtmlPage(bytes), folders);
    std::vector<std::unique_ptr<cElem>> elems =
        MakeImportElems(kind, parts, {dlg.bOmitHead, dlg.bOmitBodyAttrs, dlg.bOmitHtmlAttrs});

    POSITION first = nullptr;
    POSITION last = nullptr;
    for (auto& elem : elems) {
        // From here the list holds the element. The first goes before the chosen place or to the
        // end and each later one after its predecessor, so A and B inserted before P give A, B, P.
        cElem* raw = elem.release();
        if (!last)
            last = first = before ? list.InsertBefore(before, raw) : list.AddTail(raw);
        else
            last = list.InsertAfter(last, raw);
    }
    p_doc->SetModifiedFlag(TRUE);

    // first is null when the page gave no elements, and then there is nothing to edit.
    if (dlg.bOpenEditor && first) {
        const ElemEditorTarget target = COutlineTree::EditorTargetOf(list, first);
        if (kind == kImportPage)
            p_doc->ShowChapPage(target.chapterCommand, target.page);
        else
            p_doc->ShowElemEditor(target.chapterCommand, target.page, kEditorKinds[kind], target.row);
    }
}
