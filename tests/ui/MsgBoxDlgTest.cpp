// The message box: button sets with their places and results, icons,
// caption and text, Escape, and the routing of AfxMessageBox to it.

#include "UiTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/window/KeyState.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/ui.h"
#include "support/CaptionFit.h"
#include "ui/MsgBoxDlg.h"

namespace {

// Each test gives a MsgBoxDlg its text and type with SetMessage, queues the answers in a
// ModalScript, and then calls DoModal, which runs the box and plays the queued steps on it. The
// order matters: the script must exist before DoModal and live until it returns. Most tests walk a
// table and make a new box and script for each row, so no step or result carries over to the next.
class MsgBoxDlgTest : public ResourceModuleTest {
protected:
    // Places A and B: where the template's OK and Cancel stand.
    static void TemplatePlaces(CRect& a, CRect& b)
    {
        // The places come from the template itself, so moving its buttons does not break the
        // tests. A failed ASSERT leaves this helper alone, not the calling test, and a and b then
        // stay as they were passed in.
        const std::optional<DialogTemplate> t = ResourceModule::Current().GetDialog(IDD_MSGBOX);
        ASSERT_TRUE(t.has_value());
        for (const DialogItemTemplate& i : t->items) {
            // The right and bottom edges are converted from the sums x + cx and y + cy, so
            // rounding falls on the edge. Converting the width by itself could end a pixel away.
            const CRect r(DialogUnitsToPixelsX(i.x), DialogUnitsToPixelsY(i.y), DialogUnitsToPixelsX(i.x + i.cx),
                          DialogUnitsToPixelsY(i.y + i.cy));
            if (i.id == IDOK)
                a = r;
            if (i.id == IDCANCEL)
                b = r;
        }
    }
};

struct Shown {
    bool ok, cancel, yes, no;
};

TEST_F(MsgBoxDlgTest, EveryButtonSetShowsItsButtonsInTheirPlaces)
{
    CRect a, b;
    TemplatePlaces(a, b);
    // One button width and a gap of 5 pixels to the left of A. With A from 100 to 150, the left
    // edge is 200 - 150 - 5 = 45 and the right edge 95.
    const CRect yesLeft(2 * a.left - a.right - 5, a.top, 2 * a.left - a.right - 5 + a.Width(), a.bottom);
    // Yes and No change places with the set: with Cancel, No stands at A and Yes to its left;
    // without it, Yes takes A and No takes B. The last three types, 6 being one past
    // MB_RETRYCANCEL, show none of the four buttons. Places of hidden buttons are left empty and
    // are not compared.
    struct Case {
        UINT type;
        Shown shown;
        CRect okAt, cancelAt, yesAt, noAt;
    } cases[] = {
        {MB_OK, {true, false, false, false}, a, {}, {}, {}},
        {MB_OKCANCEL, {true, true, false, false}, a, b, {}, {}},
        {MB_YESNOCANCEL, {false, true, true, true}, {}, b, yesLeft, a},
        {MB_YESNO, {false, false, true, true}, {}, {}, a, b},
        {MB_ABORTRETRYIGNORE, {false, false, false, false}, {}, {}, {}, {}},
        {MB_RETRYCANCEL, {false, false, false, false}, {}, {}, {}, {}},
        {6, {false, false, false, false}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        MsgBoxDlg box;
        box.SetMessage(u"Message", c.type, 0);
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do([&](CWnd& w) {
            const struct {
                int id;
                bool shown;
                CRect at;
            } buttons[] = {{IDOK, c.shown.ok, c.okAt}, {IDCANCEL, c.shown.cancel, c.cancelAt}, {IDYES, c.shown.yes, c.yesAt}, {IDNO, c.shown.no, c.noAt}};
            for (const auto& btn : buttons) {
                CWnd* control = w.GetDlgItem(btn.id);
                ASSERT_NE(control, nullptr);
                EXPECT_EQ(control->IsWindowVisible() != FALSE, btn.shown) << btn.id;
                // The button type is a number in the low style bits, not a set of flags, so it is
                // masked out and compared as a whole. Hidden buttons must be owner-drawn too.
                EXPECT_EQ(control->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW)) << btn.id;
                if (btn.shown) {
                    EXPECT_EQ(RectInParent(*control), btn.at) << btn.id;
                }
            }
        }).Key(VK_ESCAPE);
        // Escape gives IDCANCEL for each set, even for MB_OK and MB_YESNO, which show no Cancel
        // button, and for the sets that show no button at all.
        EXPECT_EQ(box.DoModal(), IDCANCEL);
    }
}

TEST_F(MsgBoxDlgTest, ButtonsReturnTheStandardResults)
{
    // Each row presses a button that its set shows; pressing a hidden one makes the script throw,
    // as HiddenButtonsCannotBePressedButEscapeCancels shows.
    struct Case {
        UINT type;
        UINT press;
        INT_PTR result;
    } cases[] = {
        {MB_OK, IDOK, IDOK},
        {MB_OKCANCEL, IDCANCEL, IDCANCEL},
        {MB_YESNOCANCEL, IDYES, IDYES},
        {MB_YESNOCANCEL, IDNO, IDNO},
        {MB_YESNOCANCEL, IDCANCEL, IDCANCEL},
        {MB_YESNO, IDYES, IDYES},
        {MB_YESNO, IDNO, IDNO},
    };
    for (const Case& c : cases) {
        MsgBoxDlg box;
        box.SetMessage(u"Question", c.type, 0);
        ModalScript script;
        script.Expect(IDD_MSGBOX).Press(c.press);
        EXPECT_EQ(box.DoModal(), c.result) << c.type << " " << c.press;
    }
}

// Return answers with the button the caller made the default, the first
// of the set unless the type names another.
TEST_F(MsgBoxDlgTest, ReturnAnswersWithTheDefaultButton)
{
    // The default counts along the set's own order: the third of Yes, No, Cancel is Cancel.
    // MB_YESNO has no third button, so MB_DEFBUTTON3 falls back to the first, Yes.
    const struct {
        UINT type;
        INT_PTR result;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type));
        MsgBoxDlg box;
        box.SetMessage(u"Replace the project another program saved?", c.type, 0);
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do([](CWnd& dialog) {
            CWnd* focus = CWnd::GetFocus();
            // The key goes to the focused control, as a real key press would. If the focus is not
            // inside the box, the dialog gets the key itself.
            PressKey(focus && dialog.IsChild(focus) ? focus : &dialog, VK_RETURN, 0);
        });
        EXPECT_EQ(box.DoModal(), c.result);
    }
}

// A button's access key answers the box, with Alt or alone (the focus is
// on a button); a hidden button's does nothing.
TEST_F(MsgBoxDlgTest, AccessKeysPressTheirButtons)
{
    // The two rows with result 0 are keys that must not answer: N with Ctrl, and N in a set whose
    // No button is hidden.
    const struct {
        UINT type;
        UINT key;
        BYTE modifiers;
        INT_PTR result;   // 0: the box stays open
    } cases[] = {
        {MB_YESNOCANCEL, 'N', FALT, IDNO},
        {MB_YESNOCANCEL, 'N', 0, IDNO},
        {MB_YESNOCANCEL, 'Y', FALT, IDYES},
        {MB_YESNO, 'Y', 0, IDYES},
        {MB_YESNOCANCEL, 'N', FCONTROL, 0},
        {MB_OKCANCEL, 'N', FALT, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + static_cast<char>(c.key) + " " + std::to_string(c.modifiers));
        MsgBoxDlg box;
        box.SetMessage(u"Save changes to SafeLifting.lxt?", c.type, 0);
        ModalScript script;
        ModalScript::Answer& answer = script.Expect(IDD_MSGBOX).Do([&c](CWnd& dialog) {
            CWnd* focus = CWnd::GetFocus();
            PressKey(focus && dialog.IsChild(focus) ? focus : &dialog, c.key, c.modifiers);
        });
        // When the key must leave the box open, a further step closes it with -5, which is no
        // button's result. Getting -5 back from DoModal therefore shows that the key did not
        // answer the box.
        if (!c.result)
            answer.Return(-5);
        EXPECT_EQ(box.DoModal(), c.result ? c.result : -5);
    }
}

TEST_F(MsgBoxDlgTest, HiddenButtonsCannotBePressedButEscapeCancels)
{
    MsgBoxDlg box;
    box.SetMessage(u"Retry?", MB_RETRYCANCEL, 0);
    {
        // The inner scope ends this script before the next one is made. The exception passes out
        // through DoModal, and the same box must be able to run again afterwards.
        ModalScript script;
        script.Expect(IDD_MSGBOX).Press(IDCANCEL);
        EXPECT_THROW(box.DoModal(), ModalScriptError);
    }
    ModalScript script;
    script.Expect(IDD_MSGBOX).Key(VK_ESCAPE);
    EXPECT_EQ(box.DoModal(), IDCANCEL);
}

TEST_F(MsgBoxDlgTest, IconFollowsTheIconBits)
{
    // Hand, question and exclamation share one picture; information has its own, and without icon
    // bits the control is hidden.
    struct Case {
        UINT type;
        int icon;   // 0: hidden
    } cases[] = {
        {MB_OK, 0},
        {MB_ICONHAND, IDI_WARNING},
        {MB_ICONQUESTION, IDI_WARNING},
        {MB_ICONEXCLAMATION, IDI_WARNING},
        {MB_ICONINFORMATION, IDI_INFORMATION},
    };
    for (const Case& c : cases) {
        MsgBoxDlg box;
        box.SetMessage(u"x", c.type | MB_OK, 0);
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do([&](CWnd& w) {
            auto* icon = static_cast<CStatic*>(w.GetDlgItem(IDC_MSGBOX_ICON));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->IsWindowVisible() != FALSE, c.icon != 0) << c.type;
            if (c.icon) {
                // This compares icon handles, so it relies on LoadStandardIcon giving the same
                // handle for the same id here and in the dialog.
                EXPECT_EQ(icon->GetIcon(), LoadStandardIcon(c.icon)) << c.type;
            }
        }).Press(IDOK);
        box.DoModal();
    }
}

TEST_F(MsgBoxDlgTest, CaptionTextAndButtonCaptionsComeFromTheModule)
{
    MsgBoxDlg box;
    box.SetMessage(u"The file x cannot be opened.", MB_YESNOCANCEL, 0);
    ModalScript script;
    script.Expect(IDD_MSGBOX).Do([](CWnd& w) {
        // Captions are compared with the module's strings, not with English words, so the test
        // holds for whatever language the module carries. The OK caption is checked although this
        // set hides that button.
        const ResourceModule& m = ResourceModule::Current();
        EXPECT_EQ(w.GetWindowText(), m.GetString(IDS_APP_TITLE));
        CString text;
        w.GetDlgItemText(IDC_MSGBOX_TEXT, text);
        EXPECT_EQ(text, CString(u"The file x cannot be opened."));
        EXPECT_EQ(w.GetDlgItem(IDYES)->GetWindowText(), m.GetString(IDS_MSGBOX_YES));
        EXPECT_EQ(w.GetDlgItem(IDNO)->GetWindowText(), m.GetString(IDS_MSGBOX_NO));
        EXPECT_EQ(w.GetDlgItem(IDCANCEL)->GetWindowText(), m.GetString(IDS_MSGBOX_CANCEL));
        EXPECT_EQ(w.GetDlgItem(IDOK)->GetWindowText(), m.GetString(IDS_MSGBOX_OK));
    }).Press(IDNO);
    EXPECT_EQ(box.DoModal(), IDNO);
}

// A path has no blanks to wrap at: it is cut over lines, after a folder's
// '/' or a dash where one is near, and the box grows until every line shows, its
// buttons below the text.
TEST_F(MsgBoxDlgTest, LongWordsAndLongTextsShowWhole)
{
    // With twelve folders the path is 295 characters long and has no blank in it, so wrapping at
    // blanks alone could not show it whole.
    CString path = u"/home/author/";
    for (int i = 0; i < 12; ++i)
        path += u"LXR-Courses-Lifting-" + CString(std::to_string(i).c_str()) + u"/";
    path += u"tmp1234/logo.png";
    CString many;
    for (int i = 0; i < 30; ++i)
        many += u"Line " + CString(std::to_string(i).c_str()) + u" of a long message.\n";
    const struct {
        const char* name;
        CString text;
        // Whether the box must be taller than the template's height; without a value the height is
        // not compared.
        std::optional<bool> grows;
    } cases[] = {
        {"short", u"The file x cannot be opened.", false},  // first: the template's height
        {"long path", u"The file " + path + u" cannot be opened.", std::nullopt},
        {"long word", u"Before " + CString(u'W', 400) + u" after.", true},
        {"many lines", many, true},
    };
    // Zero means not measured yet. The first row sets it, so the short text has to stay first in
    // the table.
    int templateHeight = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxDlg box;
        box.SetMessage(c.text, MB_OKCANCEL, 0);
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do([&](CWnd& w) {
            EXPECT_EQ(CutCaptions(w), std::vector<std::string>{});
            CString shown;
            w.GetDlgItemText(IDC_MSGBOX_TEXT, shown);
            CString joined = shown;
            // Line breaks are taken out of both texts because the dialog adds its own, and the
            // text of many lines already has some.
            joined.Remove(u'\n');
            CString plain = c.text;
            plain.Remove(u'\n');
            EXPECT_EQ(joined, plain) << "nothing of the text is lost";
            const int cut = shown.Find(u"LXR-Courses-Lifting-");
            if (cut >= 0) {
                const int lineEnd = shown.Find(u'\n', cut);
                // Find gives -1 when no break follows, so this check also guards the index lineEnd
                // - 1 below. It proves as well that the path was broken at all.
                ASSERT_GT(lineEnd, 0);
                EXPECT_NE(std::u16string_view(u"/-").find(shown[lineEnd - 1]), std::u16string_view::npos)
                    << shown.ToUtf8();
            }
            const CRect text = RectInParent(*w.GetDlgItem(IDC_MSGBOX_TEXT));
            CRect client;
            w.GetClientRect(&client);
            // Text, buttons and client area are all measured in the dialog's client coordinates,
            // so their edges compare directly.
            for (const int id : {IDOK, IDCANCEL}) {
                const CRect button = RectInParent(*w.GetDlgItem(id));
                EXPECT_GE(button.top, text.bottom) << id;
                EXPECT_LE(button.bottom, client.bottom) << id;
            }
            if (!templateHeight)
                templateHeight = client.Height();
            if (c.grows)
                EXPECT_EQ(client.Height() > templateHeight, *c.grows) << client.Height();
        }).Key(VK_ESCAPE);
        EXPECT_EQ(box.DoModal(), IDCANCEL);
    }
}

TEST_F(MsgBoxDlgTest, EveryMessageBoxOfTheProgramReachesTheDialog)
{
    RouteMessageBoxesToDialog();
    ModalScript script;
    // The answers are used in the order they were queued: Yes for the first message box, OK for
    // the second.
    script.Expect(IDD_MSGBOX).Press(IDYES);
    script.Expect(IDD_MSGBOX).Press(IDOK);
    EXPECT_EQ(AfxMessageBox(u"Save changes?", MB_YESNO | MB_ICONQUESTION), IDYES);
    // Here the message is given as a string id; the recorded text below must be the module's
    // string of that number.
    EXPECT_EQ(AfxMessageBox(14501), IDOK);
    ASSERT_EQ(script.Runs().size(), 2u);
    EXPECT_EQ(script.Runs()[0].result, IDYES);
    EXPECT_EQ(script.Runs()[0].text, CString(u"Save changes?"));
    EXPECT_EQ(script.Runs()[1].text, ResourceModule::Current().GetString(14501));
    // The route stays in force until it is replaced, so it is taken away for the tests that run
    // after this one in the same process.
    SetMessageBoxHandler(nullptr);
}

} // namespace
