#pragma once
// The main window's tool bar: it paints the background picture behind its
// buttons and passes the commands of the controls placed on it (the
// chapter box) to its owner, the main window.

#include "app/BackgroundBitmap.h"
#include "platform/window/ToolBar.h"

class FrameToolBar : public CToolBar {
protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

    DECLARE_MESSAGE_MAP()

private:
    BackgroundBitmap m_background;
};
