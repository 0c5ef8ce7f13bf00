// The course as numbered text: the headings and numbers of each part, what
// a walk from a chapter, a page or a question covers, and the text export
// of the sample course for each export choice against golden files.

#include "LxrTestPaths.h"
#include "ProjectTestKit.h"

#include "document/CourseText.h"
#include "document/TextExport.h"
#include "model/elements/cBullet.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cQzAns.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "model/text/EncodingScope.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "support/FileSizeLimit.h"
#include "support/GoldenFiles.h"

#include <filesystem>
#include <set>
#include <sstream>

using namespace projecttest;

namespace {

// Joins the pieces in order with nothing between them, so a search can match text that spans two
// pieces and every line break found comes from the pieces themselves.
std::string Joined(const CStringArray& texts)
{
    std::string out;
    for (int i = 0; i < texts.GetSize(); ++i)
        out += texts[i].ToUtf8();
    return out;
}

// Fixture for the walks and exports. ProjectTest supplies doc, folder and boxes; a test then fills
// doc either with BuildCourse, for exact control over the elements, or by opening a course file.
class CourseText : public ProjectTest {
protected:
    // The sample course, copied beside the test's files and opened.
    void OpenSample()
    {
        namespace fs = std::filesystem;
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        // The export writes beside the course, so the sample is copied first and the examples
        // folder stays unchanged. copy_file throws if a source is missing or the target already
        // exists.
        for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
            fs::copy_file(examples / name, fs::path(folder(u"").ToUtf8()) / name);
        // A failing ASSERT leaves only this helper, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(doc->OnOpenDocument(folder(u"SafeLifting.lxt")));
    }

    // Course head; chapter 1 with page 1.1 (a bullet) and page 1.2 (a quiz
    // of three questions of two answers, a test with a kind-1 and a kind-0
    // question of two answers each); chapter 2 with page 2.1.
    void BuildCourse()
    {
        // Appends an element and returns its position. The list is flat: an element belongs to the
        // chapter, page or question that was added before it, so the order of these calls is the
        // structure of the course. The list stores the pointer itself, so survey and scoring still
        // reach the elements inside the course.
        auto add = [this](cElem* elem) {
            elem->SetNew(0);
            return doc->lstElem.AddTail(elem);
        };
        auto* head = new cClassHead;
        head->szTitle = u"Course";
        head->szCourseName = u"Course";
        add(head);
        chapter1 = add(new cChapHead(u"One", u"One", u""));
        add(new cPageHead(u"First", u"<b>Bold</b> and a < b"));
        auto* bullet = new cBullet;
        bullet->szText = u"A bullet";
        add(bullet);
        page2 = add(new cPageHead(u"Second", u""));
        add(new cQzHead);
        // The middle question is the one remembered, because it has a neighbour on both sides: a
        // walk that starts too early shows question 1, one that stops too late shows question 3.
        for (int q = 1; q <= 3; ++q) {
            auto* quest = new cQzQuest;
            quest->szText.Format(u"Quiz question %d", q);
            const POSITION at = add(quest);
            if (q == 2)
                quiz2 = at;
            for (int a = 1; a <= 2; ++a) {
                auto* answer = new cQzAns;
                // The question number is part of the answer's text, so "Answer 2.1" can be told
                // from the answers of the other questions.
                answer->szText.Format(u"Answer %d.%d", q, a);
                add(answer);
            }
        }
        auto* test = new cTstHead;
        survey = test;
        add(test);
        // Kind 1 comes first, which makes it question 1.2.Z.1 and the kind-0 question 1.2.Z.2 in
        // the numbered text.
        for (int kind : {1, 0}) {
            auto* quest = new cTstQuest;
            quest->iKind = kind;
            quest->szText.Format(u"Test question of kind %d", kind);
            const POSITION at = add(quest);
            if (kind == 1)
                testQuestion = at;
            for (int a = 1; a <= 2; ++a) {
                auto* answer = new cTstAns;
                answer->szText.Format(u"Choice %d", a);
                add(answer);
            }
            // Each test question is closed by a scoring record of the same kind. The one of the
            // kind-1 question is kept, since a walk from that question may change it.
            auto* right = new cTstRight;
            right->iKind = kind;
            add(right);
            if (kind == 1)
                scoring = right;
        }
        add(new cChapHead(u"Two", u"Two", u""));
        add(new cPageHead(u"Third", u""));
    }

public:
    // These are public because the tests are derived classes that name them as &CourseText::quiz2,
    // and C++ does not allow a derived class to form such a pointer to a protected member through
    // the base's name.
    POSITION chapter1 = nullptr;
    POSITION page2 = nullptr;
    POSITION quiz2 = nullptr;
    POSITION testQuestion = nullptr;
    cTstHead* survey = nullptr;
    cTstRight* scoring = nullptr;
};

// Starts at the head of the list, which gives the numbered form. The pieces are searched one by
// one, so this checks that each heading is present, not the order they come in.
TEST_F(CourseText, TheWholeCourseIsNumberedByChapterPageQuestionAndAnswer)
{
    BuildCourse();
    RangeOptions range;
    CObList covered;
    const std::string text = Joined(CourseToText(*doc, doc->lstElem.GetHeadPosition(), range, &covered));
    // The walk reports every element it passed, answers and scoring records included, so the
    // counts agree only if none was skipped or listed twice in place of another.
    EXPECT_EQ(covered.GetCount(), doc->lstElem.GetCount());
    // The line break before each number and the blank after it make the matches exact:
    // "\r\n1.2.Q.1 " cannot match inside a longer number. The rule above a chapter is longer than
    // the one above a page, and the line break before it keeps a page's rule from matching the
    // tail of a chapter's.
    const char* expected[] = {
        "\r\n--------------------------\r\n1 ",
        "\r\n-----------------------\r\n1.1 ",
        "\r\n--------------------------\r\n2 ",
        "\r\n-----------------------\r\n2.1 ",
        "\r\n-----------------------\r\n1.2.Q ",
        "\r\n1.2.Q.1 ",
        "\r\n1.2.Q.3 ",
        "\r\n   1. ",
        "\r\n   2. ",
        "\r\n-----------------------\r\n1.2.Z ",
        "\r\n1.2.Z.2 ",
        "\r\n   A ",
        "\r\n   B ",
    };
    for (const char* part : expected)
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // The quiz has three questions, so its numbering must not run on into the answers or the test
    // that follows.
    EXPECT_EQ(text.find("1.2.Q.4"), std::string::npos);
    // The kind-1 question's answers carry no letters: only the kind-0 one's
    // two answers do.
    EXPECT_EQ(text.find("\r\n   A "), text.rfind("\r\n   A ")) << text;
}

// Starting anywhere but the head gives only the part that belongs to the start: a question with
// its answers, a page with its quiz and test, or a chapter with its pages. With bRangeOn at 1 a
// chapter is followed by the later ones too.
TEST_F(CourseText, AWalkFromInsideTheCourseCoversItsOwnPartInThePlainForm)
{
    BuildCourse();
    RangeOptions range;
    struct Case {
        const char* what;
        // A pointer to a member, so the table names which remembered position to start from and
        // the loop looks it up in the fixture.
        POSITION CourseText::*start;
        int bRangeOn;
        std::vector<std::string> has;
        // Besides text from neighbouring parts, this lists marks of the numbered form: the prefix
        // "1.2.Q" for a question, and a rule directly above "1 " for a chapter.
        std::vector<std::string> lacks;
    } cases[] = {
        {"a quiz question", &CourseText::quiz2, 0, {"\r\n1 ", "Quiz question 2", "Answer 2.1", "Answer 2.2"},
         {"Quiz question 1", "Quiz question 3", "1.2.Q"}},
        {"a chapter alone", &CourseText::chapter1, 0, {"First", "Second"}, {"Third", "-\r\n1 "}},
        {"a chapter and the following ones", &CourseText::chapter1, 1, {"First", "Third"}, {}},
        {"a page alone", &CourseText::page2, 0, {"Quiz question 3", "Choice 2"}, {"Third", "First"}},
    };
    for (const Case& c : cases) {
        range.bRangeOn = c.bRangeOn;
        // The last argument is null because these cases only look at the text and do not need the
        // list of covered elements.
        const std::string text = Joined(CourseToText(*doc, this->*c.start, range, nullptr));
        for (const std::string& part : c.has)
            EXPECT_NE(text.find(part), std::string::npos) << c.what << ": " << part << "\n" << text;
        for (const std::string& part : c.lacks)
            EXPECT_EQ(text.find(part), std::string::npos) << c.what << ": " << part << "\n" << text;
    }
}

// Making the text can change the course itself: walking a single question of a survey writes to
// its scoring record and marks the document as modified. The same walk is made twice, first with
// the test head as built and then as a survey.
TEST_F(CourseText, AQuestionOfASurveyWalkedAloneBecomesNotScoredAndTheCourseChanged)
{
    BuildCourse();
    RangeOptions range;
    // Cleared so that a flag found set later can only come from the walk.
    doc->SetModifiedFlag(FALSE);
    CourseToText(*doc, testQuestion, range, nullptr);
    EXPECT_EQ(scoring->iParam, 0) << "a test, not a survey";
    EXPECT_FALSE(doc->IsModified());
    // Set directly in the element, which leaves the modified flag alone; the second walk has to
    // raise it.
    survey->iSurvey = 1;
    CourseToText(*doc, testQuestion, range, nullptr);
    EXPECT_EQ(scoring->iParam, 1);
    EXPECT_TRUE(doc->IsModified());
}

// The input holds a plain tag pair, a "<" followed by a blank, a tag broken over two lines, and a
// lone "<" at the end of the file. The line break inside the broken tag goes with the tag, so
// "link end" stays on one line, and the unfinished last tag leaves nothing.
TEST_F(CourseText, TagsAreDroppedAcrossLinesAndALessThanBeforeABlankStays)
{
    const CString in = folder(u"in.txt");
    {
        FILE* file = OpenFile(in, "wb");
        ASSERT_TRUE(file);
        std::fputs("<b>Bold</b> and a < b\n<a href=\"x\"\ntitle=\"y\">link</a> end\n<", file);
        std::fclose(file);
    }
    const CString outPath = folder(u"out.txt");
    FILE* source = OpenFile(in, "rb");
    FILE* target = OpenFile(outPath, "wb");
    ASSERT_TRUE(source && target);
    {
        // Input and output encodings are set only for the length of this block, and both are UTF-8
        // so that the result can be compared byte for byte.
        InEncodingScope inEnc(ENC_UTF8);
        OutEncodingScope outEnc(ENC_UTF8);
        CopyWithoutTags(source, target);
    }
    std::fclose(source);
    // The target must be closed before it is read back, as its last bytes may still be in the
    // stream's buffer.
    std::fclose(target);
    EXPECT_EQ(folder.ReadFile(u"out.txt"), "Bold and a < b\nlink end\n");
}

// Only the extension of the file name is replaced: in "/a/b.c/Course.lxt" the dot in the folder
// name stays. A course never saved has no path, and gets a bare file name without a folder.
TEST_F(CourseText, ACourseWithoutAPathExportsBesideTheCurrentFolder)
{
    EXPECT_EQ(TextExportNames(CString()).text, CString(u"nvltemp.txt"));
    EXPECT_EQ(TextExportNames(CString(u"/a/b.c/Course.lxt")).text, CString(u"/a/b.c/Course.txt"));
    EXPECT_EQ(TextExportNames(CString(u"/a/b.c/Course.lxt")).work, CString(u"/a/b.c/Course.txt.lxr-work~"));
}

// The sample course's export for each choice of the export dialog.
TEST_F(CourseText, TheSampleCourseExportsAsTheGoldenTextForEachChoice)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    std::vector<ProcessLaunch> launches;
    // Records each program the export would start, and reports success without starting it. The
    // hook holds a reference to launches, so it must not stay set after this test.
    const ProcessLaunchHook previous = SetProcessLaunchHook([&](const ProcessLaunch& launch, int*) {
        launches.push_back(launch);
        return TRUE;
    });
    struct Case {
        // Names both the golden folder to compare with and the output folder of the case.
        const char16_t* name;
        int choice, faq, glossary, contacts;
    } cases[] = {
        {u"course-text-everything", 0, 0, 0, 0},
        {u"course-text-chapters-back-matter", 1, 0, 0, 0},
        {u"course-text-chapters-glossary", 2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count below is that of this export alone.
        launches.clear();
        ASSERT_TRUE(ExportCourseText(*doc, TextExportRange(c.choice, c.faq, c.glossary, c.contacts)));
        ASSERT_EQ(launches.size(), 1u);
        const CString text = folder(u"SafeLifting.txt");
        // The program is started on the finished text, given as its last argument.
        EXPECT_EQ(launches[0].arguments.back(), text);
        // The work file between the two steps is gone; only the text stays.
        EXPECT_FALSE(PathExists(folder(u"SafeLifting.tmp")));
        // Each choice writes the same SafeLifting.txt, so the result is copied to a folder of its
        // own, which then holds just the one file to compare with the golden folder.
        const CString out = folder(CString(u"out-") + c.name + u"/");
        ASSERT_TRUE(CreateDirectory(out));
        ASSERT_TRUE(CopyFile(text, out + u"SafeLifting.txt", FALSE));
        ExpectGoldenFolder(out, c.name);
    }
    SetProcessLaunchHook(previous);
}

// The text a person may have open beside the course stays as it was until
// a whole new one takes its place; a full disk is told as such.
TEST_F(CourseText, AFullDiskKeepsTheOldTextAndIsTold)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const ProcessLaunchHook previous = SetProcessLaunchHook([](const ProcessLaunch&, int*) { return TRUE; });
    // A first export without a limit, to learn how large the whole text is.
    ASSERT_TRUE(ExportCourseText(*doc, TextExportRange(0, 0, 0, 0)));
    const std::string whole = folder.ReadFile(u"SafeLifting.txt");
    // Half of the text stands in for an older export. It differs from the whole one, so a replaced
    // or partly written file would show.
    const std::string old = whole.substr(0, whole.size() / 2);
    folder.WriteFile(u"SafeLifting.txt", old);

    // The lambda is called at once, so that the limit ends with it and covers nothing but the
    // export.
    const bool exported = [&] {
        // One byte less than the finished text needs, so the whole text cannot be written.
        const FileSizeLimit limit(whole.size() - 1);
        return ExportCourseText(*doc, TextExportRange(0, 0, 0, 0));
    }();
    // Put back before the checks, because a failing ASSERT below leaves the test early.
    SetProcessLaunchHook(previous);

    EXPECT_FALSE(exported);
    EXPECT_EQ(old, folder.ReadFile(u"SafeLifting.txt"));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"would pass the file-size limit")) << boxes[0].text.ToUtf8();
    // Neither the partly written text nor the work file may be left behind after the failure.
    EXPECT_FALSE(PathExists(folder(u"SafeLifting.txt.lxr-part~")));
    EXPECT_FALSE(PathExists(folder(u"SafeLifting.tmp")));
}

// A course with every kind of record, exported whole: each record's text
// starts on a line of its own, a label stands before its colon, and the
// grading line says how the course's reporting target grades. A learning-
// management target keeps iServer at 1 in the record.
TEST_F(CourseText, EveryKindOfRecordExportsOnLinesOfItsOwn)
{
    namespace fs = std::filesystem;
    fs::copy_file(fs::path(LXR_FIXTURES_DIR) / "project/every-kind.lxt", fs::path(folder(u"EveryKind.lxt").ToUtf8()));
    ASSERT_TRUE(doc->OnOpenDocument(folder(u"EveryKind.lxt")));
    ASSERT_NE(doc->p_regInfo, nullptr);
    ASSERT_NE(doc->p_testInfo, nullptr);
    // As the defaults give them: the last text without a line end.
    doc->p_regInfo->gradebtn = u"Check answer";
    doc->p_regInfo->survey = u"Survey";
    doc->p_regInfo->expauth = u"Please register again.";
    // The test-server settings right after the registration texts, where
    // the reporting dialog puts them.
    doc->lstElem.RemoveAt(doc->lstElem.Find(doc->p_testInfo));
    doc->lstElem.InsertAfter(doc->lstElem.Find(doc->p_regInfo), doc->p_testInfo);
    // GetNext returns the current element and moves pos on, hence no step in the loop head. Every
    // scoring record gets a button text without a line end.
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
        if (auto* right = dynamic_cast<cTstRight*>(static_cast<cElem*>(doc->lstElem.GetNext(pos))))
            right->szGradeBtn = u"Go on";
    const ProcessLaunchHook previous = SetProcessLaunchHook([](const ProcessLaunch&, int*) { return TRUE; });

    // Labels are read from the resources, so the expected lines follow their wording.
    const auto res = [](UINT id) { return LoadResString(id).ToUtf8(); };
    const std::string inBrowser = res(14653);
    const std::string onServer = res(14654);
    struct Case {
        const char* name;
        int server;
        int reportKind;
        // Refers to one of the two strings above, so the check at the end of the loop can tell by
        // address which one was meant. The table shows that iServer alone does not decide: with 1
        // the test server grades for report kind 0, but the browser grades for kinds 2 and 4.
        const std::string& graded;
    } cases[] = {
        {"no reporting", 0, 0, inBrowser},
        {"the own test server", 1, 0, onServer},
        {"the own test server through a profile", 2, 3, onServer},
        {"SCORM 1.2", 1, 2, inBrowser},
        {"SCORM 2004", 1, 4, inBrowser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields are set in every case, since all cases share one document.
        doc->p_testInfo->iServer = c.server;
        doc->p_testInfo->iReportKind = c.reportKind;

        const CStringArray pieces = CourseToText(*doc, doc->lstElem.GetHeadPosition(), TextExportRange(0, 0, 0, 0),
                                                 nullptr);
        // Starts at 1 because each piece is compared with the one before it. A line break on
        // either side of the seam is enough.
        for (int i = 1; i < pieces.GetSize(); ++i) {
            const CString& before = pieces[i - 1];
            EXPECT_TRUE(before.Right(2) == u"\r\n" || pieces[i].Left(2) == u"\r\n")
                << "runs into the next record: " << before.Right(60).ToUtf8() << "|" << pieces[i].Left(60).ToUtf8();
        }

        ASSERT_TRUE(ExportCourseText(*doc, TextExportRange(0, 0, 0, 0)));
        std::istringstream text(folder.ReadFile(u"EveryKind.txt"));
        // Whole lines are compared, so a label that ran into other text is not found. A set keeps
        // one copy of a repeated line, such as the button text of several questions, so a count is
        // 0 or 1.
        std::set<std::string> lines;
        for (std::string line; std::getline(text, line);) {
            // getline removes only the LF, so the CR of each line end is cut here.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.insert(line);
        }
        for (const std::string& line : {res(25302) + ": Check answer", res(5628) + ": Survey",
                                        res(25302) + ": Go on", res(25810) + " Please register again.", c.graded})
            EXPECT_EQ(lines.count(line), 1u) << line;
        // The grading line of the other kind must be absent, not merely joined by the right one.
        EXPECT_EQ(lines.count(&c.graded == &inBrowser ? onServer : inBrowser), 0u);
    }
    SetProcessLaunchHook(previous);
}

} // namespace
