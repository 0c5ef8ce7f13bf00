// Controls: which changes notify the parent and which stay silent, list
// searches, spin steps through a buddy, tab and tree selection vetoes, and
// binding an object to a template control.

#include "platform/richedit/RichEditCtrl.h"
#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Dialog.h"
#include "platform/window/Edit.h"
#include "platform/window/ListBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ProgressCtrl.h"
#include "platform/window/SpinButtonCtrl.h"
#include "platform/window/TabCtrl.h"
#include "platform/window/TreeCtrl.h"

#include "platform/window/WndImpl.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A parent that writes down every notification it hears.
class ControlsParent : public CWnd {
public:
    // Entries stand in order of arrival as "cmd id code", "notify id code" or "vscroll code
    // position". Tests compare the whole list, so a notification too many fails as surely as a
    // missing one.
    std::vector<std::string> heard;
    LRESULT vetoCode = 0;
    // The notification code that gets vetoCode as its answer. Both stay set until a test changes
    // them, so a refusal also applies to later steps of the same test.
    UINT veto = 0;

protected:
    BOOL OnCommand(WPARAM wp, LPARAM) override
    {
        // WM_COMMAND packs the control's id in the low word and its notification code in the high
        // word.
        heard.push_back("cmd " + std::to_string(LOWORD(static_cast<DWORD>(wp))) + " " +
                        std::to_string(HIWORD(static_cast<DWORD>(wp))));
        return TRUE;
    }
    BOOL OnNotify(WPARAM, LPARAM lp, LRESULT* result) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lp);
        // Codes of the common controls are negative numbers kept in an unsigned field. The cast to
        // int gives them their short signed form, and Notify() makes the same cast so the strings
        // match.
        heard.push_back("notify " + std::to_string(hdr->idFrom) + " " + std::to_string(static_cast<int>(hdr->code)));
        // Other notifications leave the result as the sender prepared it, even though TRUE reports
        // them as handled.
        if (hdr->code == veto)
            *result = vetoCode;
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        // The scroll is only noted here and still goes on to CWnd. The low word is the scroll
        // code, the high word the position.
        if (message == WM_VSCROLL)
            heard.push_back("vscroll " + std::to_string(LOWORD(static_cast<DWORD>(wp))) + " " +
                            std::to_string(HIWORD(static_cast<DWORD>(wp))));
        return CWnd::WindowProc(message, wp, lp);
    }
};

// Builds the expected entry for OnCommand. The two formats must stay the same character for
// character, or every comparison of lists fails.
std::string ControlCmd(int id, UINT code) { return "cmd " + std::to_string(id) + " " + std::to_string(code); }
std::string Notify(int id, UINT code) { return "notify " + std::to_string(id) + " " + std::to_string(static_cast<int>(code)); }

// The parent is a member of the fixture while the controls are locals of the test bodies, so the
// controls are destroyed first and never outlive their parent.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(parent.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 400, 300), nullptr, 0)); }
    ControlsParent parent;
};

TEST_F(ControlsTest, EditTellsEveryTextChangeButNotItsFirstText)
{
    CEdit edit;
    ASSERT_TRUE(edit.CreateEx(0, u"EDIT", u"first", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 7));
    EXPECT_TRUE(parent.heard.empty());
    // A text set by call does send EN_CHANGE, yet it does not count as an edit by the user:
    // GetModify stays false.
    edit.SetWindowText(u"second");
    EXPECT_EQ(parent.heard, std::vector<std::string>{ControlCmd(7, EN_CHANGE)});
    EXPECT_EQ(edit.GetWindowText(), CString(u"second"));
    EXPECT_FALSE(edit.GetModify());
    edit.SetFocus();
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 50), &parent, 8));
    // When the focus moves, the control losing it reports before the one gaining it, so 7's
    // EN_KILLFOCUS precedes 8's EN_SETFOCUS.
    other.SetFocus();
    EXPECT_EQ(parent.heard, (std::vector<std::string>{ControlCmd(7, EN_CHANGE), ControlCmd(7, EN_SETFOCUS), ControlCmd(7, EN_KILLFOCUS), ControlCmd(8, EN_SETFOCUS)}));
}

TEST_F(ControlsTest, MultiLineEditReadsLineBreaksAsCrLfAndKeepsItsLimit)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 100, 60), &parent, 7));
    edit.SetWindowText(u"one\r\ntwo");
    EXPECT_EQ(edit.GetWindowText(), CString(u"one\r\ntwo"));
    EXPECT_EQ(edit.GetLineCount(), 2);
    // The end of a selection is exclusive: 0 to 3 covers "one" and stops before the CR, so the
    // replacement leaves the line break alone.
    edit.SetSel(0, 3);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    edit.ReplaceSel(u"ONE");
    EXPECT_EQ(edit.GetWindowText(), CString(u"ONE\r\ntwo"));
}

TEST_F(ControlsTest, MultiLineEditPositionsCountCrLfAsTwoCharacters)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL, CRect(0, 0, 200, 60), &parent, 7));
    // Positions: alpha 0 to 4, CR LF 5 and 6, beta 7 to 10, CR LF 11 and 12, the empty line's CR
    // LF 13 and 14, gamma from 15 and delta from 21. Counting a break as one character would put
    // beta at 6.
    const CString text(u"alpha\r\nbeta\r\n\r\ngamma delta");
    edit.SetWindowText(text);
    // Each word selected at its place in the window text reads back the same
    // span and replaces exactly those characters.
    struct Case {
        const char16_t* word;
        int line;
    } cases[] = {{u"alpha", 0}, {u"beta", 1}, {u"gamma", 3}, {u"delta", 3}};
    for (const Case& c : cases) {
        const int at = text.Find(c.word);
        const int length = CString(c.word).GetLength();
        edit.SetSel(at, at + length);
        int start = -1, end = -1;
        edit.GetSel(start, end);
        EXPECT_EQ(start, at) << CString(c.word).ToUtf8();
        EXPECT_EQ(end, at + length) << CString(c.word).ToUtf8();
        EXPECT_EQ(edit.LineFromChar(at), c.line) << CString(c.word).ToUtf8();
        // Without an argument the line of the current selection is meant, so this check depends on
        // the SetSel above.
        EXPECT_EQ(edit.LineFromChar(), c.line) << CString(c.word).ToUtf8();
    }
    EXPECT_EQ(edit.LineIndex(1), 7);
    EXPECT_EQ(edit.LineIndex(3), 15);
    EXPECT_EQ(edit.LineIndex(4), -1);
    // A position between CR and LF falls at the end of its line.
    edit.SetSel(6, 6);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 5);
    edit.SetSel(text.Find(u"beta"), text.Find(u"beta") + 4);
    // The replacement brings a line break of its own, which turns four lines into five.
    edit.ReplaceSel(u"BETA\r\nTWO");
    EXPECT_EQ(edit.GetWindowText(), CString(u"alpha\r\nBETA\r\nTWO\r\n\r\ngamma delta"));
    EXPECT_EQ(edit.GetLineCount(), 5);
}

TEST_F(ControlsTest, MultiLineEditScrollsByLinesAndUndoesOnlyUndoableChanges)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, CRect(0, 0, 200, 60), &parent, 7));
    CString text;
    // Forty lines in a control 60 high leave enough to scroll through that a first visible line of
    // 12 is not held back by the end of the text.
    for (int i = 0; i < 40; ++i)
        text += CString(u"line\r\n");
    edit.SetWindowText(text);
    // Lets events posted by the new text be handled before scroll positions are read.
    QApplication::processEvents();
    EXPECT_EQ(edit.GetFirstVisibleLine(), 0);
    EXPECT_TRUE(edit.LineScroll(12));
    EXPECT_EQ(edit.GetFirstVisibleLine(), 12);
    // LineScroll moves relative to the present position: 0 + 12 gives 12, then 12 - 5 gives 7.
    EXPECT_TRUE(edit.LineScroll(-5));
    EXPECT_EQ(edit.GetFirstVisibleLine(), 7);

    // Setting the whole text leaves nothing to undo, so only the replacements below can change
    // this answer.
    EXPECT_FALSE(edit.CanUndo());
    edit.SetSel(0, 4);
    // The second argument makes the replacement undoable. Undoing it restores the text and tells
    // the parent with a single EN_CHANGE.
    edit.ReplaceSel(u"LINE", TRUE);
    EXPECT_TRUE(edit.CanUndo());
    parent.heard.clear();
    EXPECT_TRUE(edit.Undo());
    EXPECT_EQ(edit.GetWindowText(), text);
    EXPECT_EQ(parent.heard, std::vector<std::string>{ControlCmd(7, EN_CHANGE)});
    edit.SetSel(0, 4);
    edit.ReplaceSel(u"LINE", TRUE);
    // "LINE" and its CR LF take positions 0 to 5, so 6 to 10 selects the word of the second line.
    edit.SetSel(6, 10);
    // A replacement without the flag also discards the undoable one before it, so Undo fails and
    // both new words stay.
    edit.ReplaceSel(u"next");
    EXPECT_FALSE(edit.CanUndo());
    EXPECT_FALSE(edit.Undo());
    EXPECT_EQ(edit.GetWindowText().Left(12), CString(u"LINE\r\nnext\r\n"));
}

TEST_F(ControlsTest, ScrollStylesGiveBarsToPlainWindowsOnlyNeverOverAControl)
{
    // Templates give combo boxes WS_VSCROLL for their drop-down list; a bar
    // laid over the field hid its arrow.
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(0, 0, 100, 120), &parent, 9));
    // Without ES_MULTILINE this is a single-line field, which gets no bar from WS_VSCROLL either.
    CEdit line;
    ASSERT_TRUE(line.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 130, 100, 150), &parent, 10));
    CWnd plain;
    ASSERT_TRUE(plain.Create(u"Host", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, CRect(0, 160, 100, 260), &parent, 11));
    for (CWnd* control : {static_cast<CWnd*>(&combo), static_cast<CWnd*>(&line)})
        EXPECT_TRUE(control->GetImpl()->scrollBars[0] == nullptr && control->GetImpl()->scrollBars[1] == nullptr);
    // Both styles were given, so both slots are filled. This is the counterpart that shows the
    // null checks above are not met by every window.
    EXPECT_NE(plain.GetImpl()->scrollBars[0], nullptr);
    EXPECT_NE(plain.GetImpl()->scrollBars[1], nullptr);
}

TEST_F(ControlsTest, ComboSelectionByCallIsSilentAndSearchesIgnoreCase)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, CRect(0, 0, 100, 120), &parent, 9));
    // CBS_SORT places the strings as Apple 0, apricot 1, banana 2 and pear 3, whatever the order
    // they are added in. The indexes below rely on this.
    for (const char16_t* t : {u"pear", u"Apple", u"banana", u"apricot"})
        combo.AddString(t);
    CString text;
    combo.GetLBText(0, text);
    EXPECT_EQ(text, CString(u"Apple"));
    combo.GetLBText(1, text);
    EXPECT_EQ(text, CString(u"apricot"));
    // Adding strings selects none of them.
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    // A search starts at the entry following "after" and wraps round. "ap" after 0 finds apricot
    // at 1, while "ap" after 1 passes banana and pear and comes back to Apple at 0. The exact
    // search needs the whole string, so "ban" finds nothing.
    struct Case {
        int after;
        const char16_t* text;
        bool exact;
        int found;
    } cases[] = {
        {-1, u"AP", false, 0}, {0, u"ap", false, 1}, {1, u"ap", false, 0}, {-1, u"BANANA", true, 2}, {-1, u"ban", true, CB_ERR}, {-1, u"kiwi", false, CB_ERR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.exact ? combo.FindStringExact(c.after, c.text) : combo.FindString(c.after, c.text), c.found) << c.after;
    combo.SetCurSel(2);
    combo.SetItemData(2, 42);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetItemData(2), 42u);
    EXPECT_EQ(combo.GetWindowText(), CString(u"banana"));
    EXPECT_TRUE(parent.heard.empty());
    EXPECT_EQ(combo.DeleteString(9), CB_ERR);
}

// A hub of commands titles its drop-down list: the title shows while no
// entry is chosen.
TEST_F(ControlsTest, DropDownListShowsItsTextWhileNothingIsChosen)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 100, 120), &parent, 9));
    combo.AddString(u"Fonts");
    combo.SetWindowText(u"Course settings");
    // The cast is unchecked: it holds only while the backend of a combo box is a QComboBox.
    auto* box = static_cast<QComboBox*>(combo.GetImpl()->backend->Widget());
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(box->placeholderText(), QStringLiteral("Course settings"));
    combo.SetCurSel(0);
    EXPECT_EQ(combo.GetWindowText(), CString(u"Fonts"));
    // Taking the choice back has to return the box to index -1, the state in which Qt shows the
    // placeholder.
    combo.SetCurSel(-1);
    EXPECT_EQ(box->currentIndex(), -1);
}

// A site box with a list: what the person types stays as typed; no entry
// of the list is put or completed into the field.
TEST_F(ControlsTest, AnEditableComboKeepsWhatIsTyped)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 100, 120), &parent, 9));
    // The entry begins with "12", so both keys typed below match it, and any completion would show
    // up as extra text in the field.
    combo.AddString(u"127.0.0.1");
    auto* box = static_cast<QComboBox*>(combo.GetImpl()->backend->Widget());
    ASSERT_NE(box->lineEdit(), nullptr);
    box->lineEdit()->setFocus();
    for (const char* key : {"1", "2"}) {
        // For digits the character code equals the Qt key code. The last argument is the text that
        // the line edit inserts.
        QKeyEvent press(QEvent::KeyPress, key[0], Qt::NoModifier, QString::fromLatin1(key));
        QApplication::sendEvent(box->lineEdit(), &press);
    }
    EXPECT_EQ(combo.GetWindowText(), CString(u"12"));
}

TEST_F(ControlsTest, ListBoxNotifiesOnlyWithNotifyStyleAndNotForCalls)
{
    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 100, 100), &parent, 10));
    list.AddString(u"one");
    list.AddString(u"two");
    // Inserting at 0 moves the others down, giving zero, one, two, so index 1 is "one".
    list.InsertString(0, u"zero");
    list.SetCurSel(1);
    EXPECT_EQ(list.GetCurSel(), 1);
    CString t;
    list.GetText(1, t);
    EXPECT_EQ(t, CString(u"one"));
    EXPECT_TRUE(parent.heard.empty());
    EXPECT_EQ(list.GetText(5, t), LB_ERR);
    // DeleteString returns how many entries are left: three less one is two.
    EXPECT_EQ(list.DeleteString(0), 2);
}

TEST_F(ControlsTest, AutoRadioButtonsClearTheirGroupOnly)
{
    // WS_GROUP on a and on c starts a new group each time, so a and b form one group, c and d the
    // other.
    CButton a, b, c, d;
    ASSERT_TRUE(a.Create(u"a", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(0, 0, 50, 20), &parent, 21));
    ASSERT_TRUE(b.Create(u"b", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 20, 50, 40), &parent, 22));
    ASSERT_TRUE(c.Create(u"c", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(0, 40, 50, 60), &parent, 23));
    ASSERT_TRUE(d.Create(u"d", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, CRect(0, 60, 50, 80), &parent, 24));
    a.Click();
    c.Click();
    // Checking b clears a in its own group and leaves c checked, although c was clicked in
    // between.
    b.Click();
    EXPECT_EQ(a.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(b.GetCheck(), BST_CHECKED);
    EXPECT_EQ(c.GetCheck(), BST_CHECKED);
    EXPECT_EQ(d.GetCheck(), BST_UNCHECKED);
    d.EnableWindow(FALSE);
    d.Click();
    EXPECT_EQ(d.GetCheck(), BST_UNCHECKED) << "a disabled button does not click";
    // Three clicks that worked give three notifications. Neither the clearing of a nor the click
    // on the disabled d adds one.
    EXPECT_EQ(parent.heard.size(), 3u);
}

TEST_F(ControlsTest, SpinAsksTheParentThenWritesItsBuddyAndScrolls)
{
    CEdit buddy;
    CSpinButtonCtrl spin;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE, CRect(130, 3, 170, 28), &parent, 2701));
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, CRect(0, 0, 16, 25), &parent, 2702));
    // UDS_ALIGNRIGHT puts the spin inside the buddy's right edge. The buddy runs from 130 to 170,
    // so with 16 taken for the arrows it keeps 24, and the spin starts at 170 - 16 = 154.
    spin.SetBuddy(&buddy);
    spin.SetRange(1, 5);
    spin.SetPos(4);
    CRect r;
    buddy.GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 24) << "the buddy makes room for the arrows";
    spin.GetWindowRect(&r);
    EXPECT_EQ(r.left, 154);
    // Drops whatever the setup caused, so that the list below holds only what the click sends.
    parent.heard.clear();

    // The parent is asked with UDN_DELTAPOS before anything changes, then the buddy's text
    // changes, and WM_VSCROLL comes last with code 4, SB_THUMBPOSITION, and the new position 5.
    spin.ClickArrow(1);
    EXPECT_EQ(buddy.GetWindowText(), CString(u"5"));
    EXPECT_EQ(parent.heard, (std::vector<std::string>{Notify(2702, UDN_DELTAPOS), ControlCmd(2701, EN_CHANGE), "vscroll 4 5"}));
    parent.heard.clear();
    spin.ClickArrow(1);
    EXPECT_EQ(spin.GetPos(), 5) << "stops at the top";

    // A nonzero answer to UDN_DELTAPOS refuses the step; without it the click would take the
    // position from 5 to 4.
    parent.veto = UDN_DELTAPOS;
    parent.vetoCode = 1;
    spin.ClickArrow(-1);
    EXPECT_EQ(spin.GetPos(), 5) << "refused";

    buddy.SetWindowText(u"2");
    EXPECT_EQ(spin.GetPos(), 2) << "read back from the buddy";

    // Only a whole number in the buddy is a position: any other text leaves
    // the one before, and a number past the range is held at its end.
    const struct {
        const char16_t* text;
        int pos;
    } read[] = {{u" 3 ", 3},   {u"1e9", 3},         {u"2.5", 3},         {u"abc", 3},  {u"", 3},
                {u"-", 3},     {u"99999999999", 5}, {u"4294967297", 5}, {u"-1", 1},   {u"-99999999999", 1},
                {u"+4", 4},    {u"1,000", 5}};
    // The order of the rows matters, because unreadable text keeps the position of the row before:
    // " 3 " sets 3 and the next five rows still give 3. 4294967297 is 2 to the power 32 plus 1,
    // which cut to 32 bits would be 1, a valid position; it must give 5. In "1,000" the comma
    // separates thousands, so the value is held at 5.
    for (const auto& r : read) {
        buddy.SetWindowText(r.text);
        EXPECT_EQ(spin.GetPos(), r.pos) << CString(r.text).ToUtf8();
    }
}

// Differs from white in each channel, so the two backgrounds cannot be confused in a grabbed
// picture.
constexpr COLORREF kFace = RGB(236, 240, 250);

// A parent that gives its boxes white and its labels a face colour of its own.
class DialogLikeParent : public CWnd {
public:
    DialogLikeParent()
    {
        white.CreateSolidBrush(RGB(255, 255, 255));
        face.CreateSolidBrush(kFace);
    }
    // WindowProc answers with the addresses of these brush objects, so they have to live as long
    // as the controls may ask for colours.
    CBrush white;
    CBrush face;

protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message == WM_CTLCOLOREDIT)
            return reinterpret_cast<LRESULT>(&white);
        if (message == WM_CTLCOLORSTATIC)
            return reinterpret_cast<LRESULT>(&face);
        return CWnd::WindowProc(message, wp, lp);
    }
};

// Draws the widget into an image and reads its middle pixel. The boxes tested have no text and the
// middle is away from the border, so this is the background. Taking the middle from the image's
// own size keeps it right when the screen is scaled.
COLORREF ShownAtCentre(CWnd& control)
{
    QWidget* widget = control.GetImpl()->backend->Widget();
    const QImage shot = widget->grab().toImage();
    const QColor c = shot.pixelColor(shot.width() / 2, shot.height() / 2);
    return RGB(c.red(), c.green(), c.blue());
}

// A disabled box, plain or rich, sits on the colour the dialog gives its
// labels, whatever background it shows text on while enabled.
TEST(DisabledLookTest, DisabledBoxesSitOnTheColourOfTheLabels)
{
    DialogLikeParent parent;
    ASSERT_TRUE(parent.Create(u"Host", u"", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    CEdit line, lines;
    CRichEditCtrl rich;
    ASSERT_TRUE(line.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 40), &parent, 1));
    ASSERT_TRUE(lines.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, CRect(10, 50, 200, 120), &parent, 2));
    ASSERT_TRUE(rich.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, CRect(10, 130, 200, 200), &parent, 3));
    // Gives the rich box an explicit white of its own, so the disabled look has to override that
    // and not just the parent's answer.
    rich.SetBackgroundColor(FALSE, RGB(255, 255, 255));
    // The list type is spelled out because the three addresses have different pointer types, from
    // which none could be deduced.
    for (CWnd* box : std::initializer_list<CWnd*>{&line, &lines, &rich}) {
        SCOPED_TRACE(box->GetDlgCtrlID());
        EXPECT_EQ(ShownAtCentre(*box), RGB(255, 255, 255)) << "enabled, as the parent says";
        box->EnableWindow(FALSE);
        EXPECT_EQ(ShownAtCentre(*box), kFace) << "disabled";
        // Enabling again must bring white back, so the disabled colour may not replace the stored
        // one.
        box->EnableWindow(TRUE);
        EXPECT_EQ(ShownAtCentre(*box), RGB(255, 255, 255));
    }
}

TEST_F(ControlsTest, TabClickAsksBeforeSelectingAndCallsAreSilent)
{
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 100), &parent, 30));
    tabs.InsertItem(0, u"One");
    tabs.InsertItem(1, u"Two");
    tabs.InsertItem(2, u"Three");
    EXPECT_EQ(tabs.GetCurSel(), 0);
    tabs.SetCurSel(2);
    EXPECT_TRUE(parent.heard.empty());
    // ClickTab follows the path of a user's click: TCN_SELCHANGING asks first, and TCN_SELCHANGE
    // follows once the selection has moved.
    EXPECT_TRUE(tabs.ClickTab(1));
    EXPECT_EQ(parent.heard, (std::vector<std::string>{Notify(30, TCN_SELCHANGING), Notify(30, TCN_SELCHANGE)}));
    parent.veto = TCN_SELCHANGING;
    // TRUE as the answer to TCN_SELCHANGING refuses the change, so tab 1 stays selected.
    parent.vetoCode = TRUE;
    EXPECT_FALSE(tabs.ClickTab(0));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    CRect first, second;
    ASSERT_TRUE(tabs.GetItemRect(0, &first));
    ASSERT_TRUE(tabs.GetItemRect(1, &second));
    // Right edges are exclusive, so equal values mean that the tabs touch with neither gap nor
    // overlap.
    EXPECT_EQ(first.right, second.left);
    TCHITTESTINFO hit;
    hit.pt = second.CenterPoint();
    EXPECT_EQ(tabs.HitTest(&hit), 1);
}

TEST_F(ControlsTest, TreeSelectionIsAskedAndToldAndCanBeRefused)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 200, 200), &parent, 40));
    HTREEITEM course = tree.InsertItem(u"Course");
    HTREEITEM chapter = tree.InsertItem(TVIF_TEXT | TVIF_PARAM, u"Chapter", 0, 0, 0, 0, 77, course, TVI_LAST);
    HTREEITEM first = tree.InsertItem(u"b page", chapter, TVI_LAST);
    // TVI_SORT places the item by its text among its siblings, so "a page" comes before "b page"
    // although it was added later.
    HTREEITEM sorted = tree.InsertItem(u"a page", chapter, TVI_SORT);
    EXPECT_EQ(tree.GetChildItem(chapter), sorted);
    EXPECT_EQ(tree.GetNextSiblingItem(sorted), first);
    EXPECT_EQ(tree.GetParentItem(first), chapter);
    EXPECT_EQ(tree.GetItemData(chapter), 77u);
    EXPECT_EQ(tree.GetCount(), 4u);

    // Unlike SetCurSel of the tab control, selecting a tree item by call does ask and tell the
    // parent.
    tree.SelectItem(chapter);
    EXPECT_EQ(tree.GetSelectedItem(), chapter);
    EXPECT_EQ(parent.heard, (std::vector<std::string>{Notify(40, TVN_SELCHANGING), Notify(40, TVN_SELCHANGED)}));
    parent.veto = TVN_SELCHANGING;
    parent.vetoCode = TRUE;
    tree.ClickItem(first);
    EXPECT_EQ(tree.GetSelectedItem(), chapter);

    parent.heard.clear();
    tree.Expand(course, TVE_EXPAND);
    EXPECT_TRUE(parent.heard.empty()) << "opening by call is silent";
    EXPECT_TRUE(tree.GetItemState(course, TVIS_EXPANDED));
    // The user's way of opening an item sends both notifications, whereas Expand above sent none.
    tree.ToggleByUser(chapter);
    EXPECT_EQ(parent.heard, (std::vector<std::string>{Notify(40, TVN_ITEMEXPANDING), Notify(40, TVN_ITEMEXPANDED)}));
    // Deleting an item takes its children along: chapter and its two pages go, leaving 1 of 4. The
    // handles of all three are of no use after this.
    tree.DeleteItem(chapter);
    EXPECT_EQ(tree.GetCount(), 1u);
}

TEST_F(ControlsTest, TreeLabelEditKeepsTheTextOnlyWhenTheParentAgrees)
{
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, CRect(0, 0, 200, 200), &parent, 40));
    HTREEITEM item = tree.InsertItem(u"Old");
    // The refusal has to come first. Once an edit is accepted the item reads "New", and a later
    // refusal could no longer show "Old".
    for (LRESULT agree : {FALSE, TRUE}) {
        parent.veto = TVN_ENDLABELEDIT;
        parent.vetoCode = agree;
        CEdit* edit = tree.EditLabel(item);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->GetWindowText(), tree.GetItemText(item));
        edit->SetWindowText(u"New");
        // The key goes straight to PreTranslateMessage, with no message loop running. Return ends
        // the edit and asks the parent through TVN_ENDLABELEDIT; afterwards the tree has no edit
        // control, so the pointer above must not be used again.
        MSG enter;
        enter.message = WM_KEYDOWN;
        enter.wParam = VK_RETURN;
        EXPECT_TRUE(tree.PreTranslateMessage(&enter));
        EXPECT_EQ(tree.GetEditControl(), nullptr);
        EXPECT_EQ(tree.GetItemText(item), CString(agree ? u"New" : u"Old"));
    }
}

TEST_F(ControlsTest, ProgressStepWrapsPastTheUpperBound)
{
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), &parent, 50));
    bar.SetRange32(0, 10);
    bar.SetStep(4);
    bar.StepIt();
    bar.StepIt();
    // The steps go 4, 8, then 12, which is 2 past the upper bound of 10 and wraps to 2. StepIt
    // returns the position before the step, hence 8.
    EXPECT_EQ(bar.StepIt(), 8);
    EXPECT_EQ(bar.GetPos(), 2);
    // SetPos also returns the earlier position. It holds 50 at the upper bound and does not wrap
    // it.
    EXPECT_EQ(bar.SetPos(50), 2);
    EXPECT_EQ(bar.GetPos(), 10);
}

class CountingButton : public CButton {
public:
    int downs = 0;
    // Reached only through the message map, and it does not call the base class, so the count
    // shows that the message came to this object.
    void OnLButtonDown(UINT, CPoint) { ++downs; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingButton, CButton)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST(SubclassTest, BoundObjectGetsTheMessagesAndTheStandInGoes)
{
    DialogTemplate t;
    t.cx = 100;
    t.cy = 50;
    t.style = WS_POPUP;
    DialogItemTemplate item;
    item.className = u"BUTTON";
    item.text = u"Go";
    item.id = 60;
    item.style = WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON;
    item.cx = 40;
    item.cy = 14;
    t.items = {item};
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    // The object that the dialog made for the template item. Binding replaces it, so the pointer
    // is only tested for null here and not used after SubclassDlgItem.
    CWnd* standIn = dlg.GetDlgItem(60);
    ASSERT_NE(standIn, nullptr);
    CountingButton bound;
    ASSERT_TRUE(bound.SubclassDlgItem(60, &dlg));
    EXPECT_EQ(dlg.GetDlgItem(60), &bound);
    EXPECT_EQ(bound.GetWindowText(), CString(u"Go"));
    bound.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(bound.downs, 1);
    // The template has no item 61, so there is nothing to bind and the call fails.
    EXPECT_FALSE(bound.SubclassDlgItem(61, &dlg));
    // The bound object is a local that outlives its window, so destroying the dialog has to clear
    // its handle.
    dlg.DestroyWindow();
    EXPECT_EQ(bound.m_hWnd, nullptr);
}

// A multi-line edit scrolls: its viewport's events must reach the bound
// object once the stand-in is gone (under the sanitizer a stale entry is a
// use after free as soon as the dialog shows).
TEST(SubclassTest, ScrollingControlKeepsItsViewportAfterBinding)
{
    DialogTemplate t;
    t.cx = 100;
    t.cy = 60;
    t.style = WS_POPUP;
    DialogItemTemplate item;
    item.className = u"EDIT";
    item.id = 62;
    item.style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL;
    item.cx = 80;
    item.cy = 40;
    t.items = {item};
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    CEdit bound;
    ASSERT_TRUE(bound.SubclassDlgItem(62, &dlg));
    dlg.ShowWindow(SW_SHOW);
    bound.SetFocus();
    bound.SetWindowText(u"one\r\ntwo");
    // The focus lookup has to give the bound object, not the one that held the window before.
    EXPECT_EQ(CWnd::GetFocus(), &bound);
    dlg.DestroyWindow();
}

TEST(WindowTest, VisibilityNeedsEveryAncestorAndEnableReportsThePreviousState)
{
    CWnd top, child;
    ASSERT_TRUE(top.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(child.Create(u"Pane", u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 50), &top, 5));
    // The child has WS_VISIBLE itself, but top was created without it, so the child does not count
    // as visible yet.
    EXPECT_FALSE(child.IsWindowVisible());
    top.ShowWindow(SW_SHOW);
    EXPECT_TRUE(child.IsWindowVisible());
    // ShowWindow returns whether the window was visible before: true for the first hide, false for
    // the second.
    EXPECT_TRUE(child.ShowWindow(SW_HIDE));
    EXPECT_FALSE(child.ShowWindow(SW_HIDE));
    // EnableWindow returns whether the window was disabled before, so disabling an enabled window
    // gives FALSE and enabling it again gives TRUE.
    EXPECT_FALSE(child.EnableWindow(FALSE));
    EXPECT_TRUE(child.EnableWindow(TRUE));
    CPoint p(0, 0);
    child.ClientToScreen(&p);
    // Equals the child's offset in its parent because top lies at the screen's origin and its
    // client area starts there.
    EXPECT_EQ(p, CPoint(10, 10));
    child.DestroyWindow();
    EXPECT_EQ(top.GetDlgItem(5), nullptr);
}

// Counts the paints it is asked for.
class PaintCounter : public CWnd {
public:
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        // Counts the message and still passes it on, so the usual handling of the paint goes
        // ahead.
        if (message == WM_PAINT)
            ++paints;
        return CWnd::WindowProc(message, wp, lp);
    }
};

TEST(WindowTest, UpdateWindowPaintsWhatWaitsAtOnceAndNothingElse)
{
    CWnd top;
    PaintCounter pane;
    ASSERT_TRUE(top.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 200, 100), nullptr, 0));
    ASSERT_TRUE(pane.Create(u"Pane", u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 60), &top, 5));
    top.ShowWindow(SW_SHOW);
    PumpMessages();
    // How many paints the first showing takes is left open; later checks count from this value.
    const int shown = pane.paints;
    EXPECT_GT(shown, 0);

    pane.UpdateWindow();
    EXPECT_EQ(pane.paints, shown) << "nothing waited to be painted";
    pane.Invalidate();
    pane.UpdateWindow();
    EXPECT_EQ(pane.paints, shown + 1) << "the waiting paint came before the next turn of the loop";
    pane.UpdateWindow();
    // A turn of the loop must not repeat the paint that UpdateWindow has already done.
    PumpMessages();
    EXPECT_EQ(pane.paints, shown + 1);
    top.DestroyWindow();
}

class DropTarget : public CWnd {
public:
    std::vector<CString> files;
    void OnDropFiles(HDROP drop)
    {
        // The index 0xFFFFFFFF asks for the number of files in place of a path.
        const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr);
        for (UINT i = 0; i < count; ++i) {
            CString path;
            DragQueryFile(drop, i, &path);
            files.push_back(path);
        }
        // Releases the drop handle, so it has to come after the last path has been read.
        DragFinish(drop);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DropTarget, CWnd)
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

TEST(WindowTest, DroppedFilesArriveAsOneMessageWithTheirPaths)
{
    DropTarget wnd;
    ASSERT_TRUE(wnd.Create(u"Frame", u"", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0));
    wnd.DragAcceptFiles(TRUE);
    QWidget* widget = wnd.GetImpl()->backend->Widget();
    EXPECT_TRUE(widget->acceptDrops());
    QMimeData data;
    // The web address stands between two files, so leaving it out must neither end the list nor
    // leave an empty entry.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a course.lxt")), QUrl(QStringLiteral("https://example.org/x")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/b.lxt"))});
    // The drag has to enter and be accepted before the drop. Both events only point to the data,
    // which is a local that outlives the two sends.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
    EXPECT_EQ(wnd.files, (std::vector<CString>{u"/tmp/a course.lxt", u"/tmp/b.lxt"})) << "local files only";
}

class ScrollingWnd : public CWnd {
public:
    std::vector<std::pair<UINT, LPARAM>> scrolls;
    // Keeps the bar's address as a number, so zero means that the message named no scroll bar
    // control.
    void OnVScroll(UINT code, UINT, CScrollBar* bar) { scrolls.emplace_back(code, reinterpret_cast<LPARAM>(bar)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ScrollingWnd, CWnd)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST(WindowTest, OwnScrollBarTakesItsStripAndTellsTheWindowWhatTheUserDid)
{
    ScrollingWnd wnd;
    ASSERT_TRUE(wnd.Create(u"Form", u"", WS_OVERLAPPED | WS_VSCROLL, CRect(0, 0, 300, 200), nullptr, 0));
    CRect client;
    wnd.GetClientRect(&client);
    // The bar's width is taken from the client area, so layout code does not have to allow for it.
    EXPECT_EQ(client, CRect(0, 0, 300 - GetSystemMetrics(SM_CXVSCROLL), 200));
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 600;
    info.nPage = 200;
    info.nPos = 40;
    wnd.SetScrollInfo(SB_VERT, &info);
    auto* bar = wnd.GetImpl()->backend->Widget()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 40);
    // Acts as a user's click on the arrow would. The handler only records the code, so the box has
    // to stay at 40 until SetScrollPos moves it.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(wnd.scrolls.size(), 1u);
    EXPECT_EQ(wnd.scrolls[0].first, SB_LINEDOWN);
    EXPECT_EQ(wnd.scrolls[0].second, 0) << "from the window's own bar, not a control";
    EXPECT_EQ(bar->value(), 40) << "the box waits for the window";
    wnd.SetScrollPos(SB_VERT, 52);
    EXPECT_EQ(bar->value(), 52);
    // Removing the style gives the strip back and takes the bar away at once: no events run before
    // the search for it below.
    wnd.ModifyStyle(WS_VSCROLL, 0);
    wnd.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 300);
    EXPECT_EQ(wnd.GetImpl()->backend->Widget()->findChild<QScrollBar*>(), nullptr);
}

} // namespace
