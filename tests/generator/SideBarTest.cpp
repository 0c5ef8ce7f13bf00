// The side bar, its expandable tree, the menu page and the course map's
// tail, written by whole runs over the sample course against the fixture
// program folder: golden files per layout, the markup kept for frameless
// pages, and the cases that decide what a row or button shows.

#include "LxrTestPaths.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "GenFixturePaths.h"
#include "PageScriptsKit.h"

#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "generator/GenerateCommand.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cCSS.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cTxtList.h"
#include "platform/core/FileSystem.h"

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

using gentest::Bytes;
using scriptstest::Count;

class SideBarTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        gentest::LoadResources();
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(kSample)));
        doc->szProgDir = kProgDir;
        // As the course window has it once the course is open.
        doc->p_classHead = Head();
    }

    template <class T>
    T* Add(int type)
    {
        T* elem = static_cast<T*>(CreateElem(type));
        // Course settings go right after the course header.
        POSITION pos = doc->lstElem.GetHeadPosition();
        while (pos && static_cast<cElem*>(doc->lstElem.GetAt(pos))->GetType() != CLASSHEAD)
            doc->lstElem.GetNext(pos);
        doc->lstElem.InsertAfter(pos, elem);
        return elem;
    }

    cClassHead* Head()
    {
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            cElem* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == CLASSHEAD)
                return static_cast<cClassHead*>(elem);
        }
        return nullptr;
    }

    cChapHead* Chapter(int index) { return static_cast<cChapHead*>(doc->lstElem.GetAt(doc->posChap.GetAt(index))); }

    void ClassLayout()
    {
        doc->p_css = Add<cCSS>(CSS);
        doc->p_css->iSheetMode = 1;
    }

    void Tree(bool activities)
    {
        doc->p_graphSet = Add<cGraphSet>(GRAPHSET);
        doc->p_graphSet->iOpt[5] = 1;
        doc->p_graphSet->iOpt[6] = activities ? 1 : 0;
    }

    void Numbering()
    {
        doc->p_lastGen = Add<cLastGen>(LASTGEN);
        doc->p_lastGen->iTextNumbers = 1;
    }

    // Runs the site into "site/"; 1 expected.
    GenOutcome Run()
    {
        out = folder(u"site") + u"/";
        CreateDirectory(out);
        return RunGeneration(*doc, out, GenMode::Site);
    }

    std::string Site(const char* name) { return Bytes(fs::path(out.ToUtf8()) / name); }

    // The named files of the run, with the stored markup as side.txt and
    // menu.txt, compared with the case's golden folder.
    void ExpectGolden(const CString& caseName, std::initializer_list<const char*> files, bool stored = false)
    {
        const CString golden = folder(u"golden-" + caseName) + u"/";
        CreateDirectory(golden);
        for (const char* name : files)
            ASSERT_TRUE(CopyFile(out + CString::FromUtf8(name), golden + CString::FromUtf8(name), FALSE)) << name;
        if (stored) {
            std::ofstream(golden.ToUtf8() + "side.txt", std::ios::binary) << doc->gen.szSideHtml.ToUtf8();
            std::ofstream(golden.ToUtf8() + "menu.txt", std::ios::binary) << doc->gen.szMenuHtml.ToUtf8();
        }
        ExpectGoldenFolder(golden, caseName);
    }

    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
    CString out;
};

TEST_F(SideBarTest, TableLayout)
{
    ASSERT_EQ(1, Run().result);
    ExpectGolden(u"sidebar-table", {"sidebar.htm", "menu.htm"});
    // Later pages carry their scripts inline again.
    EXPECT_EQ(0, doc->iSideJs);
}

TEST_F(SideBarTest, ClassLayout)
{
    ClassLayout();
    ASSERT_EQ(1, Run().result);
    ExpectGolden(u"sidebar-class", {"sidebar.htm", "menu.htm"});
}

TEST_F(SideBarTest, ExpandableTree)
{
    Tree(true);
    Numbering();
    ASSERT_EQ(1, Run().result);
    ExpectGolden(u"sidebar-tree", {"sidebar.htm"});
}

TEST_F(SideBarTest, ScriptFile)
{
    Head()->iSideJs = 1;
    Tree(false);
    ASSERT_EQ(1, Run().result);
    ExpectGolden(u"sidebar-script", {"sidebar.htm", "sidebar.js"});
    const std::string page = Site("sidebar.htm");
    EXPECT_EQ(std::string::npos, page.find("SetNorvCookie() {}"));
    EXPECT_EQ(0, Site("sidebar.js").rfind("\xEF\xBB\xBF", 0));
    EXPECT_EQ(0, doc->iSideJs);
}

TEST_F(SideBarTest, FramelessStoredMarkup)
{
    ClassLayout();
    Tree(true);
    Head()->iFrameless = 1;
    ASSERT_EQ(1, Run().result);
    ExpectGolden(u"sidebar-frameless", {"sidebar.htm", "menu.htm"}, true);
    const std::string side = doc->gen.szSideHtml.ToUtf8();
    EXPECT_EQ(std::string::npos, side.find("target=\"hub\""));
    EXPECT_EQ(std::string::npos, side.find("\"images/"));
    EXPECT_NE(std::string::npos, side.find("href=\"$path"));
    EXPECT_EQ(std::string::npos, doc->gen.szMenuHtml.ToUtf8().find("target=\"hub\""));
    // Frameless pages get what was stored.
    EXPECT_EQ(doc->gen.szSideHtml, doc->gen.page.szSideHtml);
    EXPECT_EQ(doc->gen.szMenuHtml, doc->gen.page.szMenuHtml);
}

// A learning-management target's side and menu templates: body attributes,
// scripts, the side bar's bottom without the save line (its label is empty)
// and the menu's exit button.
TEST_F(SideBarTest, TargetTemplates)
{
    cTestInfo* reporting = Add<cTestInfo>(TESTINFO);
    reporting->iReportKind = 1;
    doc->p_testInfo = reporting;
    cLmsInfo* lms = Add<cLmsInfo>(LMSINFO);
    lms->szLmsName = u"sidebar";
    doc->p_lmsInfo = lms;
    cTxtList* texts = Add<cTxtList>(TXTLIST);
    texts->SetDefaults();
    texts->remember.Empty();
    doc->p_txtList = texts;
    ASSERT_EQ(1, Run().result);
    ExpectGolden(u"sidebar-lms", {"sidebar.htm", "menu.htm"}, true);
    const std::string side = Site("sidebar.htm");
    EXPECT_EQ(std::string::npos, side.find("onclick=\"SidSetBookmark()"));
    EXPECT_NE(std::string::npos, side.find("onclick=\"SidGetBookmark()"));
    EXPECT_NE(std::string::npos, side.find("onLoad=\"SideReady()\""));
    const std::string menu = Site("menu.htm");
    EXPECT_NE(std::string::npos, menu.find("<td style=\"vertical-align:top;\" class=\"menu\" >"));
    EXPECT_NE(std::string::npos, menu.find("<a href=\"end.htm\" target=\"_top\"><b>"));
    for (const MessageBoxRecorder::Box& box : boxes.Boxes())
        EXPECT_EQ(-1, box.text.Find(u"sidebar.des")) << box.text.ToUtf8();
}

// The test server serves the tests of a test chapter: the tree's entry for
// a page with a test submits the side bar's request form with the test's
// name; no static link to the test page is written.
TEST_F(SideBarTest, ServerTestsAreRequestedThroughTheForm)
{
    Tree(true);
    cTestInfo* server = Add<cTestInfo>(TESTINFO);
    server->iServer = 2;
    server->szScriptUrl = u"https://tests.example.invalid/cgi-bin/nvtest";
    doc->p_testInfo = server;
    Chapter(2)->iTestChap = 1;
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
        if (elem->GetType() == TSTHEAD) {
            auto* parm = new cTstParm;
            parm->SetTestName(u"final.check");
            doc->lstElem.InsertAfter(here, parm);
        }
    }
    Run();
    const std::string side = Site("sidebar.htm");
    EXPECT_NE(std::string::npos,
              side.find("<form name=\"sidetest\" action=\"https://tests.example.invalid/cgi-bin/nvtest\""));
    // The handler stands on a link, which Enter follows as a click does;
    // the layer script holds the same link inside its string.
    EXPECT_NE(std::string::npos,
              side.find("branch3.addLine('<span class=\"sub1\" visibility=\"hide\"><a href=\"#\" onClick="));
    EXPECT_NE(std::string::npos, side.find("document.sidetest.lesson_id.value=\\'final_check\\';"));
    EXPECT_NE(std::string::npos,
              side.find("<span class=\"sub1\"><a href=\"#\" onClick=\"document.sidetest.action.value='gentest';"
                        "document.sidetest.lesson_id.value='final_check';document.sidetest.submit(); "
                        "return false;\" >"));
    EXPECT_EQ(std::string::npos, side.find("che03z.htm"));
}

TEST_F(SideBarTest, HiddenChapterHasNoRowButItsFolder)
{
    // A heading marked hidden before the first page of chapter 2.
    POSITION pos = doc->posChap.GetAt(1);
    cHead* heading = static_cast<cHead*>(CreateElem(HEAD));
    heading->iOption2 = 1;
    doc->lstElem.InsertAfter(pos, heading);
    ASSERT_EQ(1, Run().result);
    const std::string side = Site("sidebar.htm");
    EXPECT_EQ(std::string::npos, side.find(Chapter(1)->szTitle.ToUtf8()));
    EXPECT_NE(std::string::npos, side.find(Chapter(0)->szTitle.ToUtf8()));
    EXPECT_TRUE(fs::is_directory(out.ToUtf8() + doc->gen.szChapFolder.Get(2).ToUtf8()));
}

TEST_F(SideBarTest, ChapterNumbersSkipUnnumberedChapters)
{
    Numbering();
    Chapter(0)->iNoChapNum = 1;
    struct Case {
        bool tree;
        const char* firstPage;   // chapter 1 is unnumbered: pages by number alone
        const char* secondRow;   // chapter 2 takes the number 1, chapter 3 the 2
    };
    const Case cases[] = {
        {false, nullptr, "&nbsp;<b>1.</b>"},
        {true, "<span class=\"nm1\">1&nbsp;</span>", "<b>&nbsp;1."},
    };
    for (const Case& c : cases) {
        SetUp();
        Numbering();
        Chapter(0)->iNoChapNum = 1;
        if (c.tree)
            Tree(false);
        ASSERT_EQ(1, Run().result);
        const std::string side = Site("sidebar.htm");
        EXPECT_EQ(1, Count(side, c.secondRow)) << c.tree;
        EXPECT_EQ(1, Count(side, c.tree ? "<b>&nbsp;2." : "&nbsp;<b>2.</b>")) << c.tree;
        EXPECT_EQ(std::string::npos, side.find(c.tree ? "<b>&nbsp;3." : "<b>3.</b>")) << c.tree;
        if (c.firstPage) {
            EXPECT_NE(std::string::npos, side.find(c.firstPage));
            EXPECT_NE(std::string::npos, side.find("<span class=\"nm1\">1.1&nbsp;</span>"));
        }
    }
}

TEST_F(SideBarTest, TreeListsPagesByTheirPlace)
{
    Tree(true);
    // The first page of chapter 1 has no title; an apostrophe in the next.
    POSITION pos = doc->posChap.GetAt(0);
    std::vector<cPageHead*> pages;
    for (doc->lstElem.GetNext(pos); pos;) {
        cElem* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
        if (elem->GetType() == CHAPHEAD)
            break;
        if (elem->GetType() == PAGEHEAD)
            pages.push_back(static_cast<cPageHead*>(elem));
    }
    ASSERT_GE(pages.size(), 2u);
    pages[0]->szTitle = u"<b></b>";
    pages[1]->szTitle = u"Don't strain";
    ASSERT_EQ(1, Run().result);
    const std::string side = Site("sidebar.htm");
    const std::string folder = doc->gen.szChapFolder.Get(1).ToUtf8();
    EXPECT_EQ(std::string::npos, side.find("01" + folder + ".htm"));
    EXPECT_NE(std::string::npos, side.find("02" + folder + ".htm"));
    EXPECT_NE(std::string::npos, side.find("Don&apos;t strain"));
    EXPECT_NE(std::string::npos, side.find(">Don't strain<"));
    EXPECT_NE(std::string::npos, side.find("swap1('1_2',1)"));
}

// The side-bar logo links to the start page, and its sound follows; their
// root-relative copies are read back in the site's encoding.
TEST_F(SideBarTest, LogoWidthAndSound)
{
    for (const TextEncoding encoding : {ENC_UTF8, ENC_UNICODE, ENC_ANSI}) {
        SetUp();
        Head()->iHtmlEnc = encoding;
        cFigure* logo = Add<cFigure>(LOGO2);
        logo->szFile = u"logo.png";
        logo->szCaption = u"Harbourside \u00e9t\u00e9";
        logo->szWidth = u"abc";
        doc->p_logo2 = logo;
        cAudio* sound = static_cast<cAudio*>(CreateElem(AUDIO2));
        sound->iKind = 1;
        sound->szFile = u"welcome.mp3";
        doc->lstElem.AddTail(sound);
        doc->p_audio2 = sound;
        ASSERT_EQ(1, Run().result) << encoding;
        EXPECT_EQ(u"abc", logo->szWidth);
        const std::string stored = doc->gen.szSideHtml.ToUtf8();
        EXPECT_NE(std::string::npos, stored.find("51")) << encoding;
        EXPECT_NE(std::string::npos, stored.find("accesskey=\"h\"")) << encoding;
        EXPECT_NE(std::string::npos, stored.find("Harbourside \u00e9t\u00e9")) << encoding;
        EXPECT_NE(std::string::npos, stored.find("$pathgraphics/welcome.mp3")) << encoding;
        EXPECT_EQ(1, Count(stored, "$pathgraphics/logo.png")) << encoding;
        // The frameless copies are made in memory.
        EXPECT_FALSE(fs::exists(out.ToUtf8() + "tmp.tmp"));
    }
    const std::string side = Site("sidebar.htm");
    EXPECT_NE(std::string::npos, side.find("src=\"graphics/logo.png\""));
    EXPECT_NE(std::string::npos, side.find("welcome.mp3"));
}

TEST_F(SideBarTest, MenuButtons)
{
    struct Case {
        bool testsOnly;
        bool imageHome;
        int expectedCells;
        bool roll;
    };
    const Case cases[] = {
        {false, false, 5, false},  // home, FAQ, glossary, help, map
        {true, false, 1, false},   // home alone
        {false, true, 5, true},    // home as a picture button that rolls over
    };
    for (const Case& c : cases) {
        SetUp();
        Head()->iTestCourse = c.testsOnly ? 1 : 0;
        if (c.imageHome) {
            doc->p_graphSet = Add<cGraphSet>(GRAPHSET);
            doc->p_graphSet->iFrom[42] = cGraphSet::FROM_SET;
            doc->p_graphSet->szFile[42] = u"home0.png";
            doc->p_graphSet->szFile[43] = u"home1.png";
        }
        ASSERT_EQ(1, Run().result);
        const std::string menu = Site("menu.htm");
        EXPECT_EQ(c.expectedCells, Count(menu, "</td>")) << c.testsOnly << c.imageHome;
        EXPECT_EQ(c.roll, menu.find("imgOn('img31')") != std::string::npos);
        EXPECT_EQ(c.roll, menu.find("img31on.src = \"images/home1.png\"") != std::string::npos);
        EXPECT_NE(std::string::npos, menu.find("Norvale LXR V8.3.0"));
    }
}

// The map page's tail, appended after a run to what the chapter writer
// would have left there.
TEST_F(SideBarTest, MapTail)
{
    struct Case {
        const char16_t* name;
        bool startWithMap;
        bool sheet;
    };
    const Case cases[] = {
        {u"maptail-plain", false, false},
        {u"maptail-start-table", true, false},
        {u"maptail-start-class", true, true},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.sheet)
            ClassLayout();
        if (c.startWithMap) {
            cTxtList* texts = Add<cTxtList>(TXTLIST);
            texts->SetDefaults();
            texts->iTxtFlags = 4;
            doc->p_txtList = texts;
            cAudio* sound = static_cast<cAudio*>(CreateElem(AUDIO1));
            sound->szFile = u"welcome.mp3";
            doc->lstElem.AddTail(sound);
            doc->p_audio1 = sound;
        }
        ASSERT_EQ(1, Run().result) << CString(c.name).ToUtf8();
        folder.WriteFile(u"site/map.htm", "<!-- the chapters' part -->\n<ul>\n");
        const CString before = GetCurrentDirectory();
        SetCurrentDirectory(out);
        EXPECT_EQ(0, doc->GenMapTail());
        SetCurrentDirectory(before);
        ExpectGolden(c.name, {"map.htm"});
        // The title sound plays through the hidden player, which neither
        // shows nor starts by itself.
        const std::string map = Site("map.htm");
        EXPECT_EQ(c.startWithMap, map.find("style=\"display:none\" src=\"graphics/welcome.mp3\" "
                                           "autostart=\"false\"") != std::string::npos);
        EXPECT_EQ(std::string::npos, map.find("height:70px"));
    }
}

TEST_F(SideBarTest, MapThatCannotBeOpenedFailsTheRun)
{
    out = folder(u"site") + u"/";
    CreateDirectory(out);
    CreateDirectory(out + u"map.htm");
    const GenOutcome outcome = RunGeneration(*doc, out, GenMode::Site);
    EXPECT_EQ(-1, outcome.result);
    bool named = false;
    for (const MessageBoxRecorder::Box& box : boxes.Boxes())
        named = named || box.text.Find(u"map.htm") >= 0;
    EXPECT_TRUE(named);
}

} // namespace
