// The certificate page (served and in frames, its marked regions, its files
// and its failures) and the instructions page (both templates, button
// words, link markers, picture names and the page counters).

#include "generator/PageScriptsKit.h"
#include "support/GoldenFiles.h"

#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cTxtList.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using scriptstest::Count;
using gentest::Has;

// A certificate template of the author's: every marker kind, sample text
// between the markers, a name in lower case and one the program does not
// know, a '<' that is only text, a tag over two lines.
const char kTemplate[] =
    "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<title>Certificate</title>\r\n</head>\r\n<body id=\"page\">\r\n"
    "<!--NV_INSTR0--><p>Only for the author</p><!--NV_INSTR1-->\r\n"
    "<h1><!--NV_TITLE0-->Sample title<!--NV_TITLE1--></h1>\r\n"
    "<p><!--NV_student_id0-->Name<!--NV_student_id1--> <!--NV_ACTION0-->did<!--NV_ACTION1--></p>\r\n"
    "<p><!--NV_COURSE_NAME_OR_TITLE0-->Course<!--NV_COURSE_NAME_OR_TITLE1--></p>\r\n"
    "<p><!--NV_SCORE_VALUE0-->90%<!--NV_SCORE_VALUE1--> <!--NV_DATE0-->today<!--NV_DATE1--></p>\r\n"
    "<p><!--NV_OTHER0-->fields<!--NV_OTHER1--> <!--NV_SEAL0-->kept<!--NV_SEAL1--></p>\r\n"
    "<p>1 < 2 <img src=\"seal.png\"\r\n alt=\"\"></p>\r\n</body>\r\n</html>\r\n";

class CertInstrPagesTest : public scriptstest::ScriptDocTest {
protected:
    void SetUp() override
    {
        ScriptDocTest::SetUp();
        saved = GetCurrentDirectory();
        CreateDirectory(folder(u"site"));
        SetCurrentDirectory(folder(u"site"));
        head = static_cast<cClassHead*>(CreateElem(CLASSHEAD));
        head->szCourseName = u" Safe \"lifting\" ";
        head->szTitle = u"<b>Lifting</b> at work";
        doc->lstElem.AddTail(head);
        doc->p_classHead = head;
        doc->szCourseName = u"LIFT-01";
        cert = static_cast<cCertif*>(CreateElem(CERTIF));
        cert->iLastTest = 1;
        doc->lstElem.AddTail(cert);
        doc->p_certif = cert;
        // One chapter whose title page is the instructions' next page.
        const POSITION chapter = doc->lstElem.AddTail(new cChapHead(u"Lifting", u"Lifting", u""));
        doc->posChap.SetAtGrow(0, chapter);
        doc->iChapCnt = 1;
        doc->gen.szChapFolder.Set(1, CTovrin1Doc::ChapterFolderName(u"Lifting", 1));
        doc->lstElem.AddTail(new cPageHead(u"Posture", u""));
    }
    void TearDown() override { SetCurrentDirectory(saved); }

    // The course's own certificate template, with a picture beside it.
    void CourseTemplate(const std::string& text)
    {
        const fs::path certFolder = fs::path(doc->szTempDir.ToUtf8()) / "cert";
        fs::create_directories(certFolder);
        std::ofstream(certFolder / "cert.htm", std::ios::binary) << text;
        std::ofstream(certFolder / "seal.png", std::ios::binary) << "PNG";
    }
    std::string Read(const char16_t* name) { return folder.ReadFile(CString(u"site/") + name); }

    CString saved;
    cClassHead* head = nullptr;
    cCertif* cert = nullptr;
};

TEST_F(CertInstrPagesTest, CertificateInFramesAndServed)
{
    CourseTemplate(kTemplate);
    struct Mode {
        const char16_t* golden;
        int sst;
    };
    for (const Mode mode : {Mode{u"cert-frames", 0}, Mode{u"cert-served", 1}}) {
        SCOPED_TRACE(mode.sst);
        boxes.Clear();
        doc->gen.iSst = mode.sst;
        EXPECT_EQ(0, doc->GenCert());
        EXPECT_EQ(0, boxes.Count());
        const std::string page = Read(u"cert/cert.htm");
        EXPECT_EQ("PNG", Read(u"cert/seal.png"));
        EXPECT_FALSE(fs::exists(fs::path(folder(u"site/cert").ToUtf8()) / "cert.htm.htm"));
        // The author's notes and sample texts are gone, an unknown region stays.
        for (const char* gone : {"Only for the author", "Sample title", ">Name<", ">did<", ">Course<", "90%", "today"})
            EXPECT_FALSE(Has(page, gone)) << gone;
        EXPECT_TRUE(Has(page, "<!--NV_SEAL0-->kept<!--NV_SEAL1-->"));
        EXPECT_TRUE(Has(page, "<!--NV_student_id0-->"));
        EXPECT_TRUE(Has(page, "1 < 2 <img src=\"seal.png\"\n alt=\"\">"));
        EXPECT_TRUE(Has(page, "class=\"cert\""));
        if (mode.sst) {
            EXPECT_FALSE(Has(page, "parent."));
            EXPECT_TRUE(Has(page, "fixture cert1.js"));
            EXPECT_TRUE(Has(page, "var course_name=\"Safe \\\"lifting\\\"\";"));
            EXPECT_TRUE(Has(page, "var Course_ID = 'LIFT-01';"));
            EXPECT_TRUE(Has(page, "var course_title=\"Lifting at work\";"));
            EXPECT_TRUE(Has(page, "GetRegFields();"));
        } else {
            EXPECT_TRUE(Has(page, "parent.checkScores()"));
            EXPECT_TRUE(Has(page, "parent.clearCookies();"));
            EXPECT_TRUE(Has(page, " <!--NV_OTHER0-->  <!--NV_OTHER1--> "));
            EXPECT_TRUE(Has(page, "document.write('%');"));
        }
        ExpectGoldenFolder(folder(u"site/cert/"), mode.golden);
    }
}

TEST_F(CertInstrPagesTest, CertificateRuleAndResultsByReporting)
{
    // A certificate that asks for a pass refuses an unearned one with its
    // alert text; a completion certificate never refuses. Results kept by
    // an LMS are never cleared by the page.
    CourseTemplate(kTemplate);
    const struct {
        int certMode;
        int reportMode;
        bool refuses;
        bool clears;
    } cases[] = {{0, 0, true, true}, {1, 0, false, true}, {0, 1, true, false}, {1, 2, false, false},
                 {0, 4, true, false}, {0, 3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.certMode * 10 + c.reportMode);
        doc->p_certif->iCertMode = c.certMode;
        doc->p_certif->szCertAlert = u"Pass the \"final\" test first.";
        doc->gen.iReportMode = c.reportMode;
        ASSERT_EQ(0, doc->GenCert());
        const std::string page = Read(u"cert/cert.htm");
        EXPECT_EQ(c.refuses, Has(page, "nvRefusal.textContent = \"Pass the \\\"final\\\" test first.\";"));
        EXPECT_EQ(c.refuses, Has(page, "var nvCertRefused = !(parent && parent.checkScores"));
        EXPECT_EQ(c.clears, Has(page, "parent.clearCookies();"));
        EXPECT_TRUE(Has(page, "prompt(parent.nameText, ' ') || '';"));
    }
}

TEST_F(CertInstrPagesTest, CertificateStyleLinkInDivLayout)
{
    doc->cssGen.iSheetMode = 1;
    doc->cssGen.szSheetName = u"nv.css";
    MakeSkeleton();
    CourseTemplate(kTemplate);
    EXPECT_EQ(0, doc->GenCert());
    std::string page = Read(u"cert/cert.htm");
    EXPECT_EQ(1, Count(page, "href=\"../nv.css\""));
    EXPECT_TRUE(Has(page, "var iChild = 1;"));
    EXPECT_LT(page.find("var iChild"), page.find("</head>"));
    // A template that links a sheet of its own gets none of ours.
    CourseTemplate("<html><head><link rel=\"stylesheet\" href=\"c.css\" type=\"text/css\"></head><body></body></html>");
    EXPECT_EQ(0, doc->GenCert());
    page = Read(u"cert/cert.htm");
    EXPECT_FALSE(Has(page, "nv.css"));
    EXPECT_TRUE(Has(page, "<body  class=\"cert\" "));
}

TEST_F(CertInstrPagesTest, CertificateFailures)
{
    // No template in the course: the program's default serves; without
    // that either, the page is left out with a message.
    const CString prog = doc->szProgDir;
    CreateDirectory(folder(u"bare"));
    doc->szProgDir = folder(u"bare") + u"/";
    EXPECT_EQ(0, doc->GenCert());
    doc->szProgDir = prog;
    ASSERT_EQ(1, boxes.Count());
    EXPECT_TRUE(boxes[0].text.Find(u"cert.htm") >= 0);
    EXPECT_FALSE(fs::exists(fs::path(folder(u"site/cert").ToUtf8()) / "cert.htm"));

    doc->szProgDir = scriptstest::StockProg();
    boxes.Clear();
    EXPECT_EQ(0, doc->GenCert());
    EXPECT_EQ(0, boxes.Count());
    EXPECT_TRUE(Has(Read(u"cert/cert.htm"), "parent.checkScores()"));
    EXPECT_TRUE(fs::exists(fs::path(folder(u"site/cert").ToUtf8()) / "certseal.png"));

    // A file in the folder's place.
    fs::remove_all(folder(u"site/cert").ToUtf8());
    folder.WriteFile(u"site/cert", "x");
    boxes.Clear();
    EXPECT_EQ(-1, doc->GenCert());
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ(CString(u"cert directory create failed"), boxes[0].text);

    doc->p_certif = nullptr;
    EXPECT_EQ(-1, doc->GenCert());
}

TEST_F(CertInstrPagesTest, ACertificateFileThatCannotBeCopiedIsNamedOnceAndFailsTheRun)
{
    CourseTemplate(kTemplate);
    // A folder where the picture beside the page goes.
    fs::create_directories(folder(u"site/cert/seal.png").ToUtf8());

    doc->GenCert();

    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"cert/seal.png")) << boxes[0].text.ToUtf8();
    EXPECT_EQ(1, doc->gen.iFailed);
    EXPECT_TRUE(fs::exists(fs::path(folder(u"site/cert").ToUtf8()) / "cert.htm"));
}

TEST_F(CertInstrPagesTest, InstructionsFromBothTemplates)
{
    struct Layout {
        const char16_t* golden;
        int sheet;
    };
    for (const Layout layout : {Layout{u"instr-table", 0}, Layout{u"instr-div", 1}}) {
        SCOPED_TRACE(layout.sheet);
        doc->cssGen.iSheetMode = layout.sheet;
        doc->gen.iFontMarkup = layout.sheet ? 0 : 1;
        doc->gen.page.header = CString(u"<p><img src=\"../graphics/h.png\" alt=\"\"></p>");
        MakeSkeleton();
        boxes.Clear();
        EXPECT_EQ(0, doc->GenInstr());
        EXPECT_EQ(0, boxes.Count());
        const std::string page = Read(u"instr.htm");
        // Without site texts every word comes from the resource module.
        for (const UINT id : {14449u, 14456u, 23911u, 14450u, 14451u, 4185u, 4188u, 4187u, 4195u, 4099u})
            EXPECT_TRUE(Has(page, gentest::Res(id).ToUtf8())) << id;
        EXPECT_FALSE(Has(page, "TELL"));
        EXPECT_TRUE(Has(page, "graphics/h.png"));
        EXPECT_FALSE(Has(page, "../graphics/"));
        // Two link markers: two pictures.
        EXPECT_TRUE(Has(page, "name=\"img2\""));
        EXPECT_TRUE(Has(page, "name=\"img3\""));
        EXPECT_TRUE(Has(page, "nextbtn0.png"));
        EXPECT_EQ(layout.sheet ? 1 : 0, Count(page, "<span id=\"fwdbtntop\">"));
        ExpectGoldenFolder(folder(u"site/"), layout.golden);
        fs::remove(fs::path(folder(u"site").ToUtf8()) / "instr.htm");
    }
}

TEST_F(CertInstrPagesTest, InstructionsWordsPicturesAndCounters)
{
    auto* texts = static_cast<cTxtList*>(CreateElem(TXTLIST));
    doc->lstElem.AddTail(texts);
    doc->p_txtList = texts;
    texts->remember = u"Keep&nbsp;place\r\n";
    // A customised next button: its pair's second picture follows it.
    doc->graphSetGen.iFrom[2] = cGraphSet::FROM_AUTHOR;
    doc->graphSetGen.szFile[2] = u"go.png";
    doc->graphSetGen.szFile[3] = u"go-on.png";
    doc->graphSetGen.szFile[1] = u"back-on.png";
    doc->gen.iPageTotal = 5;
    doc->gen.iItemTotal = 7;
    EXPECT_EQ(0, doc->GenInstr());
    EXPECT_EQ(0, doc->GenInstr());
    const std::string page = Read(u"instr.htm");
    EXPECT_TRUE(Has(page, "Keepplace"));
    EXPECT_TRUE(Has(page, "images/go.png"));
    EXPECT_FALSE(Has(page, "nextbtn0.png"));
    // The back button keeps its stock picture: its slot is not customised.
    EXPECT_TRUE(Has(page, "backbtn1.png"));
    // Counted once however often it is written; the first page leads back.
    EXPECT_EQ(6, doc->gen.iPageTotal);
    EXPECT_EQ(8, doc->gen.iItemTotal);
    EXPECT_EQ(1, doc->gen.iCoursePageNo);
    EXPECT_EQ(CString(u"../instr.htm"), doc->gen.szPrevLink);

    // Outside the sequence: no counting, no back link.
    texts->iInstrPage = 1;
    doc->gen.szPrevLink.Empty();
    EXPECT_EQ(0, doc->GenInstr());
    EXPECT_EQ(6, doc->gen.iPageTotal);
    EXPECT_EQ(0, doc->gen.iCoursePageNo);
    EXPECT_TRUE(doc->gen.szPrevLink.IsEmpty());
}

TEST_F(CertInstrPagesTest, InstructionsWithoutTemplate)
{
    doc->szProgDir = folder(u"empty/");
    EXPECT_EQ(-1, doc->GenInstr());
    ASSERT_EQ(1, boxes.Count());
    EXPECT_TRUE(boxes[0].text.Find(u"instruct.ht1") >= 0);
    EXPECT_FALSE(fs::exists(fs::path(folder(u"site").ToUtf8()) / "instr.htm"));
}

} // namespace
