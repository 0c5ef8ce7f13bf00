// Routes a person takes in the main window and its editors, through input
// events only: the Edit menu's text commands on an editor's field after the
// menu took the focus, a grown rich-text field keeping a click aimed at it
// from the field it covers, and the outline that starts no label edit.

#include "MainWindowInput.h"
#include "app/StartDlg.h"
#include "document/CTovrin1Doc.h"
#include "editors/ContactDlg.h"
#include "platform/richedit/RichEditCtrl.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/SimulatedClock.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/startup.h"
#include "resources/menus/commands.h"

#include <functional>
#include <string>

namespace {

class MainWindowRoutes : public MainWindowInput {
protected:
    // The welcome box the start shows, closed with its Close button.
    void CloseWelcome()
    {
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
            UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_CLOSE));
        });
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }

    static std::string Text(CWnd* field) { return static_cast<CRichEditCtrl*>(field)->GetTextRange(0, -1).ToUtf8(); }
};

// With the contacts editor open, the main menu takes the focus from its
// field; Cut, Paste and Undo still act on that field.
TEST_F(MainWindowRoutes, TheEditMenuActsOnTheFieldLastFocusedInAnOpenEditor)
{
    CloseWelcome();
    CTovrin1Doc* doc = Outline()->GetDocument();
    ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", u"Contacts"}));
    auto* contacts = dynamic_cast<CWnd*>(doc->p_contactDlg);
    ASSERT_TRUE(contacts && contacts->IsWindowVisible());
    TypeInto(*contacts, IDC_CON_INTRO, u"Ask the safety desk");
    CWnd* field = contacts->GetDlgItem(IDC_CON_INTRO);
    UserInput::Key('A', FCONTROL);

    const struct {
        const char16_t* item;
        const char* left;
    } steps[] = {
        {u"Cu&t", ""},
        {u"&Paste", "Ask the safety desk"},
        {u"&Undo", ""},
    };
    for (const auto& step : steps) {
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Edit", step.item}));
        PumpMessages();
        EXPECT_EQ(Text(field), step.left) << CString(step.item).ToUtf8();
    }

    // A closed editor's field is no longer what the commands act on.
    UserInput::CloseBox(contacts);
    UserInput::ClickMiddle(&Outline()->tree);
    EXPECT_FALSE(IsCommandEnabled(&Main(), ID_RICH_PASTE));
}

// A one-line field grows over the fields below it while it has the focus.
// A click on its own text stays in it, and so does a click where it covers
// another field, beyond its text: nothing under a text field takes a click
// aimed at it. A click beside it, on a label of the dialog, shrinks it.
TEST_F(MainWindowRoutes, AClickOnAGrownFieldStaysInItWhateverItCovers)
{
    ModalScript script;
    script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
        UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_NEW));
    });
    script.Expect(IDD_TITLE_PAGE).Do([](CWnd& dialog) {
        CWnd* owner = dialog.GetDlgItem(IDC_TITLE_OWNER);
        CWnd* name = dialog.GetDlgItem(IDC_TITLE_COURSE_NAME);
        CWnd* label = dialog.GetDlgItem(IDS_TITLE_OWNER_LABEL);
        ASSERT_TRUE(owner && name && label);
        CRect home;
        owner->GetWindowRect(&home);
        // Each click goes in at the window's top, where the toolkit finds
        // what lies uppermost at the place.
        const struct {
            CWnd* at;
            CPoint point;
            CWnd* focused;
            bool grown;
        } clicks[] = {
            {owner, CPoint(home.Width() / 2, home.Height() / 2), owner, true},
            {name, CPoint(40, 10), owner, true},
            {label, CPoint(10, 10), &dialog, false},
        };
        for (const auto& c : clicks) {
            UserInput::Click(owner, clicks[0].point);
            CRect grown;
            owner->GetWindowRect(&grown);
            CRect nameRect;
            name->GetWindowRect(&nameRect);
            EXPECT_TRUE(grown.PtInRect(nameRect.CenterPoint())) << "the owner grew over the course name";
            UserInput::Click(c.at, c.point);
            EXPECT_EQ(CWnd::GetFocus(), c.focused) << c.at->GetDlgCtrlID();
            CRect after;
            owner->GetWindowRect(&after);
            EXPECT_EQ(after.Height() > home.Height(), c.grown) << c.at->GetDlgCtrlID();
        }
        UserInput::Key(VK_ESCAPE);
    });
    PumpMessages();
    EXPECT_EQ(script.Pending(), 0u);
}

// The outline offers no renaming of its own: F2 and a slow second click on
// the chosen node start no label edit, and the letters typed after them
// leave every node's name as it was.
TEST_F(MainWindowRoutes, F2OrASlowSecondClickStartsNoOutlineLabelEdit)
{
    CloseWelcome();
    COutlineTree& tree = Outline()->tree;
    const HTREEITEM course = tree.GetRootItem();
    UserInput::Click(&tree, NodeMiddle(course));
    ASSERT_EQ(tree.GetSelectedItem(), course);
    UserInput::Key(VK_RIGHT);
    const HTREEITEM chapter = tree.GetChildItem(course);
    ASSERT_NE(chapter, nullptr);
    const CString courseName = tree.GetItemText(course);
    const CString chapterName = tree.GetItemText(chapter);

    SimulatedClock clock;
    const struct {
        const char* how;
        std::function<void()> act;
    } cases[] = {
        {"F2 on the course node", [&] { UserInput::Click(&tree, NodeMiddle(course)); UserInput::Key(VK_F2); }},
        {"a slow second click on the course node",
         [&] {
             UserInput::Click(&tree, NodeMiddle(course));
             UserInput::Click(&tree, NodeMiddle(course));
         }},
        {"F2 on a chapter node", [&] { UserInput::Click(&tree, NodeMiddle(chapter)); UserInput::Key(VK_F2); }},
    };
    for (const auto& c : cases) {
        c.act();
        clock.Advance(1000);
        EXPECT_EQ(tree.GetEditControl(), nullptr) << c.how;
        UserInput::Type(u"zq");
        EXPECT_EQ(tree.GetEditControl(), nullptr) << c.how;
        EXPECT_EQ(tree.GetItemText(course).ToUtf8(), courseName.ToUtf8()) << c.how;
        EXPECT_EQ(tree.GetItemText(chapter).ToUtf8(), chapterName.ToUtf8()) << c.how;
    }
}

} // namespace
