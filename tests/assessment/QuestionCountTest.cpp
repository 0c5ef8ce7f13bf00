// The test editor's question count typed by the author on small tests
// without a test server: the count a test holds at most, the word that
// says what the count becomes, and the questions shown per attempt, which
// only a test server picks: without one the greyed box shows what the test
// keeps as the count changes, every question for a test made here.

#include "TestGroupKit.h"
#include "assessment/TstDlg.h"
#include "model/elements/cTestInfo.h"
#include "platform/core/Resources.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/testeditor.h"
#include "support/EditorToolBar.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestResources.h"
#include "support/platform/InputEvents.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Clicks into the count, selects what it holds, types `text` over it and
// leaves it by Tab.
void TypeCount(CWnd& w, const CString& text, UINT leave = VK_TAB)
{
    CWnd* box = w.GetDlgItem(IDC_TST_COUNT);
    ASSERT_NE(box, nullptr);
    UserInput::ClickShown(w, *box);
    UserInput::Key('A', FCONTROL);
    UserInput::Type(text);
    if (leave)
        InputEvents::Key(w, leave);
}

constexpr const char* kTen = "PTq0Rq0Rq0Rq0Rq0Rq0Rq0Rq0Rq0Rq0R";
constexpr const char* kRaised = "A test holds at most 10 questions. The count cannot be \"15\"; it becomes 10.";

TEST(QuestionCount, TheCountSaysWhatItBecomesAndLeavesNoQuestionOut)
{
    ASSERT_TRUE(LoadResources());
    const struct {
        const char* how;
        const char* letters;
        int leftOut;            // as the file says
        const char16_t* typed;  // into the count, left by `leave`; null: nothing
        UINT leave;             // 0: the tool bar's Close with the count focused
        int count;              // the questions after
        const char* word;       // the start of what is said; null: nothing
    } cases[] = {
        {"one question raised past the most", "PTq0aaR", 0, u"15", VK_TAB, 10, kRaised},
        {"past the most, left by Return", "PTq0aaR", 0, u"15", VK_RETURN, 10, kRaised},
        {"past the most, closed", "PTq0aaR", 0, u"15", 0, 10, kRaised},
        {"one question raised to three", "PTq0aaR", 0, u"3", VK_TAB, 3, nullptr},
        {"ten questions, more typed", kTen, 0, u"12", VK_TAB, 10,
         "A test holds at most 10 questions. The count cannot be \"12\"; it stays 10."},
        {"no count typed", "PTq0aaR", 0, u"x2", VK_TAB, 1, "The count cannot be \"x2\"; it stays 1."},
        {"a file leaving one of ten out", kTen, 1, nullptr, VK_TAB, 10, nullptr},
        {"a file leaving one out, raised", "PTq0Rq0R", 1, u"10", VK_TAB, 10, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        MessageBoxRecorder boxes;
        CTovrin1Doc doc;
        const POSITION head = BuildGroup(doc, c.letters);
        auto* test = static_cast<cTstHead*>(doc.lstElem.GetAt(head));
        test->iCountShown = c.leftOut;
        TstDlg dialog(nullptr);
        dialog.p_doc = &doc;
        dialog.posHead = head;
        ModalScript script;
        script.Expect(IDD_TEST_EDITOR).Do([&](CWnd& w) {
            CWnd* shown = w.GetDlgItem(IDC_TST_SHOWN);
            EXPECT_FALSE(shown->IsWindowEnabled());
            if (c.typed)
                TypeCount(w, c.typed, c.leave);
            if (c.leave) {
                EXPECT_EQ(w.GetDlgItem(IDC_TST_COUNT)->GetWindowText().ToUtf8(), std::to_string(c.count));
                EXPECT_EQ(shown->GetWindowText().ToUtf8(), std::to_string(c.count - c.leftOut));
            }
            ClickEditorClose(w);
        });
        dialog.DoModal();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(test->iCountShown, c.leftOut) << "the questions left out stay as they were";
        ASSERT_EQ(boxes.Count(), c.word ? 1 : 0);
        if (c.word) {
            const std::string said = boxes[0].text.ToUtf8();
            EXPECT_EQ(said.find(c.word), 0u) << said;
        }
    }
}

} // namespace
