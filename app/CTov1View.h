#pragma once
// The course outline: the one view of a course document. Its tree shows the
// course head, the chapters, their pages and each page's activities and
// questions in course-list order, and two tables link every node to the
// list position of its element. The tables grow with the course: every shown
// element has a node and an entry.

#include "app/COutlineTree.h"
#include "platform/window/ImageList.h"
#include "platform/window/View.h"

#include <vector>

class CTovrin1Doc;
class cElem;

class CTov1View : public CView {
public:
    // The tree's window id.
    static constexpr UINT kTreeId = 4101;

    void SetDocument(CTovrin1Doc* doc) { p_doc = doc; }
    CTovrin1Doc* GetDocument() const { return p_doc; }

    // Makes the tree and its pictures and builds the outline.
    void OnInitialUpdate() override;
    // Rebuilds the outline from the document, then tells the view of the
    // change.
    virtual void RefreshOutline(CView* sender, LPARAM hint, CObject* hintObject);
    // Rebuilds the tree from the document's course list; sets the document's
    // chapter count and chapter index on the way. Nothing without a tree.
    void BuildTree();

    // The table index of a node, or -1.
    int FindItem(HTREEITEM item) const;
    // The selected node's list position and element; null without one.
    POSITION GetSelPos() const;
    cElem* GetSelElem() const;

    COutlineTree tree;
    CImageList imgList;
    int iItemCnt = 0;
    std::vector<POSITION> posItem;
    std::vector<HTREEITEM> hItem;
    HTREEITEM hSelItem = nullptr;
    int iSelType = 0;
    int iScrollPos = 0;

protected:
    void OnDraw(CDC* dc) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    HTREEITEM AddNode(const CString& label, int image, HTREEITEM parent, POSITION pos);

    CTovrin1Doc* p_doc = nullptr;
};
