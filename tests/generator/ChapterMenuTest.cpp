// The menu and map of a chapter that is a learning-management unit of its
// own: golden pages of a small course with one unit per chapter (the
// chapter's start page, menu and map, and the menu copy kept for frameless
// pages) in table and class layout; the buttons the back matter and the
// course decide; the target's menu files one folder down; pages that
// cannot be created; the folder's FAQ and help pages of the frameless
// layout.

#include "LxrTestPaths.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "ChapterCourseKit.h"
#include "GenFixturePaths.h"
#include "PageScriptsKit.h"

#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "generator/GenerateCommand.h"
#include "model/elements/ElemType.h"
#include "model/elements/cCSS.h"
#include "model/elements/cConHead.h"
#include "model/elements/cContact.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTstHead.h"
#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using chaptertest::CourseBuilder;
using scriptstest::Count;
using gentest::Has;

class ChapterMenuTest : public WithTestFolder {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override
    {
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        builder = std::make_unique<CourseBuilder>(*doc);
        CourseBuilder& course = *builder;
        doc->p_testInfo = course.Add<cTestInfo>(TESTINFO);
        doc->p_testInfo->iReportKind = 1;
        doc->p_lmsInfo = course.Add<cLmsInfo>(LMSINFO);
        doc->p_lmsInfo->szLmsName = u"chapmenu";
        doc->p_lmsInfo->szLmsDesc = u"Chapter units";
        doc->p_lmsInfo->iLmsChoice = 1;
        doc->p_graphSet = course.Add<cGraphSet>(GRAPHSET);
        doc->p_graphSet->iOpt[6] = 1;  // activities listed under their pages
    }

    // Three chapters; the second has its activities, a test and drill-downs.
    void BuildCourse()
    {
        CourseBuilder& course = *builder;
        course.Chapter(u"Safety first", u"Safety");
        course.Page(u"Why it <b>matters</b>");
        course.Page(u"");
        course.Chapter(u"Equipment", u"Equipment");
        course.Page(u"Hoists");
        course.Add<cQzHead>(QZHEAD)->szTitle = u"Hoist quiz";
        course.Add(TMMHEAD);
        auto* outside = course.Add<cDDHead>(DDHEAD);
        outside->szTitle = u"Maker's site";
        outside->iOption1 = 1;
        outside->szUrl = u"https://example.invalid/hoists ";
        course.Add<cDDHead>(DDHEAD)->szTitle = u"Hook types";
        course.Page(u"Slings");
        course.Test(1, u"Equipment check");
        course.Chapter(u"Review", u"Review");
        course.Page(u"Summary");
    }

    // The back matter: a glossary term, a FAQ page and a contacts page.
    void BackMatter()
    {
        auto* term = static_cast<cGlossHead*>(CreateElem(GLOSSHEAD));
        term->szTerm = u"Sling";
        doc->lstElem2.AddTail(term);
        auto* faq = static_cast<cFaqHead*>(CreateElem(FAQHEAD));
        faq->szTitle = u"Questions";
        doc->lstElem2.AddTail(faq);
        auto* contacts = static_cast<cConHead*>(CreateElem(CONHEAD));
        contacts->szText = u"Ask the trainer.";
        doc->lstElem2.AddTail(contacts);
    }

    void ClassLayout()
    {
        CourseBuilder& course = *builder;
        doc->p_css = course.Add<cCSS>(CSS);
        doc->p_css->iSheetMode = 1;
    }

    void Numbering()
    {
        CourseBuilder& course = *builder;
        doc->p_lastGen = course.Add<cLastGen>(LASTGEN);
        doc->p_lastGen->iTextNumbers = 1;
    }

    GenOutcome Run()
    {
        out = folder(u"site") + u"/";
        CreateDirectory(out);
        return RunGeneration(*doc, out, GenMode::Site);
    }

    std::string Site(const CString& name) { return folder.ReadFile(u"site/" + name); }

    // Writes chapter `chapter`'s menu and map again, from inside the site.
    int Rewrite(int chapter, const CString& start = u"../main.htm")
    {
        const CString saved = GetCurrentDirectory();
        SetCurrentDirectory(out);
        const int result = doc->GenChapMenu(doc->gen.szChapFolder.Get(chapter), chapter, start);
        SetCurrentDirectory(saved);
        return result;
    }

    // The chapter folder's files of the run and the kept menu copy.
    void ExpectGolden(const CString& caseName, int chapter, std::initializer_list<const char16_t*> files)
    {
        const CString unit = doc->gen.szChapFolder.Get(chapter) + u"/";
        const CString golden = folder(u"golden-" + caseName) + u"/";
        CreateDirectory(golden);
        for (const char16_t* name : files)
            ASSERT_TRUE(CopyFile(out + unit + name, golden + name, FALSE)) << CString(name).ToUtf8();
        std::ofstream(golden.ToUtf8() + "menu.txt", std::ios::binary) << doc->gen.szMenuHtml.ToUtf8();
        ExpectGoldenFolder(golden, caseName);
    }

    std::unique_ptr<CTovrin1Doc> doc;
    std::unique_ptr<CourseBuilder> builder;
    MessageBoxRecorder boxes;
    CString out;
};

TEST_F(ChapterMenuTest, TableLayout)
{
    Numbering();
    BuildCourse();
    BackMatter();
    ASSERT_EQ(1, Run().result);
    // The run ends with the last chapter's menu kept; chapter 2's again.
    ASSERT_EQ(0, Rewrite(2, u"../equ02/00equ02.htm"));
    ExpectGolden(u"chapmenu-table", 2, {u"index.htm", u"menu.htm", u"map.htm"});
    const std::string map = Site(u"equ02/map.htm");
    // Only chapter 2's title page, pages and activities are links.
    EXPECT_EQ(std::string::npos, map.find("saf01"));
    EXPECT_TRUE(Has(map, "<a href=\"00equ02.htm\">2. Equipment</a>"));
    EXPECT_TRUE(Has(map, "<a href=\"01equ02q.htm\" >"));
    EXPECT_TRUE(Has(map, "<a href=\"https://example.invalid/hoists\" >"));
    // The drill-down to an outside address takes up the letter d.
    EXPECT_TRUE(Has(map, "<a href=\"01equ02e.htm\" >"));
    EXPECT_TRUE(Has(map, "<a href=\"02equ02z.htm\" >"));
    EXPECT_TRUE(Has(map, "1.1 Why it matters"));
    for (const MessageBoxRecorder::Box& box : boxes.Boxes())
        EXPECT_EQ(-1, box.text.Find(u"chapmenu")) << box.text.ToUtf8();
}

TEST_F(ChapterMenuTest, ClassLayout)
{
    ClassLayout();
    BuildCourse();
    BackMatter();
    ASSERT_EQ(1, Run().result);
    ExpectGolden(u"chapmenu-class", 3, {u"menu.htm", u"map.htm"});
    // Each picture-less button once as text, in its span.
    const std::string menu = Site(u"rev03/menu.htm");
    for (const char* span : {"hometxt", "faqtxt", "glosstxt", "helptxt", "toctxt", "exittxt"})
        EXPECT_EQ(1, Count(menu, std::string("<span class=\"") + span + "\">")) << span;
}

// Which buttons a chapter menu shows: the back matter's texts count only
// when something is left of them without line ends and blanks; a tests-only
// course keeps home and the target's exit.
TEST_F(ChapterMenuTest, ButtonsByBackMatterAndCourse)
{
    struct Case {
        const char* name;
        const char16_t* term;
        const char16_t* faqTitle;
        const char16_t* faqText;
        const char16_t* contactText;  // a contact's own text; the contacts page's is empty
        bool testsOnly;
        bool glossary, faq, help, map;
    };
    const Case cases[] = {
        {"all", u"Sling", u"Questions", u"", u"Call us", false, true, true, true, true},
        {"blank texts", u" \r\n", u"\n", u" \r\n ", u" ", false, false, false, false, true},
        {"faq text only", u"", u"", u"Read this", u"", false, false, true, false, true},
        {"tests only", u"Sling", u"Questions", u"", u"Call us", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        doc->p_classHead->iTestCourse = c.testsOnly ? 1 : 0;
        BuildCourse();
        auto* term = static_cast<cGlossHead*>(CreateElem(GLOSSHEAD));
        term->szTerm = c.term;
        doc->lstElem2.AddTail(term);
        auto* faq = static_cast<cFaqHead*>(CreateElem(FAQHEAD));
        faq->szTitle = c.faqTitle;
        faq->szText = c.faqText;
        doc->lstElem2.AddTail(faq);
        doc->lstElem2.AddTail(CreateElem(CONHEAD));
        auto* contact = static_cast<cContact*>(CreateElem(CONTACT));
        contact->szText = c.contactText;
        doc->lstElem2.AddTail(contact);
        ASSERT_EQ(1, Run().result);
        const std::string menu = Site(u"saf01/menu.htm");
        EXPECT_TRUE(Has(menu, "accesskey=\"H\" href=\"../main.htm\""));
        EXPECT_EQ(c.faq, Has(menu, "accesskey=\"F\" href=\"../faqs.htm\""));
        EXPECT_EQ(c.glossary, Has(menu, "href=\"../glossary/gloss2.htm\""));
        EXPECT_EQ(c.help, Has(menu, "accesskey=\"?\" href=\"../help.htm\""));
        EXPECT_EQ(c.map, Has(menu, "accesskey=\"M\" href=\"map.htm\""));
        EXPECT_TRUE(Has(menu, "<a href=\"../end.htm\" target=\"_top\"><b>"));
        DeleteTree(folder(u"site"));
    }
}

// A picture button rolls over only when its highlighted picture has a name
// longer than 3 characters; its pictures are one folder up in the page and
// root-relative in the copy.
TEST_F(ChapterMenuTest, PictureButtonsAndRollOver)
{
    for (const char16_t* highlighted : {u"home1.png", u"h.x"}) {
        const bool rolls = CString(highlighted).GetLength() > 3;
        SCOPED_TRACE(rolls);
        SetUp();
        BuildCourse();
        doc->p_graphSet->iFrom[42] = cGraphSet::FROM_SET;
        doc->p_graphSet->szFile[42] = u"home0.png";
        doc->p_graphSet->szFile[43] = highlighted;
        ASSERT_EQ(1, Run().result);
        const std::string menu = Site(u"rev03/menu.htm");
        const std::string kept = doc->gen.szMenuHtml.ToUtf8();
        EXPECT_TRUE(Has(menu, "<img src=\"../images/home0.png\" name=\"img31\""));
        EXPECT_TRUE(Has(kept, "<img src=\"$pathimages/home0.png\" name=\"img31\""));
        EXPECT_EQ(rolls, Has(menu, "onMouseOver=\"imgOn('img31')\""));
        EXPECT_EQ(rolls, Has(menu, "img31on.src = \"../images/home1.png\";"));
        EXPECT_EQ(rolls, Has(kept, "img31on.src = \"$pathimages/home1.png\";"));
        // Table layout: the picture alone, no text form.
        EXPECT_EQ(std::string::npos, menu.find("<b>Home</b>"));
        DeleteTree(folder(u"site"));
    }
}

// The target's menu files reach the course's closing page one folder up,
// in the site's extension; a line without the button token keeps its link
// and gets the menu font.
TEST_F(ChapterMenuTest, TargetFilesOneFolderDown)
{
    BuildCourse();
    ASSERT_EQ(1, Run().result);
    doc->gen.szExt = u".html";
    ASSERT_EQ(0, Rewrite(1));
    const std::string menu = Site(u"saf01/menu.html");
    EXPECT_TRUE(Has(menu, "data-end=\"../end.html\" onUnload=\"MenuLeft()\">\n"));
    EXPECT_TRUE(Has(menu, "var pic = \"../images/left.png\";"));
    EXPECT_TRUE(Has(menu, "<td class=\"menu\" ><a href=\"../end.html\" target=\"_top\"><b>"));
    EXPECT_TRUE(Has(menu, "<td class=\"menu\" ><a href=\"#\" title=\"Go back to the last page I visited\" onclick=\"return false;\">"
                          "Last page</a></td>"));
    const std::string kept = doc->gen.szMenuHtml.ToUtf8();
    EXPECT_TRUE(Has(kept, "var pic = \"$pathimages/left.png\";"));
    EXPECT_TRUE(Has(kept, "<a href=\"$pathend.html\" target=\"_top\">"));
    EXPECT_TRUE(Has(kept, "href=\"$pathsaf01/map.html\""));
    EXPECT_FALSE(Has(kept, "target=\"hub\""));
    EXPECT_FALSE(Has(kept, "data-end"));
    EXPECT_EQ(doc->gen.szMenuHtml, doc->gen.page.szMenuHtml);
}

// A page in the way: the menu's failure leaves the kept copy as it was,
// the map's leaves a complete menu; both give message 14501 and -1.
TEST_F(ChapterMenuTest, PagesThatCannotBeCreated)
{
    BuildCourse();
    ASSERT_EQ(1, Run().result);
    const CString kept = doc->gen.szMenuHtml;
    boxes.Clear();
    DeleteFile(out + u"saf01/menu.htm");
    CreateDirectory(out + u"saf01/menu.htm");
    EXPECT_EQ(-1, Rewrite(1));
    EXPECT_EQ(kept, doc->gen.szMenuHtml);
    RemoveDirectory(out + u"saf01/menu.htm");
    DeleteFile(out + u"saf01/map.htm");
    CreateDirectory(out + u"saf01/map.htm");
    EXPECT_EQ(-1, Rewrite(1));
    EXPECT_TRUE(Has(Site(u"saf01/menu.htm"), "</html>\n"));
    EXPECT_NE(kept, doc->gen.szMenuHtml);
    ASSERT_EQ(2, boxes.Count());
    CString message;
    message.Format(gentest::Res(14501), CString(u"saf01/menu.htm"));
    EXPECT_EQ(message, boxes[0].text);
    message.Format(gentest::Res(14501), CString(u"saf01/map.htm"));
    EXPECT_EQ(message, boxes[1].text);
}

// Frameless pages of a unit lead to the folder's own FAQ and help pages,
// so the menu writer has them written; the walk position comes back.
TEST_F(ChapterMenuTest, FramelessUnitsGetTheirFaqAndHelp)
{
    ClassLayout();
    BuildCourse();
    BackMatter();
    doc->p_classHead->iFrameless = 1;
    ASSERT_EQ(1, Run().result);
    const POSITION before = doc->gen.posGen;
    ASSERT_EQ(0, Rewrite(2));
    EXPECT_EQ(before, doc->gen.posGen);
    EXPECT_TRUE(Has(Site(u"equ02/faqs.htm"), "<title>Questions</title>"));
    EXPECT_TRUE(Has(Site(u"equ02/help.htm"), "Ask the trainer."));
    // The map carries the unit's menu; no page division around the buttons.
    const std::string map = Site(u"equ02/map.htm");
    EXPECT_TRUE(Has(map, "href=\"../equ02/faqs.htm\""));
    EXPECT_FALSE(Has(Site(u"equ02/menu.htm"), "<div id=\"pagediv\">"));
}

} // namespace
