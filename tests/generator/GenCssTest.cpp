// The site's style sheet: rules from the course settings, the style parts
// (the course's own copies before the program's), the orientation sheets,
// and the face and size read from font tags.

#include "LxrTestPaths.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/CssText.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFont.h"
#include "model/html/PageSkeleton.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs GenCss on a small course built in memory and checks the style sheets it leaves behind.
// SetUp gives the document a class head, a picture set with default names and the fixture program
// folder; a test then changes settings through doc and head and calls Generate. Generate makes a
// folder under site/ the current one, because GenCss writes to wherever the process stands.
// Results are compared either with a stored golden folder or line by line through LinesStarting,
// which suits tables of cases. The current folder is process-wide, so SetUp saves it and TearDown
// puts it back.
class GenCssTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        gentest::LoadResources();
        doc = std::make_unique<CTovrin1Doc>();
        ASSERT_TRUE(doc->HasWorkingFolder());
        doc->szProgDir = CString(LXR_FIXTURES_DIR) + u"/progdir/";
        savedFolder = GetCurrentDirectory();
        // The list and p_classHead refer to the same object, so a test can still change these
        // settings through head after SetUp has finished.
        head = Add(new cClassHead);
        doc->p_classHead = head;
        // Tests set single slots on top of these defaults. A slot given only a number keeps the
        // name it gets here.
        doc->graphSetGen.Reset();
        doc->graphSetGen.SetDefaultNames();
        // TableLayout switches the layout to 0; the other tests keep both of these values.
        doc->cssGen.iSheetMode = 1;
        doc->cssGen.iLayout = 1;
    }
    void TearDown() override { SetCurrentDirectory(savedFolder); }

    template <class T>
    T* Add(T* elem)
    {
        doc->lstElem.AddTail(elem);
        return elem;
    }

    // Puts the font in the element list but does not make it the course's first, second or third
    // font; the caller must assign p_font, p_font2 or p_font3. Colours are COLORREF values, blue
    // in the high byte and red in the low one, so 0x800000 here is #000080 in a style sheet.
    cFont* AddFont(int type, const char16_t* markup, COLORREF text, COLORREF link, COLORREF visited, COLORREF hover)
    {
        cFont* font = Add(new cFont(type));
        font->szOpen = markup;
        font->clrText = text;
        font->clrLink = link;
        font->clrVisited = visited;
        font->clrHover = hover;
        return font;
    }

    // A course with every group of rules: three fonts, page, side-bar and
    // menu backgrounds in the sheet, box colours, a menu button with a
    // picture, block layout.
    void FullCourse()
    {
        doc->p_font = AddFont(FONT, u"<font face=\"Arial; Helvetica\" size=\"+1\" color=\"#000080\">", 0x800000,
                              0xCC0000, 0x660066, 0x0000FF);
        // Upper-case names, single quotes and an unquoted size take the tag reader down other
        // paths than the first font's double-quoted tag does.
        doc->p_font2 = AddFont(FONT2, u"<FONT FACE='Verdana' SIZE=-1>", 0xFFFFFF, 0xEEEEEE, 0xDDDDDD, 0x00FFFF);
        doc->p_font3 = AddFont(FONT3, u"<font face=\"Tahoma\" size=\"2\">", 0x112233, 0x445566, 0x778899, 0xAABBCC);
        cGraphSet& set = doc->graphSetGen;
        set.clrBack = 0xEEFFEE;
        set.iOpt[1] = 2;
        set.iOpt[3] = 2;
        set.iOpt[4] = 2;
        set.iFrom[54] = 1;
        set.szFile[54] = u"menubk.png";
        // Slots 42 and 50 get a number but no name, so their default names stay in force; slot 54
        // has both a number and a name of its own.
        set.iFrom[42] = 1;
        set.iFrom[50] = 2;
        head->clrTrue = 0x0000F0;
        head->clrTip = 0x00F000;
        head->clrStep = 0xF00000;
        head->clrTry = 0x0F0F0F;
        doc->clrSide = 0x123456;
        doc->clrTitle = 0x654321;
        doc->clrServ = 0xABCDEF;
    }

    // Makes site/<sub> the current folder and generates into it.
    int Generate(const CString& sub = CString())
    {
        // sub must be empty or end in a slash, since the loop creates a folder for the text before
        // each slash: "w0/" gives site and then site/w0. The results of CreateDirectory are not
        // looked at because a folder may already be there; a path that could not be made shows up
        // when it is made current.
        const CString site = folder(u"site/") + sub;
        for (int slash = site.Find(u'/', folder.Path().GetLength()); slash >= 0; slash = site.Find(u'/', slash + 1))
            CreateDirectory(site.Left(slash));
        // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
        // function that returns int.
        EXPECT_TRUE(SetCurrentDirectory(site));
        return doc->GenCss();
    }

    std::string Read(const CString& relative) const { return folder.ReadFile(u"site/" + relative); }

    // The sheet's lines that begin with one of the prefixes, in order.
    std::vector<std::string> LinesStarting(const CString& sheet, std::initializer_list<std::string> prefixes) const
    {
        // Lines come back in the order of the sheet, not of the prefixes. rfind with position 0
        // looks at the start of the line alone. A line that matched two prefixes would be listed
        // twice, so callers pass prefixes that exclude one another.
        std::vector<std::string> found;
        std::istringstream in(Read(sheet));
        for (std::string line; std::getline(in, line);)
            for (const std::string& prefix : prefixes)
                if (line.rfind(prefix, 0) == 0)
                    found.push_back(line);
        return found;
    }

    std::unique_ptr<CTovrin1Doc> doc;
    cClassHead* head = nullptr;
    CString savedFolder;
    MessageBoxRecorder boxes;
};

TEST_F(GenCssTest, ClassLayout)
{
    FullCourse();
    EXPECT_EQ(0, Generate());
    // The comparison takes the whole site folder, not just the main sheet. css.tmp is looked for
    // by name below, as the scratch file of the rewrite must be gone after a good run.
    ExpectGoldenFolder(folder(u"site/"), u"css-class");
    EXPECT_EQ(0, boxes.Count());
    EXPECT_FALSE(PathExists(folder(u"site/css.tmp")));
}

TEST_F(GenCssTest, NumbersDoNotFollowACommaDecimalLocale)
{
    // Copied into a string because setlocale returns a pointer to storage that the next setlocale
    // call may overwrite.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale as it was, so the skip has nothing to restore. German
    // writes 1,5 for 1.5, and a comma inside a number would break a style rule.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    FullCourse();
    const int result = Generate();
    // Restored before the checks, so that a failing comparison cannot leave later tests in the
    // German locale. The golden folder is the one ClassLayout uses: the output must not differ at
    // all.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(0, result);
    ExpectGoldenFolder(folder(u"site/"), u"css-class");
}

// Table layout in an XML dialect, an ANSI site: parts keep their letter
// case, no bullet rules, a part without a file is left out with its marker,
// no side-bar font, a page without its background picture, title tables
// without the title colour.
TEST_F(GenCssTest, TableLayout)
{
    // No second font is set, which is what brings in the fixed side-bar colours checked at the
    // end.
    doc->p_font = AddFont(FONT, u"<font face=\"Georgia\">", 0x000000, 0xFF0000, 0x800080, 0x00FF00);
    doc->cssGen.iLayout = 0;
    // The program has no style part of this name. The run must still succeed, and the part's
    // marker "*nvd" must not appear in the sheet.
    doc->cssGen.SetStyleD(u"nosuch");
    doc->graphSetGen.iOpt[0] = 1;
    doc->graphSetGen.iOpt[1] = 2;
    doc->graphSetGen.iOpt[2] = 1;
    doc->iHtmlEnc = ENC_ANSI;
    doc->PreparePageSkeleton();
    // Set after PreparePageSkeleton, on the tags it has prepared. The assertion then makes sure
    // that the page no longer counts as plain HTML, without which this test would not exercise the
    // XML case.
    doc->gen.page.tags.szExt = u".xhtml";
    ASSERT_EQ(0, doc->Skeleton().IsPlainHtml());

    EXPECT_EQ(0, Generate());
    ExpectGoldenFolder(folder(u"site/"), u"css-table");
    const std::string sheet = Read(u"norvale.css");
    EXPECT_EQ(std::string::npos, sheet.find("*nvd"));
    // Without a side-bar font the side bar keeps colours that read on the
    // default side colour, not the page's links.
    EXPECT_NE(std::string::npos, sheet.find("body.side A {color:#ffffff;}"));
    EXPECT_NE(std::string::npos, sheet.find("div.glossidx {color:#ffd700;}"));
    // In an ANSI sheet the accented letter is the single byte E9; UTF-8 would have written C3 A9.
    EXPECT_NE(std::string::npos, sheet.find("caf\xE9"));
}

// The course's own copy of a part, mirrored for right-to-left pages, is
// taken in place of the program's and is not upgraded.
TEST_F(GenCssTest, RightToLeftCourseCopyBeatsTheProgramPart)
{
    FullCourse();
    // Reads the program's part as raw bytes and drops the first three, its UTF-8 mark, so that the
    // mirroring works on text alone. The part must begin with that mark and fit in the 4096-byte
    // buffer, or the copy made from it would be cut short.
    const std::string stock = [] {
        FILE* file = OpenFile(CString(LXR_FIXTURES_DIR) + u"/progdir/css/nva_base.cs1", "rb");
        std::string bytes(4096, '\0');
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
        return bytes.substr(3);
    }();
    const CString mirrored = MirrorCssRtl(CString::FromUtf8(stock), 1);
    // The same relative name as the program's part, but under the course's working folder; that is
    // what lets it take the part's place.
    FILE* copy = OpenFile(doc->szTempDir + u"css/nva_base.cs1", "wb");
    ASSERT_NE(nullptr, copy);
    // The mark goes back in front, so the course's copy has the same form as the file it was made
    // from.
    const std::string bytes = "\xEF\xBB\xBF" + mirrored.ToUtf8();
    std::fwrite(bytes.data(), 1, bytes.size(), copy);
    std::fclose(copy);

    EXPECT_EQ(0, Generate());
    ExpectGoldenFolder(folder(u"site/"), u"css-rtl");
    const std::string sheet = Read(u"norvale.css");
    EXPECT_NE(std::string::npos, sheet.find("/* css_rtl */\n"));
    EXPECT_NE(std::string::npos, sheet.find("#titletable"));
    EXPECT_NE(std::string::npos, sheet.find(".header {background:url(images/head.png);text-align:right;}"));
}

// Orientation parts give their own sheets; a UTF-16 site keeps them as
// written.
TEST_F(GenCssTest, OrientationSheets)
{
    // Each of these styles asks for a separate sheet. SheetThatCannotBeCreated sets the first
    // alone and gets nv_landscape.css without nv_portrait.css.
    doc->cssGen.SetStyleI(u"base");
    doc->cssGen.SetStyleJ(u"base");
    doc->iHtmlEnc = ENC_UNICODE;
    EXPECT_EQ(0, Generate());
    ExpectGoldenFolder(folder(u"site/"), u"css-orientation");
}

TEST_F(GenCssTest, FramelessLayouts)
{
    FullCourse();
    doc->gen.iFrameless = 1;
    struct Layout {
        const char16_t* sub;
        int frame, side, menu, gloss, sideMode, menuMode, units;
    };
    // The three layouts go to separate folders under site/, so that one comparison after the loop
    // covers them together. The document is reused, and therefore each round sets all the fields
    // in the table, leaving nothing from the layout before. A negative side width stands for its
    // size without the sign, and -1 for the glossary means the side bar's width.
    for (const Layout& l : {Layout{u"w0/", 0, 150, 30, -1, 0, 0, 0}, Layout{u"w8/", 8, -100, 40, 200, 1, 1, 0},
                            Layout{u"w2units/", 2, -120, 28, -1, 0, 0, 1}}) {
        head->iFrame = l.frame;
        head->iSideWidth = l.side;
        head->iServHeight = l.menu;
        head->iGlossWidth = l.gloss;
        head->iFramelessMode = l.sideMode;
        head->iFramelessMode2 = l.menuMode;
        doc->gen.iChapUnits = l.units;
        doc->gen.iReportMode = l.units ? 1 : 0;
        EXPECT_EQ(0, Generate(l.sub));
    }
    ExpectGoldenFolder(folder(u"site/"), u"css-frameless");
}

// Where the side bar, the menu, the page and the glossary index stand
// without frames, worked out by hand from the layout rules.
TEST_F(GenCssTest, FramelessGeometry)
{
    doc->gen.iFrameless = 1;
    // One layout and the five rules it must give, listed in the order they have in the sheet.
    struct Case {
        int frame, side, menu, gloss;
        bool sideHorizontal, menuVertical, units;
        std::vector<std::string> lines;
    };
    // Margins read top, right, bottom, left. In these rows the page's bottom margin is 150 plus
    // the height of a bar fixed to the bottom edge: 150 + 30 = 180 in the first row, 150 + 100 =
    // 250 in the second. Bars along a side add up too: frame 6 puts a 200 side bar inside a 50
    // menu, giving a right margin of 250. A glossary page leaves room just for its index, which
    // takes the side bar's width when the glossary width is -1.
    const Case cases[] = {
        {0, 150, 30, -1, false, false, false,
         {"div.side {z-index:3;width:150px;position:absolute;left:0;top:0;height:100%;}",
          "div.menu {z-index:2;height:30px;position:fixed;bottom:0;left:150px;width:87%;}",
          "#pagediv {margin:0px 0px 180px 150px;}",
          "div.glossidx {z-index:3;width:150px;position:absolute;left:0;top:0;height:100%;}",
          "body.gloss div #pagediv {margin:0px 0px 0px 150px;}"}},
        {8, -100, 40, 200, true, true, false,
         {"div.side {z-index:3;height:100px;position:fixed;bottom:0;left:40px;width:96%;}",
          "div.menu {z-index:2;width:40px;position:absolute;top:0;left:0;height:100%;}",
          "#pagediv {margin:0px 0px 250px 40px;}",
          "div.glossidx {z-index:3;width:200px;position:absolute;right:0;top:0;height:100%;}",
          "body.gloss div #pagediv {margin:0px 200px 0px 0px;}"}},
        {2, -120, 28, -1, false, false, true,
         {"div.side {z-index:3;display:none;}",
          "div.menu {z-index:2;height:28px;position:absolute;top:0;left:0;width:100%;}",
          "#pagediv {margin:28px 0px 150px 0px;}",
          "div.glossidx {z-index:3;width:120px;position:absolute;left:0;top:0;height:100%;}",
          "body.gloss div #pagediv {margin:0px 0px 0px 120px;}"}},
        {2, -120, 28, -1, false, false, false,
         {"div.side {z-index:3;width:120px;position:absolute;left:0;top:28px;height:97%;height:100%;}",
          "div.menu {z-index:2;height:28px;position:absolute;top:0;left:0;width:100%;}",
          "#pagediv {margin:28px 0px 150px 120px;}",
          "div.glossidx {z-index:3;width:120px;position:absolute;left:0;top:0;height:100%;}",
          "body.gloss div #pagediv {margin:0px 0px 0px 120px;}"}},
        {6, 200, 50, -1, false, true, false,
         {"div.side {z-index:3;width:200px;position:absolute;right:50px;top:0;height:100%;}",
          "div.menu {z-index:2;width:50px;position:absolute;top:0;right:0;height:100%;}",
          "#pagediv {margin:0px 250px 150px 0px;}",
          "div.glossidx {z-index:3;width:200px;position:absolute;right:0;top:0;height:100%;}",
          "body.gloss div #pagediv {margin:0px 200px 0px 0px;}"}},
        {4, 128, 28, -1, false, false, false,
         {"div.side {z-index:3;display:none;}", "div.menu {z-index:2;display:none;}",
          "#pagediv {margin:0px 0px 150px 0px;}", "div.glossidx {z-index:3;display:none;}",
          "body.gloss div #pagediv {margin:0px 0px 0px 0px;}"}},
        {0, 80, 30, -1, true, false, false,
         {"div.side {z-index:3;height:80px;position:absolute;top:0;width:100%;}",
          "div.menu {z-index:2;height:30px;position:fixed;left:0;bottom:0;width:100%;}",
          "#pagediv {margin:80px 0px 180px 0px;}",
          "div.glossidx {z-index:3;width:80px;position:absolute;left:0;top:0;height:100%;}",
          "body.gloss div #pagediv {margin:0px 0px 0px 80px;}"}},
        {0, 80, 30, -1, true, true, false,
         {"div.side {z-index:3;height:80px;position:absolute;top:0;width:100%;}",
          "div.menu {z-index:2;width:30px;position:absolute;top:80px;right:0;height:92%;}",
          "#pagediv {margin:80px 30px 150px 0px;}",
          "div.glossidx {z-index:3;width:80px;position:absolute;left:0;top:0;height:100%;}",
          "body.gloss div #pagediv {margin:0px 0px 0px 80px;}"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " side " << c.side);
        head->iFrame = c.frame;
        head->iSideWidth = c.side;
        head->iServHeight = c.menu;
        head->iGlossWidth = c.gloss;
        head->iFramelessMode = c.sideHorizontal;
        head->iFramelessMode2 = c.menuVertical;
        doc->gen.iChapUnits = c.units;
        // Chapter units are run together with a report mode, 4 here and 1 in FramelessLayouts. The
        // two rows with frame 2 differ in this alone: with units the side bar is hidden and its
        // 120 pixels leave the page's left margin.
        doc->gen.iReportMode = c.units ? 4 : 0;
        CString sub;
        // A folder per row keeps the sheet of one layout from being read as the result of another.
        sub.Format(u"%d/", n++);
        EXPECT_EQ(0, Generate(sub));
        // The "z" in the prefixes picks the rules that open with z-index and passes over other
        // rules for the same selectors.
        EXPECT_EQ(c.lines, LinesStarting(sub + u"norvale.css", {"div.side {z", "div.menu {z", "#pagediv",
                                                                "div.glossidx {z", "body.gloss div"}));
        // The logo rule belongs to a side bar that lies across the page. The prefix is the full
        // rule, so a different display value would count as no match.
        const auto logo = LinesStarting(sub + u"norvale.css", {"div.side #logo {display:inline;}"});
        EXPECT_EQ(c.sideHorizontal ? 1u : 0u, logo.size());
    }
}

// Font size steps become percentages of 1.2 to the power of the step.
TEST_F(GenCssTest, SizePercentages)
{
    // A plain "2" counts as two steps up, like "+2": 1.2 squared is 1.44, hence 144%. Results are
    // cut off, not rounded: 1.2 to the power -7 is 0.279 and gives 27%. Step 0 writes no font-size
    // at all. A step of 99 is held at 20, since 1.2 to the power 20 is 38.3376, which gives 3833%.
    const struct {
        const char16_t* size;
        const char* rule;
    } cases[] = {
        {u"+1", "body.bulletpage {font-size:120%;color:#000000;}"},
        {u"-1", "body.bulletpage {font-size:83%;color:#000000;}"},
        {u"2", "body.bulletpage {font-size:144%;color:#000000;}"},
        {u"-2", "body.bulletpage {font-size:69%;color:#000000;}"},
        {u"7", "body.bulletpage {font-size:358%;color:#000000;}"},
        {u"-7", "body.bulletpage {font-size:27%;color:#000000;}"},
        {u"0", "body.bulletpage {color:#000000;}"},
        {u"99", "body.bulletpage {font-size:3833%;color:#000000;}"},
    };
    // One font serves all the rows; just its opening tag changes. With its colours at zero, each
    // expected rule ends in #000000.
    cFont* font = AddFont(FONT, u"", 0, 0, 0, 0);
    doc->p_font = font;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(gentest::Utf8(c.size));
        font->szOpen = CString(u"<font size=\"") + c.size + u"\">";
        CString sub;
        sub.Format(u"%d/", n++);
        EXPECT_EQ(0, Generate(sub));
        // Comparing whole lists also requires that the sheet has exactly one such rule.
        EXPECT_EQ(std::vector<std::string>{c.rule}, LinesStarting(sub + u"norvale.css", {"body.bulletpage"}));
    }
}

TEST(FontTagToCss, Cases)
{
    // Faces come back in lower case with their quotes kept. The angle brackets are not needed, and
    // attributes may come from two tags: in the Georgia row the face is read from the first and
    // the size from the second.
    const struct {
        const char16_t* markup;
        const char16_t* face;
        int size;
    } cases[] = {
        {u"<font face=\"Arial; Helvetica\" size=\"+1\" color=\"#FF0000\">", u"\"arial; helvetica\"", 1},
        {u"<FONT SIZE=-2 FACE='Times New Roman'>", u"'times new roman'", -2},
        {u"<font face=Verdana size=+3>", u"verdana", 3},
        {u"  <font color=\"#000000\">  ", u"keep", 5},
        {u"", u"keep", 5},
        {u"   ", u"keep", 5},
        {u"face=\"Courier\" size=\"1\"", u"\"courier\"", 1},
        {u"<font face=\"Georgia\"><b>x</b></font><font size='4'>", u"\"georgia\"", 4},
        {u"<font size=\"big\" face=\"Serif\">", u"\"serif\"", 5},
        {u"<font face>", u"keep", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(gentest::Utf8(c.markup));
        // Starting values that no tag in the table asks for. An attribute that is absent, has no
        // value or is not a number must leave its variable alone, so size="big" ends with 5 and
        // "<font face>" with "keep".
        CString face = u"keep";
        int size = 5;
        CTovrin1Doc::FontTagToCss(c.markup, face, size);
        EXPECT_EQ(CString(c.face), face);
        EXPECT_EQ(c.size, size);
    }
}

// A sheet that cannot be made is passed over without a message; the
// orientation sheets are still written.
TEST_F(GenCssTest, SheetThatCannotBeCreated)
{
    doc->cssGen.SetStyleI(u"base");
    CreateDirectory(folder(u"site"));
    // A folder with the sheet's name makes it impossible to open the sheet for writing. Unlike the
    // failed write in the next test, this leaves the result at 0.
    CreateDirectory(folder(u"site/norvale.css"));
    EXPECT_EQ(0, Generate());
    EXPECT_EQ(0, boxes.Count());
    EXPECT_TRUE(IsFolder(folder(u"site/norvale.css")));
    EXPECT_NE(std::string::npos, Read(u"nv_landscape.css").find("/* *nvi "));
    EXPECT_FALSE(PathExists(folder(u"site/nv_portrait.css")));
}

// A write that fails is reported once with the sheet's name and fails the
// run; nothing is left of the rewrite.
TEST_F(GenCssTest, FailedWriteIsReported)
{
    CreateDirectory(folder(u"site"));
    // /dev/full can be opened, but writes to it fail as on a full disk. The link therefore gets
    // the run past creating the sheet and makes it fail while writing.
    ASSERT_EQ(0, ::symlink("/dev/full", folder(u"site/norvale.css").ToUtf8().c_str()));
    EXPECT_EQ(-1, Generate());
    // An ASSERT, because the next line reads the first box and needs it to exist.
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"norvale.css"));
    EXPECT_EQ(1, doc->gen.iFailed);
    EXPECT_FALSE(PathExists(folder(u"site/css.tmp")));
}

} // namespace
