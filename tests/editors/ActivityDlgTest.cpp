// The activity editors as the author meets them: opened from the sample
// course's outline (the page editor opens first and runs the editor as its
// item button does), edited through their controls, closed with their
// close command and saved. Esc after typing, answered with discard, and a
// cancelled media dialog leave the saved course byte-identical.

#include "LxrTestPaths.h"
#include "SampleOutline.h"
#include "document/DocCommandTable.h"
#include "model/elements/cLastGen.h"
#include "platform/core/Process.h"
#include "editors/PageDlg.h"
#include "editors/QzDlg.h"
#include "editors/SbsDlg.h"
#include "editors/TellMore.h"
#include "editors/TryDlg.h"
#include "editors/drilldown.h"
#include "model/elements/ElemType.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cQzAns.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cSbsTxt.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTmmTxt.h"
#include "model/elements/cTryHead.h"
#include "platform/core/FileSystem.h"
#include "platform/window/Button.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/SpinButtonCtrl.h"
#include "resources/dialogs/activityeditors.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/mediadialog.h"
#include "support/RenderForReview.h"
#include "support/SpellingScript.h"
#include "support/platform/UserInput.h"
#include "ui/BaseDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Command id that the spelling test sends as WM_COMMAND to the open Try This editor to start its
// spelling pass.
constexpr UINT kEditorSpell = 24439;

// Fixture for the activity editor tests. An editor runs modally, so a test first queues its steps
// in a ModalScript and its message box answers in `boxes`, then calls OpenNode, which returns
// after the editor has ended. What the editor stored is then read from doc->lstElem, and
// SaveAfter() gives the saved course to search or to compare with Before(). A step queued after
// OpenNode would come too late.
class ActivityDlgTest : public SampleOutlineTest {
protected:
    // The first element of `type` in the course.
    template <class T>
    T* First(int type)
    {
        // GetNext returns the element at `pos` and moves `pos` on, so the walk follows course
        // order and ends when `pos` becomes null. The cast to T is unchecked: `type` has to be the
        // type value that belongs to T.
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == type)
                return static_cast<T*>(elem);
        }
        // The tests dereference the result without a check, so they rely on the sample course
        // holding an element of the requested type.
        return nullptr;
    }

    // Opens the node's editor through the outline with `script` answering
    // it, then closes the page editor with Esc.
    void OpenNode(const std::string& label, ModalScript& script)
    {
        // The script must already be filled here: the activity editor opens and closes inside this
        // call, while the page editor stays open behind it.
        OpenFromOutline(label);
        // A dialog that was expected but did not open shows up here as a pending answer, named by
        // the node's label.
        EXPECT_EQ(script.Pending(), 0u) << label;
        // Without this the page editor would stay open, and tests that loop over several nodes
        // start each case from the outline.
        doc->p_pageDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }

    // Static, so that it can be handed to Do() as a plain function. It goes last in a script,
    // because the editor is gone afterwards.
    static void Close(CWnd& w) { w.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0); }

    // A real picture outside the course, under `name`.
    CString Picture(const CString& name)
    {
        // create_directories accepts an existing folder, but copy_file without options throws when
        // the target exists, so a name can be used once per test folder.
        std::filesystem::create_directories(folder(u"pictures").ToUtf8());
        const CString path = folder(u"pictures/") + name;
        std::filesystem::copy_file(std::filesystem::path(LXR_FIXTURES_DIR) / "content/picture600x300.png",
                                   std::filesystem::path(path.ToUtf8()));
        return path;
    }
};

TEST_F(ActivityDlgTest, TheTellMoreEditorStoresEveryFieldWithItsCloseCommand)
{
    ModalScript script;
    script.Expect(IDD_TELL_MORE)
        .Do([](CWnd& w) {
            // The cast is unchecked and rests on the Expect above, which ties this step to the
            // tell-me-more dialog.
            auto& dlg = static_cast<TellMore&>(w);
            // Row controls count from 1 while ItemCount is a plain count: with one item, the
            // control at +1 is visible and the one at +2 exists but is hidden.
            EXPECT_EQ(dlg.Ctl().ItemCount(), 1);
            EXPECT_TRUE(dlg.GetDlgItem(IDC_TMM_ITEM_TEXT + 1)->IsWindowVisible());
            EXPECT_FALSE(dlg.GetDlgItem(IDC_TMM_ITEM_TEXT + 2)->IsWindowVisible());
        })
        .SetText(IDC_TMM_BOX_TEXT, u"More about the spine")
        .SetText(IDC_TMM_ITEM_TEXT + 1, u"Discs need movement.")
        .Check(ItemsDlg::kLineBreakBox)
        .Do(Close);
    OpenNode("Tell Me More", script);
    ASSERT_EQ(script.Runs().size(), 1u);
    // The close command ends the dialog with IDOK, the result that goes with storing the fields.
    EXPECT_EQ(script.Runs()[0].result, IDOK);
    const auto* head = First<cTmmHead>(TMMHEAD);
    const auto* item = First<cTmmTxt>(TMMTXT);
    // The checks use Find and not equality, so whatever the editor puts around the typed words
    // does not matter.
    EXPECT_NE(head->szTitle.Find(u"More about the spine"), -1) << head->szTitle.ToUtf8();
    EXPECT_NE(item->szText.Find(u"Discs need movement."), -1) << item->szText.ToUtf8();
    EXPECT_EQ(item->iLineBreaks, 1);
    const std::string after = SaveAfter();
    EXPECT_NE(after.find("Discs need movement."), std::string::npos);
    // Closing with the close command stores without asking, so no message box may have come up.
    EXPECT_EQ(boxes.Count(), 0);
}

// Esc after typing asks first; answered No (discard), it leaves the course
// as it was, and so does Esc after a cancelled media dialog, which asks
// nothing: the media command stored what the editor showed.
TEST_F(ActivityDlgTest, EscAnsweredDiscardAndACancelledMediaDialogLeaveTheCourseByteIdentical)
{
    // The two halves of a case use different columns: `text` is typed into and dropped, `media` is
    // the button whose dialog is cancelled. With 0, as for the quiz, the second half is left out.
    const struct {
        const char* node;
        UINT editor;
        UINT text;
        UINT media;  // 0: none
    } cases[] = {
        {"Tell Me More", IDD_TELL_MORE, IDC_TMM_ITEM_TEXT + 1, IDC_TMM_ITEM_MEDIA + 1},
        {"Try This", IDD_TRY_THIS, IDC_TRY_TITLE, IDC_TRY_ITEM_MEDIA + 1},
        {"Step by Step", IDD_STEP_BY_STEP, IDC_SBS_TITLE, IDC_SBS_MEDIA + 1},
        {"Quiz", IDD_QUIZ, IDC_QZ_TITLE, 0},
        {"Team signals", IDD_DRILL_DOWN, IDC_DD_LABEL, IDC_DD_ROW_MEDIA},
    };
    for (const auto& c : cases) {
        {
            // Each half has its own block, so the first script is gone before the next one is
            // made.
            ModalScript script;
            script.Expect(c.editor).SetText(c.text, u"typed and dropped").Key(VK_ESCAPE);
            // The question comes up inside OpenNode, so its answer has to be queued beforehand.
            boxes.Answer(IDNO);
            OpenNode(c.node, script);
        }
        if (c.media) {
            ModalScript script;
            // The reference lets the editor's steps continue after the media dialog has been
            // queued. The press opens that dialog inside the editor's run, and the Esc added below
            // follows once it has been cancelled.
            ModalScript::Answer& answer = script.Expect(c.editor).Press(c.media);
            script.Expect(IDD_MEDIA).Return(IDCANCEL);
            answer.Key(VK_ESCAPE);
            OpenNode(c.node, script);
        }
        // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps a failure from printing two whole
        // courses.
        EXPECT_TRUE(SaveAfter() == Before()) << c.node;
    }
    // Five cases with one question each, from the typed half. A question after a cancelled media
    // dialog would raise the count above 5.
    ASSERT_EQ(boxes.Count(), 5);
    for (const auto& box : boxes.Boxes())
        EXPECT_EQ(box.type & MB_TYPEMASK, MB_YESNOCANCEL);
}

// A row's picture button left by Esc in the picture dialog, in each
// activity editor with such rows: the author's row keeps the keyboard, its
// view and its caret, so that words typed before and after are saved
// together at its end.
TEST_F(ActivityDlgTest, ARowsPictureButtonLeftByEscKeepsTheAuthorsPlace)
{
    // Tell Me More appears twice, once typed in the view the row opens with and once after a click
    // on its Rich Text tab.
    const struct {
        const char* node;
        UINT editor;
        UINT text;
        UINT media;
        bool rich;  // the row's Rich Text tab chosen before typing
    } cases[] = {
        {"Tell Me More", IDD_TELL_MORE, IDC_TMM_ITEM_TEXT + 1, IDC_TMM_ITEM_MEDIA + 1, false},
        {"Tell Me More", IDD_TELL_MORE, IDC_TMM_ITEM_TEXT + 1, IDC_TMM_ITEM_MEDIA + 1, true},
        {"Try This", IDD_TRY_THIS, IDC_TRY_ITEM_TEXT + 1, IDC_TRY_ITEM_MEDIA + 1, false},
        {"Step by Step", IDD_STEP_BY_STEP, IDC_SBS_STEP_TEXT + 1, IDC_SBS_MEDIA + 1, true},
        {"Team signals", IDD_DRILL_DOWN, IDC_DD_ROW_TEXT, IDC_DD_ROW_MEDIA, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.node) + (c.rich ? " rich" : ""));
        // Carries the row's view from the step before the picture dialog to the step after it. It
        // is declared outside both lambdas because they share it by reference.
        int form = -1;
        ModalScript script;
        ModalScript::Answer& answer = script.Expect(c.editor).Do([&c, &form](CWnd& w) {
            // dynamic_cast gives null for a missing control or one of another class. The ASSERT
            // then leaves this lambda, not the whole test.
            auto* row = dynamic_cast<Cedit2*>(w.GetDlgItem(static_cast<int>(c.text)));
            ASSERT_NE(row, nullptr);
            UserInput::ClickShown(w, *row);
            if (c.rich) {
                auto& base = dynamic_cast<BaseDlg&>(w);
                CRect tab;
                // Tab 0 is the Rich Text tab. Its rectangle is in the tab control's own
                // coordinates, which is why the click is aimed at tabForm and not at the dialog.
                ASSERT_TRUE(base.tabForm.GetItemRect(0, &tab));
                UserInput::Click(&base.tabForm, tab.CenterPoint());
            }
            // Ctrl+End puts the caret behind the row's existing text, so the typed words are
            // appended wherever the click landed.
            UserInput::Key(VK_END, FCONTROL);
            UserInput::Type(u" quiet");
            // Read after the typing and before the button click, so it is the view that the
            // dialog's closing has to preserve.
            form = row->iForm;
            // The click opens the picture dialog, which the next expectation answers with a real
            // Esc key.
            UserInput::ClickShown(w, *w.GetDlgItem(static_cast<int>(c.media)));
        });
        script.Expect(IDD_MEDIA).Do([](CWnd&) { UserInput::Key(VK_ESCAPE); });
        answer
            .Do([&c, &form](CWnd& w) {
                auto* row = dynamic_cast<Cedit2*>(w.GetDlgItem(static_cast<int>(c.text)));
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(CWnd::GetFocus(), row) << "the row keeps the keyboard";
                EXPECT_EQ(row->iForm, form) << "the row keeps its view";
                // Typed with no click and no caret key first: \" river\" lands directly behind \"
                // quiet\" if both the focus and the caret position survived the dialog.
                UserInput::Type(u" river");
            })
            .Do(Close);
        OpenNode(c.node, script);
        EXPECT_NE(SaveAfter().find(" quiet river"), std::string::npos);
    }
}

// A new activity of each kind, made by the page's button and left with Esc
// before anything of it was kept, leaves the course as it was.
TEST_F(ActivityDlgTest, ANewActivityLeftWithEscLeavesNothingBehind)
{
    const struct {
        const char* kind;
        UINT button;
        UINT editor;
    } cases[] = {
        {"tell-me-more", PageIds::kTellMore, IDD_TELL_MORE},
        {"try-this", PageIds::kTryThis, IDD_TRY_THIS},
        {"quiz", PageIds::kQuiz, IDD_QUIZ},
        {"step-by-step", PageIds::kStepByStep, IDD_STEP_BY_STEP},
        {"drill-down", PageIds::kDrillDown, IDD_DRILL_DOWN},
    };
    for (const auto& c : cases) {
        // Opens the page editor itself, not an activity. The script is made afterwards, so it has
        // just the new activity's editor to answer.
        PageDlg& page = OpenFromOutline("1.1 How your back carries a load");
        ModalScript script;
        script.Expect(c.editor).Key(VK_ESCAPE);
        // The page's button runs the new editor modally, so the script's results can be read as
        // soon as SendMessage returns.
        page.SendMessage(WM_COMMAND, c.button, 0);
        EXPECT_EQ(script.Pending(), 0u) << c.kind;
        // An untouched new activity ends with 3, which is neither IDOK (1) nor IDCANCEL (2), so
        // the page can tell it from an ordinary close or cancel.
        EXPECT_EQ(script.Runs().back().result, 3) << c.kind;
        // Drill-downs are exempt: for kDrillDown the second operand is false, so the expectation
        // passes whatever HasItem says. Their absence is checked by the count on the next line.
        EXPECT_FALSE(page.ctl.HasItem(c.button) && c.button != PageIds::kDrillDown) << c.kind;
        EXPECT_EQ(page.ctl.iDdCnt, 0) << c.kind;
        page.SendMessage(WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(SaveAfter() == Before()) << c.kind;
    }
    // Nothing was typed, so Esc has nothing to ask about in these runs.
    EXPECT_EQ(boxes.Count(), 0);
}

// The editor's title and box text go to differently named fields of the head: the title control
// fills szLinkText and the box text fills szTitle.
TEST_F(ActivityDlgTest, TheTryThisEditorStoresTitleAndText)
{
    ModalScript script;
    script.Expect(IDD_TRY_THIS)
        .SetText(IDC_TRY_TITLE, u"Try the lift")
        .SetText(IDC_TRY_BOX_TEXT, u"Use an empty box.")
        .SetText(IDC_TRY_ITEM_TEXT + 1, u"Five times.")
        .Do(Close);
    OpenNode("Try This", script);
    const auto* head = First<cTryHead>(TRYHEAD);
    EXPECT_NE(head->szLinkText.Find(u"Try the lift"), -1);
    EXPECT_NE(head->szTitle.Find(u"Use an empty box."), -1);
    EXPECT_NE(SaveAfter().find("Five times."), std::string::npos);
}

// Adds a second question, turns it into a two-column one with two pairs, and checks that the
// existing question keeps its single column.
TEST_F(ActivityDlgTest, TheQuizEditorAddsAPairedQuestion)
{
    ModalScript script;
    script.Expect(IDD_QUIZ)
        .SetText(IDC_QZ_TITLE, u"Quick check again")
        .Do([](CWnd& w) {
            auto& dlg = static_cast<QzDlg&>(w);
            ASSERT_EQ(dlg.Ctl().QuestCount(), 1);
            // One arrow click takes the count from 1 to 2. The new question has index 1 in the
            // accessors below, which count questions and answers from 0.
            static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDC_QZ_COUNT_SPIN))->ClickArrow(1);
            ASSERT_EQ(dlg.Ctl().QuestCount(), 2);
            dlg.QuestionText(1).SetWindowText(u"Match the pairs");
            // The kind command is expected to act on the question just added: its second answer
            // column and its letters become visible.
            dlg.SendMessage(WM_COMMAND, IDC_QZ_KIND1 + 2, 0);
            EXPECT_TRUE(dlg.AnswerText2(1, 0).IsWindowVisible());
            EXPECT_TRUE(dlg.Letter(1, 0).IsWindowVisible());
            // Adds the second answer row, which has to be there before the texts of answer 1 are
            // set below.
            dlg.AnswerSpin(1).ClickArrow(1);
            dlg.AnswerText(1, 0).SetWindowText(u"Knees");
            dlg.AnswerText2(1, 0).SetWindowText(u"bend");
            dlg.AnswerText(1, 1).SetWindowText(u"Back");
            dlg.AnswerText2(1, 1).SetWindowText(u"straight");
            dlg.RightText(1).SetWindowText(u"Knees bend, back straight.");
        })
        .Do(Close);
    OpenNode("Quiz", script);
    std::vector<cQzAns*> answers;
    // Collects the answers of both questions in course order, so those of the new question come
    // last.
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
        auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
        if (elem->GetType() == QZANS)
            answers.push_back(static_cast<cQzAns*>(elem));
    }
    // Three answers of the sample's question and two new ones. Indexes 0 to 2 are the old answers,
    // 3 is \"Knees\" and 4 is \"Back\". ASSERT stops the test before a shorter list is indexed.
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[3]->iTwoColumns, 1);
    EXPECT_NE(answers[4]->szText2.Find(u"straight"), -1);
    EXPECT_EQ(answers[0]->iTwoColumns, 0);
    EXPECT_NE(First<cQzHead>(QZHEAD)->szTitle.Find(u"Quick check again"), -1);
    EXPECT_NE(SaveAfter().find("Match the pairs"), std::string::npos);
}

TEST_F(ActivityDlgTest, TheStepEditorAddsAStepWithMedia)
{
    ModalScript script;
    ModalScript::Answer& sbs = script.Expect(IDD_STEP_BY_STEP);
    sbs.SetText(IDC_SBS_TITLE, u"Seven steps").Do([](CWnd& w) {
        auto& dlg = static_cast<SbsDlg&>(w);
        ASSERT_EQ(dlg.Ctl().StepCount(), 6);
        // One click takes the count from 6 to 7. The accessor counts from 0 and the control ids
        // from 1, so StepText(6) and IDC_SBS_MEDIA + 7 belong to the same new step.
        dlg.CountSpin().ClickArrow(1);
        ASSERT_EQ(dlg.Ctl().StepCount(), 7);
        dlg.StepText(6).SetWindowText(u"Rest.");
        dlg.MoreText().SetWindowText(u"Well done.");
    });
    // Follows the step above, since the seventh row's media button is of use once the row has been
    // added.
    sbs.Press(IDC_SBS_MEDIA + 7);
    // The file button opens the file dialog queued next, and Done is pressed after that dialog has
    // returned. The expectations are thus queued in the order in which the dialogs open: editor,
    // media, file.
    script.Expect(IDD_MEDIA).Press(IDC_MEDIA_FILE_BUTTON).Press(IDC_MEDIA_DONE);
    script.Expect(ModalKind::FileDialog).File(Picture(u"Rest Pose.PNG")).Return(IDOK);
    sbs.Do(Close);
    OpenNode("Step by Step", script);
    // The picture is taken into the course's temporary folder under a normalised name: \"Rest
    // Pose.PNG\" becomes \"rest_pose.png\", in lower case with the space as an underscore.
    EXPECT_TRUE(PathExists(doc->szTempDir + u"rest_pose.png"));
    const std::string after = SaveAfter();
    EXPECT_NE(after.find("rest_pose.png"), std::string::npos);
    EXPECT_NE(after.find("Rest."), std::string::npos);
    EXPECT_NE(after.find("Well done."), std::string::npos);
    EXPECT_NE(First<cSbsHead>(SBSHEAD)->szTitle.Find(u"Seven steps"), -1);
}

TEST_F(ActivityDlgTest, TheDrillDownEditorStoresOptionsAndRows)
{
    ModalScript script;
    script.Expect(IDD_DRILL_DOWN)
        .Do([](CWnd& w) {
            auto& dlg = static_cast<drilldown&>(w);
            // The starting state on which the later steps build: one row, rollover available, and
            // the address field disabled until its box is checked.
            EXPECT_EQ(dlg.Ctl().ItemCount(), 1);
            EXPECT_TRUE(dlg.GetDlgItem(IDC_DD_ROLLOVER)->IsWindowEnabled());
            EXPECT_FALSE(dlg.GetDlgItem(IDC_DD_URL)->IsWindowEnabled());
        })
        .SetText(IDC_DD_LABEL, u"Signals of a team")
        .Check(IDC_DD_LINK_BOX)
        .Do([](CWnd& w) {
            EXPECT_TRUE(w.GetDlgItem(IDC_DD_DESCRIPTION)->IsWindowEnabled());
            auto& dlg = static_cast<drilldown&>(w);
            // The row is filled before the URL link is checked, because that choice disables the
            // row's text. The address is set after it for the opposite reason.
            dlg.RowText(0).SetWindowText(u"Ready, lift, walk, down.");
        })
        .Check(IDC_DD_URL_LINK)
        .Do([](CWnd& w) {
            EXPECT_TRUE(w.GetDlgItem(IDC_DD_URL)->IsWindowEnabled());
            EXPECT_FALSE(static_cast<drilldown&>(w).RowText(0).IsWindowEnabled());
        })
        .SetText(IDC_DD_URL, u"https://example.org/signals")
        .Do(Close);
    OpenNode("Team signals", script);
    const auto* head = First<cDDHead>(DDHEAD);
    EXPECT_NE(head->szLabel.Find(u"Signals of a team"), -1);
    EXPECT_EQ(head->iValue1, 1);
    EXPECT_EQ(head->iOption1, 1);
    EXPECT_EQ(head->szUrl, CString(u"https://example.org/signals"));
    // The row's text is still saved although the URL link disabled its field: switching to an
    // address does not discard what was typed.
    EXPECT_NE(SaveAfter().find("Ready, lift, walk, down."), std::string::npos);
}

// Spelling goes through the title, the box text and the items in that
// order, and the first Cancel ends the pass.
TEST_F(ActivityDlgTest, SpellingVisitsTheTextsInOrderAndStopsAtTheFirstCancel)
{
    // Lives for the whole test, so it is in place while the editor runs its spelling pass.
    SpellingScope spelling;
    ModalScript script;
    // All three texts carry a misspelling, so the word at which the checker stops tells which text
    // it has reached.
    ModalScript::Answer& tryThis = script.Expect(IDD_TRY_THIS)
                                       .SetText(IDC_TRY_TITLE, u"Tryy it")
                                       .SetText(IDC_TRY_BOX_TEXT, u"Mroe practice")
                                       .SetText(IDC_TRY_ITEM_TEXT + 1, u"Dsics")
                                       .Do([](CWnd& w) { w.SendMessage(WM_COMMAND, kEditorSpell, 0); });
    // Ignore lets the pass go on from the title to the box text, where Cancel ends it. The item's
    // \"Dsics\" must not bring up a third dialog.
    script.Expect(IDD_SPELL_CHECK).Do(SpellingStopsAt(u"Tryy")).Press(IDC_SPELL_IGNORE);
    script.Expect(IDD_SPELL_CHECK).Do(SpellingStopsAt(u"Mroe")).Press(IDCANCEL);
    tryThis.Key(VK_ESCAPE);
    // The pass's closing word, then Esc's question: discard.
    boxes.Answer(IDOK);
    // Answers are taken in order. Swapped, the discard answer would go to the closing word and
    // IDOK to Esc's question.
    boxes.Answer(IDNO);
    OpenNode("Try This", script);
    // The editor and two spelling dialogs. A pass that went on to the item would make it four.
    EXPECT_EQ(script.Runs().size(), 3u);
    EXPECT_EQ(SaveAfter(), Before());
}

// Preview from each editor stores what was typed and hands the generator the
// chapter, the page and the activity's head, then opens the preview page.
TEST_F(ActivityDlgTest, PreviewFromEveryEditorGeneratesItsHeadAndOpensThePage)
{
    const CString site = folder(u"site");
    std::filesystem::create_directories(site.ToUtf8());
    // The page a preview run writes, which the view then opens.
    folder.WriteFile(u"site/prvw.htm", "<html></html>");
    // The course may have no last-generation record yet. The preview needs one here, since its
    // folder is pointed at the test's own site.
    if (!doc->p_lastGen)
        doc->FindOrMakeLastGen();
    ASSERT_NE(doc->p_lastGen, nullptr);
    doc->p_lastGen->szFolder = site;
    struct Run {
        int preview, chapter, page, type;
    };
    std::vector<Run> runs;
    std::vector<CString> opened;
    // Starts from the current launchers and replaces just `generate`, so the others keep working
    // as before.
    DocLaunchers launchers = GetDocLaunchers();
    launchers.generate = [&runs](CTovrin1Doc& d, const CString&, GenMode) {
        // The preview fields are read during the call, because they describe the running preview:
        // iPreview is back at 0 when the editor has closed. posPreview is the list position of the
        // activity's head.
        runs.push_back({d.iPreview, d.iGenChap, d.iGenPage,
                        static_cast<cElem*>(d.lstElem.GetAt(d.posPreview))->GetType()});
        return GenOutcome{1};
    };
    DocLaunchersScope previewing(std::move(launchers));
    // Records the last launch argument, which holds the page's path, and reports success. The hook
    // that was set before is kept to be put back.
    const ProcessLaunchHook previous = SetProcessLaunchHook([&opened](const ProcessLaunch& launch, int*) {
        opened.push_back(launch.arguments.back());
        return TRUE;
    });
    const struct {
        const char* node;
        UINT editor;
        UINT text;
        int type;
        int chapter;
        int page;
    } cases[] = {
        {"Tell Me More", IDD_TELL_MORE, IDC_TMM_BOX_TEXT, TMMHEAD, 1, 2},
        {"Try This", IDD_TRY_THIS, IDC_TRY_TITLE, TRYHEAD, 2, 1},
        {"Quiz", IDD_QUIZ, IDC_QZ_TITLE, QZHEAD, 1, 2},
        {"Step by Step", IDD_STEP_BY_STEP, IDC_SBS_TITLE, SBSHEAD, 2, 1},
        {"Team signals", IDD_DRILL_DOWN, IDC_DD_LABEL, DDHEAD, 2, 2},
    };
    for (const auto& c : cases) {
        ModalScript script;
        // No answer to a discard question is queued: the preview has already stored the typed text
        // when Esc arrives.
        script.Expect(c.editor)
            .SetText(c.text, u"Previewed text")
            .Do([](CWnd& w) { static_cast<BaseDlg&>(w).OnPagePreview(); })
            .Key(VK_ESCAPE);
        OpenNode(c.node, script);
        // back() on an empty vector is undefined, so a preview that did not reach the generator
        // stops the test here.
        ASSERT_FALSE(runs.empty()) << c.node;
        EXPECT_EQ(runs.back().preview, 1) << c.node;
        EXPECT_EQ(runs.back().chapter, c.chapter) << c.node;
        EXPECT_EQ(runs.back().page, c.page) << c.node;
        EXPECT_EQ(runs.back().type, c.type) << c.node;
        EXPECT_EQ(doc->iPreview, 0) << c.node;
    }
    // The recording hook refers to the local vector `opened`, which is why the earlier hook goes
    // back in here.
    SetProcessLaunchHook(previous);
    EXPECT_EQ(runs.size(), 5u);
    ASSERT_EQ(opened.size(), 5u);
    // Compares just the end of the path, since the test folder's own location varies.
    EXPECT_NE(opened[0].ToUtf8().find("/site/prvw.htm"), std::string::npos) << opened[0].ToUtf8();
    EXPECT_NE(SaveAfter().find("Previewed text"), std::string::npos) << "the preview stored the texts";
}

// The document's tell-me-more command opens the tell-me-more of the page
// the page editor shows, and is grayed while none shows.
TEST_F(ActivityDlgTest, TheTellMoreCommandFollowsThePageEditor)
{
    const DocCommand* command = FindDocCommand(15771);
    ASSERT_NE(command, nullptr);
    // `available` is a function pointer that is called below, so a null one has to stop the test
    // first.
    ASSERT_NE(command->available, nullptr);
    EXPECT_FALSE(command->available(*doc));
    // Leaves the page editor open, which is the state that makes the command available.
    PageDlg& dlg = OpenFromOutline("1.2 How injuries happen");
    EXPECT_TRUE(command->available(*doc));
    {
        ModalScript script;
        script.Expect(IDD_TELL_MORE).Key(VK_ESCAPE);
        // Runs the activity's editor to its end before returning. The page editor is still open
        // then and is closed separately below.
        EXPECT_TRUE(RunDocCommand(*doc, 15771));
        EXPECT_EQ(script.Pending(), 0u);
    }
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(command->available(*doc));
    EXPECT_EQ(SaveAfter(), Before());
}

// With LXR_RENDER_DIR set (make render), the five editors filled from the
// sample course.
TEST_F(ActivityDlgTest, RenderForReview)
{
    // Rendering is opt-in: without a folder the test is reported as skipped, not as passed.
    if (RenderFolder().empty())
        GTEST_SKIP() << kNoRenderFolder;
    const struct {
        const char* node;
        UINT editor;
        const char* png;
    } cases[] = {
        {"Tell Me More", IDD_TELL_MORE, "tell-me-more.png"}, {"Try This", IDD_TRY_THIS, "try-this.png"},
        {"Step by Step", IDD_STEP_BY_STEP, "step-by-step.png"}, {"Team signals", IDD_DRILL_DOWN, "drill-down.png"},
    };
    for (const auto& c : cases) {
        ModalScript script;
        script.Expect(c.editor).Do(RenderStep(c.png)).Key(VK_ESCAPE);
        OpenNode(c.node, script);
    }
    // The quiz is apart from the table because it needs preparing: it is switched to a kind with a
    // second answer column and given a text there, so the picture shows that layout too.
    ModalScript script;
    script.Expect(IDD_QUIZ)
        .Do([](CWnd& w) {
            auto& dlg = static_cast<QzDlg&>(w);
            dlg.SendMessage(WM_COMMAND, IDC_QZ_KIND1 + 1, 0);
            dlg.AnswerText2(0, 0).SetWindowText(u"bent");
        })
        .Do(RenderStep("quiz.png"))
        .Key(VK_ESCAPE);
    OpenNode("Quiz", script);
}

} // namespace
