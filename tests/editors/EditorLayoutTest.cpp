// Editors whose class places their controls, as the author sees them: the
// quiz's count box reads two digits beside its arrows, an answer added
// while the explanation is grown leaves no grown frame over the answers, a
// drill-down's title shows whole under its button, the drill-down editor's
// captions show whole, and the title page
// shows its last check box and keeps its grown introduction in the window.

#include "SampleOutline.h"
#include "editors/PageCtl.h"
#include "editors/QzDlg.h"
#include "editors/TitlePageDlg.h"
#include "platform/window/DC.h"
#include "resources/dialogs/editorbase.h"
#include "support/platform/InputEvents.h"
#include "support/platform/UserInput.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/SpinButtonCtrl.h"
#include "resources/dialogs/activityeditors.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/testeditor.h"
#include "support/CaptionFit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kDrillDownLabel = 15264;
constexpr int kLineBreakBox = 24950;

CRect Place(CWnd& control)
{
    CRect r;
    control.GetWindowRect(&r);
    control.GetParent()->ScreenToClient(&r);
    return r;
}

class EditorLayoutTest : public SampleOutlineTest {
protected:
    // Opens the node's editor through the outline with `script` answering
    // it, then closes the page editor.
    void OpenNode(const std::string& label, ModalScript& script)
    {
        OpenFromOutline(label);
        EXPECT_EQ(script.Pending(), 0u) << label;
        doc->p_pageDlg->SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
    }
};

TEST_F(EditorLayoutTest, TheQuizCountBoxReadsTwoDigitsBesideItsArrows)
{
    ModalScript script;
    script.Expect(IDD_QUIZ)
        .Do([](CWnd& w) {
            CWnd& count = *w.GetDlgItem(IDC_QZ_COUNT);
            const CRect box = Place(count);
            CClientDC dc(&count);
            dc.SelectObject(w.GetFont());
            EXPECT_GE(box.Width(), dc.GetTextExtent(u"10").cx + 8);
            EXPECT_LE(box.right, Place(*w.GetDlgItem(IDC_QZ_COUNT_SPIN)).left);
        })
        .Do([](CWnd& w) { w.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0); });
    OpenNode("Quiz", script);
}

TEST_F(EditorLayoutTest, AnAnswerAddedWhileTheExplanationIsGrownLeavesNoGrownFrameBehind)
{
    ModalScript script;
    script.Expect(IDD_QUIZ)
        .Do([](CWnd& w) {
            auto& dlg = static_cast<QzDlg&>(w);
            dlg.RightText(0).SetFocus();
            ASSERT_TRUE(dlg.tabForm.IsWindowVisible()) << "the explanation grew with its tabs";
            const int answers = static_cast<int>(dlg.Ctl().quest[0].answers.size());
            dlg.AnswerSpin(0).ClickArrow(1);
            ASSERT_EQ(static_cast<int>(dlg.Ctl().quest[0].answers.size()), answers + 1);
            const CRect field = Place(dlg.RightText(0));
            for (int a = 0; a <= answers; ++a) {
                CRect both;
                EXPECT_FALSE(dlg.tabForm.IsWindowVisible() && both.IntersectRect(Place(dlg.tabForm), Place(dlg.AnswerText(0, a))))
                    << "the grown frame lies over answer " << a + 1;
                EXPECT_FALSE(both.IntersectRect(field, Place(dlg.AnswerText(0, a)))) << "answer " << a + 1;
            }
        })
        .Do([](CWnd& w) { w.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0); });
    OpenNode("Quiz", script);
}

TEST_F(EditorLayoutTest, ADrillDownsTitleShowsWholeUnderItsButton)
{
    PageDlg& page = OpenFromOutline("2.2 Team lifts");
    const ShownTexts labels = [](CWnd& control) {
        const int id = control.GetDlgCtrlID();
        return id >= kDrillDownLabel && id < kDrillDownLabel + 10 ? CurrentCaption(control) : std::vector<CString>{};
    };
    CString titles;
    for (int id = kDrillDownLabel; id < kDrillDownLabel + 10; ++id)
        if (CWnd* label = page.GetDlgItem(id))
            titles += label->GetWindowText() + u"|";
    ASSERT_GE(titles.Find(u"Carrying on stairs"), 0) << titles.ToUtf8();
    for (const std::string& cut : CutCaptions(page, labels))
        ADD_FAILURE() << cut;
    page.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
}

// The drill-down editor as opened from the outline: every caption, the
// rows' line boxes among them, shows whole, and the link's frame names the
// drill-down's link, not a test's.
TEST_F(EditorLayoutTest, TheDrillDownEditorShowsItsCaptionsWholeAndNamesItsOwnLink)
{
    ModalScript script;
    script.Expect(IDD_DRILL_DOWN)
        .Do([](CWnd& w) {
            ASSERT_TRUE(w.GetDlgItem(kLineBreakBox)->IsWindowVisible());
            // The picture buttons draw a picture, not their caption.
            const ShownTexts captions = [](CWnd& control) {
                return (control.GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW ? std::vector<CString>{} : CurrentCaption(control);
            };
            for (const std::string& cut : CutCaptions(w, captions))
                ADD_FAILURE() << cut;
            EXPECT_EQ(w.GetDlgItem(IDC_DD_LINK_GROUP)->GetWindowText(), LoadResString(IDS_DD_LINK_GROUP));
            EXPECT_NE(w.GetDlgItem(IDC_DD_LINK_GROUP)->GetWindowText(), LoadResString(IDC_TST_LINK_BOX));
        })
        .Do([](CWnd& w) { w.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0); });
    OpenNode("Team signals", script);
}

// A screen reader names the page editor's fields by the labels beside
// them as they stand now: after the author went from the chapter's tab to
// a page's and back, the title field reads the title's label, not the
// chapter's or a row's.
TEST_F(EditorLayoutTest, TheTitleFieldIsNamedByItsOwnLabelOnEveryTab)
{
    PageDlg& page = OpenFromOutline("1. Why lifting matters");
    CWnd& title = *page.GetDlgItem(PageIds::kPageTitle);
    CWnd& text = *page.GetDlgItem(PageIds::kPageText);
    const struct {
        int tab;
        const char* title;
        const char* text;
    } tabs[] = {{2, "Page title", "Page Text"}, {0, "Chapter Heading", "Chapter Introduction"}, {1, "Page title", "Page Text"}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        page.tabCtrl.ClickTab(t.tab);
        // The tab's first field takes the keyboard and grows as the labels
        // move: the names follow once the turn's layout is done.
        EXPECT_TRUE(UserInput::WaitFor([&] { return InputEvents::AccessibleName(title).ToUtf8() == t.title; }, 2000))
            << InputEvents::AccessibleName(title).ToUtf8();
        EXPECT_TRUE(UserInput::WaitFor([&] { return InputEvents::AccessibleName(text).ToUtf8() == t.text; }, 2000))
            << InputEvents::AccessibleName(text).ToUtf8();
    }
    page.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
}

// The window opens as tall as its content where the screen has room: the
// last check box clear of the scroll bar below. The introduction, clicked,
// grows no further than the window's bottom.
TEST_F(EditorLayoutTest, TheTitlePageShowsItsLastCheckBoxAndKeepsTheGrownIntroductionInside)
{
    TitlePageDlg dialog(*doc);
    doc->p_titlePageDlg = &dialog;
    ModalScript script;
    script.Expect(IDD_TITLE_PAGE).Do([](CWnd& w) {
        CRect client;
        w.GetClientRect(&client);
        CRect window;
        w.GetWindowRect(&window);
        const bool roomBelow = window.bottom < GetSystemMetrics(SM_CYSCREEN) - 10;
        EXPECT_TRUE(Place(*w.GetDlgItem(IDC_TITLE_INSTR_PAGE)).bottom <= client.bottom || !roomBelow)
            << "the last check box lies below the client area while the screen has room";
        CWnd& intro = *w.GetDlgItem(IDC_TITLE_TEXT);
        InputEvents::Click(intro);
        EXPECT_LE(Place(intro).bottom, client.bottom);
    }).Do([](CWnd& w) { w.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0); });
    dialog.DoModal();
    doc->p_titlePageDlg = nullptr;
    EXPECT_EQ(script.Pending(), 0u);
}

} // namespace
