// Activity sub-pages of the sample course (quiz, tell-me-more, try-this,
// step-by-step, drill-down): golden bytes in both layouts, the printable
// parts with the quiz's three answer placements, previews, a second quiz
// of one page, a page that cannot be created, and the drill-down links of
// content pages with the sub-pages they lead to.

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
#include "model/elements/cDDHead.h"
#include "model/elements/cDDTxt.h"
#include "model/elements/cElem.h"
#include "model/elements/cFigure.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cTmmTxt.h"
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

// The page with its page-script counts left out: they count every page of
// the course, which the contents pass and its tests answer for.
std::string WithoutCounts(std::string page)
{
    const std::size_t at = page.find("var pos = [");
    return at == std::string::npos ? page : page.erase(at, page.find('\n', at) - at);
}

using scriptstest::Count;

class ActivityPagesTest : public WithTestFolder {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override
    {
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(kSample)));
        doc->szProgDir = kProgDir;
        boxes.Clear();
    }

    template <class T>
    T* AddSetting(T* elem)
    {
        POSITION pos = doc->lstElem.GetHeadPosition();
        while (pos && static_cast<cElem*>(doc->lstElem.GetAt(pos))->GetType() != CLASSHEAD)
            doc->lstElem.GetNext(pos);
        doc->lstElem.InsertAfter(pos, elem);
        return elem;
    }

    // The first element of a kind, or the n-th (from 0).
    POSITION Find(int type, int n = 0) const
    {
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            const POSITION here = pos;
            if (static_cast<cElem*>(doc->lstElem.GetNext(pos))->GetType() == type && n-- == 0)
                return here;
        }
        return nullptr;
    }

    // Inserts `elems` in order after `pos`; the position of the last one.
    POSITION InsertAfter(POSITION pos, std::initializer_list<cElem*> elems)
    {
        for (cElem* elem : elems)
            pos = doc->lstElem.InsertAfter(pos, elem);
        return pos;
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

    CString Generate(const CString& name, int expected = 1)
    {
        const CString out = folder(name) + u"/";
        CreateDirectory(out);
        const GenOutcome outcome = RunGeneration(*doc, out, GenMode::Site);
        EXPECT_EQ(expected, outcome.result);
        return out;
    }

    std::string Dir(int chapter) const { return doc->gen.szChapFolder.Get(chapter).ToUtf8(); }

    // A page of a chapter folder: "03int01q.htm" for page 3, letter 'q'.
    std::string Name(int chapter, int page, char letter) const
    {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", page);
        return number + Dir(chapter) + (letter ? std::string(1, letter) : std::string()) + ".htm";
    }

    std::string Page(const CString& site, int chapter, int page, char letter) const
    {
        return Bytes(fs::path(site.ToUtf8()) / Dir(chapter) / Name(chapter, page, letter));
    }

    // The activity pages of every chapter folder: a letter before the
    // extension, but a test's.
    void ExpectGolden(const CString& site, const char16_t* caseName)
    {
        const fs::path picked = (folder(u"golden-") + caseName).ToUtf8();
        int pages = 0;
        for (int chapter = 1; chapter <= doc->iChapCnt; ++chapter) {
            const fs::path dir = fs::path(site.ToUtf8()) / Dir(chapter);
            if (!fs::exists(dir))
                continue;
            for (const auto& entry : fs::directory_iterator(dir)) {
                const std::string file = entry.path().filename().string();
                const std::string stem = entry.path().stem().string();
                // Test pages ('z') have writers of their own.
                if (stem.size() != 2 + Dir(chapter).size() + 1 || stem.back() == 'z' ||
                    entry.path().extension() != ".htm")
                    continue;
                fs::create_directories(picked / Dir(chapter));
                std::ofstream(picked / Dir(chapter) / file, std::ios::binary) << WithoutCounts(Bytes(entry.path()));
                ++pages;
            }
        }
        ASSERT_GT(pages, 0);
        ExpectGoldenFolder(CString::FromUtf8(picked.string() + "/"), caseName);
    }

    // Messages shown that start with `start`.
    int Shown(const std::string& start) const
    {
        int n = 0;
        for (const auto& box : boxes.Boxes())
            n += box.text.ToUtf8().rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }

    // Messages of the walks about elements out of place.
    int Astray() const
    {
        int n = 0;
        for (const char* start : {"GenChap", "GENCHAP", "GenQ", "GENQ", "GenSbs", "GENSBS", "GENPGS"})
            n += Shown(start);
        return n;
    }

    std::unique_ptr<CTovrin1Doc> doc;
    MessageBoxRecorder boxes;
};

TEST_F(ActivityPagesTest, SampleCourseInTableLayout)
{
    const CString site = Generate(u"site");
    ExpectGolden(site, u"activity-table");
    // Quiz and tell-me-more after page 2 of chapter 1; step-by-step and
    // try-this after page 1 of chapter 2; the drill-down after page 2.
    const std::string quiz = Page(site, 1, 2, 'q');
    EXPECT_TRUE(Has(quiz, "class=\"quiz\""));
    EXPECT_TRUE(Has(quiz, "<a href=\"" + Name(1, 2, 0) + "#link_bot\" accesskey=\"P\""));
    EXPECT_TRUE(Has(quiz, "/* fixture quiz.js */"));
    EXPECT_TRUE(Has(Page(site, 1, 2, 'a'), "class=\"tell\""));
    EXPECT_TRUE(Has(Page(site, 2, 1, 's'), "Bend your knees, not your back."));
    EXPECT_TRUE(Has(Page(site, 2, 1, 't'), "class=\"try\""));
    const std::string drill = Page(site, 2, 2, 'd');
    EXPECT_TRUE(Has(drill, "class=\"subpage\""));
    EXPECT_TRUE(Has(drill, "Signals"));
    // Every page ends where it began and the walk found nothing astray.
    for (const std::string& page : {quiz, drill})
        EXPECT_EQ(Count(page, "<table"), Count(page, "</table>"));
    EXPECT_EQ(0, Astray());
    // The content page's button leads to the drill-down's page.
    EXPECT_TRUE(Has(Page(site, 2, 2, 0), "<a href=\"" + Name(2, 2, 'd') + "\" accesskey=\"d\""));
}

TEST_F(ActivityPagesTest, SampleCourseInClassLayout)
{
    ClassLayout();
    const CString site = Generate(u"site");
    ExpectGolden(site, u"activity-class");
    const std::string steps = Page(site, 2, 1, 's');
    EXPECT_TRUE(Has(steps, "<table class=\"sbstable\">"));
    EXPECT_TRUE(Has(steps, "<span class=\"titlenum\">"));
    EXPECT_FALSE(Has(steps, "<ul"));
    EXPECT_FALSE(Has(steps, "</ul>"));
}

// The printable version: no head, the part's anchor, and the quiz's right
// answers at each question, after the quiz or gathered apart.
TEST_F(ActivityPagesTest, PrintableQuizAnswerPlacements)
{
    const fs::path picked = folder(u"golden-print").ToUtf8();
    fs::create_directories(picked);
    for (int placement = 1; placement <= 3; ++placement) {
        SCOPED_TRACE(placement);
        SetUp();
        cPrintable* printable = AddSetting(new cPrintable);
        printable->iOptions[kPrintAnswerPlacement] = placement;
        doc->p_printable = printable;
        const CString out = folder(CString::FromUtf8("print" + std::to_string(placement))) + u"/";
        CreateDirectory(out);
        const CString before = GetCurrentDirectory();
        ASSERT_TRUE(SetCurrentDirectory(out));
        doc->iPrint = 1;
        doc->gen = GenRunState();
        doc->PreparePageSkeleton();
        ASSERT_EQ(0, doc->GenPrintToc());
        doc->gen.fpPrint = std::fopen("print.htm", "wb");
        if (placement == 3)
            doc->gen.fpPrintAnswers = std::fopen("answers.htm", "wb");
        doc->iGenChap = 1;
        doc->iGenPage = 3;
        doc->gen.szChapDir = doc->gen.szChapFolder.Get(1);
        doc->gen.posGen = Find(QZHEAD);
        EXPECT_EQ(0, doc->GenQuiz());
        std::fclose(doc->gen.fpPrint);
        doc->gen.fpPrint = nullptr;
        if (doc->gen.fpPrintAnswers)
            std::fclose(doc->gen.fpPrintAnswers);
        doc->gen.fpPrintAnswers = nullptr;
        doc->iPrint = 0;
        SetCurrentDirectory(before);
        EXPECT_FALSE(fs::exists(fs::path(out.ToUtf8()) / "print.tmp"));
        const std::string page = Bytes(fs::path(out.ToUtf8()) / "print.htm");
        EXPECT_FALSE(Has(page, "<head"));
        EXPECT_TRUE(Has(page, "<div class=\"quiz\">\n<a name=\"02" + Dir(1) + "q\"></a>"));
        const std::string answer = "Twisting under a load.";
        if (placement == 3) {
            const std::string answers = Bytes(fs::path(out.ToUtf8()) / "answers.htm");
            EXPECT_TRUE(Has(answers, "<br/><b>Quick check</b><br/>"));
            EXPECT_TRUE(Has(answers, answer));
            EXPECT_FALSE(Has(page, answer));
            fs::copy_file(fs::path(out.ToUtf8()) / "answers.htm", picked / "answers3.htm");
        } else {
            // After the quiz's content when placed after it.
            EXPECT_EQ(placement == 2, page.find(answer) > page.find("<!-- end content -->"));
        }
        std::ofstream(picked / ("print" + std::to_string(placement) + ".htm"), std::ios::binary) << page;
        // The walk goes on after the quiz's right answer, its last element.
        EXPECT_EQ(QZRIGHT, static_cast<cElem*>(doc->lstElem.GetAt(doc->gen.posGen))->GetType());
    }
    ExpectGoldenFolder(CString::FromUtf8(picked.string() + "/"), u"quiz-print");
}

// The preview of each activity writes its page alone into prvw.htm.
TEST_F(ActivityPagesTest, PreviewOfEachKind)
{
    struct Case {
        int type;
        const char* bodyClass;
    };
    const Case cases[] = {{QZHEAD, "quiz"}, {TMMHEAD, "tell"}, {SBSHEAD, "sbspage"}, {TRYHEAD, "try"},
                          {DDHEAD, "subpage"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodyClass);
        SetUp();
        const CString out = folder(CString::FromUtf8(std::string("preview-") + c.bodyClass)) + u"/";
        CreateDirectory(out);
        if (!doc->p_lastGen)
            doc->p_lastGen = AddSetting(new cLastGen);
        doc->p_lastGen->SetFolder(out);
        doc->iPreview = 1;
        doc->iGenChap = 2;
        doc->iGenPage = 2;
        doc->posPreview = Find(c.type);
        const GenOutcome outcome = RunGeneration(*doc, CString(), GenMode::Preview);
        doc->iPreview = 0;
        EXPECT_EQ(1, outcome.result);
        const std::string page = Bytes(fs::path(out.ToUtf8()) / "prvw.htm");
        EXPECT_TRUE(Has(page, std::string("class=\"") + c.bodyClass + "\""));
        EXPECT_TRUE(Has(page, "<title>"));
        EXPECT_TRUE(Has(page, "</html>"));
        // Nothing else is written.
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(out.ToUtf8()))
            if (entry.is_regular_file())
                files.push_back(entry.path().filename().string());
        EXPECT_EQ(std::vector<std::string>{"prvw.htm"}, files);
    }
}

// A second quiz after one content page would take the first one's file:
// it is left out with a message, and the first quiz stays as it was.
TEST_F(ActivityPagesTest, SecondQuizOfAPageIsLeftOut)
{
    // The page counts of the page script count the second quiz too.
    const std::string first = WithoutCounts(Page(Generate(u"one"), 1, 2, 'q'));
    auto* quiz = static_cast<cQzHead*>(CreateElem(QZHEAD));
    quiz->szTitle = u"Second quiz";
    auto* question = static_cast<cQzQuest*>(CreateElem(QZQUEST));
    question->szText = u"<p>Another question?</p>";
    InsertAfter(Find(TMMTXT), {quiz, question, CreateElem(QZANS), CreateElem(QZRIGHT)});
    boxes.Clear();
    const CString site = Generate(u"two");
    EXPECT_EQ(first, WithoutCounts(Page(site, 1, 2, 'q')));
    EXPECT_EQ(1, Shown("There is more than one Quiz after page 2 of chapter 1."));
    // Its elements are passed over without a message of their own.
    EXPECT_EQ(0, Astray());
}

// An activity page that cannot be created: its message, a failed run, and
// the chapter writer reports the box's texts it meets on its own.
TEST_F(ActivityPagesTest, PageThatCannotBeCreated)
{
    struct Case {
        char letter;
        int page;
        int chapter;
        const char* message;  // the start of the message naming the page
        const char* stray;    // what the chapter writer then says
    };
    const Case cases[] = {
        {'q', 2, 1, "The quiz page ", "GenChap: Found QZQUEST in wrong place"},
        {'a', 2, 1, "The file ", "GenChap: Found TMMTXT in wrong place"},
        {'s', 1, 2, "The file ", "GenChap: Found SBSTXT in wrong place"},
        {'d', 2, 2, "The file ", "GenChap: Found DDTXT in wrong place"},
    };
    Generate(u"probe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        const CString out = folder(CString::FromUtf8(std::string("blocked-") + c.letter)) + u"/";
        CreateDirectory(out);
        fs::create_directories(fs::path(out.ToUtf8()) / Dir(c.chapter) / Name(c.chapter, c.page, c.letter));
        boxes.Clear();
        const GenOutcome outcome = RunGeneration(*doc, out, GenMode::Site);
        EXPECT_EQ(-1, outcome.result);
        EXPECT_EQ(1, Shown(c.message + Dir(c.chapter) + "/" + Name(c.chapter, c.page, c.letter)));
        EXPECT_GE(Shown(c.stray), 1);
        // The chapter goes on after it.
        EXPECT_TRUE(fs::exists(fs::path(out.ToUtf8()) / Dir(2) / Name(2, 2, 0)));
    }
}

// Drill-down links of a content page: placement, picture with roll-over,
// outside address and targets; the sub-page takes the link's letter.
TEST_F(ActivityPagesTest, DrillDownLinks)
{
    struct Case {
        const char* name;
        int textBox;
        int picture;
        int outside;
        int newWindow;
        std::vector<std::string> wanted;    // in the content page
        std::vector<std::string> unwanted;  // not in it
    };
    const Case cases[] = {
        {"button", 0, 0, 0, 0, {"<!-- Link to Drill-down Page -->", "accesskey=\"e\" > <center><font size=\"+1\">Extra"},
         {"imgb1"}},
        {"text box",
         1,
         0,
         0,
         0,
         {"<!-- Link to SubPage -->", "class=\"subtext\"", "background-color:#00ff00;", "<p>More detail.</p> "},
         {"imgc1"}},
        {"picture with roll-over",
         1,
         1,
         0,
         0,
         {"onMouseOver=\"imgOn('imgc1')\"", "name=\"imgc1\"", "imgc1on.src = \"../graphics/detail-on.png\";",
          "imgc1off.src = \"../graphics/detail.png\";", "alt=\"Extra\""},
         {}},
        {"outside in a new window",
         0,
         0,
         1,
         1,
         {"<a href=\"https://example.org/more\" accesskey=\"e\"  target=\"newdd\">"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto* head = static_cast<cDDHead*>(CreateElem(DDHEAD));
        head->szTitle = u"Extra detail";
        head->szLabel = u"Extra";
        head->szText = u"<p>More detail.</p>";
        head->clrLink = 0x00FF00;
        head->iValue1 = c.textBox;
        head->iValue2 = c.picture;
        head->iOption1 = c.outside;
        head->iOption2 = c.newWindow;
        head->szUrl = u"https://example.org/more  ";
        head->szUrl2 = u"detail-on.png";
        auto* text = static_cast<cDDTxt*>(CreateElem(DDTXT));
        text->szText = u"<p>The second drill-down.</p>";
        std::initializer_list<cElem*> elems = {head, text};
        if (c.picture) {
            auto* figure = static_cast<cFigure*>(CreateElem(FIGURE));
            figure->szFile = u"detail.png";
            figure->iSave = 1;
            InsertAfter(Find(DDTXT), {head, figure, text});
        } else {
            InsertAfter(Find(DDTXT), elems);
        }
        const CString site = Generate(CString::FromUtf8(std::string("site-") + std::to_string(&c - cases)));
        const std::string page = Page(site, 2, 2, 0);
        for (const std::string& part : c.wanted)
            EXPECT_TRUE(Has(page, part)) << part;
        for (const std::string& part : c.unwanted)
            EXPECT_FALSE(Has(page, part)) << part;
        if (!c.outside) {
            EXPECT_TRUE(Has(page, "<a href=\"" + Name(2, 2, 'e') + "\" accesskey=\"e\""));
        }
        // The first drill-down keeps 'd'; the second's sub-page is 'e'.
        EXPECT_TRUE(Has(Page(site, 2, 2, 'd'), "Team signals") || Has(Page(site, 2, 2, 'd'), "Signals"));
        const std::string second = Page(site, 2, 2, 'e');
        EXPECT_TRUE(Has(second, "The second drill-down."));
        // Its link picture is not shown again on the sub-page.
        EXPECT_FALSE(Has(second, "detail.png"));
        EXPECT_EQ(c.newWindow != 0, !Has(second, "accesskey=\"P\""));
    }
}

// A text with a figure beside it, only the first figure after a text, and
// sounds after any number of text blocks each get their player.
TEST_F(ActivityPagesTest, TellMoreBlocksFiguresAndSounds)
{
    POSITION pos = Find(TMMTXT);
    auto* right = static_cast<cFigure*>(CreateElem(FIGURE));
    right->szFile = u"right.png";
    right->iAlign = 1;
    right->iSave = 1;
    auto* extra = static_cast<cFigure*>(CreateElem(FIGURE));
    extra->szFile = u"extra.png";
    extra->iSave = 1;
    pos = InsertAfter(pos, {right, extra});
    for (int block = 2; block <= 12; ++block) {
        auto* text = static_cast<cTmmTxt*>(CreateElem(TMMTXT));
        text->szText = CString::FromUtf8("<p>Block " + std::to_string(block) + "</p>");
        pos = InsertAfter(pos, {text});
    }
    auto* sound = static_cast<cAudio*>(CreateElem(AUDIO));
    sound->szFile = u"late.wav";
    sound->iKind = 3;
    InsertAfter(pos, {sound});
    const CString site = Generate(u"site");
    const std::string page = Page(site, 1, 2, 'a');
    // The text first, the right figure beside it.
    EXPECT_LT(page.find("movement keeps them healthy"), page.find("right.png"));
    EXPECT_TRUE(Has(page, "<table width=\"90%\"><tr><td valign=\"top\">"));
    EXPECT_FALSE(Has(page, "extra.png"));
    // The sound after the twelfth block has its player, numbered by it.
    EXPECT_TRUE(Has(page, "<bgsound id=\"sndx\"><embed hidden=\"true\" name=\"sound12\""));
}

} // namespace
