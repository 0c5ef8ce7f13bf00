/*
 * Checks the markup that surrounds a page's content, from the document type line and root tags to
 * script wrappers, colours, fonts, the outer div, header and footer. The tests change one shared
 * settings object after the skeleton has been built from it, and expect the next call to follow
 * the change. Several of the skeleton's methods take a stream: given null they return their text,
 * given a stream they write it, and the tests compare both ways. The last test joins the blocks in
 * page order and compares the whole page byte for byte.
 */
#include "model/html/PageSkeleton.h"

#include "support/PageTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using gentest::SinkStream;

// Holds the settings and the skeleton under test. Members are built in the order they are
// declared, so set has to stay above page, which takes it in its initialiser. GoogleTest makes a
// new fixture for each test, so changed settings and recorded merges do not carry over to the next
// one; within a test, the table loops must assign again whatever a former case changed.
class PageSkeletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The resource strings have to be loaded before a test compares output with gentest::Res.
        gentest::LoadResources();
        // The skeleton already exists at this point, so the default tags reach it through the
        // settings object it was given.
        set.tags = PageTagSettings::Defaults();
    }

    // Fills in just the opening and closing markup. The colours keep the defaults of PageFont,
    // which the whole-page test at the end expects to come out as #000000.
    static PageFont Font(const char16_t* open, const char16_t* close)
    {
        PageFont font;
        font.szOpen = open;
        font.szClose = close;
        return font;
    }

    gentest::EncodingScope encodings{ENC_UTF8};
    PageSettings set;
    // Root attributes handed to the merger, and what it made of them.
    std::vector<std::pair<CString, CString>> merges;
    PageSkeleton page{set, [this](const CString& a, const CString& b, CString& out) {
                          merges.emplace_back(a, b);
                          out = u"merged";
                          return 1;
                      }};
};

TEST_F(PageSkeletonTest, DefaultsMakeAPlainHtmlSite)
{
    // Other tests use strings 106 and 107 as their expected text. If a string failed to load, an
    // empty expectation could match empty output, so this check makes the failure visible.
    for (UINT id : {101u, 106u, 107u, 961u, 962u, 963u, 5608u})
        EXPECT_FALSE(gentest::Res(id).IsEmpty()) << id;
    EXPECT_EQ(set.tags.szHtml, CString(u"html"));
    EXPECT_EQ(set.tags.szHead, CString(u"head"));
    EXPECT_EQ(set.tags.szBody, CString(u"body"));
    EXPECT_EQ(set.tags.szExt, CString(u".htm"));
    EXPECT_EQ(page.IsPlainHtml(), 1);
}

TEST_F(PageSkeletonTest, TagSettingsGiveTheTags)
{
    // The defaults describe a plain HTML page, so a case names only the settings it changes and
    // the results that change with them.
    struct Case {
        const char* name;
        const char16_t* html = u"html";
        const char16_t* head = u"head";
        const char16_t* body = u"body";
        const char16_t* ext = u".htm";
        const char16_t* lang = u"lang=\"en\"";
        const char16_t* htmlOpen = u"<html lang=\"en\">";
        const char16_t* htmlClose = u"</html>";
        const char16_t* headOpen = u"<head>";
        const char16_t* headClose = u"</head>";
        // The body tag is left open, with a blank at its end, because the caller still adds
        // attributes and the closing bracket.
        const char16_t* bodyOpen = u"<body ";
        const char16_t* bodyClose = u"</body>";
        int plain = 1;
    };
    // The closing tag repeats only the first word of the setting: "html xmlns=..." closes as
    // </html>. "none" counts in any letter case and with blanks around it, and so does an empty
    // setting. For the root and the head it means no tag at all, but a missing body becomes a
    // span, so there is still an element to carry the attributes. A missing head leaves the page
    // plain HTML; a missing root or body, a root with a namespace prefix, or an .xhtml or .xml
    // extension does not.
    const Case cases[] = {
        {.name = "plain defaults"},
        {.name = "root none", .html = u"none", .htmlOpen = u"", .htmlClose = u"", .plain = 0},
        {.name = "root NONE with blanks", .html = u" NONE ", .htmlOpen = u"", .htmlClose = u"", .plain = 0},
        {.name = "root empty", .html = u"", .htmlOpen = u"", .htmlClose = u"", .plain = 0},
        {.name = "body none", .body = u"none", .bodyOpen = u"<span ", .bodyClose = u"</span>", .plain = 0},
        {.name = "body empty", .body = u"", .bodyOpen = u"<span ", .bodyClose = u"</span>", .plain = 0},
        {.name = "root with attributes, no root attributes",
         .html = u"html xmlns=\"http://www.w3.org/1999/xhtml\"", .lang = u"",
         .htmlOpen = u"<html xmlns=\"http://www.w3.org/1999/xhtml\" >"},
        {.name = "root attributes are not trimmed", .lang = u" lang=\"de\" ", .htmlOpen = u"<html  lang=\"de\" >"},
        {.name = "upper-case names", .html = u"HTML", .body = u"BODY class=\"x\"", .htmlOpen = u"<HTML lang=\"en\">",
         .htmlClose = u"</HTML>", .bodyOpen = u"<BODY class=\"x\" ", .bodyClose = u"</BODY>"},
        {.name = "extension .xhtml", .ext = u".xhtml", .plain = 0},
        {.name = "extension .XML after a blank", .ext = u" .XML", .plain = 0},
        {.name = "empty extension", .ext = u""},
        {.name = "root in a namespace", .html = u"x:html", .htmlOpen = u"<x:html lang=\"en\">",
         .htmlClose = u"</x:html>", .plain = 0},
        {.name = "head with attributes", .head = u"head profile=\"p\"", .headOpen = u"<head profile=\"p\">"},
        {.name = "head none", .head = u"None", .headOpen = u"", .headClose = u""},
    };
    for (const Case& c : cases) {
        // The values are matched to the fields by position. They are all strings, so a changed
        // field order in PageTagSettings would still compile and put them in the wrong places.
        set.tags = {c.html, c.head, c.body, c.lang, u"", c.ext};
        EXPECT_EQ(page.HtmlOpenTag(u"", 0), CString(c.htmlOpen)) << c.name;
        EXPECT_EQ(page.HtmlCloseTag(), CString(c.htmlClose)) << c.name;
        EXPECT_EQ(page.HeadOpenTag(), CString(c.headOpen)) << c.name;
        EXPECT_EQ(page.HeadCloseTag(), CString(c.headClose)) << c.name;
        EXPECT_EQ(page.BodyOpenTag(), CString(c.bodyOpen)) << c.name;
        EXPECT_EQ(page.BodyCloseTag(), CString(c.bodyClose)) << c.name;
        EXPECT_EQ(page.IsPlainHtml(), c.plain) << c.name;
        // The attributes come back exactly as set, including the outer blanks in the " lang=\"de\"
        // " case.
        EXPECT_EQ(page.GetHtmlAttrs(), CString(c.lang)) << c.name;
    }
}

// Gives the bytes expected in the file for a text. UTF-16 is written low byte first, so "A"
// becomes 41 00, and a character outside the basic plane becomes two such pairs. Every other
// encoding goes through UTF-8, which equals ANSI output only while the text is plain ASCII.
std::string Encoded(const CString& text, TextEncoding encoding)
{
    if (encoding != ENC_UNICODE)
        return text.ToUtf8();
    std::string bytes;
    for (char16_t unit : text.str()) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

TEST_F(PageSkeletonTest, DocumentTypeLine)
{
    struct Case {
        const char* name;
        int frameset;
        int print;
        TextEncoding encoding;
        const char16_t* setting;
        UINT line;                   // the resource string written, or 0 for the setting
        // The byte order mark expected before the line: EF BB BF for UTF-8, FF FE for UTF-16,
        // nothing for ANSI pages or a printable run.
        const char* mark;
    };
    const Case cases[] = {
        {"page", 0, 0, ENC_UTF8, u"", 106, "\xEF\xBB\xBF"},
        {"frameset page", 1, 0, ENC_UTF8, u"<!DOCTYPE mine>", 107, "\xEF\xBB\xBF"},
        {"frameset page in a printable run", 1, 1, ENC_UTF8, u"", 106, ""},
        {"setting of 3 characters is ignored", 0, 0, ENC_UTF8, u"abc", 106, "\xEF\xBB\xBF"},
        {"setting of 4 characters is used", 0, 0, ENC_UTF8, u"<!x>", 0, "\xEF\xBB\xBF"},
        {"printable run: no mark", 0, 1, ENC_UTF8, u"<!DOCTYPE mine>", 0, ""},
        {"ANSI pages have no mark", 0, 0, ENC_ANSI, u"", 106, ""},
        {"UTF-16 pages", 0, 0, ENC_UNICODE, u"", 106, "\xFF\xFE"},
    };
    for (const Case& c : cases) {
        set.iPrint = c.print;
        set.iHtmlEnc = c.encoding;
        // The page setting and the global output encoding are separate values. Both follow the
        // case, so that the mark and the text after it are in the same encoding.
        iOutEncoding = c.encoding;
        set.tags.szDocType = c.setting;
        SinkStream sink;
        page.WriteDocType(sink.get(), c.frameset);
        // The line end belongs to the encoded text, so on a UTF-16 page it takes two bytes as
        // well.
        const CString line = (c.line ? gentest::Res(c.line) : CString(c.setting)) + u"\n";
        EXPECT_EQ(sink.bytes(), c.mark + Encoded(line, c.encoding)) << c.name;
    }
}

TEST_F(PageSkeletonTest, RootTagOfAnXmlDialectLinksTheStyleSheet)
{
    struct Case {
        const char* name;
        const char16_t* ext;
        int mode;
        // 0 is a page at the root and 1 a page one folder below it; the certificate case uses 2
        // and gets no link.
        int level;
        int preview;
        const char16_t* prefix;
    };
    // The "../" appears only when three things meet: sheet mode 1, level 1 and no preview.
    // Changing the mode to 2, the level to 0 or preview to 1 leaves the bare sheet name.
    const Case cases[] = {
        {"sheet at the root, page below it", u".xhtml", 1, 1, 0,
         u"<?xml-stylesheet href=\"../norvale.css\" type=\"text/css\"?>\n"},
        {"sheet at the root, page at the root", u".xhtml", 1, 0, 0,
         u"<?xml-stylesheet href=\"norvale.css\" type=\"text/css\"?>\n"},
        {"preview page", u".xhtml", 1, 1, 1, u"<?xml-stylesheet href=\"norvale.css\" type=\"text/css\"?>\n"},
        {"sheet of mode 2", u".xhtml", 2, 1, 0, u"<?xml-stylesheet href=\"norvale.css\" type=\"text/css\"?>\n"},
        {"certificate page", u".xhtml", 1, 2, 0, u""},
        {"no style sheet", u".xhtml", 0, 1, 0, u""},
        {"plain HTML", u".htm", 1, 1, 0, u""},
    };
    set.szSheetName = u"norvale.css";
    for (const Case& c : cases) {
        set.tags.szExt = c.ext;
        set.iSheetMode = c.mode;
        set.iPreview = c.preview;
        // The link is a processing instruction, which XML wants ahead of the root element, so it
        // is expected in front of the tag. The tag itself is the same in each case.
        EXPECT_EQ(page.HtmlOpenTag(u"", c.level), CString(c.prefix) + u"<html lang=\"en\">") << c.name;
    }
}

TEST_F(PageSkeletonTest, PageRootAttributesAreMergedIntoTheCourseOnes)
{
    // Attributes from the page send both sets through the merger, and its result replaces the
    // course's attributes instead of being added to them.
    EXPECT_EQ(page.HtmlOpenTag(u"lang=\"fr\"", 0), CString(u"<html merged>"));
    ASSERT_EQ(merges.size(), 1u);
    // The order of the arguments matters: the course's attributes come first, the page's second.
    EXPECT_EQ(merges[0].first, CString(u"lang=\"en\""));
    EXPECT_EQ(merges[0].second, CString(u"lang=\"fr\""));

    set.tags.szHtml = u"none";
    EXPECT_EQ(page.HtmlOpenTag(u"lang=\"fr\"", 0), CString());
    // Without a root tag there is nowhere to put attributes, so the merger is not asked again and
    // the count stays at 1.
    EXPECT_EQ(merges.size(), 1u);
}

TEST_F(PageSkeletonTest, ScriptWrappers)
{
    const CString open = u"\n<script type=\"text/javascript\">\n";
    const CString close = u"</script>\n";
    struct Case {
        const char* name;
        const char16_t* html;
        int sideJs;
        int force;
        // These are CString objects, not pointers as in the other tables, because some expected
        // texts are joined at run time. A pointer into such a temporary would dangle once the
        // table is built.
        CString open;
        CString close;
    };
    // An XML parser would read "<" and "&" in a script as markup, so the XML dialect, chosen here
    // by a root of "none", wraps the code in a CDATA section. When scripts have their own files
    // the wrappers are empty, unless the caller forces them for a script that stays in the page.
    const Case cases[] = {
        {"plain HTML", u"html", 0, 0, open, close},
        {"plain HTML, forced", u"html", 0, 1, open, close},
        {"XML dialect", u"none", 0, 0, open + u"<![CDATA[\n", u"\n]]>\n" + close},
        {"scripts in their own files", u"html", 1, 0, u"", u""},
        {"scripts in their own files, forced", u"html", 1, 1, open, close},
        {"XML dialect, scripts in files, forced", u"none", 1, 1, open + u"<![CDATA[\n", u"\n]]>\n" + close},
    };
    for (const Case& c : cases) {
        set.tags.szHtml = c.html;
        set.iSideJs = c.sideJs;
        EXPECT_EQ(page.ScriptOpen(nullptr, c.force), c.open) << c.name;
        EXPECT_EQ(page.ScriptClose(nullptr, c.force), c.close) << c.name;
        SinkStream sink;
        // Opening and closing go to the same sink, so the comparison also covers how the two join.
        page.ScriptOpen(sink.get(), c.force);
        page.ScriptClose(sink.get(), c.force);
        EXPECT_EQ(sink.bytes(), (c.open + c.close).ToUtf8()) << c.name;
    }
}

TEST_F(PageSkeletonTest, BodyColourAttributes)
{
    struct Case {
        const char* name;
        const char16_t* html = u"html";
        int colourOpts = 0;
        int noBack = 0;
        const char16_t* back = u"";
        int fontMarkup = 0;
        bool font = false;
        int upOne = 0;
        const char16_t* attrs;
    };
    // The background needs a picture name of at least 4 characters: "b.gf" is used, "b.g" is not.
    // Bit 0 of the colour options drops the background along with the page colour, but leaves the
    // font colours. Font markup without a font falls back to fixed link colours, and a font
    // without font markup adds nothing. The double blanks are part of the expected output, as each
    // group brings its own.
    const Case cases[] = {
        {.name = "page colour", .attrs = u"BGCOLOR=\"#123456\" "},
        {.name = "background picture", .back = u"mainbkg.png",
         .attrs = u"BGCOLOR=\"#123456\"  BACKGROUND=\"images/mainbkg.png\" "},
        {.name = "background picture one level down", .back = u"mainbkg.png", .upOne = 1,
         .attrs = u"BGCOLOR=\"#123456\"  BACKGROUND=\"../images/mainbkg.png\" "},
        {.name = "picture name of 4 characters", .back = u"b.gf", .attrs = u"BGCOLOR=\"#123456\"  BACKGROUND=\"images/b.gf\" "},
        {.name = "picture name of 3 characters", .back = u"b.g", .attrs = u"BGCOLOR=\"#123456\" "},
        {.name = "no background picture", .noBack = 1, .back = u"mainbkg.png", .attrs = u"BGCOLOR=\"#123456\" "},
        {.name = "no colour attribute", .colourOpts = 1, .back = u"mainbkg.png", .attrs = u""},
        {.name = "only bit 0 suppresses the colour", .colourOpts = 2, .attrs = u"BGCOLOR=\"#123456\" "},
        {.name = "font colours", .fontMarkup = 1, .font = true,
         .attrs = u"BGCOLOR=\"#123456\"  LINK=\"#ee0000\" VLINK=\"#551a8b\"  ALINK=\"#0000ff\" TEXT=\"#010203\" "},
        {.name = "font markup without a font", .fontMarkup = 1,
         .attrs = u"BGCOLOR=\"#123456\" LINK=\"#1238D6\" ALINK=\"#1238D6\" "},
        {.name = "font colours alone", .colourOpts = 1, .fontMarkup = 1, .font = true,
         .attrs = u" LINK=\"#ee0000\" VLINK=\"#551a8b\"  ALINK=\"#0000ff\" TEXT=\"#010203\" "},
        {.name = "font colours need font markup", .font = true, .attrs = u"BGCOLOR=\"#123456\" "},
        {.name = "XML dialect", .html = u"none", .back = u"mainbkg.png", .fontMarkup = 1, .font = true, .attrs = u""},
    };
    // RGB keeps red in the lowest byte, so this value is 0x563412 as a number but must be written
    // as #123456. Three different channel values make a swap of red and blue show up.
    set.clrPage = RGB(0x12, 0x34, 0x56);
    PageFont font;
    font.clrText = RGB(1, 2, 3);
    font.clrLink = RGB(0xEE, 0, 0);
    font.clrVisited = RGB(0x55, 0x1A, 0x8B);
    // The hover colour is the one that ends up in ALINK.
    font.clrHover = RGB(0, 0, 0xFF);
    for (const Case& c : cases) {
        set.tags.szHtml = c.html;
        set.iPageColourOpts = c.colourOpts;
        set.iNoBackImage = c.noBack;
        set.szMainBackImage = c.back;
        set.iFontMarkup = c.fontMarkup;
        // The font is set or cleared for each case, since the settings object still holds what the
        // case before left there.
        set.font = c.font ? std::optional<PageFont>(font) : std::nullopt;
        EXPECT_EQ(page.BodyColorAttrs(nullptr, c.upOne), CString(c.attrs)) << c.name;
        SinkStream sink;
        page.BodyColorAttrs(sink.get(), c.upOne);
        EXPECT_EQ(sink.bytes(), CString(c.attrs).ToUtf8()) << c.name;
    }
}

TEST_F(PageSkeletonTest, FontMarkupOfEachKind)
{
    struct Case {
        const char* name;
        int markup;
        int fonts;  // bit 0 the page font, bit 1 the side-bar font, bit 2 the menu font
        int kind;
        const char16_t* start;
        const char16_t* end;
    };
    // A missing side-bar or menu font falls back to the page font, never to the other one: with
    // fonts 3 the side-bar font is present, yet kind 2 gives f0. The page font has no fallback, so
    // fonts 6 with kind 0 gives nothing.
    const Case cases[] = {
        {"page font", 1, 7, 0, u"<f0>", u"</f0>"},
        {"side-bar font", 1, 7, 1, u"<f1>", u"</f1>"},
        {"menu font", 1, 7, 2, u"<f2>", u"</f2>"},
        {"side-bar font missing", 1, 1, 1, u"<f0>", u"</f0>"},
        {"menu font missing", 1, 3, 2, u"<f0>", u"</f0>"},
        {"page font missing", 1, 6, 0, u"", u""},
        {"only the side-bar font", 1, 2, 1, u"<f1>", u"</f1>"},
        {"no fonts", 1, 0, 2, u"", u""},
        {"no font markup", 0, 7, 1, u"", u""},
    };
    for (const Case& c : cases) {
        set.iFontMarkup = c.markup;
        // The bits are read one by one: 6 is 4 + 2, so the side-bar and menu fonts are set and the
        // page font stays empty.
        set.font = c.fonts & 1 ? std::optional<PageFont>(Font(u"<f0>", u"</f0>")) : std::nullopt;
        set.font2 = c.fonts & 2 ? std::optional<PageFont>(Font(u"<f1>", u"</f1>")) : std::nullopt;
        set.font3 = c.fonts & 4 ? std::optional<PageFont>(Font(u"<f2>", u"</f2>")) : std::nullopt;
        EXPECT_EQ(page.FontStart(nullptr, c.kind), CString(c.start)) << c.name;
        EXPECT_EQ(page.FontEnd(nullptr, c.kind), CString(c.end)) << c.name;
        SinkStream sink;
        page.FontStart(sink.get(), c.kind);
        page.FontEnd(sink.get(), c.kind);
        EXPECT_EQ(sink.bytes(), (CString(c.start) + c.end).ToUtf8()) << c.name;
    }
}

TEST_F(PageSkeletonTest, OuterDivCarriesTheFramelessSideBarAndMenu)
{
    struct Case {
        const char* name;
        int sheet;
        int open;
        int frameless = 0;
        int print = 0;
        int chapUnits = 0;
        int reportMode = 0;
        int atRoot = 1;
        const char* written;
    };
    // The expected text of a closing call at the root. The placeholder $path vanishes there, and
    // sidebar.htm is replaced by the name of the page passed in, while sidebar.js keeps its name.
    const char* sideAndMenuAtRoot =
        "<a href=\"01abc01.htm\">S</a><a href=\"x.htm\">X</a><a href=\"sidebar.js\">\n<a href=\"menu.htm\">M</a>\n</div>\n";
    const char* menuAtRoot = "<a href=\"menu.htm\">M</a>\n</div>\n";
    // The side bar and the menu are written by the closing call, just before the end of the div,
    // and only in a frameless run that is not printable. Chapter units combined with reporting
    // mode 1 or 4 drop the side bar but keep the menu; either condition without the other leaves
    // both. With no style sheet there is no outer div, and nothing is written even when frameless
    // is set.
    const Case cases[] = {
        {.name = "no style sheet, open", .sheet = 0, .open = 1, .written = ""},
        {.name = "no style sheet, close", .sheet = 0, .open = 0, .frameless = 1, .written = ""},
        {.name = "open", .sheet = 1, .open = 1, .frameless = 1, .written = "<div class=\"outer1\">\n"},
        {.name = "close with frames", .sheet = 2, .open = 0, .written = "</div>\n"},
        {.name = "frameless at the root", .sheet = 1, .open = 0, .frameless = 1, .written = sideAndMenuAtRoot},
        {.name = "frameless below the root", .sheet = 1, .open = 0, .frameless = 1, .atRoot = 0,
         .written = "<a href=\"../01abc01.htm\">S</a><a href=\"../x.htm\">X</a><a href=\"../sidebar.js\">\n"
                    "<a href=\"../menu.htm\">M</a>\n</div>\n"},
        {.name = "frameless printable run", .sheet = 1, .open = 0, .frameless = 1, .print = 1, .written = "</div>\n"},
        {.name = "chapters as LMS units (1)", .sheet = 1, .open = 0, .frameless = 1, .chapUnits = 1, .reportMode = 1,
         .written = menuAtRoot},
        {.name = "chapters as LMS units (4)", .sheet = 1, .open = 0, .frameless = 1, .chapUnits = 2, .reportMode = 4,
         .written = menuAtRoot},
        {.name = "chapter units with reporting mode 2", .sheet = 1, .open = 0, .frameless = 1, .chapUnits = 1,
         .reportMode = 2, .written = sideAndMenuAtRoot},
        {.name = "reporting mode 1 without chapter units", .sheet = 1, .open = 0, .frameless = 1, .reportMode = 1,
         .written = sideAndMenuAtRoot},
    };
    // The three links separate the rules: the first has its name replaced, the second only its
    // path filled in, and the third shows that the replacement needs the full name sidebar.htm,
    // not just "sidebar".
    set.szSideHtml = u"<a href=\"$pathsidebar.htm\">S</a><a href=\"$pathx.htm\">X</a><a href=\"$pathsidebar.js\">";
    set.szMenuHtml = u"<a href=\"$pathmenu.htm\">M</a>";
    for (const Case& c : cases) {
        set.iSheetMode = c.sheet;
        set.iFrameless = c.frameless;
        set.iPrint = c.print;
        set.iChapUnits = c.chapUnits;
        set.iReportMode = c.reportMode;
        SinkStream sink;
        page.WriteOuterDiv(sink.get(), c.open, u"01abc01.htm", c.atRoot);
        EXPECT_EQ(sink.bytes(), c.written) << c.name;
    }
}

TEST_F(PageSkeletonTest, HeaderAndFooter)
{
    struct Case {
        const char* name;
        int sheet;
        int print;
        int printHeader;
        int atRoot;
        // False leaves both header and footer unset, which differs from setting them to an empty
        // text.
        bool texts;
        const char* header;
        const char* footer;
    };
    // The texts are stored with paths for a page below the root, so "../graphics/" and
    // "../images/" lose their "../" on a root page. A printable run that repeats the header drops
    // it too, even with atRoot 0. Without repetition, a printable run writes the header and footer
    // only for the page at the root. The pagetext div is opened by the header call and closed by
    // the footer call even when there are no texts, so in a printable run the two calls must be
    // paired.
    const Case cases[] = {
        {"below the root", 1, 0, 0, 0, true,
         "<div class=\"header\"><img src=\"../graphics/h.png\"><img src=\"../images/i.png\">\n</div>",
         "<div class=\"footer\">F ../images/f.png\n</div>"},
        {"at the root", 1, 0, 0, 1, true,
         "<div class=\"header\"><img src=\"graphics/h.png\"><img src=\"images/i.png\">\n</div>",
         "<div class=\"footer\">F images/f.png\n</div>"},
        {"no style sheet: bare texts", 0, 0, 0, 0, true,
         "<img src=\"../graphics/h.png\"><img src=\"../images/i.png\">\n", "F ../images/f.png\n"},
        {"no header or footer", 1, 0, 0, 1, false, "", ""},
        {"printable run", 1, 1, 0, 0, true, "<div class=\"pagetext\">\n", "</div>\n"},
        {"printable run repeating the header", 1, 1, 1, 0, true,
         "<div class=\"pagetext\">\n<div class=\"header\"><img src=\"graphics/h.png\"><img src=\"images/i.png\">\n</div>",
         "<div class=\"footer\">F images/f.png\n</div></div>\n"},
        {"printable run, page at the root", 0, 1, 0, 1, true,
         "<div class=\"pagetext\">\n<img src=\"graphics/h.png\"><img src=\"images/i.png\">\n",
         "F images/f.png\n</div>\n"},
        {"printable run without header or footer", 1, 1, 1, 1, false, "<div class=\"pagetext\">\n", "</div>\n"},
    };
    for (const Case& c : cases) {
        set.iSheetMode = c.sheet;
        set.iPrint = c.print;
        set.iPrintHeader = c.printHeader;
        set.header = c.texts ? std::optional<CString>(u"<img src=\"../graphics/h.png\"><img src=\"../images/i.png\">")
                             : std::nullopt;
        set.footer = c.texts ? std::optional<CString>(u"F ../images/f.png") : std::nullopt;
        // Header and footer get separate sinks, so a closing tag written by the wrong call cannot
        // go unnoticed.
        SinkStream header;
        page.WriteHeaderDiv(header.get(), c.atRoot);
        EXPECT_EQ(header.bytes(), c.header) << c.name;
        SinkStream footer;
        page.WriteFooterDiv(footer.get(), c.atRoot);
        EXPECT_EQ(footer.bytes(), c.footer) << c.name;
    }
}

// The blocks in the order a page writer calls them make a well-formed page.
TEST_F(PageSkeletonTest, BlocksInPageOrderMakeAPage)
{
    set.iSheetMode = 1;
    set.szSheetName = u"norvale.css";
    set.iFontMarkup = 1;
    set.font = Font(u"<font face=\"Arial\">", u"</font>");
    set.header = u"H";
    set.footer = u"F";
    SinkStream sink;
    FILE* file = sink.get();
    page.WriteDocType(file, 0);
    // WriteDocType has already put the byte order mark and the document type line into the file,
    // so it has to run before any other text is written.
    CString text;
    text.Format(u"%s\n%s\n<title>%s</title>\n", page.HtmlOpenTag(u"", 1), page.HeadOpenTag(), u"Intro");
    WriteTextString(file, text);
    // The open "<body " is completed here: the format adds a second blank and the class, the next
    // write adds the colours and the closing bracket. This is why the expected page has two blanks
    // after "<body".
    text.Format(u"%s\n%s class=\"bulletpage\" ", page.HeadCloseTag(), page.BodyOpenTag());
    WriteTextString(file, text + page.BodyColorAttrs(nullptr, 1) + u" >\n ");
    page.WriteOuterDiv(file, 1, u"01abc01.htm", 0);
    // This inner div is written by the caller, not the skeleton. It has to be closed after the
    // footer and before the closing call for the outer div, or the elements would overlap.
    WriteTextString(file, u"<div class=\"bulletpage\">\n");
    page.WriteHeaderDiv(file, 0);
    page.FontStart(file, 0);
    WriteTextString(file, u"Text");
    page.FontEnd(file, 0);
    page.WriteFooterDiv(file, 0);
    WriteTextString(file, u"</div>\n");
    page.WriteOuterDiv(file, 0, u"01abc01.htm", 0);
    text.Format(u"%s\n%s\n", page.BodyCloseTag(), page.HtmlCloseTag());
    WriteTextString(file, text);

    // The page colour and the font colours were not set, so the defaults #ffffff and #000000
    // appear. The style sheet has a name, but no link line precedes the root tag because the page
    // is plain HTML.
    const std::string expected = "\xEF\xBB\xBF" + gentest::Res(106).ToUtf8() +
        "\n<html lang=\"en\">\n<head>\n<title>Intro</title>\n</head>\n"
        "<body  class=\"bulletpage\" BGCOLOR=\"#ffffff\"  LINK=\"#000000\" VLINK=\"#000000\"  ALINK=\"#000000\" "
        "TEXT=\"#000000\"  >\n <div class=\"outer1\">\n<div class=\"bulletpage\">\n"
        "<div class=\"header\">H\n</div><font face=\"Arial\">Text</font><div class=\"footer\">F\n</div></div>\n"
        "</div>\n</body>\n</html>\n";
    EXPECT_EQ(sink.bytes(), expected);
}

} // namespace
