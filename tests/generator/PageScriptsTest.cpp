// The standard script blocks of a page: golden files of every block inline
// and in script files, at the root and one folder down, in a preview and in
// the printable version; escaping of course texts; style-sheet links;
// sounds whose template ends the block itself; missing templates.

#include "generator/PageScriptsKit.h"
#include "support/GoldenFiles.h"

#include "GenMessageIds.h"

#include "model/elements/cPrintable.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/html/TemplateTokens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using gentest::SinkStream;
using scriptstest::Count;

// Runs the document's script and style writers into a memory stream and compares the bytes with
// golden files or exact texts. SetUp fills the run state with fixed numbers and awkward course
// texts; a test then changes flags, calls MakeSkeleton so that the page skeleton takes them over,
// and only then writes. The writers read their templates from szProgDir, which tests point at the
// fixtures, the stock scripts or an empty place. Failures show in two ways, a return of -1 or an
// empty text and a recorded message box, and both are checked.
constexpr UINT IDS_FILE_PROBLEM = 14501;

// Both tags include the line break after them, so a script tag inside a course text is not counted
// as a block unless a line break follows it.
const std::string kOpen = "<script type=\"text/javascript\">\n";
const std::string kClose = "</script>\n";

class PageScriptsTest : public scriptstest::ScriptDocTest {
protected:
    void SetUp() override
    {
        ScriptDocTest::SetUp();
        GenRunState& gen = doc->gen;
        gen.iCoursePageNo = 3;
        gen.iPageTotal = 12;
        gen.iItemNo = 5;
        gen.iItemTotal = 20;
        gen.iChapPageNo = 2;
        gen.iChapPageTotal = 4;
        gen.iChapItemNo = 3;
        gen.iChapItemTotal = 7;
        doc->iGenChap = 2;
        // The ampersand, quotes and closing script tag in these texts make the golden files show
        // how they are escaped.
        gen.szChapText = u"Tides & \"waves\"";
        gen.szChapTitle = u"It's </script><script>alert(1)</script>";
        gen.iPageKind = 1;
        gen.szNextLink = u"03tidn02.htm";
        gen.szPrevLink = u"quiz \"one\"";
        gen.iPrevIsSst = 1;
        gen.iScoreReq = 150;
        gen.iCountReq = 2;
        gen.iProgTrack = 1;
        doc->szCourseName = u"SEA-101 \"deep\"";
        Add(doc->p_testInfo)->szScriptUrl = u"http://127.0.0.1/scripts/test.exe?a=1&b='2'";
        doc->cssGen.iSheetMode = 1;
        doc->cssGen.szSheetName = u"norvale.css";
        doc->cssGen.iVertical = 1;
        doc->cssGen.SetStyleJ(u"phone");
        Add(doc->p_regInfo)->charset = u"utf-8";
        doc->BuildHeadBlock();
        // The base SetUp made a skeleton before the sheet mode and sheet name were set.
        // MakeSkeleton copies both into the page settings, so it has to run again.
        MakeSkeleton();
    }

    // Every block a page can carry, in page order, with the results that
    // are not the written text.
    std::string AllBlocks(int upOne)
    {
        SinkStream sink;
        FILE* file = sink.get();
        const CString graphics = upOne ? u"../graphics/" : u"graphics/";
        doc->WriteHeadBlock(file);
        EXPECT_EQ(0, doc->WriteStyleLinks(file, upOne));
        EXPECT_EQ(0, doc->WritePagesScript(file));
        EXPECT_EQ(0, doc->WritePageVisScript(file, 0));
        EXPECT_EQ(0, doc->WritePageVisScript(file, 1));
        EXPECT_EQ(0, doc->WriteProgReqScript(file));
        EXPECT_EQ(0, doc->WriteCourseIdScript(file));
        // The play and sound writers return the text they wrote, and an empty one means failure;
        // the writers above return 0 for success.
        EXPECT_FALSE(doc->WritePlayItScript(file, graphics).IsEmpty());
        EXPECT_FALSE(doc->WriteSoundScript(file, u"x", u"surf & sand.mp3", upOne ? graphics : CString(), 1,
                                           u" Surf \"loud\" ", 0)
                         .IsEmpty());
        EXPECT_FALSE(doc->WriteSoundScript(file, u"3", u"http://example.com/a%20b.mp3", u"", 1, u"", 1).IsEmpty());
        // WritePagesScriptNoPos writes no script tags of its own, so the caller has to open and
        // close the block. The 0 leaves the tags unforced: they vanish when scripts go to files.
        doc->Skeleton().ScriptOpen(file, 0);
        EXPECT_EQ(0, doc->WritePagesScriptNoPos(file));
        doc->Skeleton().ScriptClose(file, 0);
        EXPECT_EQ(0, boxes.Count()) << (boxes.Count() ? boxes[0].text.ToUtf8() : "");
        return sink.bytes();
    }

    // A message box naming a template of the program folder.
    void ExpectBox(int index, UINT id, const CString& name)
    {
        // An assertion in a helper leaves only the helper, but that is enough to keep the index
        // below within the recorded boxes.
        ASSERT_LT(index, boxes.Count());
        CString text;
        text.Format(gentest::Res(id).GetString(), doc->szProgDir + name);
        EXPECT_EQ(text, boxes[index].text);
        // A missing template carries the warning icon, a file problem none.
        EXPECT_EQ(id == IDS_TEMPLATE_MISSING ? MB_ICONWARNING : 0u, boxes[index].type & MB_ICONMASK);
    }
};

TEST_F(PageScriptsTest, GoldenBlocks)
{
    // The defaults describe an inline page at the root, so each row names only what differs from
    // that.
    struct Case {
        const char* name;
        int upOne = 0;
        int sideJs = 0;
        int preview = 0;
        int print = 0;
        const char16_t* ext = u".htm";
    };
    const Case cases[] = {
        {.name = "scripts-root"},
        {.name = "scripts-chapter", .upOne = 1},
        {.name = "scripts-files-root", .sideJs = 1},
        {.name = "scripts-files-chapter", .upOne = 1, .sideJs = 1},
        {.name = "scripts-preview", .upOne = 1, .preview = 1},
        {.name = "scripts-printable", .upOne = 1, .print = 1},
        {.name = "scripts-xhtml", .upOne = 1, .ext = u".xhtml"},
    };
    Add(doc->p_printable)->iOptions[kPrintPageBreak] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is shared by the cases, so each flag is set in every round; otherwise
        // iSideJs from the files cases would still hold in the preview case.
        doc->iSideJs = c.sideJs;
        doc->iPreview = c.preview;
        doc->iPrint = c.print;
        // MakeSkeleton fills page.szExt but not the extension in the tag settings, so this one is
        // set by hand, and before the call.
        doc->gen.page.tags.szExt = c.ext;
        MakeSkeleton();
        folder.WriteFile(u"out/" + CString(c.name) + u"/blocks.htm", AllBlocks(c.upOne));
        ExpectGoldenFolder(folder(u"out/" + CString(c.name) + u"/"), c.name);
    }
}

TEST_F(PageScriptsTest, ScriptFilesKeepTheForcedBlocksOnly)
{
    doc->iSideJs = 1;
    MakeSkeleton();
    const std::string bytes = AllBlocks(0);
    // The style loader, the play script and the two sounds; the first sound's
    // template closes its block itself.
    EXPECT_EQ(4, Count(bytes, kOpen));
    EXPECT_EQ(4, Count(bytes, kClose));
    // An unforced block loses its tags when scripts go to files, but its text is still written to
    // the stream.
    EXPECT_NE(std::string::npos, bytes.find("var scoreReq = 150;\nvar countReq = 2;\n/* fixture prog2.js */\n"));
}

TEST_F(PageScriptsTest, PagesOutsideTheSequenceKeepOnlyTheTotals)
{
    SinkStream sink;
    ASSERT_EQ(0, doc->WritePagesScriptNoPos(sink.get()));
    const std::string bytes = sink.bytes();
    // 12 and 20 are iPageTotal and iItemTotal from SetUp. The current page and item, 3 and 5
    // there, give way to -1.
    EXPECT_NE(std::string::npos, bytes.find("var pos = [-1, 12, -1, 20, -1, -1, 2, -1, -1];\n")) << bytes;
    EXPECT_EQ(0, Count(bytes, kOpen));  // the caller's block
}

TEST_F(PageScriptsTest, StyleSheetLinks)
{
    struct Case {
        int mode;
        int upOne;
        int preview;
        int plain;
        const char* link;
    };
    // The sheet gets "../" only in mode 1, one folder down and outside a preview. The last row has
    // the extension .xml, which turns the link element into a processing instruction.
    const Case cases[] = {
        {1, 0, 0, 1, "<link rel=\"stylesheet\" href=\"norvale.css\" type=\"text/css\"/>\n"},
        {1, 1, 0, 1, "<link rel=\"stylesheet\" href=\"../norvale.css\" type=\"text/css\"/>\n"},
        {1, 1, 1, 1, "<link rel=\"stylesheet\" href=\"norvale.css\" type=\"text/css\"/>\n"},
        {2, 1, 0, 1, "<link rel=\"stylesheet\" href=\"norvale.css\" type=\"text/css\"/>\n"},
        {1, 1, 0, 0, "<?xml-stylesheet href=\"../norvale.css\" type=\"text/css\"?>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " up " << c.upOne << " preview " << c.preview);
        doc->cssGen.iSheetMode = c.mode;
        doc->iPreview = c.preview;
        doc->gen.page.tags.szExt = c.plain ? u".htm" : u".xml";
        MakeSkeleton();
        SinkStream sink;
        ASSERT_EQ(0, doc->WriteStyleLinks(sink.get(), c.upOne));
        const std::string bytes = sink.bytes();
        // Position 0 means that the sheet link comes before everything else the writer puts out.
        EXPECT_EQ(0u, bytes.find(c.link)) << bytes;
        // The loader's css1 variable and the portrait and landscape links must follow the same
        // rule as the sheet link.
        const std::string href = c.upOne && c.mode == 1 && !c.preview ? "../" : "";
        EXPECT_NE(std::string::npos, bytes.find("var css1 = \"" + href + "norvale.css\";\n"));
        EXPECT_NE(std::string::npos, bytes.find("href=\"" + href + "nv_portrait.css\""));
        EXPECT_NE(std::string::npos, bytes.find("href=\"" + href + "nv_landscape.css\""));
    }
}

TEST_F(PageScriptsTest, NoPortraitPartNoPortraitLinks)
{
    // A style of blanks alone counts as no portrait part, and replaces the "phone" that SetUp had
    // given.
    doc->cssGen.SetStyleJ(u"  ");
    SinkStream sink;
    ASSERT_EQ(0, doc->WriteStyleLinks(sink.get(), 0));
    EXPECT_EQ(std::string::npos, sink.bytes().find("nv_portrait")) << sink.bytes();
}

TEST_F(PageScriptsTest, PrintableVersionBreaksPagesAsChosen)
{
    doc->iPrint = 1;
    MakeSkeleton();
    // -1 stands for a course without a printable element, so it has to come first: Add leaves its
    // element in the document for the later rounds.
    for (int pageBreak : {-1, 0, 1}) {
        if (pageBreak >= 0)
            Add(doc->p_printable)->iOptions[kPrintPageBreak] = pageBreak;
        SinkStream sink;
        ASSERT_EQ(0, doc->WriteStyleLinks(sink.get(), 0));
        // Only the option value 1 gives "always"; 0 and a missing element both give "auto".
        const std::string keyword = pageBreak == 1 ? "always" : "auto";
        EXPECT_NE(std::string::npos, sink.bytes().find(".pagetext { page-break-after: " + keyword + "; }"))
            << pageBreak;
    }
}

TEST_F(PageScriptsTest, ProgressScriptOnlyWithProgressTracking)
{
    for (int tracking : {0, 1}) {
        doc->gen.iProgTrack = tracking;
        SinkStream sink;
        ASSERT_EQ(0, doc->WriteProgReqScript(sink.get()));
        // The two required values are written either way; tracking decides only whether the text
        // of prog2.js follows them.
        EXPECT_EQ("\n" + kOpen + "var scoreReq = 150;\nvar countReq = 2;\n" + (tracking ? "/* fixture prog2.js */\n" : "") + kClose,
                  sink.bytes());
    }
}

TEST_F(PageScriptsTest, ActivityPagesSkipTheSequenceVisibility)
{
    SinkStream content;
    SinkStream activity;
    ASSERT_EQ(0, doc->WritePageVisScript(content.get(), 0));
    ASSERT_EQ(0, doc->WritePageVisScript(activity.get(), 1));
    // With 0 the block holds pagevis.js and then page2vis.js; with 1 it holds page2vis.js alone.
    EXPECT_EQ("\n" + kOpen + "/* fixture pagevis.js */\n/* fixture page2vis.js */\n" + kClose, content.bytes());
    EXPECT_EQ("\n" + kOpen + "/* fixture page2vis.js */\n" + kClose, activity.bytes());
}

TEST_F(PageScriptsTest, SoundScriptClosesItsBlockOnce)
{
    // A template without the closing token. The expected text shows aaaaa replaced by the sound's
    // id and bbbbb by its file.
    folder.WriteFile(u"prog/css/sound1.js", "play(\"aaaaa\", \"bbbbb\");\n");
    // Kept before the loop, which overwrites szProgDir in each round.
    const CString fixture = doc->szProgDir;
    struct Case {
        const char* name;
        CString prog;
        int sideJs;
        const char* expected;
    };
    const Case cases[] = {
        // The template ends the block; what follows is markup.
        {"token in the template", fixture, 0,
         "\n<script type=\"text/javascript\">\nnvSound(\"y\", \"yyyyy.mp3\", \"\", true, 0, \"yyyyy\");\n</script>\n\n"
         "<span class=\"sound\"></span>\n"},
        // ... even while unforced wrappers are empty.
        {"token while scripts go to files", fixture, 1,
         "\n<script type=\"text/javascript\">\nnvSound(\"y\", \"yyyyy.mp3\", \"\", true, 0, \"yyyyy\");\n</script>\n\n"
         "<span class=\"sound\"></span>\n"},
        // No token: the writer closes the block.
        {"no token", folder(u"prog/"), 0,
         "\n<script type=\"text/javascript\">\nplay(\"y\", \"yyyyy.mp3\");\n</script>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->szProgDir = c.prog;
        doc->iSideJs = c.sideJs;
        MakeSkeleton();
        SinkStream sink;
        // Texts that hold the closing token stay text.
        const CString text = doc->WriteSoundScript(sink.get(), u"y", u"yyyyy.mp3", u"", 1, u"yyyyy", 0);
        EXPECT_EQ(c.expected, sink.bytes());
        // The returned text is the same as the written one, including the closing tag and the
        // markup after it.
        EXPECT_EQ(c.expected, text.ToUtf8());
    }
}

TEST_F(PageScriptsTest, PlayScriptLinesEndInABlank)
{
    SinkStream sink;
    const CString text = doc->WritePlayItScript(sink.get(), u"../graphics/");
    // The blank that ends each template line lands after the line break, so the next line, even
    // the closing tag, starts with it.
    const std::string expected =
        "\n" + kOpen + "var folder = \"../graphics/\";\n function playit(id, file, mode) {}\n " + kClose;
    EXPECT_EQ(expected, sink.bytes());
    EXPECT_EQ(expected, text.ToUtf8());
    // Without a stream the writer still builds and returns the whole text.
    EXPECT_EQ(text, doc->WritePlayItScript(nullptr, u"../graphics/"));
}

TEST_F(PageScriptsTest, MissingTemplatesAreReportedAndBlocksStayBalanced)
{
    doc->szProgDir = folder(u"empty/");
    // A printable element and iPrint make the style writer look for print.css too, which gives its
    // case a second box.
    Add(doc->p_printable);
    doc->iPrint = 1;
    MakeSkeleton();
    struct Case {
        const char* name;
        std::function<int(FILE*)> write;
        std::vector<std::pair<UINT, const char16_t*>> boxes;
        // A writer may give up before it opens a block, as the pages one does (0), or write the
        // block without the template's text, as the progress one does (1).
        int blocks;  // script blocks still written
    };
    const Case cases[] = {
        {"style links", [this](FILE* f) { return doc->WriteStyleLinks(f, 0); },
         {{IDS_FILE_PROBLEM, u"css/css1.js"}, {IDS_FILE_PROBLEM, u"css/print.css"}}, 1},
        {"pages", [this](FILE* f) { return doc->WritePagesScript(f); }, {{IDS_FILE_PROBLEM, u"css/pages.js"}}, 0},
        {"pages outside the sequence", [this](FILE* f) { return doc->WritePagesScriptNoPos(f); },
         {{IDS_FILE_PROBLEM, u"css/pages.js"}}, 0},
        {"visibility", [this](FILE* f) { return doc->WritePageVisScript(f, 0); },
         {{IDS_FILE_PROBLEM, u"css/pagevis.js"}, {IDS_FILE_PROBLEM, u"css/page2vis.js"}}, 1},
        {"progress", [this](FILE* f) { return doc->WriteProgReqScript(f); }, {{IDS_FILE_PROBLEM, u"css/prog2.js"}},
         1},
        {"play", [this](FILE* f) { return doc->WritePlayItScript(f, u"g/").IsEmpty() ? -1 : 0; },
         {{IDS_TEMPLATE_MISSING, u"css/playit.js"}}, 0},
        {"sound", [this](FILE* f) {
             // Turns the empty text into -1, so that the loop can check all writers alike.
             return doc->WriteSoundScript(f, u"x", u"a.mp3", u"", 1, u"", 0).IsEmpty() ? -1 : 0;
         },
         {{IDS_TEMPLATE_MISSING, u"css/sound1.js"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by the cases, and the indexes below start at this case's first
        // box.
        boxes.Clear();
        SinkStream sink;
        EXPECT_EQ(-1, c.write(sink.get()));
        ASSERT_EQ(static_cast<int>(c.boxes.size()), boxes.Count());
        for (std::size_t i = 0; i < c.boxes.size(); ++i)
            ExpectBox(static_cast<int>(i), c.boxes[i].first, c.boxes[i].second);
        const std::string bytes = sink.bytes();
        // Equal counts of opening and closing tags show that a failed template leaves no block
        // half open.
        EXPECT_EQ(c.blocks, Count(bytes, kOpen)) << bytes;
        EXPECT_EQ(c.blocks, Count(bytes, kClose)) << bytes;
    }
}

// The stock scripts with hostile course texts: every block still ends where
// the writer closed it, and what it holds is a script Node can parse.
TEST_F(PageScriptsTest, CourseTextsNeverBreakAStockScript)
{
    // A shell status other than 0 means that node cannot be run, and the parse check below depends
    // on it.
    if (std::system("node --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Node is not installed";
    doc->szProgDir = scriptstest::StockProg();
    // Each part can end something early: the quotes, the backslash and the line breaks a string,
    // "</script>" the block, "]]>" a CDATA section. "<!--<script>" can make an HTML parser pass
    // over the real closing tag. The blank after \x2028 is needed, because the e of "end" would
    // otherwise be read as a further hex digit.
    const CString hostile = u"a'b\"c\\d </script><!--<script> ]]> \r\n\x2028 end";
    doc->gen.szChapText = hostile;
    doc->gen.szChapTitle = hostile;
    doc->gen.szNextLink = hostile;
    doc->gen.szPrevLink = hostile;
    doc->szCourseName = hostile;
    doc->p_testInfo->szScriptUrl = hostile;
    for (const char16_t* ext : {u".htm", u".xhtml"}) {
        doc->gen.page.tags.szExt = ext;
        MakeSkeleton();
        SinkStream sink;
        FILE* file = sink.get();
        doc->WriteStyleLinks(file, 1);
        doc->WritePagesScript(file);
        doc->WritePageVisScript(file, 0);
        doc->WriteProgReqScript(file);
        doc->WriteCourseIdScript(file);
        doc->WritePlayItScript(file, hostile);
        doc->WriteSoundScript(file, hostile, hostile, hostile, 1, hostile, 0);
        doc->WriteSoundScript(file, hostile, hostile, u"", 0, hostile, 1);
        ASSERT_EQ(0, boxes.Count()) << boxes[0].text.ToUtf8();
        const std::string page = sink.bytes();
        const bool xml = CString(ext) == u".xhtml";
        // The .xhtml pages wrap each script in a CDATA section, which is no JavaScript and has to
        // be cut off before Node sees the text.
        const std::string cdataOpen = xml ? "<![CDATA[\n" : "";
        const std::string cdataClose = xml ? "\n]]>\n" : "";
        int blocks = 0;
        for (std::size_t at = page.find(kOpen); at != std::string::npos; at = page.find(kOpen, at + 1)) {
            const std::size_t start = at + kOpen.size() + cdataOpen.size();
            // The search stops at the first closing tag. If a course text had closed the block
            // early, the piece cut out here would be incomplete and fail the checks below.
            const std::size_t end = page.find("</script", start);
            ASSERT_NE(std::string::npos, end);
            std::string script = page.substr(start, end - start);
            // Without this check the subtraction in the next line could wrap around on a script
            // that is too short.
            ASSERT_GE(script.size(), cdataClose.size());
            ASSERT_EQ(cdataClose, script.substr(script.size() - cdataClose.size()));
            script.resize(script.size() - cdataClose.size());
            EXPECT_EQ(std::string::npos, script.find("<!--"));
            // The section's own end has been cut off by now, so a "]]>" found here could only come
            // from inside the script.
            EXPECT_EQ(std::string::npos, script.find("]]>"));
            const CString path = folder(u"block.js");
            folder.WriteFile(u"block.js", script);
            // With --check Node parses the file without running it, and a syntax error gives a
            // status other than 0.
            EXPECT_EQ(0, std::system(("node --check '" + path.ToUtf8() + "'").c_str())) << script;
            ++blocks;
        }
        // One block each for style links, pages, visibility, progress, course id and play, and two
        // for the sounds.
        EXPECT_EQ(8, blocks);
        // Counted over the whole page, so a closing tag that slipped in outside the blocks shows
        // as well.
        EXPECT_EQ(8, Count(page, "</script"));
    }
}

} // namespace
