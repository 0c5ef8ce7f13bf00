// Test pages and the test server's files in whole runs of one small course
// with a fixture program folder of one-line templates: golden files of the
// page under each server mode and reporting kind (with the fixture
// learning-management profiles of kinds 1 to 4), of the frameless
// course's server copies of side bar and menu, of the printable version
// with two tests under each answer placement and of a preview; every
// script of every page parsed by Node; the same bytes under a
// comma-decimal locale; names made safe for the server; the secrets of the
// course in no page, whatever the site's encoding.

#include "LxrTestPaths.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "ChapterCourseKit.h"
#include "GenFixturePaths.h"
#include "SiteSnapshot.h"

#include "document/CTovrin1Doc.h"
#include "generator/GenerateCommand.h"
#include "model/elements/cCertif.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cPrintable.h"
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

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using gentest::Bytes;
using gentest::Has;

using chaptertest::CourseBuilder;

// The texts an author may type, in the shapes that break scripts and
// pages when they are not escaped.
struct Texts {
    const char16_t* title;
    const char16_t* answer;
    const char16_t* choice;
    const char16_t* feedback;
    const char16_t* hint;
    const char16_t* value;
};

// Quotes, an apostrophe and a backslash: what the golden pages hold.
const Texts kPlain = {u"Lifting \"safe\" \\ it's", u"it's \\ \"x\"", u"Close \"in\"", u"<p>Right \"so\".</p>",
                      u"Think: it's \\ \"a lever\"", u"a \"b\" & c"};
// And "</script>" and the unpaired mark besides.
const Texts kHostile = {u"Q \"a\" 'b' \\ </script> \uFFFF end", u"it's \\ \"x\" </script> \uFFFF",
                        u"A </script> 'c' \\ \uFFFF", u"<p>Right \"so\" </script> \\ ' \uFFFF</p>",
                        u"Hint ' \" \\ </script> \uFFFF", u"v \" ' \\ </script> \uFFFF"};

// How a run is set up: server mode, reporting kind (with the fixture
// profile of that kind), layout and encoding.
struct Shape {
    int sst = 0;
    int report = 0;
    bool frameless = false;
    TextEncoding encoding = ENC_UTF8;
};

class TestSitesTest : public WithTestFolder {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override { Reset(); }

    void Reset()
    {
        course.reset();
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        course = std::make_unique<CourseBuilder>(*doc);
        doc->p_tstPts = course->Add<cTstPts>(TSTPTS);
        ++m_run;
    }

    // Course-wide elements go before the first chapter.
    template <class T>
    T* Setting(int code)
    {
        auto* elem = static_cast<T*>(CreateElem(code));
        doc->lstElem.InsertAfter(doc->lstElem.GetHeadPosition(), elem);
        return elem;
    }

    void Question(int kind, int right, const char16_t* key, std::vector<const char16_t*> first,
                  std::vector<const char16_t*> second = {})
    {
        auto* quest = course->Add<cTstQuest>(TSTQUEST);
        quest->iKind = kind;
        quest->szText.Format(u"<p>Question of kind %d</p>", kind);
        auto* rule = course->Add<cTstRight>(TSTRIGHT);
        rule->iKind = kind;
        rule->iRight = right;
        rule->szRight = key;
        if (kind == TSTQ_NUMBER) {
            rule->dLow = 1.5;
            rule->dHigh = 2.5;
        }
        for (const char16_t* text : first)
            course->Add<cTstAns>(TSTANS)->szText = text;
        for (const char16_t* text : second) {
            auto* answer = course->Add<cTstAns>(TSTANS);
            answer->szText = text;
            answer->iList = 1;
        }
    }

    // One test: a choice with feedback of both kinds and a hint, a text
    // answer, a number range, a line question with an unpaired source;
    // parameters and branching with a time limit.
    cTstHead* OneTest(const Texts& t, int inSequence, const char16_t* name)
    {
        cTstHead* head = course->Test(inSequence, t.title);
        head->iFeedback = 1;
        head->szScoreInst = t.title;
        Question(TSTQ_CHOICE, 1, u"", {t.choice, u"Far", u"High"});
        course->Add<cTstFdb>(TSTFDB)->szText = u"<p>Not quite.</p>";
        auto* right = course->Add<cTstFdb>(TSTFDB);
        right->iKind = 1;
        right->szText = t.feedback;
        auto* hint = course->Add<cTstHint>(TSTHINT);
        hint->szHint = u"<p>Think of a lever.</p>";
        hint->szShow = t.hint;
        Question(TSTQ_TEXT, 0, t.answer, {});
        Question(TSTQ_NUMBER, 0, u"", {});
        Question(TSTQ_LINES, 0, u"B", {u"Hand", u"Foot"}, {u"Glove", u"Boot"});
        auto* points = course->Add<cTstPts>(TSTPTS);
        points->dPts2 = 0.25;
        if (name) {
            auto* parm = course->Add<cTstParm>(TSTPARM);
            parm->SetTestName(name);
            parm->SetTestName2(u"LIFT2");
            parm->iPairCount = 1;
            parm->SetPair(0, u"level", t.value);
        }
        auto* jump = course->Add<cTstJump>(TSTJUMP);
        jump->iBranch = 1;
        jump->iTimeLimit = 1;
        jump->fMinutes = 1.5f;
        jump->iPassTarget = 5;
        jump->szPassTarget = u"https://example.invalid/well done";
        return head;
    }

    // The course: registration with both passwords, the server settings
    // and the profile of the shape, a certificate; a chapter whose page is
    // followed by the test and a page after it.
    void Course(const Shape& shape, const Texts& t = kPlain)
    {
        doc->p_classHead->szCourseName = u"Lifting";
        doc->p_classHead->szTitle = u"Safe lifting";
        doc->p_classHead->szCopyOwner = u"Harbour Works";
        doc->p_classHead->iHtmlEnc = shape.encoding;
        doc->p_classHead->iFrameless = shape.frameless ? 1 : 0;
        auto* reg = Setting<cRegInfo>(REGINFO);
        reg->SetDefaults();
        doc->p_regInfo = reg;
        reg->course_id = u"LIFT-01";
        reg->passwd = kCoursePassword;
        reg->rep_pw = kReportPassword;
        auto* info = Setting<cTestInfo>(TESTINFO);
        info->iServer = shape.sst;
        info->iReportKind = shape.report;
        info->szScriptUrl = u"https://tests.example.invalid/cgi-bin/nvtest";
        doc->p_testInfo = info;
        auto* pairs = Setting<cTestInfo2>(TESTINFO2);
        pairs->iPairCount = 1;
        pairs->SetPair(0, u"site", t.value);
        doc->p_testInfo2 = pairs;
        if (shape.report) {
            auto* lms = Setting<cLmsInfo>(LMSINFO);
            lms->szLmsName.Format(u"tstkind%d", shape.report);
            lms->szLmsDesc = u"Fixture target";
            lms->szLmsId = u"LIFT01";
            doc->p_lmsInfo = lms;
        }
        auto* cert = Setting<cCertif>(CERTIF);
        cert->iLastTest = 1;
        doc->p_certif = cert;
        const fs::path certFolder = fs::path(doc->szTempDir.ToUtf8()) / "cert";
        fs::create_directories(certFolder);
        std::ofstream(certFolder / "cert.htm", std::ios::binary)
            << "<html><head><title>Certificate</title></head><body><p>Certificate</p></body></html>\n";
        course->Chapter(u"Tests", u"Test chapter");
        course->Page(u"Before the test");
        OneTest(t, 1, u"lift test.1");
        course->Page(u"After the test");
    }

    CString Generate(GenMode mode = GenMode::Site)
    {
        CString out;
        out.Format(u"site%d/", m_run);
        out = folder(out);
        CreateDirectory(out);
        EXPECT_EQ(1, RunGeneration(*doc, out, mode).result);
        return out;
    }

    // The test pages and the test server's folder, as a golden case keeps them.
    void ExpectGolden(const CString& site, const CString& caseName)
    {
        const fs::path root = site.ToUtf8();
        const fs::path picked = (folder(u"golden-") + caseName).ToUtf8();
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string relative = fs::relative(entry.path(), root).generic_string();
            const bool testPage = relative.size() > 5 && relative.compare(relative.size() - 5, 5, "z.htm") == 0;
            if (!entry.is_regular_file() || !(testPage || relative.rfind("test/", 0) == 0))
                continue;
            fs::create_directories((picked / relative).parent_path());
            fs::copy_file(entry.path(), picked / relative);
        }
        ExpectGoldenFolder(CString::FromUtf8(picked.string() + "/"), caseName);
    }

    static constexpr const char16_t* kCoursePassword = u"K\u00fcrs-Geheim-77";
    static constexpr const char16_t* kReportPassword = u"Ber\u00efcht-Geheim-88";

    std::unique_ptr<CTovrin1Doc> doc;
    std::unique_ptr<CourseBuilder> course;
    MessageBoxRecorder boxes;
    int m_run = 0;
};

// Every script block of every page below `root` and every inline handler
// (its entities decoded, inside a function) goes to Node's parser; the
// failures come back one per line with the page and the block's number.
std::string ScriptFaults(const fs::path& root, const fs::path& work)
{
    std::string list = "[\n";
    bool first = true;
    const auto add = [&](const std::string& name, const std::string& code) {
        std::string quoted;
        for (const unsigned char c : code) {
            if (c == '"' || c == '\\')
                quoted += '\\';
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                quoted += escaped;
            } else {
                quoted += static_cast<char>(c);
            }
        }
        list += std::string(first ? "" : ",\n") + "[\"" + name + "\", \"" + quoted + "\"]";
        first = false;
    };
    int pages = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".htm" && ext != ".html"))
            continue;
        const std::string page = Bytes(entry.path());
        // Pages in UTF-16 are left to the runs that write UTF-8.
        if (page.size() >= 2 && static_cast<unsigned char>(page[0]) == 0xFF)
            continue;
        ++pages;
        const std::string name = fs::relative(entry.path(), root).generic_string();
        std::string lower = page;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        int n = 0;
        for (std::size_t at = lower.find("<script"); at != std::string::npos; at = lower.find("<script", at)) {
            const std::size_t open = lower.find('>', at);
            const std::size_t close = lower.find("</script", open);
            if (open == std::string::npos || close == std::string::npos)
                break;
            add(name + " script " + std::to_string(++n), page.substr(open + 1, close - open - 1));
            // What a script writes is not an attribute of the page.
            std::fill(lower.begin() + static_cast<std::ptrdiff_t>(open + 1),
                      lower.begin() + static_cast<std::ptrdiff_t>(close), ' ');
            at = close;
        }
        n = 0;
        for (std::size_t at = lower.find(" on"); at != std::string::npos; at = lower.find(" on", at + 1)) {
            std::size_t end = at + 3;
            while (end < lower.size() && std::isalpha(static_cast<unsigned char>(lower[end])))
                ++end;
            if (end == at + 3 || lower.compare(end, 2, "=\"") != 0)
                continue;
            const std::size_t close = page.find('"', end + 2);
            if (close == std::string::npos)
                break;
            std::string code = page.substr(end + 2, close - end - 2);
            for (const auto& [entity, text] : {std::pair<std::string, std::string>{"&quot;", "\""}, {"&#39;", "'"},
                                               {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
                for (std::size_t pos = 0; (pos = code.find(entity, pos)) != std::string::npos; pos += text.size())
                    code.replace(pos, entity.size(), text);
            add(name + " handler " + std::to_string(++n), "function nvHandler() {" + code + "\n}");
        }
    }
    list += "\n]\n";
    if (pages == 0)
        return "no page under " + root.string();
    const fs::path blocks = work / "blocks.json";
    const fs::path check = work / "check.js";
    const fs::path report = work / "faults.txt";
    std::ofstream(blocks, std::ios::binary) << list;
    // A form written by a script is run with a stand-in document, and
    // the handlers of what it writes are parsed too.
    std::ofstream(check) << R"js(const vm = require('vm');
const blocks = JSON.parse(require('fs').readFileSync(process.argv[2], 'utf8'));
const decode = (t) => t.replace(/&quot;/g, '"').replace(/&#39;/g, "'").replace(/&lt;/g, '<')
  .replace(/&gt;/g, '>').replace(/&amp;/g, '&');
for (const [name, code] of blocks) {
  try {
    new vm.Script(code, { filename: name });
    if (/^\s*var qq = /.test(code)) {
      let written = '';
      vm.runInNewContext(code, { document: { write: (t) => { written += t; } } });
      for (const m of written.matchAll(/\son[a-zA-Z]+="([^"]*)"/g))
        new vm.Script('function nvHandler() {' + decode(m[1]) + '\n}', { filename: name + ' written' });
    }
  } catch (e) {
    console.log(name + ': ' + e.message + '\n' + code);
  }
}
)js";
    const std::string command = "node " + check.string() + " " + blocks.string() + " > " + report.string() + " 2>&1";
    if (std::system(command.c_str()) != 0)
        return "node did not run (scripts/install-deps.sh installs it): " + Bytes(report);
    return Bytes(report);
}

// The page in each server mode under the reporting kinds that leave the
// course's own server in charge (0 and 3), and under the learning-
// management kinds 1, 2 and 4, each through its fixture profile; the
// frameless course's server copies of side bar and menu.
TEST_F(TestSitesTest, GoldenPagesAndServerFiles)
{
    struct Case {
        Shape shape;
        const char16_t* golden;
        std::vector<std::string> files;  // below the site
    };
    const Case cases[] = {
        {{0, 3}, u"test-sst0-report3", {}},
        {{1, 3, true}, u"test-sst1-report3-frameless",
         {"test/LIFT-01.lst", "test/LIFT-01.tin", "test/register.txt", "test/lift_test_1.tst", "test/side.htm",
          "test/menu.htm"}},
        {{2, 3}, u"test-sst2-report3", {"test/LIFT-01.lst", "test/lift_test_1.tst"}},
        {{0, 1}, u"test-report1", {}},
        {{1, 2}, u"test-report2", {}},
        {{1, 4}, u"test-report4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.golden).ToUtf8());
        Reset();
        Course(c.shape);
        const CString site = Generate();
        ExpectGolden(site, c.golden);
        const fs::path root = site.ToUtf8();
        for (const std::string& file : c.files)
            EXPECT_TRUE(fs::exists(root / file)) << file;
        // Only the course's own server reads the test folder.
        EXPECT_EQ(c.shape.sst != 0 && c.shape.report == 3, fs::exists(root / "test"));
        EXPECT_EQ(c.shape.frameless, fs::exists(root / "test/side.htm"));
        for (const auto& box : boxes.Boxes())
            ADD_FAILURE() << box.text.ToUtf8();
        boxes.Clear();
    }
    // Kind 3's profile marks the test list for its learning-management view.
    EXPECT_EQ(0u, Bytes(fs::path(folder(u"site3/").ToUtf8()) / "test/LIFT-01.lst")
                      .find("\xEF\xBB\xBF" "Ber\xC3\xAF" "cht-Geheim-88| showscorm\n"));
}

// The printable version with two tests under each answer placement: at
// each question, after each test (through print.tmp), gathered at the end.
TEST_F(TestSitesTest, GoldenPrintableVersionWithTwoTests)
{
    for (int placement = 1; placement <= 3; ++placement) {
        SCOPED_TRACE(placement);
        Reset();
        Course({1, 0});
        auto* printable = Setting<cPrintable>(PRINTABLE);
        printable->iOptions[kPrintAnswerPlacement] = placement;
        doc->p_printable = printable;
        course->Test(1, u"Second \"test\"");
        Question(TSTQ_TRUEFALSE, 1, u"", {});
        Question(TSTQ_MATCHING, 0, u"BA", {u"Knee", u"Back"}, {u"Bend", u"Straight"});
        const CString out = Generate(GenMode::Printable);
        const fs::path root = out.ToUtf8();
        EXPECT_FALSE(fs::exists(root / "print.tmp"));
        const CString picked = folder(u"golden-print") + CString(std::to_string(placement).c_str()) + u"/";
        CreateDirectory(picked);
        ASSERT_TRUE(CopyFile(out + u"print.htm", picked + u"print.htm", FALSE));
        ExpectGoldenFolder(picked, u"test-print-answers" + CString(std::to_string(placement).c_str()));
    }
}

// A survey's questions, and a question that counts for nothing, have no
// right answer: the printable version prints no key line for them, under
// each answer placement.
TEST_F(TestSitesTest, PrintableVersionPrintsNoRightAnswerOfASurvey)
{
    const auto keys = [](const std::string& page) {
        int count = 0;
        for (std::size_t at = page.find("class=\"quizright\">"); at != std::string::npos;
             at = page.find("class=\"quizright\">", at + 1))
            ++count;
        return count;
    };
    for (int placement = 1; placement <= 3; ++placement) {
        SCOPED_TRACE(placement);
        int graded = 0;
        for (bool withSurvey : {false, true}) {
            Reset();
            Course({0, 0});
            auto* printable = Setting<cPrintable>(PRINTABLE);
            printable->iOptions[kPrintAnswerPlacement] = placement;
            doc->p_printable = printable;
            if (withSurvey) {
                course->Test(1, u"Survey")->iSurvey = 1;
                Question(TSTQ_CHOICE, 0, u"", {u"Yes", u"No"});
                Question(TSTQ_TEXT, 0, u"Anything", {});
                course->Test(1, u"Unscored");
                Question(TSTQ_CHOICE, 1, u"", {u"Yes", u"No"});
                POSITION last = doc->lstElem.GetTailPosition();
                doc->lstElem.GetPrev(last);
                doc->lstElem.GetPrev(last);
                static_cast<cTstRight*>(doc->lstElem.GetAt(last))->iParam = 1;
            }
            const std::string page = Bytes(fs::path(Generate(GenMode::Printable).ToUtf8()) / "print.htm");
            if (!withSurvey) {
                graded = keys(page);
                EXPECT_GT(graded, 0);
            } else {
                EXPECT_EQ(keys(page), graded);
            }
        }
    }
}

// A preview of the test alone.
TEST_F(TestSitesTest, GoldenPreview)
{
    Course({2, 3});
    doc->p_lastGen = Setting<cLastGen>(LASTGEN);
    const CString out = folder(u"preview/");
    CreateDirectory(out);
    doc->p_lastGen->SetFolder(out);
    POSITION pos = doc->lstElem.GetHeadPosition();
    while (pos && static_cast<cElem*>(doc->lstElem.GetAt(pos))->GetType() != TSTHEAD)
        doc->lstElem.GetNext(pos);
    doc->iPreview = 1;
    doc->iGenChap = 1;
    doc->iGenPage = 2;
    doc->posPreview = pos;
    EXPECT_EQ(1, RunGeneration(*doc, CString(), GenMode::Preview).result);
    doc->iPreview = 0;
    const CString picked = folder(u"golden-preview/");
    CreateDirectory(picked);
    ASSERT_TRUE(CopyFile(out + u"prvw.htm", picked + u"prvw.htm", FALSE));
    ExpectGoldenFolder(picked, u"test-preview");
}

// The scripts of every page of runs in each mode, with titles, answers,
// feedback, hints and parameters holding quotes, backslashes, "</script>"
// and the unpaired mark, parse.
TEST_F(TestSitesTest, EveryScriptParses)
{
    struct Case {
        Shape shape;
        GenMode mode;
    };
    const Case cases[] = {
        {{0, 0}, GenMode::Site}, {{1, 0}, GenMode::Site},      {{2, 0}, GenMode::Site},
        {{1, 3, true}, GenMode::Site}, {{0, 1}, GenMode::Site}, {{1, 2}, GenMode::Site},
        {{1, 4}, GenMode::Site}, {{0, 0}, GenMode::Printable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.shape.sst) + "/" + std::to_string(c.shape.report) +
                     (c.mode == GenMode::Printable ? " printable" : ""));
        Reset();
        Course(c.shape, kHostile);
        const CString site = Generate(c.mode);
        EXPECT_EQ("", ScriptFaults(site.ToUtf8(), folder(u"").ToUtf8()));
        // The unpaired source's mark in the grader's argument, written as
        // an escape any page encoding holds.
        if (c.shape.sst != 2 && c.mode == GenMode::Site) {
            EXPECT_TRUE(Has(Bytes(fs::path(site.ToUtf8()) / "tes01/01tes01z.htm"), "'B\\uFFFF'"));
        }
        boxes.Clear();
    }
}

// A run under a comma-decimal locale writes the same bytes: numbers in
// scripts, definition files and answer keys keep their points.
TEST_F(TestSitesTest, CommaDecimalLocaleGivesTheSameBytes)
{
    const auto run = [this](GenMode mode) {
        Reset();
        Course({1, 3, true});
        return Snapshot(Generate(mode).ToUtf8());
    };
    const auto plainSite = run(GenMode::Site);
    const auto plainPrint = run(GenMode::Printable);
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const std::locale savedGlobal;
    // locales-all, which scripts/install-deps.sh installs, provides it.
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, "de_DE.UTF-8")) << "the locale de_DE.UTF-8 is not installed";
    std::locale::global(std::locale("de_DE.UTF-8"));
    char decimal[8];
    std::snprintf(decimal, sizeof decimal, "%.1f", 1.5);
    const auto commaSite = run(GenMode::Site);
    const auto commaPrint = run(GenMode::Printable);
    std::locale::global(savedGlobal);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_STREQ("1,5", decimal);
    ASSERT_EQ(plainSite.size(), commaSite.size());
    for (const auto& [name, bytes] : plainSite) {
        const auto other = commaSite.find(name);
        ASSERT_NE(commaSite.end(), other) << name;
        EXPECT_TRUE(bytes == other->second) << name;
    }
    EXPECT_TRUE(plainPrint == commaPrint);
    EXPECT_TRUE(Has(plainSite.at("tes01/01tes01z.htm"), "setTimeout(\"TimeSub();\",90000)"));
}

// Neither the course password nor the report password reaches a page or a
// script of the site in any of its encodings; the server's own files keep
// them.
TEST_F(TestSitesTest, NoPageHoldsAPassword)
{
    const auto forms = [](const CString& text) {
        std::vector<std::string> bytes = {text.ToUtf8()};
        std::string latin;
        std::string wide;
        for (int i = 0; i < text.GetLength(); ++i) {
            const char16_t c = text[i];
            latin += static_cast<char>(c & 0xFF);
            wide += static_cast<char>(c & 0xFF);
            wide += static_cast<char>(c >> 8);
        }
        bytes.push_back(latin);
        bytes.push_back(wide);
        return bytes;
    };
    for (const TextEncoding encoding : {ENC_ANSI, ENC_UTF8, ENC_UNICODE}) {
        for (const int sst : {1, 2}) {
            SCOPED_TRACE(std::to_string(encoding) + " sst " + std::to_string(sst));
            Reset();
            Course({sst, 0, sst == 1, encoding});
            const fs::path root = CString(Generate()).ToUtf8();
            int pages = 0;
            for (const auto& [name, bytes] : Snapshot(root)) {
                if (name.rfind("test/", 0) == 0)
                    continue;
                pages += Has(name, ".htm") ? 1 : 0;
                for (const CString& secret : {CString(kCoursePassword), CString(kReportPassword)})
                    for (const std::string& form : forms(secret))
                        EXPECT_FALSE(Has(bytes, form)) << name;
            }
            EXPECT_GT(pages, 3);
            EXPECT_TRUE(Has(Bytes(root / "test/register.txt"), CString(kCoursePassword).ToUtf8()));
            const std::string list = Bytes(root / "test/LIFT-01.lst");
            EXPECT_TRUE(Has(list, forms(kReportPassword)[encoding == ENC_UNICODE ? 2 : encoding == ENC_ANSI ? 1 : 0]))
                << "the list's first line is in the site encoding";
            boxes.Clear();
        }
    }
}

// Test and course names become safe file names for the server; the test
// keeps its new name, and its definition file stays in test/.
TEST_F(TestSitesTest, ServerNamesMadeSafe)
{
    struct Case {
        const char16_t* name;
        const char* file;
    };
    const Case cases[] = {
        {u"my test.1", "my_test_1"},
        {u"../up/x", "___up_x"},
        {u"a\\b:c*d", "a_b_c_d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Reset();
        Course({2, 0});
        auto* parm = static_cast<cTstParm*>(nullptr);
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            cElem* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == TSTPARM)
                parm = static_cast<cTstParm*>(elem);
        }
        ASSERT_NE(nullptr, parm);
        parm->SetTestName(c.name);
        const fs::path root = CString(Generate()).ToUtf8();
        EXPECT_EQ(CString::FromUtf8(c.file), parm->GetTestName());
        EXPECT_TRUE(fs::exists(root / "test" / (std::string(c.file) + ".tst")));
        EXPECT_TRUE(Has(Bytes(root / "test/LIFT-01.lst"), std::string(c.file) + ".txt "));
        EXPECT_TRUE(Has(Bytes(root / "tes01/01tes01z.htm"),
                        "<input type=\"hidden\" name=\"lesson_id\" value=\"" + std::string(c.file) + "\"/>"));
        std::size_t definitions = 0;
        for (const auto& [name, bytes] : Snapshot(root))
            definitions += name.size() > 4 && name.compare(name.size() - 4, 4, ".tst") == 0 ? 1 : 0;
        EXPECT_EQ(1u, definitions);
        boxes.Clear();
    }
}

} // namespace
