// The offer to view a generated site: its texts, its three buttons and
// their results, the small-screen button disabled by the caller, and the
// registry slot that runs it for the Generate command.

#include "UiTestSupport.h"

#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "platform/core/MessageBox.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/viewnow.h"
#include "ui/UiLaunchers.h"
#include "ui/ViewNowDlg.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class ViewNowDlgTest : public ResourceModuleTest {};

TEST_F(ViewNowDlgTest, ButtonsGiveTheirResults)
{
    // Each row opens the dialog anew: press names the button, result is what iResult must hold
    // afterwards and ended is what DoModal must return. Close and Escape both end as IDCANCEL with
    // 0.
    struct Case {
        int preset;
        UINT press;  // 0: Escape
        int result;
        INT_PTR ended;
    } cases[] = {
        {0, IDC_VIEW_NOW_SITE, 1, IDOK},
        {0, IDC_VIEW_NOW_SMALL, 2, IDOK},
        {0, IDC_VIEW_NOW_CLOSE, 0, IDCANCEL},
        {0, 0, 0, IDCANCEL},
        {-1, IDC_VIEW_NOW_SITE, 1, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preset << " " << c.press);
        ViewNowDlg dialog;
        dialog.iResult = c.preset;
        ModalScript script;
        // The reference to the answer is kept because the closing step differs by row: a button
        // press, or Escape where press is 0.
        ModalScript::Answer& answer = script.Expect(IDD_VIEW_NOW).Do([&](CWnd& w) {
            CString text;
            w.GetDlgItem(IDC_VIEW_NOW_LABEL)->GetWindowText(text);
            EXPECT_EQ(text, LoadResString(IDC_VIEW_NOW_LABEL));
            w.GetDlgItem(IDC_VIEW_NOW_SMALL)->GetWindowText(text);
            EXPECT_EQ(text, LoadResString(IDC_VIEW_NOW_SMALL));
            EXPECT_EQ(w.GetDlgItem(IDC_VIEW_NOW_SMALL)->IsWindowEnabled() != FALSE, c.preset != -1);
            // By the time the dialog is open, the preset has been used and cleared: a row that
            // starts at -1 has the small-screen button disabled, yet iResult already reads 0.
            EXPECT_EQ(dialog.iResult, 0);
        });
        if (c.press)
            answer.Press(c.press);
        else
            answer.Key(VK_ESCAPE);
        EXPECT_EQ(dialog.DoModal(), c.ended);
        EXPECT_EQ(dialog.iResult, c.result);
    }
}

TEST_F(ViewNowDlgTest, DisabledSmallScreenButtonCannotBePressed)
{
    ViewNowDlg dialog;
    // The preset -1 disables the button, and the script reports a press on a disabled button by
    // throwing ModalScriptError, which comes out through DoModal.
    dialog.iResult = -1;
    ModalScript script;
    script.Expect(IDD_VIEW_NOW).Press(IDC_VIEW_NOW_SMALL);
    EXPECT_THROW(dialog.DoModal(), ModalScriptError);
}

TEST_F(ViewNowDlgTest, RegistrySlotRunsTheDialogWithThePreset)
{
    DocLaunchers launchers;
    RegisterUiLaunchers(launchers);
    ASSERT_TRUE(launchers.viewNow);
    EXPECT_TRUE(launchers.generate);
    EXPECT_TRUE(launchers.ftpUpload);
    EXPECT_TRUE(launchers.ftpTestServer);
    CTovrin1Doc doc;
    ModalScript script;
    script.Expect(IDD_VIEW_NOW).Do([](CWnd& w) {
        EXPECT_FALSE(w.GetDlgItem(IDC_VIEW_NOW_SMALL)->IsWindowEnabled());
    }).Press(IDC_VIEW_NOW_SITE);
    // The slot hands back 1, the value the site button leaves in iResult; the -1 passed in has to
    // reach the dialog as its preset, which the disabled button shows.
    EXPECT_EQ(launchers.viewNow(doc, -1, CString()), 1);
}

// With LXR_RENDER_DIR set (make render), the dialog as the author sees it:
// view-now.png.
TEST_F(ViewNowDlgTest, RenderForReview)
{
    const char* dir = std::getenv("LXR_RENDER_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
    const std::string path = std::string(dir) + "/view-now.png";
    ViewNowDlg dialog;
    ModalScript script;
    script.Expect(IDD_VIEW_NOW).Do([&](CWnd& w) {
        CBitmap picture;
        // A failed ASSERT returns only from this lambda, so the script still goes on to Escape and
        // the dialog is closed.
        ASSERT_TRUE(w.RenderToBitmap(picture));
        ASSERT_TRUE(picture.SaveAsPng(CString(path)));
        std::printf("rendered %s\n", path.c_str());
    }).Key(VK_ESCAPE);
    dialog.DoModal();
}

} // namespace
