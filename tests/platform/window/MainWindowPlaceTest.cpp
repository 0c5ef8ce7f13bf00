// Where the main window opens: at the place kept from the last run when that
// is a window one can use, else at its own size in the middle of the screen.

#include "platform/core/Registry.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/WinApp.h"
#include "resources/resource.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

namespace {

CRect OpenedPlace()
{
    CFrameWnd frame;
    EXPECT_TRUE(frame.LoadFrame(IDR_MAINFRAME));
    CRect place;
    frame.GetWindowRect(&place);
    return place;
}

void KeepPlace(const CRect& r)
{
    WriteProfileInt(u"Main Window", u"Left", r.left);
    WriteProfileInt(u"Main Window", u"Top", r.top);
    WriteProfileInt(u"Main Window", u"Width", r.Width());
    WriteProfileInt(u"Main Window", u"Height", r.Height());
}

TEST_F(WithTestFolder, TheMainWindowOpensAtItsKeptPlaceOnlyWhenThatIsAUsableWindow)
{
    ASSERT_TRUE(LoadResources());
    CWinApp app(u"Place Test");
    app.SetRegistryKey(u"Norvale");
    const CRect fresh = OpenedPlace();
    ASSERT_GE(fresh.Width(), 320);
    ASSERT_GE(fresh.Height(), 240);
    struct Case {
        const char* what;
        CRect kept;
        bool opensThere;
    };
    const Case cases[] = {
        {"a window moved and shrunk", CRect(CPoint(10, 20), CSize(500, 300)), true},
        {"a speck left by a window the window system never sized", CRect(CPoint(140, 162), CSize(1, 1)), false},
        {"a sliver", CRect(CPoint(10, 20), CSize(600, 20)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeepPlace(c.kept);
        EXPECT_EQ(OpenedPlace(), c.opensThere ? c.kept : fresh);
    }
}

} // namespace
