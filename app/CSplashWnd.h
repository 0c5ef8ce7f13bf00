#pragma once
// The product picture shown for a moment while the start-up dialog comes
// up: a popup without a frame, centred over its owner, that removes itself
// 1750 ms after it was made. The timer runs on the window layer's clock, so
// the program goes on handling its messages meanwhile. At most one exists.

#include "platform/window/Gdi.h"
#include "platform/window/Wnd.h"

class CSplashWnd : public CWnd {
public:
    static constexpr UINT kBitmapId = 24367;
    static constexpr UINT_PTR kTimerId = 1;
    static constexpr UINT kShowMs = 1750;

    // Whether ShowSplashScreen may show the window.
    static void EnableSplashScreen(BOOL enable);
    // Shows the window over `owner` (or the screen) unless it is not allowed
    // or one is already shown; nothing when the picture cannot be loaded or
    // the window not made.
    static void ShowSplashScreen(CWnd* owner);
    // The one splash window shown now, or null.
    static CSplashWnd* Current();

    // Removes the window (the object goes with it) and repaints the
    // program's main window at once.
    void HideSplashScreen();

protected:
    CSplashWnd() = default;
    ~CSplashWnd() override;

    int OnCreate();
    void OnPaint();
    void OnTimer(UINT_PTR id);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    CBitmap m_bitmap;
};
