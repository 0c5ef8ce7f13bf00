// The routes from a person's input to the code, through the toolkit's own
// events: clicks on controls under a frame made before them, a push button
// placed on a tool bar, Tab and the arrow keys, Return and Esc with a modal
// dialog over another, the wheel, a spin's box by the arrows and by typing,
// a click on a disabled box, and an entry picked from a drop-down list.

#include "support/DialogItemKit.h"

#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Dialog.h"
#include "platform/window/Edit.h"
#include "support/platform/InputEvents.h"
#include "support/platform/UserInput.h"
#include "platform/window/ListBox.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/SpinButtonCtrl.h"
#include "platform/window/ToolBar.h"
#include "platform/window/ToolTipCtrl.h"
#include "platform/window/WndImpl.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Sends mouse, wheel and key events to scripted modal dialogs and checks which window or handler
// they end up at. Each test describes its dialog as a list of items, and the order of that list
// matters, since stacking, Tab order and radio groups follow from it. DoModal returns only when
// the dialog closes, so the steps run inside it from a ModalScript set up beforehand; RunOpen does
// this and ends with Cancel, and tests that need another ending write their own script. The
// dialogs' handlers just count or note what they hear. The templates share one id, by which the
// scripts know the dialog.
constexpr UINT kRoutesTemplate = 9101;
// The range handlers below listen from here to 1150, so a control whose messages are to be heard
// needs an offset of at most 50. The tests give low offsets to the controls they act on and 20 and
// up to frames and labels.
constexpr int kFirstControl = 1100;   // the controls' ids run from here
// Kept past 1150. BN_CLICKED is 0, the same code as a plain command, so an id inside the range
// could be counted as a click instead of a bar command.
constexpr UINT kBarCommand = 1190;

// Sizes and places are in dialog units, not pixels. 240 by 160 holds the Cancel button that each
// test puts at 180, 130, which ends at 230, 144; RunOpen needs that button to close the dialog.
DialogTemplate Dialog(std::vector<DialogItemTemplate> items)
{
    DialogTemplate t;
    t.id = kRoutesTemplate;
    t.cx = 240;
    t.cy = 160;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = u"Routes";
    t.items = std::move(items);
    return t;
}

// Counts the clicks its controls report, the commands of its tool bar's
// button and the wheel turns it is given.
class RouteDlg : public CDialog {
public:
    // The dialog is built from a template in memory, so no resource has to exist for it. An owner
    // is given only when one dialog opens over another.
    explicit RouteDlg(const DialogTemplate& t, CWnd* owner = nullptr) { InitModalIndirect(t, owner); }
    // Kept by control id. Reading an id that never clicked gives 0, which is how a test shows that
    // a frame got nothing.
    std::map<UINT, int> clicks;
    int barCommands = 0;
    int wheels = 0;
    void OnClicked(UINT id) { ++clicks[id]; }
    void OnBarCommand() { ++barCommands; }
    // Sees only the turns that no window under the pointer used up first. TRUE marks the turn as
    // handled.
    BOOL OnMouseWheel(UINT, short, CPoint)
    {
        ++wheels;
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

// Both ends of the range count, so it covers 1100 to 1150. The derived dialogs chain to this map,
// and their own entries are looked at before these.
BEGIN_MESSAGE_MAP(RouteDlg, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, kFirstControl, kFirstControl + 50, OnClicked)
    ON_COMMAND(kBarCommand, OnBarCommand)
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

// Runs the dialog; `act` acts on it while it is open; then Cancel.
void RunOpen(RouteDlg& dlg, const std::function<void(CWnd&)>& act)
{
    // The script must be in place before DoModal, which doesn't return until the dialog closes. An
    // ASSERT that fails in act only leaves act, so Cancel is still pressed and the dialog doesn't
    // stay open.
    ModalScript script;
    script.Expect(kRoutesTemplate).Do(act).Press(IDCANCEL);
    dlg.DoModal();
}

// The ASSERT leaves this helper, not its caller: a missing control is reported as a failure, and
// the steps after the call still run.
void ClickControl(CWnd& w, int id)
{
    CWnd* c = w.GetDlgItem(id);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_TRUE(InputEvents::Click(*c)) << id;
}

int Check(CWnd& w, int id) { return static_cast<int>(w.IsDlgButtonChecked(id)); }

TEST(InputRoutesTest, ClickReachesAControlUnderAFrameMadeBeforeIt)
{
    const int frame = kFirstControl + 20, box = kFirstControl, radio = kFirstControl + 1;
    // Each kind of frame is made first and encloses both buttons: it spans 4 to 204 across and 4
    // to 84 down, while the buttons lie between 12, 16 and 132, 40. A click on a button therefore
    // also falls within the frame, and the button has to win.
    struct Case {
        const char* what;
        DialogItemTemplate frame;
    } cases[] = {
        {"group box", TemplateItem(u"BUTTON", u"Package", frame, BS_GROUPBOX | WS_TABSTOP, 4, 4, 200, 80)},
        {"frame of a label", TemplateItem(u"STATIC", u"", frame, SS_BLACKFRAME, 4, 4, 200, 80)},
        {"label", TemplateItem(u"STATIC", u"Note", frame, SS_LEFT, 4, 4, 200, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RouteDlg dlg(Dialog({c.frame, TemplateItem(u"BUTTON", u"Zip", box, BS_AUTOCHECKBOX | WS_TABSTOP, 12, 16, 120, 10),
                             TemplateItem(u"BUTTON", u"Kind", radio, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 12, 30, 120, 10),
                             TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_GROUP, 180, 130, 50, 14)}));
        RunOpen(dlg, [&](CWnd& w) {
            // Asks for the window at the point before any click, so a wrong target can be told
            // from a control that was found but didn't react. The point is in the dialog's client
            // area, inside the check box.
            EXPECT_EQ(InputEvents::WindowAt(w, CPoint(30, 30)), w.GetDlgItem(box));
            ClickControl(w, box);
            ClickControl(w, radio);
            EXPECT_EQ(Check(w, box), BST_CHECKED);
            EXPECT_EQ(Check(w, radio), BST_CHECKED);
            // The second click turns the box off again, so it reports two clicks in all against
            // one for the radio button.
            ClickControl(w, box);
            EXPECT_EQ(Check(w, box), BST_UNCHECKED);
        });
        EXPECT_EQ(dlg.clicks[box], 2);
        EXPECT_EQ(dlg.clicks[radio], 1);
        EXPECT_EQ(dlg.clicks[frame], 0);
    }
}

TEST(InputRoutesTest, LabelThePointerPassesThroughKeepsItsTip)
{
    const int label = kFirstControl + 20;
    RouteDlg dlg(Dialog({TemplateItem(u"STATIC", u"Encoding", label, SS_LEFT, 10, 10, 100, 10),
                         TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON, 180, 130, 50, 14)}));
    RunOpen(dlg, [&](CWnd& w) {
        // Made over the open dialog and gone when the lambda ends, which is before Cancel closes
        // the dialog.
        CToolTipCtrl tips;
        ASSERT_TRUE(tips.Create(&w));
        tips.AddTool(w.GetDlgItem(label), u"How the pages are written");
        tips.Activate(TRUE);
        CWnd* shown = w.GetDlgItem(label);
        QWidget* dialog = w.GetImpl()->backend->Widget();
        // GetWindowRect gives screen coordinates. They are turned into the dialog's own, because
        // the hit test and the help event below both start from the dialog.
        CRect inDialog;
        shown->GetWindowRect(&inDialog);
        w.ScreenToClient(&inDialog);
        const QPoint centre(inDialog.CenterPoint().x, inDialog.CenterPoint().y);
        // A label without SS_NOTIFY lets the pointer through, so the window found at its centre is
        // the dialog. The help event goes to the dialog too, which must then find the label's tip
        // by its place.
        EXPECT_EQ(InputEvents::WindowAt(w, inDialog.CenterPoint()), &w);
        QHelpEvent help(QEvent::ToolTip, centre, dialog->mapToGlobal(centre));
        // Delivered at once, so the test doesn't wait for the pointer to rest.
        QCoreApplication::sendEvent(dialog, &help);
        EXPECT_EQ(QToolTip::text(), QStringLiteral("How the pages are written"));
        // The tip belongs to the whole application; left showing, its text could be read by a
        // later test.
        QToolTip::hideText();
    });
}

TEST(InputRoutesTest, FrameMovedOverButtonsAtRunTimeLetsTheirClicksThrough)
{
    RouteDlg dlg(Dialog({TemplateItem(u"BUTTON", u"", kFirstControl + 20, BS_GROUPBOX | WS_TABSTOP, 0, 0, 10, 10),
                         TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON, 180, 130, 50, 14)}));
    RunOpen(dlg, [&](CWnd& w) {
        // The frame and the right-answer buttons made later, laid out under it.
        std::vector<std::unique_ptr<CButton>> keys;
        // unique_ptr keeps each button at one address while the vector grows. The buttons are
        // destroyed at the end of the lambda, with the dialog still open.
        for (int k = 0; k < 3; ++k) {
            keys.push_back(std::make_unique<CButton>());
            keys.back()->Create(u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(30, 30 + 30 * k, 50, 50 + 30 * k),
                                &w, static_cast<UINT>(kFirstControl + k));
        }
        // The frame now spans 10 to 110 across and 10 to 130 down. The buttons start at 30, 60 and
        // 90 and the last one ends at 110, so all three lie under it.
        w.GetDlgItem(kFirstControl + 20)->MoveWindow(10, 10, 100, 120);
        for (int k = 0; k < 3; ++k) {
            ClickControl(w, kFirstControl + k);
            EXPECT_EQ(Check(w, kFirstControl + k), BST_CHECKED) << k;
        }
    });
    // The checks inside show that the boxes changed; this shows that the dialog was told as well.
    EXPECT_EQ(dlg.clicks[kFirstControl + 2], 1);
}

TEST(InputRoutesTest, PushButtonOnAToolBarReachesTheBarsOwner)
{
    RouteDlg dlg(Dialog({TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON, 180, 130, 50, 14)}));
    RunOpen(dlg, [&](CWnd& w) {
        CToolBar bar;
        ASSERT_TRUE(bar.CreateEx(&w, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0), 0xE800));
        // The bar was made with an empty rectangle, so it is given a size here. The button, 200 to
        // 280 across and 2 to 26 down, must lie inside it to be clicked.
        bar.MoveWindow(0, 0, 300, 30);
        CButton close;
        // The button's parent is the bar, so the click is reported to the bar. The dialog counts
        // it only if the bar hands the command on to its owner.
        ASSERT_TRUE(close.Create(u"Close", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(200, 2, 280, 26), &bar, kBarCommand));
        EXPECT_TRUE(InputEvents::Click(close));
    });
    EXPECT_EQ(dlg.barCommands, 1);
}

TEST(InputRoutesTest, TabFollowsTheMadeOrderWhateverRaisesAControl)
{
    const int a = kFirstControl, b = kFirstControl + 1, c = kFirstControl + 2;
    // The group box and the label carry WS_TABSTOP as well, yet neither takes the focus. The stops
    // are a, b, c and Cancel.
    RouteDlg dlg(Dialog({TemplateItem(u"EDIT", u"", a, WS_TABSTOP, 10, 10, 100, 12),
                         TemplateItem(u"BUTTON", u"Frame", kFirstControl + 20, BS_GROUPBOX | WS_TABSTOP, 4, 30, 200, 40),
                         TemplateItem(u"EDIT", u"", b, WS_TABSTOP, 10, 40, 100, 12),
                         TemplateItem(u"STATIC", u"Label", kFirstControl + 21, SS_LEFT | WS_TABSTOP, 120, 40, 50, 12),
                         TemplateItem(u"EDIT", u"", c, WS_TABSTOP, 10, 80, 100, 12),
                         TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 180, 130, 50, 14)}));
    RunOpen(dlg, [&](CWnd& w) {
        // A focused box raising itself over its neighbours, as a growing field does.
        w.GetDlgItem(c)->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        w.GetDlgItem(b)->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // Raising c and then b has changed which window lies on top. The walk starts from a known
        // place to show that the Tab order didn't change with it.
        w.GetDlgItem(a)->SetFocus();
        std::vector<int> forth, back;
        // Five steps over four stops, so the walk also goes round the end: from a to b, c, Cancel,
        // a, b. The way back starts at that last b and gives a, Cancel, c, b, a.
        for (int i = 0; i < 5; ++i) {
            InputEvents::Key(w, VK_TAB);
            forth.push_back(CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
        }
        for (int i = 0; i < 5; ++i) {
            // The last argument holds Shift down.
            InputEvents::Key(w, VK_TAB, true);
            back.push_back(CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
        }
        EXPECT_EQ(forth, (std::vector<int>{b, c, IDCANCEL, a, b}));
        EXPECT_EQ(back, (std::vector<int>{a, IDCANCEL, c, b, a}));
    });
}

TEST(InputRoutesTest, RadioGroupRunsPastLabelsToTheNextGroupMark)
{
    const int none = kFirstControl, taken = kFirstControl + 1, passed = kFirstControl + 2, other = kFirstControl + 3,
              plainA = kFirstControl + 4, plainB = kFirstControl + 5;
    // None, Taken and Passed are one group although the label between them has WS_GROUP, because
    // the label isn't a radio button. The mark on Other, which is one, ends the group.
    RouteDlg dlg(Dialog({TemplateItem(u"BUTTON", u"None", none, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 10, 120, 10),
                         TemplateItem(u"STATIC", u"When the learner...", kFirstControl + 20, SS_LEFT | WS_GROUP, 10, 24, 120, 10),
                         TemplateItem(u"BUTTON", u"Taken", taken, BS_AUTORADIOBUTTON, 10, 38, 120, 10),
                         TemplateItem(u"BUTTON", u"Passed", passed, BS_AUTORADIOBUTTON, 10, 52, 120, 10),
                         TemplateItem(u"BUTTON", u"Other", other, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 70, 120, 10),
                         TemplateItem(u"BUTTON", u"A", plainA, BS_RADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 90, 120, 10),
                         TemplateItem(u"EDIT", u"", kFirstControl + 21, WS_TABSTOP, 140, 90, 40, 12),
                         TemplateItem(u"BUTTON", u"B", plainB, BS_RADIOBUTTON, 10, 104, 120, 10),
                         TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_GROUP, 180, 130, 50, 14)}));
    RunOpen(dlg, [&](CWnd& w) {
        // Clicked first, so that the clicks in the other group have something here that they could
        // wrongly turn off.
        ClickControl(w, other);
        ClickControl(w, none);
        ClickControl(w, taken);
        EXPECT_EQ(Check(w, none), BST_UNCHECKED);
        EXPECT_EQ(Check(w, taken), BST_CHECKED);
        EXPECT_EQ(Check(w, other), BST_CHECKED) << "another group";

        // The arrows move in the group, wrapping, and choose where they land.
        struct Step {
            UINT key;
            int lands;
        } steps[] = {{VK_DOWN, passed}, {VK_DOWN, none}, {VK_UP, passed}, {VK_LEFT, taken}, {VK_RIGHT, passed}};
        // The focus starts on Taken, from the last click. Down goes to Passed, Down wraps to None,
        // Up wraps back to Passed, Left goes to Taken and Right to Passed.
        for (const Step& s : steps) {
            InputEvents::Key(w, s.key);
            ASSERT_NE(CWnd::GetFocus(), nullptr);
            EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), s.lands) << s.key;
            // All three are looked at after each key: the one landed on is on, and the one just
            // left must have gone off.
            for (int id : {none, taken, passed})
                EXPECT_EQ(Check(w, id), id == s.lands ? BST_CHECKED : BST_UNCHECKED) << s.key << " " << id;
        }
        EXPECT_EQ(Check(w, other), BST_CHECKED);

        // A radio button that is not automatic, reached by an arrow, tells
        // the dialog, which decides whether it is on; the arrows go from
        // radio button to radio button, past the other controls between.
        w.GetDlgItem(plainA)->SetFocus();
        // The edit box lies between A and B in the template, so plain dialog order would stop
        // there.
        InputEvents::Key(w, VK_DOWN);
        EXPECT_EQ(CWnd::GetFocus(), w.GetDlgItem(plainB));
        EXPECT_EQ(Check(w, plainB), BST_UNCHECKED);
    });
    // No click was sent to B, so this one comes from the arrow key. RouteDlg only counts it and
    // never checks the button, which is why B stayed off.
    EXPECT_EQ(dlg.clicks[plainB], 1);
}

// Opens a dialog of the same template owned by itself when its first
// button is clicked.
class OwnerDlg : public RouteDlg {
public:
    using RouteDlg::RouteDlg;
    // The inner dialog is a plain RouteDlg, so the same button in it opens nothing further.
    // DoModal keeps this handler, and the outer dialog's click with it, waiting until the inner
    // dialog ends.
    void OnOpen()
    {
        RouteDlg inner(Dialog(m_items), this);
        inner.DoModal();
    }
    // Must be filled before the button is clicked. Dialog takes its list by value, so opening a
    // dialog leaves this one whole.
    std::vector<DialogItemTemplate> m_items;
    DECLARE_MESSAGE_MAP()
};

// Found before the range in RouteDlg's map, so this button opens a dialog instead of adding to
// clicks.
BEGIN_MESSAGE_MAP(OwnerDlg, RouteDlg)
    ON_BN_CLICKED(kFirstControl + 1, OnOpen)
END_MESSAGE_MAP()

TEST(InputRoutesTest, KeysInAModalDialogNeverReachTheDialogBehindIt)
{
    const int notes = kFirstControl, open = kFirstControl + 1;
    const std::vector<DialogItemTemplate> items = {
        TemplateItem(u"EDIT", u"", notes, WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 10, 10, 120, 40),
        TemplateItem(u"BUTTON", u"Open", open, BS_PUSHBUTTON | WS_TABSTOP, 10, 60, 50, 14),
        TemplateItem(u"BUTTON", u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 120, 130, 50, 14),
        TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 180, 130, 50, 14)};
    OwnerDlg outer(Dialog(items));
    outer.m_items = items;
    ModalScript script;
    bool outerOpenAfterInner = false;
    // Both dialogs have the same template id, so the steps are matched in the order of opening.
    // The click on Open doesn't return until the second step has run to its end.
    script.Expect(kRoutesTemplate).Do([&](CWnd& w) {
        ClickControl(w, open);
        // Read after the inner dialog has gone. If its Esc had also reached the outer dialog, that
        // one would be closed by now.
        outerOpenAfterInner = w.IsWindowVisible() != FALSE;
    }).Press(IDCANCEL);
    script.Expect(kRoutesTemplate).Do([&](CWnd& w) {
        CWnd* edit = w.GetDlgItem(notes);
        edit->SetFocus();
        edit->SetWindowText(u"one");
        // The caret goes behind "one", so Return and the letter are added at the end.
        // ES_WANTRETURN makes Return a line break here; otherwise it would press OK and close the
        // dialog. The T key without Shift types "t".
        static_cast<CEdit*>(edit)->SetSel(3, 3);
        InputEvents::Key(w, VK_RETURN);
        InputEvents::Key(w, 'T');
        EXPECT_EQ(edit->GetWindowText(), CString(u"one\r\nt"));
        EXPECT_TRUE(w.IsWindowVisible());
        // This step has no Press: the key alone must end the dialog.
        InputEvents::Key(w, VK_ESCAPE);
    });
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_TRUE(outerOpenAfterInner);
    // Runs are listed as they end, not as they open, so the inner dialog comes first.
    ASSERT_EQ(script.Runs().size(), 2u);
    EXPECT_EQ(script.Runs()[0].result, IDCANCEL) << "the inner dialog, ended by Esc";
    EXPECT_EQ(script.Runs()[1].result, IDCANCEL) << "the outer dialog, ended by its Cancel";
}

TEST(InputRoutesTest, OneWheelTurnReachesTheWindowThatScrollsOnce)
{
    const int list = kFirstControl, button = kFirstControl + 1;
    RouteDlg dlg(Dialog({TemplateItem(u"LISTBOX", u"", list, WS_VSCROLL | WS_BORDER, 10, 10, 100, 40),
                         TemplateItem(u"BUTTON", u"Push", button, BS_PUSHBUTTON, 10, 60, 50, 14),
                         TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON, 180, 130, 50, 14)}));
    RunOpen(dlg, [&](CWnd& w) {
        auto* items = static_cast<CListBox*>(w.GetDlgItem(list));
        // Only the list with 40 rows has somewhere to scroll and keeps the turn. In the other
        // cases the turn goes on to the dialog, and exactly once, though it may pass a control on
        // the way.
        struct Case {
            const char* what;
            CWnd* under;
            int rows;      // rows in the list
            int wheels;    // turns the dialog sees
        } cases[] = {
            {"dialog", &w, 0, 1},
            {"button", w.GetDlgItem(button), 0, 1},
            {"list without anything to scroll", items, 2, 1},
            {"list that scrolls", items, 40, 0},
        };
        for (const Case& c : cases) {
            items->ResetContent();
            for (int i = 0; i < c.rows; ++i)
                items->AddString(u"row");
            // The list lays its rows out when the toolkit next gets round to it.
            QCoreApplication::processEvents();
            dlg.wheels = 0;
            // -120 is one notch towards the user, which scrolls down. The list has just been
            // refilled and stands at its top, so it can move that way.
            EXPECT_TRUE(InputEvents::Wheel(*c.under, -120));
            EXPECT_EQ(dlg.wheels, c.wheels) << c.what;
        }
    });
}

// Writes down what its boxes hold each time they tell it of a change.
class NumberDlg : public RouteDlg {
public:
    using RouteDlg::RouteDlg;
    std::vector<std::string> changes;
    // Reads the box while the notification is being handled, so the entry is what a handler would
    // find at that moment and not the text as it stands later.
    void OnChanged(UINT id) { changes.push_back(GetDlgItem(static_cast<int>(id))->GetWindowText().ToUtf8()); }
    DECLARE_MESSAGE_MAP()
};

// Takes in both edit boxes, so an unexpected change in the second one would show up in the same
// list.
BEGIN_MESSAGE_MAP(NumberDlg, RouteDlg)
    ON_CONTROL_RANGE(EN_CHANGE, kFirstControl, kFirstControl + 50, OnChanged)
END_MESSAGE_MAP()

TEST(InputRoutesTest, SpinBoxStepsByTheArrowsAndTakesATypedNumberWhenLeft)
{
    const int count = kFirstControl, spin = kFirstControl + 1, other = kFirstControl + 2;
    NumberDlg dlg(Dialog({TemplateItem(u"EDIT", u"", count, WS_TABSTOP | WS_BORDER, 10, 10, 40, 12),
                          TemplateItem(u"msctls_updown32", u"", spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT, 50, 10, 10,
                               12),
                          TemplateItem(u"EDIT", u"", other, WS_TABSTOP | WS_BORDER, 10, 40, 40, 12),
                          TemplateItem(u"BUTTON", u"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 120, 130, 50, 14),
                          TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 180, 130, 50, 14)}));
    ModalScript script;
    script.Expect(kRoutesTemplate).Do([&](CWnd& w) {
        auto* box = static_cast<CEdit*>(w.GetDlgItem(count));
        auto* arrows = static_cast<CSpinButtonCtrl*>(w.GetDlgItem(spin));
        // The spin has no style that finds its box by itself, so the two are joined here.
        // UDS_SETBUDDYINT then writes the position into the box, and UDS_ARROWKEYS lets the arrow
        // keys step it.
        arrows->SetBuddy(box);
        arrows->SetRange(1, 5);
        arrows->SetPos(2);
        box->SetFocus();
        // Setting the position has just written 2 into the box; whatever was heard of that is
        // dropped, so the steps start from an empty list.
        dlg.changes.clear();
        // Each step: keys pressed in order, what the box shows after them
        // and what the dialog heard of it so far.
        struct Step {
            const char* what;
            std::vector<UINT> keys;
            const char* shows;
            std::vector<std::string> heard;
        } steps[] = {
            {"up", {VK_UP}, "3", {"3"}},
            {"down twice, then past the bottom", {VK_DOWN, VK_DOWN, VK_DOWN}, "1", {"3", "2", "1"}},
            {"a number typed over the old one is not told key by key", {'1', '2'}, "12", {"3", "2", "1"}},
            {"leaving the box takes it, as typed", {VK_TAB}, "12", {"3", "2", "1", "12"}},
        };
        // The steps build on each other, and heard grows with them. From 2, Up gives 3; of the
        // three Downs two give 2 and 1, and the third, at the bottom of the range, changes nothing
        // and tells nothing.
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            // Selects the old number, so that the digits replace it instead of joining the 1
            // already there.
            if (s.keys.front() == '1')
                box->SetSel(0, -1);
            for (UINT key : s.keys)
                InputEvents::Key(w, key);
            EXPECT_EQ(box->GetWindowText().ToUtf8(), s.shows);
            EXPECT_EQ(dlg.changes, s.heard);
        }
        EXPECT_EQ(CWnd::GetFocus(), w.GetDlgItem(other));
        EXPECT_EQ(arrows->GetPos(), 5) << "beyond the range the spin stands at its end";

        // The arrows step from what was typed; Return takes a typed number
        // before it presses the default button.
        box->SetFocus();
        box->SetSel(0, -1);
        InputEvents::Key(w, '2');
        // The 2 has only been typed, and the spin still stands at 5 from before. Stepping up to 3
        // shows that the step starts from the text in the box.
        InputEvents::Key(w, VK_UP);
        EXPECT_EQ(box->GetWindowText(), CString(u"3"));
        dlg.changes.clear();
        box->SetSel(0, -1);
        InputEvents::Key(w, '4');
        // Typing alone tells nothing, so the "4" expected after the dialog has closed must come
        // from Return.
        EXPECT_TRUE(dlg.changes.empty());
        InputEvents::Key(w, VK_RETURN);
    });
    // The script has no Press, so Return itself has to press OK. The list still holds just the one
    // change afterwards.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.changes, (std::vector<std::string>{"4"}));
}

TEST(InputRoutesTest, KeysAfterAClickOnADisabledBoxPressNothing)
{
    const int indent = kFirstControl, tip = kFirstControl + 1, name = kFirstControl + 2;
    RouteDlg dlg(Dialog({TemplateItem(u"BUTTON", u"Indent", indent, BS_PUSHBUTTON | WS_TABSTOP, 10, 10, 50, 14),
                         TemplateItem(u"EDIT", u"", tip, WS_TABSTOP | WS_BORDER | WS_DISABLED, 10, 40, 100, 30),
                         TemplateItem(u"EDIT", u"", name, WS_TABSTOP | WS_BORDER, 10, 80, 100, 12),
                         TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 180, 130, 50, 14)}));
    RunOpen(dlg, [&](CWnd& w) {
        // Gives the focus to the push button, the state in which a stray Space would press it
        // again.
        ClickControl(w, indent);
        ASSERT_EQ(CWnd::GetFocus(), w.GetDlgItem(indent));
        // The author means to type into the greyed box.
        InputEvents::Click(*w.GetDlgItem(tip));
        // A disabled box can't take the focus. Space is the telling key, because a push button
        // that still had the focus would take it as a click.
        InputEvents::Key(w, VK_SPACE);
        InputEvents::Key(w, 'A');
        EXPECT_TRUE(w.IsWindowVisible());
        // A box the author then chooses takes the keys as ever.
        ClickControl(w, name);
        InputEvents::Key(w, 'A');
        EXPECT_EQ(w.GetDlgItem(name)->GetWindowText(), CString(u"a"));
    });
    // The one click is the one at the start; a Space that got through would make it 2.
    EXPECT_EQ(dlg.clicks[indent], 1) << "the space typed for the greyed box pressed the button";
}

TEST(InputRoutesTest, ArrowsGoFromButtonToButtonNeverIntoABoxBetween)
{
    const int keyA = kFirstControl, feedbackA = kFirstControl + 1, keyB = kFirstControl + 2, feedbackB = kFirstControl + 3;
    RouteDlg dlg(Dialog({TemplateItem(u"BUTTON", u"A", keyA, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 10, 10, 40, 10),
                         TemplateItem(u"EDIT", u"", feedbackA, WS_TABSTOP | WS_BORDER, 60, 10, 100, 12),
                         TemplateItem(u"BUTTON", u"B", keyB, BS_AUTOCHECKBOX | WS_TABSTOP, 10, 30, 40, 10),
                         TemplateItem(u"EDIT", u"", feedbackB, WS_TABSTOP | WS_BORDER, 60, 30, 100, 12),
                         TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 180, 130, 50, 14)}));
    RunOpen(dlg, [&](CWnd& w) {
        w.GetDlgItem(keyA)->SetFocus();
        std::vector<int> lands;
        // A starts the group and Cancel starts the next, so the arrows have only A and B to go
        // between, each followed by an edit box. From A, Down goes to B, Down wraps to A, and Up
        // wraps back to B.
        for (UINT key : {VK_DOWN, VK_DOWN, VK_UP}) {
            InputEvents::Key(w, key);
            lands.push_back(CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
        }
        EXPECT_EQ(lands, (std::vector<int>{keyB, keyA, keyB}));
    });
}

// Tells of each entry the parent hears chosen from a list.
class ListDlg : public RouteDlg {
public:
    using RouteDlg::RouteDlg;
    std::vector<int> heard;
    // Asks the list for its choice during the notification, so each entry that was chosen even for
    // a moment is written down.
    void OnSelChange(UINT id) { heard.push_back(static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id)))->GetCurSel()); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListDlg, RouteDlg)
    ON_CONTROL_RANGE(CBN_SELCHANGE, kFirstControl, kFirstControl + 50, OnSelChange)
END_MESSAGE_MAP()

// A busy machine answers a click late: a release later than the
// double-click time after the press closes the list it opened. The entry
// picked is still the only one the parent hears chosen, as when a person
// opens the list again rather than arrow through it closed.
TEST(InputRoutesTest, AnEntryPickedFromADropDownListIsTheOnlyOneChosen)
{
    const int kinds = kFirstControl;
    // The interval is a setting of the whole application. It is kept here and put back right after
    // the pick, so that other tests don't run with it changed.
    const int usual = QApplication::doubleClickInterval();
    // The double-click time in milliseconds: a click takes far less than
    // a minute, and more than none.
    const struct {
        const char* what;
        int interval;
    } cases[] = {{"a quick click", 60000}, {"a slow click", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ListDlg dlg(Dialog({TemplateItem(u"COMBOBOX", u"", kinds, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 10, 10, 100, 120),
                            TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 180, 130, 50, 14)}));
        RunOpen(dlg, [&](CWnd& w) {
            auto* list = static_cast<CComboBox*>(w.GetDlgItem(kinds));
            for (const char16_t* kind : {u"one", u"two", u"three", u"four", u"five", u"six", u"seven", u"eight", u"nine"})
                list->AddString(kind);
            // The pick goes from index 1 to index 7, with 2 to 6 between them. An arrow key on the
            // closed list would choose those one by one, and the parent would hear of each.
            list->SetCurSel(1);
            QApplication::setDoubleClickInterval(c.interval);
            UserInput::Pick(*list, 7);
            QApplication::setDoubleClickInterval(usual);
            EXPECT_EQ(list->GetCurSel(), 7);
            EXPECT_TRUE(w.IsWindowVisible()) << "Return went to the list, not to the dialog";
        });
        // Guards the call to back, which needs at least one entry.
        ASSERT_FALSE(dlg.heard.empty());
        EXPECT_EQ(dlg.heard.back(), 7);
        // The entry chosen at the start may be told again while the list opens and closes; an
        // index from between may not.
        for (int entry : dlg.heard)
            EXPECT_TRUE(entry == 1 || entry == 7) << "heard chosen on the way: " << entry;
    }
}

TEST(InputRoutesTest, TabFollowsAPlaceGivenInTheTabOrder)
{
    const int a = kFirstControl, b = kFirstControl + 1, c = kFirstControl + 2;
    RouteDlg dlg(Dialog({TemplateItem(u"EDIT", u"", a, WS_TABSTOP, 10, 10, 100, 12),
                         TemplateItem(u"EDIT", u"", b, WS_TABSTOP, 10, 30, 100, 12),
                         TemplateItem(u"EDIT", u"", c, WS_TABSTOP, 10, 50, 100, 12),
                         TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 180, 130, 50, 14)}));
    RunOpen(dlg, [&](CWnd& w) {
        // The made order a, b, c, Cancel becomes a, c, b, Cancel. With nullptr Cancel follows no
        // control; whether it then stands first or last, the round from a is the same: c, b,
        // Cancel, a.
        w.GetDlgItem(c)->PlaceInTabOrderAfter(w.GetDlgItem(a));
        w.GetDlgItem(IDCANCEL)->PlaceInTabOrderAfter(nullptr);
        w.GetDlgItem(a)->SetFocus();
        std::vector<int> walk;
        // Four steps over four stops lead back to a, so the list shows that none was missed or
        // visited twice.
        for (int i = 0; i < 4; ++i) {
            InputEvents::Key(w, VK_TAB);
            walk.push_back(CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
        }
        EXPECT_EQ(walk, (std::vector<int>{c, b, IDCANCEL, a}));
    });
}

} // namespace
