// The glossary pages: the page names by table; golden pages of a glossary
// with a heading, pictures on either side and centred, sounds and a blank
// term in table layout, class layout and a frameless course; pages that
// cannot be created; the printable version and a term's preview.

#include "BackMatterKit.h"

#include "generator/GlossaryPageNames.h"
#include "model/elements/cAudio.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFaqHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cHead.h"
#include "model/elements/cPrintable.h"

#include <cstdio>
#include <vector>

namespace {

using backtest::Count;
using gentest::Has;

TEST(GlossaryPageNamesTest, PrefixesAndNumbers)
{
    struct Case {
        const char* name;
        std::vector<CString> terms;
        std::vector<CString> pages;
    };
    const Case cases[] = {
        {"distinct prefixes", {u"Apple", u"Apricot", u"Banana"}, {u"app0000.htm", u"apr0000.htm", u"ban0000.htm"}},
        {"one prefix", {u"Apple", u"Application"}, {u"app0000.htm", u"app0001.htm"}},
        {"prefix apart", {u"Water", u"Banana", u"Watt"}, {u"wat0000.htm", u"ban0000.htm", u"wat0001.htm"}},
        {"replaced characters share a counter", {u"2nd law", u"Ox", u"#3"}, {u"nnd0000.htm", u"oxn0000.htm", u"nnn0001.htm"}},
        {"a letter prefix after a replaced one", {u"2nd law", u"Nnd"}, {u"nnd0000.htm", u"nnd0001.htm"}},
        {"non-ASCII letters", {u"\u00dcber", u"Ober"}, {u"nbe0000.htm", u"obe0000.htm"}},
        {"blank terms have no page", {u" ", u"Ox", u""}, {u"", u"oxn0000.htm", u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pages, GlossaryPageNames(c.terms, u".htm"));
    }
}

class GlossaryPagesTest : public backtest::BackMatterTest {
protected:
    cGlossHead* Term(const char16_t* term, const char16_t* text)
    {
        auto* head = Back<cGlossHead>(GLOSSHEAD);
        head->szTerm = term;
        head->szText = text;
        return head;
    }

    cFigure* Picture(const char16_t* file, int align)
    {
        auto* figure = Back<cFigure>(GLOSSFIG);
        figure->szFile = file;
        figure->szCaption = u"A picture";
        figure->iAlign = align;
        return figure;
    }

    cAudio* Sound(const char16_t* file, int kind)
    {
        auto* sound = Back<cAudio>(GLOSSAUDIO);
        sound->szFile = file;
        sound->iKind = kind;
        return sound;
    }

    // Terms with a heading, pictures left, right and centred, a sound with
    // and one without a picture, a blank term, a prefix met again apart,
    // then the FAQ.
    void Glossary()
    {
        Term(u"Water", u"<p>Clear and wet.</p>\r\n\r\nDrink it.");
        auto* heading = Back<cHead>(HEAD);
        heading->szText = u"<meta name=\"keywords\" content=\"water\"/>";
        heading->szText2 = u"onload=\"init();\"";
        Picture(u"drop.png", -1);
        Sound(u"splash.wav", 1);
        Term(u"Watt", u"A unit of power.");
        Picture(u"meter.png", 1);
        Term(u"2nd law", u"Heat flows from hot to cold.");
        Picture(u"law.png", 0);
        Term(u"Ox", u"A strong animal.");
        Sound(u"moo.wav", 2);
        Term(u" ", u"Nobody reads this.");
        Term(u"Waterfall", u"Water falling.");
        Back<cFaqHead>(FAQHEAD)->szTitle = u"Questions";
    }

    // How many message boxes showed exactly this text.
    int Shown(const CString& text) const
    {
        int count = 0;
        for (const MessageBoxRecorder::Box& box : boxes.Boxes())
            count += box.text == text ? 1 : 0;
        return count;
    }

    const std::vector<const char16_t*> kPages = {u"glossary/gloss2.htm", u"glossary/glossidx.htm",
                                                 u"glossary/glosintr.htm", u"glossary/wat0000.htm",
                                                 u"glossary/wat0001.htm", u"glossary/nnd0000.htm",
                                                 u"glossary/oxn0000.htm", u"glossary/wat0002.htm"};

    void ExpectGlossaryGolden(const CString& caseName)
    {
        ExpectGolden(caseName, {kPages[0], kPages[1], kPages[2], kPages[3], kPages[4], kPages[5], kPages[6],
                                kPages[7]});
    }
};

TEST_F(GlossaryPagesTest, TableLayout)
{
    Glossary();
    ASSERT_EQ(1, Run().result);
    ExpectGlossaryGolden(u"back-gloss-table");
    // Every term but the blank one has a page and an index row.
    EXPECT_EQ(5, Count(Site(u"glossary/glossidx.htm"), "TARGET=\"glossmain\""));
    const std::string water = Site(u"glossary/wat0000.htm");
    EXPECT_TRUE(Has(water, "<meta name=\"keywords\" content=\"water\"/>"));
    EXPECT_TRUE(Has(water, "onLoad=\"init();\""));
    // The picture left of the explanation, in a table of its own.
    EXPECT_LT(water.find("drop.png"), water.find("Clear and wet."));
    EXPECT_TRUE(Has(water, "<table width=\"90%\"><tr><td>"));
    const std::string watt = Site(u"glossary/wat0001.htm");
    EXPECT_GT(watt.find("meter.png"), watt.find("A unit of power."));
}

TEST_F(GlossaryPagesTest, ClassLayout)
{
    ClassLayout();
    Glossary();
    ASSERT_EQ(1, Run().result);
    ExpectGlossaryGolden(u"back-gloss-class");
    const std::string water = Site(u"glossary/wat0000.htm");
    EXPECT_TRUE(Has(water, "<div class=\"graphicleft\">"));
    EXPECT_TRUE(Has(water, "<div class=\"txtleft\">"));
    EXPECT_TRUE(Has(Site(u"glossary/wat0001.htm"), "<div class=\"graphicright\">"));
    EXPECT_TRUE(Has(Site(u"glossary/nnd0000.htm"), "<div class=\"graphiccenter\">"));
    // The frame page takes the style sheet from its address through the
    // template's checked GetValue, else the course's.
    EXPECT_TRUE(Has(Site(u"glossary/gloss2.htm"), "var css1 = GetValue(unescape(top.document.location.toString()), "
                                                   "\"css\");\nvar iVert = GetValue("));
    EXPECT_TRUE(Has(Site(u"glossary/gloss2.htm"), "if (css1.length < 1) css1 = \"../norvale.css\";"));
}

TEST_F(GlossaryPagesTest, FramelessPagesCarryTheIndex)
{
    ClassLayout();
    Glossary();
    doc->p_classHead->iFrameless = 1;
    ASSERT_EQ(1, Run().result);
    ExpectGlossaryGolden(u"back-gloss-frameless");
    EXPECT_TRUE(Has(Site(u"glossary/gloss2.htm"), "<frameset><frame src=\"glosintr.htm\" title=\""));
    // The kept index leads to the pages in the same window.
    for (const char16_t* page : {u"glossary/glosintr.htm", u"glossary/wat0000.htm", u"glossary/wat0002.htm"}) {
        const std::string text = Site(page);
        EXPECT_EQ(1, Count(text, "<div class=\"glossidx\">")) << CString(page).ToUtf8();
        EXPECT_FALSE(Has(text, "glossmain")) << CString(page).ToUtf8();
    }
}

TEST_F(GlossaryPagesTest, PagesThatCannotBeCreated)
{
    Glossary();
    // The index page in the way: nothing more of the glossary is written.
    CreateDirectory(folder(u"site"));
    CreateDirectory(folder(u"site/glossary"));
    CreateDirectory(folder(u"site/glossary/glossidx.htm"));
    EXPECT_EQ(-1, Run().result);
    EXPECT_EQ(1, Shown(gentest::Res(14816)));
    EXPECT_TRUE(PathExists(out + u"glossary/gloss2.htm"));
    EXPECT_FALSE(PathExists(out + u"glossary/wat0000.htm"));
    EXPECT_FALSE(PathExists(out + u"glossary/glosintr.htm"));
    // The rest of the run goes on.
    EXPECT_TRUE(PathExists(out + u"faqs.htm"));
    RemoveDirectory(out + u"glossary/glossidx.htm");

    // A term page in the way: its message names it.
    boxes.Clear();
    CreateDirectory(out + u"glossary/wat0001.htm");
    EXPECT_EQ(-1, Run().result);
    CString message;
    message.Format(gentest::Res(14817), CString(u"glossary/wat0001.htm"));
    EXPECT_EQ(1, Shown(message));
    EXPECT_TRUE(PathExists(out + u"glossary/wat0000.htm"));
    RemoveDirectory(out + u"glossary/wat0001.htm");

    // The frame page in the way: the other pages are still written.
    boxes.Clear();
    DeleteTree(out + u"glossary/");
    CreateDirectory(out + u"glossary");
    CreateDirectory(out + u"glossary/gloss2.htm");
    EXPECT_EQ(-1, Run().result);
    message.Format(gentest::Res(14501), CString(u"glossary/gloss2.htm"));
    EXPECT_EQ(1, Shown(message));
    for (const char16_t* page : {u"glossidx.htm", u"glosintr.htm", u"wat0000.htm", u"wat0002.htm"})
        EXPECT_TRUE(PathExists(out + u"glossary/" + page)) << CString(page).ToUtf8();
}

TEST_F(GlossaryPagesTest, PrintableVersionHoldsTheTermPages)
{
    ClassLayout();
    Glossary();
    // The printable settings' defaults take in the back matter.
    doc->p_printable = builder->Add<cPrintable>(PRINTABLE);
    ASSERT_EQ(1, Run(GenMode::Printable).result);
    const std::string print = Site(u"print.htm");
    EXPECT_EQ(5, Count(print, "<div class=\"gloss\">"));
    EXPECT_EQ(5, Count(print, "<div class=\"pagediv\">\n<div class=\"gloss\">"));
    for (const char* term : {"<h2>Water</h2>", "<h2>Watt</h2>", "<h2>2nd law</h2>", "<h2>Ox</h2>", "<h2>Waterfall</h2>"})
        EXPECT_TRUE(Has(print, term)) << term;
    // No sounds on paper, no page of its own.
    EXPECT_FALSE(Has(print, "splash.wav"));
    EXPECT_FALSE(Has(print, "moo.wav"));
    EXPECT_FALSE(PathExists(out + u"glossary/gloss2.htm"));
    EXPECT_FALSE(PathExists(out + u"glossary/wat0000.htm"));
}

TEST_F(GlossaryPagesTest, PreviewWritesTheChosenTermOnly)
{
    Glossary();
    POSITION watt = nullptr;
    for (POSITION pos = doc->lstElem2.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const auto* elem = static_cast<cElem*>(doc->lstElem2.GetNext(pos));
        if (elem->GetType() == GLOSSHEAD && static_cast<const cGlossHead*>(elem)->szTerm == u"Watt")
            watt = here;
    }
    ASSERT_NE(nullptr, watt);
    const GenOutcome outcome = Preview(watt);
    EXPECT_EQ(1, outcome.result);
    const std::string preview = Site(u"prvw.htm");
    EXPECT_TRUE(Has(preview, "<h2>Watt</h2>"));
    EXPECT_EQ(1, Count(preview, "<h2>"));
    EXPECT_TRUE(Has(preview, "</html>"));
    EXPECT_FALSE(PathExists(out + u"glossary/wat0001.htm"));
}

// With the course's files copied beside their pages a term's sound goes
// into the glossary folder under its last name; a name that would leave
// the working folder is refused and reported.
TEST_F(GlossaryPagesTest, CopiedSoundsBesideTheTermPage)
{
    Term(u"Water", u"Wet.");
    Sound(u"sounds/splash.wav", 1);
    Term(u"Ox", u"Strong.");
    Sound(u"../outside.wav", 1);
    doc->p_classHead->iCopyToChapters = 1;
    CreateDirectory(doc->szTempDir + u"sounds");
    std::fclose(OpenFile(doc->szTempDir + u"sounds/splash.wav", "wb"));
    ASSERT_EQ(1, Run().result);
    EXPECT_TRUE(PathExists(out + u"glossary/splash.wav"));
    EXPECT_TRUE(Has(Site(u"glossary/wat0000.htm"), "style=\"display:none\" src=\"splash.wav\" autostart=\"false\""));
    EXPECT_FALSE(PathExists(out + u"glossary/outside.wav"));
    CString message;
    message.Format(gentest::Res(14501), CString(u"glossary/outside.wav"));
    EXPECT_EQ(1, Shown(message));
}

// The menu's glossary button stands for a glossary with a term to show;
// a glossary of blank terms has no page to open.
TEST_F(GlossaryPagesTest, MenuLeadsToAGlossaryWithTerms)
{
    struct Case {
        const char* name;
        std::vector<const char16_t*> terms;
        bool button;
    };
    const Case cases[] = {
        {"terms", {u"Water", u"Ox"}, true},
        {"a blank term before a term", {u" ", u"Ox"}, true},
        {"blank terms only", {u" ", u""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const char16_t* term : c.terms)
            Term(term, u"Explained.");
        ASSERT_EQ(1, Run().result);
        EXPECT_EQ(c.button, Has(Site(u"menu.htm"), "href=\"glossary/gloss2.htm\" accesskey=\"G\""));
    }
}

// A term's sound plays through the hidden player of the content pages:
// nothing of it shows or takes the focus, and only the kinds that start
// with their page start by themselves, through the sound script.
TEST_F(GlossaryPagesTest, TermSoundsHaveNoVisiblePlayer)
{
    struct Case {
        const char* name;
        int kind;
        const char* player;
    };
    const Case cases[] = {
        {"a play button", 1, "<bgsound id=\"sndx\"><embed hidden=\"true\" name=\"sound0\" ShowControls=\"1\" "
                             "style=\"display:none\" src=\"../graphics/splash.wav\" autostart=\"false\" "},
        {"the picture plays", 2, "style=\"display:none\" src=\"../graphics/splash.wav\" autostart=\"false\""},
        {"plays with the page", 0, "nvSound(\"x\", \"splash.wav\", \"../graphics/\", true, 0, \"\");"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Term(u"Water", u"Wet.");
        Sound(u"splash.wav", c.kind);
        ASSERT_EQ(1, Run().result);
        const std::string page = Site(u"glossary/wat0000.htm");
        EXPECT_TRUE(Has(page, c.player));
        EXPECT_FALSE(Has(page, "autostart=\"true\""));
        EXPECT_FALSE(Has(page, "height:70px"));
    }
}

// The frames of the glossary window are named for a screen reader's list
// of frames, with and without frames.
TEST_F(GlossaryPagesTest, FramesHaveTitles)
{
    for (const bool frameless : {false, true}) {
        SCOPED_TRACE(frameless ? "frameless" : "frames");
        SetUp();
        ClassLayout();
        Glossary();
        doc->p_classHead->iFrameless = frameless ? 1 : 0;
        ASSERT_EQ(1, Run().result);
        const std::string page = Site(u"glossary/gloss2.htm");
        const int frames = frameless ? 1 : 2;
        EXPECT_EQ(frames, Count(page, "<frame "));
        EXPECT_EQ(frames, Count(page, "title=\""));
        if (!frameless)
            EXPECT_TRUE(Has(page, "name=\"glossidx\" title=\"" + gentest::Res(14759).ToUtf8() + "\""));
    }
}

} // namespace
