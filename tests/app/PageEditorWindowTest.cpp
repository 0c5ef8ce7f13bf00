// The page editor as an author opens it from the outline of the sample
// course, by mouse: it opens within the screen, and a click on its empty
// background shrinks a grown row field, so that the next click aimed at
// the field below reaches it.

#include "MainWindowInput.h"
#include "LxrTestPaths.h"
#include "app/StartDlg.h"
#include "document/CTovrin1Doc.h"
#include "editors/PageCtl.h"
#include "editors/PageDlg.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/startup.h"
#include "support/OutlineTreeKit.h"
#include "support/platform/InputEvents.h"

#include <filesystem>

namespace {

class PageEditorWindow : public MainWindowInput {
protected:
    // The sample opened by File > Open after the welcome box, and the page
    // editor of its page 1.1 opened by a double click on its node.
    PageDlg& OpenPage()
    {
        namespace fs = std::filesystem;
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
            fs::copy_file(examples / name, fs::path(folder(u"").ToUtf8()) / name);
        {
            ModalScript script;
            script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
                UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_CLOSE));
            });
            PumpMessages();
        }
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
        PumpMessages();
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(folder(u"SafeLifting.lxt")).Return(IDOK);
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd&) { UserInput::Key(VK_ESCAPE); });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        CTov1View* outline = Outline();
        EXPECT_NE(outline, nullptr);
        CTreeCtrl& tree = outline->tree;
        ExpandAllNodes(tree, tree.GetRootItem());
        const HTREEITEM page = FindNode(tree, tree.GetRootItem(), "1.1 How your back carries a load");
        EXPECT_NE(page, nullptr);
        UserInput::DoubleClick(&tree, NodeMiddle(page));
        PumpMessages();
        CTovrin1Doc& doc = *outline->GetDocument();
        EXPECT_NE(doc.p_pageDlg, nullptr);
        return *doc.p_pageDlg;
    }

    static CRect Place(CWnd& w)
    {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }
};

TEST_F(PageEditorWindow, OpensWithinTheScreen)
{
    PageDlg& page = OpenPage();
    ASSERT_TRUE(page.IsWindowVisible());
    const CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const CRect place = Place(page);
    EXPECT_GE(place.top, screen.top);
    EXPECT_LE(place.bottom, screen.bottom) << place.top << " + " << place.Height() << " on " << screen.Height();
    EXPECT_GE(place.left, screen.left);
    // The editor is never narrower than its rows need: on a narrower
    // screen it starts at the left edge.
    if (place.Width() <= screen.Width())
        EXPECT_LE(place.right, screen.right);
}

TEST_F(PageEditorWindow, ABackgroundClickShrinksAGrownRowField)
{
    PageDlg& page = OpenPage();
    CWnd* row = page.GetDlgItem(static_cast<int>(PageIds::kRowText));
    CWnd* tip = page.GetDlgItem(static_cast<int>(PageIds::kTipText));
    ASSERT_TRUE(row && tip && row->IsWindowVisible() && tip->IsWindowVisible());
    const CRect home = Place(*row);
    ASSERT_GT(Place(*tip).top, home.bottom);

    UserInput::ClickShown(page, *row);
    ASSERT_EQ(CWnd::GetFocus(), row);
    const CRect grown = Place(*row);
    ASSERT_GT(grown.Height(), home.Height());

    // A place of the background below the row field, beside the grown
    // field: no control of the page lies there.
    CRect client;
    page.GetClientRect(&client);
    CPoint empty(-1, -1);
    for (LONG y = home.bottom + 2; y < Place(*tip).top && empty.x < 0; y += 3)
        for (LONG x = 2; x < client.right && empty.x < 0; x += 6) {
            CPoint at(x, y);
            page.ClientToScreen(&at);
            if (grown.PtInRect(at))
                continue;
            CPoint local(x, y);
            CWnd* under = InputEvents::WindowAt(page, local);
            if (under == &page || (under && under->GetClassName().CompareNoCase(u"SysTabControl32") == 0))
                empty = local;
        }
    ASSERT_GE(empty.x, 0) << "the page has background below its row field";
    UserInput::Click(&page, empty);
    EXPECT_EQ(Place(*row).Height(), home.Height()) << "the background click shrinks the field";

    CRect aim = Place(*tip);
    page.ScreenToClient(&aim);
    UserInput::Click(&page, aim.CenterPoint());
    EXPECT_EQ(CWnd::GetFocus(), tip) << "the click aimed at the field below reaches it";
}

} // namespace
