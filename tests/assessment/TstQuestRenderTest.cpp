// With LXR_RENDER_DIR set (make render): the question editor on a multiple
// choice with per-answer feedback, a multiple select, a preference table,
// a picture click with rectangles, a matching, a drag to target and a
// custom script question (question-<kind>.png).

#include "TestGroupKit.h"
#include "assessment/TstQuestDlg.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/questioneditor.h"
#include "support/MessageBoxRecorder.h"
#include "support/RenderForReview.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TstQuestRenderTest, RenderForReview)
{
    // Without the render folder the test skips before any resource or window is touched, so an
    // ordinary run needs no display of the dialog.
    if (RenderFolder().empty())
        GTEST_SKIP() << kNoRenderFolder;
    ASSERT_TRUE(LoadResources());
    MessageBoxRecorder boxes;
    const struct {
        const char* name;
        const char* letters;
        int setting;
    } cases[] = {
        {"question-choice.png", "PTq0afafafR", 2},
        {"question-multiple-select.png", "PTq4afgafgR", 2},
        {"question-table.png", "PTq0aRq5aaaR", 1},
        {"question-picture-click.png", "PTq6aaarwR", 1},
        {"question-matching.png", "PTq9aAaAaArwR", 1},
        {"question-drag.png", "PTqaaaAAAR", 0},
        {"question-script.png", "PTqcaaaaaR", 0},
    };
    for (const auto& c : cases) {
        CTovrin1Doc doc;
        const POSITION head = BuildGroup(doc, c.letters);
        static_cast<cTstHead*>(doc.lstElem.GetAt(head))->iFeedback = c.setting;
        int n = 0;
        int quest = 0;
        // GetNext moves pos on while returning the current element, so one pass from the head to
        // the end of the list fills every question, answer, feedback and key.
        for (POSITION pos = head; pos;) {
            auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
            if (elem->GetType() == TSTQUEST) {
                static_cast<cTstQuest*>(elem)->szText.Format(u"<p>Question %d: where does the load go?</p>", ++quest);
                // Numbering starts again at each question, so its first answer is always Answer 1
                // and its rectangles start at the left edge.
                n = 0;
            } else if (elem->GetType() == TSTANS) {
                auto* answer = static_cast<cTstAns*>(elem);
                answer->szText.Format(u"Answer %d", ++n);
                // The rectangles stand side by side without touching: answer 1 covers 10 to 70,
                // answer 2 covers 80 to 140, leaving a gap of 10.
                answer->iLeft = 10 + 70 * (n - 1);
                answer->iTop = 20;
                answer->iWidth = 60;
                answer->iHeight = 40;
            } else if (elem->GetType() == TSTFDB) {
                static_cast<cTstFdb*>(elem)->szText = u"Feedback text";
            } else if (elem->GetType() == TSTRIGHT) {
                static_cast<cTstRight*>(elem)->szRight = u"BA";
            }
        }
        TstQuestDlg dialog(nullptr);
        dialog.p_doc = &doc;
        dialog.posHead = head;
        // The count is one more than the zero-based index of the last question. The table case
        // holds two questions, so the editor opens on index 1, the table.
        dialog.iQuest = quest - 1;
        ModalScript script;
        // The step must be in place before DoModal, which returns only once the dialog is closed.
        // Capturing c by reference holds because the dialog runs within this turn of the loop.
        script.Expect(IDD_TEST_QUESTION).Do([&c](CWnd& w) {
            w.MoveWindow(0, 0, 1100, 1000);
            // The focused text grows over the rows below it.
            w.GetDlgItem(IDC_TSQ_KIND)->SetFocus();
            SaveRender(w, c.name);
        }).Close();
        dialog.DoModal();
    }
}

} // namespace
