// The test question writer's picture click, hot spot, ranking, matching,
// dragging and line kinds, and a check that the script every kind writes
// into a page parses.

#include "LxrTestPaths.h"
#include "TstQuestHtmlKit.h"

#include "model/QuestionPictures.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cctype>

using namespace elemtest;
using namespace contenttest;
using namespace questtest;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Builds the expected text of a region in the order left, top, width, height, with labels from the
// resources. It ends without a separator, because the question kinds put different ones after it.
std::string RegionText(int left, int top, int width, int height)
{
    return Res(25399).ToUtf8() + ": " + std::to_string(left) + ", " + Res(25398).ToUtf8() + ": " + std::to_string(top)
        + ", " + Res(25401).ToUtf8() + ": " + std::to_string(width) + ", " + Res(25400).ToUtf8() + ": "
        + std::to_string(height);
}

// A run whose working folder holds the question pictures and whose program
// folder holds the line-drawing template of the test.
class TstQuestPicturesTest : public WithResources {
protected:
    // The pictures are named after the side the tests rely on, 300 wide and 40 high. The template
    // holds the three placeholders the writer fills in. Writing "keep" creates the chapter folder,
    // which receives the files the writer copies.
    void SetUp() override
    {
        WithResources::SetUp();
        folder.WriteFile(u"work/wide300.png", QuestionPicture("wide300.png"));
        folder.WriteFile(u"work/tall40.png", QuestionPicture("tall40.png"));
        folder.WriteFile(u"prog/css/testline.js", "var n = zzzzz; var h = yyyyy; var p = 'aaaaa';\n");
        folder.WriteFile(u"prog/images/blank.png", QuestionPicture("tall40.png"));
        folder.WriteFile(u"prog/images/linedraw.cab", "cab");
        folder.WriteFile(u"out/chap/keep", "");
        run.ctx.szTempDir = folder(u"work/");
        run.ctx.szProgDir = folder(u"prog/");
        run.ctx.szChapFolder = folder(u"out/chap");
    }

    TestFolder folder;
    // Class layout by default; the table layout test makes a run of its own.
    PageRun run{Layout::Class};
};

// Gives *lang as "ar-RTL" and leaves other tags empty, which is enough to switch the writer to
// right-to-left.
bool LowerCaseRightToLeft(CTovrin1Doc*, const CString& tag, CString& text)
{
    text = tag == u"*lang" ? CString(u"ar-RTL") : CString();
    return true;
}

TEST_F(TstQuestPicturesTest, PictureClickBox)
{
    struct Case {
        const char* name;
        const char16_t* picture;
        int width;
        bool rtl;
        std::string box;
        bool pictureElement;
    };
    // A width goes to the picture element if there is a picture and to the box if there is none,
    // and a name of one character counts as none here. Right to left the box needs a width in any
    // case, so -1 is replaced by the picture's measured 300. If the picture can't be read, the -1
    // stays.
    const Case cases[] = {
        {"picture with a width", u"wide300.png", 300, false,
            "<div class=\"testansgrp\" style=\"position:relative;\" >\n<img src=\"../graphics/wide300.png\"  alt=\"\"  "
            "style=\"width:300px;\"/>\n",
            true},
        {"no picture, a width", u"", 300, false, "<div class=\"testansgrp\" style=\"position:relative;width:300px;\" >\n",
            false},
        {"one character is no picture", u"x", 300, false,
            "<div class=\"testansgrp\" style=\"position:relative;width:300px;\" >\n", false},
        {"right to left, natural width", u"wide300.png", -1, true,
            "<div class=\"testansgrp\" style=\"position:relative;width:300px;\" >\n<img "
            "src=\"../graphics/wide300.png\"  alt=\"\"  style=\"\"/>\n",
            true},
        {"right to left, unreadable picture", u"gone.png", -1, true,
            "<div class=\"testansgrp\" style=\"position:relative;width:-1px;\" >\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set for the right-to-left rows alone and cleared straight after writing, so the next row
        // starts left to right again.
        if (c.rtl)
            SetRegTextLookup(LowerCaseRightToLeft);
        MessageBoxRecorder boxes;
        Question q(TSTQ_PICCLICK);
        q.quest.szPicture = c.picture;
        q.quest.iPicWidth = c.width;
        // Four different numbers, so the style checked below shows that left, top, width and
        // height each end up in their own place.
        q.Region(10, 20, 30, 40);
        q.Right();
        const std::string html = q.Html(run);
        SetRegTextLookup(nullptr);
        EXPECT_THAT(html, HasSubstr("<input type=\"hidden\" name=\"ans1\" value=\"-1\" id=\"q1a1\" />\n" + c.box));
        EXPECT_EQ(c.pictureElement, html.find("<img src=\"../graphics/") != std::string::npos);
        EXPECT_THAT(html, HasSubstr("<div id=\"tstans1_0\" class=\"pictureclick\" "
                                    "style=\"left:10px;top:20px;width:30px;height:40px;\" OnClick=\"mousehandle(1,0,2);\" "
                                    "OnMouseOver=\"mouseover(1,0);\" OnMouseOut=\"mouseout(1,0)\"></div>\n</div><!-- "
                                    "class=testansgrp -->\n"));
    }
}

TEST_F(TstQuestPicturesTest, PictureClickPrintable)
{
    MakePrintable(run);
    Question q(TSTQ_PICCLICK);
    q.quest.szPicture = u"map.png";
    q.Region(1, 2, 3, 4);
    q.Region(10, 20, 30, 40);
    // Right answers count from 0, so 1 picks the second region, and the key below lists 10, 20,
    // 30, 40.
    q.Right().iRight = 1;
    q.Feedback(u"North", 0);
    q.head.iFeedback = 2;
    const std::string html = q.Html(run);
    // The printable version refers to graphics/ directly, where the course pages go up one folder
    // with ../graphics/.
    EXPECT_THAT(html, HasSubstr("<img src=\"graphics/map.png\"  alt=\"\"  style=\"\"/>\n"));
    EXPECT_THAT(html, HasSubstr("<!-- class=testansgrp -->\n<br/><span class=\"tstfdb\">A " + Res(23902).ToUtf8()
                                + "  North\n</span>\n<table"));
    EXPECT_THAT(html, HasSubstr(Key("1. " + Res(14546).ToUtf8() + " " + RegionText(10, 20, 30, 40) + "; ")));
}

TEST_F(TstQuestPicturesTest, HotSpot)
{
    MakePrintable(run);
    Question q(TSTQ_HOTSPOT);
    // Unlike the picture click kind, a hot spot question shows a picture whose name has one
    // character.
    q.quest.szPicture = u"x";
    // No right answer element is added; the key is taken from the region itself.
    q.Region(5, 6, 7, 8);
    const std::string html = q.Html(run);
    EXPECT_THAT(html, HasSubstr("<input type=\"hidden\" name=\"ans1\" value=\"0\" id=\"q1a1\"/>\n<div "
                                "class=\"testansgrp\" style=\"position:relative;\">\n<img src=\"graphics/x\" alt=\"\"  "
                                "style=\"\" id=\"tstans_1_img\"/><div id=\"tstans_1_here\" class=\"hotclick2\" "
                                "style=\"display:none;\"></div>\n</div><!-- class=testansgrp -->\n"));
    // No blank stands between the label and the region here, while the picture click key has one.
    EXPECT_THAT(html, HasSubstr(Key("1. " + Res(14546).ToUtf8() + RegionText(5, 6, 7, 8) + "; ")));
}

TEST_F(TstQuestPicturesTest, Ranking)
{
    // Both texts replace built-in wording: *resetOrder labels the reset button and *corrans
    // introduces the key.
    RegTexts texts({{u"*resetOrder", u"Start over"}, {u"*corrans", u"Key"}});
    Question q(TSTQ_RANKING);
    q.Answer(u"First");
    q.Answer(u"Second");
    q.Right().szRight = u"BA";
    // On screen each item starts with a star that can be clicked. In print, below, the second item
    // shows B in its place and has no click handler.
    EXPECT_THAT(q.Html(run),
        HasSubstr("<input type=\"hidden\" name=\"ans1\" value=\"\" id=\"q1a1\" />\n<div class=\"testansgrp\">\n<span "
                  "class=\"testa\">\n<table><tr><TD><span id=\"tstans1_0\" class=\"rankchoice\" OnClick=\"ranking(1,0);\" "
                  ">&nbsp;*&nbsp;</span></td><td><span class=\"testanum\">1. </span><span class=\"testalet\">A. "
                  "</span><span class=\"testans\"><span class=\"rankseq\"> First\n</span></span>\n</td></tr></table>"
                  "</span>\n"));
    MakePrintable(run);
    const std::string print = q.Html(run);
    EXPECT_THAT(print, HasSubstr("<span id=\"tstans1_1\" class=\"rankchoice\"  >B</span>"));
    // The reset button is kept in print, in contrast to the matching kind.
    EXPECT_THAT(print, HasSubstr("<div id=\"rankreset1\" class=\"rankreset\" onclick=\"ranking(1,-1);\">Start "
                                 "over</div><table class=\"quizright\">"));
    EXPECT_THAT(print, HasSubstr(Key("1 Key BA<br/>\n")));
}

TEST_F(TstQuestPicturesTest, Matching)
{
    Question q(TSTQ_MATCHING);
    q.quest.szPicture = u"bg.png";
    // One character is no picture for the background, so the target group below has no style while
    // the source group has one.
    q.quest.szTargetPicture = u"t";
    q.quest.iRowHeight = 40;
    q.Answer(u"Dog");
    q.Answer(u"Cat");
    q.Answer(u"Cow");
    q.Answer(u"Bark", 1);
    // Each letter names the target of the source in the same position: B gives A-2, A gives B-1,
    // and the third source has no letter, which leaves "C-" empty in the key.
    q.Right().szRight = u"BA";
    const std::string html = q.Html(run);
    EXPECT_THAT(html, HasSubstr(
        "<input type=\"hidden\" name=\"ans1\" value=\"\" id=\"q1a1\"/>\n<div class=\"match\"><div class=\"testansgrp\">\n"
        "<div id=\"tstans_1_source\" class=\"sourcegroup\" style=\"background:URL('../graphics/bg.png');\" >\n"
        "<span id=\"tstans_1_1\" class=\"matchdrop\">\n<span class=\"testanum\">1. </span><span class=\"testalet\">A. "
        "</span><span class=\"testans\"><span class=\"matchsrc\"> Dog\n</span></span></span>\n"));
    // The row height of 40 is written on the target. The answers made with 1 as second argument
    // form this group, numbered from 1 and lettered from A again.
    EXPECT_THAT(html, HasSubstr(
        "</div><!-- id=\"tstans_1_source\"-->\n<div id=\"tstans_1_target\" class=\"targetgroup\" >\n<span "
        "id=\"tstans_1_1t\" class=\"matchtarget\" height=\"40\">\n<span class=\"testbnum\">1. </span><span "
        "class=\"testblet\">A. </span><span class=\"testans\"><span class=\"matchtgt\"> Bark\n</span></span></span>\n"
        "</div><!-- id=\"tstans_1_target\" -->\n<div id=\"tstans1r\" class=\"matchreset\" OnClick=\"matchreset(1);\">"
        + Res(25344).ToUtf8() + "</div></div><!--testansgrp--></div><div></div>\n</td></tr>\n"));

    MakePrintable(run);
    const std::string print = q.Html(run);
    // The reset button makes no sense on paper, so its name must not appear anywhere in the
    // printed markup.
    EXPECT_THAT(print, Not(HasSubstr("matchreset")));
    EXPECT_THAT(print, HasSubstr("style=\"background:URL('graphics/bg.png');\""));
    EXPECT_THAT(print, HasSubstr(Key("1. " + Res(14546).ToUtf8() + " {A-2, B-1, C-}")));
}

TEST_F(TstQuestPicturesTest, Dragging)
{
    Question q(TSTQ_DRAG);
    q.quest.szPicture = u"";
    q.quest.iPicWidth = 200;
    // The two pictures swap roles compared with matching: the target picture lies behind the items
    // to drag, and szPicture belongs to the box they are dropped on.
    q.quest.szTargetPicture = u"items.png";
    // Regions become the drop areas, numbered from 1 in the order they were added, while the
    // answer with a 1 supplies the item to drag.
    q.Region(1, 2, 3, 4);
    q.Region(5, 6, 7, 8);
    q.Answer(u"Sun", 1);
    q.Right();
    const std::string html = q.Html(run);
    EXPECT_THAT(html, HasSubstr(
        "<input type=\"hidden\" name=\"ans1\" value=\"\" id=\"q1a1\"/>\n<div class=\"testansgrp\" "
        "style=\"position:relative;\">\n<div id=\"tstans_1_target\" class=\"dragtargetgroup\" style=\"width:200px;\" >\n"
        "<span id=\"tstans_1_1t\" class=\"dragtarget\" style=\"left:1px;top:2px;width:3px;height:4px;\" ></span>\n"
        "<span id=\"tstans_1_2t\" class=\"dragtarget\" style=\"left:5px;top:6px;width:7px;height:8px;\" ></span>\n"
        "</div><!-- class=tstans_x_target -->\n<div id=\"tstans_1_source\" class=\"dragsourcegroup\" "
        "style=\"background:URL('../graphics/items.png');\" >\n<span id=\"tstans_1_1\" class=\"dragdrop\">\n<span "
        "class=\"testanum\">1. </span><span class=\"testalet\">A. </span><span class=\"testans\"><span "
        "class=\"dragimgsrc\"> Sun\n</span></span></span>\n</div><!-- id=\"tstans_1_source\"-->\n<div id=\"tstans1r\" "
        "class=\"dragreset\" OnClick=\"resetDrags(1);\" >"
        + Res(25344).ToUtf8() + "</div>\n</div>\n</td></tr>\n"));

    // A one-character name is a picture for the picture element but not for
    // the box, which keeps its size.
    q.quest.szPicture = u"p";
    EXPECT_THAT(q.Html(run), HasSubstr("class=\"dragtargetgroup\" style=\"width:200px;\" >\n<img src=\"../graphics/p\" alt=\"\"  "
                                       "style=\"width:200px;\"/>\n"));

    MakePrintable(run);
    // The key lists both regions in order, each in a pair of its own, joined by "; ".
    EXPECT_THAT(q.Html(run), HasSubstr(Key("1. " + Res(14546).ToUtf8() + " x-[" + RegionText(1, 2, 3, 4) + ", ]; x-["
                                           + RegionText(5, 6, 7, 8) + ", ]")));
}

TEST_F(TstQuestPicturesTest, LineMatching)
{
    Question q(TSTQ_LINES);
    // The writer measures pictures inside an answer's text. This item gets height:40px from
    // tall40.png, while "Plain" has nothing to measure and gets no style.
    q.Answer(u"<img src=\"../graphics/tall40.png\">");
    q.Answer(u"Plain");
    q.Answer(u"<img src=\"../graphics/tall40.png\">", 1);
    q.Right().szRight = u"A";
    TstQuestPage page;
    // The reserved 70 is larger than the picture's 40, so it decides the height of the row, the
    // box and the single target.
    page.iReservedHeight = 70;
    const std::string html = q.Html(run, page);
    EXPECT_THAT(html, HasSubstr("<tr id=\"test1\" style=\"height:70px\">"));
    // The answer box needs at least the targets' room, and grows when a
    // narrow window wraps the items.
    EXPECT_THAT(html, HasSubstr("<div class=\"line\"><div class=\"testansgrp\" style=\"position:relative; \n"
                                "min-height:70px;\">\n<div id=\"tstans_1_source\" class=\"linesource\" >\n<span "
                                "id=\"tstans_1_1\" class=\"linedrop\" style=\"height:40px;\">\n"));
    EXPECT_THAT(html, HasSubstr("<span id=\"tstans_1_2\" class=\"linedrop\" >\n"));
    // The template's placeholders are filled in: zzzzz becomes 1, yyyyy the reserved 70 and aaaaa
    // the path to the images.
    EXPECT_THAT(html, HasSubstr("</div><!-- id=\"tstans_1_source\"-->\n<div id=\"tstans_1_line\" class=\"linedraw\" >\n"
                                "\n<script type=\"text/javascript\">\nvar n = 1; var h = 70; var p = '../images';\n "
                                "</script>\n\n</div><!-- id=\"tstans_1_line\"-->\n<div id=\"tstans_1_target\" "
                                "class=\"linetargetgroup\" >\n<span id=\"tstans_1_1t\" class=\"linetarget\" "
                                "style=\"height:70px;\">\n"));
    EXPECT_THAT(html, EndsWith("<div id=\"tstans1r\" class=\"linereset\" OnClick=\"linereset(1);\">"
                               + Res(25344).ToUtf8() + "</div></div><!--testansgrp--></div><div></div>\n</td></div></tr>\n"));
    // The program folder's blank.png was given the bytes of tall40.png, so equal bytes prove that
    // it was copied beside the page.
    EXPECT_EQ(QuestionPicture("tall40.png"), folder.ReadFile(u"out/chap/blank.png"));
}

TEST_F(TstQuestPicturesTest, LineMatchingVariants)
{
    // Row height from the targets in class layout; the packaged drawing.
    Question q(TSTQ_LINES);
    q.quest.iOption = 1;
    // Two targets of 25 each make the 50 expected for both the row and the answer box. No height
    // is reserved, so nothing else can raise it.
    q.quest.iRowHeight = 25;
    q.Answer(u"A1");
    q.Answer(u"B1", 1);
    q.Answer(u"B2", 1);
    // With this and the option above set, the drawing's path is the page's own folder, '.', and
    // linedraw.cab has to be copied there.
    run.ctx.iCopyToChapters = 1;
    const std::string html = q.Html(run);
    EXPECT_THAT(html, HasSubstr("<tr id=\"test1\" style=\"height:50px\">"));
    EXPECT_THAT(html, HasSubstr("style=\"position:relative; \nmin-height:50px;\">"));
    // The height given to the script is 0 although the row is 50: the row height worked out from
    // the targets does not reach the template.
    EXPECT_THAT(html, HasSubstr("class=\"linedraw\" >\n\n<script type=\"text/javascript\">\nvar n = 1; var h = 0; var p = '.';\n "
                                "</script>\n\n</div>"));
    EXPECT_EQ("cab", folder.ReadFile(u"out/chap/linedraw.cab"));

    // Table layout keeps its fixed row height; a missing template is skipped.
    PageRun table(Layout::Table);
    // A new run has none of the fixture's folders, so the chapter folder is set again. The program
    // folder is one that doesn't exist.
    table.ctx.szChapFolder = folder(u"out/chap");
    table.ctx.szProgDir = folder(u"elsewhere/");
    Question plain(TSTQ_LINES);
    plain.Answer(u"A1");
    const std::string tableHtml = plain.Html(table);
    // The height is 50 with one item, no target and nothing reserved.
    EXPECT_THAT(tableHtml, HasSubstr(" <tr id=\"test1\" style=\"height:50px\">\n<td valign=\"top\" >\n"));
    // Without the template the drawing area is still written, but it stays empty.
    EXPECT_THAT(tableHtml, HasSubstr("class=\"linedraw\" >\n\n</div>"));
}

// Every piece of script that the writer puts into a page: script elements
// and event attributes.
std::vector<std::string> ScriptPieces(const std::string& html)
{
    std::vector<std::string> pieces;
    for (std::size_t at = html.find("<script"); at != std::string::npos; at = html.find("<script", at)) {
        // If no '>' follows, find gives npos and adding 1 wraps it to 0, which the check below
        // uses to stop.
        const std::size_t body = html.find('>', at) + 1;
        const std::size_t end = html.find("</script>", body);
        if (body == 0 || end == std::string::npos)
            break;
        pieces.push_back(html.substr(body, end - body));
        // Goes on from the closing tag, which "<script" can't match because of its slash, so no
        // piece is taken twice.
        at = end;
    }
    // Event attributes: a blank, "on" in either case, a name, '="', the code.
    for (std::size_t at = html.find("=\""); at != std::string::npos; at = html.find("=\"", at + 1)) {
        // Walks back from the equals sign over the letters of the name. For OnClick=" it stops at
        // the O, with the blank in front of it.
        std::size_t name = at;
        while (name > 0 && std::isalpha(static_cast<unsigned char>(html[name - 1])))
            --name;
        // A name needs at least three letters, which also keeps the look at its second letter
        // inside the name. Attributes such as style and id fall out here.
        if (name == 0 || html[name - 1] != ' ' || at - name < 3 || (html[name] != 'o' && html[name] != 'O')
            || html[name + 1] != 'n')
            continue;
        // Ends at the next double quote, as a browser would. If the writer let a raw quote into
        // the code, the piece would be cut short there and most likely fail to parse.
        const std::size_t end = html.find('"', at + 2);
        // The function wrapper makes a return statement legal. The line break before the brace
        // keeps a trailing // comment from swallowing it.
        pieces.push_back("(function(){" + html.substr(at + 2, end - at - 2) + "\n})");
    }
    return pieces;
}

std::string JsonString(const std::string& text)
{
    std::string out = "\"";
    // The loop variable must be unsigned: where char is signed, bytes from 0x80 up would be
    // negative and be taken for control characters.
    for (unsigned char ch : text) {
        if (ch == '"' || ch == '\\')
            out += '\\', out += static_cast<char>(ch);
        else if (ch < 0x20) {
            // Six characters and the closing zero fit, since the values here are below 0x20.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", ch);
            out += buffer;
        } else
            out += static_cast<char>(ch);
    }
    return out + "\"";
}

TEST_F(TstQuestPicturesTest, EveryKindsScriptParses)
{
    // A machine without node skips the test instead of failing it.
    if (std::system("node --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "node is not installed";
    // Apostrophes, double quotes and a closing script tag in the course's own texts would each
    // break a script that took them over unescaped.
    RegTexts texts({{u"*corrans", u"It's \"the\" answer </script>"}, {u"*resetOrder", u"Don't"}});
    // Uses the built program folder instead of the fixture's, so the templates are the real ones
    // and not the short text from SetUp.
    run.ctx.szProgDir = CString(LXR_BIN_DIR) + u"/";
    std::vector<std::string> pieces;
    for (int kind = 0; kind <= TSTQ_APPLET; ++kind) {
        for (int variant = 0; variant < 2; ++variant) {
            Question q(kind);
            q.quest.iCount = 4;
            // Each kind is written with option 0 and with option 1, because the option can change
            // which script is written.
            q.quest.iOption = variant;
            // Valid expressions for the custom script kind; quotes everywhere.
            for (const char16_t* text : {u"'It\\'s'", u"'a\"b'", u"x == 'it\\'s'", u"'fill-in'", u"\"Don't\""})
                q.Answer(text);
            q.Answer(u"Target's", 1);
            q.Right().szRight = u"AB";
            q.Hint(u"Don't");
            // One run serves all kinds and variants, so what is switched on for one has to be
            // switched off again below.
            PageRun& target = run;
            if (variant == 1 && kind == TSTQ_SCRIPT)
                MakePrintable(target);
            // Answer memory and a reserved height are turned on so that script depending on them
            // is written too.
            TstQuestPage page;
            page.iAnswerMemory = 1;
            page.iReservedHeight = 60;
            const std::string html = q.Html(target, page);
            // Without this, the kinds after the custom script would be written in the printable
            // version.
            target.ctx.iPrint = 0;
            for (std::string& piece : ScriptPieces(html))
                pieces.push_back(std::move(piece));
        }
    }
    // Guards against an empty pass: if the search found no script, node would have nothing to
    // reject.
    ASSERT_GT(pieces.size(), 40u);
    std::string json = "[";
    for (std::size_t i = 0; i < pieces.size(); ++i)
        json += (i ? "," : "") + JsonString(pieces[i]);
    json += "]";
    // The pieces go through a file, so their quotes never meet the shell.
    folder.WriteFile(u"pieces.json", json);
    // vm.Script compiles without running, so browser objects needn't exist. Each failure is
    // printed with its piece before the exit code is set. The code stands in double quotes for the
    // shell and so uses single quotes itself. With -e, argv[1] is the first argument, here the
    // file.
    const std::string command = "node -e \"const vm=require('vm');const p=JSON.parse(require('fs').readFileSync("
                                "process.argv[1],'utf8'));let bad=0;p.forEach((s,i)=>{try{new vm.Script(s)}catch(e){"
                                "console.log(e.message+': '+s);bad++}});process.exit(bad?1:0)\" '"
        + folder(u"pieces.json").ToUtf8() + "' 2>&1";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, out);
    std::string report;
    char buffer[512];
    // Reads until node closes its output; standard error is merged in, so node's own failures are
    // reported too.
    while (std::fgets(buffer, sizeof buffer, out))
        report += buffer;
    // The status is 0 only if node ended normally with exit code 0, and otherwise the collected
    // report becomes the message.
    EXPECT_EQ(0, pclose(out)) << report;
}

} // namespace
