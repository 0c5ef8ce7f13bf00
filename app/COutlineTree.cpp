#include "app/COutlineTree.h"

#include "app/CTov1View.h"
#include "document/CTovrin1Doc.h"
#include "resources/menus/commands.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "platform/core/MessageBox.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/Menu.h"
#include "platform/window/MessageBeep.h"
#include "platform/window/WinApp.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

BEGIN_MESSAGE_MAP(COutlineTree, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

POSITION COutlineTree::GetPos(HTREEITEM item) const
{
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
        case PAGEHEAD: ++page; kind = 0; drillDowns = 0; break;
        case NETLINK: kind = 5; break;
        case QZHEAD: kind = 3; break;
        case TMMHEAD: kind = 1; break;
        case SBSHEAD: kind = 4; break;
        case TRYHEAD: kind = 2; break;
        case TSTHEAD: kind = 6; question = -1; break;
        case TSTQUEST: kind = 6; ++question; break;
        case DDHEAD: kind = 7; ++drillDowns; break;
        default: break;
        }
        if (at == target)
            break;
    }
    return {kFirstChapterCommand + static_cast<UINT>(chapter), page, kind, kind == 6 ? question : drillDowns - 1};
}

BOOL COutlineTree::OpenItem(HTREEITEM item)
{
    if (!item)
        item = GetSelectedItem();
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
    return ToggleByUser(item);
}

void COutlineTree::OnLButtonDown(UINT flags, CPoint point)
{
    if (p_doc) {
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
    ClientToScreen(&point);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, main);
}

LRESULT COutlineTree::OnEndLabelEdit(const NMTVDISPINFO& info)
{
    if (info.item.pszText)
        SetItemText(info.item.hItem, info.item.pszText);
    return 1;
}

// --- Drag and drop ---

namespace {

constexpr UINT IDS_NO_CONTAINER = 15826;
constexpr UINT IDS_REPLACE_ACTIVITY = 14552;
constexpr UINT IDS_MOVE_MASTERY_POINT = 17106;

bool OneOf(int type, std::initializer_list<int> types) { return std::find(types.begin(), types.end(), type) != types.end(); }

bool IsCourseLevel(int type)
{
    return OneOf(type, {LOGOS, LOGO1, LOGO2, REGINFO, HEADER, HTMLHEAD, FOOTER, TESTINFO, TESTINFO2, CERTIF, USRLIST,
                        TXTLIST, AUDIO1, AUDIO2});
}

bool IsSecondList(int type)
{
    return OneOf(type, {GLOSSHEAD, GLOSSFIG, FAQHEAD, FAQQUEST, FAQCAT, CONHEAD, CONTACT, GLOSSAUDIO});
}

// Whether an element of type `next` ends the run of elements that move
// with a dragged element of type `dragged`.
bool EndsRun(int next, int dragged)
{
    switch (next) {
    case CHAPHEAD: return true;
    case PAGEHEAD: return dragged != CHAPHEAD;
    case NETLINK: return OneOf(dragged, {QZQUEST, SBSTXT, TSTQUEST, DDHEAD});
    case QZHEAD: return OneOf(dragged, {NETLINK, QZQUEST, TMMHEAD, SBSTXT, TRYHEAD, TSTQUEST, DDHEAD});
    case QZQUEST: return dragged == QZQUEST;
    case TMMHEAD:
    case DDHEAD: return OneOf(dragged, {NETLINK, QZQUEST, SBSTXT, TSTQUEST, DDHEAD});
    case SBSHEAD: return OneOf(dragged, {NETLINK, QZHEAD, QZQUEST, TMMHEAD, SBSTXT, TRYHEAD, TSTQUEST, DDHEAD});
    case SBSTXT:
    case SBSMORE:
    case TSTQUEST: return OneOf(dragged, {QZQUEST, SBSTXT, TSTQUEST});
    case TRYHEAD: return OneOf(dragged, {NETLINK, QZQUEST, TMMHEAD, SBSTXT, TSTQUEST, DDHEAD});
    case TSTHEAD: return OneOf(dragged, {NETLINK, QZHEAD, QZQUEST, TMMHEAD, SBSHEAD, SBSTXT, TRYHEAD, TSTQUEST, DDHEAD});
    default: return false;
    }
}

// The parts of an activity that replacing it removes, and the elements
// that must never be met on the way.
bool RemovedWithActivity(int type)
{
    return OneOf(type, {HEAD, LINK, NETLINK, FIGURE, QZHEAD, QZQUEST, QZRIGHT, QZANS, TMMHEAD, TMMTXT, SBSHEAD, SBSTXT,
                        SBSMORE, TRYHEAD, TRYTXT, TSTHEAD, TSTQUEST, TSTRIGHT, TSTFDB, TSTANS, TSTPARM, TSTJUMP, DDHEAD,
                        DDTXT});
}

bool StopsRemoval(int type)
{
    return OneOf(type, {CLASSHEAD, CHAPHEAD, PAGEHEAD, BULLET, BULL1, FIGBULL, GLOSSHEAD, TIP, ITSTRUE});
}

int TypeAt(const CObList& list, POSITION pos) { return static_cast<const cElem*>(list.GetAt(pos))->GetType(); }

void Step(const CObList& list, POSITION& pos, bool forward)
{
    if (forward)
        list.GetNext(pos);
    else
        list.GetPrev(pos);
}

// The nearest test head before `pos` (before the end of the list when null).
cTstHead* TestHeadBefore(const CObList& list, POSITION pos)
{
    POSITION walk = pos;
    if (walk)
        list.GetPrev(walk);
    else
        walk = list.GetTailPosition();
    while (walk) {
        auto* elem = static_cast<cElem*>(list.GetPrev(walk));
        if (elem->GetType() == TSTHEAD)
            return static_cast<cTstHead*>(elem);
    }
    return nullptr;
}

} // namespace

BOOL COutlineTree::IsAncestor(HTREEITEM a, HTREEITEM b) const
{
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
    if (p_dragImage) {
        p_dragImage->BeginDrag(0, CPoint(0, 0));
        p_dragImage->DragMove(point);
        CImageList::DragEnter(this, point);
    }
    SetCapture();
}

void COutlineTree::OnMouseMove(UINT flags, CPoint point)
{
    if (bDragging) {
        CImageList::DragMove(point);
        if (HTREEITEM hit = HitTest(point)) {
            CImageList::DragShowNolock(FALSE);
            SelectDropTarget(hit);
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
    if (!bDragging)
        return;
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    const bool accepted = hDropItem != hDragItem && hDragItem && hDropItem && !IsAncestor(hDropItem, hDragItem) &&
                          hDropItem != GetParentItem(hDragItem) && OnDrop(hDragItem, hDropItem) == 1;
    if (accepted)
        DeleteItem(hDragItem);
    else
        MessageBeep(MB_OK);
    p_dragImage.reset();
    ReleaseCapture();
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
    CObList& list = p_doc->lstElem;
    const POSITION dragged = GetPos(dragItem);
    const cElem* target = GetElem(dropItem);
    if (!dragged || !target)
        return 0;
    const int type = TypeAt(list, dragged);
    const POSITION source = GetPos(GetParentItem(dragItem));
    const int targetType = target->GetType();
    if ((type == SBSTXT && targetType != SBSHEAD && targetType != SBSTXT) ||
        (type == TSTQUEST && targetType != TSTHEAD && targetType != TSTQUEST) ||
        (type == QZQUEST && targetType != QZHEAD && targetType != QZQUEST))
        return 0;

    // The run that moves: the element and those that belong to it.
    std::vector<POSITION> run{dragged};
    POSITION walk = dragged;
    list.GetNext(walk);
    while (walk && !EndsRun(TypeAt(list, walk), type)) {
        run.push_back(walk);
        list.GetNext(walk);
    }

    POSITION pos = nullptr;
    POSITION anchor = nullptr;
    int ok = 0;
    const int placed = TransferData(dropItem, pos, type, anchor, ok, source);
    if (placed == kKeep)
        return 1;
    if (placed == kNoContainer)
        return 0;
    // A place inside the moving run leaves everything where it is.
    if (ok && std::find(run.begin(), run.end(), pos) != run.end())
        return 0;

    if (type == TSTQUEST) {
        const auto* question = static_cast<const cTstQuest*>(list.GetAt(dragged));
        bool exempt = question->iKind == 4 || question->iKind == 5;
        cTstRight* scoring = nullptr;
        POSITION find = dragged;
        list.GetNext(find);
        while (find && !scoring) {
            auto* elem = static_cast<cElem*>(list.GetNext(find));
            if (elem->GetType() == TSTRIGHT)
                scoring = static_cast<cTstRight*>(elem);
        }
        if (scoring && scoring->iParam == 1)
            exempt = true;
        cTstHead* from = TestHeadBefore(list, dragged);
        if (from && from->iSurvey == 1) {
            exempt = true;
            if (scoring)
                scoring->iParam = 1;
        }
        cTstHead* to = TestHeadBefore(list, ok ? pos : nullptr);
        if (from != to && !exempt && from && to && AfxMessageBox(IDS_MOVE_MASTERY_POINT, MB_YESNO) == IDYES) {
            from->iMastery = std::max(0, (from->iSurvey != 0 ? 0 : from->iMastery) - 1);
            to->iMastery = (to->iSurvey != 0 ? 0 : to->iMastery) + 1;
        }
    }

    for (POSITION at : run) {
        CObject* elem = list.GetAt(at);
        if (ok)
            list.InsertBefore(pos, elem);
        else
            list.AddTail(elem);
        list.RemoveAt(at);
    }
    p_doc->SetModifiedFlag(TRUE);
    if (anchor)
        static_cast<cElem*>(list.GetAt(anchor))->SetNew(1);
    return 1;
}

int COutlineTree::TransferData(HTREEITEM target, POSITION& pos, int type, POSITION& anchor, int& ok, POSITION source)
{
    CObList& list = p_doc->lstElem;
    pos = GetPos(target);
    if (IsSecondList(type)) {
        pos = nullptr;
        anchor = nullptr;
        ok = 0;
        return kPlace;
    }

    // The container: walk back to the head that receives the element, then
    // forward where a later head does.
    anchor = nullptr;
    bool forward = false;
    bool done = false;
    bool passedHead = false;
    bool seenChapter = false;
    for (POSITION walk = pos; walk && !done;) {
        switch (TypeAt(list, walk)) {
        case CLASSHEAD:
            anchor = walk;
            forward = true;
            if (type == CHAPHEAD || IsCourseLevel(type))
                done = true;
            else
                passedHead = true;
            break;
        case CHAPHEAD:
            if (type == CHAPHEAD) {
                done = forward;
                break;
            }
            if (type == PAGEHEAD && (!passedHead || (forward && seenChapter)))
                done = true;
            anchor = walk;
            forward = true;
            seenChapter = true;
            break;
        case PAGEHEAD:
            anchor = walk;
            if (OneOf(type, {NETLINK, QZHEAD, TMMHEAD, SBSHEAD, TRYHEAD, TSTHEAD, DDHEAD})) {
                forward = true;
                done = true;
            } else if (OneOf(type, {QZQUEST, SBSTXT, TSTQUEST})) {
                forward = true;
            }
            break;
        case QZHEAD:
        case SBSHEAD:
        case TSTHEAD: {
            const int here = TypeAt(list, walk);
            if ((here == QZHEAD && type == QZQUEST) || (here == SBSHEAD && type == SBSTXT) ||
                (here == TSTHEAD && type == TSTQUEST)) {
                anchor = walk;
                forward = true;
                done = true;
            }
            break;
        }
        default:
            break;
        }
        if (!done)
            Step(list, walk, forward);
    }
    if (!done) {
        AfxMessageBox(IDS_NO_CONTAINER, MB_OK | MB_ICONEXCLAMATION);
        ok = 0;
        anchor = nullptr;
        return kNoContainer;
    }

    // The place: where in the container the element goes.
    forward = false;
    bool found = false;
    bool inside = false;
    POSITION insert = nullptr;
    POSITION conflict = nullptr;
    int previous = 0;
    for (POSITION walk = pos; walk && !found;) {
        const int here = TypeAt(list, walk);
        const auto place = [&](bool end) {
            insert = walk;
            found = end;
        };
        switch (here) {
        case CLASSHEAD:
            forward = true;
            if (type == CHAPHEAD)
                insert = walk;
            break;
        case CHAPHEAD:
            seenChapter = true;
            if (!forward) {
                if (passedHead) {
                    passedHead = false;
                    forward = true;
                } else if (inside) {
                    place(true);
                }
                if (type != CHAPHEAD)
                    forward = true;
            } else if (passedHead) {
                passedHead = false;
            } else {
                place(true);
            }
            break;
        case PAGEHEAD:
            if (!forward) {
                passedHead = false;
                forward = true;
            } else if (passedHead) {
                passedHead = false;
            } else if (type != CHAPHEAD) {
                place(type == PAGEHEAD || !seenChapter);
                seenChapter = false;
            }
            break;
        case NETLINK:
            if (!forward) {
                if (type == DDHEAD) {
                    place(true);
                    forward = true;
                }
            } else if (previous != NETLINK && type == NETLINK) {
                conflict = walk;
            }
            break;
        case QZHEAD:
            if (!forward) {
                if (type == DDHEAD) {
                    place(false);
                    forward = true;
                }
            } else {
                if (type == QZHEAD)
                    conflict = walk;
                if (OneOf(type, {NETLINK, TMMHEAD, TRYHEAD, DDHEAD}) || inside)
                    place(true);
                else if (type == QZQUEST)
                    inside = true;
            }
            break;
        case QZQUEST:
            if (type == QZQUEST) {
                place(true);
                if (!forward) {
                    inside = true;
                    forward = true;
                }
            }
            break;
        case TMMHEAD:
            if (!forward) {
                if (type == DDHEAD || inside) {
                    place(true);
                    forward = true;
                }
            } else {
                if (type == TMMHEAD)
                    conflict = walk;
                if (type == NETLINK)
                    place(true);
            }
            break;
        case SBSHEAD:
            if (!forward) {
                if (type == DDHEAD || type == SBSTXT) {
                    place(false);
                    forward = true;
                    inside = inside || type == SBSTXT;
                }
            } else {
                if (type == SBSHEAD)
                    conflict = walk;
                if (OneOf(type, {NETLINK, QZHEAD, TMMHEAD, TRYHEAD, DDHEAD}) || inside)
                    place(true);
                else if (type == SBSTXT)
                    inside = true;
            }
            break;
        case SBSTXT:
        case SBSMORE:
            if (type == SBSTXT) {
                place(true);
                forward = true;
            }
            break;
        case TRYHEAD:
            if (!forward) {
                if (type == DDHEAD) {
                    place(false);
                    forward = true;
                }
            } else {
                if (type == TRYHEAD)
                    conflict = walk;
                if (OneOf(type, {NETLINK, TMMHEAD, DDHEAD}) || inside)
                    place(true);
            }
            break;
        case TSTHEAD:
            if (!forward) {
                if (type == DDHEAD || type == TSTQUEST) {
                    place(false);
                    forward = true;
                    inside = inside || type == TSTQUEST;
                }
            } else {
                if (type == TSTHEAD)
                    conflict = walk;
                if (OneOf(type, {NETLINK, QZHEAD, TMMHEAD, SBSHEAD, TRYHEAD, DDHEAD}) || inside)
                    place(true);
                else if (type == TSTQUEST)
                    inside = true;
            }
            break;
        case TSTQUEST:
            if (type == TSTQUEST) {
                place(true);
                forward = true;
            }
            break;
        case DDHEAD:
            if (!forward) {
                if (type == DDHEAD || inside) {
                    place(false);
                    forward = true;
                }
            } else if (type == NETLINK || type == TSTQUEST) {
                place(true);
            }
            break;
        default:
            break;
        }
        previous = here;
        if (!found)
            Step(list, walk, forward);
    }
    if (!found)
        insert = nullptr;
    ok = found ? 1 : 0;

    if (conflict) {
        // A drop within its own container, and a paste, replace nothing.
        if (!source || source == anchor)
            return kKeep;
        if (AfxMessageBox(IDS_REPLACE_ACTIVITY, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return kKeep;
        // The run from the activity up to the place is checked whole before
        // anything of it goes: one element a replacement may not remove
        // keeps all of it.
        std::vector<POSITION> removed;
        for (POSITION walk = conflict; walk && walk != insert; list.GetNext(walk)) {
            const int here = TypeAt(list, walk);
            if (StopsRemoval(here)) {
                CString text;
                text.Format(u"TransferData: Ran into unexpected item during conflict deletion: %ld drag = %ld",
                            static_cast<long>(here), static_cast<long>(type));
                AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
                return kKeep;
            }
            if (RemovedWithActivity(here))
                removed.push_back(walk);
        }
        for (POSITION at : removed) {
            delete list.GetAt(at);
            list.RemoveAt(at);
        }
    }
    pos = insert;
    return kPlace;
}
