#include "app/COutlineTree.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cElem.h"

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
