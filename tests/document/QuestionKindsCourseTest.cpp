// The question-kinds course under tests/fixtures/course/question-kinds/: one
// test for each of the sixteen question kinds, each after a page of its
// own, built here through the elements and saved with the document's own
// save. The browser suite generates it and grades every kind in Chromium
// against what the grading variables of the page say, so the course carries
// what grading reads: feedback per question and per answer, hints, the
// question points with partial credit, a weight above one, questions shown
// at random, pass marks, branching to each target, a time limit and a
// certificate.
//
// After a change of a record's form or of the course, write it again with
//     LXR_WRITE_QUESTION_KINDS=1 test_document --gtest_filter='QuestionKindsCourse.*'
// and commit the two files.

#include "LxrTestPaths.h"
#include "ProjectTestKit.h"

#include "document/project/ElemFactory.h"
#include "imaging/PngEncoder.h"
#include "model/elements/ElemType.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstJump.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "platform/core/FileSystem.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

using namespace projecttest;

namespace {

const std::string kFolder = std::string(LXR_FIXTURES_DIR) + "/course/question-kinds/";

// Branch targets of the jump element, as its dialog numbers them.
enum Target { kSameTest = 0, kCallerPage = 1, kNextPage = 2, kSecondPage = 3, kChapterEnds = 4, kAddress = 5,
              kNextChapter = 6 };

struct Region {
    int left, top, width, height;
};

// A picture of 200 x 100 pixels, light grey with each region drawn as a
// darker block, so that a reviewer sees where a click or a drop belongs.
void WriteRegionPicture(const CString& path, const std::vector<Region>& regions)
{
    PictureSurface surface;
    ASSERT_TRUE(surface.Create(200, 100, 0xE8E8E8));
    for (const Region& r : regions)
        for (int y = r.top; y < r.top + r.height; ++y)
            for (int x = r.left; x < r.left + r.width; ++x)
                surface.SetPixel(x, y, 0x806040);
    std::vector<BYTE> png;
    ASSERT_TRUE(EncodePng(surface, png));
    std::ofstream out(path.ToUtf8(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    ASSERT_TRUE(out.good()) << path.ToUtf8();
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CourseBuilder {
public:
    explicit CourseBuilder(CTovrin1Doc& doc) : m_doc(doc), m_list(doc.lstElem) {}

    template <class T>
    T* Add(T* elem)
    {
        m_list.AddTail(elem);
        return elem;
    }

    void Chapter(const CString& title, const CString& intro)
    {
        auto* head = new cChapHead(title, title, intro);
        m_doc.posChap.SetAtGrow(m_doc.iChapCnt, m_list.AddTail(head));
        ++m_doc.iChapCnt;
        m_doc.iChapNoTitle.push_back(head->iNoTitlePage);
        m_doc.iChapTest.push_back(head->iTestChap);
    }

    // The page the test follows, then the test's head.
    cTstHead* Test(int kind, const CString& what, int mastery, int feedback)
    {
        CString title;
        title.Format(u"Kind %d: %s", kind, what.GetString());
        Add(new cPageHead(title, u"<p>The page before the test of this kind.</p>\r\n"));
        auto* head = Add(new cTstHead);
        head->szText = title + u" test";
        head->iMastery = mastery;
        head->iFeedback = feedback;
        head->iTextLink = 1;
        head->szLinkText = u"Take the test";
        return head;
    }

    cTstRight* Question(int kind, const CString& text, int weight = 1)
    {
        auto* quest = Add(new cTstQuest);
        quest->iKind = kind;
        quest->szText = text;
        m_quest = quest;
        auto* right = Add(new cTstRight);
        right->iKind = kind;
        right->iWeight = weight;
        return right;
    }

    cTstAns* Answer(const CString& text, int list = 0)
    {
        auto* answer = Add(new cTstAns);
        answer->szText = text;
        answer->iList = list;
        return answer;
    }

    void Answers(std::initializer_list<const char16_t*> texts, int list = 0)
    {
        for (const char16_t* text : texts)
            Answer(CString(text) + u"\r\n", list);
    }

    cTstAns* RegionAnswer(const CString& text, Region r, int list = 0)
    {
        cTstAns* answer = Answer(text, list);
        answer->iLeft = r.left;
        answer->iTop = r.top;
        answer->iWidth = r.width;
        answer->iHeight = r.height;
        return answer;
    }

    // The feedback of a test that gives it per question: the wrong text,
    // then the right one.
    void Feedback(const CString& wrong, const CString& right)
    {
        Add(new cTstFdb(u"<p>" + wrong + u"</p>\r\n", 0));
        Add(new cTstFdb(u"<p>" + right + u"</p>\r\n", 1));
    }

    void Hint(const CString& text) { Add(new cTstHint)->szHint = u"<p>" + text + u"</p>\r\n"; }

    void Picture(const CString& name, const std::vector<Region>& regions)
    {
        m_quest->szPicture = name;
        WriteRegionPicture(m_doc.szTempDir + name, regions);
    }

    cTstJump* Branch(Target pass, Target fail)
    {
        auto* jump = Add(new cTstJump);
        jump->iBranch = 1;
        jump->iPassTarget = pass;
        jump->iFailTarget = fail;
        return jump;
    }

    cTstQuest* LastQuestion() const { return m_quest; }

private:
    CTovrin1Doc& m_doc;
    CObList& m_list;
    cTstQuest* m_quest = nullptr;
};

void BuildQuestionKindsCourse(CTovrin1Doc& doc)
{
    doc.iFileEnc = ENC_UTF8;
    doc.NewCourse();
    cClassHead* head = doc.p_classHead;
    head->szTitle = u"Question kinds";
    head->szCourseName = u"Question kinds<CR>One test for each kind of question";
    head->szCopyOwner = u"Harbourside Logistics";
    head->szCopyYears = u"2026";
    head->szText = u"<p>Every kind of test question, each in a test of its own.</p>\r\n";
    doc.szCourseTitle = head->szTitle;

    // The certificate, before the first chapter where the program keeps it.
    auto* certificate = static_cast<cCertif*>(CreateElem(CERTIF));
    certificate->iLastTest = 1;
    doc.lstElem.InsertBefore(doc.posChap.GetAt(0), certificate);
    doc.p_certif = certificate;
    certificate->fCertPerc = 50.0f;

    CourseBuilder c(doc);
    auto* first = static_cast<cChapHead*>(doc.lstElem.GetAt(doc.posChap.GetAt(0)));
    first->szTitle = u"Choices and typed answers";
    first->szHeading = u"Choices and typed answers";
    first->szIntro = u"<p>Kinds 0 to 5.</p>\r\n";

    // Kind 0, feedback per answer; pass goes on to the next page, a fail
    // takes the test again.
    c.Test(0, u"choice", 1, 2);
    c.Question(TSTQ_CHOICE, u"<p>Which part of the body should do the lifting?</p>\r\n")->iRight = 1;
    c.Answers({u"The back", u"The legs", u"The arms"});
    c.Add(new cTstFdb(u"<p>The back is what we protect.</p>\r\n", 0));
    c.Add(new cTstFdb(u"<p>Right: the legs do the work.</p>\r\n", 1));
    c.Add(new cTstFdb(u"<p>The arms only hold the load.</p>\r\n", 0));
    c.Hint(u"The strongest muscles.");
    c.Branch(kNextPage, kSameTest);

    // Kind 1: pass goes to the second page after the test, a fail back
    // to the page that called it.
    c.Test(1, u"true or false", 1, 1);
    c.Question(TSTQ_TRUEFALSE, u"<p>A load is safest close to the body.</p>\r\n")->iRight = 1;
    c.Feedback(u"Close is safer.", u"Right: close to the body.");
    c.Branch(kSecondPage, kCallerPage);

    // Kind 2: three questions of which two are shown; pass goes to the end
    // of the chapter, a fail to an address in a whole window.
    auto* typed = c.Test(2, u"typed text", 2, 1);
    typed->iCountShown = 1;
    c.Question(TSTQ_TEXT, u"<p>What do you bend: your back or your knees?</p>\r\n")->szRight = u"knees|the knees";
    c.Feedback(u"Bend the knees.", u"Right: the knees.");
    c.Question(TSTQ_TEXT, u"<p>What do you keep close: the load or the path?</p>\r\n")->szRight = u"load";
    c.Feedback(u"Keep the load close.", u"Right: the load.");
    c.Question(TSTQ_TEXT, u"<p>With what do you turn: your feet or your waist?</p>\r\n")->szRight = u"feet";
    c.Feedback(u"Turn with the feet.", u"Right: the feet.");
    cTstJump* typedJump = c.Branch(kChapterEnds, kAddress);
    typedJump->szFailTarget = u"../index.htm";
    typedJump->iFailNewWin = 1;
    typedJump->iJump2 = 1;

    // Kind 3: pass goes to the next chapter, a fail to the chapter's start.
    c.Test(3, u"number", 1, 1);
    cTstRight* number = c.Question(TSTQ_NUMBER, u"<p>How many kilograms may one person lift (20 to 25)?</p>\r\n");
    number->dLow = 20.0;
    number->dHigh = 25.0;
    c.Feedback(u"Between 20 and 25.", u"Right.");
    cTstJump* numberJump = c.Branch(kNextChapter, kChapterEnds);
    numberJump->iJump1 = 1;

    // Kind 4: worth two points, scored part by part with partial credit,
    // feedback per answer ticked and left unticked.
    c.Test(4, u"multiple select", 2, 2);
    auto* points = c.Add(new cTstPts);
    points->iPtsMode = 1;
    points->iPtsFlag = 1;
    c.Question(TSTQ_MULTISEL, u"<p>Which belong to planning a lift?</p>\r\n", 2)->szRight = u"AC";
    const std::array<const char16_t*, 4> planning = {u"Checking the weight", u"Lifting fast", u"Clearing the path",
                                                     u"Twisting"};
    for (std::size_t i = 0; i < planning.size(); ++i) {
        c.Answer(CString(planning[i]) + u"\r\n");
        const bool key = i == 0 || i == 2;
        CString ticked;
        ticked.Format(u"<p>Ticked %c: %s</p>\r\n", static_cast<char16_t>(u'A' + i), key ? u"yes, plan it" : u"no");
        CString left;
        left.Format(u"<p>Left %c: %s</p>\r\n", static_cast<char16_t>(u'A' + i), key ? u"you missed it" : u"good");
        c.Add(new cTstFdb(ticked, key ? 1 : 0));
        c.Add(new cTstFdb(left, 3));
    }

    // Kind 5: a survey of one scale.
    auto* survey = c.Test(5, u"scale", -1, 0);
    survey->iSurvey = 1;
    c.Question(TSTQ_SCALE, u"<p>The course was clear.</p>\r\n");
    c.LastQuestion()->iCount = 4;
    c.Answers({u"Disagree", u"Agree"});

    c.Chapter(u"Pictures and pointing", u"<p>Kinds 6 to 11.</p>\r\n");

    // Kind 6: click one of two regions; feedback per region.
    c.Test(6, u"picture click", 1, 2);
    c.Question(TSTQ_PICCLICK, u"<p>Click the right handle.</p>\r\n")->iRight = 1;
    c.Picture(u"click.png", {{10, 20, 60, 60}, {120, 20, 60, 60}});
    c.RegionAnswer(u"Left handle\r\n", {10, 20, 60, 60});
    c.RegionAnswer(u"Right handle\r\n", {120, 20, 60, 60});
    c.Add(new cTstFdb(u"<p>That is the left one.</p>\r\n", 0));
    c.Add(new cTstFdb(u"<p>Right: the right one.</p>\r\n", 1));

    // Kind 7: click inside the hot spot.
    c.Test(7, u"hot spot", 1, 1);
    c.Question(TSTQ_HOTSPOT, u"<p>Click the grip.</p>\r\n");
    c.Picture(u"hotspot.png", {{20, 30, 60, 40}});
    c.RegionAnswer(u"Grip\r\n", {20, 30, 60, 40});
    c.Feedback(u"The grip is on the left.", u"Right: the grip.");

    // Kind 8: put three steps in order.
    c.Test(8, u"ranking", 1, 1);
    c.Question(TSTQ_RANKING, u"<p>Put the steps in order.</p>\r\n")->szRight = u"CAB";
    c.Answers({u"Bend the knees", u"Lift with the legs", u"Plan the lift"});
    c.Feedback(u"Plan, bend, lift.", u"Right.");

    // Kind 9: match three words.
    c.Test(9, u"matching", 1, 1);
    c.Question(TSTQ_MATCHING, u"<p>Match each tool to its use.</p>\r\n")->szRight = u"BCA";
    c.Answers({u"Trolley", u"Hoist", u"Gloves"});
    c.Answers({u"Grip", u"Rolling", u"Raising"}, 1);
    c.Feedback(u"Trolley rolls, hoist raises, gloves grip.", u"Right.");

    // Kind 10: drag two items onto their places on the picture.
    c.Test(10, u"drag to target", 1, 1);
    c.Question(TSTQ_DRAG, u"<p>Drag the labels onto the picture.</p>\r\n")->szRight = u"BA";
    c.Picture(u"drag.png", {{10, 20, 70, 40}, {110, 20, 70, 40}});
    c.RegionAnswer(u"Left place\r\n", {10, 20, 70, 40});
    c.RegionAnswer(u"Right place\r\n", {110, 20, 70, 40});
    c.Answers({u"Shelf", u"Pallet"}, 1);
    c.Feedback(u"The pallet goes left.", u"Right.");

    // Kind 11: draw lines with the page's script.
    c.Test(11, u"line drawing", 1, 1);
    c.Question(TSTQ_LINES, u"<p>Join each load to its way of lifting.</p>\r\n")->szRight = u"CAB";
    c.Answers({u"Box", u"Long pipe", u"Crate"});
    c.Answers({u"Two people", u"Hoist", u"One person"}, 1);
    c.Feedback(u"Box alone, pipe in two, crate by hoist.", u"Right.");

    c.Chapter(u"Scripts and lists", u"<p>Kinds 12 to 15.</p>\r\n");

    // Kind 12: the question's own script grades what is typed.
    c.Test(12, u"custom script", 1, 1);
    c.Question(TSTQ_SCRIPT, u"<p>Type yes: <input type=\"text\" id=\"custom12\" /></p>\r\n");
    c.Answers({u"document.getElementById('custom12').value", u"'yes'",
               u"document.getElementById('custom12').value == 'yes'", u"'P'", u"''"});
    c.Feedback(u"Type yes.", u"Right.");

    // Kind 13: a list of several choices.
    c.Test(13, u"multiple-selection list", 1, 1);
    c.Question(TSTQ_LISTMULTI, u"<p>Which help you lift?</p>\r\n")->szRight = u"BD";
    c.LastQuestion()->iCount = 4;
    c.Answers({u"Chair", u"Trolley", u"Pen", u"Hoist"});
    c.Feedback(u"Trolley and hoist.", u"Right.");

    // Kind 14: a drop-down list, feedback per option, under a time limit
    // of half a minute.
    c.Test(14, u"drop-down list", 1, 2);
    c.Question(TSTQ_LISTONE, u"<p>The heaviest load you may lift alone is</p>\r\n")->iRight = 2;
    c.LastQuestion()->szText2 = u"for a box held close.\r\n";
    c.Answers({u"5 kg", u"50 kg", u"25 kg"});
    c.Add(new cTstFdb(u"<p>You may lift more.</p>\r\n", 0));
    c.Add(new cTstFdb(u"<p>Far too much.</p>\r\n", 0));
    c.Add(new cTstFdb(u"<p>Right: 25 kg.</p>\r\n", 1));
    auto* timed = c.Add(new cTstJump);
    timed->iTimeLimit = 1;
    timed->fMinutes = 0.5f;

    // Kind 15: a custom applet, which the page does not grade, beside a
    // true-or-false question that it does.
    c.Test(15, u"custom applet", 1, 1);
    c.Question(TSTQ_APPLET, u"<p>The applet would show a lifting game here.</p>\r\n");
    c.Question(TSTQ_TRUEFALSE, u"<p>A hoist is for heavy loads.</p>\r\n")->iRight = 1;
    c.Feedback(u"It is.", u"Right.");

    c.Add(new cPageHead(u"The end", u"<p>Your certificate waits after this page.</p>\r\n"));
}

bool Updating()
{
    const char* value = std::getenv("LXR_WRITE_QUESTION_KINDS");
    return value && std::string(value) == "1";
}

class QuestionKindsCourse : public ProjectTest {};

TEST_F(QuestionKindsCourse, CommittedFilesAreWhatTheWriterProduces)
{
    BuildQuestionKindsCourse(*doc);
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"QuestionKinds.lxt")));
    EXPECT_EQ(0, boxes.Count());
    const std::string project = folder.ReadFile(u"QuestionKinds.lxt");
    if (Updating()) {
        std::filesystem::create_directories(kFolder);
        std::ofstream(kFolder + "QuestionKinds.lxt", std::ios::binary) << project;
        std::ofstream(kFolder + "QuestionKinds.lxg", std::ios::binary) << folder.ReadFile(u"QuestionKinds.lxg");
    }
    // The file list holds the pictures, whose compressed bytes depend on the
    // compression library; the project alone must match.
    EXPECT_EQ(project, FileBytes(kFolder + "QuestionKinds.lxt"))
        << "the question-kinds course is out of date; write it again (see the top of this file)";
}

TEST_F(QuestionKindsCourse, HoldsATestOfEveryKindAndItsPictures)
{
    ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(kFolder + "QuestionKinds.lxt")));
    std::set<int> kinds;
    int tests = 0;
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
        const auto* elem = static_cast<const cElem*>(doc->lstElem.GetNext(pos));
        if (elem->iType == TSTHEAD)
            ++tests;
        if (elem->iType == TSTQUEST)
            kinds.insert(static_cast<const cTstQuest*>(elem)->iKind);
    }
    EXPECT_EQ(16, tests);
    EXPECT_EQ(16u, kinds.size());
    ASSERT_NE(nullptr, doc->p_certif);
    EXPECT_EQ(1, doc->p_certif->iLastTest);
    for (const char16_t* name : {u"click.png", u"hotspot.png", u"drag.png"})
        EXPECT_LT(0, GetFileLength(doc->szTempDir + name)) << CString(name).ToUtf8();
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(QuestionKindsCourse, OpensAndSavesToTheSameBytes)
{
    ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(kFolder + "QuestionKinds.lxt")));
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"again.lxt")));
    EXPECT_EQ(FileBytes(kFolder + "QuestionKinds.lxt"), folder.ReadFile(u"again.lxt"));
    EXPECT_EQ(FileBytes(kFolder + "QuestionKinds.lxg"), folder.ReadFile(u"again.lxg"));
    EXPECT_EQ(0, boxes.Count());
}

} // namespace
