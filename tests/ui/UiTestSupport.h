#pragma once
// Helpers of the dialog-framework tests: the program's resource module, dialog
// templates made in the test, rendering a window and reading its pixels.

#include "platform/core/Resources.h"
#include "platform/window/Dialog.h"
#include "support/DialogItemKit.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <string>

// Pure colours the tests paint with and look for in the pixels.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Loads the program's resource module once for the whole test program.
class ResourceModuleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadResources()); }
};

inline DialogTemplate TemplateOfSize(int cxDlu, int cyDlu)
{
    DialogTemplate t;
    t.cx = cxDlu;
    t.cy = cyDlu;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    return t;
}

// Makes the client area exactly width x height pixels.
inline void SetClientSize(CWnd& wnd, int width, int height)
{
    CRect r;
    wnd.GetWindowRect(&r);
    wnd.MoveWindow(r.left, r.top, width, height);
}

inline CBitmap Render(CWnd& wnd)
{
    CBitmap picture;
    EXPECT_TRUE(wnd.RenderToBitmap(picture));
    return picture;
}

// A control's rectangle in its parent's client coordinates.
inline CRect RectInParent(CWnd& control)
{
    CRect r;
    control.GetWindowRect(&r);
    control.GetParent()->ScreenToClient(&r);
    return r;
}

inline std::string Hex(COLORREF c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

inline bool IsDark(COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; }

// The rows of a rectangle that hold at least one dark (text) pixel.
inline std::vector<int> DarkRows(const CBitmap& picture, const CRect& r)
{
    std::vector<int> rows;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (IsDark(picture.GetPixel(x, y))) {
                rows.push_back(y);
                break;
            }
    return rows;
}
