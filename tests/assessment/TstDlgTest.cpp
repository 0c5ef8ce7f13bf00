// The test page editor as the author meets it: opened from the page
// editor's test button on the sample course, edited through its controls,
// ended with OK, Cancel or Delete, with its options and colours dialogs
// opened by their buttons; and the feedback conversion and the colours
// dialog on small lists.

#include "TestGroupKit.h"
#include "WindowCommand.h"
#include "app/AppDocumentWindows.h"
#include "app/CTov1View.h"
#include "assessment/AssessmentLaunchers.h"
#include "assessment/TestFeedback.h"
#include "assessment/TstColorsDlg.h"
#include "assessment/TstDlg.h"
#include "document/DocLaunchers.h"
#include "editors/EditorLaunchers.h"
#include "editors/PageCtl.h"
#include "editors/PageDlg.h"
#include "editors/SampleOutline.h"
#include "model/elements/ElemType.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cLastGen.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/courseforms.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"
#include "settings/SettingsLaunchers.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "platform/window/ToolTipCtrl.h"
#include "support/MessageBoxRecorder.h"
#include "support/OutlineTreeKit.h"
#include "support/TestFolder.h"
#include "support/TinyPicture.h"
#include "support/TestResources.h"
#include "support/platform/InputEvents.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Works the editors through their dialogs on the sample course. OpenPage opens a page's editor
// from the outline, and the page's test command opens the test editor as a modal dialog, so a
// ModalScript with the steps for each expected dialog has to be ready before that command is sent.
// After both editors are closed, a test compares the saved course with the one before, or walks
// the list again with a new TstCtl. The feedback conversion and the colours dialog are tested
// further down on short letter lists, without the page editor.
class TstDlgTest : public SampleOutlineWithTests {
protected:
    PageDlg& OpenPage(const std::string& label)
    {
        const HTREEITEM node = FindNode(view.tree, view.tree.GetRootItem(), label);
        EXPECT_NE(node, nullptr) << label;
        view.tree.ClickItem(node);
        // For a question's label or a test chapter's page the test editor opens within this double
        // click. The script for it must therefore be set up before OpenPage is called.
        view.tree.DoubleClickItem(node);
        EXPECT_NE(doc->p_pageDlg, nullptr);
        return *doc->p_pageDlg;
    }

    // Returns the first test head in list order, which is the one on page 1.1, or null when the
    // course has none. It searches again at each call, so it also fits after an edit has changed
    // the list.
    cTstHead* FirstTest() const
    {
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == TSTHEAD)
                return static_cast<cTstHead*>(elem);
        }
        return nullptr;
    }

};

TEST_F(TstDlgTest, ThePageButtonOpensTheEditorAndCloseStoresWhatWasTyped)
{
    PageDlg& page = OpenPage("1.1 How your back carries a load");
    {
        ModalScript script;
        // Row controls have consecutive ids, so IDC_TST_ROW_TEXT + 1 is the text of the second
        // question. Setting the count to 3 adds a question behind it.
        script.Expect(IDD_TEST_EDITOR)
            .SetText(IDC_TST_TEXT, u"Check yourself")
            .SetText(IDC_TST_ROW_TEXT + 1, u"A warm back lifts better.")
            .SetText(IDC_TST_COUNT, u"3")
            .Do([](CWnd& dialog) { Command(dialog, ID_EDITOR_CLOSE); });
        Command(page, PageIds::kTest);
        EXPECT_EQ(script.Pending(), 0u);
    }
    // The page editor is closed before the course is saved and compared.
    Command(page, IDCANCEL);
    const std::string after = SaveAfter();
    EXPECT_NE(after.find("Check yourself"), std::string::npos);
    EXPECT_NE(after.find("A warm back lifts better."), std::string::npos);
    EXPECT_EQ(after.find("A cold back is ready"), std::string::npos);
    // The constructor alone walks the list, so the counts and kinds can be read without calling
    // Load.
    TstCtl ctl(*doc, doc->lstElem.Find(FirstTest()));
    EXPECT_EQ(ctl.iQuestCnt, 3);
    // The added third question took the kind of the question before it.
    EXPECT_EQ(ctl.iKinds[2], ctl.iKinds[1]);
    EXPECT_EQ(boxes.Count(), 0);
}

// Esc with typed text asks; the author's No drops it.
TEST_F(TstDlgTest, CancelAfterTypingLeavesTheSavedCourseByteIdentical)
{
    PageDlg& page = OpenPage("1.1 How your back carries a load");
    // The answer is set before the editor opens, because the box appears inside the Command call
    // below, while Esc is being handled.
    boxes.Answer(IDNO);
    {
        ModalScript script;
        script.Expect(IDD_TEST_EDITOR)
            .SetText(IDC_TST_TEXT, u"typed and dropped")
            .SetText(IDC_TST_ROW_TEXT, u"typed and dropped")
            .SetText(IDC_TST_MASTERY, u"1")
            .Key(VK_ESCAPE);
        Command(page, PageIds::kTest);
    }
    Command(page, IDCANCEL);
    EXPECT_EQ(boxes.Count(), 1);
    // Compares the whole saved text, so a value that slipped through from any of the three typed
    // fields would show.
    EXPECT_EQ(SaveAfter(), Before());
}

TEST_F(TstDlgTest, DeleteRemovesTheTestFromThePage)
{
    PageDlg& page = OpenPage("1.1 How your back carries a load");
    boxes.Answer(IDOK);
    {
        ModalScript script;
        // No close command follows, since the deletion also ends the editor. The IDOK set above
        // answers its question.
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& dialog) { Command(dialog, 24440); });
        Command(page, PageIds::kTest);
    }
    Command(page, IDCANCEL);
    const std::string after = SaveAfter();
    // The page's own test is gone, while the course's other test, "Safe lifting test", must still
    // be there.
    EXPECT_EQ(after.find("Self-check"), std::string::npos);
    EXPECT_NE(after.find("Safe lifting test"), std::string::npos);
}

TEST_F(TstDlgTest, OptionsColoursAndScoringOpenByTheirButtons)
{
    PageDlg& page = OpenPage("1.1 How your back carries a load");
    boxes.Answer(IDOK);  // switching feedback off
    {
        ModalScript script;
        // Each of these commands runs its dialog to the end before the next one starts. The
        // expectations below therefore stand in the same order: options, colours, scoring.
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& dialog) {
            Command(dialog, IDC_TST_OPTIONS);
            Command(dialog, IDC_TST_COLORS);
            Command(dialog, IDC_TST_SCORING);
            Command(dialog, ID_EDITOR_CLOSE);
        });
        script.Expect(IDD_TEST_OPTIONS)
            .Do([](CWnd& dialog) {
                // CheckDlgButton only sets the mark: it neither clears the other button of the set
                // nor tells the dialog. So the old choice is unchecked by hand and the command is
                // sent as a click would send it.
                dialog.CheckDlgButton(IDC_OPT_FDB_QUESTION, BST_UNCHECKED);
                dialog.CheckDlgButton(IDC_OPT_FDB_NONE, BST_CHECKED);
                Command(dialog, IDC_OPT_FDB_NONE);
                EXPECT_FALSE(dialog.GetDlgItem(IDC_OPT_RETRY)->IsWindowEnabled());
            })
            .Press(IDOK);
        // Moving the choice from the course to the test makes OK store a colours element for this
        // test, found below as posTstColors.
        script.Expect(IDD_TEST_COLORS).Check(IDC_COL_COURSE, 0).Check(IDC_COL_TEST, 1).Press(IDOK);
        script.Expect(IDD_TEST_SCORING).Do([](CWnd& dialog) {
            dialog.CheckDlgButton(IDC_PARM_TIMED, BST_CHECKED);
            dialog.SetDlgItemText(IDC_PARM_MINUTES, u"20");
            Command(dialog, ID_EDITOR_CLOSE);
        });
        Command(page, PageIds::kTest);
        EXPECT_EQ(script.Pending(), 0u);
    }
    Command(page, IDCANCEL);
    const cTstHead* head = FirstTest();
    EXPECT_EQ(head->iFeedback, 0);
    TstCtl ctl(*doc, doc->lstElem.Find(const_cast<cTstHead*>(head)));
    EXPECT_NE(ctl.posTstColors, nullptr);
    // Switching feedback off removes the feedback elements themselves, not just the setting in the
    // head.
    EXPECT_EQ(ctl.iFdbCnt[0], 0);
    EXPECT_NE(doc->p_tstColors, nullptr);
    ASSERT_NE(ctl.posTstJump, nullptr);
    EXPECT_FLOAT_EQ(static_cast<cTstJump*>(doc->lstElem.GetAt(ctl.posTstJump))->fMinutes, 20.0f);
    // The single box is the question about dropping the feedback; the colours and scoring dialogs
    // asked nothing.
    EXPECT_EQ(boxes.Count(), 1);
}

// The editor's sets of option buttons, clicked: the test kind, the link
// mode and the text or picture link each keep their own choice, and a
// choice enables what it ties to: a text link its caption box, which takes
// what is typed there, a picture link the picture buttons as well.
TEST_F(TstDlgTest, EachSetOfOptionButtonsKeepsItsChoiceAndEnablesItsFields)
{
    PageDlg& page = OpenPage("1.1 How your back carries a load");
    // Read before the editor opens, to find the kind button that must be marked and to check at
    // the end that the kind did not change.
    const int survey = FirstTest()->iSurvey;
    {
        ModalScript script;
        script.Expect(IDD_TEST_EDITOR).Do([survey](CWnd& dialog) {
            const auto checked = [&dialog](UINT id) { return dialog.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; };
            const auto enabled = [&dialog](UINT id) { return dialog.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; };
            const auto click = [&dialog](UINT id) { UserInput::ClickShown(dialog, *dialog.GetDlgItem(static_cast<int>(id))); };
            // The kind buttons have consecutive ids in the order of iSurvey, so the value serves
            // as the offset from the first button.
            const UINT kind = IDC_TST_KIND_TEST + static_cast<UINT>(survey);
            // The sets as the editor opens.
            ASSERT_TRUE(checked(kind));
            ASSERT_TRUE(checked(IDC_TST_LINK_ON));
            // Checks all three sets after each click, so that a click in one set that clears a
            // mark in another is noticed. Only the two picture buttons follow pictureLink; the
            // caption and the other listed controls stay enabled in both modes.
            const auto holds = [&](bool pictureLink, const char* what) {
                SCOPED_TRACE(what);
                EXPECT_TRUE(checked(kind)) << "the test kind keeps its mark";
                EXPECT_TRUE(checked(IDC_TST_LINK_ON)) << "the link mode keeps its mark";
                EXPECT_FALSE(checked(IDC_TST_LINK_OFF));
                EXPECT_EQ(checked(IDC_TST_PICTURE_LINK), pictureLink);
                EXPECT_EQ(checked(IDC_TST_TEXT_LINK), !pictureLink);
                for (UINT id : {IDC_TST_TEXT_LINK, IDC_TST_PICTURE_LINK, IDC_TST_LINK_CAPTION, IDC_TST_BOXED,
                                IDC_TST_CLEAR_PICTURES, IDC_TST_PICTURE_LABEL})
                    EXPECT_TRUE(enabled(id)) << id;
                for (UINT id : {IDC_TST_LINK_PICTURE, IDC_TST_ROLLOVER_PICTURE})
                    EXPECT_EQ(enabled(id), pictureLink) << id;
            };
            click(IDC_TST_PICTURE_LINK);
            holds(true, "picture link");
            click(IDC_TST_TEXT_LINK);
            holds(false, "text link");
            click(IDC_TST_LINK_CAPTION);
            // Type sends its keys to whatever has the focus, so the caption must have it first.
            ASSERT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(IDC_TST_LINK_CAPTION));
            UserInput::Type(u"Lift with care");
            holds(false, "typed in the caption");
            // The link mode's other button leaves the other sets alone.
            click(IDC_TST_LINK_OFF);
            EXPECT_TRUE(checked(kind));
            EXPECT_TRUE(checked(IDC_TST_TEXT_LINK));
            // With the link off the caption is disabled, but the choice between text and picture
            // keeps its mark and holds again once the link is back on.
            EXPECT_FALSE(enabled(IDC_TST_LINK_CAPTION));
            click(IDC_TST_LINK_ON);
            holds(false, "the link on again");
            Command(dialog, ID_EDITOR_CLOSE);
        });
        Command(page, PageIds::kTest);
        EXPECT_EQ(script.Pending(), 0u);
    }
    Command(page, IDCANCEL);
    const cTstHead* head = FirstTest();
    EXPECT_EQ(head->iSurvey, survey);
    EXPECT_EQ(head->iPlacement, 0);
    // The text link was the last one chosen, so it is stored as 1 although the picture link had
    // been marked in between.
    EXPECT_EQ(head->iTextLink, 1);
    EXPECT_NE(head->szLinkText.ToUtf8().find("Lift with care"), std::string::npos) << head->szLinkText.ToUtf8();
    EXPECT_EQ(boxes.Count(), 0);
}

// The question editor's Points button opens the points dialog of its
// question: the dialog offers the question level, and OK puts the new
// points element right after that question, the test's points untouched.
TEST_F(TstDlgTest, TheQuestionPointsGoAfterTheirQuestion)
{
    DocLaunchers settings;
    // The settings launchers are registered into a set of their own and only testPoints is taken
    // from it. The other launchers stay as they were for this test.
    RegisterSettingsLaunchers(settings);
    DocLaunchers launchers = GetDocLaunchers();
    launchers.testPoints = settings.testPoints;
    DocLaunchersScope withPoints(std::move(launchers));
    PageDlg& page = OpenPage("1.1 How your back carries a load");
    {
        ModalScript script;
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& dialog) {
            // The second row's edit button opens the question editor, whose points button opens
            // the points dialog. Three dialogs are then open inside each other, and the
            // expectations follow that order.
            InputEvents::Click(*dialog.GetDlgItem(IDC_TST_ROW_EDIT + 1));
            Command(dialog, ID_EDITOR_CLOSE);
        });
        script.Expect(IDD_TEST_QUESTION).Do([](CWnd& dialog) {
            InputEvents::Click(*dialog.GetDlgItem(IDC_TSQ_POINTS));
            Command(dialog, ID_EDITOR_CLOSE);
        });
        script.Expect(IDD_TEST_POINTS)
            .Do([](CWnd& dialog) {
                EXPECT_TRUE(dialog.GetDlgItem(IDC_PTS_QUESTION)->IsWindowVisible());
                EXPECT_TRUE(dialog.GetDlgItem(IDC_PTS_TEST)->IsWindowVisible());
                // The marks are set directly, so the course level has to be cleared by hand for
                // the question level to be the only choice.
                dialog.CheckDlgButton(IDC_PTS_COURSE, BST_UNCHECKED);
                dialog.CheckDlgButton(IDC_PTS_QUESTION, BST_CHECKED);
            })
            .SetText(IDC_PTS_VALUE1, u"3")
            .Press(IDOK);
        Command(page, PageIds::kTest);
        EXPECT_EQ(script.Pending(), 0u);
    }
    Command(page, IDCANCEL);
    TstCtl ctl(*doc, doc->lstElem.Find(FirstTest()));
    // Neither the test nor the first question may have received the points; only index 1, the
    // question that was edited, has them.
    EXPECT_EQ(ctl.posTstPts, nullptr);
    EXPECT_EQ(ctl.posQuestPts[0], nullptr);
    ASSERT_NE(ctl.posQuestPts[1], nullptr);
    POSITION after = ctl.posQuest[1];
    // One step on from the question must land on its points. An element placed behind the answers
    // or the rule would fail here.
    doc->lstElem.GetNext(after);
    EXPECT_EQ(after, ctl.posQuestPts[1]);
    EXPECT_DOUBLE_EQ(static_cast<cTstPts*>(doc->lstElem.GetAt(ctl.posQuestPts[1]))->dPts1, 3.0);
}

// The rows' tips say what the scoring box does in the test's kind, and
// the wheel takes the focus from a text editor before it scrolls.
TEST_F(TstDlgTest, RowTipsFollowTheTestKindAndTheWheelTakesTheFocus)
{
    PageDlg& page = OpenPage("1.1 How your back carries a load");
    boxes.Answer(IDOK);  // whatever the kind change asks
    {
        ModalScript script;
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& dialog) {
            CWnd* check = dialog.GetDlgItem(IDC_TST_ROW_CHECK);
            EXPECT_EQ(ToolTipTextOf(dialog.GetDlgItem(IDC_TST_ROW_EDIT)), LoadResString(6400));
            EXPECT_EQ(ToolTipTextOf(check), LoadResString(17420));
            EXPECT_EQ(ToolTipTextOf(dialog.GetDlgItem(IDC_TST_ROW_WEIGHT)), LoadResString(17432));
            EXPECT_EQ(ToolTipTextOf(dialog.GetDlgItem(IDC_TST_COUNT)), LoadResString(17402));
            // Setting the marks does not tell the dialog anything, so the command after them is
            // what makes it change the kind and renew the tips.
            dialog.CheckDlgButton(IDC_TST_KIND_TEST, BST_UNCHECKED);
            dialog.CheckDlgButton(IDC_TST_KIND_SCORED, BST_CHECKED);
            Command(dialog, IDC_TST_KIND_SCORED);
            // The new tip is compared only if the scoring box is still shown after the change of
            // kind.
            if (check->IsWindowVisible())
                EXPECT_EQ(ToolTipTextOf(check), LoadResString(5633));

            CWnd* text = dialog.GetDlgItem(IDC_TST_ROW_TEXT);
            text->SetFocus();
            // The high word holds the wheel's movement, where -120 is one notch towards the user;
            // the low word says that no key or button is held.
            dialog.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
            EXPECT_NE(CWnd::GetFocus(), text);
            // The focus goes to the hidden control, so the text editor no longer has it when the
            // page scrolls.
            EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(IDC_TST_HIDDEN));
            Command(dialog, IDCANCEL);
        });
        Command(page, PageIds::kTest);
        EXPECT_EQ(script.Pending(), 0u);
    }
    Command(page, IDCANCEL);
}

TEST_F(TstDlgTest, TheOutlineAndATestChapterPageOpenTheEditorAtTheirQuestion)
{
    int opened = -1;
    // Stands in for the question editor: it notes the row it was called for and returns IDOK
    // without opening a window.
    TstQuestEditorSlot() = [&](TstQuestRun& run) {
        opened = run.row;
        return IDOK;
    };
    {
        ModalScript script;
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& dialog) {
            EXPECT_TRUE(dialog.GetDlgItem(IDC_TST_ROW_EDIT)->IsWindowEnabled());
            Command(dialog, IDCANCEL);
        });
        OpenPage("3.1 Summary");
        EXPECT_EQ(script.Pending(), 0u);
    }
    // The test chapter's page opens the test editor alone; still -1 means that no question was
    // opened along with it.
    EXPECT_EQ(opened, -1);
    Command(*doc->p_pageDlg, IDCANCEL);
    {
        ModalScript script;
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& dialog) { Command(dialog, IDCANCEL); });
        OpenPage("2. Twisting your waist while lifting is safe if the load is light.");
        EXPECT_EQ(script.Pending(), 0u);
    }
    // The function refers to the local variable opened, so it must be taken out of the slot before
    // this test returns.
    TstQuestEditorSlot() = nullptr;
    // Rows count from 0, so the outline's question 2 is row 1.
    EXPECT_EQ(opened, 1);
    Command(*doc->p_pageDlg, IDCANCEL);
    EXPECT_EQ(SaveAfter(), Before());
}

TEST_F(TstDlgTest, PreviewStoresAndGeneratesTheTestOfItsPage)
{
    const CString site = folder(u"site");
    std::filesystem::create_directories(site.ToUtf8());
    // The last generation's element may be missing from the course, and the folder can be set only
    // once it exists.
    if (!doc->p_lastGen)
        doc->FindOrMakeLastGen();
    doc->p_lastGen->szFolder = site;
    struct Run {
        int preview, chapter, page;
        POSITION item;
        CString text;
    };
    std::vector<Run> runs;
    DocLaunchers launchers = GetDocLaunchers();
    // Takes the place of the generator and copies the preview fields during the call, because the
    // document resets iPreview afterwards, as the last check shows.
    launchers.generate = [&runs](CTovrin1Doc& d, const CString&, GenMode) {
        runs.push_back({d.iPreview, d.iGenChap, d.iGenPage, d.posPreview,
                        static_cast<cTstHead*>(d.lstElem.GetAt(d.posPreview))->szText});
        return GenOutcome{1};
    };
    DocLaunchersScope previewing(std::move(launchers));
    PageDlg& page = OpenPage("1.1 How your back carries a load");
    // The answers are used in the order they are set here, which has to match the order of the
    // boxes.
    boxes.Answer(IDYES);  // the folder this session did not generate into
    boxes.Answer(IDNO);   // not viewed now
    {
        ModalScript script;
        script.Expect(IDD_TEST_EDITOR).SetText(IDC_TST_TEXT, u"Previewed").Do([](CWnd& dialog) {
            Command(dialog, 24436);
            Command(dialog, IDCANCEL);
        });
        Command(page, PageIds::kTest);
    }
    Command(page, IDCANCEL);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].preview, 1);
    EXPECT_EQ(runs[0].chapter, 1);
    EXPECT_EQ(runs[0].page, 2);
    EXPECT_EQ(runs[0].item, doc->lstElem.Find(FirstTest()));
    // The text was typed just before the preview and the editor was then cancelled. Finding it in
    // the recorded head shows that the preview stores the fields before it generates.
    EXPECT_NE(runs[0].text.Find(u"Previewed"), -1);
    EXPECT_EQ(doc->iPreview, 0);
}

// --- The feedback conversion ---

class TestFeedbackTest : public ::testing::Test {};

// Kinds 0 and 4 have per-answer texts in setting 2: f for kind 0, f and g for kind 4. Kind 2 gets
// right and wrong in settings 1 and 2, while kinds 5 and c get none. Excluded questions and
// surveys gain nothing either. Only the first ten questions are converted, so with eleven the last
// one keeps its "rw".
TEST_F(TestFeedbackTest, ConvertsEachPairOfSettingsByKindGroup)
{
    const struct {
        const char* name;
        const char* letters;
        int survey;
        int from;
        int to;
        const char* expected;
    } cases[] = {
        {"0 to 1, other kind", "PTq2aRP", 0, 0, 1, "PTq2arwRP"},
        {"0 to 1, per-answer kind", "PTq0aaRP", 0, 0, 1, "PTq0aarwRP"},
        {"0 to 1, excluded", "PTq2aXP", 0, 0, 1, "PTq2aXP"},
        {"0 to 1, survey", "PTq2aRP", 1, 0, 1, "PTq2aRP"},
        {"0 to 1, table and script", "PTq5aaRqcaRP", 0, 0, 1, "PTq5aaRqcaRP"},
        {"0 to 2, multiple select", "PTq4aaRP", 0, 0, 2, "PTq4afgafgRP"},
        {"0 to 2, other kind", "PTq2aRP", 0, 0, 2, "PTq2arwRP"},
        {"1 to 2, choice of three", "PTq0aaarwRP", 0, 1, 2, "PTq0afafafRP"},
        {"1 to 2, other kind", "PTq2arwRP", 0, 1, 2, "PTq2arwRP"},
        {"2 to 1, per-answer kind", "PTq0afafRP", 0, 2, 1, "PTq0aarwRP"},
        {"2 to 0", "PTq0afRq2arwRP", 0, 2, 0, "PTq0aRq2aRP"},
        {"1 to 0 keeps the eleventh", "PTq2arwRq2arwRq2arwRq2arwRq2arwRq2arwRq2arwRq2arwRq2arwRq2arwRq2arwRP", 0, 1, 0,
         "PTq2aRq2aRq2aRq2aRq2aRq2aRq2aRq2aRq2aRq2aRq2arwRP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTovrin1Doc doc;
        const POSITION head = BuildGroup(doc, c.letters);
        // The survey kind is not an argument of ConvertFeedback, so it has to be set on the head.
        // The old and new settings are passed in, and the head's own setting is left alone.
        static_cast<cTstHead*>(doc.lstElem.GetAt(head))->iSurvey = c.survey;
        ConvertFeedback(doc.lstElem, head, c.from, c.to);
        EXPECT_EQ(GroupLayout(doc), c.expected);
    }
}

// --- The colours dialog ---

class TstColorsDlgTest : public WithTestFolder {
protected:
    void SetUp() override { ASSERT_TRUE(LoadResources()); }

    // Runs the dialog once and returns the id it ended with. own goes in as the position of the
    // test's colours, null for none, and comes back as the dialog left it, so a second run can
    // continue from the first. The answer function fills in the script before DoModal starts,
    // since DoModal returns only after the dialog has ended.
    int Run(CTovrin1Doc& doc, POSITION& own, POSITION head, std::function<void(ModalScript::Answer&)> answer)
    {
        ModalScript script;
        answer(script.Expect(IDD_TEST_COLORS));
        TstColorsDlg dialog(nullptr);
        dialog.p_doc = &doc;
        dialog.posTestColors = own;
        dialog.posInsertAfter = head;
        const int result = static_cast<int>(dialog.DoModal());
        own = dialog.posTestColors;
        return result;
    }
};

TEST_F(TstColorsDlgTest, OpeningMakesTheCourseColoursBeforeTheFirstChapterEvenOnCancel)
{
    CTovrin1Doc doc;
    const POSITION head = BuildGroup(doc, "PCPTq0aR");
    POSITION own = nullptr;
    EXPECT_EQ(Run(doc, own, head, [](ModalScript::Answer& a) { a.Close(); }), IDCANCEL);
    // The new c stands before the first C and not at the front of the list, because a page head
    // comes first here.
    EXPECT_EQ(GroupLayout(doc), "PcCPTq0aR");
    ASSERT_NE(doc.p_tstColors, nullptr);
    EXPECT_EQ(doc.p_tstColors->iTestLevel, 0);
}

TEST_F(TstColorsDlgTest, OkStoresWhereTheRadioSaysAndResetActsOnlyAtOk)
{
    CTovrin1Doc doc;
    const POSITION head = BuildGroup(doc, "cCPTcq0aR");
    // BuildGroup only fills the list, so the document's pointer to the course colours is set by
    // hand. Otherwise the dialog would not find them there.
    doc.p_tstColors = static_cast<cTstColors*>(doc.lstElem.GetHead());
    // Index 4 counts from 0 through c, C, P, T to the second c, the colours behind the test head.
    POSITION own = doc.lstElem.FindIndex(4);
    static_cast<cTstColors*>(doc.lstElem.GetAt(own))->szColorScript = u"own\nlines";
    // The test's own texts show with CR LF; OK on the course radio stores
    // into the course's element and keeps the test's own.
    Run(doc, own, head, [](ModalScript::Answer& a) {
        a.Do([](CWnd& w) {
             CString shown;
             w.GetDlgItemText(IDC_COL_TEXT1, shown);
             EXPECT_EQ(shown, u"own\r\nlines");
         })
            .SetText(IDC_COL_TEXT1, u"course\r\nscript")
            .Check(IDC_COL_TEST, 0)
            .Check(IDC_COL_COURSE, 1)
            .Press(IDOK);
    });
    // The line break typed as CR LF is stored as a single LF, the form the element had its own
    // lines in.
    EXPECT_EQ(doc.p_tstColors->szColorScript, u"course\nscript");
    ASSERT_NE(own, nullptr);
    // Reset with the test's radio, then Cancel: the test keeps its colours.
    Run(doc, own, head, [](ModalScript::Answer& a) { a.Press(IDC_COL_RESET).Close(); });
    EXPECT_EQ(GroupLayout(doc), "cCPTcq0aR");
    // Reset, then OK: they go.
    Run(doc, own, head, [](ModalScript::Answer& a) { a.Press(IDC_COL_RESET).Press(IDOK); });
    // The position comes back null, so the caller does not keep one for an element that was
    // removed. The course's c at the front stays.
    EXPECT_EQ(own, nullptr);
    EXPECT_EQ(GroupLayout(doc), "cCPTq0aR");
}

// The link's picture chosen by its button lands in the working folder,
// where the site takes it from; the picture it replaces goes, after the
// author's Yes, only when nothing else of the course names it.
TEST_F(TstDlgTest, AReplacedLinkPictureStaysWhileAnotherPlaceNamesIt)
{
    folder.WriteFile(u"pick/New Link.png", kTinyPng);
    cTstHead* head = FirstTest();
    ASSERT_NE(head, nullptr);
    cFigBull* figure = nullptr;
    // Stops at the first figure of this type. Its file name is changed from case to case, so the
    // real one is kept and put back at the end.
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos && !figure;) {
        auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
        if (elem->GetType() == FIGBULL)
            figure = static_cast<cFigBull*>(elem);
    }
    ASSERT_NE(figure, nullptr);
    const CString figureFile = figure->szFile;
    folder.WriteFile(u"pick/notes.png", "a text, not a picture\n");
    // One case is one choice of a picture for a link that names old.png. The figure names it as
    // OLD.png, so names that differ only in case count as the same file. Only the last case sets
    // chosen; the others take the default picture.
    struct Case {
        const char* what;
        const char16_t* rollOver;
        const char16_t* figure; // null: the figure keeps its own file
        bool deleted;
        const char16_t* chosen = u"New Link.png";
    } cases[] = {
        {"named nowhere else", u"", nullptr, true},
        {"a figure names it", u"", u"OLD.png", false},
        {"the link's roll-over picture names it", u"old.png", nullptr, false},
        // Refused with its reason: the link keeps its picture.
        {"a text chosen", u"", nullptr, false, u"notes.png"},
    };
    PageDlg& page = OpenPage("1.1 How your back carries a load");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew in each round, because the first case ends with the file deleted.
        std::ofstream((doc->szTempDir + u"old.png").ToUtf8()) << "old";
        // Each round starts as a picture link to old.png, whatever the round before has stored in
        // the head.
        head->iTextLink = 0;
        head->szLinkImage = u"old.png";
        head->szLinkImage2 = c.rollOver;
        figure->szFile = c.figure ? CString(c.figure) : figureFile;
        boxes.Clear();
        boxes.Answer(IDYES);
        ModalScript script;
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& dialog) {
            // The first click marks the picture link, which enables the picture button. The second
            // click presses that button and opens the file dialog expected below.
            for (UINT id : {IDC_TST_PICTURE_LINK, IDC_TST_LINK_PICTURE})
                UserInput::ClickShown(dialog, *dialog.GetDlgItem(static_cast<int>(id)));
            Command(dialog, ID_EDITOR_CLOSE);
        });
        script.Expect(ModalKind::FileDialog).File(folder(u"pick/") + c.chosen).Return(IDOK);
        Command(page, PageIds::kTest);
        EXPECT_EQ(script.Pending(), 0u);
        // Each round shows exactly one box: the question about the old picture or, for the text
        // file, the refusal. The next line tells them apart by their text.
        ASSERT_EQ(boxes.Count(), 1);
        const bool refused = CString(c.chosen) == u"notes.png";
        EXPECT_EQ(boxes[0].text.Find(u"cannot be read as a picture") != -1, refused) << boxes[0].text.ToUtf8();
        EXPECT_EQ(head->szLinkImage, refused ? u"old.png" : u"new_link.png");
        EXPECT_TRUE(PathExists(doc->szTempDir + (refused ? u"old.png" : u"new_link.png")));
        // The refused file must not be left in the working folder.
        EXPECT_FALSE(PathExists(doc->szTempDir + u"notes.png"));
        EXPECT_EQ(PathExists(doc->szTempDir + u"old.png"), !c.deleted);
    }
    figure->szFile = figureFile;
    Command(page, IDCANCEL);
}

} // namespace
