#pragma once
// The main window's dock bars: they paint the background picture, and a
// band along the top or bottom edge is at least 32 pixels high.

#include "app/BackgroundBitmap.h"
#include "platform/window/ControlBar.h"

class CBmpDockBar : public CDockBar {
public:
    static constexpr int kMinHorizontalHeight = 32;

    CSize CalcDynamicLayout(int length, DWORD mode) override;

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    BackgroundBitmap m_background;
};
