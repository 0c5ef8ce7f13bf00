// Pictures of the graphics dialogs for review (make render): the four pages
// of the graphics sheet on the sample course, the set dialog, the
// side-menu script dialog and the master-course dialog in both modes.

#include "LxrTestPaths.h"
#include "SampleCourse.h"
#include "appearance/GraphProp.h"
#include "appearance/GraphSetDlg.h"
#include "appearance/MasterDlg.h"
#include "appearance/SideMenuDlg.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/FileSystem.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/graphics.h"
#include "support/RenderForReview.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Walks the graphics dialogs one after another on the shared sample document. Steps are queued
// before each DoModal, so every dialog is pictured and then closed by its own script. The program
// folder is pointed at the stock pictures, found relative to the fixtures folder.
const std::string kStock = std::string(LXR_FIXTURES_DIR) + "/../../stock";

using GraphicsRender = SampleCourseTest;

TEST_F(GraphicsRender, RenderForReview)
{
    // Without a folder to render into the test is skipped, so an ordinary run shows no dialogs
    // here.
    if (RenderFolder().empty())
        GTEST_SKIP() << kNoRenderFolder;
    doc.szProgDir = CString::FromUtf8(kStock) + u"/";
    ModalScript script;

    GraphProp sheet(u"Graphics");
    sheet.pDoc = &doc;
    // Tabs are clicked by zero-based index, and the file numbers don't follow that order: tab 1 is
    // page3 and tab 2 is page2.
    script.Expect(ModalKind::PropertySheet)
        .Do(RenderStep("graphics-page1.png"))
        .Do([&sheet](CWnd&) { sheet.GetTabControl()->ClickTab(1); })
        .Do(RenderStep("graphics-page3.png"))
        .Do([&sheet](CWnd&) { sheet.GetTabControl()->ClickTab(2); })
        .Do(RenderStep("graphics-page2.png"))
        .Do([&sheet](CWnd&) { sheet.GetTabControl()->ClickTab(3); })
        .Do(RenderStep("graphics-page4.png"))
        .Key(VK_ESCAPE);
    sheet.DoModal();

    script.Expect(IDD_GRAPHSET).SetText(IDC_GRAPHSET_NAME, u"my set").Do(RenderStep("graphics-set.png")).Press(IDC_GRAPHSET_CLOSE);
    GraphSetDlg sets;
    sets.pDoc = &doc;
    sets.szSets = {u"(Standard)"};
    sets.nSets = 1;
    sets.DoModal();

    script.Expect(IDD_SIDEMENU).Do(RenderStep("side-menu-script.png")).Press(IDCANCEL);
    SideMenuDlg side;
    side.pDoc = &doc;
    side.DoModal();

    // The mode is set before DoModal, so each one gets a fresh dialog: 0 gives the apply picture,
    // 1 the save picture.
    for (int mode : {0, 1}) {
        script.Expect(IDD_MASTER).Do(RenderStep(mode == 0 ? "master-apply.png" : "master-save.png")).Press(IDCANCEL);
        MasterDlg master;
        master.iMode = mode;
        master.pDoc = &doc;
        master.DoModal();
    }
}

} // namespace
