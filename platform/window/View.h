#pragma once
// A view: the window that shows a document inside a frame. It paints through
// OnDraw, hears of the document's changes through OnUpdate, and gets one
// OnInitialUpdate once it is made and attached. The document itself belongs
// to the program; the view only carries the call sequence.

#include "platform/window/Wnd.h"

class CObject;

class CView : public CWnd {
public:
    // Once, after creation: by default an update from nobody.
    virtual void OnInitialUpdate();
    // The document changed (`sender` made the change, null: not a view);
    // by default the view repaints.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);

protected:
    // Paints the view on a paint context of its client area.
    virtual void OnDraw(CDC* dc) = 0;
    void OnPaint();

    DECLARE_MESSAGE_MAP()
};
