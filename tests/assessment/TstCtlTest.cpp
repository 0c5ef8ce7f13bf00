// The test page editor's controller over small course lists: the walk, the
// question count, deleting and scoring questions, the mastery cap, test
// kinds, continued scale tables, the store pass and the test id rule.

#include "TestGroupKit.h"
#include "assessment/TstCtl.h"
#include "model/elements/cTestInfo.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TinyPicture.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// Runs the test page controller over course lists built in memory from letter strings, without a
// window. Open appends the letters to the document, sets the first test head's feedback setting
// and survey kind, and only then makes and loads the controller, so the walk already sees both. A
// test then calls the controller and checks its rows and positions, or turns the list back into
// letters with GroupLayout or Layout. Questions the controller would ask the author get their
// answers from boxes, where the answer has to be set before the call that asks.
class TstCtlTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
    }

    // The letters must hold a T, because BuildGroup returns the position of the first one and a
    // null position cannot be looked up. They are appended to the current document, so a test that
    // opens several lists puts in a new document first. The returned reference holds until ctl is
    // replaced.
    TstCtl& Open(const std::string& letters, int setting = 0, int survey = 0)
    {
        const POSITION head = BuildGroup(*doc, letters);
        auto* h = static_cast<cTstHead*>(doc->lstElem.GetAt(head));
        h->iFeedback = setting;
        h->iSurvey = survey;
        ctl = std::make_unique<TstCtl>(*doc, head);
        ctl->Load();
        return *ctl;
    }

    // The info element goes to the front of the list and p_testInfo is set by hand, because adding
    // it to the list does not link it to the document. Both callers do this before Open, so the
    // controller starts with the server settings in place.
    void WithServer(int server, int reportKind = 0)
    {
        auto* info = new cTestInfo();
        info->iServer = server;
        info->iReportKind = reportKind;
        doc->lstElem.AddHead(info);
        doc->p_testInfo = info;
    }

    // GroupLayout writes one character for the info element at the front. It is cut off here, so
    // that expected strings hold only the letters the test passed to Open.
    std::string Layout() const
    {
        std::string layout = GroupLayout(*doc);
        if (doc->p_testInfo)
            layout.erase(0, 1);
        return layout;
    }

    // Declared before ctl, so at the end of a test the controller is destroyed first, while the
    // document it was given still exists.
    std::unique_ptr<CTovrin1Doc> doc;
    std::unique_ptr<TstCtl> ctl;
    MessageBoxRecorder boxes;
};

// In the first list iQuestCnt stops at 10 and the eleventh question stays in the list unrecorded.
// With setting 1, the four texts "rwrw" give iFdbCnt 2. In "q9aAaA" only the two a elements count
// as answers.
TEST_F(TstCtlTest, TheWalkRecordsTenQuestionsAndKeepsWhatItDoesNotUse)
{
    const struct {
        const char* name;
        const char* letters;
        int setting;
        int questions;
        int answers0;
        int feedback0;
    } cases[] = {
        {"eleven questions", "PTq0aRq0aRq0aRq0aRq0aRq0aRq0aRq0aRq0aRq0aRq0aaarwR", 0, 10, 1, 0},
        {"setting 1 records two of four texts", "PTq0aarwrwR", 1, 1, 2, 2},
        {"setting 2 records every text", "PTq0afafR", 2, 1, 2, 2},
        {"second-list answers are not rows", "PTq9aAaAR", 0, 1, 2, 0},
        {"the next test ends the group", "PTq0aRTq0aRq0aR", 0, 1, 1, 0},
        {"a page head ends the group", "PTq0aRPq0aR", 0, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<CTovrin1Doc>();
        TstCtl& t = Open(c.letters, c.setting);
        EXPECT_EQ(t.iQuestCnt, c.questions);
        EXPECT_EQ(t.iAnsCnt[0], c.answers0);
        EXPECT_EQ(t.iFdbCnt[0], c.feedback0);
        // The elements the walk leaves out must still be there, so the whole list is compared and
        // not just the counts.
        EXPECT_EQ(GroupLayout(*doc), c.letters) << "the walk changed the list";
    }
}

TEST_F(TstCtlTest, TheWalkFindsHeadingParametersBranchingColoursAndTestPoints)
{
    TstCtl& t = Open("PTchpjxq0axRH");
    EXPECT_NE(t.posPageHead, nullptr);
    EXPECT_NE(t.posTstParm, nullptr);
    EXPECT_NE(t.posTstJump, nullptr);
    EXPECT_NE(t.posTstColors, nullptr);
    ASSERT_NE(t.posTstPts, nullptr);
    // The points after the question are the question's, not the test's.
    POSITION after = t.posTstPts;
    // GetNext moves the position from the recorded points to the element behind them. For the
    // first x that is the question; for the second x it would be the rule R.
    doc->lstElem.GetNext(after);
    EXPECT_EQ(after, t.posQuest[0]);
}

// An added question copies the kind and the exclusion of the last one: "q2aX" is followed by
// another "q2aX", with no right and wrong texts although the setting is 1. An empty test starts
// with kind 0. One call moves by one question, so asking for 5 when there is 1 gives 2.
TEST_F(TstCtlTest, TheCountAddsAndRemovesOneQuestionAtATime)
{
    const struct {
        const char* name;
        const char* letters;
        int setting;
        int survey;
        int count;
        const char* expected;
    } cases[] = {
        {"first question goes after the branching", "PThpjP", 0, 0, 1, "PThpjq0aRP"},
        {"first question with setting 1", "PTP", 1, 0, 1, "PTq0arwRP"},
        {"first question with setting 2", "PTP", 2, 0, 1, "PTq0afRP"},
        {"the last question's kind and exclusion", "PTq2aXP", 1, 0, 2, "PTq2aXq2aXP"},
        {"right and wrong after a scored one", "PTq2arwRP", 1, 0, 2, "PTq2arwRq2arwRP"},
        {"multiple select per answer", "PTq4afgRP", 2, 0, 2, "PTq4afgRq4afgRP"},
        {"paired kinds get a second-list answer", "PTq9aARP", 0, 0, 2, "PTq9aARq9aARP"},
        {"survey gets no right and wrong", "PTq2aRP", 1, 1, 2, "PTq2aRq2aRP"},
        {"a table gets no right and wrong", "PTq5aaRP", 1, 0, 2, "PTq5aaRq5aRP"},
        {"removing the last takes hint and points", "PTq0aRq0arwRHxP", 1, 0, 1, "PTq0aRP"},
        {"eleven stays untouched", "PTq0aR", 0, 0, 5, "PTq0aRq0aR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<CTovrin1Doc>();
        TstCtl& t = Open(c.letters, c.setting, c.survey);
        EXPECT_TRUE(t.OnChangeQuestCount(c.count));
        EXPECT_EQ(GroupLayout(*doc), c.expected);
    }
}

TEST_F(TstCtlTest, LoweringTheCountAsksOnlyWhenTheQuestionHoldsText)
{
    TstCtl& t = Open("PTq0aRq0aRP");
    // Only the row gets the text, not the question's element. The box that follows shows that the
    // check looks at what is typed in the row, even before a store pass.
    t.rows[1].text = u"<p>Which one?</p>";
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(t.OnChangeQuestCount(1));
    EXPECT_EQ(Layout(), "PTq0aRq0aRP");
    ASSERT_EQ(boxes.Count(), 1);
    t.rows[1].text.Empty();
    EXPECT_TRUE(t.OnChangeQuestCount(1));
    // The count of boxes still stands at 1, so removing the question with the emptied row asked
    // nothing.
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(Layout(), "PTq0aRP");
}

// Deleting row 1 takes "q1aaRxH": the question, its two answers, its rule, its points and its
// hint. The hint before it belongs to the first question and stays. The text "third" moves up from
// row 2 to row 1, and row 2 is left empty.
TEST_F(TstCtlTest, DeletingAQuestionTakesItsSetAndShiftsTheRows)
{
    TstCtl& t = Open("PTq0aRHq1aaRxHq2aRP");
    t.rows[0].text = u"first";
    t.rows[1].text = u"second";
    t.rows[2].text = u"third";
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(t.OnDeleteQuestion(1));
    EXPECT_EQ(Layout(), "PTq0aRHq1aaRxHq2aRP");
    boxes.Answer(IDOK);
    EXPECT_TRUE(t.OnDeleteQuestion(1));
    EXPECT_EQ(Layout(), "PTq0aRHq2aRP");
    EXPECT_EQ(t.iQuestCnt, 2);
    EXPECT_EQ(t.rows[1].text, u"third");
    EXPECT_TRUE(t.rows[2].text.IsEmpty());
}

// The box has opposite meanings. In a test, checked 1 excludes the question and its rule reads X;
// in a survey, checked 1 scores it and the rule reads R. Excluding removes right and wrong texts,
// but the per-answer text f of kind 0 stays.
TEST_F(TstCtlTest, ScoringAQuestionFollowsTheFeedbackSetting)
{
    const struct {
        const char* name;
        const char* letters;
        int setting;
        int survey;
        int checked;
        const char* expected;
    } cases[] = {
        {"excluding drops right and wrong", "PTq2arwRP", 1, 0, 1, "PTq2aXP"},
        {"scoring adds right and wrong", "PTq2aXP", 1, 0, 0, "PTq2arwRP"},
        {"per-answer kinds keep their texts in setting 2", "PTq0afRP", 2, 0, 1, "PTq0afXP"},
        {"setting 2 other kinds", "PTq2aXP", 2, 0, 0, "PTq2arwRP"},
        {"no feedback", "PTq2aRP", 0, 0, 1, "PTq2aXP"},
        {"a survey's box scores", "PTq0aXP", 1, 2, 1, "PTq0aRP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<CTovrin1Doc>();
        TstCtl& t = Open(c.letters, c.setting, c.survey);
        EXPECT_TRUE(t.OnScoreCheck(0, c.checked));
        EXPECT_EQ(GroupLayout(*doc), c.expected);
    }
}

TEST_F(TstCtlTest, ExcludingAQuestionWithFeedbackTextAsksAndCancelKeepsTheBox)
{
    TstCtl& t = Open("PTq2arwRP", 1);
    // posFdb is indexed by question and then by feedback, so [0][0] is the r text of the first
    // question.
    static_cast<cTstFdb*>(doc->lstElem.GetAt(t.posFdb[0][0]))->szText = u"Well done";
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(t.OnScoreCheck(0, 1));
    EXPECT_EQ(Layout(), "PTq2arwRP");
    EXPECT_EQ(t.rows[0].check, 0);
}

TEST_F(TstCtlTest, TheMasteryIsCappedAtTheScoredWeights)
{
    TstCtl& t = Open("PTq0aRq0aRq0aRq5aaRq2aXP");
    static_cast<cTstHead*>(doc->lstElem.GetAt(t.posHead))->iMastery = 50;
    // Open has already loaded the header, so the mastery of 50 set on the element needs a second
    // Load to reach the cap.
    t.Load();
    // Three questions of kind 0 with weight 1 give 3. The kind 5 question adds nothing, nor does
    // the excluded one.
    EXPECT_EQ(t.head.mastery, u"3");
    t.rows[0].weight = u"4";
    t.head.mastery = u"9";
    t.ApplyMasteryCap();
    // With the first weight typed as 4 the sum is 4 + 1 + 1 = 6, so the typed 9 comes down to 6.
    // The sum uses the row's typed weight, which StoreAll writes to the rule only afterwards.
    EXPECT_EQ(t.head.mastery, u"6");
    t.StoreAll();
    EXPECT_EQ(t.Head().iMastery, 6);
    EXPECT_EQ(t.Right(0)->iWeight, 4);
}

// Changing to kind 1 drops r and w but keeps the per-answer f of the kind 0 question. Going back
// to kind 0 adds them again to the first question only, because the last one is excluded. The
// texts are empty, so no box appears.
TEST_F(TstCtlTest, TestKindsRemoveAndRestoreTheRightAndWrongTexts)
{
    TstCtl& t = Open("PTq2arwRq0afRq2aXP", 2);
    EXPECT_TRUE(t.OnTestKind(1));
    EXPECT_EQ(Layout(), "PTq2aRq0afRq2aXP");
    EXPECT_EQ(t.Head().iSurvey, 1);
    EXPECT_EQ(t.head.mastery, u"0");
    EXPECT_TRUE(t.OnTestKind(0));
    EXPECT_EQ(Layout(), "PTq2arwRq0afRq2aXP");
    EXPECT_TRUE(t.OnTestKind(0));
    EXPECT_EQ(Layout(), "PTq2arwRq0afRq2aXP") << "the checked kind again adds nothing";
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(TstCtlTest, ChoosingASurveyAsksWhenFeedbackHoldsText)
{
    TstCtl& t = Open("PTq2arwRP", 1);
    // Index [0][1] is the w text: text in either of the two feedbacks is enough to make the change
    // ask.
    static_cast<cTstFdb*>(doc->lstElem.GetAt(t.posFdb[0][1]))->szText = u"<p>No.</p>";
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(t.OnTestKind(2));
    EXPECT_EQ(Layout(), "PTq2arwRP");
    EXPECT_EQ(t.iSurvey, 0);
    boxes.Answer(IDOK);
    EXPECT_TRUE(t.OnTestKind(2));
    EXPECT_EQ(Layout(), "PTq2aRP");
}

TEST_F(TstCtlTest, AContinuedTableCopiesItsLabelsIntoTheQuestionsThatContinueIt)
{
    TstCtl& t = Open("PTq5aaaRq5aaRq5aaRP");
    for (int row = 0; row < 3; ++row)
        t.BuildRow(row);
    // The position is looked up at each call because the join adds answers: row 1 has no answer 2
    // until OnJoinCheck has run.
    auto answer = [&](int row, int n) {
        return static_cast<cTstAns*>(doc->lstElem.GetAt(t.posTstAns[static_cast<std::size_t>(row)][static_cast<std::size_t>(n)]));
    };
    answer(0, 0)->szText = u"never";
    answer(0, 1)->szText = u"always";
    answer(0, 2)->szText = u"sometimes";
    t.Quest(0).iCount = 7;
    // Row 2 already continues the table above it. Joining row 1 must therefore pass the labels and
    // the count of 7 on through row 1 to row 2 as well.
    t.Quest(2).iOption = 1;
    boxes.Answer(IDNO);
    EXPECT_FALSE(t.OnJoinCheck(1, 1));
    EXPECT_EQ(t.Quest(1).iOption, 0);
    boxes.Answer(IDYES);
    EXPECT_TRUE(t.OnJoinCheck(1, 1));
    EXPECT_EQ(Layout(), "PTq5aaaRq5aaaRq5aaaRP");
    for (int row = 1; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(t.Quest(row).iCount, 7);
        EXPECT_EQ(answer(row, 0)->szText, u"never");
        EXPECT_EQ(answer(row, 2)->szText, u"sometimes");
    }
    EXPECT_FALSE(t.OnJoinCheck(0, 1)) << "the first question continues nothing";
}

TEST_F(TstCtlTest, BuildingATableRowGivesItTwoEndLabels)
{
    TstCtl& t = Open("PTq5RP");
    t.BuildRow(0);
    EXPECT_EQ(Layout(), "PTq5aaRP");
    EXPECT_FALSE(static_cast<cTstAns*>(doc->lstElem.GetAt(t.posTstAns[0][0]))->szText.IsEmpty());
}

// Values are typed into the header and rows, and the elements are read only after StoreAll. Some
// are translated on the way: pictureLink 1 is stored as iTextLink 0, and shownPos 2 as iCountShown
// 1. The link text loses its trailing spaces, and the untouched weight of row 2 is stored as 1.
TEST_F(TstCtlTest, TheStorePassWritesHeaderRowsAndRules)
{
    TstCtl& t = Open("PThq0aRq5aaRq2aRP");
    t.head.text = u"<p>Intro</p>";
    t.head.linkText = u"Take the test   ";
    t.head.pictureLink = 1;
    t.head.boxed = 1;
    t.head.shownPos = 2;
    t.rows[0].text = u"<p>One</p>";
    t.rows[0].weight = u"3";
    t.rows[1].joined = 1;
    t.rows[2].check = 1;
    t.StoreAll();
    const cTstHead& h = t.Head();
    EXPECT_EQ(h.szText, u"<p>Intro</p>");
    EXPECT_EQ(h.szLinkText, u"Take the test");
    EXPECT_EQ(h.iTextLink, 0);
    EXPECT_EQ(h.iLinkFlag, 1);
    EXPECT_EQ(h.iCountShown, 1);
    EXPECT_EQ(t.Quest(0).szText, u"<p>One</p>");
    EXPECT_EQ(t.Right(0)->iWeight, 3);
    EXPECT_EQ(t.Quest(1).iOption, 1);
    EXPECT_EQ(t.Right(2)->iParam, 1);
    EXPECT_EQ(t.Right(2)->iWeight, 1);
}

// The list has no parameters element, so StoreAll makes one between the heading and the branching.
// The text is stored without its outer spaces, and the test name stays empty.
TEST_F(TstCtlTest, WithoutQuestionsTheFreeTextGoesIntoParametersAfterTheHeading)
{
    TstCtl& t = Open("PThjP");
    t.freeText = u"  <p>Notes</p> ";
    t.StoreAll();
    EXPECT_EQ(Layout(), "PThpjP");
    ASSERT_NE(t.Parm(), nullptr);
    EXPECT_EQ(t.Parm()->GetText(), u"<p>Notes</p>");
    EXPECT_TRUE(t.Parm()->GetTestName().IsEmpty());
}

// Outer spaces go, letters become lower case, and spaces, dots, quotes and slashes become
// underscores, while a hyphen stays. An empty id becomes the next free number, tst00008 after
// tst00007. An id another test has, in upper or lower case, is refused with one message and the
// old id stays.
TEST_F(TstCtlTest, TypedTestIdsFollowOneRule)
{
    const struct {
        const char* typed;
        const char* stored;
        int messages;
    } cases[] = {
        {"  My Test.1 ", "my_test_1", 0},
        {"a\"b'c/d\\e", "a_b_c_d_e", 0},
        {"", "tst00008", 0},
        {"other", "mine", 1},
        {"Other", "mine", 1},
        {"x-y_z", "x-y_z", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        doc = std::make_unique<CTovrin1Doc>();
        boxes.Clear();
        WithServer(1);
        TstCtl& t = Open("CPTpq0aRPTpPTp");
        POSITION pos = doc->lstElem.GetHeadPosition();
        int n = 0;
        while (pos) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            // The three p elements get their names in list order: n is 0 for "mine", is raised to
            // 2 when the second is compared and gives "other", and the third falls through to
            // "tst00007".
            if (elem->GetType() == TSTPARM)
                static_cast<cTstParm*>(elem)->SetTestName(n++ == 0 ? u"mine" : n == 2 ? u"other" : u"tst00007");
        }
        EXPECT_EQ(t.ApplyTestId(CString::FromUtf8(c.typed)).ToUtf8(), c.stored);
        EXPECT_EQ(t.Parm()->GetTestName().ToUtf8(), c.stored);
        EXPECT_EQ(boxes.Count(), c.messages);
    }
}

TEST_F(TstCtlTest, ReportingKindTwoTakesSixteenDigits)
{
    WithServer(0, 2);
    Open("PTpq0aRP").Parm()->SetTestName2(u"1234567890123456");
    // The id was set after Open had made its controller, so a new one is made to start from it.
    // Its arguments are read before the assignment drops the old controller, so ctl->posHead is
    // still valid.
    ctl = std::make_unique<TstCtl>(*doc, ctl->posHead);
    TstCtl& t = *ctl;
    // Fifteen digits are refused with a message and the stored id is returned instead.
    EXPECT_EQ(t.ApplyTestId(u"123456789012345"), u"1234567890123456");
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(t.ApplyTestId(u" 6543210987654321 "), u"6543210987654321");
    EXPECT_EQ(t.Parm()->GetTestName2(), u"6543210987654321");
    EXPECT_EQ(boxes.Count(), 1);
    t.RestoreTestId();
    EXPECT_EQ(t.Parm()->GetTestName2(), u"1234567890123456");
}

// The eleventh question lies beyond the ten the controller records, yet it goes with the group.
// Deletion ends at the next page head, so that page keeps its own question.
TEST_F(TstCtlTest, DeletingTheTestRemovesItsWholeGroupPastTheTenthQuestion)
{
    TstCtl& t = Open("PTchpjq0aRq0aRq0aRq0aRq0aRq0aRq0aRq0aRq0aRq0aRq0aRHPq0");
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(t.DeleteTest());
    boxes.Answer(IDOK);
    EXPECT_TRUE(t.DeleteTest());
    EXPECT_EQ(Layout(), "PPq0");
}

} // namespace

namespace {

class LinkPictureTest : public TstCtlTest {
protected:
    void SetUp() override
    {
        // The base SetUp makes the document, so it must run before szTempDir is set. The folder
        // ends in a slash because file names are appended to it directly.
        TstCtlTest::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(folder(u"work").ToUtf8());
        fs::create_directories(folder(u"pick").ToUtf8());
        doc->szTempDir = folder(u"work/");
        for (const char* name : {"My Logo.PNG", "second.png"})
            std::ofstream(folder(u"pick/").ToUtf8() + name, std::ios::binary) << kTinyPng;
    }
    bool InWork(const char* name) const
    {
        return std::filesystem::exists(folder(u"work/").ToUtf8() + name);
    }
};

TEST_F(LinkPictureTest, ChosenFilesAreCopiedUnderCleanedNamesAndTheOldOneGoesOnlyWhenUnused)
{
    TstCtl& t = Open("PTq0aRPTq0aRP");
    ASSERT_TRUE(t.SetLinkPicture(0, folder(u"pick/My Logo.PNG")));
    EXPECT_EQ(t.Head().szLinkImage, u"my_logo.png");
    EXPECT_TRUE(InWork("my_logo.png"));
    EXPECT_EQ(doc->szPictDir, folder(u"pick/"));
    // Another test names the old picture: it stays although the author
    // agreed.
    POSITION second = doc->lstElem.Find(&t.Head());
    // Steps past the first test head before the search; otherwise the loop would stop at once on
    // the head it started from.
    doc->lstElem.GetNext(second);
    while (static_cast<cElem*>(doc->lstElem.GetAt(second))->GetType() != TSTHEAD)
        doc->lstElem.GetNext(second);
    static_cast<cTstHead*>(doc->lstElem.GetAt(second))->szLinkImage = u"my_logo.png";
    boxes.Answer(IDYES);
    ASSERT_TRUE(t.SetLinkPicture(0, folder(u"pick/second.png")));
    EXPECT_TRUE(InWork("my_logo.png"));
    static_cast<cTstHead*>(doc->lstElem.GetAt(second))->szLinkImage.Empty();
    boxes.Answer(IDYES);
    ASSERT_TRUE(t.SetLinkPicture(0, folder(u"pick/My Logo.PNG")));
    EXPECT_FALSE(InWork("second.png"));
    // One box for each of the two replacements; the very first choice had no old picture to ask
    // about.
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(LinkPictureTest, AFailedCopyKeepsTheOldNameAndCraftedNamesStayInTheWorkingFolder)
{
    TstCtl& t = Open("PTq0aRP");
    t.Head().szLinkImage2 = u"old.png";
    // The first argument picks the link's picture: 0 sets szLinkImage and 1 sets szLinkImage2. A
    // source that does not exist gives one message and leaves the name alone.
    EXPECT_FALSE(t.SetLinkPicture(1, folder(u"pick/missing.png")));
    EXPECT_EQ(t.Head().szLinkImage2, u"old.png");
    EXPECT_EQ(boxes.Count(), 1);
    // A name reaching out of the folder: only its last part counts; the
    // replaced name reaching out deletes nothing outside the working folder.
    std::ofstream(folder(u"victim.png").ToUtf8()) << "keep";
    t.Head().szLinkImage2 = u"../../victim.png";
    boxes.Answer(IDYES);
    ASSERT_TRUE(t.SetLinkPicture(1, folder(u"pick/../pick/second.png")));
    EXPECT_EQ(t.Head().szLinkImage2, u"second.png");
    EXPECT_TRUE(std::filesystem::exists(folder(u"victim.png").ToUtf8()));
    EXPECT_FALSE(t.SetLinkPicture(1, u".."));
}

} // namespace
