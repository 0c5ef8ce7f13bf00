// The small shared dialogs: the row attachment question with its masks and
// mode, the choice list turned into one "|" text and back, the find bar
// telling its host, and the page heading's fields, cancel and removal.

#include "UiTestSupport.h"

#include "model/elements/cHead.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/smalldlgs.h"
#include "support/MessageBoxRecorder.h"
#include "support/platform/InputEvents.h"
#include "support/platform/UserInput.h"
#include "ui/ChoiceListDlg.h"
#include "ui/FindFieldDlg.h"
#include "ui/HeadDlg.h"
#include "ui/MoveRowDlg.h"

#include <vector>

namespace {

class SmallDlgsTest : public ResourceModuleTest {};

CString TextOf(CWnd& w, int id)
{
    CString text;
    w.GetDlgItem(id)->GetWindowText(text);
    return text;
}

bool Enabled(CWnd& w, int id) { return w.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
bool Visible(CWnd& w, int id) { return (w.GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }

TEST_F(SmallDlgsTest, MoveRowMasksEnableTheirChoices)
{
    struct Case {
        int pictureMask, audioMask, mode;
        UINT pressPicture, pressAudio;   // 0: leave as set up
        bool pictureEnabled[3], audioEnabled[3];
        int picture, audio;              // what the masks hold after OK
    } cases[] = {
        {0, 0, 0, 0, 0, {false, false, false}, {false, false, false}, 0, 0},
        {5, 7, 0, IDC_MOVE_ROW_PICTURE3, IDC_MOVE_ROW_SOUND2, {true, false, true}, {true, true, true}, 2, 1},
        {3, 3, 1, IDC_MOVE_ROW_PICTURE2, 0, {true, true, false}, {true, true, false}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureMask << " " << c.audioMask << " mode " << c.mode);
        MoveRowDlg dialog;
        dialog.iPictureMask = c.pictureMask;
        dialog.iAudioMask = c.audioMask;
        dialog.iMode = c.mode;
        ModalScript script;
        auto& answer = script.Expect(IDD_MOVE_ROW).Do([&](CWnd& w) {
            EXPECT_EQ(w.GetWindowText(), LoadResString(IDD_MOVE_ROW));
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(Enabled(w, IDC_MOVE_ROW_PICTURE1 + i), c.pictureEnabled[i]) << i;
                EXPECT_EQ(Enabled(w, IDC_MOVE_ROW_SOUND1 + i), c.audioEnabled[i]) << i;
            }
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_MOVE_ROW_PICTURE1), BST_CHECKED);
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_MOVE_ROW_SOUND1), BST_CHECKED);
            EXPECT_EQ(Visible(w, IDC_MOVE_ROW_PICTURE3), c.mode == 0);
            EXPECT_EQ(Visible(w, IDC_MOVE_ROW_SOUND3), c.mode == 0);
            const UINT first = c.mode == 1 ? IDS_MOVE_ROW_PICTURE_TRAVELS : IDC_MOVE_ROW_PICTURE1;
            EXPECT_EQ(TextOf(w, IDC_MOVE_ROW_PICTURE1), LoadResString(first));
            const UINT second = c.mode == 1 ? IDS_MOVE_ROW_SOUND_STAYS : IDC_MOVE_ROW_SOUND2;
            EXPECT_EQ(TextOf(w, IDC_MOVE_ROW_SOUND2), LoadResString(second));
        });
        if (c.pressPicture)
            answer.Press(c.pressPicture);
        if (c.pressAudio)
            answer.Press(c.pressAudio);
        answer.Press(IDOK);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.iPictureMask, c.picture);
        EXPECT_EQ(dialog.iAudioMask, c.audio);
    }
}

TEST_F(SmallDlgsTest, MoveRowCancelKeepsTheMasks)
{
    MoveRowDlg dialog;
    dialog.iPictureMask = 7;
    dialog.iAudioMask = 3;
    ModalScript script;
    script.Expect(IDD_MOVE_ROW).Press(IDC_MOVE_ROW_PICTURE3).Press(IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.iPictureMask, 7);
    EXPECT_EQ(dialog.iAudioMask, 3);
}

TEST_F(SmallDlgsTest, ChoiceListLinesBecomeOneTextAndBack)
{
    ChoiceListDlg dialog;
    dialog.iUseList = 1;
    dialog.szChoices = u"red|green|blue";
    ModalScript script;
    script.Expect(IDD_CHOICE_LIST).Do([](CWnd& w) {
        EXPECT_EQ(w.IsDlgButtonChecked(IDC_CHOICE_LIST_ON), BST_CHECKED);
        EXPECT_TRUE(Enabled(w, IDC_CHOICE_LIST_TEXT));
        EXPECT_EQ(TextOf(w, IDC_CHOICE_LIST_TEXT), CString(u"red\r\ngreen\r\nblue"));
        EXPECT_EQ(TextOf(w, IDOK), LoadResString(IDS_CHOICE_LIST_OK));
    }).SetText(IDC_CHOICE_LIST_TEXT, u"one\r\ntwo\r\nthree").Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.iUseList, 1);
    EXPECT_EQ(dialog.szChoices, CString(u"one|two|three"));
}

// The course keeps a column's choices in one line apart by "|": a choice
// typed with one is refused at OK with a message, the dialog left open on
// it, and nothing is handed back until the choices stand one per line.
TEST_F(SmallDlgsTest, ChoiceListRefusesAChoiceHoldingTheSeparator)
{
    MessageBoxRecorder boxes;
    ChoiceListDlg dialog;
    dialog.iUseList = 0;
    ModalScript script;
    script.Expect(IDD_CHOICE_LIST).Do([&](CWnd& w) {
        UserInput::ClickShown(w, *w.GetDlgItem(IDC_CHOICE_LIST_ON));
        UserInput::ClickShown(w, *w.GetDlgItem(IDC_CHOICE_LIST_TEXT));
        UserInput::Type(u"red|blue\ngreen");
        InputEvents::Click(*w.GetDlgItem(IDOK));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, LoadResString(IDS_CHOICE_LIST_BAR));
        EXPECT_TRUE(w.IsWindowVisible());
        EXPECT_EQ(CWnd::GetFocus(), w.GetDlgItem(IDC_CHOICE_LIST_TEXT));
        UserInput::Key('A', FCONTROL);
        UserInput::Type(u"red\nblue\ngreen");
        InputEvents::Click(*w.GetDlgItem(IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(dialog.iUseList, 1);
    EXPECT_EQ(dialog.szChoices, CString(u"red|blue|green"));
}

TEST_F(SmallDlgsTest, ChoiceListBoxDecidesTheField)
{
    struct Case {
        int useList;
        int clicks;        // presses of the check box
        int flag;          // after OK
        const char16_t* choices;
    } cases[] = {
        {0, 0, 0, u""},
        {1, 1, 0, u""},          // unticked: empty list, flag 0
        {0, 1, 1, u"a|b"},       // ticked: the field's text
        {0, 2, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.useList << " " << c.clicks);
        ChoiceListDlg dialog;
        dialog.iUseList = c.useList;
        dialog.szChoices = u"x|y";
        ModalScript script;
        auto& answer = script.Expect(IDD_CHOICE_LIST).Do([&](CWnd& w) {
            EXPECT_EQ(Enabled(w, IDC_CHOICE_LIST_TEXT), c.useList == 1);
            if (c.useList == 0) {
                EXPECT_EQ(TextOf(w, IDC_CHOICE_LIST_TEXT), CString());
            }
        });
        for (int i = 0; i < c.clicks; ++i)
            answer.Press(IDC_CHOICE_LIST_ON).Do([&, i](CWnd& w) {
                EXPECT_EQ(Enabled(w, IDC_CHOICE_LIST_TEXT), w.IsDlgButtonChecked(IDC_CHOICE_LIST_ON) == BST_CHECKED) << i;
            });
        answer.SetText(IDC_CHOICE_LIST_TEXT, u"a\r\nb").Press(IDOK);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.iUseList, c.flag);
        EXPECT_EQ(dialog.szChoices, CString(c.choices));
    }
}

// A host that records the commands its find bar sends.
class FindHost : public CDialog {
public:
    std::vector<std::pair<WPARAM, LPARAM>> commands;

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override
    {
        if (LOWORD(wp) == IDC_FIND_FIELD_FIND)
            commands.emplace_back(wp, lp);
        return CDialog::OnCommand(wp, lp);
    }
};

TEST_F(SmallDlgsTest, FindBarTellsItsHostAndHidesOnCancel)
{
    FindHost host;
    ASSERT_TRUE(host.CreateIndirect(TemplateOfSize(200, 100)));
    FindFieldDlg bar;
    ASSERT_TRUE(bar.Create(IDD_FIND_FIELD, &host));
    CString caption = LoadResString(IDS_FIND_FIELD_CAPTION);
    caption.Remove(u'&');
    EXPECT_EQ(bar.GetWindowText(), caption);
    EXPECT_EQ(TextOf(bar, IDC_FIND_FIELD_LABEL), LoadResString(IDC_FIND_FIELD_LABEL));
    EXPECT_EQ(TextOf(bar, IDC_FIND_FIELD_FIND), LoadResString(IDC_FIND_FIELD_FIND));
    EXPECT_EQ(TextOf(bar, IDCANCEL), LoadResString(2));

    bar.ShowWindow(SW_SHOW);
    bar.SetDlgItemText(IDC_FIND_FIELD_TEXT, u"mail");
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_FIND_FIELD_FIND, BN_CLICKED), 0);
    ASSERT_EQ(host.commands.size(), 1u);
    EXPECT_EQ(host.commands[0].first, WPARAM{IDC_FIND_FIELD_FIND});
    EXPECT_EQ(host.commands[0].second, 0);

    bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(bar.m_hWnd);
    EXPECT_FALSE(bar.IsWindowVisible());
    bar.ShowWindow(SW_SHOW);
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_EQ(TextOf(bar, IDC_FIND_FIELD_TEXT), CString(u"mail"));
    bar.DestroyWindow();
    host.DestroyWindow();
}

struct HeadFixture {
    cHead head;
    HeadFixture()
    {
        head.szText = u"<meta name=\"a\">";
        head.szText2 = u"extra";
        head.szText3 = u"class=\"x\"";
        head.iNoTopNav = 1;
        head.iOption2 = 0;
    }
};

TEST_F(SmallDlgsTest, HeadShowsAndStoresTheElement)
{
    HeadFixture f;
    HeadDlg dialog;
    dialog.p_head = &f.head;
    ModalScript script;
    script.Expect(IDD_HEAD)
        .Do([](CWnd& w) {
            EXPECT_EQ(w.GetWindowText(), LoadResString(IDD_HEAD));
            EXPECT_EQ(TextOf(w, IDC_HEAD_TEXT), CString(u"<meta name=\"a\">"));
            EXPECT_EQ(TextOf(w, IDC_HEAD_TEXT2), CString(u"extra"));
            EXPECT_EQ(TextOf(w, IDC_HEAD_TEXT3), CString(u"class=\"x\""));
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_HEAD_NO_TOP_NAV), BST_CHECKED);
            EXPECT_EQ(w.IsDlgButtonChecked(IDC_HEAD_OPTION2), BST_UNCHECKED);
            EXPECT_EQ(TextOf(w, IDC_HEAD_TEXT_LABEL), LoadResString(IDC_HEAD_TEXT_LABEL));
            EXPECT_EQ(ToolTipTextOf(w.GetDlgItem(IDC_HEAD_OPTION2)), LoadResString(IDS_HEAD_OPTION2_TIP));
            EXPECT_EQ(ToolTipTextOf(w.GetDlgItem(IDC_HEAD_NO_TOP_NAV)), LoadResString(IDS_HEAD_NO_TOP_NAV_TIP));
        })
        .SetText(IDC_HEAD_TEXT, u"<link rel=\"icon\">")
        .SetText(IDC_HEAD_TEXT2, u"two")
        .SetText(IDC_HEAD_TEXT3, u"three")
        .Press(IDC_HEAD_NO_TOP_NAV)
        .Press(IDC_HEAD_OPTION2)
        .Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(f.head.szText, CString(u"<link rel=\"icon\">"));
    EXPECT_EQ(f.head.szText2, CString(u"two"));
    EXPECT_EQ(f.head.szText3, CString(u"three"));
    EXPECT_EQ(f.head.iNoTopNav, 0);
    EXPECT_EQ(f.head.iOption2, 1);
}

TEST_F(SmallDlgsTest, HeadCancelAndRemoveQuestion)
{
    struct Case {
        const char* name;
        int answer;          // to the removal question; 0: no removal asked
        INT_PTR result;
    } cases[] = {
        {"cancel after editing", 0, IDCANCEL},
        {"remove, then cancel the question, then cancel", IDCANCEL, IDCANCEL},
        {"remove", IDOK, HEAD_REMOVED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadFixture f;
        HeadDlg dialog;
        dialog.p_head = &f.head;
        MessageBoxRecorder boxes;
        ModalScript script;
        auto& answer = script.Expect(IDD_HEAD).SetText(IDC_HEAD_TEXT, u"changed").Press(IDC_HEAD_OPTION2);
        if (c.answer) {
            boxes.Answer(c.answer);
            answer.Press(IDC_HEAD_REMOVE);
        }
        if (c.answer != IDOK)
            answer.Do([](CWnd& w) { EXPECT_TRUE(w.IsWindowVisible()); }).Press(IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(boxes.Count(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(boxes[0].text, LoadResString(IDS_HEAD_REMOVE_ASK));
            EXPECT_EQ(boxes[0].type & MB_TYPEMASK, UINT{MB_OKCANCEL});
        }
        EXPECT_EQ(f.head.szText, CString(u"<meta name=\"a\">"));
        EXPECT_EQ(f.head.iOption2, 0);
    }
}

} // namespace
