// The course home page and the registration pages of server-side testing:
// golden files of the sample course in table and class layout, with the
// script file, and with registration (register, main2, reg2); a course
// title that holds a quote and "</script>"; the course password kept out
// of every page; the preview of the course head; the printable pass.

#include "LxrTestPaths.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "GenFixturePaths.h"

#include "document/CTovrin1Doc.h"
#include "document/LmsProfile.h"
#include "generator/GenerateCommand.h"
#include "model/elements/ElemType.h"
#include "model/elements/cCSS.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cElem.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTxtList.h"
#include "model/elements/cUsrList.h"
#include "model/html/PageSkeleton.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kPassword = "Forklift-7731";

using gentest::Bytes;

std::size_t CountNonOverlapping(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class HomePagesTest : public WithTestFolder {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override
    {
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(kSample)));
        doc->szProgDir = kProgDir;
    }

    // A course-wide element, placed right after the course head as the
    // project reader would find it.
    template <class T>
    T* AddSetting(T* elem)
    {
        POSITION pos = doc->lstElem.GetHeadPosition();
        while (pos && static_cast<cElem*>(doc->lstElem.GetAt(pos))->GetType() != CLASSHEAD)
            doc->lstElem.GetNext(pos);
        doc->lstElem.InsertAfter(pos, elem);
        return elem;
    }

    cClassHead* Head() const
    {
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            cElem* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == CLASSHEAD)
                return static_cast<cClassHead*>(elem);
        }
        return nullptr;
    }

    // The course given a generated style sheet in division layout.
    void ClassLayout()
    {
        cCSS* css = AddSetting(new cCSS);
        css->iSheetMode = 1;
        css->iLayout = 1;
        css->szSheetName = u"norvale.css";
        for (std::size_t part = 0; part < 8; ++part)
            css->szPart[part] = u"base";
        doc->p_css = css;
    }

    // Server-side testing with registration: a password, a student list
    // with a choice whose options end with a separator.
    void Registration()
    {
        cTestInfo* server = AddSetting(new cTestInfo);
        server->iServer = 1;
        server->iReportKind = 0;
        server->szScriptUrl = u"https://tests.example.invalid/cgi-bin/nvtest";
        doc->p_testInfo = server;
        cRegInfo* reg = AddSetting(new cRegInfo);
        reg->SetDefaults();
        reg->course_id = u"LIFT-01";
        reg->passwd = CString::FromUtf8(kPassword);
        reg->reg_txt = u"Register for the course";
        reg->last_txt = u"Last name";
        reg->first_txt = u"First name";
        reg->user_text = u"Staff number";
        reg->pass_txt = u"Course password";
        reg->cook_txt = u"Your browser keeps your place with a cookie.";
        reg->submit_txt = u"Sign \"me\" up";
        reg->next_txt = u"Next";
        doc->p_regInfo = reg;
        cUsrList* list = AddSetting(new cUsrList);
        list->iColCount = 2;
        list->szColName[0] = u"depot";
        list->szColTitle[0] = u"Depot";
        list->iColList[0] = 1;
        list->szColChoices[0] = u"North <b>yard</b>|\"South\" yard|";
        list->szColName[1] = u"shift";
        list->szColTitle[1] = u"Shift";
        doc->p_usrList = list;
    }

    // The sample's course-wide part alone, without chapters and back matter.
    void OpenChapterlessCourse()
    {
        const std::string sample = Bytes(kSample);
        const std::size_t firstChapter = sample.find("\n*ELE 102 ");
        ASSERT_NE(std::string::npos, firstChapter);
        folder.WriteFile(u"course/Course.lxt", sample.substr(0, firstChapter + 1));
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        ASSERT_TRUE(doc->OnOpenDocument(folder(u"course/Course.lxt")));
        doc->szProgDir = kProgDir;
    }

    // Generates the site into a folder of its own, ending with '/'.
    CString Generate(const char16_t* name)
    {
        const CString out = folder(name) + u"/";
        CreateDirectory(out);
        const GenOutcome outcome = RunGeneration(*doc, out, GenMode::Site);
        EXPECT_EQ(1, outcome.result);
        return out;
    }

    // Compares the named files of a site with the golden folder of a case.
    void ExpectGolden(const CString& site, const char16_t* caseName, std::initializer_list<const char*> files)
    {
        const fs::path picked = (folder(u"golden-") + caseName).ToUtf8();
        fs::create_directories(picked);
        for (const char* file : files) {
            const fs::path from = fs::path(site.ToUtf8()) / file;
            ASSERT_TRUE(fs::exists(from)) << file;
            fs::copy_file(from, picked / file, fs::copy_options::overwrite_existing);
        }
        ExpectGoldenFolder(CString::FromUtf8(picked.string() + "/"), caseName);
    }

    std::string Page(const CString& site, const char* file) const { return Bytes(fs::path(site.ToUtf8()) / file); }

    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
};

TEST_F(HomePagesTest, SampleCourseInTableLayout)
{
    const CString site = Generate(u"site");
    ExpectGolden(site, u"home-table", {"main.htm"});
    const std::string page = Page(site, "main.htm");
    // No registration without server-side testing; the button leads on.
    EXPECT_EQ(std::string::npos, page.find("<form"));
    EXPECT_NE(std::string::npos, page.find("<a href=\"instr.htm\" accesskey=\"N\" "));
    for (const char* file : {"register.htm", "main2.htm", "reg2.htm", "main.js"})
        EXPECT_FALSE(fs::exists(fs::path(site.ToUtf8()) / file)) << file;
}

TEST_F(HomePagesTest, SampleCourseInClassLayout)
{
    ClassLayout();
    const CString site = Generate(u"site");
    ExpectGolden(site, u"home-class", {"main.htm"});
    const std::string page = Page(site, "main.htm");
    EXPECT_NE(std::string::npos, page.find("<div class=\"coursetitle\">"));
    EXPECT_EQ(std::string::npos, page.find("<table"));
}

TEST_F(HomePagesTest, ScriptFileOfTheHomePage)
{
    // With no chapter the home page of the first walk is the final one,
    // and its scripts stay in main.js.
    OpenChapterlessCourse();
    // The publishing options come from the course head the document names.
    doc->p_classHead = Head();
    Head()->iSideJs = 1;
    const CString site = Generate(u"site");
    ExpectGolden(site, u"home-scriptfile", {"main.htm", "main.js"});
    const std::string page = Page(site, "main.htm");
    const std::string script = Page(site, "main.js");
    EXPECT_NE(std::string::npos, page.find("<script type=\"text/javascript\" src=\"main.js\"></script>"));
    EXPECT_EQ(std::string::npos, page.find("img2on"));
    EXPECT_NE(std::string::npos, script.find("img2on"));
    EXPECT_EQ(std::string::npos, script.find("<script"));
}

TEST_F(HomePagesTest, ScriptFileOfAnEarlierWriteIsDroppedByTheFinalHomePage)
{
    const CString site = Generate(u"site");
    const fs::path script = fs::path(site.ToUtf8()) / "main.js";
    const CString before = GetCurrentDirectory();
    ASSERT_TRUE(SetCurrentDirectory(site));
    // The end of the first walk, while script parts go to files.
    doc->iSideJs = 1;
    doc->gen.page.iSideJs = 1;
    EXPECT_EQ(0, doc->GenMain(Head(), CString()));
    const bool written = fs::exists(script);
    // The first chapter head, after the side bar has ended the script files.
    doc->iSideJs = 0;
    doc->gen.page.iSideJs = 0;
    EXPECT_EQ(0, doc->GenMain(Head(), CString()));
    SetCurrentDirectory(before);
    EXPECT_TRUE(written);
    EXPECT_FALSE(fs::exists(script));
    const std::string page = Page(site, "main.htm");
    EXPECT_EQ(std::string::npos, page.find("src=\"main.js\""));
    EXPECT_NE(std::string::npos, page.find("img2on"));
}

TEST_F(HomePagesTest, RegistrationPagesOfServerSideTesting)
{
    ClassLayout();
    Registration();
    const CString site = Generate(u"site");
    ExpectGolden(site, u"home-register", {"main.htm", "register.htm", "main2.htm", "reg2.htm"});

    struct Case {
        const char* file;
        const char* formTag;
        bool visibleFields;
        const char* next;
    };
    const Case cases[] = {
        {"main.htm", "method=\"post\" >", true, "instr.htm"},
        {"register.htm", "method=\"post\">", true, "index2.htm"},
        {"main2.htm", "method=\"post\" >", false, "instr.htm"},
        {"reg2.htm", "method=\"post\" >", true, "main2.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string page = Page(site, c.file);
        EXPECT_EQ(1u, CountNonOverlapping(page, "<form name=\"test\" action=\"https://tests.example.invalid/cgi-bin/nvtest\""));
        EXPECT_NE(std::string::npos, page.find(c.formTag));
        EXPECT_NE(std::string::npos, page.find(std::string("name=\"next_file\" value=\"") + c.next + "\""));
        EXPECT_NE(std::string::npos, page.find("name=\"css1\"  value=\"$uponenorvale.css\""));
        EXPECT_EQ(c.visibleFields, page.find("id=\"last_name\"") != std::string::npos);
        EXPECT_EQ(c.visibleFields, page.find("type=\"password\"") != std::string::npos);
        EXPECT_EQ(std::string::npos, page.find(kPassword));
    }
    // The list column: the empty choice first, then exactly the two options.
    const std::string reg = Page(site, "register.htm");
    EXPECT_NE(std::string::npos, reg.find("<option value=\"\" selected=\"selected\"></option>\n"
                                          "<option value=\"North yard\">North <b>yard</b></option>\n"
                                          "<option value=\"'South' yard\">\"South\" yard</option>\n"
                                          "</select>"));
    EXPECT_NE(std::string::npos, reg.find("value=\"Sign &quot;me&quot; up\""));
    EXPECT_NE(std::string::npos, reg.find("class=\"main register\""));

    // No page or script of the site holds the course password; only the
    // test server's own folder does, in register.txt.
    for (const auto& entry : fs::recursive_directory_iterator(site.ToUtf8())) {
        const bool serverFile = fs::relative(entry.path(), site.ToUtf8()).string().rfind("test/", 0) == 0;
        if (entry.is_regular_file() && !serverFile) {
            EXPECT_EQ(std::string::npos, Bytes(entry.path()).find(kPassword)) << entry.path();
        }
    }
}

TEST_F(HomePagesTest, ServerTestNextIsRequestedThroughTheForm)
{
    // A tests-only course whose chapters have no title pages, graded by the
    // server, without the instructions page: the home page leads straight
    // to the course's test.
    Registration();
    doc->p_testInfo->iServer = 2;
    Head()->iTestCourse = 1;
    doc->p_classHead = Head();
    cTxtList* texts = AddSetting(new cTxtList);
    texts->SetDefaults();
    texts->iInstrPage = 1;
    doc->p_txtList = texts;
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
        if (elem->GetType() == CHAPHEAD)
            static_cast<cChapHead*>(elem)->iNoTitlePage = 1;
        if (elem->GetType() == TSTHEAD) {
            static_cast<cTstHead*>(elem)->iPlacement = 1;
            auto* parm = new cTstParm;
            parm->SetTestName(u"final.check");
            doc->lstElem.InsertAfter(here, parm);
        }
    }
    const CString site = Generate(u"site");

    const std::string home = Page(site, "main.htm");
    EXPECT_EQ(std::string::npos, home.find("<a href=\"final_check\""));
    // The request stands on a link, which Enter follows as a click does.
    EXPECT_NE(std::string::npos,
              home.find("Click <a href=\"#\" onClick=\"document.test.action.value='gentest';"
                        "document.test.lesson_id.value='final_check';document.test.submit();return false;\" "
                        "accesskey=\"N\"  onMouseOver=\"imgOn('img2')\"  onMouseOut=\"imgOff('img2')\" >"
                        "<img src=\"images/nextbtn0.png\" name=\"img2\" alt=\"Next\"  title=\"Next\"  "));
    EXPECT_NE(std::string::npos, home.find("<input type=\"hidden\" name=\"lesson_id\"/>"));
    // The pages script gets no next page to follow.
    EXPECT_NE(std::string::npos, home.find("var next = \"\", nextSst = true;"));

    // main2 asks the server for the test at once.
    const std::string home2 = Page(site, "main2.htm");
    EXPECT_NE(std::string::npos, home2.find("<input type=\"hidden\" name=\"action\" value=\"gentest\"/>"));
    EXPECT_NE(std::string::npos, home2.find("document.test.lesson_id.value='final_check';document.test.submit();</script>"));
    EXPECT_EQ(std::string::npos, home.find("document.test.submit();</script>"));
}

TEST_F(HomePagesTest, CourseWithoutPasswordAsksForNone)
{
    Registration();
    doc->p_regInfo->passwd.Empty();
    const CString site = Generate(u"site");
    for (const char* file : {"main.htm", "register.htm", "reg2.htm"}) {
        const std::string page = Page(site, file);
        EXPECT_EQ(std::string::npos, page.find("type=\"password\"")) << file;
        EXPECT_NE(std::string::npos, page.find("<input type=\"hidden\" name=\"au_password\"/>")) << file;
    }
}

TEST_F(HomePagesTest, CertificateThatEndsTheCourse)
{
    // Nothing between the home page and the end of the course: the
    // continue button leads to the certificate, and the page can tell the
    // learner it is not earned yet.
    OpenChapterlessCourse();
    cTxtList* texts = AddSetting(new cTxtList);
    texts->SetDefaults();
    texts->iInstrPage = 1;
    doc->p_txtList = texts;
    cCertif* certif = AddSetting(new cCertif);
    certif->iLastTest = 1;
    certif->iCertMode = 1;
    certif->szCertAlert = u"Pass \"all\" tests first </script>";
    doc->p_certif = certif;
    const CString site = Generate(u"site");
    const std::string page = Page(site, "main.htm");
    EXPECT_NE(std::string::npos, page.find("var cert = \"cert/cert.htm\"; \n"
                                           "      alert('Pass \\\"all\\\" tests first <\\/script>'); \n"
                                           "var next = \"cert/cert.htm\"; \n"));
    EXPECT_NE(std::string::npos, page.find("<a href=\"cert/cert.htm\" accesskey=\"N\" "));
    EXPECT_LT(page.find("/* fixture test3.js */"), page.find("</head>"));
}

TEST_F(HomePagesTest, HomeTemplateOfTheLearningManagementProfile)
{
    const CString site = Generate(u"site");
    cTestInfo* server = AddSetting(new cTestInfo);
    server->szScriptUrl = u"https://tests.example.invalid/post?to=\"lms\"";
    doc->p_testInfo = server;
    doc->gen.iReportMode = 3;
    doc->lmsProf.szLmsFile[kLmsMainTemplate] = u"homemain.htm";
    const CString before = GetCurrentDirectory();
    ASSERT_TRUE(SetCurrentDirectory(site));
    EXPECT_EQ(0, doc->GenMain(Head(), CString()));
    const std::string page = Page(site, "main.htm");
    EXPECT_NE(std::string::npos,
              page.find("<div class=\"lmshome\">\n<script type=\"text/javascript\">var post = "
                        "\"https://tests.example.invalid/post?to=\\\"lms\\\"\"; var leave = \"end.htm\";</script>\n"
                        "<p>fixture home include</p>\n</div>\n"));
    EXPECT_NE(std::string::npos, page.find("var lesson_location = \"main.htm\";\n"));

    // A profile file that is missing is named, and the page is written.
    boxes.Clear();
    doc->lmsProf.szLmsFile[kLmsMainTemplate] = u"gone.htm";
    EXPECT_EQ(0, doc->GenMain(Head(), CString()));
    SetCurrentDirectory(before);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"lms/gone.htm"));
    EXPECT_NE(std::string::npos, Page(site, "main.htm").find("</html>"));
}

TEST_F(HomePagesTest, TitleWithQuoteAndScriptEndBreaksNothing)
{
    Head()->szCourseName = u"Lifting \"safely\" </script><b>now</b>";
    const CString site = Generate(u"site");
    const std::string page = Page(site, "main.htm");
    EXPECT_NE(std::string::npos, page.find("<title>Lifting \"safely\" now</title>"));
    // The heading is the author's HTML, as written.
    EXPECT_NE(std::string::npos, page.find("<i>Lifting \"safely\" </script><b>now</b></i>"));
    // Every script element still ends where the page means it to: the
    // title's "</script>" stands in no script.
    std::size_t at = 0;
    while ((at = page.find("<script", at)) != std::string::npos) {
        const std::size_t end = page.find("</script>", at);
        ASSERT_NE(std::string::npos, end);
        EXPECT_EQ(std::string::npos, page.substr(at, end - at).find("safely")) << page.substr(at, end - at);
        at = end;
    }
}

TEST_F(HomePagesTest, PreviewOfTheCourseHead)
{
    Registration();
    const CString out = folder(u"preview") + u"/";
    CreateDirectory(out);
    cLastGen* last = AddSetting(new cLastGen);
    last->SetFolder(out);
    doc->p_lastGen = last;
    Head()->szCourseName = u"Safe Lifting";
    POSITION pos = doc->lstElem.GetHeadPosition();
    while (pos && static_cast<cElem*>(doc->lstElem.GetAt(pos))->GetType() != CLASSHEAD)
        doc->lstElem.GetNext(pos);
    ASSERT_NE(nullptr, pos);
    doc->iPreview = 1;
    doc->posPreview = pos;
    const GenOutcome outcome = RunGeneration(*doc, CString(), GenMode::Preview);
    doc->iPreview = 0;
    EXPECT_EQ(1, outcome.result);
    const std::string page = Bytes(fs::path(out.ToUtf8()) / "prvw.htm");
    EXPECT_NE(std::string::npos, page.find("<title>Safe Lifting</title>"));
    // A preview shows the home page alone: no registration form, no other
    // page, even for a course with server-side testing.
    EXPECT_EQ(std::string::npos, page.find("<form"));
    for (const char* file : {"main.htm", "register.htm", "main2.htm", "reg2.htm"})
        EXPECT_FALSE(fs::exists(fs::path(out.ToUtf8()) / file)) << file;
}

TEST_F(HomePagesTest, PrintablePassWritesIntoThePrintableDocument)
{
    const CString out = folder(u"print") + u"/";
    CreateDirectory(out);
    const CString before = GetCurrentDirectory();
    ASSERT_TRUE(SetCurrentDirectory(out));
    folder.WriteFile(u"print/print2.tmp", "<ul><li>Lifting</li></ul>\r\n<ul><li>Carrying</li></ul>\r\n");
    doc->iPrint = 1;
    doc->gen = GenRunState();
    doc->PreparePageSkeleton();
    doc->gen.fpPrint = std::fopen("print.htm", "wb");
    ASSERT_NE(nullptr, doc->gen.fpPrint);
    EXPECT_EQ(0, doc->GenMain(Head(), CString()));
    // The run's call at the first chapter head adds nothing.
    doc->iGenChap = 1;
    EXPECT_EQ(0, doc->GenMain(Head(), CString()));
    doc->iGenChap = 0;
    std::fclose(doc->gen.fpPrint);
    doc->gen.fpPrint = nullptr;
    doc->iPrint = 0;
    SetCurrentDirectory(before);
    const std::string page = Bytes(fs::path(out.ToUtf8()) / "print.htm");
    EXPECT_EQ(1u, CountNonOverlapping(page, "<a name=\"main\"></a>"));
    EXPECT_NE(std::string::npos, page.find("class=\"print\""));
    EXPECT_NE(std::string::npos, page.find("<ul><li>Lifting</li></ul> \n<ul><li>Carrying</li></ul> \n"));
    EXPECT_EQ(std::string::npos, page.find("img2"));
    EXPECT_EQ(std::string::npos, page.find("</body>"));
    EXPECT_FALSE(fs::exists(fs::path(out.ToUtf8()) / "main.htm"));

    // Without the contents the printable pass fails with the file's name.
    fs::remove(fs::path(out.ToUtf8()) / "print2.tmp");
    ASSERT_TRUE(SetCurrentDirectory(out));
    doc->iPrint = 1;
    doc->gen = GenRunState();
    doc->PreparePageSkeleton();
    doc->gen.fpPrint = std::fopen("print.htm", "wb");
    boxes.Clear();
    EXPECT_EQ(-1, doc->GenMain(Head(), CString()));
    std::fclose(doc->gen.fpPrint);
    doc->gen.fpPrint = nullptr;
    doc->iPrint = 0;
    SetCurrentDirectory(before);
    bool named = false;
    for (const MessageBoxRecorder::Box& box : boxes.Boxes())
        named = named || box.text.Find(u"print2.tmp") >= 0;
    EXPECT_TRUE(named);
}

TEST_F(HomePagesTest, UnwritablePageFailsTheRun)
{
    const CString site = folder(u"site") + u"/";
    CreateDirectory(site);
    // A folder where the home page would go.
    CreateDirectory(site + u"main.htm");
    const GenOutcome outcome = RunGeneration(*doc, site, GenMode::Site);
    EXPECT_EQ(-1, outcome.result);
    bool named = false;
    for (const MessageBoxRecorder::Box& box : boxes.Boxes())
        named = named || box.text.Find(u"main.htm") >= 0;
    EXPECT_TRUE(named);
}

} // namespace
