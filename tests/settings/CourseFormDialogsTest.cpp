// The question points, learner progress and registration texts dialogs in
// their windows, run
// by the modal script from the document's commands on the sample course
// with the launchers the program registers: what OK stores and saves,
// what Cancel and Escape leave, and what the generated site then says.

#include "LxrTestPaths.h"
#include "SampleCourseTest.h"
#include "document/CTovrin1Doc.h"
#include "document/DocCommandTable.h"
#include "document/DocLaunchers.h"
#include "generator/GenerateCommand.h"
#include "model/elements/ElemType.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTstPts.h"
#include "platform/core/FileSystem.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/courseforms.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo2.h"
#include "platform/window/Edit.h"
#include "support/platform/InputEvents.h"
#include "resources/dialogs/smalldlgs.h"
#include "settings/RegInfoDlg.h"
#include "settings/TxtListDlg.h"
#include "settings/UsrListDlg.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cHeaderFooter.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cTxtList.h"
#include "model/elements/cUsrList.h"
#include "resources/dialogs/editorbase.h"
#include "settings/TestServerElem.h"
#include "settings/SettingsLaunchers.h"
#include "ui/FindFieldDlg.h"
#include "support/CaptionFit.h"
#include "support/MessageBoxRecorder.h"
#include "support/platform/UserInput.h"
#include "support/RenderForReview.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const CString kProgDir = CString::FromUtf8(std::string(LXR_FIXTURES_DIR) + "/progdir/");

// The set holds just what RegisterSettingsLaunchers adds, so the tests run the dialogs as the
// registered commands open them.
DocLaunchers SettingsOnly()
{
    DocLaunchers l;
    RegisterSettingsLaunchers(l);
    return l;
}

CString Text(CWnd& w, UINT id)
{
    CString text;
    w.GetDlgItemText(static_cast<int>(id), text);
    return text;
}
// The editor of a row of the site texts.
UINT TextEdit(const char16_t* tag) { return IDC_TXT_EDIT_FIRST + static_cast<UINT>(CourseTextRowOf(tag)); }

// The lines of a text that start with one of the prefixes (or hold one
// anywhere), in order.
std::vector<std::string> Lines(const std::string& text, const std::vector<std::string>& prefixes, bool anywhere)
{
    // A line is added once for each prefix it matches, so a line that holds two of them appears
    // twice in the result; a caller that counts lines has to allow for that.
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline splits at the line feed and leaves the carriage return of a Windows line end in
        // place; it is removed so that whole lines can be compared.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // rfind with position 0 can match at the start of the line and nowhere else, which makes
        // it a prefix test without a search through the rest.
        for (const std::string& p : prefixes)
            if (anywhere ? line.find(p) != std::string::npos : line.rfind(p, 0) == 0)
                found.push_back(line);
    }
    return found;
}

// The tests share one path: SetUp opens a copy of the sample course, a command runs a dialog
// answered by a script, and the result is read from the document, from a saved copy or from a
// generated site. The message box recorder keeps the questions asked on the way and gives the
// queued answers in turn.
class CourseFormDialogsTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
        // The course is worked on as a copy in the test folder, so that saving leaves the sample
        // itself alone.
        CopyFile(CString::FromUtf8(kSample), folder(u"course.lxt"), FALSE);
        // The companion file differs from the course in the last letter of its name, so the path
        // is built by swapping the final t for a g.
        CopyFile(CString::FromUtf8(kSample.substr(0, kSample.size() - 1) + "g"), folder(u"course.lxg"), FALSE);
        ASSERT_TRUE(doc->OnOpenDocument(folder(u"course.lxt")));
        doc->szProgDir = kProgDir;
        doc->SetModifiedFlag(FALSE);
    }
    std::string Saved(const char16_t* name)
    {
        EXPECT_TRUE(doc->OnSaveDocument(folder(name)));
        return folder.ReadFile(name);
    }
    // The generated site's lines with the prefixes, each after its file's
    // path, files in name order.
    std::vector<std::string> SiteLines(const std::vector<std::string>& prefixes, bool anywhere = false)
    {
        const CString out = folder(u"site") + u"/";
        CreateDirectory(out);
        // Each call generates the whole site anew from the document as it stands, so a test calls
        // this after its dialogs have stored their values.
        EXPECT_EQ(1, RunGeneration(*doc, out, GenMode::Site).result);
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(out.ToUtf8()))
            if (entry.path().extension() == ".htm" || entry.path().extension() == ".js")
                files.push_back(entry.path());
        // A directory walk gives the files in no fixed order; sorting them lets the tests compare
        // the lines with a fixed list.
        std::sort(files.begin(), files.end());
        std::vector<std::string> lines;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            // The path is made relative to the site folder, which gives lines such as
            // che03/01che03z.htm: var iGivePC1 = 1. Callers cut the page name off again at the
            // first colon.
            for (const std::string& line : Lines(bytes.str(), prefixes, anywhere))
                lines.push_back(fs::relative(file, out.ToUtf8()).string() + ": " + line);
        }
        return lines;
    }

    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
};

// The first OK meets the word none in the third box, so it reports that box and stays open; the
// second, after a 0 is typed there, stores all the values. The one recorded message and the empty
// script together show that both presses took place.
TEST_F(CourseFormDialogsTest, CoursePointsStoredSavedReadBackAndGenerated)
{
    DocLaunchersScope scope(SettingsOnly());
    ModalScript script;
    script.Expect(IDD_TEST_POINTS)
        .Do([](CWnd& w) {
            EXPECT_TRUE(Visible(w, IDC_PTS_COURSE));
            EXPECT_FALSE(Visible(w, IDC_PTS_TEST));
            EXPECT_FALSE(Visible(w, IDC_PTS_QUESTION));
            EXPECT_TRUE(Checked(w, IDC_PTS_COURSE));
            EXPECT_TRUE(Checked(w, IDC_PTS_PARTIAL_OFF));
            EXPECT_EQ(CString(u"1"), Text(w, IDC_PTS_VALUE1));
            EXPECT_EQ(CString(u"100"), Text(w, IDC_PTS_VALUE5));
        })
        .SetText(IDC_PTS_VALUE1, u"2.5")
        .SetText(IDC_PTS_VALUE7, u"0.1")
        .SetText(IDC_PTS_VALUE3, u"none")
        .Check(IDC_PTS_PARTIAL_ON)
        .Press(IDOK)
        // A box without a number is named and OK stores nothing yet.
        .Do([](CWnd& w) { EXPECT_TRUE(w.IsWindowVisible()); })
        .SetText(IDC_PTS_VALUE3, u"0")
        .Press(IDOK);
    ASSERT_TRUE(RunDocCommand(*doc, 25499));
    EXPECT_EQ(0u, script.Pending());
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(boxes[0].text.Find(LoadResString(IDC_PTS_LABEL3)), -1);
    EXPECT_TRUE(doc->IsModified());

    const std::string saved = Saved(u"saved.lxt");
    // The seven values stand in the order of the boxes, so the typed 2.5, 0 and 0.1 are the first,
    // third and seventh. The closing 1 and 0 agree with iPtsFlag and iPtsMode as they are read
    // back below.
    EXPECT_NE(saved.find("\n*ELE 45 2.500000 0.500000 0.000000 1.000000 100.000000 1.000000 0.100000 1 0\n"),
              std::string::npos);

    // Read back, partial credit does not hide the course's element.
    CTovrin1Doc back;
    ASSERT_TRUE(back.OnOpenDocument(folder(u"saved.lxt")));
    ASSERT_NE(nullptr, back.p_tstPts);
    EXPECT_EQ(1, back.p_tstPts->iPtsFlag);
    EXPECT_EQ(0, back.p_tstPts->iPtsMode);
    EXPECT_EQ(2.5, back.p_tstPts->dPts1);
    // Counting the elements of this type shows that storing and loading left a single one, which
    // the pointer check above could not tell.
    int count = 0;
    for (POSITION pos = back.lstElem.GetHeadPosition(); pos;)
        count += static_cast<cElem*>(back.lstElem.GetNext(pos))->GetType() == TSTPTS ? 1 : 0;
    EXPECT_EQ(1, count);

    // Every question gives partial credit; the multiple-select question
    // (kind 4) carries the seven values.
    const std::vector<std::string> golden = {
        "che03/01che03z.htm: var iGivePC1 = 1",
        "che03/01che03z.htm: var iGivePC2 = 1",
        "che03/01che03z.htm: var iGivePC3 = 1",
        "che03/01che03z.htm: var iPts3 = new Array(2.500000, -0.500000, 0.000000, 1.000000, 100.000000, 1.000000, "
        "-0.100000);",
        "che03/01che03z.htm: var iGivePC4 = 1",
        "che03/01che03z.htm: var iGivePC5 = 1",
        "qui04/03qui04z.htm: var iGivePC1 = 1",
        "qui04/03qui04z.htm: var iGivePC2 = 1",
        "why01/01why01z.htm: var iGivePC1 = 1",
        "why01/01why01z.htm: var iGivePC2 = 1",
    };
    // The page has the second and seventh values with a minus sign, -0.500000 and -0.100000,
    // although the dialog and the saved course hold them as positive numbers.
    EXPECT_EQ(golden, SiteLines({"var iGivePC", "var iPts"}));
}

// This dialog is not reached through a command but through the launcher a test editor calls, with
// a request that carries the positions in and the new element out. The same request is used for
// both runs.
TEST_F(CourseFormDialogsTest, QuestionPointsFromATestEditorsRequest)
{
    DocLaunchersScope scope(SettingsOnly());
    TestPointsRequest request;
    request.iLevels = 3;
    // GetNext moves the position on before the type is known, so the old position is kept first.
    // The loop ends at the first question that comes after a test head, and posTestAfter then
    // names the head nearest before it.
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos && !request.posQuestAfter;) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(doc->lstElem.GetNext(pos))->GetType();
        if (type == TSTHEAD)
            request.posTestAfter = at;
        else if (type == TSTQUEST && request.posTestAfter)
            request.posQuestAfter = at;
    }
    ASSERT_NE(nullptr, request.posQuestAfter);
    ModalScript script;
    script.Expect(IDD_TEST_POINTS)
        .Do([](CWnd& w) {
            // Three levels put all three radio buttons on show; the course's dialog in the test
            // above shows just its own.
            for (const UINT radio : {IDC_PTS_COURSE, IDC_PTS_TEST, IDC_PTS_QUESTION})
                EXPECT_TRUE(Visible(w, radio)) << radio;
            EXPECT_TRUE(Checked(w, IDC_PTS_COURSE));
        })
        .Check(IDC_PTS_COURSE, 0)
        .Check(IDC_PTS_QUESTION)
        .SetText(IDC_PTS_VALUE6, u"0.25")
        .Press(IDOK);
    GetDocLaunchers().testPoints(*doc, request);
    EXPECT_EQ(0u, script.Pending());
    ASSERT_NE(nullptr, request.p_questPts);
    EXPECT_EQ(nullptr, request.p_testPts);
    // The new element must lie directly behind the question. The lambda works on a copy of the
    // question's position and steps it on by one, leaving the request as it is.
    EXPECT_EQ(request.posQuestPts, [&] {
        POSITION next = request.posQuestAfter;
        doc->lstElem.GetNext(next);
        return next;
    }());
    EXPECT_EQ(2, request.p_questPts->iPtsMode);
    EXPECT_EQ(0.25, request.p_questPts->dPts6);
    // The course's value is still 1, so 0.25 went into the question's own element and not into the
    // shared one.
    EXPECT_EQ(1.0, doc->p_tstPts->dPts6);

    // Reset at the question level deletes it at once, even when cancelled.
    script.Expect(IDD_TEST_POINTS)
        .Do([](CWnd& w) {
            EXPECT_TRUE(Checked(w, IDC_PTS_QUESTION));
            EXPECT_EQ(CString(u"0.25"), Text(w, IDC_PTS_VALUE6));
        })
        .Press(IDC_PTS_RESET)
        .Do([](CWnd& w) {
            EXPECT_TRUE(Checked(w, IDC_PTS_COURSE));
            EXPECT_EQ(CString(u"1"), Text(w, IDC_PTS_VALUE6));
        })
        .Press(IDCANCEL);
    // The request still points to the element made in the first run, which is why the window opens
    // at the question level with 0.25. Afterwards both its pointer and its position must be null,
    // since the element they named is gone.
    GetDocLaunchers().testPoints(*doc, request);
    EXPECT_EQ(nullptr, request.p_questPts);
    EXPECT_EQ(nullptr, request.posQuestPts);
    EXPECT_TRUE(doc->IsModified());
}

// The sample course has no test server element, so storing the progress choice has to make one.
// The choice is then followed from the window into the saved record and on into the generated
// pages.
TEST_F(CourseFormDialogsTest, ProgressStoredIntoANewTestServerElementAndGenerated)
{
    DocLaunchersScope scope(SettingsOnly());
    ASSERT_EQ(nullptr, doc->p_testInfo);
    ModalScript script;
    script.Expect(IDD_PROGRESS)
        .Do([](CWnd& w) { EXPECT_TRUE(Checked(w, IDC_PROGRESS_NONE)); })
        .Check(IDC_PROGRESS_NONE, 0)
        .Check(IDC_PROGRESS_PASSED)
        .Press(IDOK);
    ASSERT_TRUE(RunDocCommand(*doc, 1322));
    EXPECT_EQ(0u, script.Pending());
    ASSERT_NE(nullptr, doc->p_testInfo);
    EXPECT_TRUE(doc->IsModified());

    const std::string saved = Saved(u"saved.lxt");
    // The closing 2 of the numbers is the passed choice, the same 2 that the pages carry as
    // iProgType. The address and the sentence were not entered here; they come with the new
    // element.
    const std::string record = "\n*ELE 256 0 0 0 0 0 2\nhttp://127.0.0.1/scripts/nvlsvtst.exe\n"
                               "Test results are sent to the test server script below.\n";
    const std::size_t at = saved.find(record);
    ASSERT_NE(at, std::string::npos);
    // Where the record stands matters as well as what it says: it has to come before the element
    // of type 102.
    EXPECT_LT(at, saved.find("\n*ELE 102 "));

    const std::string line = ": var iProgType = 2; // 0=no control, 1=tests taken, 2=tests passed";
    const std::vector<std::string> golden = {"index.htm" + line, "index4.htm" + line, "index5.htm" + line,
                                             "pda.htm" + line};
    EXPECT_EQ(golden, SiteLines({"var iProgType"}));
}

// Four dialogs are each left by Cancel and by Escape after something was typed. All eight runs
// share one document and one earlier save, so a change that slipped through would also show in the
// runs after it.
TEST_F(CourseFormDialogsTest, CancelAndEscapeAfterTypingLeaveTheCourseAsItWas)
{
    DocLaunchersScope scope(SettingsOnly());
    const std::string before = Saved(u"before.lxt");
    // The way to cancel is kept in each row because the site texts use a button id of their own.
    // The function holds the typing that suits the dialog, so the loop below stays the same for
    // all four.
    struct Case {
        UINT command;
        UINT dialog;
        UINT cancel;
        std::function<void(ModalScript::Answer&)> type;
    };
    const Case cases[] = {
        {25499, IDD_TEST_POINTS, IDCANCEL, [](ModalScript::Answer& a) { a.SetText(IDC_PTS_VALUE1, u"9").Check(IDC_PTS_PARTIAL_ON); }},
        {1322, IDD_PROGRESS, IDCANCEL, [](ModalScript::Answer& a) { a.Check(IDC_PROGRESS_NONE, 0).Check(IDC_PROGRESS_TAKEN); }},
        {15787, IDD_REG_INFO, IDCANCEL, [](ModalScript::Answer& a) { a.SetText(191, u"Wrong!").SetText(14603, u"x"); }},
        {15790, IDD_COURSE_TEXTS, IDC_TXT_CANCEL,
         [](ModalScript::Answer& a) { a.SetText(TextEdit(u"*home"), u"Start").Check(IDC_TXT_NO_INSTR); }},
    };
    for (const Case& c : cases) {
        for (const bool escape : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.command << (escape ? " escape" : " cancel"));
            // The site texts ask on Esc, as the editors do: No drops the typing.
            const bool asks = escape && c.dialog == IDD_COURSE_TEXTS;
            // The recorder counts on from run to run; clearing it makes the count below belong to
            // this run.
            boxes.Clear();
            if (asks)
                boxes.Answer(IDNO);
            ModalScript script;
            ModalScript::Answer& answer = script.Expect(c.dialog);
            c.type(answer);
            if (escape)
                answer.Key(VK_ESCAPE);
            else
                answer.Press(c.cancel);
            ASSERT_TRUE(RunDocCommand(*doc, c.command));
            EXPECT_EQ(0u, script.Pending());
            EXPECT_EQ(asks ? 1 : 0, boxes.Count());
            EXPECT_FALSE(doc->IsModified());
            EXPECT_EQ(before, Saved(u"after.lxt"));
        }
    }
}

// Esc or the close box after the author typed into a site text asks, as
// every editor does: Cancel goes back to the text with the typing kept, Yes
// stores it, No drops it; with nothing typed Esc closes without a question.
TEST_F(CourseFormDialogsTest, SiteTextsEscapeAfterTypingAsks)
{
    DocLaunchersScope scope(SettingsOnly());
    // This save stands for the course before any row. The row that stores its text has to stay
    // last: a row after it that stores nothing would be compared with a course that has changed
    // since.
    const std::string before = Saved(u"before.lxt");
    const struct {
        const char* name;
        bool type;
        std::vector<int> answers;  // to the questions, in turn
        bool stored;
        bool closeBox = false;  // the close box in place of Esc
    } rows[] = {
        {"nothing typed", false, {}, false},
        {"No drops the typing", true, {IDNO}, false},
        {"the close box asks too", true, {IDNO}, false, true},
        {"Cancel stays, then Yes stores", true, {IDCANCEL, IDYES}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        doc->SetModifiedFlag(FALSE);
        boxes.Clear();
        for (const int answer : row.answers)
            boxes.Answer(answer);
        ModalScript script;
        ModalScript::Answer& answer = script.Expect(IDD_COURSE_TEXTS);
        if (row.type)
            answer.Do([](CWnd& w) {
                CWnd* field = w.GetDlgItem(static_cast<int>(TextEdit(u"*home")));
                ASSERT_NE(field, nullptr);
                // The click gives the field the focus and Ctrl+End puts the caret behind its text,
                // so the three letters are appended in one piece and can be searched for
                // afterwards.
                UserInput::ClickMiddle(field);
                UserInput::Key(VK_END, FCONTROL);
                UserInput::Type(u"Qzx");
            });
        // One closing step is needed for each answer, and at least one when no question is
        // expected. With Cancel and then Yes, the first Escape returns to the window and the
        // second closes it; with nothing typed, a single Escape must be enough.
        for (std::size_t i = 0; i < std::max<std::size_t>(1, row.answers.size()); ++i) {
            if (row.closeBox)
                answer.Do([](CWnd& w) { UserInput::CloseBox(&w); });
            else
                answer.Key(VK_ESCAPE);
        }
        ASSERT_TRUE(RunDocCommand(*doc, 15790));
        EXPECT_EQ(0u, script.Pending());
        EXPECT_EQ(static_cast<int>(row.answers.size()), boxes.Count());
        EXPECT_EQ(row.stored, doc->IsModified());
        if (row.stored) {
            ASSERT_NE(nullptr, doc->p_txtList);
            EXPECT_NE(doc->p_txtList->home.Find(u"Qzx"), -1);
        } else {
            EXPECT_EQ(before, Saved(u"after.lxt"));
        }
    }
}

// The two runs work on the same document, so the second one replaces texts the first has stored.
// The differing text in control 191 shows which run the saved course comes from.
TEST_F(CourseFormDialogsTest, RegistrationTextsStoredByTheStoreAndByEnter)
{
    DocLaunchersScope scope(SettingsOnly());
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "enter" : "store");
        ModalScript script;
        ModalScript::Answer& answer = script.Expect(IDD_REG_INFO)
            .Do([](CWnd& w) {
                auto& dialog = dynamic_cast<RegInfoDlg&>(w);
                // No test server element: the server rows are disabled.
                EXPECT_NE(FALSE, dialog.RowEdit(21)->IsWindowEnabled());
                EXPECT_EQ(FALSE, dialog.RowEdit(22)->IsWindowEnabled());
                EXPECT_EQ(FALSE, dialog.GetDlgItem(14631)->IsWindowEnabled());
                EXPECT_EQ(kRegistrationRows, static_cast<int>(dialog.Search().Count()));
                EXPECT_GT(dialog.ScrollMax(), 2000);
            })
            .SetText(191, enter ? u"Not so." : u"Wrong!")
            .SetText(14475, u"Answer all.\r\nThen press Grade.")
            .SetText(14632, u"Surname")
            .SetText(14630, u"Questions to look at again:");
        if (enter)
            answer.Key(VK_RETURN);
        else
            answer.Press(IDC_REG_STORE);
        ASSERT_TRUE(RunDocCommand(*doc, 15787));
        EXPECT_EQ(0u, script.Pending());
        EXPECT_TRUE(doc->IsModified());
        ASSERT_NE(nullptr, doc->p_testInfo2);
        EXPECT_EQ(CString(u"Answer all.\r\nThen press Grade."), doc->p_testInfo2->szText);
        // This save is made for the file alone; the second document below reads it, so that what
        // is checked has been through the course format and is not left over in memory.
        Saved(u"saved.lxt");

        CTovrin1Doc back;
        ASSERT_TRUE(back.OnOpenDocument(folder(u"saved.lxt")));
        ASSERT_NE(nullptr, back.p_regInfo);
        ASSERT_NE(nullptr, back.p_testInfo2);
        EXPECT_EQ(CString(enter ? u"Not so." : u"Wrong!"), back.p_regInfo->false_txt);
        EXPECT_EQ(CString(u"Surname"), back.p_regInfo->last_txt);
    }
    // The test pages' script texts start with the missed-questions text.
    std::vector<std::string> pages;
    // The search text includes the start of the script line, so a page counts if its script texts
    // begin with the typed sentence, not if the sentence merely appears somewhere. Cutting at the
    // first colon leaves the page's path.
    for (const std::string& l : SiteLines({"{ var t = ['Questions to look at again:', "}, true))
        pages.push_back(l.substr(0, l.find(':')));
    EXPECT_EQ((std::vector<std::string>{"che03/01che03z.htm", "qui04/03qui04z.htm", "why01/01why01z.htm"}), pages);
}

// The whole search runs in a single step, while the window is open, because the fields and the
// find bar exist just as long as it does. The checks go by the selection a hit leaves in its row
// and by how far the window has scrolled.
TEST_F(CourseFormDialogsTest, RegistrationSearchStepsThroughTheFieldsAndAsksAtTheEnd)
{
    DocLaunchersScope scope(SettingsOnly());
    ModalScript script;
    script.Expect(IDD_REG_INFO).Do([this](CWnd& w) {
        auto& dialog = dynamic_cast<RegInfoDlg&>(w);
        FieldSearch& search = dialog.Search();
        const auto selection = [&](int row) {
            // The start values are ones that no expected selection has, so a GetSel that filled in
            // nothing could not pass for an empty selection at 0.
            int start = -2;
            int end = -2;
            dialog.RowEdit(row)->GetSel(start, end);
            return std::pair<int, int>(start, end);
        };
        // Clears the selections left by earlier hits, so that a selection seen afterwards belongs
        // to the search just made.
        const auto unselect = [&] {
            for (int row : {0, 1, 30, 40, 43})
                dialog.RowEdit(row)->SetSel(0, 0);
        };
        // The two rows give hits that are easy to tell apart: zebra covers 2 to 7 in the first
        // text and 0 to 5 in the second.
        dialog.RowEdit(30)->SetWindowText(u"A zebra crossing");
        dialog.RowEdit(40)->SetWindowText(u"ZEBRA");

        // An empty text matches every field in turn, placing an empty
        // selection at its start.
        dialog.RowEdit(0)->SetSel(2, 4);
        EXPECT_TRUE(search.FindLabel(u""));
        EXPECT_EQ(std::make_pair(0, 0), selection(0));
        EXPECT_EQ(0, dialog.ScrollPosition());

        // Any letter case finds the content; a change of case starts again.
        unselect();
        EXPECT_TRUE(search.FindLabel(u"Zebra"));
        EXPECT_EQ(std::make_pair(2, 7), selection(30));
        const int at30 = dialog.ScrollPosition();
        EXPECT_GT(at30, 1000);
        EXPECT_TRUE(search.FindLabel(u"Zebra"));
        EXPECT_EQ(std::make_pair(0, 5), selection(40));
        EXPECT_GT(dialog.ScrollPosition(), at30);
        unselect();
        // The same word in another case counts as a new search, so it finds row 30 again and
        // scrolls back there, where a continued search would have gone on past row 40.
        EXPECT_TRUE(search.FindLabel(u"zebra"));
        EXPECT_EQ(std::make_pair(2, 7), selection(30));
        EXPECT_EQ(at30, dialog.ScrollPosition());

        // A match on the label alone selects nothing in the content.
        dialog.RowEdit(43)->SetWindowText(u"en-GB");
        unselect();
        EXPECT_TRUE(search.FindLabel(u"locale"));
        EXPECT_EQ(std::make_pair(0, 0), selection(43));

        // The find bar's button: at the end, No leaves everything as it is
        // and the next press starts at the first field; Yes starts there at once.
        dialog.SendMessage(WM_COMMAND, IDC_REG_FIND, 0);
        ASSERT_NE(nullptr, search.Bar());
        EXPECT_NE(FALSE, search.Bar()->IsWindowVisible());
        search.Bar()->SetDlgItemText(IDC_FIND_FIELD_TEXT, u"zebra");
        // Each press goes on from the one before. The first two reach rows 30 and 40; the third is
        // at the end and is answered No, so the fourth is back at row 30 and the fifth at row 40;
        // the sixth is answered Yes and lands on row 30 in the same press.
        const auto press = [&] { search.Bar()->SendMessage(WM_COMMAND, IDC_FIND_FIELD_FIND, 0); };
        press();  // row 30
        press();  // row 40
        boxes.Answer(IDNO);
        unselect();
        press();
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ(LoadResString(1007), boxes[0].text);
        EXPECT_EQ(std::make_pair(0, 0), selection(30));
        press();
        EXPECT_EQ(std::make_pair(2, 7), selection(30));
        press();  // row 40
        boxes.Answer(IDYES);
        unselect();
        press();
        EXPECT_EQ(2, boxes.Count());
        EXPECT_EQ(std::make_pair(2, 7), selection(30));
    }).Press(IDCANCEL);
    ASSERT_TRUE(RunDocCommand(*doc, 15787));
    EXPECT_EQ(0u, script.Pending());
}

// The first window stores a text of the author's own, which gives the defaults something to
// replace. In the second window the question is declined once and then accepted, and the Escape
// that follows does not bring the old text back.
TEST_F(CourseFormDialogsTest, RegistrationDefaultsAskFirstAndStayAfterCancel)
{
    DocLaunchersScope scope(SettingsOnly());
    {
        ModalScript script;
        script.Expect(IDD_REG_INFO).SetText(191, u"Wrong!").Press(IDC_REG_STORE);
        ASSERT_TRUE(RunDocCommand(*doc, 15787));
    }
    // Storing the first text has marked the course; with the flag cleared, the mark found at the
    // end must come from loading the defaults.
    doc->SetModifiedFlag(FALSE);
    boxes.Answer(IDCANCEL);
    boxes.Answer(IDOK);
    ModalScript script;
    script.Expect(IDD_REG_INFO)
        .Press(IDC_REG_DEFAULTS)
        .Do([](CWnd& w) { EXPECT_EQ(CString(u"Wrong!"), Text(w, 191)); })
        .Press(IDC_REG_DEFAULTS)
        .Do([](CWnd& w) {
            EXPECT_EQ(LoadResString(191), Text(w, 191));
            EXPECT_EQ(LoadResString(14661), Text(w, 14603));
        })
        .Key(VK_ESCAPE);
    ASSERT_TRUE(RunDocCommand(*doc, 15787));
    EXPECT_EQ(2, boxes.Count());
    EXPECT_EQ(LoadResString(14686), boxes[0].text);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(LoadResString(191), doc->p_regInfo->false_txt);
    EXPECT_EQ(LoadResString(14603), doc->p_testInfo->szText);
}

// The window is run twice on the same document, left first by the close command and then by Enter.
// The second run also checks the first, since it opens with what was stored; the saved file and
// the site are read once both are done and so show the second run's caption.
TEST_F(CourseFormDialogsTest, SiteTextsStoredByCloseAndByEnterSavedAndGenerated)
{
    DocLaunchersScope scope(SettingsOnly());
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "enter" : "close");
        ModalScript script;
        ModalScript::Answer& answer = script.Expect(IDD_COURSE_TEXTS)
            .Do([enter](CWnd& w) {
                auto& dialog = dynamic_cast<TxtListDlg&>(w);
                EXPECT_EQ(CString(u"Site texts"), w.GetWindowText());
                EXPECT_TRUE(Checked(w, IDC_TXT_CONTENT_PAGES));
                // The second run shows what the first stored.
                EXPECT_EQ(enter, Checked(w, IDC_TXT_NO_INSTR));
                EXPECT_EQ(!enter, Enabled(w, TextEdit(u"*remember")));
                // The four boxes, 75 editors, the side-bar box and three frames.
                EXPECT_EQ(83u, dialog.Search().Count());
                EXPECT_EQ(enter ? CString(u"Start page") : LoadResString(4185), Text(w, TextEdit(u"*home")));
            })
            .SetText(TextEdit(u"*home"), enter ? u"Begin" : u"Start page")
            .SetText(TextEdit(u"years"), u"2024-2026")
            .SetText(TextEdit(u"header"), u"<p>Safety first</p>")
            .SetText(TextEdit(u"htmlhead"), u"<meta name=\"robots\" content=\"noindex\">")
            .Check(IDC_TXT_NO_INSTR)
            .Check(IDC_TXT_MAIN_PAGE)
            .Check(IDC_TXT_TITLE_BLOCK, 0)
            .Press(IDC_TXT_TITLE_BLOCK)
            .Do([](CWnd& w) { EXPECT_FALSE(Checked(w, IDC_TXT_MAIN_PAGE)); })
            .Check(IDC_TXT_SIDE_OFF, 0)
            .Press(IDC_TXT_SIDE_OFF)
            .Do([](CWnd& w) {
                EXPECT_FALSE(Enabled(w, TextEdit(u"*remember")));
                EXPECT_FALSE(Enabled(w, TextEdit(u"*loadlast")));
            });
        if (enter)
            answer.Do([](CWnd& w) { w.GetDlgItem(IDC_TXT_NO_INSTR)->SetFocus(); }).Key(VK_RETURN);
        else
            answer.Do([](CWnd& w) { w.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0); });
        ASSERT_TRUE(RunDocCommand(*doc, 15790));
        EXPECT_EQ(0u, script.Pending());
        EXPECT_TRUE(doc->IsModified());
        ASSERT_NE(nullptr, doc->p_txtList);
        EXPECT_EQ(CString(enter ? u"Begin" : u"Start page"), doc->p_txtList->home);
    }
    const std::string saved = Saved(u"saved.lxt");
    // The home caption is Begin, from the second run, so the Start page stored by the first has
    // been replaced.
    for (const char* record : {"\n*ELE 323 1 4\n*remember\n", "\n*home\nBegin\n", "\n*ELE 61\n<p>Safety first</p>\n",
                               "<meta name=\"robots\" content=\"noindex\">\n"})
        EXPECT_NE(saved.find(record), std::string::npos) << record;
    CTovrin1Doc back;
    ASSERT_TRUE(back.OnOpenDocument(folder(u"saved.lxt")));
    ASSERT_NE(nullptr, back.CourseHead());
    EXPECT_EQ(CString(u"2024-2026"), back.CourseHead()->szCopyYears);
    EXPECT_EQ(1, back.CourseHead()->iSideOption);
    ASSERT_NE(nullptr, back.p_header);
    EXPECT_EQ(0, back.p_header->szText.Find(u"<p>Safety first</p>"));

    // Every page carries the header and the head text; the navigation the
    // new caption, the copyright line the years.
    const std::vector<std::string> lines =
        SiteLines({"<p>Safety first</p>", "<meta name=\"robots\" content=\"noindex\">", "Begin", "2024-2026"}, true);
    const auto count = [&lines](const char* text) {
        return std::count_if(lines.begin(), lines.end(),
                             [text](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_GT(count("<p>Safety first</p>"), 10);
    // A page that had the header but not the head text, or the reverse, would make the two counts
    // differ.
    EXPECT_EQ(count("<p>Safety first</p>"), count("noindex"));
    EXPECT_GT(count("Begin"), 0);
    EXPECT_GT(count("2024-2026"), 0);
}

// As with the registration texts, the first press is declined and the second accepted. Two boxes
// in all means that the Escape afterwards closed the window without a question of its own,
// although texts had been typed before.
TEST_F(CourseFormDialogsTest, SiteTextsDefaultsAskFirstAndStayAfterCancel)
{
    DocLaunchersScope scope(SettingsOnly());
    boxes.Answer(IDCANCEL);
    boxes.Answer(IDOK);
    ModalScript script;
    script.Expect(IDD_COURSE_TEXTS)
        .SetText(TextEdit(u"*quiz"), u"Quick quiz")
        .SetText(TextEdit(u"*html"), u"<html lang=\"en\">")
        .Press(IDC_TXT_DEFAULTS)
        .Do([](CWnd& w) { EXPECT_EQ(CString(u"Quick quiz"), Text(w, TextEdit(u"*quiz"))); })
        .Press(IDC_TXT_DEFAULTS)
        .Do([](CWnd& w) {
            EXPECT_EQ(LoadResString(14450), Text(w, TextEdit(u"*quiz")));
            EXPECT_EQ(LoadResString(961), Text(w, TextEdit(u"*html")));
        })
        .Key(VK_ESCAPE);
    ASSERT_TRUE(RunDocCommand(*doc, 15790));
    ASSERT_EQ(2, boxes.Count());
    EXPECT_EQ(LoadResString(14749), boxes[0].text);
    EXPECT_TRUE(doc->IsModified());
    ASSERT_NE(nullptr, doc->p_txtList);
    EXPECT_EQ(LoadResString(14450), doc->p_txtList->quiz);
}

// The sample course generated once into the test folder, graded on the
// test server: the user list lies in the site's test folder.
class UserListDialogTest : public CourseFormDialogsTest {
protected:
    void SetUp() override
    {
        // The base fixture opens the course, so it has to run before anything is added to the
        // document here.
        CourseFormDialogsTest::SetUp();
        CreateDirectory(folder(u"out"));
        CreateDirectory(folder(u"out/test"));
        // The folder of the last generation leads the dialog to its file, out/test/userlist.txt.
        // The element is put at the head of the list and also set as the document's pointer, so
        // that both ways to it agree.
        auto* last = new cLastGen;
        last->szFolder = folder(u"out/");
        doc->lstElem.AddHead(last);
        doc->p_lastGen = last;
        CourseTestInfo(*doc).iServer = 1;
        // The elements added above are part of the setting; clearing the flag leaves later marks
        // to the dialog.
        doc->SetModifiedFlag(FALSE);
    }
};

// Five columns are built in, so the added ones start at index 5. A cell's id is IDC_USR_CELL plus
// 25 for each row plus the column: the second learner's password is at 25 + 3. The window is run
// twice, first to make the file and then to replace it.
TEST_F(UserListDialogTest, ThreeColumnsAndTwoLearnersSavedWithTheCourse)
{
    DocLaunchersScope scope(SettingsOnly());
    ModalScript script;
    script.Expect(IDD_USER_LIST)
        .Do([](CWnd& w) {
            EXPECT_EQ(CString(u"0"), Text(w, IDC_USR_COUNT));
            EXPECT_FALSE(Visible(w, IDC_USR_OPTIONS_CAPTION));
            EXPECT_FALSE(Enabled(w, IDC_USR_DELETE_ROW));
            EXPECT_EQ(LoadResString(24369), Text(w, IDC_USR_NAME));
        })
        .Press(IDC_USR_ADD_COLUMN)
        .Press(IDC_USR_ADD_COLUMN)
        .Press(IDC_USR_ADD_COLUMN)
        .SetText(IDC_USR_NAME + 5, u"Department")
        .SetText(IDC_USR_LABEL + 5, u"Your department")
        .SetText(IDC_USR_NAME + 6, u"site")
        .SetText(IDC_USR_NAME + 7, u"phone no.")
        .SetText(IDC_USR_LABEL + 2, u"Given name")
        .Check(IDC_USR_OPTION + 1)
        .Press(IDC_USR_ADD_ROW)
        .SetText(IDC_USR_CELL + 0, u"bob")
        .SetText(IDC_USR_CELL + 3, u"pw2")
        .SetText(IDC_USR_CELL + 5, u"Sales, North")
        .Press(IDC_USR_ADD_ROW)
        .SetText(IDC_USR_CELL + 25 + 0, u"ann")
        .SetText(IDC_USR_CELL + 25 + 3, u"pw1")
        .Do([](CWnd& w) {
            EXPECT_EQ(CString(u"2"), Text(w, IDC_USR_COUNT));
            EXPECT_TRUE(Visible(w, IDC_USR_OPTIONS_CAPTION));
            EXPECT_TRUE(Enabled(w, IDC_USR_DELETE_ROW + 1));
            EXPECT_FALSE(Enabled(w, IDC_USR_DELETE_ROW + 2));
        })
        .Key(VK_RETURN)
        .Press(IDC_USR_SAVE);
    ASSERT_TRUE(RunDocCommand(*doc, 15789));
    EXPECT_EQ(0u, script.Pending());
    EXPECT_EQ(0, boxes.Count());
    // The file lists ann before bob although bob was entered first. The space and the dot in phone
    // no. become underscores, and Sales, North is put in quotes because its comma would otherwise
    // start a new column.
    EXPECT_EQ("user, lastname, firstname, password, group, Department, site, phone_no_\n"
              "ann,,,pw1,,,,\n"
              "bob,,,pw2,,\"Sales, North\",,\n",
              folder.ReadFile(u"out/test/userlist.txt"));
    EXPECT_TRUE(doc->IsModified());
    ASSERT_NE(nullptr, doc->p_usrList);
    EXPECT_EQ(3, doc->p_usrList->iColCount);
    EXPECT_EQ(1, doc->p_usrList->iColOpt[1]);
    // The label of a built-in column is not kept in the user list but in the registration texts,
    // here as the first name's text.
    EXPECT_EQ(CString(u"Given name"), doc->p_regInfo->first_txt);
    const std::string saved = Saved(u"saved.lxt");
    EXPECT_NE(saved.find("Department"), std::string::npos);

    // The three registration forms ask for the added columns.
    const std::vector<std::string> fields =
        SiteLines({"name=\"Department\"", "name=\"site\"", "name=\"phone_no_\""}, true);
    // Three added columns on three forms make nine lines. They are ordered by page, which is why
    // every third line is enough to name the pages below.
    ASSERT_EQ(9u, fields.size());
    EXPECT_EQ("main.htm: <tr class=\"form\"><td class=\"form\"><label for=\"Department\" accesskey=\"D\">Your "
              "department</label></td><td class=\"form\"><input type=\"text\" name=\"Department\" id=\"Department\" "
              "class=\"text\" size=\"20\" maxlength=\"255\"/></td></tr>",
              fields[0]);
    std::vector<std::string> pages;
    for (std::size_t i = 0; i < fields.size(); i += 3)
        pages.push_back(fields[i].substr(0, fields[i].find(':')));
    EXPECT_EQ((std::vector<std::string>{"main.htm", "reg2.htm", "register.htm"}), pages);

    // Opened again: the file's learners, the course's columns; replacing the
    // file is asked first, and No keeps the dialog open with its edits.
    boxes.Answer(IDCANCEL);
    boxes.Answer(IDOK);
    script.Expect(IDD_USER_LIST)
        .Do([](CWnd& w) {
            EXPECT_EQ(CString(u"2"), Text(w, IDC_USR_COUNT));
            EXPECT_EQ(CString(u"ann"), Text(w, IDC_USR_CELL));
            EXPECT_EQ(CString(u"Your department"), Text(w, IDC_USR_LABEL + 5));
        })
        .Press(IDC_USR_DELETE_COLUMN + 1)
        .Press(IDC_USR_DELETE_ROW)
        .Press(IDC_USR_SAVE)
        .Do([](CWnd& w) { EXPECT_EQ(CString(u"1"), Text(w, IDC_USR_COUNT)); })
        .Press(IDC_USR_SAVE);
    ASSERT_TRUE(RunDocCommand(*doc, 15789));
    EXPECT_EQ(0u, script.Pending());
    ASSERT_EQ(2, boxes.Count());
    EXPECT_EQ(LoadResString(14692), boxes[0].text);
    // Deleting the added column at offset 1 removes site, and deleting the first row removes ann,
    // who stands first after the file is read again. The Cancel answer had no part in this: the
    // edits made before it were still there for the second save.
    EXPECT_EQ("user, lastname, firstname, password, group, Department, phone_no_\n"
              "bob,,,pw2,,\"Sales, North\",\n",
              folder.ReadFile(u"out/test/userlist.txt"));
    EXPECT_EQ(2, doc->p_usrList->iColCount);
}

// Letters and digits pressed one by one where the focus is.
void Press(CWnd& w, const char* keys)
{
    // The key codes of letters are their capitals, so small letters are turned into capitals
    // first: a as it stands, 0x61, is the code of the numeric keypad's 1. Digits are their own
    // codes; other characters are not meant for this helper.
    for (const char* k = keys; *k; ++k)
        InputEvents::Key(w, static_cast<UINT>(*k >= 'a' && *k <= 'z' ? *k - 'a' + 'A' : *k));
}

// After each typed word Tab is pressed and the control that has the focus is noted. The first four
// must be the next cells of the row, the fifth a control outside it; the words must then stand in
// their columns in the file.
TEST_F(UserListDialogTest, TabGoesAcrossALearnersRowAndPassesTheEmptyRows)
{
    DocLaunchersScope scope(SettingsOnly());
    std::vector<int> walk;
    ModalScript script;
    script.Expect(IDD_USER_LIST)
        .Do([&](CWnd& w) {
            // The labels are kept from before the typing, to show that no letter went into a label
            // instead of a cell.
            std::vector<CString> labels;
            for (UINT c = 0; c < 5; ++c)
                labels.push_back(Text(w, IDC_USR_LABEL + c));
            // A new learner's row gets the focus in its first cell.
            InputEvents::Click(*w.GetDlgItem(IDC_USR_ADD_ROW));
            ASSERT_EQ(CWnd::GetFocus(), w.GetDlgItem(IDC_USR_CELL));
            for (const char* typed : {"ann", "lee", "amy", "pw1", "a"}) {
                Press(w, typed);
                InputEvents::Key(w, VK_TAB);
                // With no focus window the step is noted as 0, which matches no cell and shows up
                // in the comparison after the dialog has closed.
                walk.push_back(CWnd::GetFocus() ? CWnd::GetFocus()->GetDlgCtrlID() : 0);
            }
            for (UINT c = 0; c < 5; ++c)
                EXPECT_EQ(Text(w, IDC_USR_LABEL + c), labels[c]) << "no key reached a label";
            for (int r = 1; r < UsrListDlg::kGridRows; ++r)
                EXPECT_FALSE(Enabled(w, IDC_USR_CELL + 25 * static_cast<UINT>(r))) << "row " << r << " has no learner";
        })
        .Press(IDC_USR_SAVE);
    ASSERT_TRUE(RunDocCommand(*doc, 15789));
    EXPECT_EQ(0u, script.Pending());
    ASSERT_EQ(walk.size(), 5u);
    EXPECT_EQ(std::vector<int>(walk.begin(), walk.end() - 1),
              (std::vector<int>{IDC_USR_CELL + 1, IDC_USR_CELL + 2, IDC_USR_CELL + 3, IDC_USR_CELL + 4}));
    EXPECT_TRUE(walk.back() < static_cast<int>(IDC_USR_CELL) || walk.back() > static_cast<int>(IDC_USR_CELL + 4))
        << "past the row's last cell Tab leaves the grid, whose other rows are empty: " << walk.back();
    EXPECT_EQ("user, lastname, firstname, password, group\nann,lee,amy,pw1,a\n", folder.ReadFile(u"out/test/userlist.txt"));
}

// Six learners are one more than the grid shows, so it has scrolled by one row. Shift+Tab from the
// top left cell must bring the hidden first learner back, and Tab from the bottom right cell must
// scroll on to the sixth.
TEST_F(UserListDialogTest, TabAndShiftTabScrollTheGridOnToTheNextLearner)
{
    DocLaunchersScope scope(SettingsOnly());
    ModalScript script;
    script.Expect(IDD_USER_LIST)
        .Do([&](CWnd& w) {
            auto& dialog = static_cast<UsrListDlg&>(w);
            for (const char* name : {"ua", "ub", "uc", "ud", "ue", "uf"}) {
                InputEvents::Click(*w.GetDlgItem(IDC_USR_ADD_ROW));
                Press(w, name);
            }
            ASSERT_EQ(dialog.TopRow(), 1) << "the sixth learner's row is the bottom one";
            const int last = dialog.Grid().Columns() - 1;
            // Shift+Tab back from the newest learner's first cell up the rows,
            // then once more before the top row's first cell: the learner above.
            ASSERT_EQ(CWnd::GetFocus(), dialog.Cell(UsrListDlg::kGridRows - 1, 0));
            // The limit keeps a focus that goes astray from looping forever. Four rows up in a
            // grid of five columns take twenty steps, well below 40, and the check after the loop
            // tells whether the cell was reached.
            for (int k = 0; k < 40 && CWnd::GetFocus() != dialog.Cell(0, 0); ++k)
                InputEvents::Key(w, VK_TAB, true);
            ASSERT_EQ(CWnd::GetFocus(), dialog.Cell(0, 0));
            InputEvents::Key(w, VK_TAB, true);
            EXPECT_EQ(dialog.TopRow(), 0);
            EXPECT_EQ(CWnd::GetFocus(), dialog.Cell(0, last));
            // The letter goes into the last cell of the learner scrolled into view, ua, which the
            // file must show as ua,,,,g. A focus that looked right but belonged to another learner
            // would put it on a different line.
            Press(w, "g");
            // Tab on down to the bottom row's last cell, then past it: the
            // next learner.
            for (int k = 0; k < 40 && CWnd::GetFocus() != dialog.Cell(UsrListDlg::kGridRows - 1, last); ++k)
                InputEvents::Key(w, VK_TAB);
            ASSERT_EQ(dialog.TopRow(), 0);
            InputEvents::Key(w, VK_TAB);
            EXPECT_EQ(dialog.TopRow(), 1);
            EXPECT_EQ(CWnd::GetFocus(), dialog.Cell(UsrListDlg::kGridRows - 1, 0));
            // After scrolling, the same control shows another learner, so its text is checked as
            // well as its position: uf is the sixth.
            EXPECT_EQ(Text(w, IDC_USR_CELL + 25 * (UsrListDlg::kGridRows - 1)), CString(u"uf"));
        })
        .Press(IDC_USR_SAVE);
    ASSERT_TRUE(RunDocCommand(*doc, 15789));
    EXPECT_EQ(0u, script.Pending());
    EXPECT_NE(folder.ReadFile(u"out/test/userlist.txt").find("ua,,,,g\n"), std::string::npos)
        << folder.ReadFile(u"out/test/userlist.txt");
}

// Each way of leaving is tried twice in a row: the first question is answered Cancel, which keeps
// the window open, and the second OK, which drops the edits. One of those edits is a label, which
// would have gone into the registration texts.
TEST_F(UserListDialogTest, CancelAndEscapeAskAndLeaveTheCourseAndTheFileAsTheyWere)
{
    DocLaunchersScope scope(SettingsOnly());
    const std::string before = Saved(u"before.lxt");
    doc->SetModifiedFlag(FALSE);
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "cancel");
        boxes.Clear();
        boxes.Answer(IDCANCEL);
        boxes.Answer(IDOK);
        ModalScript script;
        ModalScript::Answer& answer = script.Expect(IDD_USER_LIST)
            .Press(IDC_USR_ADD_COLUMN)
            .SetText(IDC_USR_NAME + 5, u"dept")
            .SetText(IDC_USR_LABEL + 0, u"Login")
            .Press(IDC_USR_ADD_ROW)
            .SetText(IDC_USR_CELL, u"zed");
        if (escape)
            answer.Key(VK_ESCAPE).Key(VK_ESCAPE);
        else
            answer.Press(IDC_USR_CANCEL).Press(IDC_USR_CANCEL);
        ASSERT_TRUE(RunDocCommand(*doc, 15789));
        EXPECT_EQ(0u, script.Pending());
        ASSERT_EQ(2, boxes.Count());
        EXPECT_EQ(LoadResString(14693), boxes[0].text);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(PathExists(folder(u"out/test/userlist.txt")));
        EXPECT_EQ(before, Saved(u"after.lxt"));
        // Saving for the comparison comes between the rounds, so the flag is cleared once more
        // before the next window.
        doc->SetModifiedFlag(FALSE);
    }
    // A folder that takes no file: the editor does not open.
    doc->p_lastGen->szFolder = folder(u"nowhere/");
    boxes.Clear();
    ASSERT_TRUE(RunDocCommand(*doc, 15789));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ(LoadResString(14694), boxes[0].text);
}

// With LXR_RENDER_DIR set (make render): the question points at each
// level, the registration texts with the server rows disabled and with the
// find bar, the learner progress, the site texts at a rich editor and the
// user list with three added columns.
TEST_F(CourseFormDialogsTest, RenderForReview)
{
    if (RenderFolder().empty())
        GTEST_SKIP() << kNoRenderFolder;
    DocLaunchersScope scope(SettingsOnly());
    ModalScript script;
    const struct {
        int levels;
        const char* name;
    } levels[] = {{0, "points-course.png"}, {1, "points-test.png"}, {3, "points-question.png"}};
    for (const auto& l : levels) {
        // The request names no positions; the level count is enough to show the radio buttons, and
        // Escape leaves before anything has to be stored.
        TestPointsRequest request;
        request.iLevels = l.levels;
        script.Expect(IDD_TEST_POINTS).Do(RenderStep(l.name)).Key(VK_ESCAPE);
        GetDocLaunchers().testPoints(*doc, request);
    }
    script.Expect(IDD_REG_INFO)
        .Do(RenderStep("registration.png"))
        .Press(IDC_REG_FIND)
        .Do([&](CWnd& w) {
            auto& dialog = dynamic_cast<RegInfoDlg&>(w);
            dialog.Search().Bar()->SetDlgItemText(IDC_FIND_FIELD_TEXT, u"registration");
            dialog.Search().Bar()->SendMessage(WM_COMMAND, IDC_FIND_FIELD_FIND, 0);
            RenderStep("registration-found.png")(w);
            RenderStep("registration-find-bar.png")(*dialog.Search().Bar());
        })
        .Key(VK_ESCAPE);
    RunDocCommand(*doc, 15787);
    script.Expect(IDD_PROGRESS).Do(RenderStep("progress.png")).Key(VK_ESCAPE);
    RunDocCommand(*doc, 1322);
    script.Expect(IDD_COURSE_TEXTS)
        .Do(RenderStep("site-texts.png"))
        .Do([](CWnd& w) {
            auto& dialog = dynamic_cast<TxtListDlg&>(w);
            dialog.Editor(CourseTextRowOf(u"header"))->SetFocus();
            dialog.ScrollToPosition(1000);
            RenderStep("site-texts-header.png")(w);
        })
        .Key(VK_ESCAPE);
    RunDocCommand(*doc, 15790);

    // This test runs on the plain course fixture, so it sets up the folder, the last generation
    // and the server switch that the user list needs by itself, after the other pictures are
    // taken.
    CreateDirectory(folder(u"out"));
    CreateDirectory(folder(u"out/test"));
    auto* last = new cLastGen;
    last->szFolder = folder(u"out/");
    doc->lstElem.AddHead(last);
    doc->p_lastGen = last;
    CourseTestInfo(*doc).iServer = 1;
    // The learner added below makes Escape ask first; OK lets the window close.
    boxes.Answer(IDOK);
    script.Expect(IDD_USER_LIST)
        .Press(IDC_USR_ADD_COLUMN)
        .Press(IDC_USR_ADD_COLUMN)
        .Press(IDC_USR_ADD_COLUMN)
        .SetText(IDC_USR_NAME + 5, u"dept")
        .SetText(IDC_USR_NAME + 6, u"site")
        .SetText(IDC_USR_NAME + 7, u"phone")
        .Press(IDC_USR_ADD_ROW)
        .SetText(IDC_USR_CELL, u"ann")
        .Do(RenderStep("user-list.png"))
        .Key(VK_ESCAPE);
    RunDocCommand(*doc, 15789);
}

// The buttons below the list show their captions on one line, "Close
// without saving" too.
TEST_F(UserListDialogTest, TheButtonsShowTheirCaptionsWhole)
{
    DocLaunchersScope scope(SettingsOnly());
    ModalScript script;
    script.Expect(IDD_USER_LIST)
        .Do([](CWnd& w) {
            // The filter returns a caption for the four buttons below the list and an empty list
            // for any other control, so a cut text elsewhere in the window does not fail this
            // test.
            const ShownTexts buttons = [](CWnd& control) {
                const int id = control.GetDlgCtrlID();
                const bool below = id == IDC_USR_ADD_ROW || id == IDC_USR_SPELLING || id == IDC_USR_SAVE || id == IDC_USR_CANCEL;
                return below ? CurrentCaption(control) : std::vector<CString>{};
            };
            // Each cut caption is reported as a failure of its own without ending the step, so one
            // run names them all and the window is still closed by Escape.
            for (const std::string& cut : CutCaptions(w, buttons))
                ADD_FAILURE() << cut;
        })
        .Key(VK_ESCAPE);
    RunDocCommand(*doc, 15789);
}

} // namespace
