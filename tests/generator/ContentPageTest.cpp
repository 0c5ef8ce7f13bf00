// Content pages of the sample course: golden bytes in both layouts, the
// navigation rules (start page, heading without navigation, test-only
// chapters), the bottom row's stray elements and the failures of the page
// file.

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
#include "model/elements/cCSS.h"
#include "model/elements/cElem.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cTstHead.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using gentest::Bytes;
using gentest::Has;

class ContentPageTest : public WithTestFolder {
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

    // The n-th page head (from 0) of the course.
    POSITION NthPage(int n) const
    {
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            const POSITION here = pos;
            if (static_cast<cElem*>(doc->lstElem.GetNext(pos))->GetType() == PAGEHEAD && n-- == 0)
                return here;
        }
        return nullptr;
    }

    template <class T>
    T* AfterPage(int n, T* elem)
    {
        doc->lstElem.InsertAfter(NthPage(n), elem);
        return elem;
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
        if (!doc->p_lastGen)
            doc->p_lastGen = AddSetting(new cLastGen);
        doc->p_lastGen->iTextNumbers = 1;
    }

    CString Generate(const char16_t* name, int expected = 1)
    {
        const CString out = folder(name) + u"/";
        CreateDirectory(out);
        const GenOutcome outcome = RunGeneration(*doc, out, GenMode::Site);
        EXPECT_EQ(expected, outcome.result);
        return out;
    }

    // The content pages of every chapter (all but the title pages).
    std::vector<std::string> ContentPages(const CString& site) const
    {
        std::vector<std::string> files;
        for (int chapter = 1; chapter <= doc->iChapCnt; ++chapter) {
            const std::string dir = doc->gen.szChapFolder.Get(chapter).ToUtf8();
            for (int page = 1; page < 100; ++page) {
                char name[16];
                std::snprintf(name, sizeof name, "%02d", page);
                const std::string file = dir + "/" + name + dir + ".htm";
                if (!fs::exists(fs::path(site.ToUtf8()) / file))
                    break;
                files.push_back(file);
            }
        }
        return files;
    }

    void ExpectGolden(const CString& site, const char16_t* caseName)
    {
        const fs::path picked = (folder(u"golden-") + caseName).ToUtf8();
        fs::create_directories(picked);
        const std::vector<std::string> files = ContentPages(site);
        ASSERT_FALSE(files.empty());
        for (const std::string& file : files) {
            fs::create_directories((picked / file).parent_path());
            fs::copy_file(fs::path(site.ToUtf8()) / file, picked / file, fs::copy_options::overwrite_existing);
        }
        ExpectGoldenFolder(CString::FromUtf8(picked.string() + "/"), caseName);
    }

    std::string Page(const CString& site, const std::string& file) const
    {
        return Bytes(fs::path(site.ToUtf8()) / file);
    }
    std::string ContentPage(const CString& site, int chapter, int page) const
    {
        const std::string dir = doc->gen.szChapFolder.Get(chapter).ToUtf8();
        char name[16];
        std::snprintf(name, sizeof name, "%02d", page);
        return Page(site, dir + "/" + name + dir + ".htm");
    }

    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
};

TEST_F(ContentPageTest, SampleCourseInTableLayout)
{
    const CString site = Generate(u"site");
    ExpectGolden(site, u"content-table");
    const std::string first = ContentPage(site, 1, 1);
    EXPECT_TRUE(Has(first, "class=\"bulletpage\""));
    // The first content page goes back to its chapter's title page and on
    // to the next page.
    const std::string dir = doc->gen.szChapFolder.Get(1).ToUtf8();
    EXPECT_TRUE(Has(first, "<!-- BACK LINK --><a href=\"../" + dir + "/00" + dir + ".htm\""));
    EXPECT_TRUE(Has(first, "<a href=\"../" + dir + "/02" + dir + ".htm\""));
    EXPECT_TRUE(Has(first, "<!-- End bullet Content -->"));
    EXPECT_TRUE(Has(first, "</html>"));
}

TEST_F(ContentPageTest, SampleCourseInClassLayoutWithNumbers)
{
    ClassLayout();
    const CString site = Generate(u"site");
    ExpectGolden(site, u"content-class");
    const std::string second = ContentPage(site, 2, 1);
    EXPECT_TRUE(Has(second, "<div class=\"titleline\">"));
    EXPECT_TRUE(Has(second, "<span class=\"titlenum\">"));
    EXPECT_TRUE(Has(second, "2.1 "));
    EXPECT_TRUE(Has(second, "<div id=\"pagediv\">"));
    EXPECT_FALSE(Has(second, "<ul"));
}

// A heading element that hides navigation takes both rows away; the page
// after it still leads back to it.
TEST_F(ContentPageTest, HeadingWithoutNavigation)
{
    auto* heading = AfterPage(0, static_cast<cHead*>(CreateElem(HEAD)));
    heading->iNoTopNav = 1;
    const CString site = Generate(u"site");
    const std::string first = ContentPage(site, 1, 1);
    EXPECT_FALSE(Has(first, "name=\"img1\""));
    EXPECT_FALSE(Has(first, "name=\"img2\""));
    EXPECT_FALSE(Has(first, "name=\"img3\""));
    EXPECT_FALSE(Has(first, "name=\"img4\""));
    const std::string dir = doc->gen.szChapFolder.Get(1).ToUtf8();
    EXPECT_TRUE(Has(ContentPage(site, 1, 2), "<a href=\"../" + dir + "/01" + dir + ".htm\""));
}

// An element the bottom row has no place for is reported by its type and
// left out; the page and the run go on.
TEST_F(ContentPageTest, StrayElementsInTheBottomRow)
{
    // At the end of the first page, after everything the page scan takes.
    doc->lstElem.InsertBefore(NthPage(1), CreateElem(LOGO1));
    const CString site = Generate(u"site");
    CString expected;
    expected.Format(LoadResString(14815), static_cast<long>(LOGO1));
    bool shown = false;
    for (const auto& box : boxes.Boxes())
        shown = shown || box.text == expected;
    EXPECT_TRUE(shown);
    EXPECT_FALSE(ContentPage(site, 1, 2).empty());
}

// A row's figure reads the same whether the page editor made it (FIGBULL,
// a cFigBull) or the course holds it as a FIGURE (a cFigure).
TEST_F(ContentPageTest, RowFigureOfEitherType)
{
    std::vector<std::string> pages;
    for (const int type : {FIGURE, FIGBULL}) {
        SCOPED_TRACE(type);
        SetUp();
        POSITION row = NthPage(1);
        doc->lstElem.GetNext(row);
        ASSERT_EQ(BULLET, static_cast<cElem*>(doc->lstElem.GetAt(row))->GetType());
        auto* figure = static_cast<cFigBull*>(CreateElem(type));
        figure->szFile = u"posture.png";
        figure->szCaption = u"Upright posture";
        figure->iAlign = 1;
        figure->iRowSpan = 2;
        doc->lstElem.InsertAfter(row, figure);
        pages.push_back(ContentPage(Generate(type == FIGURE ? u"figure" : u"figbull"), 1, 2));
        EXPECT_TRUE(Has(pages.back(), "src=\"../graphics/posture.png\""));
    }
    EXPECT_EQ(pages[0], pages[1]);
}

// A page file that cannot be created: its message, the run fails, and the
// pages after it keep their numbers.
TEST_F(ContentPageTest, PageThatCannotBeCreated)
{
    const CString out = folder(u"site") + u"/";
    CreateDirectory(out);
    // The first chapter's folder name, taken by a run before.
    Generate(u"probe");
    const std::string dir = doc->gen.szChapFolder.Get(1).ToUtf8();
    const fs::path blocked = fs::path(out.ToUtf8()) / dir / ("01" + dir + ".htm");
    fs::create_directories(blocked);  // a folder in the page's place
    boxes.Clear();
    const GenOutcome outcome = RunGeneration(*doc, out, GenMode::Site);
    EXPECT_NE(1, outcome.result);
    CString expected;
    expected.Format(LoadResString(14814), CString::FromUtf8(dir + "/01" + dir + ".htm"));
    int shown = 0;
    for (const auto& box : boxes.Boxes())
        shown += box.text == expected ? 1 : 0;
    EXPECT_EQ(1, shown);
    EXPECT_TRUE(fs::exists(fs::path(out.ToUtf8()) / dir / ("02" + dir + ".htm")));
}

// The link to a test that is not a page of the sequence: where it goes and
// which picture it shows.
struct TestLinkCase {
    const char* name;
    int textBox;
    int survey;
    const char16_t* picture;
    const char* wanted;      // in the first content page
    const char* textBoxPart; // the link lies after this marker
};

TEST_F(ContentPageTest, TestLinkPlacementAndPicture)
{
    const TestLinkCase cases[] = {
        {"button", 0, 0, u"", "<img src=\"../images/tstbtn0.png\"  name=\"img9\" alt=\"Test\"",
         "<!-- Begin Options and Navigation -->"},
        {"survey", 0, 1, u"", "<img src=\"../images/srvbtn0.png\"  name=\"img10\" alt=\"Survey\"",
         "<!-- Begin Options and Navigation -->"},
        {"own picture in the text box", 1, 0, u"quiz.png",
         "<img src=\"../graphics/quiz.png\"  name=\"img11\"", "<!-- Begin text boxes -->"},
    };
    for (const TestLinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto* test = static_cast<cTstHead*>(CreateElem(TSTHEAD));
        test->iPlacement = 0;
        test->iLinkFlag = c.textBox;
        test->iSurvey = c.survey;
        test->szLinkImage = c.picture;
        if (*c.picture)
            test->szLinkImage2 = u"quiz-on.png";
        doc->lstElem.InsertBefore(NthPage(1), test);
        const CString site = Generate(CString::FromUtf8(std::string("site-") + std::to_string(&c - cases)));
        const std::string page = ContentPage(site, 1, 1);
        const std::string dir = doc->gen.szChapFolder.Get(1).ToUtf8();
        const std::size_t link = page.find("<a href=\"01" + dir + "z.htm\" accesskey=\"T\"");
        ASSERT_NE(std::string::npos, link);
        EXPECT_LT(page.find(c.textBoxPart), link);
        EXPECT_TRUE(Has(page, c.wanted));
        // The test's own pictures are preloaded for the roll-over.
        EXPECT_EQ(*c.picture != 0, Has(page, "img11on.src = \"../graphics/quiz-on.png\";"));
    }
}

} // namespace
