// The test editor and the question editor over it on the sample course,
// handing the questions to each other: what the author types in the one
// stays whatever the other does meanwhile. The question editor stores its
// questions as the author moves between them; the test editor's rows show
// the course as it was when the question editor opened, so nothing the
// question editor reaches the test editor with may put those rows back.

#include "TestGroupKit.h"
#include "editors/SampleOutline.h"
#include "platform/window/ComboBox.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/richedit/RichEditCtrl.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"
#include "support/EditorToolBar.h"
#include "support/platform/InputEvents.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kFirstQuestion = "1. Where should the load be while you lift it?";
constexpr const char* kFirstText = "Where should the load be while you lift it?";

class QuestionHandOverTest : public SampleOutlineWithTests {
public:
    // The first question's node clicked, then double-clicked: the question
    // editor over the test editor, both run by the caller's script.
    void OpenFirstQuestion()
    {
        const HTREEITEM node = FindNode(view.tree, view.tree.GetRootItem(), kFirstQuestion);
        ASSERT_NE(node, nullptr);
        view.tree.ClickItem(node);
        view.tree.DoubleClickItem(node);
    }
    void CloseThePage()
    {
        if (doc->p_pageDlg && doc->p_pageDlg->WindowCreated())
            ClickEditorClose(*doc->p_pageDlg);
    }
    // The questions of the test that opens with the sample's first
    // question, in order.
    std::vector<cTstQuest*> Questions() const
    {
        std::vector<cTstQuest*> found;
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == TSTHEAD) {
                if (!found.empty() && found[0]->szText.ToUtf8().find(kFirstText) != std::string::npos)
                    break;
                found.clear();
            } else if (elem->GetType() == TSTQUEST) {
                found.push_back(static_cast<cTstQuest*>(elem));
            }
        }
        return found;
    }
    // The weight of the n-th question's rule.
    int Weight(int n) const
    {
        const cTstQuest* quest = Questions().at(static_cast<std::size_t>(n));
        for (POSITION pos = doc->lstElem.Find(const_cast<cTstQuest*>(quest)); pos;) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == TSTRIGHT)
                return static_cast<cTstRight*>(elem)->iWeight;
        }
        return -1;
    }

    static std::string Shown(CWnd& dialog, UINT id)
    {
        auto* box = static_cast<CRichEditCtrl*>(dialog.GetDlgItem(static_cast<int>(id)));
        return box ? box->GetTextRange(0, -1).ToUtf8() : std::string();
    }
    // Clicks into the rich-text box `id`, goes to its end and types.
    static void TypeAtEnd(CWnd& dialog, UINT id, const CString& text)
    {
        CWnd* box = dialog.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(box, nullptr) << id;
        UserInput::ClickShown(dialog, *box);
        UserInput::Key(VK_END, FCONTROL);
        UserInput::Type(text);
    }
    static void ClickShown(CWnd& dialog, UINT id)
    {
        CWnd* control = UserInput::ShownControl(dialog, id);
        ASSERT_NE(control, nullptr) << id;
        UserInput::ClickShown(dialog, *control);
    }
    // Replaces what the line box `id` holds, as the author does.
    static void Retype(CWnd& dialog, UINT id, const CString& text)
    {
        ClickShown(dialog, id);
        UserInput::Key('A', FCONTROL);
        UserInput::Type(text);
    }
};

// One command of the question editor, given through input events while
// both editors are up; whether the question editor is still up after it.
struct HandOver {
    const char* how;
    // The dialog it opens, answered.
    std::function<void(ModalScript&)> expect;
    std::function<void(CWnd&, CTovrin1Doc&)> command;
    bool stays;
};

void PrintTo(const HandOver& c, std::ostream* out) { *out << c.how; }

const HandOver kHandOvers[] = {
    {"Scoring...",
     [](ModalScript& script) { script.Expect(IDD_TEST_SCORING).Do([](CWnd& w) { ClickEditorClose(w); }); },
     [](CWnd& q, CTovrin1Doc&) { QuestionHandOverTest::ClickShown(q, IDC_TSQ_SCORING); }, true},
    {"Test options..., feedback changed",
     [](ModalScript& script) {
         script.Expect(IDD_TEST_OPTIONS)
             .Do([](CWnd& w) { QuestionHandOverTest::ClickShown(w, IDC_OPT_FDB_ANSWER); })
             .Press(IDOK);
     },
     [](CWnd& q, CTovrin1Doc&) { QuestionHandOverTest::ClickShown(q, IDC_TSQ_OPTIONS); }, true},
    {"test colours", [](ModalScript& script) { script.Expect(IDD_TEST_COLORS).Press(IDOK); },
     [](CWnd& q, CTovrin1Doc&) { QuestionHandOverTest::ClickShown(q, IDC_TSQ_COLORS); }, true},
    {"a question added from the number list, then back", nullptr,
     [](CWnd& q, CTovrin1Doc&) {
         auto* list = static_cast<CComboBox*>(q.GetDlgItem(IDC_TSQ_NUMBER));
         ASSERT_NE(list, nullptr);
         UserInput::Pick(*list, list->GetCount() - 1);
         UserInput::Pick(*list, 1);
     },
     true},
    // The stores a save and the autosave make of every open editor, oldest
    // first: the test editor before the question editor.
    {"the course saved", nullptr, [](CWnd&, CTovrin1Doc& doc) { doc.StoreEditors(); }, true},
    {"the course copied for the autosave", nullptr, [](CWnd&, CTovrin1Doc& doc) { doc.ShownRecordBytes(); }, true},
    {"the tool bar's Close", nullptr, [](CWnd& q, CTovrin1Doc&) { ClickEditorClose(q); }, false},
    {"the close box", nullptr, [](CWnd& q, CTovrin1Doc&) { UserInput::CloseBox(&q); }, false},
    {"Esc, keeping", nullptr, [](CWnd& q, CTovrin1Doc&) { ASSERT_TRUE(InputEvents::Key(q, VK_ESCAPE)); }, false},
};

class QuestionEditorCommand : public QuestionHandOverTest, public ::testing::WithParamInterface<HandOver> {};

// The question editor opened over the test editor from the outline, the
// first question typed into, the second reached by Next, typed into and
// weighted 2; then the command. Both typed texts and the weight are in the question editor if it
// is still up, in the test editor's rows once it is gone, and in the course
// after both editors closed.
TEST_P(QuestionEditorCommand, KeepsWhatWasTypedInTheQuestionEditor)
{
    const HandOver& c = GetParam();
    ASSERT_GE(Questions().size(), 2u);
    boxes.Answer(IDYES);  // Esc: keep what was typed
    {
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION).Do([&](CWnd& q) {
            TypeAtEnd(q, IDC_TSQ_TEXT, u" ZQ1");
            ClickShown(q, IDC_TSQ_NEXT);
            TypeAtEnd(q, IDC_TSQ_TEXT, u" ZQ2");
            Retype(q, IDC_TSQ_WEIGHT, u"2");
            c.command(q, *doc);
            EXPECT_EQ(q.IsWindowVisible() != FALSE, c.stays);
            if (!c.stays)
                return;
            EXPECT_NE(Shown(q, IDC_TSQ_TEXT).find("ZQ2"), std::string::npos) << Shown(q, IDC_TSQ_TEXT);
            EXPECT_EQ(q.GetDlgItem(IDC_TSQ_WEIGHT)->GetWindowText().ToUtf8(), "2");
            ClickEditorClose(q);
        });
        if (c.expect)
            c.expect(script);
        script.Expect(IDD_TEST_EDITOR).Do([&](CWnd& test) {
            EXPECT_NE(Shown(test, IDC_TST_ROW_TEXT).find("ZQ1"), std::string::npos);
            EXPECT_NE(Shown(test, IDC_TST_ROW_TEXT + 1).find("ZQ2"), std::string::npos);
            EXPECT_EQ(test.GetDlgItem(IDC_TST_ROW_WEIGHT + 1)->GetWindowText().ToUtf8(), "2");
            ClickEditorClose(test);
        });
        OpenFirstQuestion();
        EXPECT_EQ(script.Pending(), 0u);
    }
    CloseThePage();
    const std::vector<cTstQuest*> after = Questions();
    ASSERT_GE(after.size(), 2u);
    EXPECT_NE(after[0]->szText.ToUtf8().find(kFirstText), std::string::npos) << after[0]->szText.ToUtf8();
    EXPECT_NE(after[0]->szText.ToUtf8().find("ZQ1"), std::string::npos) << after[0]->szText.ToUtf8();
    EXPECT_NE(after[1]->szText.ToUtf8().find("ZQ2"), std::string::npos) << after[1]->szText.ToUtf8();
    EXPECT_EQ(Weight(1), 2);
}

INSTANTIATE_TEST_SUITE_P(QuestionHandOver, QuestionEditorCommand, ::testing::ValuesIn(kHandOvers));

// What the author typed in the test editor before pressing a row's Edit
// question... reaches the question editor, and stays in the test editor
// through the question editor's commands that come back to it.
TEST_F(QuestionHandOverTest, TheQuestionEditorStartsFromWhatTheTestEditorShows)
{
    {
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION).Do([](CWnd& q) { ClickEditorClose(q); });
        script.Expect(IDD_TEST_EDITOR).Do([&](CWnd& test) {
            TypeAtEnd(test, IDC_TST_TEXT, u" ZT heading");
            TypeAtEnd(test, IDC_TST_ROW_TEXT, u" ZT1");
            ClickShown(test, IDC_TST_ROW_EDIT);
            EXPECT_NE(Shown(test, IDC_TST_TEXT).find("ZT heading"), std::string::npos);
            EXPECT_NE(Shown(test, IDC_TST_ROW_TEXT).find("ZT1 ZQ1"), std::string::npos)
                << Shown(test, IDC_TST_ROW_TEXT);
            ClickEditorClose(test);
        });
        script.Expect(IDD_TEST_QUESTION).Do([&](CWnd& q) {
            EXPECT_NE(Shown(q, IDC_TSQ_TEXT).find("ZT1"), std::string::npos) << Shown(q, IDC_TSQ_TEXT);
            TypeAtEnd(q, IDC_TSQ_TEXT, u" ZQ1");
            script.Expect(IDD_TEST_SCORING).Do([](CWnd& w) { ClickEditorClose(w); });
            ClickShown(q, IDC_TSQ_SCORING);
            ClickEditorClose(q);
        });
        OpenFirstQuestion();
        EXPECT_EQ(script.Pending(), 0u);
    }
    CloseThePage();
    EXPECT_NE(Questions().at(0)->szText.ToUtf8().find("ZT1 ZQ1"), std::string::npos);
    bool heading = false;
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
        if (elem->GetType() == TSTHEAD)
            heading = heading || static_cast<cTstHead*>(elem)->szText.ToUtf8().find("ZT heading") != std::string::npos;
    }
    EXPECT_TRUE(heading);
}

} // namespace
