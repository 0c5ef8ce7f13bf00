// The frameset start pages: the framesets of every layout, side-bar width
// and frame choice; the progress arrays the pass over the course fills;
// the identity, certificate, LMS and loader scripts; the launch page and
// the author file; golden pages of the sample course in table and class
// layout.
//
// The deep-link rule itself (css/idx1.js's nvSafeRelName: start_file and
// css taken only as relative names of letters, digits, "_", ".", "/" and
// "-" without "//", ":" or "..", not starting with "/") runs in the
// browser; here the pages are checked to pass every address value through
// it.

#include "LxrTestPaths.h"
#include "generator/PageScriptsKit.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "GenFixturePaths.h"

#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "generator/GenerateCommand.h"
#include "generator/StartFrameset.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAuthor.h"
#include "model/elements/cCSS.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstRight.h"
#include "model/html/PageSkeleton.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// --- Framesets -------------------------------------------------------------

// The frameset as nested letters: L side bar on the left (cols "w,*,0"),
// R on the right (cols "*,w"), B bar at the bottom (rows "*,h,0"), T at
// the top (rows "h,*,0"), F the filler (rows "*,1,0"); frames by name.
std::string FramesetShape(const std::string& text)
{
    // Walks the tags in text order and writes a letter with "[" for a frameset that opens, "]" for
    // one that closes and the name for a frame, so nesting in the page becomes nesting in the
    // string. An attribute value holding ">" would end a tag early; the framesets tested with this
    // have none.
    std::string shape;
    // The closing tag has no blank after its name, so only the second alternative matches it. It
    // fills no groups, which is why the whole match is compared before a group is read.
    const std::regex tag(R"(<(/?)frame(set)?\s([^>]*)>|</frameset>)");
    for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it) {
        const std::string whole = (*it)[0];
        if (whole == "</frameset>") {
            shape += "]";
            continue;
        }
        // Kept in a named string because the match results below hold iterators into it.
        const std::string attrs = (*it)[3];
        if ((*it)[2].matched) {
            std::smatch m;
            // The order matters for the rows: the filler's "*,1,0" also fits the pattern of the
            // bottom bar, so F is tried before B. A bar of height 1 would therefore read as F; the
            // tests use 28. What fits no pattern counts as T.
            if (std::regex_search(attrs, m, std::regex(R"(cols="(\d+),\*,0")")))
                shape += " L[";
            else if (std::regex_search(attrs, m, std::regex(R"(cols="\*,\d+")")))
                shape += " R[";
            else if (std::regex_search(attrs, m, std::regex(R"(rows="\*,1,0")")))
                shape += " F[";
            else if (std::regex_search(attrs, m, std::regex(R"(rows="\*,\d+,0")")))
                shape += " B[";
            else
                shape += " T[";
            continue;
        }
        std::smatch name;
        // A frame without a name leaves the group unmatched and adds a lone blank, so the shape
        // differs from the expected one.
        std::regex_search(attrs, name, std::regex(R"re(name="(\w+)")re"));
        shape += " " + name[1].str();
    }
    // "]" written after a blank-free name reads better without the blanks.
    std::string tidy;
    // Drops a blank at the very start or right after "[", so " F[ hub returns]" becomes "F[hub
    // returns]". Blanks between names stay, since they keep the names apart.
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (!(shape[i] == ' ' && (i == 0 || shape[i - 1] == '[')))
            tidy += shape[i];
    return tidy;
}

// The expected shape, worked out from the layout table on its own.
std::string ExpectedShape(int layout, int width, bool side, bool bar)
{
    // A layout outside 0 to 8 counts as 7, so -1 and 9 must give the side bar on the right and no
    // bar.
    const int frame = layout < 0 || layout > 8 ? 7 : layout;
    // Layouts 0 to 2 have the side bar on the left and 6 to 8 on the right; 3 to 5 have none, even
    // when a side page is set.
    const bool sideShown = side && (frame <= 2 || frame >= 6);
    // Layouts 1, 4 and 7 have no bar even when a bar page is set, so layout 4 shows neither of the
    // two.
    const bool barShown = bar && frame != 1 && frame != 4 && frame != 7;
    // The sign of the width chooses the nesting: at -128 the bar's frameset encloses the side
    // bar's, at 128 it lies inside. The small values 0, -1 and -2 still nest like a positive
    // width.
    const bool barOuter = width < -2;
    const bool top = frame == 2 || frame == 5 || frame == 8;
    const char* barOpen = top ? "T[" : "B[";
    if (frame <= 5) {
        const std::string sideSet = "L[sidebar hub";
        if (sideShown && barShown) {
            if (!barOuter)
                return top ? "L[sidebar T[bottom hub returns]]" : "L[sidebar B[hub bottom returns]]";
            // With the bar outside, the place of the returns frame depends on the bar: at the top
            // it ends the inner side-bar set, at the bottom it ends the bar's own set.
            return top ? "T[bottom L[sidebar hub returns]]" : "B[L[sidebar hub] bottom returns]";
        }
        if (sideShown)
            return sideSet + " returns]";
        if (barShown)
            return top ? "T[bottom hub returns]" : "B[hub bottom returns]";
        // With neither page shown the hub still needs a frameset around it, so the filler takes
        // the place of the bar.
        return "F[hub returns]";
    }
    // Only layout 7 keeps the returns frame in the side-bar set. Layouts 6 and 8 have it in the
    // bar's set, so without a bar they have no returns frame at all.
    const std::string sideRight = frame == 7 ? "R[hub sidebar returns]" : "R[hub sidebar]";
    if (sideShown && barShown) {
        if (!barOuter)
            return top ? "R[T[bottom hub returns] sidebar]" : "R[B[hub bottom returns] sidebar]";
        return top ? "T[bottom R[hub sidebar] returns]" : "B[R[hub sidebar] bottom returns]";
    }
    // A side bar alone is still wrapped when the width asks for an outer bar: layout 6 at -128
    // without a bar page gives "F[R[hub sidebar]]", and at 128 just "R[hub sidebar]".
    if (sideShown)
        return barOuter ? "F[" + sideRight + "]" : sideRight;
    if (barShown)
        return std::string(barOpen) + (top ? "bottom hub returns]" : "hub bottom returns]");
    return "F[hub]";
}

// Runs 11 layouts, 5 widths and 4 frame choices, 220 framesets in all, and compares each with the
// shape worked out by ExpectedShape. The layouts -1 and 9 lie just outside the valid range on
// purpose.
TEST(StartFramesetTest, EveryLayoutWidthAndFrameChoice)
{
    for (int layout = -1; layout <= 9; ++layout)
        for (int width : {128, -128, 0, -1, -2})
            for (int frames = 0; frames < 4; ++frames) {
                StartFrameset set;
                set.layout = layout;
                set.sideWidth = width;
                set.barHeight = 28;
                // Bit 0 of the counter sets the side page and bit 1 the bar page, so 0 to 3 run
                // through none, side only, bar only and both. An empty page name means that the
                // frame is not wanted.
                set.sidePage = frames & 1 ? u"sidebar.htm" : u"";
                set.barPage = frames & 2 ? u"menu.htm" : u"";
                set.hubFrame = u"<frame src=\"main.htm\" name=\"hub\"/>";
                const std::string text = set.Text().ToUtf8();
                SCOPED_TRACE(testing::Message() << "layout " << layout << " width " << width << " frames " << frames
                                                << "\n" << text);
                EXPECT_EQ(ExpectedShape(layout, width, frames & 1, frames & 2), FramesetShape(text));
                // One load hook, on the outermost frameset only.
                const std::size_t hook = text.find("javascript:loadstart();");
                // Stops here when the hook is missing, because the next line computes a position
                // from it.
                ASSERT_NE(std::string::npos, hook);
                // 23 is the length of "javascript:loadstart();", so the search goes on right after
                // the first hook and must find no second one.
                EXPECT_EQ(std::string::npos, text.find("loadstart", hook + 23));
                // The hook comes before the first ">" and so lies in the first tag, which is the
                // outermost frameset.
                EXPECT_LT(hook, text.find('>'));
            }
}

// Every frame of every arrangement is named for a screen reader's list of
// frames, each by its own title.
TEST(StartFramesetTest, EveryFrameHasItsTitle)
{
    for (int layout = 0; layout <= 8; ++layout)
        for (int width : {128, -128}) {
            StartFrameset set;
            set.layout = layout;
            set.sideWidth = width;
            set.barHeight = 28;
            set.sidePage = u"sidebar.htm";
            set.barPage = u"menu.htm";
            // The hub frame is handed over as a finished tag, so it brings its own title; the
            // other three titles are set as plain text below.
            set.hubFrame = u"<frame src=\"main.htm\" name=\"hub\" title=\"Pages\"/>";
            set.sideTitle = u"Side \"bar\"";
            set.barTitle = u"Menu";
            set.returnsTitle = u"Replies";
            const std::string text = set.Text().ToUtf8();
            SCOPED_TRACE(testing::Message() << "layout " << layout << " width " << width << "\n" << text);
            // The blank in "<frame " keeps framesets out of the count, so the numbers agree only
            // if each frame has a title.
            EXPECT_EQ(scriptstest::Count(text, "<frame "), scriptstest::Count(text, " title=\""));
            // With both pages set, each layout from 0 to 8 has exactly one returns frame and one
            // hub, even layout 4, which shows neither bar.
            for (const char* named : {"name=\"returns\" title=\"Replies\"", "name=\"hub\" title=\"Pages\""})
                EXPECT_EQ(1, scriptstest::Count(text, named)) << named;
            const bool side = layout <= 2 || layout >= 6;
            const bool bar = layout != 1 && layout != 4 && layout != 7;
            // The quotes in the title must arrive as &quot;, or they would end the attribute
            // early.
            EXPECT_EQ(side ? 1 : 0, scriptstest::Count(text, "name=\"sidebar\" title=\"Side &quot;bar&quot;\""));
            EXPECT_EQ(bar ? 1 : 0, scriptstest::Count(text, "name=\"bottom\" title=\"Menu\""));
        }
}

// Pins the text byte for byte, blanks and line breaks included, which FramesetShape leaves out.
// The side border of 2 turns frameborder to "yes" on the side-bar set only; the inner set keeps 0
// and "no".
TEST(StartFramesetTest, ExactTextOfTheSideBarOutside)
{
    StartFrameset set;
    set.layout = 0;
    set.sideWidth = 128;
    set.barHeight = 28;
    set.sideBorder = 2;
    set.lmsAttrs = u"data-lms=\"1\"";
    set.sidePage = u"sidebar.htm";
    set.barPage = u"menu.htm";
    set.hubFrame = u"<frame src=\"main.htm\" name=\"hub\" marginwidth=\"0\" marginheight=\"0\" scrolling=\"auto\"/>";
    EXPECT_EQ("<frameset cols=\"128,*,0\" border=\"2\" framespacing=\"0\" frameborder=\"yes\"  "
              "OnLoad='javascript:loadstart();' data-lms=\"1\">\n"
              "<frame src=\"sidebar.htm\" name=\"sidebar\"\n marginwidth=\"0\" marginheight=\"0\"  scrolling=\"auto\" />\n"
              "<frameset rows=\"*,28,0\" border=\"0\" framespacing=\"0\" frameborder=\"no\">\n"
              "<frame src=\"main.htm\" name=\"hub\" marginwidth=\"0\" marginheight=\"0\" scrolling=\"auto\"/>"
              "<frame src=\"menu.htm\" name=\"bottom\" scrolling=\"no\" marginwidth=\"0\" marginheight=\"0\"/>\n"
              "<frame src=\"\" name=\"returns\" onload=\"setaRes();\"/>\n</frameset>\n</frameset>\n",
              set.Text().ToUtf8());

    // Without the hook the LMS attributes stay; the bar frameset outside.
    set.noLoadHook = 1;
    // The negative width turns the nesting round, so the LMS attributes must move to the bar's
    // frameset, which is now the outermost, and the side-bar set must close before the bar's
    // frame.
    set.sideWidth = -128;
    const std::string text = set.Text().ToUtf8();
    EXPECT_EQ(std::string::npos, text.find("loadstart"));
    EXPECT_EQ(0u, text.find("<frameset rows=\"*,28,0\" border=\"0\" framespacing=\"0\" frameborder=\"no\" data-lms"));
    EXPECT_NE(std::string::npos, text.find("</frameset><frame src=\"menu.htm\" name=\"bottom\""));
}

// --- Start pages of a course built in the test ------------------------------

class StartPagesTest : public scriptstest::ScriptDocTest {
protected:
    void SetUp() override
    {
        ScriptDocTest::SetUp();
        head = static_cast<cClassHead*>(Add(CLASSHEAD));
        head->szTitle = u"Tides";
        head->szCourseName = u"Tides<CR>and currents";
        doc->p_classHead = head;
        // The tests pass relative names such as index.htm to GenIndex, so the test folder becomes
        // the current directory. That setting belongs to the whole process, hence the saved value
        // that TearDown puts back.
        saved = GetCurrentDirectory();
        SetCurrentDirectory(folder.Path());
    }
    void TearDown() override { SetCurrentDirectory(saved); }

    // Appends to the end of the document's list, so the order of the calls in a test is the order
    // of the course: a page or test belongs to the chapter added before it.
    cElem* Add(int type)
    {
        cElem* elem = CreateElem(type);
        doc->lstElem.AddTail(elem);
        return elem;
    }
    cChapHead* Chapter(const char16_t* title)
    {
        auto* chapter = static_cast<cChapHead*>(Add(CHAPHEAD));
        chapter->szTitle = title;
        // Records the position of the element just added, so nothing may be appended between Add
        // and this line. The index starts at 0, while chapter numbers in file names and iGenChap
        // start at 1.
        doc->posChap.SetAtGrow(doc->iChapCnt++, doc->lstElem.GetTailPosition());
        return chapter;
    }
    // `mastery` is the pass mark; -1 asks for all questions. The questions are added by later
    // calls to Question, which is why the test is returned for further settings first.
    cTstHead* Test(int required, int mastery)
    {
        auto* test = static_cast<cTstHead*>(Add(TSTHEAD));
        test->iPlacement = required;
        test->iMastery = mastery;
        return test;
    }
    // A question with its scoring rule.
    cTstRight* Question(int weight, int kind = 0)
    {
        // The weight and kind sit on the rule and not on the question, so each question needs both
        // elements, in this order.
        Add(TSTQUEST);
        auto* rule = static_cast<cTstRight*>(Add(TSTRIGHT));
        rule->iWeight = weight;
        rule->iKind = kind;
        return rule;
    }

    // Writes a start page and returns its bytes.
    std::string Write(const CString& name = u"index.htm", const CString& start = u"main.htm",
                      const CString& side = u"sidebar.htm", const CString& bar = u"menu.htm", int launch = 1,
                      const CString& chapFolder = CString())
    {
        // Made again for each page, so a test can call Write several times with other names or
        // settings. GenIndex returns 0 on success; a test that expects a failure has to call it
        // directly.
        MakeSkeleton();
        EXPECT_EQ(0, doc->GenIndex(name, start, side, bar, launch, head, chapFolder));
        return folder.ReadFile(name);
    }

    static bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

    using ScriptDocTest::Add;
    cClassHead* head = nullptr;
    CString saved;
};

// Puts a limited test, a survey, an untracked test and one with all questions required into one
// chapter, to see each in the arrays and in the totals of the unit.
TEST_F(StartPagesTest, CountedAndUncountedQuestionsAndASurvey)
{
    Chapter(u"Waves");
    Add(PAGEHEAD);
    Add(QZHEAD);
    cTstHead* test = Test(1, 5);
    test->iCountShown = 2;
    Question(9);
    Question(8);
    Question(1);
    Question(2);
    Question(3);
    Question(4);
    Question(50, 5);        // a kind that is never scored
    Question(60)->iParam = 1;  // not scored
    cTstHead* survey = Test(0, 3);
    survey->iSurvey = 1;
    Question(5);
    cTstHead* untracked = Test(0, 2);
    // A 1 in these two fields takes the test out of tracking and out of the certificate, and so
    // appears as 1 in iTstNoTrack and iTstNotInCert.
    untracked->iReport = 1;
    untracked->iCertif = 1;
    Question(5);
    Test(1, -1);  // all questions: its pass mark is their number
    Question(1);
    Question(1);
    Question(1);

    const std::string page = Write();
    EXPECT_TRUE(Has(page, "var iTstCnt = 4;\n"));
    EXPECT_TRUE(Has(page, "mastery[0] = 5;\nmaxgrade[0] = 10;\nisSurvey[0] = 0;\niTstNoTrack[0] = 0;\n"
                          "iTstNotInCert[0] = 0;\nisRequired[0] = 1;\nattemptCount[0] = 0;\n"
                          "szURL[0] = \"../wav01/01wav01z.htm\";\n"));
    // The survey was given a pass mark of 3 and a question of weight 5, yet both its values come
    // out as 0.
    EXPECT_TRUE(Has(page, "mastery[1] = 0;\nmaxgrade[1] = 0;\nisSurvey[1] = 1;"));
    EXPECT_TRUE(Has(page, "maxgrade[2] = 0;\nisSurvey[2] = 0;\niTstNoTrack[2] = 1;\niTstNotInCert[2] = 1;"));
    // The mastery of -1 becomes 3, one for each of the three questions.
    EXPECT_TRUE(Has(page, "mastery[3] = 3;\nmaxgrade[3] = 3;"));
    // Title page, page, required tests; the quiz and all four tests below.
    EXPECT_TRUE(Has(page, "var iUnitPgTot = 4;\nvar iUnitPg2Tot = 7;\nvar iUnitMastery = 10;\nvar iUnitMaxGrade = 13;\n"));
    // The totals just checked add up over the four tests: the pass marks 5 + 0 + 2 + 3 give 10,
    // the highest grades 10 + 0 + 0 + 3 give 13.
    EXPECT_TRUE(Has(page, "var mastery = new Array(4);\n"));
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(StartPagesTest, TheFourTestsOfTheEdgeCaseGiveSeven)
{
    Chapter(u"Tides");
    Add(PAGEHEAD);
    Test(1, 7)->iCountShown = 2;
    for (int points : {1, 2, 3, 4})
        Question(points);
    // Two of the four questions are shown, so the highest grade is 3 + 4 = 7 and not the 10 of all
    // four.
    EXPECT_TRUE(Has(Write(), "maxgrade[0] = 7;"));
}

TEST_F(StartPagesTest, TestsOnlyCourseCountsTitlePagesAndTests)
{
    doc->gen.iTestOnly = 1;
    Chapter(u"Alpha");
    Add(PAGEHEAD);
    Add(TRYHEAD);
    Test(0, 1);
    Question(1);
    Chapter(u"Beta")->iNoTitlePage = 1;
    Add(PAGEHEAD);
    Test(0, 1);
    Question(1);
    const std::string page = Write();
    // The three are the title page of Alpha and the two tests. Beta has no title page, and the
    // page heads and the exercise do not count. The tests count although they are not required.
    EXPECT_TRUE(Has(page, "var iUnitPgTot = 3;\nvar iUnitPg2Tot = 3;\n"));
    // A test is named after its page head also in a chapter whose pages
    // are skipped, as its page file is.
    EXPECT_TRUE(Has(page, "szURL[1] = \"../bet02/01bet02z.htm\";"));
}

// A course without tests must still declare its arrays, with length 0, and write no element into
// them.
TEST_F(StartPagesTest, NoTestsGivesEmptyArrays)
{
    Chapter(u"Only");
    Add(PAGEHEAD);
    const std::string page = Write();
    EXPECT_TRUE(Has(page, "var iTstCnt = 0;\n"));
    EXPECT_TRUE(Has(page, "var szURL = new Array(0);\n"));
    EXPECT_FALSE(Has(page, "mastery[0]"));
}

// Checks the count, the last element and the sum, so a limit on the number of tests would show up
// in one of them. The page number in the address is padded to two digits but may grow: the last
// one is 1200.
TEST_F(StartPagesTest, AThousandTwoHundredTestsAreAllKept)
{
    Chapter(u"Many");
    for (int i = 0; i < 1200; ++i) {
        Add(PAGEHEAD);
        Test(1, 1);
        Question(1);
    }
    const std::string page = Write();
    EXPECT_TRUE(Has(page, "var iTstCnt = 1200;\n"));
    EXPECT_TRUE(Has(page, "mastery[1199] = 1;\n"));
    EXPECT_TRUE(Has(page, "szURL[1199] = \"../man01/1200man01z.htm\";\n"));
    EXPECT_TRUE(Has(page, "var iUnitMaxGrade = 1200;\n"));
}

TEST_F(StartPagesTest, ChapterStartPageCountsItsChapterOnly)
{
    doc->gen.iReportMode = 1;
    doc->gen.iChapUnits = 1;
    doc->gen.iSst = 1;
    Chapter(u"First");
    Add(PAGEHEAD);
    Test(1, 1);
    Question(1);
    Chapter(u"Second");
    Add(PAGEHEAD);
    Add(PAGEHEAD);
    Test(1, 4);
    Question(2);
    Chapter(u"Third");
    Add(PAGEHEAD);
    Test(1, 9);
    // The folder of the chapter has to be there before the page is written into it.
    CreateDirectory(u"sec02");
    // Chapter 2 is "Second". Its title page, two pages and one required test make the 4 expected
    // below; the tests of the first and third chapters must not appear, or iTstCnt would be 3.
    doc->iGenChap = 2;
    const std::string page = Write(u"sec02/index.htm", u"01sec02.htm", CString(), u"../menu.htm", 1, u"sec02");
    EXPECT_TRUE(Has(page, "var iTstCnt = 1;\n"));
    // The LMS kind with chapter units: the test page itself, not a form.
    EXPECT_TRUE(Has(page, "szURL[0] = \"../sec02/02sec02z.htm\";"));
    EXPECT_TRUE(Has(page, "var iUnitPgTot = 4;\nvar iUnitPg2Tot = 4;\nvar iUnitMastery = 4;\n"));
    EXPECT_TRUE(Has(page, "var sGran = 1;\n"));
}

TEST_F(StartPagesTest, QuotesAndScriptEndsInTitlesBreakNoScript)
{
    head->szTitle = u"Tom's \"best\" </script><b>course</b>";
    head->szCourseName = u"A </script> name";
    doc->szCourseName = u"ID'1";
    doc->gen.iReportMode = 0;
    auto* cert = static_cast<cCertif*>(Add(CERTIF));
    cert->iLastTest = 1;
    cert->master_title = u"Master \"of\" </script>";
    doc->p_certif = cert;
    Chapter(u"One");
    const std::string page = Write();
    // In the course name the tags are removed and both kinds of quotes get a backslash.
    EXPECT_TRUE(Has(page, "var course_name=\"Tom\\'s \\\"best\\\" course\";\n"));
    EXPECT_TRUE(Has(page, "var Course_ID = 'ID\\'1';\n"));
    // Here the tag is kept but its slash is escaped, because a browser ends a script at "</script"
    // even inside a string.
    EXPECT_TRUE(Has(page, "var master_title = \"Master \\\"of\\\" <\\/script>\";\n"));
    // Two blanks remain where the tag was taken out from between them.
    EXPECT_TRUE(Has(page, "<title>A  name</title>"));
    EXPECT_TRUE(Has(page, "var bNeedCertFrm = true;\n"));
    EXPECT_TRUE(Has(page, "var fCertPerc = 80.000000;\n"));
    // Every script element the page opens, it closes.
    const std::string::size_type body = page.find("<frameset");
    int opened = 0;
    for (std::size_t at = page.find("<script"); at < body; at = page.find("<script", at + 1))
        ++opened;
    int closed = 0;
    for (std::size_t at = page.find("</script>"); at < body; at = page.find("</script>", at + 1))
        ++closed;
    EXPECT_EQ(opened, closed);
}

TEST_F(StartPagesTest, CourseIdWithoutOwnName)
{
    // The document's name equals the title of the class head here, and the ID comes in double
    // quotes, unlike the 'ID\'1' of the test above.
    doc->szCourseName = u"Tides";
    Chapter(u"One");
    EXPECT_TRUE(Has(Write(), "var Course_ID=\"Tides\";\n"));
}

TEST_F(StartPagesTest, AddressValuesPassTheCheck)
{
    doc->cssGen.iSheetMode = 1;
    doc->cssGen.szSheetName = u"nv.css";
    Chapter(u"One");
    const std::string page = Write(u"index.htm", u"../x/main.htm");
    // The style sheet is reached through "../" because the start address begins with it, although
    // index.htm itself is written at the top of the test folder.
    EXPECT_TRUE(Has(page, "var css1 = \"../nv.css\";\n"));
    // The generated value stays in css1 unless the one from the address passes the check.
    EXPECT_TRUE(Has(page, "if (nvSafeRelName(cssAddr)) css1 = cssAddr;"));
    EXPECT_TRUE(Has(page, "if (asked != \"\" && nvSafeRelName(asked)) {"));
    EXPECT_TRUE(Has(page, "var start_file = \"../x/main.htm\";"));
    EXPECT_TRUE(Has(page, "var devStart = \"../x/main.htm\";\nvar devIncluded = 1;\n"));
}

TEST_F(StartPagesTest, FaviconFollowsTheStartPageFolder)
{
    // Slot 56 of the graphics set is the one the icon's file name is taken from.
    doc->graphSetGen.szFile[56] = u"fav.ico";
    Chapter(u"One");
    EXPECT_TRUE(Has(Write(), "<link rel=\"icon\" href=\"images/fav.ico\" type=\"image/ico\"/>\n"
                             "<link rel=\"shortcut icon\" href=\"images/fav.ico\" type=\"image/ico\"/>\n"));
    // The file name alone does not change the path; the "../" of the start address does.
    EXPECT_TRUE(Has(Write(u"index4.htm", u"../main.htm"), "href=\"../images/fav.ico\""));
}

TEST_F(StartPagesTest, ScriptsGoToAFileOfTheirOwn)
{
    doc->iSideJs = 1;
    Chapter(u"One");
    const std::string page = Write();
    // A second page written before index.js is read shows that each page names its own script
    // file.
    const std::string index4 = Write(u"index4.htm");
    EXPECT_TRUE(Has(page, "<script type=\"text/javascript\" src=\"index.js\"></script>\n"));
    EXPECT_TRUE(Has(index4, "src=\"index4.js\""));
    EXPECT_FALSE(Has(page, "var iTstCnt"));
    const std::string js = folder.ReadFile(u"index.js");
    // The script file begins with the UTF-8 byte order mark, and the first variable follows it
    // directly.
    EXPECT_EQ(0u, js.find("\xEF\xBB\xBF" "var course_name=\"Tides\";\n"));
    EXPECT_TRUE(Has(js, "function loadstart()"));
    EXPECT_FALSE(Has(js, "<script"));
}

TEST_F(StartPagesTest, ScriptFileThatCannotBeMadeEndsThePage)
{
    doc->iSideJs = 1;
    // A folder that already has the script's name keeps the file from being created.
    CreateDirectory(u"index.js");
    MakeSkeleton();
    // Called directly, since Write expects a result of 0.
    EXPECT_EQ(-1, doc->GenIndex(u"index.htm", u"main.htm", CString(), CString(), 0, head, CString()));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_TRUE(boxes[0].text.Find(u"index.js") >= 0);
    // The page was begun before the script failed: the title is there, but writing stopped before
    // the frameset.
    const std::string page = folder.ReadFile(u"index.htm");
    EXPECT_TRUE(Has(page, "<title>"));
    EXPECT_FALSE(Has(page, "<frameset"));
}

// The fixture profile of one unit per chapter, as the run reads it.
class LmsStartPagesTest : public StartPagesTest {
protected:
    void SetUp() override
    {
        StartPagesTest::SetUp();
        auto* lms = static_cast<cLmsInfo*>(Add(LMSINFO));
        lms->szLmsName = u"units";
        lms->szLmsDesc = u"Unit target";
        lms->iLmsChoice = 1;
        // ReadLmsProfile takes no arguments, so the document must know its LMS element before the
        // call.
        doc->p_lmsInfo = lms;
        doc->ReadLmsProfile();
        doc->gen.iReportMode = 1;
        doc->gen.iChapUnits = 1;
        Chapter(u"Unit one");
        Add(PAGEHEAD);
    }
};

TEST_F(LmsStartPagesTest, IndexScriptLaunchPageAndFrameAttributes)
{
    auto* author = static_cast<cAuthor*>(Add(AUTHOR));
    author->szAuthor = u"me@example.org";
    doc->p_author = author;
    doc->szCourseName = u"U-1";
    CreateDirectory(u"lms");
    const std::string page = Write();
    EXPECT_TRUE(Has(page, "/* fixture unitidx.js: me@example.org */\n"
                          "var sid = GetValue(document.location, \"AICC_SID\");\n"
                          "var Course_ID = 'U-1';\nvar exitTo = \"end.htm\";\nvar devIncluded = 1;\n"));
    EXPECT_TRUE(Has(page, "OnLoad='javascript:loadstart();' data-unit=\"1\" data-end=\"expauth.htm\">\n")) << page;
    // The hub opens the launch page and not main.htm; the start address goes into the text of the
    // launch page, checked below.
    EXPECT_TRUE(Has(page, "<frame src=\"unitlaunch.htm\" name=\"hub\""));
    EXPECT_TRUE(Has(page, "<a accesskey=\"n\" href=\"unitlaunch.htm\">"));
    // Counts only when the document has test information; without it the condition holds by
    // itself.
    EXPECT_TRUE(Has(page, "var sstpost = 'http://127.0.0.1/scripts/nvlsvtst.exe';\n") || !doc->p_testInfo);
    EXPECT_EQ("<p>launch \"main.htm\" then notauth.htm</p>\n", folder.ReadFile(u"unitlaunch.htm"));
    EXPECT_EQ("me@example.org\n", folder.ReadFile(u"lms/author.txt"));

    // A target without the profile's folder gets no author file.
    DeleteFile(u"lms/author.txt");
    RemoveDirectory(u"lms");
    doc->gen.iReportMode = 3;
    Write(u"index5.htm", u"main.htm", CString(), CString(), 0);
    EXPECT_FALSE(PathExists(u"lms"));
    CreateDirectory(u"lms");
    doc->gen.iReportMode = 1;
    Write();
    EXPECT_TRUE(PathExists(u"lms/author.txt"));

    // Without an author the file goes.
    doc->p_author = nullptr;
    // The author file of the previous run is still there at this point, so the page must delete it
    // and not merely skip writing it.
    Write(u"index4.htm", u"main.htm", CString(), CString(), 0);
    EXPECT_FALSE(PathExists(u"lms/author.txt"));
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(LmsStartPagesTest, ChapterLaunchPageGoesIntoItsFolder)
{
    CreateDirectory(u"uni01");
    doc->iGenChap = 1;
    Write(u"uni01/index.htm", u"../main.htm", CString(), u"../menu.htm", 1, u"uni01");
    // The launch page lies beside the chapter's start page and keeps the "../" of the start
    // address as given.
    EXPECT_EQ("<p>launch \"../main.htm\" then notauth.htm</p>\n", folder.ReadFile(u"uni01/unitlaunch.htm"));
    EXPECT_FALSE(PathExists(u"unitlaunch.htm"));
}

TEST_F(LmsStartPagesTest, MissingProfileFilesWarnAndTheLaunchPageStaysEmpty)
{
    doc->lmsProf.szLmsFile[kLmsIndexScript] = u"gone.js";
    doc->lmsProf.szLmsFile[kLmsLaunchPageSlot] = u"gone.htm";
    const std::string page = Write();
    // One warning for the script and one for the launch page. The assertion also guards the
    // indexing of the boxes below.
    ASSERT_EQ(2, boxes.Count());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(MB_ICONWARNING, boxes[i].type & MB_ICONMASK);
        EXPECT_TRUE(boxes[i].text.Find(u"of Unit target cannot") >= 0) << boxes[i].text.ToUtf8();
    }
    // The launch page is created empty even though its source is missing, so the hub frame still
    // names a file that exists.
    EXPECT_TRUE(PathExists(u"gone.htm"));
    EXPECT_EQ("", folder.ReadFile(u"gone.htm"));
    EXPECT_TRUE(Has(page, "<frame src=\"gone.htm\" name=\"hub\""));
}

// --- Golden pages of the sample course --------------------------------------

class SampleStartPagesTest : public WithTestFolder {
protected:
    void Generate(bool classLayout, const CString& caseName)
    {
        gentest::LoadResources();
        CTovrin1Doc doc;
        doc.szProgDir = kProgDir;
        ASSERT_TRUE(doc.OnOpenDocument(CString::FromUtf8(kSample)));
        // Set again so that the run uses this folder whatever opening the document has left in it.
        doc.szProgDir = kProgDir;
        if (classLayout) {
            // A new style element has to go both into the list and into the document's own
            // pointer, as the certificate below does.
            if (!doc.p_css) {
                doc.p_css = static_cast<cCSS*>(CreateElem(CSS));
                doc.lstElem.AddTail(doc.p_css);
            }
            doc.p_css->iSheetMode = 1;
            doc.p_css->szSheetName = u"safelift.css";
            // A certificate, and a locale that writes decimal commas: its
            // pass mark is still written with a point.
            auto* cert = static_cast<cCertif*>(CreateElem(CERTIF));
            cert->iLastTest = 1;
            cert->fCertPerc = 75.5f;
            cert->master_title = u"Safe \"lifter\"";
            doc.lstElem.AddTail(cert);
            doc.p_certif = cert;
        }
        // Copied into a string because a later setlocale call may overwrite the text the returned
        // pointer names.
        const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
        if (classLayout)
            std::setlocale(LC_ALL, "de_DE.UTF-8");
        const CString out = folder(u"site/");
        CreateDirectory(out);
        const GenOutcome outcome = RunGeneration(doc, out, GenMode::Site);
        // The locale holds for the whole process, so it is put back right after the run, before
        // the pages are compared and other tests follow.
        std::setlocale(LC_ALL, savedLocale.c_str());
        // A full run reports success as 1, unlike GenIndex, which returns 0.
        EXPECT_EQ(1, outcome.result);
        // The eight pages are copied to a folder of their own, so the comparison gets these and
        // not the rest of the site.
        const CString pages = folder(u"pages/");
        CreateDirectory(pages);
        for (const char16_t* name : {u"index.htm", u"index4.htm", u"index5.htm", u"pda.htm", u"exit.htm", u"end.htm",
                                     u"notauth.htm", u"expauth.htm"})
            EXPECT_TRUE(CopyFile(out + name, pages + name, FALSE)) << CString(name).ToUtf8();
        ExpectGoldenFolder(pages, caseName);
    }
};

TEST_F(SampleStartPagesTest, TableLayout)
{
    // Takes the sample with the style settings it was saved with, and no added certificate or
    // change of locale.
    Generate(false, u"start-table");
}

TEST_F(SampleStartPagesTest, ClassLayout)
{
    Generate(true, u"start-class");
}

} // namespace
