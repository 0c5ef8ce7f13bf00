// Esc in the two editors of a test on the sample course, used as the
// author uses them: a double click on a question's node opens the
// question editor over the test editor; text typed into either and Esc
// asks whether to keep it. Yes keeps it, No drops it, Cancel stays in the
// editor with the text still shown; with nothing typed Esc asks nothing.
// Every other change to the question counts as well, and No puts the
// question back as it was. A click on a grown text field stays in it.

#include "SampleTestEditors.h"
#include "model/elements/cTstQuest.h"
#include "platform/core/Resources.h"
#include "platform/window/Button.h"
#include "support/platform/InputEvents.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/richedit/RichEditCtrl.h"
#include "platform/window/ComboBox.h"
#include "support/platform/UserInput.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class TestEditorsEscTest : public SampleTestEditors {
protected:
    // The first question's editor opened from the outline and run by
    // `act`; the test editor behind it and the page editor closed after.
    void InQuestion(const std::function<void(CWnd&)>& act)
    {
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION).Do(act);
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& w) { CloseByToolBar(w); });
        OpenFirstQuestion();
        EXPECT_EQ(script.Pending(), 0u);
        if (doc->p_pageDlg && doc->p_pageDlg->WindowCreated())
            CloseByToolBar(*doc->p_pageDlg);
    }

    // Kind `kind` chosen from the question editor's Kind list, opened by a
    // click and gone down by the arrows to it.
    static void ChooseKind(CWnd& editor, int kind)
    {
        auto* list = static_cast<CComboBox*>(editor.GetDlgItem(IDC_TSQ_KIND));
        ASSERT_NE(list, nullptr);
        UserInput::Pick(*list, kind);
        EXPECT_EQ(list->GetCurSel(), kind);
    }

    // Clicks into the rich-text box `id`, goes to its end and types.
    static void TypeAtEnd(CWnd& dialog, UINT id, const CString& text)
    {
        CWnd* box = dialog.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(box, nullptr) << id;
        UserInput::ClickMiddle(box);
        UserInput::Key(VK_END, FCONTROL);
        UserInput::Type(text);
    }
};

TEST_F(TestEditorsEscTest, EscWithTypedTextAsksWhetherToKeepIt)
{
    enum class Editor { Question, Test };
    const struct {
        const char* how;
        Editor editor;
        UINT box;
        const char16_t* typed;  // null: nothing typed
        int answer;             // to Esc's question; 0: none asked
        bool kept;
    } cases[] = {
        {"question: keep and close", Editor::Question, IDC_TSQ_TEXT, u" Kept question", IDYES, true},
        {"question: discard and close", Editor::Question, IDC_TSQ_TEXT, u" Dropped question", IDNO, false},
        {"question: stay", Editor::Question, IDC_TSQ_TEXT, u" Stayed question", IDCANCEL, true},
        {"question: nothing typed", Editor::Question, IDC_TSQ_TEXT, nullptr, 0, false},
        {"test: keep and close", Editor::Test, IDC_TST_TEXT, u" Kept heading", IDYES, true},
        {"test: discard and close", Editor::Test, IDC_TST_TEXT, u" Dropped heading", IDNO, false},
        {"test: stay", Editor::Test, IDC_TST_TEXT, u" Stayed heading", IDCANCEL, true},
        {"test: nothing typed", Editor::Test, IDC_TST_TEXT, nullptr, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        boxes.Clear();
        if (c.answer)
            boxes.Answer(c.answer);
        bool stayed = false;
        std::string shownAfterStay;
        const auto escIn = [&](CWnd& editor) {
            if (c.typed)
                TypeAtEnd(editor, c.box, c.typed);
            InputEvents::Key(editor, VK_ESCAPE);
            stayed = editor.IsWindowVisible() != FALSE;
            if (stayed) {
                // Staying, the author types on where they were.
                UserInput::Type(u" and more");
                shownAfterStay = static_cast<CRichEditCtrl*>(editor.GetDlgItem(static_cast<int>(c.box)))
                                     ->GetTextRange(0, -1)
                                     .ToUtf8();
                CloseByToolBar(editor);
            }
        };
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION).Do([&](CWnd& w) {
            if (c.editor == Editor::Question)
                escIn(w);
            else
                CloseByToolBar(w);
        });
        script.Expect(IDD_TEST_EDITOR).Do([&](CWnd& w) {
            if (c.editor == Editor::Test)
                escIn(w);
            else
                CloseByToolBar(w);
        });
        OpenFirstQuestion();
        EXPECT_EQ(script.Pending(), 0u);
        if (doc->p_pageDlg && doc->p_pageDlg->WindowCreated())
            CloseByToolBar(*doc->p_pageDlg);

        ASSERT_EQ(boxes.Count(), c.answer ? 1 : 0);
        if (c.answer)
            EXPECT_EQ(boxes[0].text.ToUtf8(), LoadResString(IDS_EDITOR_KEEP_ASK).ToUtf8());
        EXPECT_EQ(stayed, c.answer == IDCANCEL);
        if (!c.typed)
            continue;
        CString word(c.typed);
        const std::string typed = word.Trim().ToUtf8();
        if (c.answer == IDCANCEL)
            EXPECT_NE(shownAfterStay.find(typed + " and more"), std::string::npos);
        EXPECT_EQ(SaveAfter().find(typed) != std::string::npos, c.kept);
    }
}

// The changes of the question that are no typing, each made by mouse or
// keys in the first question (true or false, "true" right) and followed by
// Esc: Esc asks, and No leaves the course as it was.
TEST_F(TestEditorsEscTest, EscAsksAboutEveryChangeAndNoPutsTheQuestionBack)
{
    const struct {
        const char* how;
        std::function<void(CWnd&)> change;
    } cases[] = {
        {"the other right-answer box clicked",
         [](CWnd& editor) {
             auto* first = static_cast<CButton*>(editor.GetDlgItem(IDC_TSQ_ROW_KEY));
             ASSERT_TRUE(first && first->IsWindowVisible());
             auto* other = first->GetCheck() == BST_CHECKED
                               ? static_cast<CButton*>(editor.GetDlgItem(IDC_TSQ_ROW_KEY + 1))
                               : first;
             ASSERT_EQ(other->GetCheck(), BST_UNCHECKED);
             UserInput::ClickShown(editor, *other);
             EXPECT_EQ(other->GetCheck(), BST_CHECKED);
         }},
        {"the kind chosen from its list",
         [](CWnd& editor) {
             ChooseKind(editor, TSTQ_RANKING);
             EXPECT_TRUE(editor.GetDlgItem(IDC_TSQ_ROW_RANK)->IsWindowVisible());
         }},
        {"the answer count stepped",
         [](CWnd& editor) {
             CWnd* count = editor.GetDlgItem(IDC_TSQ_COUNT);
             UserInput::ClickShown(editor, *count);
             UserInput::Key(VK_UP);
             EXPECT_EQ(count->GetWindowText().ToUtf8(), "4");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        boxes.Clear();
        boxes.Answer(IDNO);
        InQuestion([&](CWnd& editor) {
            c.change(editor);
            InputEvents::Key(editor, VK_ESCAPE);
            EXPECT_FALSE(editor.IsWindowVisible());
        });
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text.ToUtf8(), LoadResString(IDS_EDITOR_KEEP_ASK).ToUtf8());
        EXPECT_EQ(SaveAfter(), Before());
    }
}

// The question field grown over the controls below it keeps a click aimed
// at it where the answer count lies underneath: the caret goes into the
// question, no list opens and the kind stays; Esc then has nothing to ask.
TEST_F(TestEditorsEscTest, AClickOnTheGrownQuestionFieldStaysInIt)
{
    InQuestion([&](CWnd& editor) {
        CWnd* text = editor.GetDlgItem(IDC_TSQ_TEXT);
        CWnd* count = editor.GetDlgItem(IDC_TSQ_COUNT);
        auto* kind = static_cast<CComboBox*>(editor.GetDlgItem(IDC_TSQ_KIND));
        ASSERT_TRUE(text && count && kind);
        const int kindBefore = kind->GetCurSel();
        UserInput::ClickMiddle(text);
        CRect grown;
        text->GetWindowRect(&grown);
        CRect under;
        count->GetWindowRect(&under);
        ASSERT_TRUE(grown.PtInRect(under.CenterPoint())) << "the question field grew over the answer count";
        for (int click = 0; click < 2; ++click) {
            UserInput::ClickMiddle(count);
            EXPECT_EQ(CWnd::GetFocus(), text);
        }
        EXPECT_EQ(kind->GetCurSel(), kindBefore);
        UserInput::Key(VK_ESCAPE);
        EXPECT_FALSE(editor.IsWindowVisible());
    });
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(SaveAfter(), Before());
}

// A picture-click question's rectangle: its boxes step by Up and Down as
// every number box does, the rectangle moving with them, and Esc asks
// about the move; No leaves the rectangle where it was kept.
TEST_F(TestEditorsEscTest, TheRectangleBoxesStepByArrowsAndEscAsksAboutTheMove)
{
    const auto typeNumber = [](CWnd& editor, UINT id, const char16_t* number) {
        UserInput::ClickShown(editor, *editor.GetDlgItem(static_cast<int>(id)));
        UserInput::Key('A', FCONTROL);
        UserInput::Type(number);
        UserInput::Key(VK_RETURN);
    };
    // The question made a picture click with one rectangle, kept by the
    // tool bar's Close.
    InQuestion([&](CWnd& editor) {
        ChooseKind(editor, TSTQ_PICCLICK);
        ASSERT_TRUE(editor.GetDlgItem(IDC_TSQ_X)->IsWindowVisible());
        typeNumber(editor, IDC_TSQ_X, u"10");
        typeNumber(editor, IDC_TSQ_Y, u"20");
        typeNumber(editor, IDC_TSQ_WIDTH, u"30");
        typeNumber(editor, IDC_TSQ_HEIGHT, u"40");
        CloseByToolBar(editor);
    });
    const std::string kept = SaveAfter();
    ASSERT_NE(kept.find("\n*ELE 254 10 20 30 40"), std::string::npos) << "the rectangle kept";

    boxes.Clear();
    boxes.Answer(IDNO);
    InQuestion([&](CWnd& editor) {
        const struct {
            UINT box;
            UINT key;
            const char* shows;
        } steps[] = {{IDC_TSQ_X, VK_UP, "11"}, {IDC_TSQ_X, VK_UP, "12"}, {IDC_TSQ_WIDTH, VK_DOWN, "29"},
                     {IDC_TSQ_HEIGHT, VK_UP, "41"}};
        for (const auto& s : steps) {
            CWnd* box = editor.GetDlgItem(static_cast<int>(s.box));
            UserInput::ClickShown(editor, *box);
            UserInput::Key(s.key);
            EXPECT_EQ(box->GetWindowText().ToUtf8(), s.shows);
        }
        InputEvents::Key(editor, VK_ESCAPE);
        EXPECT_FALSE(editor.IsWindowVisible());
    });
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text.ToUtf8(), LoadResString(IDS_EDITOR_KEEP_ASK).ToUtf8());
    EXPECT_EQ(SaveAfter(), kept);
}

} // namespace
