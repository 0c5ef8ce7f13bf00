#pragma once
// A view: the window that shows a document inside a frame. It paints through
// OnDraw, hears of the document's changes through OnUpdate, and gets one
// OnInitialUpdate once it is made and attached. Commands it has no handler
// for go on to its document.

#include "platform/window/Wnd.h"

class CDocument;
class CFrameWnd;
class CObject;

class CView : public CWnd {
public:
    ~CView() override;

    // The document the view shows; null until a document adds it.
    CDocument* GetDocument() const { return m_pDocument; }
    // The frame the view sits in (its nearest frame ancestor), or null.
    CFrameWnd* GetParentFrame() const;

    // Once, after creation: by default an update from nobody.
    virtual void OnInitialUpdate();
    // The document changed (`sender` made the change, null: not a view);
    // by default the view repaints.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    // The frame made this view its active one, or another one.
    virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);

    // The view's own map, then its document's.
    BOOL OnCmdMsg(UINT id, int code, CCmdUI* cmdUI, bool probe = false) override;

    // Set for views the frames make: the object is deleted with its window.
    BOOL m_bAutoDelete = FALSE;
    CDocument* m_pDocument = nullptr;

protected:
    // Paints the view on a paint context of its client area.
    virtual void OnDraw(CDC* dc) = 0;
    void OnPaint();
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()
};
