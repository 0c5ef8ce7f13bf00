#include "app/COutlineTree.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"

BEGIN_MESSAGE_MAP(COutlineTree, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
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
    if (elem && elem->GetType() == CLASSHEAD)
        p_doc->EditTitlePage();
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
