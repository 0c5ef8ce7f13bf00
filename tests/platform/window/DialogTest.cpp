// Dialogs from run-time templates driven through the modal dispatcher:
// dialog units, the keys and the close box, and the script's failures.

#include "support/DialogItemKit.h"

#include "platform/core/MessageBox.h"
#include "platform/window/Button.h"
#include "platform/window/Dialog.h"
#include "platform/window/Edit.h"
#include "platform/window/ModalDispatcher.h"
#include "support/platform/InputEvents.h"

#include <gtest/gtest.h>

namespace {

// Builds dialogs from templates put together in memory and runs them modally while a script plays
// the user. A test creates the dialog object and a script, queues answers under the template's id,
// and then calls DoModal, which plays them and returns the result the dialog ended with. The
// window is gone once DoModal returns, so controls are examined inside a Do step, and whatever
// must outlast the window is kept in members of the dialog object or in captured locals. Answers
// have to be queued before DoModal, because a dialog that finds none throws.
constexpr UINT kSmallTemplate = 9001;
constexpr UINT kName = 1001;
constexpr UINT kNotes = 1002;
constexpr UINT kApply = 1003;
constexpr UINT kSmallHidden = 1004;

// Positions and sizes are in dialog units, not pixels. The order of the items matters: the tests
// expect kName as the first child window and kNotes right after it.
DialogTemplate SmallDialog()
{
    DialogTemplate t;
    t.id = kSmallTemplate;
    t.cx = 200;
    t.cy = 100;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = u"Small";
    t.items = {
        TemplateItem(u"EDIT", u"", kName, WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 100, 12),
        TemplateItem(u"EDIT", u"", kNotes, WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 10, 26, 100, 30),
        TemplateItem(u"BUTTON", u"Apply", kApply, WS_TABSTOP | BS_PUSHBUTTON, 120, 10, 50, 14),
        TemplateItem(u"BUTTON", u"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 120, 60, 50, 14),
        TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 120, 78, 50, 14),
        TemplateItem(u"BUTTON", u"Hidden", kSmallHidden, BS_PUSHBUTTON, 10, 78, 50, 14),
    };
    // Hides whichever item is last, so the hidden button has to stay at the end of the list; an
    // item added behind it would be hidden in its place.
    t.items.back().style &= ~WS_VISIBLE;
    return t;
}

class SmallDlg : public CDialog {
public:
    explicit SmallDlg(const DialogTemplate& t = SmallDialog()) { InitModalIndirect(t); }
    CString name;
    int applied = 0;
    bool initialised = false;
    // The flag is set after the base class has run, and a test reads it after DoModal to see that
    // initialisation took place. Returning TRUE leaves the initial focus to the dialog manager.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        initialised = true;
        return TRUE;
    }
    // Copies the name out before the base class ends the dialog, since the edit control no longer
    // exists when DoModal returns. Cancelling does not come through here, so name then stays
    // empty.
    void OnOK() override
    {
        GetDlgItemText(kName, name);
        CDialog::OnOK();
    }
    void OnApply() { ++applied; }
    DECLARE_MESSAGE_MAP()
};

// Maps just the Apply click; OK reaches the class through the virtual OnOK, and other commands
// fall through to CDialog's own map.
BEGIN_MESSAGE_MAP(SmallDlg, CDialog)
    ON_BN_CLICKED(kApply, OnApply)
END_MESSAGE_MAP()

TEST(DialogUnitsTest, FixedBaseUnitsSixByThirteen)
{
    // The results round to the nearest pixel: x is (dlu * 6 + 2) / 4 and y is (dlu * 13 + 4) / 8
    // in whole numbers. For 4 units y is 56 / 8 = 7, the exact 6.5 rounded up; for 3 units it is
    // 43 / 8 = 5, the exact 4.875 rounded.
    struct Case {
        int dlu, px, py;
    } cases[] = {{0, 0, 0}, {4, 6, 7}, {8, 12, 13}, {100, 150, 163}, {1, 2, 2}, {3, 5, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(DialogUnitsToPixelsX(c.dlu), c.px) << c.dlu;
        EXPECT_EQ(DialogUnitsToPixelsY(c.dlu), c.py) << c.dlu;
    }
}

TEST(DialogTest, TemplateControlsSitAtConvertedPositionsInTemplateOrder)
{
    SmallDlg dlg;
    ModalScript script;
    // Do runs its function while the dialog is open, the one time its controls can be measured.
    // The Press queued behind it then closes the dialog and lets DoModal return.
    script.Expect(kSmallTemplate).Do([](CWnd& w) {
        CRect r;
        w.GetClientRect(&r);
        // The template's 200 x 100 units become 200 * 6 / 4 = 300 and 100 * 13 / 8 = 162.5,
        // rounded to 163. This is the client area, so caption and frame come on top of it.
        EXPECT_EQ(r, CRect(0, 0, 300, 163));
        CWnd* apply = w.GetDlgItem(kApply);
        // A failed ASSERT returns from the lambda alone, not from the test; it keeps the lines
        // below from using a null pointer, and the queued Cancel can still end the dialog.
        ASSERT_NE(apply, nullptr);
        apply->GetWindowRect(&r);
        w.ScreenToClient(&r);
        // Apply sits at (120, 10) with size 50 x 14 units: left 180, top 16 from 16.25, right 180
        // + 75 = 255, bottom 16 + 23 = 39. GetWindowRect gives screen coordinates, hence the
        // conversion before comparing.
        EXPECT_EQ(r, CRect(180, 16, 255, 39));
        // The window order under the dialog follows the template, and tabbing between controls
        // depends on that order.
        EXPECT_EQ(w.GetWindow(GW_CHILD), w.GetDlgItem(kName));
        EXPECT_EQ(w.GetDlgItem(kName)->GetWindow(GW_HWNDNEXT), w.GetDlgItem(kNotes));
        EXPECT_NE(dynamic_cast<CButton*>(apply), nullptr);
        EXPECT_EQ(w.GetWindowText(), CString(u"Small"));
    }).Press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.initialised);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(script.Pending(), 0u);
}

TEST(DialogTest, ScriptTypesPressesAndTheDialogSeesIt)
{
    SmallDlg dlg;
    ModalScript script;
    // Apply leaves the dialog open, so it can be pressed twice in one answer; the OK at the end is
    // what lets DoModal return.
    script.Expect(kSmallTemplate).SetText(kName, u"Ada").Press(kApply).Press(kApply).Press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.name, CString(u"Ada"));
    EXPECT_EQ(dlg.applied, 2);
    // An ASSERT, because the lines below index the first run and would read past an empty list.
    ASSERT_EQ(script.Runs().size(), 1u);
    EXPECT_EQ(script.Runs()[0].result, IDOK);
    EXPECT_EQ(script.Runs()[0].caption, CString(u"Small"));
}

TEST(DialogTest, KeysAndCloseBoxFollowTheDialogRules)
{
    // Where the key is not meant to close the dialog, a Cancel follows it. IDCANCEL then proves
    // that the key did not reach the default button, which would have ended the dialog with IDOK
    // first.
    struct Case {
        const char* what;
        std::function<void(ModalScript::Answer&)> act;
        INT_PTR result;
        int applied;
    } cases[] = {
        {"Escape cancels", [](ModalScript::Answer& a) { a.Key(VK_ESCAPE); }, IDCANCEL, 0},
        {"close box cancels", [](ModalScript::Answer& a) { a.Close(); }, IDCANCEL, 0},
        {"Enter in a one-line edit presses the default button",
         [](ModalScript::Answer& a) { a.Do([](CWnd& w) { w.GetDlgItem(kName)->SetFocus(); }).Key(VK_RETURN); }, IDOK, 0},
        {"Enter on a focused push button presses that button",
         [](ModalScript::Answer& a) {
             // Return here presses Apply and not OK, because a focused push button takes over as
             // the default; the count of 1 shows that the click arrived.
             a.Do([](CWnd& w) { w.GetDlgItem(kApply)->SetFocus(); }).Key(VK_RETURN).Press(IDCANCEL);
         },
         IDCANCEL, 1},
        {"Enter in a multi-line edit that wants it is not the dialog's",
         [](ModalScript::Answer& a) { a.Do([](CWnd& w) { w.GetDlgItem(kNotes)->SetFocus(); }).Key(VK_RETURN).Press(IDCANCEL); },
         IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        // Dialog and script are made anew for each row, so neither the click count nor a leftover
        // answer carries over to the next.
        SmallDlg dlg;
        ModalScript script;
        c.act(script.Expect(kSmallTemplate));
        EXPECT_EQ(dlg.DoModal(), c.result) << c.what;
        EXPECT_EQ(dlg.applied, c.applied) << c.what;
    }
}

constexpr UINT kKeysTemplate = 9003;
constexpr UINT kPlainNotes = 1005;
constexpr UINT kChoice = 1006;

// A labelled one-line box, a multi-line box that wants Return, one that
// leaves Return to the default button, a combo box's field, and buttons
// with access keys.
DialogTemplate KeysDialog()
{
    // Takes over the size, style and caption of the small dialog and replaces the id and the whole
    // item list, so the hidden button is not part of this one.
    DialogTemplate t = SmallDialog();
    t.id = kKeysTemplate;
    // The label must stand directly before the kName box, since a label's access key moves the
    // focus to the next control that can take it. The access keys are N and A; the rows that test
    // Alt with no access key must avoid both.
    t.items = {
        TemplateItem(u"STATIC", u"&Name:", IDC_STATIC, 0, 10, 2, 40, 8),
        TemplateItem(u"EDIT", u"", kName, WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 100, 12),
        TemplateItem(u"EDIT", u"", kNotes, WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN, 10, 26, 100, 30),
        TemplateItem(u"EDIT", u"", kPlainNotes, WS_TABSTOP | ES_MULTILINE, 10, 60, 100, 30),
        TemplateItem(u"COMBOBOX", u"", kChoice, WS_TABSTOP | CBS_DROPDOWN, 10, 94, 100, 40),
        TemplateItem(u"BUTTON", u"&Apply", kApply, WS_TABSTOP | BS_PUSHBUTTON, 120, 10, 50, 14),
        TemplateItem(u"BUTTON", u"OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 120, 60, 50, 14),
        TemplateItem(u"BUTTON", u"Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 120, 78, 50, 14),
    };
    return t;
}

// Keys pressed in each kind of text box: Return is the box's where it
// wants it and the default button's elsewhere, Shift+Return too; Ctrl+Return
// makes a new line in every multi-line box; Alt with an access key acts
// (a button is pressed, a label's box gets the focus) and types nothing;
// Alt with any other letter or digit types nothing and presses nothing.
TEST(DialogTest, KeysInTextBoxes)
{
    struct Case {
        const char* what;
        UINT box;
        UINT key;
        BYTE modifiers;
        const char* text;  // the box's text after the key
        INT_PTR result;    // IDOK when the key ended the dialog
        int applied;
        UINT focusAfter;
    } cases[] = {
        {"Return in a one-line box", kName, VK_RETURN, 0, "x", IDOK, 0, kName},
        {"Return where the box wants it", kNotes, VK_RETURN, 0, "x\r\n", IDCANCEL, 0, kNotes},
        {"Return where the box leaves it", kPlainNotes, VK_RETURN, 0, "x", IDOK, 0, kPlainNotes},
        {"Shift+Return where the box leaves it", kPlainNotes, VK_RETURN, FSHIFT, "x", IDOK, 0, kPlainNotes},
        {"Ctrl+Return where the box leaves Return", kPlainNotes, VK_RETURN, FCONTROL, "x\r\n", IDCANCEL, 0,
         kPlainNotes},
        {"Ctrl+Return where the box wants Return", kNotes, VK_RETURN, FCONTROL, "x\r\n", IDCANCEL, 0, kNotes},
        {"Ctrl+Return in a one-line box", kName, VK_RETURN, FCONTROL, "x", IDOK, 0, kName},
        {"Alt and a button's access key", kPlainNotes, 'A', FALT, "x", IDCANCEL, 1, kPlainNotes},
        {"Alt and a label's access key", kNotes, 'N', FALT, "x", IDCANCEL, 0, kName},
        {"Alt and no access key, one-line", kName, 'Q', FALT, "x", IDCANCEL, 0, kName},
        {"Alt and no access key, multi-line", kNotes, 'F', FALT, "x", IDCANCEL, 0, kNotes},
        {"Alt and a digit", kPlainNotes, '7', FALT, "x", IDCANCEL, 0, kPlainNotes},
        {"Alt+Shift and no access key", kName, 'E', FALT | FSHIFT, "x", IDCANCEL, 0, kName},
        {"Alt and no access key in a combo box's field", kChoice, 'Q', FALT, "x", IDCANCEL, 0, kChoice},
        {"a letter in a combo box's field", kChoice, 'Q', 0, "xq", IDCANCEL, 0, kChoice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallDlg dlg(KeysDialog());
        CString text;
        UINT focus = 0;
        ModalScript script;
        // Keeps a reference to the answer so that a further step can be added below, depending on
        // the row.
        ModalScript::Answer& answer = script.Expect(kKeysTemplate).Do([&](CWnd& w) {
            CWnd* box = w.GetDlgItem(static_cast<int>(c.box));
            box->SetWindowText(u"x");
            box->SetFocus();
            // Puts the caret behind the "x" with nothing selected, so that typed input is added
            // and does not replace it: Return gives "x\r\n" in a box that accepts it.
            box->SendMessage(EM_SETSEL, 1, 1);
            InputEvents::KeyWith(w, c.key, c.modifiers);
            // Text and focus are read in the same step as the key. In the IDOK rows the key has
            // already ended the dialog, yet its controls must still answer here, before the window
            // goes away.
            box->GetWindowText(text);
            // Without a focused window the id becomes 0, which matches no row. For the combo box
            // the expected id is that of the box itself.
            focus = CWnd::GetFocus() ? static_cast<UINT>(CWnd::GetFocus()->GetDlgCtrlID()) : 0;
        });
        // Rows expecting IDOK get no further answer: if their key fails to close the dialog, the
        // script runs out and DoModal throws instead of hanging.
        if (c.result == IDCANCEL)
            answer.Press(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(text.ToUtf8(), c.text);
        EXPECT_EQ(dlg.applied, c.applied);
        EXPECT_EQ(focus, c.focusAfter);
    }
}

// OK is the default button and is disabled before Return is sent. Had Return still triggered it,
// the result would be IDOK and not the IDCANCEL of the later press.
TEST(DialogTest, EnterWithDisabledDefaultButtonDoesNothing)
{
    SmallDlg dlg;
    ModalScript script;
    script.Expect(kSmallTemplate)
        .Do([](CWnd& w) { w.GetDlgItem(IDOK)->EnableWindow(FALSE); })
        .Key(VK_RETURN)
        .Press(IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(DialogTest, ScriptFailuresAreLoud)
{
    {
        SmallDlg dlg;
        EXPECT_THROW(dlg.DoModal(), ModalScriptError) << "no script on the off-screen display";
        // The exception must not leave the window behind: the handle is null although the dialog
        // was not ended by any button.
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
    {
        SmallDlg dlg;
        ModalScript script;
        EXPECT_THROW(dlg.DoModal(), ModalScriptError) << "script without answers";
    }
    {
        SmallDlg dlg;
        ModalScript script;
        // Expects id 9002, which no template here uses, so the dialog that opens does not match
        // the queued answer.
        script.Expect(kSmallTemplate + 1).Press(IDOK);
        EXPECT_THROW(dlg.DoModal(), ModalScriptError) << "another dialog expected";
    }
    {
        SmallDlg dlg;
        ModalScript script;
        // Typing text closes nothing, so the answer is used up with the dialog still open; that
        // has to throw, or the modal loop would wait forever.
        script.Expect(kSmallTemplate).SetText(kName, u"x");
        EXPECT_THROW(dlg.DoModal(), ModalScriptError) << "left open";
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
    {
        SmallDlg dlg;
        ModalScript script;
        script.Expect(kSmallTemplate).Press(kSmallHidden);
        EXPECT_THROW(dlg.DoModal(), ModalScriptError) << "a hidden button cannot be pressed";
    }
    {
        SmallDlg dlg;
        ModalScript script;
        script.Expect(kSmallTemplate).SetText(4242, u"x");
        EXPECT_THROW(dlg.DoModal(), ModalScriptError) << "no such control";
    }
}

class OuterDlg : public SmallDlg {
public:
    INT_PTR inner = 0;
    CString innerName;
    // Runs a second modal dialog from within the click handler of the first, so two modal loops
    // are nested. The inner object outlives its window, and its name, stored by OnOK, can be read
    // afterwards.
    void OnApplyOpen()
    {
        SmallDlg nested;
        inner = nested.DoModal();
        innerName = nested.name;
    }
    DECLARE_MESSAGE_MAP()
};

// The derived map is searched before the base map, so this entry replaces SmallDlg's handler for
// the same button; that is why applied stays 0 in the test.
BEGIN_MESSAGE_MAP(OuterDlg, SmallDlg)
    ON_BN_CLICKED(kApply, OnApplyOpen)
END_MESSAGE_MAP()

TEST(DialogTest, NestedRunsAreAnsweredInOrder)
{
    OuterDlg dlg;
    ModalScript script;
    // The outer dialog's Apply opens the inner one, whose answer comes next.
    script.Expect(kSmallTemplate).Press(kApply).Press(IDOK);
    // Both dialogs carry the same template id, so just the order of the Expect calls tells them
    // apart; this answer is used while the outer dialog's Apply press is still in progress.
    script.Expect(kSmallTemplate).SetText(kName, u"inner").Press(IDOK);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.inner, IDOK);
    EXPECT_EQ(dlg.innerName, CString(u"inner"));
    EXPECT_EQ(dlg.applied, 0);
    EXPECT_EQ(script.Runs().size(), 2u);
}

} // namespace
