// Chapter title pages and the course map: golden files of the sample
// course in table layout, in class layout with numbers and a title-page
// figure, and in a printable run; the chapter shapes that change the lists
// and links (title page outside the sequence, no page list, hidden chapter,
// unnumbered chapter, hidden page, outside drill-down); the certificate at
// the end of the course; a chapter preview; a course that starts on its
// map; a title-page sound copied beside the page; a title page whose
// writing fails midway.

#include "LxrTestPaths.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "GenFixturePaths.h"

#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "generator/GenerateCommand.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cCSS.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cElem.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTxtList.h"
#include "model/html/PageSkeleton.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using gentest::Bytes;
using gentest::Has;

class ChapterTitleTest : public WithTestFolder {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override
    {
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(kSample)));
        doc->szProgDir = kProgDir;
    }

    // A course-wide element right after the course head.
    template <class T>
    T* AddSetting(T* elem)
    {
        POSITION pos = doc->lstElem.GetHeadPosition();
        while (pos && static_cast<cElem*>(doc->lstElem.GetAt(pos))->GetType() != CLASSHEAD)
            doc->lstElem.GetNext(pos);
        doc->lstElem.InsertAfter(pos, elem);
        return elem;
    }

    cChapHead* Chapter(int index) const
    {
        return static_cast<cChapHead*>(doc->lstElem.GetAt(doc->posChap.GetAt(index)));
    }

    // An element right after a chapter's head, before its first page.
    template <class T>
    T* AfterChapterHead(int index, T* elem)
    {
        doc->lstElem.InsertAfter(doc->posChap.GetAt(index), elem);
        return elem;
    }

    // The element of a kind that follows the n-th page head (from 0) of the course.
    POSITION NthPage(int n) const
    {
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            const POSITION here = pos;
            if (static_cast<cElem*>(doc->lstElem.GetNext(pos))->GetType() == PAGEHEAD && n-- == 0)
                return here;
        }
        return nullptr;
    }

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

    void Numbering()
    {
        if (!doc->p_lastGen)
            doc->p_lastGen = AddSetting(new cLastGen);
        doc->p_lastGen->iTextNumbers = 1;
    }

    void ListActivities()
    {
        if (!doc->p_graphSet) {
            doc->p_graphSet = AddSetting(static_cast<cGraphSet*>(CreateElem(GRAPHSET)));
            doc->p_graphSet->SetDefaultNames();
        }
        doc->p_graphSet->iOpt[6] = 1;
    }

    CString Generate(const char16_t* name, int expected = 1)
    {
        const CString out = folder(name) + u"/";
        CreateDirectory(out);
        const GenOutcome outcome = RunGeneration(*doc, out, GenMode::Site);
        EXPECT_EQ(expected, outcome.result);
        return out;
    }

    // The title pages of every chapter and the map, compared with a case.
    void ExpectGolden(const CString& site, const char16_t* caseName)
    {
        const fs::path picked = (folder(u"golden-") + caseName).ToUtf8();
        fs::create_directories(picked);
        std::vector<std::string> files = {"map.htm"};
        for (int chapter = 1; chapter <= doc->iChapCnt; ++chapter) {
            const std::string dir = doc->gen.szChapFolder.Get(chapter).ToUtf8();
            files.push_back(dir + "/00" + dir + ".htm");
        }
        for (const std::string& file : files) {
            const fs::path from = fs::path(site.ToUtf8()) / file;
            ASSERT_TRUE(fs::exists(from)) << file;
            fs::create_directories((picked / file).parent_path());
            fs::copy_file(from, picked / file, fs::copy_options::overwrite_existing);
        }
        ExpectGoldenFolder(CString::FromUtf8(picked.string() + "/"), caseName);
    }

    std::string Page(const CString& site, const std::string& file) const
    {
        return Bytes(fs::path(site.ToUtf8()) / file);
    }
    std::string TitlePage(const CString& site, int chapter) const
    {
        const std::string dir = doc->gen.szChapFolder.Get(chapter).ToUtf8();
        return Page(site, dir + "/00" + dir + ".htm");
    }

    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
};

TEST_F(ChapterTitleTest, SampleCourseInTableLayout)
{
    const CString site = Generate(u"site");
    ExpectGolden(site, u"chaptitle-table");
    const std::string map = Page(site, "map.htm");
    // Every chapter's entry with its pages, in order; a chapter of tests
    // only and one whose title page stands outside the sequence have
    // other entries.
    for (int chapter = 1; chapter <= doc->iChapCnt; ++chapter) {
        if (Chapter(chapter - 1)->iTestChap || Chapter(chapter - 1)->iNoTitlePage)
            continue;
        const std::string dir = doc->gen.szChapFolder.Get(chapter).ToUtf8();
        EXPECT_TRUE(Has(map, "<a href=\"" + dir + "/00" + dir + ".htm\">")) << chapter;
        EXPECT_TRUE(Has(map, "<a HREF=\"" + dir + "/01" + dir + ".htm\">")) << chapter;
    }
    // The second chapter's back button leads to the page before it, the
    // first chapter's last content page; the first leads back to the
    // instructions page.
    EXPECT_TRUE(Has(TitlePage(site, 2), "<a href=\"../why01/02why01.htm\" "));
    EXPECT_TRUE(Has(TitlePage(site, 1), "<a href=\"../instr.htm\" "));
    EXPECT_TRUE(Has(TitlePage(site, 1), "accesskey=\"N\" ><img src=\"../images/nextbtn0.png\" name=\"img2\""));
}

TEST_F(ChapterTitleTest, SampleCourseInClassLayoutWithNumbers)
{
    ClassLayout();
    Numbering();
    ListActivities();
    cFigure* figure = AfterChapterHead(1, new cFigure);
    figure->iAlign = 1;
    figure->szFile = u"crane.png";
    const CString site = Generate(u"site");
    ExpectGolden(site, u"chaptitle-class");
    const std::string second = TitlePage(site, 2);
    EXPECT_TRUE(Has(second, "<span class=\"titlenum\">2.</span>"));
    EXPECT_TRUE(Has(second, "<div class=\"graphicright\">"));
    EXPECT_EQ(std::string::npos, second.find("<table border="));
    // Activities under their pages, in both lists.
    const std::string map = Page(site, "map.htm");
    EXPECT_TRUE(Has(map, "<ol class=\"toc1\">"));
    EXPECT_TRUE(Has(second, "<ol class=\"toc1\">"));
}

TEST_F(ChapterTitleTest, ChapterShapes)
{
    ListActivities();
    // Chapter 1: title page outside the sequence. Chapter 2: no page list,
    // unnumbered, its first page hidden, an outside drill-down. Chapter 3:
    // hidden from the contents.
    Chapter(0)->iNoTitlePage = 1;
    Chapter(1)->iNoPageList = 1;
    Chapter(1)->iNoChapNum = 1;
    auto* hidePage = new cHead;
    hidePage->iOption2 = 1;
    doc->lstElem.InsertAfter(NthPage(2), hidePage);
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
        cElem* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
        if (elem->GetType() == DDHEAD) {
            auto* dd = static_cast<cDDHead*>(elem);
            dd->iOption1 = 1;
            dd->szUrl = u"https://example.invalid/cranes?a=1&b=2";
            dd->szLabel = u"Crane makers";
        }
    }
    auto* hideChapter = AfterChapterHead(2, new cHead);
    hideChapter->iOption2 = 1;
    Numbering();
    const CString site = Generate(u"site");
    const std::string map = Page(site, "map.htm");
    const std::string dir1 = doc->gen.szChapFolder.Get(1).ToUtf8();
    const std::string dir2 = doc->gen.szChapFolder.Get(2).ToUtf8();
    const std::string dir3 = doc->gen.szChapFolder.Get(3).ToUtf8();

    // Outside the sequence the map leads to the chapter's first page.
    EXPECT_TRUE(Has(map, "<H2><I><a href=\"" + dir1 + "/01" + dir1 + ".htm\">1. "));
    EXPECT_FALSE(Has(map, "<a href=\"" + dir1 + "/00" + dir1 + ".htm\">"));
    // Chapter 2 keeps its number 2 after chapter 1; being unnumbered it
    // shows none, and its hidden page is in neither list.
    EXPECT_TRUE(Has(map, "<a href=\"" + dir2 + "/00" + dir2 + ".htm\">"));
    EXPECT_FALSE(Has(map, "<a HREF=\"" + dir2 + "/01" + dir2 + ".htm\">"));
    EXPECT_TRUE(Has(map, "<a HREF=\"" + dir2 + "/02" + dir2 + ".htm\">2 "));
    // The outside drill-down keeps its address, escaped, on the map.
    EXPECT_TRUE(Has(map, "<a href=\"https://example.invalid/cranes?a=1&amp;b=2\" >")) << map;
    EXPECT_TRUE(Has(map, "Crane makers</a>"));
    // A hidden chapter has no entry, but its title page is written.
    EXPECT_FALSE(Has(map, dir3 + "/"));
    EXPECT_TRUE(fs::exists(fs::path(site.ToUtf8()) / dir3 / ("00" + dir3 + ".htm")));

    // Without a page list the title page lists nothing.
    const std::string second = TitlePage(site, 2);
    EXPECT_FALSE(Has(second, "<tr>\n<td valign=\"top\" nowrap=\"nowrap\">"));
    EXPECT_TRUE(Has(TitlePage(site, 1), "<tr>\n<td valign=\"top\" nowrap=\"nowrap\">1.\n"));
}

TEST_F(ChapterTitleTest, CertificateAtTheEndOfTheCourse)
{
    cCertif* certif = AddSetting(new cCertif);
    certif->iLastTest = 1;
    certif->iCertMode = 1;
    certif->szCertAlert = u"Pass \"all\" tests </script>";
    doc->p_certif = certif;
    cTxtList* texts = AddSetting(new cTxtList);
    texts->SetDefaults();
    doc->p_txtList = texts;
    // The last chapter's pages go: the next link of its title page is the
    // certificate.
    POSITION pos = doc->posChap.GetAt(doc->iChapCnt - 1);
    doc->lstElem.GetNext(pos);
    while (pos) {
        const POSITION here = pos;
        doc->lstElem.GetNext(pos);
        delete static_cast<cElem*>(doc->lstElem.GetAt(here));
        doc->lstElem.RemoveAt(here);
    }
    const CString site = Generate(u"site");
    const std::string last = TitlePage(site, doc->iChapCnt);
    EXPECT_TRUE(Has(last, "var cert = \"../cert/cert.htm\"; \n      alert('Pass \\\"all\\\" tests <\\/script>'); \n"
                          "var next = \"../cert/cert.htm\"; \n"));
    EXPECT_TRUE(Has(last, "<a href=\"../cert/cert.htm\" "));
    EXPECT_TRUE(Has(last, "onClick=\"nextPage(); return false;\""));
    EXPECT_LT(last.find("/* fixture test3.js */"), last.find("</head>"));
}

// With the course's own server grading, a title page followed by a server
// test carries the hidden request form, and its next buttons submit it.
TEST_F(ChapterTitleTest, TitlePageBeforeAServerTestRequestsIt)
{
    auto* info = AddSetting(new cTestInfo);
    info->iServer = 2;
    info->szScriptUrl = u"https://tests.example.invalid/cgi-bin/nvtest";
    doc->p_testInfo = info;
    // The last chapter keeps only its test, in the page sequence and named
    // for the server.
    POSITION pos = doc->posChap.GetAt(doc->iChapCnt - 1);
    doc->lstElem.GetNext(pos);
    while (pos && static_cast<cElem*>(doc->lstElem.GetAt(pos))->GetType() != TSTHEAD) {
        const POSITION here = pos;
        doc->lstElem.GetNext(pos);
        delete static_cast<cElem*>(doc->lstElem.GetAt(here));
        doc->lstElem.RemoveAt(here);
    }
    ASSERT_NE(nullptr, pos);
    static_cast<cTstHead*>(doc->lstElem.GetAt(pos))->iPlacement = 1;
    auto* parm = static_cast<cTstParm*>(CreateElem(TSTPARM));
    parm->SetTestName(u"final");
    doc->lstElem.InsertAfter(pos, parm);

    const CString site = Generate(u"site");
    const std::string last = TitlePage(site, doc->iChapCnt);
    EXPECT_TRUE(Has(last, "<form name=\"test\" action=\"https://tests.example.invalid/cgi-bin/nvtest\" method=\"post\">"));
    EXPECT_TRUE(Has(last, "name=\"lesson_id\" value=\"final\""));
    const std::string submit = "document.test.lesson_id.value='final';document.test.action.value='gentest';"
                               "document.test.submit();return false;";
    const std::size_t form = last.find("<form name=\"test\"");
    const std::size_t button = last.find(submit);
    ASSERT_NE(std::string::npos, button) << "the next button submits the request";
    EXPECT_LT(form, button);
    // Earlier title pages lead on to ordinary pages and carry no form.
    EXPECT_FALSE(Has(TitlePage(site, 1), "<form name=\"test\""));
}

TEST_F(ChapterTitleTest, CourseThatStartsOnItsMap)
{
    ClassLayout();
    cTxtList* texts = AddSetting(new cTxtList);
    texts->SetDefaults();
    texts->iTxtFlags = 4;
    doc->p_txtList = texts;
    const CString site = Generate(u"site");
    const std::string map = Page(site, "map.htm");
    EXPECT_TRUE(Has(map, "<div class=\"coursetitle\"><div class=\"txtblk\">"));
    EXPECT_TRUE(Has(map, "<div id=\"summarydiv\" tabindex=\"0\"><div id=\"summaryspan\">"));
    EXPECT_FALSE(Has(map, "<div class=\"titleline\">"));
    // The course starts there: the first title page has no back button.
    EXPECT_EQ(u"map.htm", doc->gen.szStartPage);
    EXPECT_TRUE(Has(map, "<ol class=\"toc\">"));
}

TEST_F(ChapterTitleTest, PrintableRunWritesTitlePagesIntoTheDocument)
{
    ListActivities();
    const CString out = folder(u"print") + u"/";
    CreateDirectory(out);
    const CString before = GetCurrentDirectory();
    ASSERT_TRUE(SetCurrentDirectory(out));
    doc->iPrint = 1;
    doc->gen = GenRunState();
    doc->PreparePageSkeleton();
    ASSERT_EQ(0, doc->GenPrintToc());
    doc->gen.fpPrint = std::fopen("print.htm", "wb");
    ASSERT_NE(nullptr, doc->gen.fpPrint);
    for (int chapter = 0; chapter < doc->iChapCnt; ++chapter) {
        doc->gen.posGen = doc->posChap.GetAt(chapter);
        EXPECT_EQ(1, doc->GenChap());
    }
    std::fclose(doc->gen.fpPrint);
    doc->gen.fpPrint = nullptr;
    doc->iPrint = 0;
    fs::remove(fs::path(out.ToUtf8()) / "print2.tmp");
    SetCurrentDirectory(before);

    const fs::path picked = folder(u"golden-print").ToUtf8();
    fs::create_directories(picked);
    fs::copy_file(fs::path(out.ToUtf8()) / "print.htm", picked / "print.htm");
    ExpectGoldenFolder(CString::FromUtf8(picked.string() + "/"), u"chaptitle-print");
    const std::string page = Bytes(picked / "print.htm");
    EXPECT_TRUE(Has(page, "<div class=\"chapter\">\n<a name=\"00" + doc->gen.szChapFolder.Get(1).ToUtf8() + "\"></a>"));
    EXPECT_FALSE(Has(page, "<head"));
    EXPECT_FALSE(Has(page, "img1"));
    EXPECT_FALSE(Has(page, "<a href="));
    // No map, no chapter folder in a printable run.
    EXPECT_FALSE(fs::exists(fs::path(out.ToUtf8()) / "map.htm"));
}

TEST_F(ChapterTitleTest, ChapterPreviewLinksNowhere)
{
    const CString out = folder(u"preview") + u"/";
    CreateDirectory(out);
    if (!doc->p_lastGen)
        doc->p_lastGen = AddSetting(new cLastGen);
    doc->p_lastGen->SetFolder(out);
    doc->iPreview = 1;
    doc->iGenChap = 2;
    doc->posPreview = doc->posChap.GetAt(1);
    const GenOutcome outcome = RunGeneration(*doc, CString(), GenMode::Preview);
    doc->iPreview = 0;
    EXPECT_EQ(1, outcome.result);
    const std::string page = Bytes(fs::path(out.ToUtf8()) / "prvw.htm");
    EXPECT_TRUE(Has(page, "<title>"));
    EXPECT_TRUE(Has(page, "<a href=\"#\">"));
    EXPECT_TRUE(Has(page, "var next = \"#\""));
    EXPECT_FALSE(fs::exists(fs::path(out.ToUtf8()) / "map.htm"));
}

TEST_F(ChapterTitleTest, TitlePageSoundCopiedBesideThePage)
{
    struct Case {
        const char16_t* file;
        bool copied;
    };
    const Case cases[] = {
        {u"drill.mp3", true},
        {u"sounds/drill.mp3", true},
        {u"../drill.mp3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.file).ToUtf8());
        TearDown();
        SetUp();
        boxes.Clear();
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            cElem* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == CLASSHEAD)
                static_cast<cClassHead*>(elem)->iCopyToChapters = 1;
        }
        CreateDirectory(doc->szTempDir + u"sounds");
        for (const char16_t* name : {u"drill.mp3", u"sounds/drill.mp3"})
            std::ofstream((doc->szTempDir + name).ToUtf8(), std::ios::binary) << "ID3";
        auto* sound = AfterChapterHead(0, static_cast<cAudio*>(CreateElem(AUDIO)));
        sound->iKind = 1;
        sound->szFile = c.file;
        const CString site = Generate(u"site");
        const std::string dir = doc->gen.szChapFolder.Get(1).ToUtf8();
        const std::string page = TitlePage(site, 1);
        EXPECT_EQ(c.copied, fs::exists(fs::path(site.ToUtf8()) / dir / "drill.mp3"));
        EXPECT_TRUE(Has(page, "<bgsound id=\"sndx\"><embed hidden=\"true\" name=\"sound0\" ShowControls=\"1\" "
                              "style=\"display:none\" src=\"drill.mp3\" autostart=\"false\""));
        CString message;
        message.Format(gentest::Res(14501), CString::FromUtf8(dir) + u"/drill.mp3");
        bool named = false;
        for (const MessageBoxRecorder::Box& box : boxes.Boxes())
            named = named || box.text == message;
        EXPECT_EQ(!c.copied, named);
        // Nothing is written outside the chapter folder.
        EXPECT_FALSE(fs::exists(fs::path(site.ToUtf8()) / "drill.mp3"));
        DeleteTree(folder(u"site"));
    }
}

TEST_F(ChapterTitleTest, TitlePageFailingMidwayFailsTheRun)
{
    const CString site = folder(u"site") + u"/";
    CreateDirectory(site);
    // Every file may hold 200 000 bytes: the first chapter's description
    // alone is longer.
    CString description;
    for (int i = 0; i < 25000; ++i)
        description += u"Lift it. ";
    Chapter(0)->szIntro = description;
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 200000;
    setrlimit(RLIMIT_FSIZE, &small);
    const GenOutcome outcome = RunGeneration(*doc, site, GenMode::Site);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(-1, outcome.result);
    // One message: the file-size limit, at the title page.
    CString message;
    const CString dir = doc->gen.szChapFolder.Get(1);
    message.Format(gentest::Res(27001), site + dir + u"/00" + dir + u".htm");
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ(message, boxes[0].text);
    // The run stopped there: the next chapter was not written.
    const std::string dir2 = doc->gen.szChapFolder.Get(2).ToUtf8();
    EXPECT_FALSE(fs::exists(fs::path(site.ToUtf8()) / dir2 / ("00" + dir2 + ".htm")));
}

} // namespace
