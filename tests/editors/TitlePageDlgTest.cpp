// The course title page editor as the author meets it: run by the title-page
// command on the sample course, edited, closed or dropped with Esc, and the
// course saved; its hubs open the dialogs registered for them.

#include "SampleOutline.h"
#include "document/CourseShell.h"
#include "editors/FaqDlg.h"
#include "editors/GlossDlg.h"
#include "editors/GlossTreeDlg.h"
#include "editors/TitlePageDlg.h"
#include "model/elements/cClassHead.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/editorbase.h"
#include "support/platform/InputEvents.h"
#include "support/platform/UserInput.h"
#include "resources/dialogs/backmatter.h"
#include "support/RenderForReview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the title page editor as the title-page command asks.
class TitlePageShell : public CourseShell {
public:
    void RunTitlePage(CTovrin1Doc& doc) override
    {
        TitlePageDlg dialog(doc);
        doc.p_titlePageDlg = &dialog;
        dialog.DoModal();
        doc.p_titlePageDlg = nullptr;
    }
    bool HasTitlePage() const override { return true; }
};

class TitlePageDlgTest : public SampleOutlineTest {
protected:
    void SetUp() override
    {
        SampleOutlineTest::SetUp();
        m_shell = SetCourseShell(&shell);
    }
    void TearDown() override
    {
        SetCourseShell(m_shell);
        SampleOutlineTest::TearDown();
    }

    // The hubs' dialogs: each records that it ran.
    void RegisterLaunchers(DocLaunchers& launchers) override
    {
        SampleOutlineTest::RegisterLaunchers(launchers);
        launchers.masterCourse = [this](CTovrin1Doc&, int mode) { ran.push_back("master " + std::to_string(mode)); };
        launchers.graphicsSheet = [this](CTovrin1Doc&, const CString&) { ran.push_back("graphics"); };
        launchers.fonts = [this](CTovrin1Doc&) { ran.push_back("fonts"); };
        launchers.classOptions = [this](CTovrin1Doc&) { ran.push_back("options"); };
    }

    static void Command(CWnd& dialog, UINT id) { dialog.SendMessage(WM_COMMAND, id, 0); }

    TitlePageShell shell;
    std::vector<std::string> ran;

private:
    CourseShell* m_shell = nullptr;
};

TEST_F(TitlePageDlgTest, TheCloseCommandStoresTheTitleAndATwoLineCourseName)
{
    ModalScript script;
    script.Expect(IDD_TITLE_PAGE)
        .SetText(IDC_TITLE_EDIT, u"  Lifting Safely ")
        .SetText(IDC_TITLE_COURSE_NAME, u"First line\r\nSecond line")
        .Do([](CWnd& dialog) { Command(dialog, ID_EDITOR_CLOSE); });
    doc->OnTitlePage();
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_NE(doc->p_classHead, nullptr);
    EXPECT_EQ(doc->p_classHead->szTitle, CString(u"Lifting Safely"));
    EXPECT_EQ(doc->p_classHead->szCourseName, CString(u"First line<CR>Second line"));
    EXPECT_EQ(doc->szCourseTitle, CString(u"Lifting Safely"));
    EXPECT_EQ(doc->p_titlePageDlg, nullptr);
}

// The window manager's close box stores as the close command does.
TEST_F(TitlePageDlgTest, TheCloseBoxStoresTheTitle)
{
    ModalScript script;
    script.Expect(IDD_TITLE_PAGE)
        .SetText(IDC_TITLE_EDIT, u"Lifting Safely")
        .Do([](CWnd& dialog) { UserInput::CloseBox(&dialog); });
    doc->OnTitlePage();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(doc->p_classHead->szTitle, CString(u"Lifting Safely"));
    EXPECT_EQ(doc->p_titlePageDlg, nullptr);
}

// Esc with a typed title asks; the author's No drops it.
TEST_F(TitlePageDlgTest, EscLeavesTheSavedProjectByteIdentical)
{
    boxes.Answer(IDNO);
    ModalScript script;
    script.Expect(IDD_TITLE_PAGE)
        .SetText(IDC_TITLE_EDIT, u"typed and dropped")
        .Do([](CWnd& dialog) {
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TITLE_EDIT, EN_KILLFOCUS), 0);
            Command(dialog, IDCANCEL);
        });
    doc->OnTitlePage();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(SaveAfter(), Before());
}

TEST_F(TitlePageDlgTest, HubsOfferTheRegisteredDialogsAndOpenThem)
{
    ModalScript script;
    script.Expect(IDD_TITLE_PAGE).Do([this](CWnd& dialog) {
        auto& title = static_cast<TitlePageDlg&>(dialog);
        // Master, graphics, fonts and options are registered here; the
        // course texts and the style sheet are not.
        ASSERT_EQ(title.settingsList.GetCount(), 4);
        ASSERT_EQ(title.editorsList.GetCount(), 3);
        for (int i = 0; i < 4; ++i) {
            title.settingsList.SetCurSel(i);
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TITLE_SETTINGS, CBN_SELCHANGE),
                               reinterpret_cast<LPARAM>(title.settingsList.m_hWnd));
        }
        title.editorsList.SetCurSel(0);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TITLE_EDITORS, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(title.editorsList.m_hWnd));
        EXPECT_TRUE(doc->p_faqDlg->WindowCreated());
        Command(dialog, IDCANCEL);
    });
    doc->OnTitlePage();
    EXPECT_EQ(ran, (std::vector<std::string>{"master 0", "graphics", "fonts", "options"}));
}

// The glossary chosen from the title page's editors list while the page
// waits: it takes clicks, its New Term opens the term editor in front with
// the keyboard, and once the page is closed and another window is in
// front, the glossary command brings the glossary back in front.
TEST_F(TitlePageDlgTest, TheGlossaryOpenedFromThePageTakesClicksAndComesToTheFront)
{
    // The window is the active one, and its keyboard is in it.
    const auto holdsKeyboard = [](CWnd* window) {
        CWnd* focus = CWnd::GetFocus();
        return window && UserInput::ActiveWindow() == window && focus && (focus == window || window->IsChild(focus));
    };
    ModalScript script;
    script.Expect(IDD_TITLE_PAGE).Do([&](CWnd& dialog) {
        auto& title = static_cast<TitlePageDlg&>(dialog);
        ASSERT_EQ(title.editorsList.GetCount(), 3);
        // The list's second entry chosen, as the hubs' test chooses.
        title.editorsList.SetCurSel(1);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TITLE_EDITORS, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(title.editorsList.m_hWnd));
        ASSERT_NE(doc->p_glossTreeDlg, nullptr);
        ASSERT_TRUE(doc->p_glossTreeDlg->IsVisible()) << "the glossary opens";
        CWnd* newTerm = doc->p_glossTreeDlg->GetDlgItem(IDC_TREE_NEW_TERM);
        ASSERT_NE(newTerm, nullptr);
        UserInput::ClickShown(*doc->p_glossTreeDlg, *newTerm);
        ASSERT_NE(doc->p_glossDlg, nullptr);
        EXPECT_TRUE(doc->p_glossDlg->IsVisible()) << "New Term opens the term editor";
        EXPECT_TRUE(UserInput::WaitFor([&] { return holdsKeyboard(doc->p_glossDlg); })) << "the term editor in front";
        Command(dialog, IDCANCEL);
    });
    doc->OnTitlePage();
    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_TRUE(doc->p_glossTreeDlg->IsVisible());
    EXPECT_NE(InputEvents::WindowAt(*doc->p_glossTreeDlg, CPoint(5, 5)), nullptr) << "the glossary stays when the page goes";
    // Another window comes in front; the glossary command brings the
    // glossary back.
    view.ShowWindow(SW_SHOW);
    UserInput::TitleBar(&view);
    ASSERT_FALSE(holdsKeyboard(doc->p_glossTreeDlg));
    doc->OnGlossTree();
    EXPECT_TRUE(UserInput::WaitFor([&] { return holdsKeyboard(doc->p_glossTreeDlg); })) << "the glossary in front";
    doc->ShowGlossDlg();
    EXPECT_TRUE(UserInput::WaitFor([&] { return holdsKeyboard(doc->p_glossDlg); })) << "the term editor in front";
}

// Sideways the page moves by its own steps, its contents as far as the
// bar, within the bar's range.
TEST_F(TitlePageDlgTest, ScrollsSidewaysByItsOwnSteps)
{
    ModalScript script;
    script.Expect(IDD_TITLE_PAGE).Do([](CWnd& dialog) {
        auto& title = static_cast<TitlePageDlg&>(dialog);
        int low = 0, high = 0;
        dialog.GetScrollRange(SB_HORZ, &low, &high);
        ASSERT_GE(high, 300);
        const auto left = [&title] {
            CRect place;
            title.titleEdit.GetWindowRect(&place);
            return static_cast<int>(place.left);
        };
        const int home = left();
        const struct {
            UINT code;
            UINT pos;
            int expected;
        } steps[] = {{SB_LINERIGHT, 0, 40},         {SB_PAGERIGHT, 0, 240}, {SB_LINELEFT, 0, 200},
                     {SB_THUMBPOSITION, 130, 130}, {SB_PAGELEFT, 0, 0},    {SB_LINELEFT, 0, 0},
                     {SB_RIGHT, 0, high},          {SB_LINERIGHT, 0, high}};
        for (const auto& step : steps) {
            dialog.SendMessage(WM_HSCROLL, MAKEWPARAM(step.code, step.pos), 0);
            EXPECT_EQ(dialog.GetScrollPos(SB_HORZ), step.expected) << "code " << step.code;
            EXPECT_EQ(left(), home - step.expected) << "code " << step.code;
        }
        Command(dialog, IDCANCEL);
    });
    doc->OnTitlePage();
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(TitlePageDlgTest, RenderForReview)
{
    if (RenderFolder().empty())
        GTEST_SKIP() << kNoRenderFolder;
    ModalScript script;
    script.Expect(IDD_TITLE_PAGE).Do(RenderStep("title-page.png")).Do([](CWnd& dialog) { Command(dialog, IDCANCEL); });
    doc->OnTitlePage();
}

} // namespace
