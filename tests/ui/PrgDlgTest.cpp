// The progress window: the bar's position per step, Stop and Cancel ending
// in the stop flag without closing the window, the plain waiting window,
// the other windows held for the span of a run, and a run stopped by the
// person at a step.

#include "UiTestSupport.h"

#include "document/CourseShell.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/ProgressCtrl.h"
#include "resources/dialogs/progress.h"
#include "ui/PrgDlg.h"

namespace {

class PrgDlgTest : public ResourceModuleTest {
protected:
    // Expected texts come from the resource module through the same filter, so the tests hold
    // whatever wording the module carries.
    static CString String(UINT id) { return FilterResString(ResourceModule::Current().GetString(id)); }
    // The cast also proves that the control is a progress bar. EXPECT is used because the ASSERT
    // forms need a function that returns void.
    static CProgressCtrl& Bar(PrgDlg& dlg)
    {
        auto* bar = dynamic_cast<CProgressCtrl*>(dlg.GetDlgItem(IDC_PROGRESS_BAR));
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
};

TEST_F(PrgDlgTest, StepShowsItsShareOfTheTotal)
{
    // The share is cut down to a whole percentage, not rounded: 2 of 3 gives 66, 1 of 200 gives 0
    // and 999 of 1000 gives 99. 6 of 4 would be 150 and is held at 100.
    struct Case {
        int total, step, shown;
    } cases[] = {
        {3, 3, 100}, {3, 1, 33}, {3, 2, 66}, {200, 1, 0}, {1000, 999, 99},
        {4, 6, 100},                  // past the total the bar stays full
        {0, 5, 33}, {-4, 2, 33},      // no total: the bar keeps what it showed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " of " + std::to_string(c.total));
        PrgDlg dlg;
        dlg.Start();
        ASSERT_NE(dlg.m_hWnd, nullptr);
        // Brings the bar to 33 first, so that the cases with a total of 0 or -4 have a position to
        // keep that differs from a new bar's 0.
        dlg.SetTotal(3);
        dlg.SetStep(1);
        dlg.SetTotal(c.total);
        dlg.SetStep(c.step);
        EXPECT_EQ(Bar(dlg).GetPos(), c.shown);
        EXPECT_FALSE(dlg.Stopped());
        dlg.Finish();
    }
}

TEST_F(PrgDlgTest, WithoutTotalMessagesAreStillDeliveredAndCancelBecomesAStop)
{
    PrgDlg dlg;
    dlg.Start();
    dlg.SetTotal(0);
    // PostMessage merely queues the click. SetStep is the one call between the two checks of
    // iCancel, so the change from 0 to 1 shows that it delivers waiting messages even with no
    // total.
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
    EXPECT_EQ(dlg.iCancel, 0) << "posted, not yet delivered";
    dlg.SetStep(1);
    EXPECT_EQ(dlg.iCancel, 1);
    EXPECT_TRUE(dlg.Stopped());
}

TEST_F(PrgDlgTest, StopAndCancelEndInTheStopFlagAndTheWindowStays)
{
    // The last column tells the two endings apart: Stop sets iStop alone, while Cancel, Escape and
    // the close box set iCancel as well.
    struct Case {
        const char* what;
        std::function<void(ModalScript::Answer&)> act;
        int cancel;
    } cases[] = {
        {"Stop", [](ModalScript::Answer& a) { a.Press(ID_PROGRESS_STOP); }, 0},
        {"Cancel", [](ModalScript::Answer& a) { a.Press(IDCANCEL); }, 1},
        {"Escape", [](ModalScript::Answer& a) { a.Key(VK_ESCAPE); }, 1},
        {"close box", [](ModalScript::Answer& a) { a.Close(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModalScript script;
        // The answer is laid down before the window exists and is played at the first delivery of
        // messages, which is the first SetStep.
        c.act(script.ExpectPump(IDD_PROGRESS, 1));
        PrgDlg dlg;
        dlg.Start();
        dlg.SetTotal(10);
        dlg.SetStep(1);
        // Nothing pending means the answer was really played, so the flags below come from it.
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_TRUE(dlg.Stopped());
        EXPECT_EQ(dlg.iStop, 1);
        EXPECT_EQ(dlg.iCancel, c.cancel);
        EXPECT_NE(dlg.m_hWnd, nullptr);
        EXPECT_TRUE(dlg.IsWindowVisible()) << "only the owner closes the window";
        // Finish destroys the window but not the object, which is why the flags can still be read.
        // The following Start makes a new window and clears them.
        dlg.Finish();
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        EXPECT_TRUE(dlg.Stopped()) << "the stop stays readable after the window went";
        dlg.Start();
        EXPECT_FALSE(dlg.Stopped()) << "the next run starts afresh";
    }
}

TEST_F(PrgDlgTest, ControlsShownFlagGivesTheBarAndCancelOrAPlainWaitingWindow)
{
    for (int shown : {1, 0}) {
        SCOPED_TRACE("controls shown " + std::to_string(shown));
        PrgDlg dlg;
        // The flag has to be set before Create, because the controls are set up while the window
        // is being made. The stop set beside it is there to be cleared.
        dlg.iShowCtrls = shown;
        dlg.iStop = 1;
        ASSERT_TRUE(dlg.Create(IDD_PROGRESS, nullptr));
        // A child window counts as visible only when its parents are shown too, so without this
        // the visibility checks below would fail for the bar.
        dlg.ShowWindow(SW_SHOW);
        EXPECT_EQ(dlg.iStop, 0) << "a new window starts without a stop";
        EXPECT_EQ(dlg.GetWindowText(), String(IDS_PROGRESS_CAPTION));
        CString label;
        dlg.GetDlgItemText(IDC_PROGRESS_LABEL, label);
        EXPECT_EQ(label, String(IDS_PROGRESS_LABEL));
        // Asserted rather than expected, since the checks below go through pProgress.
        ASSERT_EQ(dlg.pCancel, &dlg.btnCancel);
        ASSERT_EQ(dlg.pProgress, &Bar(dlg));
        EXPECT_EQ(dlg.btnCancel.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
        // The comparison with FALSE turns a BOOL into a bool, so that it can be compared with the
        // flag. The Stop button below stays visible either way.
        EXPECT_EQ(dlg.btnCancel.IsWindowVisible() != FALSE, shown == 1);
        EXPECT_EQ(dlg.pProgress->IsWindowVisible() != FALSE, shown == 1);
        EXPECT_TRUE(dlg.GetDlgItem(ID_PROGRESS_STOP)->IsWindowVisible());
        if (shown) {
            EXPECT_EQ(dlg.btnCancel.GetWindowText(), String(IDS_PROGRESS_CANCEL));
            EXPECT_EQ(dlg.btnCancel.GetFont(), dlg.GetFont());
            // Starting at -1 shows that GetRange filled in both values.
            int lower = -1, upper = -1;
            dlg.pProgress->GetRange(lower, upper);
            EXPECT_EQ(lower, 0);
            EXPECT_EQ(upper, 100);
            EXPECT_EQ(dlg.pProgress->GetPos(), 0);
        }
    }
}

TEST_F(PrgDlgTest, OtherWindowsTakeNoInputWhileTheRunLasts)
{
    CWnd frame, editor;
    ASSERT_TRUE(frame.Create(u"Frame", u"", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(editor.Create(u"Editor", u"", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    // One window is enabled and one disabled before the run, to show that Finish gives back just
    // the windows that Start itself disabled.
    editor.EnableWindow(FALSE);
    PrgDlg dlg;
    dlg.Start();
    EXPECT_FALSE(frame.IsWindowEnabled());
    EXPECT_TRUE(dlg.IsWindowEnabled());
    EXPECT_TRUE(dlg.btnCancel.IsWindowEnabled());
    // Delivering messages at a step must not let the other windows take input again.
    dlg.SetStep(1);
    EXPECT_FALSE(frame.IsWindowEnabled());
    dlg.Finish();
    EXPECT_TRUE(frame.IsWindowEnabled());
    EXPECT_FALSE(editor.IsWindowEnabled()) << "disabled before the run, so it stays";

    // A progress window destroyed with its owner mid-run gives the windows back too.
    {
        // No Finish here: the destructor at the end of the block has to enable the frame again.
        PrgDlg gone;
        gone.Start();
        EXPECT_FALSE(frame.IsWindowEnabled());
    }
    EXPECT_TRUE(frame.IsWindowEnabled());
}

// What the application installs: the progress window of every run.
class WindowedShell : public CourseShell {
public:
    // The run gets the window as a GenProgress, so the test below drives it through the base
    // class, as code that knows nothing of windows would.
    std::unique_ptr<GenProgress> MakeProgress() override { return std::make_unique<PrgDlg>(nullptr); }
};

TEST_F(PrgDlgTest, PersonStopsARunAtItsThirdStep)
{
    WindowedShell shell;
    const std::unique_ptr<GenProgress> progress = shell.MakeProgress();
    ModalScript script;
    // One delivery per step: Start and SetTotal use none up, so the third delivery falls in
    // SetStep(3).
    script.ExpectPump(IDD_PROGRESS, 3).Press(ID_PROGRESS_STOP);

    progress->Start();
    progress->SetTotal(10);
    int done = 0;
    for (int step = 1; step <= 10; ++step) {
        // Counted before SetStep, so the step during which the person presses Stop is included and
        // the loop leaves with 3.
        ++done;
        progress->SetStep(step);
        if (progress->Stopped())
            break;
    }
    // A cast to a reference throws if the shell made another type, which fails the test.
    const auto& dlg = dynamic_cast<PrgDlg&>(*progress);
    EXPECT_EQ(done, 3);
    // 3 of 10 is 30: the stopping step still moves the bar. The position is read before Finish,
    // which takes the window away.
    EXPECT_EQ(dlg.pProgress->GetPos(), 30);
    EXPECT_EQ(script.Pending(), 0u);
    progress->Finish();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_TRUE(progress->Stopped());
}

} // namespace
