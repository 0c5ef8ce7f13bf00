/*
 * Turns mouse input on the outline into actions on the course: choosing a chapter, opening an
 * editor, showing the context menu and moving elements. A node holds just the list position of its
 * element, so lookups go from node to position to element, and a node is usable only while its
 * element stays in the list. A drag runs from OnBeginDrag through OnMouseMove to EndDrag, which
 * share the drag and drop items, and it ends with the view rebuilding the tree from the list.
 */
#include "app/COutlineTree.h"

#include "app/CTov1View.h"
#include "app/OutlineDropBoxes.h"
#include "document/CTovrin1Doc.h"
#include "resources/menus/commands.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "platform/core/MessageBox.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/Menu.h"
#include "platform/window/MessageBeep.h"
#include "platform/window/WinApp.h"

BEGIN_MESSAGE_MAP(COutlineTree, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

POSITION COutlineTree::GetPos(HTREEITEM item) const
{
    // Undoes the cast in CTov1View::AddNode, which stores the position as the node's item data.
    return item ? reinterpret_cast<POSITION>(GetItemData(item)) : nullptr;
}

cElem* COutlineTree::GetElem(HTREEITEM item) const
{
    const POSITION pos = GetPos(item);
    return pos && p_doc ? static_cast<cElem*>(p_doc->lstElem.GetAt(pos)) : nullptr;
}

void COutlineTree::RecordExpansion(HTREEITEM item, BOOL expanded)
{
    if (bRebuilding)
        return;
    if (cElem* elem = GetElem(item))
        elem->SetNew(expanded ? 1 : 0);
}

ElemEditorTarget COutlineTree::EditorTargetOf(const CObList& list, POSITION target)
{
    // Indexes start at -1 so that the first head makes them 0; the page number starts at 0 so that
    // the first page is 1.
    int chapter = -1;
    int page = 0;
    int kind = 0;
    int question = -1;
    int drillDowns = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const auto* elem = static_cast<const cElem*>(list.GetNext(pos));
        switch (elem->GetType()) {
        case CHAPHEAD: ++chapter; page = 0; kind = 0; break;
        // Clearing the kind here makes a page's plain elements open the page itself.
        case PAGEHEAD: ++page; kind = 0; drillDowns = 0; break;
        case NETLINK: kind = 5; break;
        case QZHEAD: kind = 3; break;
        case TMMHEAD: kind = 1; break;
        case SBSHEAD: kind = 4; break;
        case TRYHEAD: kind = 2; break;
        case TSTHEAD: kind = 6; question = -1; break;
        case TSTQUEST: kind = 6; ++question; break;
        case DDHEAD: kind = 7; ++drillDowns; break;
        // Quiz questions and steps land here and keep the kind of the head before them: a QZQUEST
        // after a QZHEAD still gives kind 3.
        default: break;
        }
        if (at == target)
            break;
    }
    // The second question of a test on the third page of the second chapter gives 24025, 3, 6, 1.
    // The test head itself gives row -1, as does a page without drill-downs before the target.
    return {kFirstChapterCommand + static_cast<UINT>(chapter), page, kind, kind == 6 ? question : drillDowns - 1};
}

BOOL COutlineTree::OpenItem(HTREEITEM item)
{
    if (!item)
        item = GetSelectedItem();
    // GetElem returns null without a document, so a non-null elem also means that p_doc is set in
    // the branches below.
    cElem* elem = GetElem(item);
    // The course node opens the title page, the others the page editor:
    // while that editor is not part of the program, a beep and the status
    // bar say so instead of nothing happening.
    const UINT editorCommand = elem && elem->GetType() == CLASSHEAD ? ID_DOC_TITLE_PAGE : ID_DOC_PAGE_EDITOR;
    CWnd* main = AfxGetMainWnd();
    if (elem && main && !IsCommandEnabled(main, editorCommand)) {
        MessageBeep(MB_OK);
        main->SendMessage(WM_SETMESSAGESTRING, editorCommand);
    } else if (elem && elem->GetType() == CLASSHEAD) {
        p_doc->EditTitlePage();
    } else if (elem) {
        const ElemEditorTarget target = EditorTargetOf(p_doc->lstElem, GetPos(item));
        p_doc->ShowElemEditor(target.chapterCommand, target.page, target.kind, target.row);
    }
    // Runs whichever branch was taken, so the node opens or closes even when its editor is not
    // available.
    return ToggleByUser(item);
}

void COutlineTree::OnLButtonDown(UINT flags, CPoint point)
{
    if (p_doc) {
        // A miss gives a null position, which matches no element, so the walk below runs to the
        // end and counts the last chapter. A hit ahead of the first chapter head sends -1.
        const POSITION hit = GetPos(HitTest(point));
        int chapters = 0;
        for (POSITION pos = p_doc->lstElem.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            if (static_cast<const cElem*>(p_doc->lstElem.GetNext(pos))->GetType() == CHAPHEAD)
                ++chapters;
            if (at == hit)
                break;
        }
        if (CWnd* main = GetTopLevelParent())
            main->SendMessage(WM_COMMAND, kSelectChapterCommand, chapters - 1);
    }
    CTreeCtrl::OnLButtonDown(flags, point);
}

void COutlineTree::OnRButtonDown(UINT flags, CPoint point)
{
    if (HTREEITEM hit = HitTest(point))
        SelectItem(hit);
    CTreeCtrl::OnRButtonDown(flags, point);
    CMenu menu;
    if (!menu.LoadMenu(kContextMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    CWnd* main = AfxGetMainWnd();
    if (!main)
        main = GetTopLevelParent();
    if (!popup || !main)
        return;
    // The menu takes screen coordinates, while the base handler above needed the client ones.
    ClientToScreen(&point);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, main);
}

LRESULT COutlineTree::OnEndLabelEdit(const NMTVDISPINFO& info)
{
    // The text is null when the edit was cancelled. A typed text lasts until the next rebuild,
    // which makes the labels from the elements again.
    if (info.item.pszText)
        SetItemText(info.item.hItem, info.item.pszText);
    return 1;
}

// --- Drag and drop ---

BOOL COutlineTree::IsAncestor(HTREEITEM a, HTREEITEM b) const
{
    // The walk starts at a itself, so a node counts as its own ancestor.
    for (HTREEITEM walk = a; walk; walk = GetParentItem(walk))
        if (walk == b)
            return TRUE;
    return FALSE;
}

void COutlineTree::OnBeginDrag(const NMTREEVIEW& notify)
{
    const CPoint point(notify.ptDrag);
    hDragItem = HitTest(point);
    if (!hDragItem)
        return;
    bDragging = 1;
    hDropItem = nullptr;
    if (p_doc)
        p_doc->HidePageDlg();
    p_dragImage.reset(CreateDragImage(hDragItem));
    // The image is decoration: without one the drag goes on and the drop highlight still shows the
    // target.
    if (p_dragImage) {
        p_dragImage->BeginDrag(0, CPoint(0, 0));
        p_dragImage->DragMove(point);
        CImageList::DragEnter(this, point);
    }
    // With the capture, the button's release reaches the tree even outside its window, so EndDrag
    // gets to run.
    SetCapture();
}

void COutlineTree::OnMouseMove(UINT flags, CPoint point)
{
    if (bDragging) {
        CImageList::DragMove(point);
        if (HTREEITEM hit = HitTest(point)) {
            // The image is hidden while the highlight is redrawn beneath it, since drawing under a
            // shown drag image leaves traces.
            CImageList::DragShowNolock(FALSE);
            SelectDropTarget(hit);
            // Set on a hit alone: over empty space the last node passed stays the target.
            hDropItem = hit;
            CImageList::DragShowNolock(TRUE);
        }
    }
    CTreeCtrl::OnMouseMove(flags, point);
}

void COutlineTree::OnLButtonUp(UINT flags, CPoint point)
{
    EndDrag();
    CTreeCtrl::OnLButtonUp(flags, point);
}

void COutlineTree::OnRButtonUp(UINT flags, CPoint point)
{
    EndDrag();
    CTreeCtrl::OnRButtonUp(flags, point);
}

void COutlineTree::EndDrag()
{
    // Button releases come here without a drag too.
    if (!bDragging)
        return;
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    // OnDrop changes the course, so it comes last, after the tests that turn down a drop on
    // itself, on nothing, on a node of its own subtree or on its present parent.
    const bool accepted = hDropItem != hDragItem && hDragItem && hDropItem && !IsAncestor(hDropItem, hDragItem) &&
                          hDropItem != GetParentItem(hDragItem) && OnDrop(hDragItem, hDropItem) == 1;
    if (accepted)
        DeleteItem(hDragItem);
    else
        MessageBeep(MB_OK);
    p_dragImage.reset();
    ReleaseCapture();
    // Cleared after OnDrop has returned: a question asked there can run a message loop, and
    // CTov1View::Autosave holds off while this is set.
    bDragging = 0;
    hDragItem = nullptr;
    hDropItem = nullptr;
    SelectDropTarget(nullptr);
    if (p_view)
        p_view->RefreshOutline(nullptr, 0, nullptr);
}

int COutlineTree::OnDrop(HTREEITEM dragItem, HTREEITEM dropItem)
{
    if (!p_doc)
        return 0;
    const POSITION dragged = GetPos(dragItem);
    const POSITION target = GetPos(dropItem);
    if (!dragged || !target)
        return 0;
    OutlineDropBoxes boxes;
    // The parent's position is passed along as well; it is null for a node at the root.
    const DropResult result = MoveInCourse(p_doc->lstElem, dragged, target, GetPos(GetParentItem(dragItem)), boxes);
    if (result == DropResult::Moved)
        p_doc->SetModifiedFlag(TRUE);
    // A result that is neither Refused nor Moved counts as accepted but leaves the course's
    // modified flag alone.
    return result == DropResult::Refused ? 0 : 1;
}

OutlinePlace COutlineTree::TransferData(HTREEITEM target, int type)
{
    // Works out a place and leaves the modified flag alone. p_doc must be set, and a null target
    // is passed on as a null position.
    OutlineDropBoxes boxes;
    return PlaceInCourse(p_doc->lstElem, GetPos(target), type, nullptr, boxes);
}
