// With LXR_RENDER_DIR set (make render): the test editor with rows of
// several kinds, a continued scale table among them
// (test-editor.png), the same test in reporting kind 2
// (test-editor-reporting.png), and the options, colours and scoring
// dialogs (test-options.png, test-colours.png, test-scoring.png).

#include "TestGroupKit.h"
#include "assessment/AssessmentLaunchers.h"
#include "document/DocEditors.h"
#include "document/DocLaunchers.h"
#include "model/elements/cTestInfo.h"
#include "platform/window/Gdi.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/Wnd.h"
#include "resources/dialogs/testeditor.h"
#include "support/MessageBoxRecorder.h"
#include "support/RenderForReview.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TstRenderTest, RenderForReview)
{
    if (RenderFolder().empty())
        GTEST_SKIP() << kNoRenderFolder;
    ASSERT_TRUE(LoadResources());
    DocLaunchers launchers;
    RegisterAssessmentLaunchers(launchers);
    // The scope takes over the filled launchers and is declared outside the loop, so they stay in
    // place for both passes.
    DocLaunchersScope scope(std::move(launchers));
    MessageBoxRecorder boxes;
    // Each pass builds its own document, so nothing left by the first pass's dialogs can show in
    // the second pass's picture.
    for (int reportKind : {0, 2}) {
        CTovrin1Doc doc;
        auto* info = new cTestInfo();
        info->iServer = reportKind == 2 ? 0 : 1;
        info->iReportKind = reportKind;
        // The list owns the element and deletes it with the document; p_testInfo only points at
        // the same object and must not be deleted separately.
        doc.lstElem.AddTail(info);
        doc.p_testInfo = info;
        const POSITION head = BuildGroup(doc, "PTpq0aaarwRq5aaaRq5aaaRq4aaRq9aAaARP");
        auto* h = static_cast<cTstHead*>(doc.lstElem.GetAt(head));
        h->iFeedback = 1;
        h->szText = u"<p>Ten minutes: answer every question.</p>";
        h->szLinkText = u"Take the test";
        int n = 0;
        for (POSITION pos = head; pos;) {
            auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
            if (elem->GetType() == TSTQUEST) {
                auto* quest = static_cast<cTstQuest*>(elem);
                quest->szText.Format(u"<p>Question %d of the lifting test</p>", ++n);
                // The count has already gone up for this question, so 3 means the third one, the
                // second of the two neighbouring q5 groups. It alone gets the option.
                quest->iOption = n == 3 ? 1 : 0;
                quest->iCount = 5;
            } else if (elem->GetType() == TSTANS) {
                // Answers take the number of their question, so both the second question's first
                // and last answer read Answer 2.
                static_cast<cTstAns*>(elem)->szText.Format(u"Answer %d", n);
            } else if (elem->GetType() == TSTPARM) {
                static_cast<cTstParm*>(elem)->SetTestName(u"lifting-test");
                static_cast<cTstParm*>(elem)->SetTestName2(u"1234567890123456");
            }
        }
        ModalScript script;
        script.Expect(IDD_TEST_EDITOR).Do([&](CWnd& w) {
            w.MoveWindow(0, 0, 900, 1400);
            SaveRender(w, reportKind == 2 ? "test-editor-reporting.png" : "test-editor.png");
            if (reportKind == 0) {
                // SendMessage returns only when the command has been handled, so each dialog
                // opens, is drawn and closes before the next command goes out.
                w.SendMessage(WM_COMMAND, IDC_TST_OPTIONS, 0);
                w.SendMessage(WM_COMMAND, IDC_TST_COLORS, 0);
                w.SendMessage(WM_COMMAND, IDC_TST_SCORING, 0);
            }
            // Cancelling ends the editor's modal loop; without it the launcher call below would
            // not return.
            w.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        // These steps stand in the order in which the editor's step sends its commands. The
        // reporting pass sends none of them, so it must expect none, or they would stay pending.
        if (reportKind == 0) {
            script.Expect(IDD_TEST_OPTIONS).Do(RenderStep("test-options.png")).Close();
            script.Expect(IDD_TEST_COLORS).Do(RenderStep("test-colours.png")).Close();
            script.Expect(IDD_TEST_SCORING).Do([&](CWnd& w) {
                w.MoveWindow(0, 0, 1000, 700);
                SaveRender(w, "test-scoring.png");
            }).Close();
        }
        ItemEditorRun run;
        run.doc = &doc;
        run.posHead = head;
        ItemEditorSlot(kEditTest)(run);
        // A dialog that never opened would leave its step pending and its picture unwritten, which
        // nothing else here would notice.
        EXPECT_EQ(script.Pending(), 0u);
    }
    // The slot is reached without the document or the scope, so it is emptied here to keep later
    // tests in this process from finding this editor.
    ItemEditorSlot(kEditTest) = nullptr;
}

} // namespace
