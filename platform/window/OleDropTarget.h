#pragma once
// A window's drop target: while something from another window or program
// is dragged over the window, the target is asked for the effect a drop
// would have at the point with the keys held; a drop hands it the data.
// Register it once the window exists; it stays until revoked, deleted, or
// the window goes away.

#include "platform/window/Geometry.h"
#include "platform/window/OleDataObject.h"
#include "platform/window/WindowMessages.h"

#include <memory>

class CWnd;

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;

class COleDropTarget {
public:
    COleDropTarget();
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // The window takes drops through this target. False when the window has
    // not been created or already has a target.
    BOOL Register(CWnd* wnd);
    void Revoke();
    CWnd* GetWindow() const;

    // Points are in the window's client coordinates; keyState holds MK_
    // flags (MK_LBUTTON, MK_RBUTTON, MK_SHIFT, MK_CONTROL). OnDragEnter asks
    // OnDragOver unless overridden; the default effect is none. OnDrop is
    // called only when the last effect asked was not none; it returns
    // whether the data was taken.
    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// Tests: a drag of `data` from outside entering the window at `point` with
// `keyState`, through the toolkit's own drag events: the effect the window's
// target answers (none without a target). SimulateDrop moves there and lets
// go: true when the target took the data.
DROPEFFECT SimulateDragOver(CWnd* wnd, const COleDataObject& data, CPoint point, DWORD keyState = MK_LBUTTON);
BOOL SimulateDrop(CWnd* wnd, const COleDataObject& data, CPoint point, DWORD keyState = MK_LBUTTON);
