// Esc in the two editors of a test on the sample course, used as the
// author uses them: a double click on a question's node opens the
// question editor over the test editor; text typed into either and Esc
// asks whether to keep it. Yes keeps it, No drops it, Cancel stays in the
// editor with the text still shown; with nothing typed Esc asks nothing.

#include "SampleTestEditors.h"
#include "platform/core/Resources.h"
#include "support/platform/InputEvents.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/richedit/RichEditCtrl.h"
#include "support/platform/UserInput.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TestEditorsEscTest : public SampleTestEditors {
protected:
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

} // namespace
