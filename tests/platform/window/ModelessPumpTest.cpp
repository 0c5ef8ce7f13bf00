// Long work on the one thread through a modeless window: the other windows
// disabled for its span, and the script acting on the modeless window at a
// counted pump of messages.

#include "platform/window/Dialog.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/ModelessBusy.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Covers two helpers for long work that pumps messages on the one thread as it goes. A script's
// pump answer presses a button in a modeless dialog at a given pump, and WorkDlg notes its own
// pump count at each press, so a test can tell when it happened. ModelessBusy disables the other
// top-level windows from Begin until End or its destructor, then enables those it disabled. The
// dialogs are built in memory, and an answer finds its window by the template id set there.
constexpr UINT kBusyTemplate = 9101;
constexpr UINT kOtherTemplate = 9102;
constexpr UINT kPumpAct = 1001;
constexpr UINT kPumpHidden = 1002;

DialogItemTemplate Button(const char16_t* text, int id, DWORD style, int y)
{
    DialogItemTemplate i;
    i.className = u"BUTTON";
    i.text = text;
    i.id = id;
    i.style = WS_CHILD | BS_PUSHBUTTON | WS_TABSTOP | style;
    i.x = 10;
    i.y = y;
    i.cx = 50;
    i.cy = 14;
    return i;
}

DialogTemplate Modeless(UINT id)
{
    DialogTemplate t;
    t.id = id;
    t.cx = 120;
    t.cy = 60;
    t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    t.caption = u"Busy";
    // The second button lacks WS_VISIBLE, so a script told to press it has an answer that cannot
    // be carried out.
    t.items = {Button(u"Act", kPumpAct, WS_VISIBLE, 10), Button(u"Hidden", kPumpHidden, 0, 30)};
    return t;
}

// Counts the pumps of a piece of work and notes at which ones Act was pressed.
class WorkDlg : public CDialog {
public:
    int pump = 0;
    std::vector<int> actedAt;
    void OnAct() { actedAt.push_back(pump); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WorkDlg, CDialog)
    ON_BN_CLICKED(kPumpAct, OnAct)
END_MESSAGE_MAP()

void Pump(WorkDlg& dlg, int times)
{
    for (int i = 0; i < times; ++i) {
        // Counted before pumping, so a press during the third pump is noted as 3.
        ++dlg.pump;
        PumpMessages();
    }
}

TEST(PumpScriptTest, AnswerActsAtTheNthPumpThatFindsItsWindowOnce)
{
    ModalScript script;
    // Both numbers count from the first pump that finds the window, not from the answer before.
    // The eight pumps below would otherwise show presses at 3 and 3 + 5 = 8 instead of 3 and 5.
    script.ExpectPump(kBusyTemplate, 3).Press(kPumpAct);
    script.ExpectPump(kBusyTemplate, 5).Press(kPumpAct);
    EXPECT_EQ(script.Pending(), 2u);

    WorkDlg dlg;
    Pump(dlg, 4);   // no such window yet: these pumps do not count
    ASSERT_TRUE(dlg.CreateIndirect(Modeless(kBusyTemplate)));
    // Starts the dialog's count again at the point where the script's begins; with the four
    // earlier pumps the presses would be noted as 7 and 9.
    dlg.pump = 0;
    Pump(dlg, 2);
    EXPECT_TRUE(dlg.actedAt.empty());
    EXPECT_EQ(script.Pending(), 2u);
    Pump(dlg, 6);
    EXPECT_EQ(dlg.actedAt, (std::vector<int>{3, 5}));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(script.Runs().empty()) << "a pump answer is no modal run";
}

TEST(PumpScriptTest, AnswerForAnotherTemplateWaitsAndModalRunsGoOnAsBefore)
{
    ModalScript script;
    script.ExpectPump(kOtherTemplate, 1).Press(kPumpAct);
    WorkDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(Modeless(kBusyTemplate)));
    Pump(dlg, 3);
    EXPECT_TRUE(dlg.actedAt.empty());
    EXPECT_EQ(script.Pending(), 1u);

    // A modal run during the work is still answered in order.
    script.Expect(kBusyTemplate).Press(kPumpAct).Return(IDOK);
    WorkDlg modal;
    modal.InitModalIndirect(Modeless(kBusyTemplate));
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_EQ(modal.actedAt.size(), 1u);
    // What is left is the pump answer for kOtherTemplate, whose window was never made; waiting, it
    // did not hold up the modal run.
    EXPECT_EQ(script.Pending(), 1u);
}

TEST(PumpScriptTest, WrongAnswerFailsWhereTheWorkPumps)
{
    ModalScript script;
    script.ExpectPump(kBusyTemplate, 1).Press(kPumpHidden);
    WorkDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(Modeless(kBusyTemplate)));
    EXPECT_THROW(PumpMessages(), ModalScriptError);
    EXPECT_EQ(script.Pending(), 0u) << "acted once, even when it failed";
    EXPECT_NO_THROW(PumpMessages());
}

class ModelessBusyTest : public ::testing::Test {
protected:
    static std::unique_ptr<CWnd> TopLevel(const char16_t* name)
    {
        auto w = std::make_unique<CWnd>();
        // An EXPECT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(w->Create(name, u"", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
        return w;
    }
};

TEST_F(ModelessBusyTest, DisablesTheOtherWindowsAndEnablesExactlyThoseAgain)
{
    std::unique_ptr<CWnd> frame = TopLevel(u"Frame");
    std::unique_ptr<CWnd> editor = TopLevel(u"Editor");
    std::unique_ptr<CWnd> alreadyOff = TopLevel(u"Off");
    std::unique_ptr<CWnd> goesAway = TopLevel(u"Gone");
    alreadyOff->EnableWindow(FALSE);
    std::unique_ptr<CWnd> busy = TopLevel(u"Busy");
    CWnd child;
    ASSERT_TRUE(child.Create(u"Child", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame.get(), 5));

    const std::vector<CWnd*> all = TopLevelWindows();
    for (CWnd* w : {frame.get(), editor.get(), alreadyOff.get(), busy.get()})
        EXPECT_NE(std::find(all.begin(), all.end(), w), all.end());
    EXPECT_EQ(std::find(all.begin(), all.end(), &child), all.end()) << "a child is no top-level window";

    {
        ModelessBusy span;
        span.Begin(busy.get());
        EXPECT_TRUE(span.Active());
        EXPECT_FALSE(frame->IsWindowEnabled());
        EXPECT_FALSE(editor->IsWindowEnabled());
        EXPECT_TRUE(busy->IsWindowEnabled());
        EXPECT_TRUE(child.IsWindowEnabled()) << "only top-level windows change";
        // Destroyed while the span is running, so End has to pass over a window that no longer
        // exists.
        goesAway.reset();
        std::unique_ptr<CWnd> later = TopLevel(u"Later");
        later->EnableWindow(FALSE);
        // Disabled again by other code during the span. End enables it all the same, because it
        // was enabled when the span began.
        editor->EnableWindow(FALSE);

        span.End();
        EXPECT_FALSE(span.Active());
        EXPECT_TRUE(frame->IsWindowEnabled());
        EXPECT_TRUE(editor->IsWindowEnabled());
        EXPECT_FALSE(alreadyOff->IsWindowEnabled()) << "disabled before, stays so";
        EXPECT_FALSE(later->IsWindowEnabled()) << "made during the span: not ours to enable";

        // A second span, ended by the destructor; a window made again in the
        // same object during it is a new window, left alone.
        span.Begin(busy.get());
        EXPECT_FALSE(frame->IsWindowEnabled());
        frame->DestroyWindow();
        ASSERT_TRUE(frame->Create(u"Frame", u"", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
        frame->EnableWindow(FALSE);
    }
    // The destructor has ended the span by now: editor is enabled again, but frame's new window
    // keeps the state it was given by hand.
    EXPECT_FALSE(frame->IsWindowEnabled());
    EXPECT_TRUE(editor->IsWindowEnabled());
}

TEST_F(ModelessBusyTest, WithoutItsWindowYetEveryWindowIsDisabled)
{
    std::unique_ptr<CWnd> frame = TopLevel(u"Frame");
    ModelessBusy span;
    span.Begin(nullptr);
    EXPECT_FALSE(frame->IsWindowEnabled());
    // The first span has to end before the second looks at the windows. Otherwise frame would
    // count as already disabled, and End would leave it so.
    span.Begin(nullptr);
    span.End();
    EXPECT_TRUE(frame->IsWindowEnabled()) << "a second Begin ends the first span";
    // With no span running, End changes nothing.
    span.End();
    EXPECT_TRUE(frame->IsWindowEnabled());
}

} // namespace
