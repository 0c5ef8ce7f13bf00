#pragma once
// The window of one open course inside the main window: a splitter of up
// to two rows, each an outline of the course.

#include "platform/window/FrameWnd.h"
#include "platform/window/SplitterWnd.h"

class CChildFrame : public CMDIChildWnd {
public:
    static constexpr int kMaxRows = 2;
    static constexpr int kMinPane = 10;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCreateClient(CCreateContext* context) override;

    CSplitterWnd m_wndSplitter;
};
