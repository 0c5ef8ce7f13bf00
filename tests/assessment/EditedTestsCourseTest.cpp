// The question-kinds course (tests/fixtures/course/question-kinds) edited
// through the test editor and saved under tests/fixtures/course/tests-edited:
// every test's introduction retyped, the survey set through the test-kind
// radios (graded, then survey again), the tests whose questions take one
// right and one wrong text set to the per-answer setting through the
// options dialog, and every editor closed with its store pass. The browser
// suite generates the saved course and grades each of its tests by the
// same table as the course before the edits.
//
// After a change of the course or of what the editor stores, write it again with
//     LXR_WRITE_EDITED_TESTS=1 test_assessment --gtest_filter='EditedTestsCourse.*'
// and commit the project file (the file list is the question-kinds course's).

#include "LxrTestPaths.h"
#include "WindowCommand.h"
#include "assessment/AssessmentLaunchers.h"
#include "assessment/TstCtl.h"
#include "document/CTovrin1Doc.h"
#include "document/DocEditors.h"
#include "document/DocLaunchers.h"
#include "model/elements/ElemType.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/Wnd.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/testeditor.h"
#include "support/FileBytes.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kSource = std::string(LXR_FIXTURES_DIR) + "/course/question-kinds/";
const std::string kEdited = std::string(LXR_FIXTURES_DIR) + "/course/tests-edited/";

bool Updating()
{
    const char* value = std::getenv("LXR_WRITE_EDITED_TESTS");
    return value && std::string(value) == "1";
}

class EditedTestsCourse : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        DocLaunchers launchers;
        RegisterAssessmentLaunchers(launchers);
        scope = std::make_unique<DocLaunchersScope>(std::move(launchers));
        for (const char* name : {"QuestionKinds.lxt", "QuestionKinds.lxg"})
            std::filesystem::copy_file(kSource + name, (folder.Path() + CString::FromUtf8(name)).ToUtf8());
        ASSERT_TRUE(doc.OnOpenDocument(folder(u"QuestionKinds.lxt")));
    }
    void TearDown() override { ItemEditorSlot(kEditTest) = nullptr; }

    // Edits the test of `head` as the file's comment says.
    void Edit(POSITION head, int number)
    {
        TstCtl ctl(doc, head);
        const int kind = ctl.iQuestCnt > 0 ? ctl.iKinds[0] : -1;
        const bool survey = ctl.iSurvey == 1;
        const bool toPerAnswer = ctl.Head().iFeedback == 1 && !TstCtl::PerAnswer(kind) && !TstCtl::NoRightWrong(kind);
        CString intro;
        intro.Format(u"Test %d, as the test editor left it", number);
        ModalScript script;
        script.Expect(IDD_TEST_EDITOR).SetText(IDC_TST_TEXT, intro).Do([&](CWnd& dialog) {
            if (survey) {
                dialog.CheckDlgButton(IDC_TST_KIND_SURVEY, BST_UNCHECKED);
                dialog.CheckDlgButton(IDC_TST_KIND_TEST, BST_CHECKED);
                Command(dialog, IDC_TST_KIND_TEST);
                dialog.CheckDlgButton(IDC_TST_KIND_TEST, BST_UNCHECKED);
                dialog.CheckDlgButton(IDC_TST_KIND_SURVEY, BST_CHECKED);
                Command(dialog, IDC_TST_KIND_SURVEY);
            }
            if (toPerAnswer)
                Command(dialog, IDC_TST_OPTIONS);
            Command(dialog, ID_EDITOR_CLOSE);
        });
        if (toPerAnswer) {
            script.Expect(IDD_TEST_OPTIONS)
                .Check(IDC_OPT_FDB_QUESTION, 0)
                .Check(IDC_OPT_FDB_ANSWER, 1)
                .Do([](CWnd& dialog) { Command(dialog, IDC_OPT_FDB_ANSWER); })
                .Press(IDOK);
        }
        ItemEditorRun run;
        run.doc = &doc;
        run.posHead = head;
        EXPECT_EQ(ItemEditorSlot(kEditTest)(run), IDOK);
        EXPECT_EQ(script.Pending(), 0u);
        const auto* edited = static_cast<const cTstHead*>(doc.lstElem.GetAt(head));
        EXPECT_EQ(edited->iSurvey, survey ? 1 : ctl.iSurvey);
        if (toPerAnswer)
            EXPECT_EQ(edited->iFeedback, 2);
    }

    std::unique_ptr<DocLaunchersScope> scope;
    CTovrin1Doc doc;
    MessageBoxRecorder boxes;
};

TEST_F(EditedTestsCourse, CommittedFileIsWhatTheEditorSaves)
{
    std::vector<POSITION> heads;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (static_cast<const cElem*>(doc.lstElem.GetNext(pos))->GetType() == TSTHEAD)
            heads.push_back(at);
    }
    ASSERT_EQ(heads.size(), 16u);
    for (std::size_t i = 0; i < heads.size(); ++i) {
        SCOPED_TRACE(i);
        Edit(heads[i], static_cast<int>(i) + 1);
    }
    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_TRUE(doc.OnSaveDocument(folder(u"Edited.lxt")));
    const std::string project = folder.ReadFile(u"Edited.lxt");
    if (Updating()) {
        std::filesystem::create_directories(kEdited);
        std::ofstream(kEdited + "QuestionKinds.lxt", std::ios::binary) << project;
    }
    EXPECT_EQ(project, ReadBytes(CString::FromUtf8(kEdited + "QuestionKinds.lxt")))
        << "the edited course is out of date; write it again (see the top of this file)";
}

} // namespace
