#pragma once
// The tree control inside the course outline view: it shows the nodes the
// view inserts, each node's data being the list position of its element in
// the document's course list, and records the author's expanding and
// collapsing of a node in that element's iNew flag (1: shown expanded after
// the next rebuild). While the view rebuilds, bRebuilding is set and the
// view's own expanding and collapsing changes no element.

#include "document/OutlinePlacement.h"
#include "platform/core/CObList.h"
#include "platform/window/ImageList.h"
#include "platform/window/TreeCtrl.h"

#include <memory>

class CTovrin1Doc;
class CTov1View;
class cElem;

// Which editor a node opens: the chapter command (24024 + chapter index),
// the page number within the chapter (from 1), the editor kind (1 tell-me-more,
// 2 try-this, 3 quiz, 4 step-by-step, 5 web link, 6 test, 7 drill-down, 0 the
// page itself) and the row (the test question's index, or the drill-down's).
struct ElemEditorTarget {
    UINT chapterCommand = 0;
    int page = 0;
    int kind = 0;
    int row = 0;
    bool operator==(const ElemEditorTarget&) const = default;
};

class COutlineTree : public CTreeCtrl {
public:
    static constexpr UINT kFirstChapterCommand = 24024;

    // Counts chapter, page, editor kind and row from the head of the course
    // list up to and including the element at `pos`.
    static ElemEditorTarget EditorTargetOf(const CObList& list, POSITION pos);
    // Opens the editor of `item` (null: the selected node) and opens or
    // closes the node as the author would; the result of that toggle. The
    // course head opens the title page, every other node the page editor
    // on its chapter and page with the element's editor (EditorTargetOf);
    // without a page editor the node only opens or closes.
    BOOL OpenItem(HTREEITEM item);

    // The element a node stands for; null for a null node.
    cElem* GetElem(HTREEITEM item) const;
    POSITION GetPos(HTREEITEM item) const;
    // The author opened or closed `item`: remembered in its element unless
    // the view is rebuilding.
    void RecordExpansion(HTREEITEM item, BOOL expanded);

    // Sent to the main window with the chapter index (0-based) in the
    // second parameter: that chapter becomes the current one.
    static constexpr UINT kSelectChapterCommand = 24021;
    // The menu a right click shows: its first submenu, whose commands go to
    // the main window and from there to the active outline and course.
    static constexpr UINT kContextMenu = 307;

    // A label edit (started from outside: the tree offers none itself)
    // renames the node only; its element keeps its text. TRUE keeps a typed
    // text, an edit cancelled changes nothing.
    LRESULT OnEndLabelEdit(const NMTVDISPINFO& info);

    // Rearranging the course by dragging a node onto another. A drag starts
    // from the tree's TVN_BEGINDRAG (the view passes it on) and ends at the
    // button's release: the dragged node's element moves in the course list
    // with the elements that belong to it (MoveInCourse), and the view
    // rebuilds the outline. A refused drop beeps and leaves the course list
    // as it was.
    void OnBeginDrag(const NMTREEVIEW& notify);
    void EndDrag();
    // True when b is a or one of a's ancestors.
    BOOL IsAncestor(HTREEITEM a, HTREEITEM b) const;
    // Performs a drop; 0 when refused (nothing changed).
    int OnDrop(HTREEITEM dragItem, HTREEITEM dropItem);

    // Where an element of type `type` pasted or imported on `target` goes
    // in the course list (PlaceInCourse), the questions asked by message box.
    OutlinePlace TransferData(HTREEITEM target, int type);

    CTovrin1Doc* p_doc = nullptr;
    CTov1View* p_view = nullptr;
    int bDragging = 0;
    HTREEITEM hDragItem = nullptr;
    HTREEITEM hDropItem = nullptr;
    int bRebuilding = 0;
    std::unique_ptr<CImageList> p_dragImage;

protected:
    // A click makes the chapter of the clicked node (the last chapter when
    // no node is hit) the main window's current chapter.
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    // The node under the cursor becomes the selected one, then the context
    // menu shows at the cursor.
    void OnRButtonDown(UINT flags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
