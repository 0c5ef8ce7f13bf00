// Test pages in whole generation runs of small courses built in code: the
// page of a test with one question of every kind under each server-side
// testing mode (golden files), the grader's arguments and grading flags by
// kind and survey mode, the server's definition file and test list, the
// answers for browsers without scripts, names made safe for the server,
// secrets kept out of pages, and the scripts of the page parsed by Node.

#include "LxrTestPaths.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/ScriptInAttribute.h"
#include "support/TestFolder.h"

#include "ChapterCourseKit.h"
#include "GenFixturePaths.h"

#include "document/CTovrin1Doc.h"
#include "generator/GenerateCommand.h"
#include "generator/TestPage.h"
#include "model/elements/cCSS.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstJump.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using gentest::Bytes;
using gentest::Has;

using chaptertest::CourseBuilder;

// One question: its kind, scoring and answers ("|" separates the first
// list's texts, the second list follows after "#").
struct QuestionSpec {
    int kind;
    int right = 0;
    const char16_t* key = u"";
    const char16_t* answers = u"";
    const char16_t* second = u"";
};

// One question of every kind, each with a right answer of its own form.
const QuestionSpec kEveryKind[] = {
    {TSTQ_CHOICE, 1, u"", u"Close|Far|High"},
    {TSTQ_TRUEFALSE, 0},
    {TSTQ_TEXT, 0, u"legs|the legs"},
    {TSTQ_NUMBER},
    {TSTQ_MULTISEL, 0, u"AC", u"Weight|Speed|Path"},
    {TSTQ_SCALE, 0, u"", u"Never|Often"},
    {TSTQ_PICCLICK, 1, u"", u"Left|Right"},
    {TSTQ_HOTSPOT, 0, u"", u"Spot"},
    {TSTQ_RANKING, 0, u"CAB", u"One|Two|Three"},
    {TSTQ_MATCHING, 0, u"BCA", u"Knee|Back|Arm", u"Bend|Straight|Close"},
    {TSTQ_DRAG, 0, u"BA", u"Box|Bag", u"Shelf|Floor"},
    {TSTQ_LINES, 0, u"BA", u"Hand|Foot|Head", u"Glove|Boot"},
    {TSTQ_SCRIPT, 0, u"", u"value|x + 1"},
    {TSTQ_LISTMULTI, 0, u"{B, C}", u"Red|Green|Blue"},
    {TSTQ_LISTONE, 2, u"", u"North|South|East"},
    {TSTQ_APPLET},
};

std::vector<CString> Split(const char16_t* text)
{
    std::vector<CString> parts;
    CString all(text);
    if (all.IsEmpty())
        return parts;
    int start = 0;
    for (;;) {
        const int bar = all.Find(u'|', start);
        parts.push_back(bar < 0 ? all.Mid(start) : all.Mid(start, bar - start));
        if (bar < 0)
            return parts;
        start = bar + 1;
    }
}

class TestPageTest : public WithTestFolder {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override { Reset(); }

    // A fresh course of its own for each case of a table.
    void Reset()
    {
        course.reset();
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        course = std::make_unique<CourseBuilder>(*doc);
        doc->p_tstPts = course->Add<cTstPts>(TSTPTS);
        ++m_run;
    }

    cTstQuest* Question(const QuestionSpec& spec)
    {
        auto* quest = course->Add<cTstQuest>(TSTQUEST);
        quest->iKind = spec.kind;
        quest->szText.Format(u"<p>Question of kind %d</p>", spec.kind);
        if (spec.kind == TSTQ_PICCLICK || spec.kind == TSTQ_HOTSPOT || spec.kind == TSTQ_DRAG)
            quest->szPicture = u"lift.png";
        auto* right = course->Add<cTstRight>(TSTRIGHT);
        right->iKind = spec.kind;
        right->iRight = spec.right;
        right->szRight = spec.key;
        if (spec.kind == TSTQ_NUMBER) {
            right->dLow = 1.5;
            right->dHigh = 2.5;
        }
        int i = 0;
        for (const CString& text : Split(spec.answers)) {
            auto* answer = course->Add<cTstAns>(TSTANS);
            answer->szText = text;
            answer->iLeft = 10 * i;
            answer->iTop = 5;
            answer->iWidth = 20;
            answer->iHeight = 30;
            ++i;
        }
        for (const CString& text : Split(spec.second)) {
            auto* answer = course->Add<cTstAns>(TSTANS);
            answer->szText = text;
            answer->iList = 1;
        }
        return quest;
    }

    // A chapter whose one page is followed by `head`'s test.
    cTstHead* TestAfterPage(int inSequence = 1, const char16_t* title = u"Lifting test")
    {
        course->Chapter(u"Tests", u"Test chapter");
        course->Page(u"Before the test");
        return course->Test(inSequence, title);
    }

    cTstHead* EveryKindTest()
    {
        cTstHead* head = TestAfterPage();
        head->iFeedback = 1;
        for (const QuestionSpec& spec : kEveryKind) {
            Question(spec);
            if (spec.kind == TSTQ_CHOICE) {
                course->Add<cTstFdb>(TSTFDB)->szText = u"<p>Not quite.</p>";
                auto* right = course->Add<cTstFdb>(TSTFDB);
                right->iKind = 1;
                right->szText = u"<p>Right \"so\".</p>";
                auto* hint = course->Add<cTstHint>(TSTHINT);
                hint->szHint = u"<p>Think of a lever.</p>";
            }
        }
        return head;
    }

    cTestInfo* Server(int sst, int report = 0)
    {
        auto* info = course->Add<cTestInfo>(TESTINFO);
        info->iServer = sst;
        info->iReportKind = report;
        info->szScriptUrl = u"https://tests.example.invalid/cgi-bin/nvtest";
        doc->p_testInfo = info;
        return info;
    }

    cTstParm* Parameters(const char16_t* name)
    {
        auto* parm = course->Add<cTstParm>(TSTPARM);
        parm->SetTestName(name);
        return parm;
    }

    void ClassLayout()
    {
        auto* css = course->Add<cCSS>(CSS);
        css->iSheetMode = 1;
        css->iLayout = 1;
        css->szSheetName = u"norvale.css";
        for (std::size_t part = 0; part < 8; ++part)
            css->szPart[part] = u"base";
        doc->p_css = css;
        doc->p_lastGen = course->Add<cLastGen>(LASTGEN);
        doc->p_lastGen->iTextNumbers = 1;
    }

    // Course-wide elements go before the first chapter.
    template <class T>
    T* Setting(int code)
    {
        auto* elem = static_cast<T*>(CreateElem(code));
        doc->lstElem.InsertAfter(doc->lstElem.GetHeadPosition(), elem);
        return elem;
    }

    CString Generate(int expected = 1)
    {
        CString out;
        out.Format(u"site%d/", m_run);
        out = folder(out);
        CreateDirectory(out);
        EXPECT_EQ(expected, RunGeneration(*doc, out, GenMode::Site).result);
        return out;
    }

    std::string File(const CString& site, const std::string& name) const { return Bytes(fs::path(site.ToUtf8()) / name); }
    std::string TestPage(const CString& site) const { return File(site, "tes01/01tes01z.htm"); }

    // The test pages and the test server's files, as the golden case keeps them.
    void ExpectGolden(const CString& site, const char16_t* caseName)
    {
        const fs::path root = site.ToUtf8();
        const fs::path picked = (folder(u"golden-") + caseName).ToUtf8();
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string relative = fs::relative(entry.path(), root).string();
            const bool testPage = relative.size() > 5 && relative.compare(relative.size() - 5, 5, "z.htm") == 0;
            if (!entry.is_regular_file() || !(testPage || relative.rfind("test/", 0) == 0))
                continue;
            fs::create_directories((picked / relative).parent_path());
            fs::copy_file(entry.path(), picked / relative);
        }
        ExpectGoldenFolder(CString::FromUtf8(picked.string() + "/"), caseName);
    }

    int Shown(const char* part) const
    {
        int count = 0;
        for (const auto& box : boxes.Boxes())
            count += Has(box.text.ToUtf8(), part) ? 1 : 0;
        return count;
    }

    std::unique_ptr<CTovrin1Doc> doc;
    std::unique_ptr<CourseBuilder> course;
    MessageBoxRecorder boxes;
    int m_run = 0;
};

// The three ways a page meets the test server: it grades alone, grades and
// posts the result, or the server grades.
TEST_F(TestPageTest, EveryKindUnderEachServerMode)
{
    struct Case {
        int sst;
        const char16_t* golden;
        bool classLayout;
        const char* opening;
        const char* closing;
        bool definition;
    };
    const Case cases[] = {
        {0, u"test-sst0-table", false, "<form name=\"test\"  onsubmit=\"grademe(16", ");return false;\">", false},
        {1, u"test-sst1-class", true,
         "<form name=\"test\" action=\"https://tests.example.invalid/cgi-bin/nvtest\" method=\"post\"  "
         "onsubmit=\"grademe(16",
         ");return true;\">", true},
        {2, u"test-sst2-table", false,
         "<form name=\"test\" action=\"https://tests.example.invalid/cgi-bin/nvtest\" method=\"post\">\n", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sst);
        Reset();
        if (c.classLayout)
            ClassLayout();
        auto* reg = Setting<cRegInfo>(REGINFO);
        reg->SetDefaults();
        doc->p_regInfo = reg;
        reg->course_id = u"LIFT-01";
        reg->passwd = u"Course-Secret-77";
        reg->rep_pw = u"Report-Secret-88";
        if (c.sst)
            Server(c.sst);
        EveryKindTest();
        Parameters(u"lift test.1");
        const CString site = Generate();
        ExpectGolden(site, c.golden);
        const std::string page = TestPage(site);
        EXPECT_TRUE(Has(page, c.opening));
        if (*c.closing) {
            EXPECT_TRUE(Has(page, c.closing));
        }
        // The server grades mode 2's page: it carries no grader.
        EXPECT_EQ(c.sst != 2, Has(page, "function grademe("));
        EXPECT_EQ(c.definition, fs::exists(fs::path(site.ToUtf8()) / "test/lift_test_1.tst"));
        EXPECT_FALSE(fs::exists(fs::path(site.ToUtf8()) / "delete.me"));
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(site.ToUtf8()))) {
            const std::string name = entry.path().string();
            if (!entry.is_regular_file() || name.find("/test/") != std::string::npos)
                continue;
            const std::string bytes = Bytes(entry.path());
            EXPECT_FALSE(Has(bytes, "Course-Secret-77")) << name;
            EXPECT_FALSE(Has(bytes, "Report-Secret-88")) << name;
        }
    }
}

// Table layout without a style sheet indents the test page and each
// question's answers: a list there holds list items only, and every list
// it opens it closes.
TEST_F(TestPageTest, TableLayoutListsHoldOnlyListItems)
{
    EveryKindTest();
    const std::string page = TestPage(Generate());
    const std::regex open("<ul(\\s[^>]*)?>\\s*(<[/a-zA-Z]+)?");
    int opened = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), open); it != std::sregex_iterator(); ++it) {
        ++opened;
        EXPECT_EQ("<li", (*it)[2].str()) << (*it)[0].str();
    }
    int closed = 0;
    for (std::size_t at = page.find("</ul>"); at != std::string::npos; at = page.find("</ul>", at + 1))
        ++closed;
    EXPECT_EQ(opened, closed);
}

// The grader receives each question's right answer in its kind's form; a
// survey hides the choices' right answers.
TEST_F(TestPageTest, GraderArgumentsByKindAndSurvey)
{
    TestFacts test;
    cTstHead head;
    test.head = &head;
    std::vector<std::unique_ptr<cTstRight>> rules;
    std::vector<std::unique_ptr<cTstAns>> answers;
    for (const QuestionSpec& spec : kEveryKind) {
        TestQuestionFacts q;
        q.kind = spec.kind;
        rules.push_back(std::make_unique<cTstRight>());
        rules.back()->iKind = spec.kind;
        rules.back()->iRight = spec.right;
        rules.back()->szRight = spec.key;
        rules.back()->dLow = 1.5;
        rules.back()->dHigh = 2.5;
        q.right = rules.back().get();
        for (const CString& text : Split(spec.answers)) {
            answers.push_back(std::make_unique<cTstAns>());
            answers.back()->szText = text;
            q.first.push_back(answers.back().get());
        }
        test.questions.push_back(q);
    }
    EXPECT_EQ(CString(u",1,0,'legs|the legs','1.500000t2.500000','AC', ' ',1,8,'CAB','BCA','BA',"
                      u"'BA\\uFFFF',' ','(1, 2)', 2, ' '"),
              TestGraderArguments(test, true));
    head.iSurvey = 1;
    const CString survey = TestGraderArguments(test, false);
    EXPECT_TRUE(survey.Left(9) == u", 0, 0,'l") << survey.ToUtf8();
    EXPECT_GE(survey.Find(u",'BCA', ''"), 0) << survey.ToUtf8();
    EXPECT_EQ(CString(u",0,0"), TestGraderArguments(test, true).Left(4));
}

// Grading flags by survey mode, the points of a multiple select and the
// feedback arrays, read from a generated page.
TEST_F(TestPageTest, GradingVariables)
{
    struct Case {
        int survey;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {0,
         {"var iGrade1 = 0;", "var iGrade6 = 1;", "var iGrade16 = 1;", "var iMastery = 16;",
          "var iPts5 = new Array(1.000000, -0.500000, 0.000000, 1.000000, 100.000000, 1.000000, -0.500000);",
          "fd1[0] = \"<p>Not quite.<\\/p>\";", "fd1[1] = \"<p>Right \\\"so\\\".<\\/p>\";", "var iNumDisp = 16;",
          "qMatchNum[qMatchNum.length]=10;", "var RangeArr8 = new Array(0, 5, 20, 30);"},
         {"var fd6 = "}},
        {1, {"var iGrade1 = 1;", "var iGrade3 = 1;", "var iMastery = 0;", "var iSurvey = 1;"}, {"var iGrade1 = 0;"}},
        {2, {"var iGrade1 = 2;", "var iGrade3 = 1;", "var iGrade13 = 2;", "var iGrade10 = 1;"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.survey);
        Reset();
        EveryKindTest()->iSurvey = c.survey;
        const std::string page = TestPage(Generate());
        for (const std::string& part : c.present)
            EXPECT_TRUE(Has(page, part)) << part;
        for (const std::string& part : c.absent)
            EXPECT_FALSE(Has(page, part)) << part;
    }
}

// The feedback arrays hold only the texts the setting and the kind use: a
// question keeps texts of another setting that the page leaves out.
TEST_F(TestPageTest, FeedbackArraysLeaveOutTextsTheSettingDoesNotUse)
{
    struct Case {
        int setting;
        int kind;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {1, TSTQ_CHOICE, {"fd1[0] = \"<p>fb-w1<\\/p>\";", "fd1[1] = \"<p>fb-r1<\\/p>\";"},
         {"fb-a1", "fb-a2", "fb-w2", "fb-r2"}},
        // Per answer: the texts in answer order, whatever their kind, as
        // many as the question has answers.
        {2, TSTQ_CHOICE, {"fd1[0] = \"<p>fb-w1<\\/p>\";", "fd1[1] = \"<p>fb-r1<\\/p>\";"},
         {"fb-w2", "fb-r2", "fb-a1", "fb-a2"}},
        {2, TSTQ_TEXT, {"fd1[0] = \"<p>fb-w1<\\/p>\";", "fd1[1] = \"<p>fb-r1<\\/p>\";"}, {"fb-a1", "fb-w2"}},
        {1, TSTQ_SCRIPT, {"fd1[0] = \"<p>fb-w1<\\/p>\";", "fd1[1] = \"<p>fb-r1<\\/p>\";"}, {"fb-a1", "fb-r2"}},
        {1, TSTQ_APPLET, {}, {"var fd1", "fb-w1"}},
        {0, TSTQ_CHOICE, {}, {"var fd1", "fb-w1", "fb-a1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.setting) + " " + std::to_string(c.kind));
        Reset();
        TestAfterPage()->iFeedback = c.setting;
        Question({c.kind, 0, u"", u"A|B"});
        const struct {
            int kind;
            const char16_t* text;
        } texts[] = {{2, u"<p>fb-w1</p>"}, {1, u"<p>fb-r1</p>"}, {2, u"<p>fb-w2</p>"}, {1, u"<p>fb-r2</p>"},
                     {0, u"<p>fb-a1</p>"}, {0, u"<p>fb-a2</p>"}};
        for (const auto& t : texts) {
            auto* feedback = course->Add<cTstFdb>(TSTFDB);
            feedback->iKind = t.kind;
            feedback->szText = t.text;
        }
        const std::string page = TestPage(Generate());
        const std::size_t script = page.find("var fd1");
        const std::string arrays = script == std::string::npos ? page : page.substr(script, 400);
        for (const std::string& part : c.present)
            EXPECT_TRUE(Has(page, part)) << part;
        for (const std::string& part : c.absent)
            EXPECT_FALSE(Has(arrays, part)) << part;
    }
}

// A twelve-question test is written whole: no limit of ten questions.
TEST_F(TestPageTest, TwelveQuestionsWrittenWhole)
{
    TestAfterPage();
    for (int i = 0; i < 12; ++i)
        Question({TSTQ_CHOICE, i % 3, u"", u"A|B|C"});
    const std::string page = TestPage(Generate());
    EXPECT_TRUE(Has(page, "onsubmit=\"grademe(12,0,1,2,0,1,2,0,1,2,0,1,2);return false;\">"));
    EXPECT_TRUE(Has(page, "name=\"ans12\""));
    EXPECT_TRUE(Has(page, "var iTotQuest = 12;"));
}

// The server's files: a name made safe and stored back, the definition
// file's head records, the test list's line with a blank kept out of its
// fields, and no file for a test without parameters.
TEST_F(TestPageTest, ServerFilesOfATest)
{
    auto* reg = Setting<cRegInfo>(REGINFO);
    reg->SetDefaults();
    doc->p_regInfo = reg;
    reg->course_id = u"LIFT 01";
    reg->rep_pw = u"  Report-Secret-88 ";
    Server(2);
    cTstHead* head = TestAfterPage();
    Question({TSTQ_CHOICE, 1, u"", u"A|B"});
    cTstParm* parm = Parameters(u"my test.1");
    auto* jump = course->Add<cTstJump>(TSTJUMP);
    jump->iBranch = 1;
    jump->iPassTarget = 5;
    jump->szPassTarget = u"https://example.invalid/well done";
    jump->iFailTarget = 5;
    jump->szFailTarget = u"https://example.invalid/again";
    course->Page(u"Second page");
    course->Test(0, u"No parameters");
    Question({TSTQ_TRUEFALSE, 1});
    const CString site = Generate();
    EXPECT_EQ(CString(u"my_test_1"), parm->GetTestName());
    const std::string definition = File(site, "test/my_test_1.tst");
    EXPECT_EQ(0u, definition.rfind("*ELE 245 1 0 1 ", 0)) << definition.substr(0, 80);
    EXPECT_TRUE(Has(definition, "*ELE 248 0 "));
    EXPECT_TRUE(Has(definition, "*ELE 260"));
    const std::string list = File(site, "test/LIFT_01.lst");
    EXPECT_TRUE(Has(list, "Report-Secret-88\n"));
    EXPECT_TRUE(Has(list, "my_test_1.txt ../tes01/01tes01.htm 0 https://example.invalid/well%20done 0 "
                          "https://example.invalid/again 0\n"))
        << list;
    EXPECT_EQ(2, std::count(list.begin(), list.end(), '\n'));
    EXPECT_FALSE(fs::exists(fs::path(site.ToUtf8()) / "delete.me"));
    EXPECT_TRUE(fs::exists(fs::path(site.ToUtf8()) / "test/LIFT_01.tin"));
    EXPECT_TRUE(fs::exists(fs::path(site.ToUtf8()) / "test/register.txt"));
    EXPECT_TRUE(fs::exists(fs::path(site.ToUtf8()) / "test/errors.txt"));
    EXPECT_EQ(1, head->iMastery);
    // The second page's test is not required: it links from its page.
    EXPECT_TRUE(fs::exists(fs::path(site.ToUtf8()) / "tes01/02tes01z.htm"));
    // The page before the server test asks the server for it.
    const std::string before = File(site, "tes01/01tes01.htm");
    EXPECT_TRUE(Has(before, "<!-- Form to request test --><form name=\"test\" "
                            "action=\"https://tests.example.invalid/cgi-bin/nvtest\" method=\"post\">"));
    EXPECT_TRUE(Has(before, "<input type=\"hidden\" name=\"next_file2\" value=\"https://example.invalid/well done\">"));
    EXPECT_TRUE(Has(before, "onClick=\"document.test.lesson_id.value='my_test_1';document.test.action.value='gentest';"
                            "document.test.submit();return false;\""));
}

// A server test that branches back to itself on a fail (the branch's first
// choice, so also a test whose author set no fail target) has no page of
// its own: every form sends the failed learner to the page that asks for
// the test (the test page to itself), never to the chapter folder joined
// with the test's name. The request form comes from the page's next button
// for a test in the sequence, from the page's test link otherwise.
TEST_F(TestPageTest, ServerTestFailedAgainReturnsToTheAskingPage)
{
    for (const int inSequence : {1, 0}) {
        SCOPED_TRACE(inSequence);
        Reset();
        Server(2);
        TestAfterPage(inSequence);
        Question({TSTQ_TRUEFALSE, 1});
        Parameters(u"again");
        auto* jump = course->Add<cTstJump>(TSTJUMP);
        jump->iBranch = 1;
        jump->iPassTarget = 2;
        jump->iFailTarget = 0;
        course->Page(u"After the test");
        const CString site = Generate();
        const std::string before = File(site, "tes01/01tes01.htm");
        EXPECT_TRUE(Has(before, "name=\"next_file\" value=\"tes01/01tes01.htm\"")) << before;
        EXPECT_TRUE(Has(TestPage(site), "name=\"next_file\" value=\"tes01/01tes01z.htm\""));
        for (const std::string& page : {before, TestPage(site)})
            EXPECT_FALSE(Has(page, "tes01/again")) << page;
    }
}

// Browsers without scripts learn the right answers only from a self-check.
TEST_F(TestPageTest, AnswersWithoutScripts)
{
    struct Case {
        const char* name;
        int inSequence;
        int certificate;
        bool listed;
    };
    const Case cases[] = {
        {"self-check", 0, 0, true},
        {"required test", 1, 0, false},
        {"counts for the certificate", 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        TestAfterPage(c.inSequence)->iCertif = c.certificate;
        Question({TSTQ_CHOICE, 2, u"", u"A|B|C"});
        Question({TSTQ_TEXT, 0, u"a <b> & c"});
        Question({TSTQ_MATCHING, 0, u"BA", u"x|y", u"p|q"});
        const std::string page = TestPage(Generate());
        const std::size_t start = page.find("<noscript>");
        ASSERT_NE(std::string::npos, start);
        const std::string block = page.substr(start, page.find("</noscript>") - start);
        EXPECT_TRUE(Has(block, "JavaScript"));
        EXPECT_EQ(c.listed, Has(block, "1: 2,<br/>\n2: 'a &lt;b&gt; &amp; c' and 3: {A-2, B-1}")) << block;
    }
}

// A second test after the same page would overwrite the first one's file.
TEST_F(TestPageTest, SecondTestOfAPageRefused)
{
    TestAfterPage(0, u"First");
    Question({TSTQ_CHOICE, 0, u"", u"A|B"});
    course->Test(0, u"Second");
    Question({TSTQ_TRUEFALSE, 1});
    const std::string page = TestPage(Generate());
    EXPECT_TRUE(Has(page, "<title>First</title>"));
    EXPECT_EQ(1, Shown("second test"));
}

// Branching and a time limit of a test served by no server: the jump code,
// the cookie template and the time limit's call of the grader.
TEST_F(TestPageTest, BranchingAndTimeLimit)
{
    TestAfterPage();
    Question({TSTQ_CHOICE, 0, u"", u"A|B"});
    auto* jump = course->Add<cTstJump>(TSTJUMP);
    jump->iBranch = 1;
    jump->iTimeLimit = 1;
    jump->fMinutes = 1.5f;
    jump->iJump3 = 1;
    jump->iPassTarget = 5;
    jump->iPassNewWin = 1;
    jump->szPassTarget = u"https://example.invalid/next";
    const std::string page = TestPage(Generate());
    EXPECT_TRUE(Has(page, "var Timeout1 = setTimeout(\"TimeSub();\",90000);\nfunction TimeSub(){\ngrademe(1,0);\n"
                          "clearTimeout(Timeout1);\nreturn false;}\n"));
    EXPECT_TRUE(Has(page, "     open('https://example.invalid/next', '_parent');\n"));
    EXPECT_TRUE(Has(page, "/* fixture testmem.js */"));
    EXPECT_TRUE(Has(page, "GetTstCookie();\n"));
}

// A branch to an address in a course whose frameset holds a session with a
// learning-management system, in the whole window: a page of the site opens
// in the hub frame, a page that starts the course (a frameset, the SCORM
// frame page) as the hub's start page, so that the session goes on; an
// address out of the site still leaves and is warned of, naming the test's
// page and the address. Without a session the branch leaves as the author
// set it. In the hub frame a page that starts the course would show the
// course inside itself, with or without a session: the hub's start page
// opens there instead.
TEST_F(TestPageTest, BranchToAddressNeverNestsTheCourse)
{
    struct Case {
        int report;
        int whole;  // 1: the whole window, 0: the hub frame
        const char16_t* target;
        std::string opened;
        bool warned;
    } cases[] = {
        {1, 1, u"../index.htm", "open('../main.htm', 'hub')", false},
        {1, 1, u"../index.htm?start_file=map.htm#top", "open('../main.htm', 'hub')", false},
        {1, 1, u"..\\INDEX5.HTM", "open('../main.htm', 'hub')", false},
        {1, 1, u"./../pda.htm", "open('../main.htm', 'hub')", false},
        {1, 1, u"../indexr.htm", "open('../main.htm', 'hub')", false},
        {1, 1, u"../scrmfrm.htm", "open('../main.htm', 'hub')", false},
        {4, 1, u"../SCRMFRM.HTM", "open('../main.htm', 'hub')", false},
        {1, 1, u"../indexes.htm", "open('../indexes.htm', 'hub')", false},
        {1, 1, u"../glossary/gloss2.htm", "open('../glossary/gloss2.htm', 'hub')", false},
        {1, 1, u"01tes01.htm", "open('01tes01.htm', 'hub')", false},
        {4, 1, u"../tes01/../index.htm", "open('../main.htm', 'hub')", false},
        {2, 1, u"../index.htm", "open('../main.htm', 'hub')", false},
        {1, 1, u"https://example.invalid/next", "open('https://example.invalid/next', '_parent')", true},
        {1, 1, u"../../elsewhere/index.htm", "open('../../elsewhere/index.htm', '_parent')", true},
        {1, 1, u"/index.htm", "open('/index.htm', '_parent')", true},
        {0, 1, u"../index.htm", "open('../index.htm', '_parent')", false},
        {3, 1, u"../index.htm", "open('../index.htm', '_parent')", false},
        {1, 0, u"../scrmfrm.htm", "open('../main.htm', 'hub')", false},
        {0, 0, u"../index.htm", "open('../main.htm', 'hub')", false},
        {0, 0, u"../index4.htm#x", "open('../main.htm', 'hub')", false},
        {0, 0, u"../glossary/gloss2.htm", "open('../glossary/gloss2.htm', 'hub')", false},
        {0, 0, u"https://example.invalid/next", "open('https://example.invalid/next', 'hub')", false},
    };
    cTstJump jump;
    jump.iBranch = 1;
    jump.iFailTarget = 5;
    jump.iJump2 = 1;
    TestFacts test;
    test.jump = &jump;
    test.pagePath = u"tes01/01tes01z.htm";
    doc->gen.szExt = u".htm";
    doc->gen.szStartPage = u"main.htm";
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.target).ToUtf8() + " under reporting kind " + std::to_string(c.report) +
                     (c.whole ? " in the whole window" : " in the hub"));
        boxes.Clear();
        doc->gen.iReportMode = c.report;
        jump.iFailNewWin = c.whole;
        CTovrin1Doc::NavLinks links;
        links.fail = c.target;
        const std::string code = TestJumpCode(*doc, test, links).ToUtf8();
        const std::string fail = code.substr(code.find("else{"));
        EXPECT_TRUE(Has(fail, c.opened)) << fail;
        EXPECT_EQ(c.warned ? 1 : 0, Shown("leaves the course's frames"));
        if (c.warned)
            EXPECT_EQ(1, Shown(("tes01/01tes01z.htm branches to " + CString(c.target).ToUtf8()).c_str()));
    }
}

// A time limit a page cannot time, from a course file edited by hand or
// saved before the editor refused it: a browser runs a timer beyond
// 2^31 - 1 ms, or one of no time, at once. More than the most is timed at
// the most, nothing or less is written without a timer, each with a
// warning naming the test; a limit within is written without a word.
TEST_F(TestPageTest, TimeLimitBeyondWhatAPageCanTime)
{
    const struct {
        const char* what;
        float minutes;
        const char* delay;   // null: no timer
        const char* warned;  // what the one warning says; null: none
    } cases[] = {
        {"the most", 35791.0f, "2147460000", nullptr},
        {"eleven nines as they were saved", 99999997952.0f, "2147460000", "minutes, is more than a page can time"},
        {"1e30", 1e30f, "2147460000", "1e+30 minutes, is more than a page can time"},
        {"infinite", std::numeric_limits<float>::infinity(), "2147460000", "inf minutes, is more than"},
        {"nought", 0.0f, nullptr, ", 0 minutes, is not above 0"},
        {"below nought", -5.0f, nullptr, ", -5 minutes, is not above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        boxes.Clear();
        TestAfterPage();
        Question({TSTQ_CHOICE, 0, u"", u"A|B"});
        auto* jump = course->Add<cTstJump>(TSTJUMP);
        jump->iTimeLimit = 1;
        jump->fMinutes = c.minutes;
        const std::string page = TestPage(Generate());
        const std::regex timer("setTimeout\\(\"TimeSub\\(\\);\",(-?[0-9]+)\\)");
        std::smatch delay;
        EXPECT_EQ(std::regex_search(page, delay, timer), c.delay != nullptr);
        if (c.delay && !delay.empty())
            EXPECT_EQ(delay[1].str(), c.delay);
        EXPECT_EQ(boxes.Count(), c.warned ? 1 : 0);
        if (c.warned) {
            EXPECT_EQ(Shown(c.warned), 1);
            EXPECT_EQ(Shown("The time limit of the test after page 1 of chapter 1,"), 1);
        }
    }
}

// The same through the course file that holds the limit as its text. A
// limit too large to store is named at the open and again at generation,
// which writes the test without a timer: both name the test one way, by the
// page it follows, so the author finds the one test the two speak of.
TEST_F(TestPageTest, TimeLimitOfACourseFileEditedByHand)
{
    const struct {
        const char* written;
        const char* open;   // what the open says; null: nothing
        const char* timer;  // null: no timer
        const char* run;
    } cases[] = {
        {"1e30", nullptr, "setTimeout(\"TimeSub();\",2147460000);",
         "1e+30 minutes, is more than a page can time. The test is timed at 35791 minutes."},
        {"1e39", "Time limit of the test after page 1 of chapter 1 (line", nullptr,
         "The time limit of the test after page 1 of chapter 1, 0 minutes, is not above 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        Reset();
        TestAfterPage();
        Question({TSTQ_CHOICE, 0, u"", u"A|B"});
        auto* jump = course->Add<cTstJump>(TSTJUMP);
        jump->iTimeLimit = 1;
        jump->fMinutes = 1.5f;
        const CString path = folder(u"timed.lxt");
        ASSERT_TRUE(doc->OnSaveDocument(path));
        std::string text = Bytes(fs::path(path.ToUtf8()));
        const std::size_t at = text.find(" 1.500000 ");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 10, " " + std::string(c.written) + " ");
        std::ofstream(path.ToUtf8(), std::ios::binary) << text;
        course.reset();
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        boxes.Clear();
        ASSERT_TRUE(doc->OnOpenDocument(path));
        EXPECT_EQ(Shown(c.open ? c.open : "Time limit of the test"), c.open ? 1 : 0);
        const std::string page = TestPage(Generate());
        EXPECT_EQ(Has(page, "setTimeout(\"TimeSub();\""), c.timer != nullptr);
        if (c.timer)
            EXPECT_TRUE(Has(page, c.timer));
        EXPECT_EQ(Shown(c.run), 1);
    }
}

// Every script of a page holding quotes, backslashes, "</script>" and the
// unpaired mark parses; checked with Node when it is installed.
TEST_F(TestPageTest, ScriptsParse)
{
    if (std::system("node --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Node is not installed";
    const char16_t* title = u"Quote \" apostrophe ' backslash \\ </script> end";
    TestAfterPage(1, title)->szScoreInst = title;
    Question({TSTQ_TEXT, 0, u"it's \\ \"x\" </script>"});
    Question({TSTQ_LINES, 0, u"B", u"one|two", u"p|q"});
    auto* hint = course->Add<cTstHint>(TSTHINT);
    hint->szShow = title;
    auto* jump = course->Add<cTstJump>(TSTJUMP);
    jump->iBranch = 1;
    const std::string page = TestPage(Generate());
    const std::regex block("<script type=\"text/javascript\">([\\s\\S]*?)</script>");
    std::string all;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), block); it != std::sregex_iterator(); ++it)
        all += (*it)[1].str() + "\n;\n";
    const std::regex handler("onsubmit=\"([^\"]*)\"");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(page, match, handler));
    std::string call = match[1].str();
    for (const auto& [entity, text] : {std::pair<std::string, std::string>{"&quot;", "\""}, {"&lt;", "<"},
                                       {"&gt;", ">"}, {"&amp;", "&"}})
        for (std::size_t at; (at = call.find(entity)) != std::string::npos;)
            call.replace(at, entity.size(), text);
    all += "function nvOnSubmit() {" + call + "}\n";
    const CString script = folder(u"page.js");
    std::ofstream(script.ToUtf8()) << all;
    EXPECT_EQ(0, std::system(("node --check " + script.ToUtf8()).c_str())) << all;
    EXPECT_TRUE(Has(all, "'B\\uFFFF'"));
}

// A typed answer's right text stays one string of the grader's call in the
// form's onsubmit, whatever it holds.
TEST_F(TestPageTest, RightTextCannotLeaveTheGraderCall)
{
    const auto handler = [this](const CString& right) {
        Reset();
        TestAfterPage();
        Question({TSTQ_TEXT, 0, right});
        return ScriptOfAttribute(CString::FromUtf8(TestPage(Generate())).GetString(), u"onsubmit");
    };
    const std::u16string plain = handler(u"legs");
    ASSERT_FALSE(plain.empty());
    for (const char16_t* payload : kScriptPayloads)
        EXPECT_EQ("", ScriptTextStaysString(handler(payload), plain, payload)) << CString(payload).ToUtf8();
}

} // namespace

namespace {

// Reporting to a learning-management system: kind 1 writes the form
// through a script, kind 4 posts into the frame "returns" with the fields
// that mark the post.
TEST_F(TestPageTest, FormUnderReportingKinds)
{
    struct Case {
        int report;
        std::vector<std::string> present;
    };
    const Case cases[] = {
        {1,
         {"var qq = '\"';\ndocument.write(\"<form name=\"+qq+\"test\"+qq+\"  onsubmit=\"+qq+\"grademe(1,1);return "
          "false;\"+qq+\">\");\n",
          "var objOffset = 0;", "var lesson_id = \"01tes01z\";"}},
        {4,
         {"<form name=\"test\" action=\"https://tests.example.invalid/cgi-bin/nvtest\" method=\"post\" "
          "target=\"returns\" enctype=\"application/x-www-form-urlencoded\"  onsubmit=\"grademe(1,1);return true;\">",
          "<input type=\"hidden\" name=\"lmsplus\" value=\"true\"/>\n<input type=\"hidden\" name=\"force_id\" "
          "value=\"yes\"/>\n",
          "<input type=\"hidden\" name=\"action\" value=\"storetest\"/>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        Reset();
        Server(0, c.report);
        TestAfterPage();
        Question({TSTQ_CHOICE, 1, u"", u"A|B"});
        const std::string page = TestPage(Generate());
        for (const std::string& part : c.present)
            EXPECT_TRUE(Has(page, part)) << part;
    }
}

// The printable version: one form for all tests, the page-wide variables
// once, question numbers going on from test to test.
TEST_F(TestPageTest, PrintableVersionWithTwoTests)
{
    TestAfterPage(1, u"First");
    Question({TSTQ_CHOICE, 1, u"", u"A|B"});
    course->Page(u"Second page");
    course->Test(1, u"Second");
    Question({TSTQ_TRUEFALSE, 1});
    const CString out = folder(u"print/");
    CreateDirectory(out);
    EXPECT_EQ(1, RunGeneration(*doc, out, GenMode::Printable).result);
    const std::string print = Bytes(fs::path(out.ToUtf8()) / "print.htm");
    const auto count = [&](const std::string& part) {
        int n = 0;
        for (std::size_t at = print.find(part); at != std::string::npos; at = print.find(part, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(1, count("<form name=\"test\">"));
    EXPECT_EQ(1, count("var iTstNum = "));
    EXPECT_EQ(1, count("function grademe("));
    EXPECT_TRUE(Has(print, "var iTypes1 = 0;"));
    EXPECT_TRUE(Has(print, "var iTypes2 = 1;"));
    EXPECT_FALSE(Has(print, "onsubmit="));
    EXPECT_FALSE(Has(print, "name=\"img1\""));
}

// The pointing questions' lists of the printable version: whichever test
// first has such a question, each list is declared before a test adds to
// it, and a later test does not empty what an earlier one put there.
TEST_F(TestPageTest, PrintableVersionDeclaresEachQuestionListBeforeItsUse)
{
    struct Case {
        const char* name;
        QuestionSpec first;
    };
    const Case cases[] = {
        {"first test without pointing questions", {TSTQ_CHOICE, 1, u"", u"A|B"}},
        {"both tests with pointing questions", {TSTQ_MATCHING, 0, u"BA", u"Knee|Back", u"Bend|Straight"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        TestAfterPage(1, u"First");
        Question(c.first);
        course->Page(u"Second page");
        course->Test(1, u"Second");
        Question({TSTQ_MATCHING, 0, u"BCA", u"Knee|Back|Arm", u"Bend|Straight|Close"});
        Question({TSTQ_HOTSPOT, 0, u"", u"Spot"});
        CString name;
        name.Format(u"print%d/", m_run);
        const CString out = folder(name);
        CreateDirectory(out);
        ASSERT_EQ(1, RunGeneration(*doc, out, GenMode::Printable).result);
        const std::string print = Bytes(fs::path(out.ToUtf8()) / "print.htm");
        for (const std::string list : {"qHotClicks", "qMatchNum"}) {
            const std::size_t declared = print.find("var " + list + " = ");
            const std::size_t used = print.find(list + "[" + list + ".length]=");
            ASSERT_NE(std::string::npos, used) << list;
            EXPECT_LT(declared, used) << list;
            EXPECT_EQ(std::string::npos, print.find("var " + list + " = new Array();", used)) << list;
        }
    }
}

// A question no learner can answer or pass as it stands is still written,
// and the run warns of it once, naming what it lacks; in a survey no
// answer is right, so no key is missed.
TEST_F(TestPageTest, QuestionsNoLearnerCanPassAreWarnedOfOnce)
{
    struct Case {
        const char* name;
        QuestionSpec spec;
        const char16_t* text;
        const char16_t* picture;
        const char* graded;  // what the warning names, "" for none
        const char* survey;
    };
    const Case cases[] = {
        {"complete", {TSTQ_CHOICE, 1, u"", u"Close|Far"}, u"Which?", u"", "", ""},
        {"one answer", {TSTQ_CHOICE, 0, u"", u"Only"}, u"Which?", u"", "", ""},
        {"blank text", {TSTQ_CHOICE, 0, u"", u"Close|Far"}, u" \r\n", u"", "no text", "no text"},
        {"a picture for text", {TSTQ_TRUEFALSE, 1}, u"<img src=\"../graphics/q.png\"/>", u"", "", ""},
        {"key past the answers", {TSTQ_CHOICE, 2, u"", u"Close|Far"}, u"Which?", u"", "no right answer", ""},
        {"no answers", {TSTQ_MULTISEL, 0, u"A"}, u"Which?", u"", "no answers", "no answers"},
        {"ranking left unchosen", {TSTQ_RANKING, 0, u"@@@", u"One|Two|Three"}, u"Order", u"", "no right answer", ""},
        {"matching without a key", {TSTQ_MATCHING, 0, u"", u"Knee|Back", u"Bend|Straight"}, u"Pair", u"",
            "no right answer", ""},
        {"matching without targets", {TSTQ_MATCHING, 0, u"BA", u"Knee|Back"}, u"Pair", u"", "no answers", "no answers"},
        {"text without a key", {TSTQ_TEXT, 0, u" "}, u"Name it", u"", "no right answer", ""},
        {"hot spot without a picture", {TSTQ_HOTSPOT, 0, u"", u"Spot"}, u"Click", u" ", "no picture to click on",
            "no picture to click on"},
        {"hot spot of nothing", {TSTQ_HOTSPOT}, u"", u"", "no text, no answers, no picture to click on",
            "no text, no answers, no picture to click on"},
        {"scale", {TSTQ_SCALE, 0, u"", u"Never|Often"}, u"How often?", u"", "", ""},
    };
    for (const bool survey : {false, true}) {
        SCOPED_TRACE(survey ? "survey" : "graded");
        Reset();
        boxes.Clear();
        TestAfterPage()->iSurvey = survey ? 1 : 0;
        for (const Case& c : cases) {
            cTstQuest* quest = Question(c.spec);
            quest->szText = c.text;
            if (quest->iKind == TSTQ_HOTSPOT)
                quest->szPicture = c.picture;
        }
        Generate();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].name);
            const std::string gaps = survey ? cases[i].survey : cases[i].graded;
            const std::string question = "Question " + std::to_string(i + 1) + " of the test after page 1 of chapter ";
            EXPECT_EQ(gaps.empty() ? 0 : 1, Shown(question.c_str()));
            if (!gaps.empty())
                EXPECT_EQ(1, Shown((question + "1 has " + gaps + ".").c_str()));
        }
    }
}

} // namespace
