#pragma once
// The tree control inside the course outline view: it shows the nodes the
// view inserts, each node's data being the list position of its element in
// the document's course list, and records the author's expanding and
// collapsing of a node in that element's iNew flag (1: shown expanded after
// the next rebuild). While the view rebuilds, bRebuilding is set and the
// view's own expanding and collapsing changes no element.

#include "platform/core/CObList.h"
#include "platform/window/TreeCtrl.h"

class CTovrin1Doc;
class CTov1View;
class cElem;

class COutlineTree : public CTreeCtrl {
public:
    // The element a node stands for; null for a null node.
    cElem* GetElem(HTREEITEM item) const;
    POSITION GetPos(HTREEITEM item) const;
    // The author opened or closed `item`: remembered in its element unless
    // the view is rebuilding.
    void RecordExpansion(HTREEITEM item, BOOL expanded);

    CTovrin1Doc* p_doc = nullptr;
    CTov1View* p_view = nullptr;
    int bDragging = 0;
    HTREEITEM hDragItem = nullptr;
    HTREEITEM hDropItem = nullptr;
    int bRebuilding = 0;
};
