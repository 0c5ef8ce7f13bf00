// The two figure writers: every kind in the layouts, the figure's sound,
// sizes of the printable version, and the copies into the chapter folder.

#include "ContentTestKit.h"
#include "LxrTestPaths.h"
#include "support/MessageBoxRecorder.h"
#include "support/ScriptInAttribute.h"
#include "support/TestFolder.h"

#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigure.h"
#include "platform/core/CObList.h"
#include "platform/core/FileSystem.h"

#include <fstream>
#include <iterator>
#include <optional>

using namespace elemtest;
using namespace contenttest;

namespace {

// A figure with the list it lives in, and the sound after it when there is one.
struct Page {
    // Starts from a picture that already writes valid HTML, so that a case changes only what it is
    // about. The list keeps the address of the member, which means a Page must stay where it was
    // built: a copy's list would still point into the old object.
    Page()
    {
        figure.szFile = u"a.png";
        figure.szWidth = u"200";
        list.AddTail(&figure);
    }
    // The list holds addresses of members and owns none of them, so it is only emptied; figure and
    // sound end with the Page itself.
    ~Page() { list.RemoveAll(); }

    // Appends the sound behind the figure and returns it, so that a case can go on to change it.
    // Call it once per Page: a second call would rebuild the sound in the same storage and put the
    // same address into the list twice.
    cAudio& AddSound(int kind, int html5)
    {
        sound.emplace();
        sound->iKind = kind;
        sound->iHtml5 = html5;
        sound->szFile = u"s.mp3";
        sound->szCaption = u"Listen";
        list.AddTail(&*sound);
        return *sound;
    }

    // The plain writer is not handed a sound. It has to find one through the context, so the list
    // must be set there before the figure is written.
    std::string Plain(PageRun& run, int pathMode = 0)
    {
        run.ctx.courseList = &list;
        return run.Html([&](FILE* f) { figure.WriteHtml(f, run.ctx, 1, pathMode); });
    }
    // The centred writer takes the sound as an argument instead, null when the page has none, and
    // the context's course list stays unset here.
    std::string Centered(PageRun& run)
    {
        return run.Html([&](FILE* f) { figure.WriteCenteredHtml(f, sound ? &*sound : nullptr, run.ctx, 1, 0); });
    }

    cFigure figure;
    std::optional<cAudio> sound;
    CObList list;
};

// The text "Listen" reaches this button in two ways: as the caption AddSound gives the sound, or,
// for a sound without a caption, as the site text "*audio". Tests of either way can therefore
// share the constant.
const char* const kPlayButton = "<a href=\"javascript:playit('sound1','s.mp3', 0)\" accesskey=\"A\"><img "
                                "src=\"../images/audio.jpg\" class=\"audio\" alt=\"Listen\" title=\"Listen\"/></a>\n";

TEST(FigureHtml, Pictures)
{
    struct Case {
        const char* name;
        Layout layout;
        std::function<void(Page&)> setup;
        std::string html;
    };
    // Only the table layout adds vertical-align:top. A picture inside a link drops border:none.
    // Sound kinds 1 and 5 put a play button before the picture, while 2 and 6 make the picture
    // itself start the sound: through a link around it, or through onclick on the image when the
    // sound is HTML5, in which case the border style stays.
    const Case cases[] = {
        {"picture in table layout", Layout::Table, [](Page&) {},
            "<img src=\"../graphics/a.png\" alt=\"\" title=\"\" class=\"audio\"   "
            "style=\"vertical-align:top;border:none;width:200px;\" />"},
        {"picture in class layout", Layout::Class, [](Page&) {},
            "<img src=\"../graphics/a.png\" alt=\"\" title=\"\" class=\"audio\"   style=\"border:none;width:200px;\" "
            "/>"},
        {"percentage width, zero height", Layout::Class,
            [](Page& p) {
                // A width that carries its own unit is written as it is, where a plain 200 becomes
                // 200px. A height of 0 counts as not given and leaves no height in the style.
                p.figure.szWidth = u"50%";
                p.figure.szHeight = u"0";
            },
            "<img src=\"../graphics/a.png\" alt=\"\" title=\"\" class=\"audio\"   style=\"border:none;width:50%;\" />"},
        {"caption and picture attributes", Layout::Class,
            [](Page& p) {
                // The caption goes into two attributes, so its quotes become &quot; and the line
                // break becomes a single space.
                p.figure.szCaption = u"A \"big\"\r\ncat";
                p.figure.szHeight = u"80";
                p.figure.szImgAttr = u"usemap=\"#m\"";
            },
            "<img src=\"../graphics/a.png\" alt=\"A &quot;big&quot; cat\" title=\"A &quot;big&quot; cat\" "
            "class=\"audio\" usemap=\"#m\"  style=\"border:none;height:80px;width:200px;\" />"},
        {"picture from an address", Layout::Table,
            [](Page& p) {
                p.figure.iKind = FIG_ADDRESS;
                p.figure.szFile = u"http://x.org/p.png";
            },
            "<img src=\"http://x.org/p.png\" class=\"audio\" alt=\"\" title=\"\"   "
            "style=\"vertical-align:top;border:none;width:200px;\" />"},
        {"linked picture", Layout::Table,
            [](Page& p) {
                p.figure.iKind = FIG_LINKED;
                // The ampersand in the address is escaped for the attribute: a=1&b=2 is written as
                // a=1&amp;b=2. The link opens in a target of its own unless iLinkInPlace is set,
                // as in the next case.
                p.figure.SetRow(0, u"http://x.org/?a=1&b=2", u"");
            },
            "<a href=\"http://x.org/?a=1&amp;b=2\" target=\"new\"><img src=\"../graphics/a.png\" alt=\"\" title=\"\" "
            "class=\"audio\"   style=\"vertical-align:top;width:200px;\" /></a>"},
        {"linked picture in place", Layout::Class,
            [](Page& p) {
                p.figure.iKind = FIG_LINKED;
                p.figure.iLinkInPlace = 1;
                p.figure.SetRow(0, u"page2.htm", u"");
            },
            "<a href=\"page2.htm\" ><img src=\"../graphics/a.png\" alt=\"\" title=\"\" class=\"audio\"   "
            "style=\"width:200px;\" /></a>"},
        {"play button before the picture", Layout::Table, [](Page& p) { p.AddSound(1, 0); },
            std::string(kPlayButton)
                + "<br/><img src=\"../graphics/a.png\" alt=\"\" title=\"\" class=\"audio\"   "
                  "style=\"vertical-align:top;border:none;width:200px;\" />"},
        {"play button in division layout", Layout::Division, [](Page& p) { p.AddSound(5, 0); },
            std::string(kPlayButton)
                + "<img src=\"../graphics/a.png\" alt=\"\" title=\"\" class=\"audio\"   "
                  "style=\"border:none;width:200px;\" />"},
        {"picture plays the sound", Layout::Table, [](Page& p) { p.AddSound(2, 0).iPlayMode = 1; },
            "<br/><a href=\"javascript:playit('sound1','s.mp3','1')\" accesskey=\"A\"><img src=\"../graphics/a.png\" "
            "alt=\"\" title=\"\" class=\"audio\"   style=\"vertical-align:top;width:200px;\" /></a>"},
        {"picture plays the HTML5 sound", Layout::Table, [](Page& p) { p.AddSound(6, 1); },
            "<br/><img src=\"../graphics/a.png\" alt=\"\" title=\"\" class=\"audio\"   "
            "style=\"vertical-align:top;border:none;width:200px;\" onclick=\"var ob1=getElementById('sound1');if "
            "(ob1.play) {ob1.play();} else {alert('No HTML5');}\" accesskey=\"A\" />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + LayoutName(c.layout));
        // Page and run are new for each case, so neither a sound nor a context setting carries
        // over to the next one.
        PageRun run(c.layout);
        Page page;
        c.setup(page);
        EXPECT_EQ(c.html, page.Plain(run));
    }
}

// The sound's file name stays one script string in the picture's play link.
TEST(FigureHtml, SoundFileCannotLeaveThePlayLink)
{
    const auto link = [](const CString& file) {
        PageRun run(Layout::Table);
        Page page;
        // Kind 2 makes the picture the link, which is what brings the file name into the script of
        // the href attribute.
        page.AddSound(2, 0).szFile = file;
        return ScriptOfAttribute(CString::FromUtf8(page.Plain(run)).GetString(), u"href");
    };
    // The script for an ordinary name is the yardstick: a payload may change the text inside the
    // string, but not the script around it.
    const std::u16string plain = link(u"s.mp3");
    for (const char16_t* payload : kScriptPayloads)
        EXPECT_EQ("", ScriptTextStaysString(link(payload), plain, payload)) << CString(payload).ToUtf8();
}

TEST(FigureHtml, OtherKinds)
{
    struct Case {
        const char* name;
        Layout layout;
        std::function<void(cFigure&)> setup;
        const char* html;
    };
    const Case cases[] = {
        {"applet", Layout::Table,
            [](cFigure& f) {
                f.iKind = FIG_APPLET;
                f.szFile = u"app.jar";
                // For an applet the caption holds the class to start, and szFile the archive. The
                // rows become param elements, with quotes in their values escaped.
                f.szCaption = u"Main.class";
                f.szHeight = u"150";
                f.iRows = 2;
                f.SetRow(0, u"speed", u"5");
                f.SetRow(1, u"name", u"\"x\"");
            },
            "<applet code=\"Main.class\" archive=\"app.jar\" codebase=\"../graphics/\"  "
            "style=\"height:150px;width:200px;text-align:center;\"><font size=\"2\">No Java</font>\n<param "
            "name=\"speed\" value=\"5\"/>\n<param name=\"name\" value=\"&quot;x&quot;\"/></applet>\n"},
        {"applet aligned right", Layout::Class,
            [](cFigure& f) {
                f.iKind = FIG_APPLET;
                // Alignment 1 turns the applet's text-align from center to right. The fallback
                // text also loses its font element here, because the class layout leaves styling
                // to classes.
                f.iAlign = 1;
                f.szFile = u"app.jar";
                f.szCaption = u"Main.class";
            },
            "<applet code=\"Main.class\" archive=\"app.jar\" codebase=\"../graphics/\"  "
            "style=\"width:200px;text-align:right;\">No Java</applet>\n"},
        {"PDF document", Layout::Table,
            [](cFigure& f) {
                f.iKind = FIG_OBJECT;
                // The upper-case extension is deliberate: it must still be taken for a PDF, which
                // adds the iframe that other objects do not get, while the name keeps its case in
                // the output.
                f.szFile = u"Doc.PDF";
                f.szHeight = u"400";
                f.szCaption = u"Manual";
            },
            "<object  style=\"height:400px;width:200px;\"  title=\"Manual\" ><param name=\"movie\" "
            "value=\"../graphics/Doc.PDF\"/>\n<iframe src=\"../graphics/Doc.PDF\"  "
            "style=\"height:400px;width:200px;\"><embed src=\"../graphics/Doc.PDF\"  "
            "style=\"height:400px;width:200px;\"><noembed><a src=\"../graphics/Doc.PDF\">Manual</a>\n"
            "</noembed></embed>\n</iframe>\n</object>\n"},
        {"object with rows", Layout::Table,
            [](cFigure& f) {
                f.iKind = FIG_OBJECT;
                f.szFile = u"m.mov";
                f.iRows = 2;
                // The param element keeps the value as typed, blanks included, but the embed
                // attribute gets it trimmed and in lower case: " TRUE " becomes "true".
                f.SetRow(0, u"autoplay", u" TRUE ");
                // This row has its name and value the other way round. The param repeats it
                // unchanged, while the embed element still ends up with type="video/quicktime".
                f.SetRow(1, u"video/quicktime", u"type");
            },
            "<object  style=\"width:200px;\" ><param name=\"movie\" value=\"../graphics/m.mov\"/>\n\n<param "
            "name=\"autoplay\" value=\" TRUE \"/>\n<param name=\"video/quicktime\" value=\"type\"/><embed "
            "src=\"../graphics/m.mov\"  autoplay=\"true\"  type=\"video/quicktime\"  style=\"width:200px;\"><noembed><a "
            "src=\"../graphics/m.mov\"></a>\n</noembed></embed>\n</object>\n"},
        {"object typed by its first value", Layout::Table,
            [](cFigure& f) {
                f.iKind = FIG_OBJECT;
                f.szFile = u"http://x.org/m.swf";
                // With no name in the first row and iRows left alone, no param is written for the
                // row; its value serves only as the type of the embed element.
                f.SetRow(0, u"", u"application/x-shockwave-flash");
            },
            "<object  style=\"width:200px;\" ><param name=\"movie\" value=\"http://x.org/m.swf\"/>\n<embed "
            "src=\"http://x.org/m.swf\"  type=\"application/x-shockwave-flash\"  style=\"width:200px;\"><noembed><a "
            "src=\"http://x.org/m.swf\"></a>\n</noembed></embed>\n</object>\n"},
        {"raw HTML", Layout::Table,
            [](cFigure& f) {
                f.iKind = FIG_HTML;
                // For this kind szFile holds the markup itself and not a file name. It is written
                // without escaping or a folder prefix, and the table layout adds a font element
                // and a line break around it.
                f.szFile = u"<b>Hi</b>";
            },
            "<font size=\"2\"><b>Hi</b> <br/></font>"},
        {"raw HTML in division layout", Layout::Division,
            [](cFigure& f) {
                f.iKind = FIG_HTML;
                f.szFile = u"<b>Hi</b>";
            },
            "<b>Hi</b> "},
        {"video", Layout::Class,
            [](cFigure& f) {
                f.iKind = FIG_VIDEO;
                f.szFile = u"v.mp4";
                // A size in plain numbers is written twice, in the style and as an attribute. The
                // percentage in the next case appears in the style only.
                f.szHeight = u"240";
                f.szCaption = u"Clip";
                f.iRows = 1;
                f.SetRow(0, u"controls", u"controls");
            },
            "<video  style=\"height:240px;width:200px;\" height=\"240\" width=\"200\"  title=\"Clip\" "
            "src=\"../graphics/v.mp4\" controls=\"controls\" >Clip</video>\n"},
        {"video from an address, sized by a percentage", Layout::Class,
            [](cFigure& f) {
                f.iKind = FIG_VIDEO;
                // An address is recognised whatever the case of its scheme, and is then written
                // unchanged and without the graphics folder.
                f.szFile = u"HTTP://x.org/v.mp4";
                f.szWidth = u"100%";
            },
            "<video  style=\"width:100%;\" src=\"HTTP://x.org/v.mp4\" ></video>\n"},
        {"unknown kind", Layout::Table, [](cFigure& f) { f.iKind = 9; }, ""},
    };
    SiteTexts texts{{u"*nojava", u"No Java"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun run(c.layout);
        Page page;
        c.setup(page.figure);
        EXPECT_EQ(c.html, page.Plain(run));
    }
}

TEST(FigureHtml, PathModesAndTheUnsavedFigure)
{
    struct Case {
        int pathMode;
        int print;
        const char* prefix;
    };
    // The last row shows that printing changes the prefix even under path mode 0: the folder is
    // then reached without going up a level.
    const Case cases[] = {{0, 0, "../graphics/"}, {1, 0, "graphics/"}, {2, 0, "$pathgraphics/"}, {0, 1, "graphics/"}};
    for (const Case& c : cases) {
        PageRun run(Layout::Class);
        run.ctx.iPrint = c.print;
        Page page;
        EXPECT_EQ(std::string("<img src=\"") + c.prefix
                + "a.png\" alt=\"\" title=\"\" class=\"audio\"   style=\"border:none;width:200px;\" />",
            page.Plain(run, c.pathMode))
            << c.pathMode << " " << c.print;
    }
    PageRun run;
    Page page;
    // A figure whose save flag is off writes nothing at all, not even an empty element.
    page.figure.iSave = 0;
    EXPECT_EQ("", page.Plain(run));
}

TEST(FigureHtml, GlossaryPictureFindsItsSoundInTheBackMatter)
{
    SiteTexts texts{{u"*audio", u"Listen"}};
    PageRun run(Layout::Division);
    Page page;
    page.figure.iType = GLOSSFIG;
    cAudio sound;
    sound.iType = GLOSSAUDIO;
    // This sound has no caption, so the expected button text comes from the site text set above.
    sound.szFile = u"s.mp3";
    CObList backMatter;
    backMatter.AddTail(&page.figure);
    backMatter.AddTail(&sound);
    run.ctx.backMatter = &backMatter;
    // A decoy in the course list, which Plain puts into the context. A glossary figure has to pass
    // it over and take the GLOSSAUDIO from the back matter; otherwise this file name would show up
    // in the link.
    page.AddSound(1, 0).szFile = u"not this one.mp3";
    EXPECT_EQ(std::string(kPlayButton)
            + "<img src=\"../graphics/a.png\" alt=\"\" title=\"\" class=\"audio\"   style=\"border:none;width:200px;\" "
              "/>",
        page.Plain(run));
    backMatter.RemoveAll();
}

// The printable version centres figures and fits them to a largest width.
class PrintableSizes : public WithTestFolder {
protected:
    // Writes the figure as the printable version does and cuts the style attribute out of the
    // result, from its name to its closing quote; the 7 skips the characters of style=" so that
    // the search finds the closing quote. Without a style the whole HTML comes back, which makes a
    // failure readable.
    std::string Style(std::function<void(cFigure&)> setup, int maxWidth = 500)
    {
        PageRun run(Layout::Class);
        run.ctx.iPrint = 1;
        // Pictures are measured in this folder, so a case that needs a natural size has to put its
        // file there.
        run.ctx.szTempDir = folder.Path();
        run.printable.iOptions[9] = maxWidth;
        Page page;
        setup(page.figure);
        const std::string html = page.Plain(run);
        const auto start = html.find("style=\"");
        return start == std::string::npos ? html : html.substr(start, html.find('"', start + 7) + 1 - start);
    }
};

TEST_F(PrintableSizes, Cases)
{
    // The picture is 600 by 300 pixels. Cases that use it depend on measuring the file; those with
    // a.png give both sizes themselves, and that file does not exist in the folder.
    std::ifstream png(std::string(LXR_FIXTURES_DIR) + "/content/picture600x300.png", std::ios::binary);
    folder.WriteFile(u"wide.png", std::string(std::istreambuf_iterator<char>(png), {}));
    struct Case {
        const char* name;
        const char16_t* file;
        const char16_t* height;
        const char16_t* width;
        int maxWidth;
        const char* style;
    };
    // 1200 by 400 fitted to 500 gives a height of 400 * 500 / 1200 = 166, rounded down. At a
    // stated height of 150 the picture's 2:1 shape gives a width of 300. A natural width of 600 is
    // cut to 500 but stays below 800. A largest width of -1 means no limit, while 0 removes both
    // sizes.
    const Case cases[] = {
        {"scaled to the largest width", u"a.png", u"400", u"1200", 500, "style=\"border:none;height:166px;width:500px;\""},
        {"width from the picture at its stated height", u"wide.png", u"150", u"-1", 500,
            "style=\"border:none;height:150px;width:300px;\""},
        {"natural width beyond the largest", u"wide.png", u"-1", u"-1", 500, "style=\"border:none;width:500px;\""},
        {"natural width within the largest", u"wide.png", u"-1", u"0", 800, "style=\"border:none;width:600px;\""},
        {"no largest width", u"a.png", u"400", u"1200", -1, "style=\"border:none;height:400px;width:1200px;\""},
        {"largest width 0", u"a.png", u"400", u"1200", 0, "style=\"border:none;\""},
        {"a percentage is left alone", u"wide.png", u"150", u"80%", 500, "style=\"border:none;height:150px;width:80%;\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.style, Style(
                               [&](cFigure& f) {
                                   f.szFile = c.file;
                                   f.szHeight = c.height;
                                   f.szWidth = c.width;
                               },
                               c.maxWidth));
    }
}

TEST_F(PrintableSizes, UnreadablePictureKeepsItsStatedSize)
{
    // Catches the message box of the failed measurement, so that it can be counted. The width then
    // stays out of the style, while the stated height is kept.
    MessageBoxRecorder boxes;
    EXPECT_EQ("style=\"border:none;height:150px;\"", Style([](cFigure& f) {
        f.szFile = u"missing.png";
        f.szHeight = u"150";
        f.szWidth = u"-1";
    }));
    EXPECT_EQ(1, boxes.Count());  // the size probe's own message
}

TEST_F(PrintableSizes, PictureOutsideTheWorkingFolderIsNotRead)
{
    // A readable picture beside the working folder: had it been measured,
    // the width would be 300.
    std::ifstream png(std::string(LXR_FIXTURES_DIR) + "/content/picture600x300.png", std::ios::binary);
    folder.WriteFile(u"wide.png", std::string(std::istreambuf_iterator<char>(png), {}));
    // Writing a file is what brings the work folder into being; the picture stays one level above
    // it.
    folder.WriteFile(u"work/x.txt", "");
    MessageBoxRecorder boxes;
    PageRun run(Layout::Class);
    run.ctx.iPrint = 1;
    run.ctx.szTempDir = folder(u"work/");
    run.printable.iOptions[9] = 500;
    Page page;
    page.figure.szFile = u"../wide.png";
    page.figure.szHeight = u"150";
    page.figure.szWidth = u"-1";
    EXPECT_EQ("<img src=\"graphics/../wide.png\" alt=\"\" title=\"\" class=\"audio\"   "
              "style=\"border:none;height:150px;\" />",
        page.Plain(run));
    // Exactly one box is required before its text is looked at, since boxes[0] needs an entry. The
    // refusal concerns measuring only: the name itself still appears in the src attribute above.
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"wide.png"));
}

TEST(FigureHtml, CenteredForms)
{
    struct Case {
        const char* name;
        Layout layout;
        std::function<void(Page&)> setup;
        std::string html;
    };
    // A new figure is centred by default: with a center element in the table layout, with a
    // division in the class layout. Alignment 1 writes the bare picture without a block around it.
    const Case cases[] = {
        {"centred picture in table layout", Layout::Table, [](Page&) {},
            "<center>\n <img src=\"../graphics/a.png\" class=\"audio\" alt=\"\" title=\"\"   "
            "style=\"border:none;width:200px;\" /></center>\n "},
        {"centred picture in class layout", Layout::Class, [](Page&) {},
            "<div class=\"graphiccenter\"><img src=\"../graphics/a.png\" class=\"audio\" alt=\"\" title=\"\"   "
            "style=\"width:200px;\" /></div>"},
        {"picture aligned right", Layout::Table, [](Page& p) { p.figure.iAlign = 1; },
            "<img src=\"../graphics/a.png\" class=\"audio\" alt=\"\" title=\"\"   style=\"border:none;width:200px;\" "
            "/>"},
        {"play button inside the block", Layout::Table, [](Page& p) { p.AddSound(1, 0); },
            std::string("<center>\n ") + kPlayButton
                + "<br/>\n<img src=\"../graphics/a.png\" class=\"audio\" alt=\"\" title=\"\"   "
                  "style=\"border:none;width:200px;\" /></center>\n "},
        {"picture playing the HTML5 sound", Layout::Class, [](Page& p) { p.AddSound(2, 1); },
            "<div class=\"graphiccenter\"><img src=\"../graphics/a.png\" class=\"audio\" alt=\"\" title=\"\"   "
            "style=\"width:200px;\" onclick=\"var ob1=getElementById('sound1');if (ob1.play) "
            "{ob1.play()}else{alert('No HTML5')};\" accesskey=\"A\" /></div>"},
        {"applet", Layout::Class,
            [](Page& p) {
                p.figure.iKind = FIG_APPLET;
                // With alignment 2 the applet gets neither a centring block nor a text-align
                // style; the object and raw HTML cases below are likewise written bare.
                p.figure.iAlign = 2;
                p.figure.szFile = u"app.jar";
                p.figure.szCaption = u"Main.class";
            },
            "<applet code=\"Main.class\" archive=\"app.jar\" codebase=\"../graphics/\" "
            "style=\"width:200px;\">No Java</applet>\n"},
        {"PDF document", Layout::Class,
            [](Page& p) {
                p.figure.iKind = FIG_OBJECT;
                p.figure.iAlign = 2;
                p.figure.szFile = u"d.pdf";
            },
            "<object style=\"width:200px;\" ><param name=\"movie\" value=\"../graphics/d.pdf\"/>\n<iframe "
            "src=\"../graphics/d.pdf\"  style=\"width:200px;\" ><embed src=\"../graphics/d.pdf\"  "
            "style=\"width:200px;\"><noembed><a src=\"../graphics/d.pdf\"></a>\n</noembed></embed>\n</iframe>\n"
            "</object>\n"},
        {"raw HTML", Layout::Table,
            [](Page& p) {
                p.figure.iKind = FIG_HTML;
                p.figure.iAlign = 2;
                p.figure.szFile = u"<b>Hi</b>";
            },
            "<b>Hi</b>"},
    };
    SiteTexts texts{{u"*audio", u"Listen"}, {u"*nojava", u"No Java"}};
    // The whole text is compared, so small differences from the plain writer, such as attribute
    // order and the punctuation of the onclick script, are part of what is fixed here.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ", " + LayoutName(c.layout));
        PageRun run(c.layout);
        Page page;
        c.setup(page);
        EXPECT_EQ(c.html, page.Centered(run));
    }
}

TEST(FigureHtml, PrintableVersionCentresEveryFigureWhenAsked)
{
    PageRun run(Layout::Class);
    run.ctx.iPrint = 1;
    run.printable.iOptions[0] = 1;
    Page page;
    // Alignment 1 alone would write the picture without a block, as the centred cases show, so the
    // division in the result can only come from the printable option.
    page.figure.iAlign = 1;
    EXPECT_EQ("<div class=\"graphiccenter\"><img src=\"graphics/a.png\" class=\"audio\" alt=\"\" title=\"\"   "
              "style=\"width:200px;\" /></div>",
        page.Centered(run));
}

// Media and other files of a figure go into the chapter's folder of the
// output folder, which is the current folder during a run.
class ChapterCopies : public WithTestFolder {
protected:
    // Lays out a working folder to copy from, one file outside it, and an output folder with the
    // targets. The target subfolder x exists too, so that a missing folder cannot be the reason
    // why a copy fails to appear.
    void SetUp() override
    {
        folder.WriteFile(u"work/m.mov", "movie");
        folder.WriteFile(u"work/extra.css", "css");
        folder.WriteFile(u"work/x/m.mov", "inner movie");
        folder.WriteFile(u"secret.mov", "outside");
        CreateDirectory(folder(u"out"));
        CreateDirectory(folder(u"out/chap"));
        CreateDirectory(folder(u"out/chap/x"));
        CreateDirectory(folder(u"out/glossary"));
        // The current folder belongs to the whole process, so it is remembered here and put back
        // in TearDown; otherwise later tests would run inside this test's folder.
        m_saved = GetCurrentDirectory();
        SetCurrentDirectory(folder(u"out"));
    }
    void TearDown() override { SetCurrentDirectory(m_saved); }

    // Turns copying on and writes the figure with either writer. The source is the work folder,
    // and the target is found relative to the current folder.
    std::string Write(cFigure& figure, bool centered)
    {
        PageRun run(Layout::Class);
        run.ctx.iCopyToChapters = 1;
        run.ctx.szTempDir = folder(u"work/");
        run.ctx.szChapFolder = u"chap";
        return run.Html([&](FILE* f) {
            if (centered)
                figure.WriteCenteredHtml(f, nullptr, run.ctx, 0, 0);
            else
                figure.WriteHtml(f, run.ctx, 0, 0);
        });
    }

    CString m_saved;
};

TEST_F(ChapterCopies, ObjectFileAndOtherFiles)
{
    cFigure figure;
    figure.iKind = FIG_OBJECT;
    figure.szFile = u"m.mov";
    figure.szOtherFiles = u"extra.css";
    const std::string html = Write(figure, false);
    // Once copied, the file lies in the chapter's own folder, so the page names it without the
    // graphics prefix.
    EXPECT_NE(std::string::npos, html.find("<param name=\"movie\" value=\"m.mov\"/>"));
    EXPECT_EQ("movie", folder.ReadFile(u"out/chap/m.mov"));
    EXPECT_EQ("css", folder.ReadFile(u"out/chap/extra.css"));
}

TEST_F(ChapterCopies, GlossaryPictureCopiesIntoTheGlossaryUnlessCentred)
{
    cFigure figure;
    figure.iType = GLOSSFIG;
    figure.iKind = FIG_HTML;
    figure.szFile = u"<embed src=\"extra.css\">";
    figure.szOtherFiles = u"extra.css";
    Write(figure, false);
    EXPECT_EQ("css", folder.ReadFile(u"out/glossary/extra.css"));
    // This has to be checked before the centred write, which puts a copy in exactly this place:
    // that writer uses the chapter folder even for a glossary figure.
    EXPECT_FALSE(PathExists(folder(u"out/chap/extra.css")));
    Write(figure, true);
    EXPECT_EQ("css", folder.ReadFile(u"out/chap/extra.css"));
}

TEST_F(ChapterCopies, AddressesAreNeitherCopiedNorPrefixed)
{
    cFigure figure;
    figure.iKind = FIG_OBJECT;
    figure.szFile = u"http://x.org/m.mov";
    const std::string html = Write(figure, false);
    EXPECT_NE(std::string::npos, html.find("value=\"http://x.org/m.mov\""));
    // Had the address been taken for a relative path, its scheme would have become a folder name
    // under the chapter.
    EXPECT_FALSE(PathExists(folder(u"out/chap/http:")));
}

TEST_F(ChapterCopies, NamesLeavingTheWorkingFolderAreRefused)
{
    // The first name climbs out directly, the second by way of an existing subfolder. The third
    // stays inside but has an empty path part, and is refused as well.
    for (const char16_t* name : {u"../secret.mov", u"x/../../secret.mov", u"x//m.mov"}) {
        cFigure figure;
        figure.iKind = FIG_OBJECT;
        figure.szFile = name;
        // The other files are a list separated by bars, so each name is tried both as the object's
        // file and as a list entry, behind one that is refused already.
        figure.szOtherFiles = CString(u"../secret.mov|") + name;
        Write(figure, false);
        Write(figure, true);
    }
    // Each name would have been copied had it been taken.
    EXPECT_FALSE(PathExists(folder(u"out/secret.mov")));
    EXPECT_FALSE(PathExists(folder(u"out/chap/secret.mov")));
    EXPECT_FALSE(PathExists(folder(u"out/chap/x/m.mov")));
    EXPECT_EQ("outside", folder.ReadFile(u"secret.mov"));
}

} // namespace
