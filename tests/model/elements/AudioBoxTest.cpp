// Sounds and the tip and it's-true boxes: records, plain text, passes and
// the markup they write into pages.

#include "ContentTestKit.h"

#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cItsTrue.h"
#include "model/elements/cTip.h"
#include "support/ScriptInAttribute.h"

using namespace elemtest;
using namespace contenttest;

namespace {

TEST(cAudio, RecordAndReader)
{
    cAudio sound;
    sound.iKind = 5;
    sound.iPlayMode = 1;
    sound.iHtml5 = 1;
    sound.szFile = u"s.mp3";
    sound.szCaption = u"Two\r\nlines";
    // The header carries the kind, the play mode and the HTML5 switch in that order. File,
    // attributes and caption follow; the empty attributes still take a line, or the caption would
    // be read in their place.
    EXPECT_EQ("*ELE 179 5 1 1\ns.mp3\n\nTwo\nlines\n", Record(sound));

    // With another header behind it, the record ends there and not at the end of the file, which
    // the next check tells apart.
    RecordStream in(Record(sound) + "*ELE 143 1 0\n");
    cAudio read;
    EXPECT_NE(RECORD_EOF, read.ReadText(in.get(), in.line));
    EXPECT_EQ(5, read.iKind);
    EXPECT_EQ(1, read.iPlayMode);
    EXPECT_EQ(1, read.iHtml5);
    EXPECT_EQ(CString(u"s.mp3"), read.szFile);
    EXPECT_TRUE(read.szAttr.IsEmpty());
    // The caption does not come back as it was: its lines are joined with nothing between them.
    EXPECT_EQ(CString(u"Twolines"), read.szCaption);
}

TEST(cAudio, ReaderCases)
{
    struct Case {
        const char* name;
        const char* bytes;
        bool eof;
        const char16_t* file;
        const char16_t* attr;
        const char16_t* caption;
    };
    // The three ways a record can fall short. An empty file line counts as a value, and reading
    // goes on. A header straight after the first ends the record at once, with all three texts
    // empty. After a cut, the texts not reached are empty as well.
    const Case cases[] = {
        {"empty file line", "*ELE 326 1 0 0\n\nloop\nHello\n", true, u"", u"loop", u"Hello"},
        {"header only", "*ELE 179 1 0 0\n*ELE 143 1 0\n", false, u"", u"", u""},
        {"cut after the file", "*ELE 179 1 0 0\ns.mp3\n", true, u"s.mp3", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStream in(c.bytes);
        cAudio sound;
        // Filled beforehand, so a text that the record lacks must be cleared and cannot keep its
        // old content.
        sound.szFile = sound.szAttr = sound.szCaption = u"old";
        EXPECT_EQ(c.eof, sound.ReadText(in.get(), in.line) == RECORD_EOF);
        EXPECT_EQ(CString(c.file), sound.szFile);
        EXPECT_EQ(CString(c.attr), sound.szAttr);
        EXPECT_EQ(CString(c.caption), sound.szCaption);
    }
}

class ContentLabels : public WithResources {};

// Every label, caption and page text the content elements load has its
// string.
TEST_F(ContentLabels, EveryStringTheContentElementsLoadExists)
{
    // Without the module there are no strings to look up, so the test is skipped and not failed.
    if (!ResourceModule::Current().IsLoaded())
        GTEST_SKIP() << "the resource module is not built";
    for (UINT id : {14454u, 14455u, 14510u, 14543u, 14719u, 14720u, 14782u, 14783u, 14784u, 15829u, 15844u, 15848u,
             15850u, 17372u})
        EXPECT_FALSE(Res(id).IsEmpty()) << id;
}

TEST_F(ContentLabels, SoundPlainTextAndPasses)
{
    cAudio sound;
    sound.szFile = u"s.mp3";
    CString out;
    sound.GetPlainText(0, &out, nullptr);
    EXPECT_EQ(Res(15829) + u": s.mp3\n\n", out);
    sound.szCaption = u"Bird";
    // The same string is passed again and the whole of it is compared, so the call has to replace
    // the content and not append to it. The caption goes on its own line before the blank line.
    sound.GetPlainText(0, &out, nullptr);
    EXPECT_EQ(Res(15829) + u": s.mp3\nBird\n\n", out);

    cTextFieldArray fields;
    // The call succeeds although a sound offers no fields, even with a caption set.
    EXPECT_TRUE(sound.GetTextFields(fields));
    EXPECT_TRUE(fields.empty());

    ScriptedPassDlg dlg({ScriptedPassDlg::Answer{1, CString(u"Birds")}});
    EXPECT_EQ(TEXTPASS_DONE, sound.SpellCheck(&dlg, nullptr, u"4. "));
    ASSERT_EQ(1u, dlg.shown.size());
    // The caption stands without the "4. " that was passed in; the boxes below do show their
    // prefix.
    EXPECT_EQ(Res(15844), dlg.shown[0].caption);
    EXPECT_EQ(CString(u"Birds"), sound.szCaption);
}

TEST_F(ContentLabels, BoxPlainTextFieldsAndPasses)
{
    cItsTrue truth;
    truth.szText = u"Water is wet.";
    cTip tip;
    tip.szText = u"Drink it.";
    {
        CString out;
        // With no document the label is the resource string.
        truth.GetPlainText(0, &out, nullptr);
        EXPECT_EQ(u"\n-----------------\n" + Res(14454) + u": Water is wet.\n\n", out);
        tip.GetPlainText(0, &out, nullptr);
        EXPECT_EQ(u"\n-----------\n" + Res(14455) + u": Drink it.\n\n", out);
    }
    {
        PageRun run;  // its document pointer reaches the site texts
        // Now the site's own words replace the resource labels, while the dashes and line ends
        // around them stay the same. The texts are set for this block only, together with the run
        // whose document is used.
        SiteTexts texts{{u"*itstrue", u"Fact"}, {u"*tip", u"Hint"}};
        CString out;
        truth.GetPlainText(0, &out, run.ctx.doc);
        EXPECT_EQ(CString(u"\n-----------------\nFact: Water is wet.\n\n"), out);
        tip.GetPlainText(0, &out, run.ctx.doc);
        EXPECT_EQ(CString(u"\n-----------\nHint: Drink it.\n\n"), out);
    }

    cTextFieldArray fields;
    // Both calls add to the same array, so the second must keep what the first put in.
    truth.GetTextFields(fields);
    tip.GetTextFields(fields);
    ASSERT_EQ(2u, fields.size());
    EXPECT_EQ(14719u, fields[0].labelId);
    EXPECT_EQ(14720u, fields[1].labelId);

    // With no answers scripted, both passes still run to their end. One dialog serves both, so its
    // list shows the captions in the order of the calls.
    ScriptedPassDlg dlg;
    EXPECT_EQ(TEXTPASS_DONE, truth.SpellCheck(&dlg, nullptr, u"1. "));
    EXPECT_EQ(TEXTPASS_DONE, tip.EditText(&dlg, nullptr, u"2. "));
    ASSERT_EQ(2u, dlg.shown.size());
    EXPECT_EQ(u"1. " + Res(14454), dlg.shown[0].caption);
    EXPECT_EQ(u"2. " + Res(14455), dlg.shown[1].caption);
    // A cancelled text is dropped, and the tip keeps its old wording.
    ScriptedPassDlg cancel({ScriptedPassDlg::Answer{2, CString(u"x")}});
    EXPECT_EQ(TEXTPASS_CANCELLED, tip.SpellCheck(&cancel, nullptr, u""));
    EXPECT_EQ(CString(u"Drink it."), tip.szText);
}

TEST(Boxes, Records)
{
    cTip tip;
    tip.szText = u"A\r\nB";
    EXPECT_EQ("*ELE 230\nA\nB\n", Record(tip));
    cItsTrue truth;
    // An empty box still writes its header, so the element itself is not lost.
    EXPECT_EQ("*ELE 233\n", Record(truth));

    // Markup and blank lines are kept as they are; the header of the next box ends the text and is
    // not taken into it.
    RecordStream in("*ELE 233\n<p>x</p>\n\ny\n*ELE 230\n");
    EXPECT_NE(RECORD_EOF, truth.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u"<p>x</p>\r\n\r\ny\r\n"), truth.szText);
}

TEST(cAudioHtml, PlayControls)
{
    struct Case {
        const char* name;
        int type;
        int kind;
        int html5;
        int print;
        int pathMode;
        const char16_t* caption;
        const char* html;
    };
    // The link most cases share. The number in 'sound2' is the one passed to `WriteHtml`, and the
    // last argument of the call is the play mode. The script gets the bare file name, without a
    // folder.
    const char* playLink = "<a href=\"javascript:playit('sound2','s.mp3', 1)\" accesskey=\"A\"><img "
                           "src=\"../images/audio.jpg\" class=\"audio\" alt=\"Listen\" title=\"Listen\"/></a>\n";
    // The picture plays the audio element through its id. The plain link stands inside that
    // element, where a browser shows it only if it does not know the audio tag. The cases keep a
    // pointer into this string, so it has to outlive them.
    const std::string html5 =
        std::string("<img src=\"../images/audio.jpg\" class=\"audio\" alt=\"Listen\" title=\"Listen\" onclick=\"var "
                    "ob1=getElementById('sound2');if (ob1.play) {ob1.play()} else {alert('No HTML5');};\"/>\n"
                    "<audio src=\"../graphics/s.mp3\" id=\"sound2\" alt=\"Listen\" loop controls=\"true\" >")
        + playLink + "</audio>\n";
    // The path mode selects the folder prefix: 0 gives "../images/", 1 gives "images/" and 2 gives
    // "$pathimages/". A caption takes the place of the site's label, with its line end turned into
    // a space and its quotes escaped, since it stands inside an attribute. Printing or kind 0
    // writes nothing; the exception is the AUDIO2 type, which keeps its audio tag with kind 0, but
    // without an id because no button refers to it.
    const Case cases[] = {
        {"play button on a chapter page", AUDIO, 1, 0, 0, 0, u"", playLink},
        {"further option plays as a button", AUDIO, 5, 0, 0, 0, u"", playLink},
        {"caption on one line", AUDIO, 1, 0, 0, 0, u"Bird\r\n\"song\"",
            "<a href=\"javascript:playit('sound2','s.mp3', 1)\" accesskey=\"A\"><img src=\"../images/audio.jpg\" "
            "class=\"audio\" alt=\"Bird &quot;song&quot;\" title=\"Bird &quot;song&quot;\"/></a>\n"},
        {"HTML5 audio around the button", AUDIO, 1, 1, 0, 0, u"", html5.c_str()},
        {"page in the output folder", AUDIO, 1, 0, 0, 1, u"",
            "<a href=\"javascript:playit('sound2','s.mp3', 1)\" accesskey=\"A\"><img src=\"images/audio.jpg\" "
            "class=\"audio\" alt=\"Listen\" title=\"Listen\"/></a>\n"},
        {"template", AUDIO1, 1, 1, 0, 2, u"",
            "<img src=\"$pathimages/audio.jpg\" class=\"audio\" alt=\"Listen\" title=\"Listen\" onclick=\"var "
            "ob1=getElementById('sound2');if (ob1.play) {ob1.play()} else {alert('No HTML5');};\"/>\n<audio "
            "src=\"$pathgraphics/s.mp3\" id=\"sound2\" alt=\"Listen\" loop controls=\"true\" ><a "
            "href=\"javascript:playit('sound2','s.mp3', 1)\" accesskey=\"A\"><img src=\"$pathimages/audio.jpg\" "
            "class=\"audio\" alt=\"Listen\" title=\"Listen\"/></a>\n</audio>\n"},
        {"printable version", AUDIO, 1, 1, 1, 0, u"", ""},
        {"no play control", AUDIO, 0, 1, 0, 0, u"", ""},
        {"side-bar sound without control keeps its audio tag", AUDIO2, 0, 1, 0, 0, u"",
            "<audio src=\"../graphics/s.mp3\" alt=\"Listen\" loop controls=\"true\" ></audio>\n"},
        {"side-bar sound in the printable version", AUDIO2, 0, 1, 1, 0, u"", ""},
    };
    SiteTexts texts{{u"*audio", u"Listen"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case, so the print switch of one does not carry over to the next.
        PageRun run;
        run.ctx.iPrint = c.print;
        cAudio sound;
        sound.iType = c.type;
        sound.iKind = c.kind;
        sound.iHtml5 = c.html5;
        sound.iPlayMode = 1;
        sound.szFile = u"s.mp3";
        sound.szAttr = u"loop";
        sound.szCaption = c.caption;
        EXPECT_EQ(c.html, run.Html([&](FILE* f) { sound.WriteHtml(f, run.ctx, 2, c.pathMode); }));
    }
}

TEST(cAudioHtml, FileNameCannotLeaveTheScriptString)
{
    SiteTexts texts{{u"*audio", u"Listen"}};
    // Writes a sound with the given file name and returns the script found in the link's `href`.
    // The HTML5 switch stays unset, so the page holds just the one link.
    const auto link = [](const CString& file) {
        PageRun run;
        cAudio sound;
        sound.szFile = file;
        const std::string html = run.Html([&](FILE* f) { sound.WriteHtml(f, run.ctx, 0, 0); });
        return ScriptOfAttribute(CString::FromUtf8(html).GetString(), u"href");
    };
    // The script for an ordinary name is the reference. Each odd file name must give a script in
    // which only the text of the string differs; an empty answer from the check means that this
    // holds.
    const std::u16string plain = link(u"s.mp3");
    for (const char16_t* payload : kScriptPayloads)
        EXPECT_EQ("", ScriptTextStaysString(link(payload), plain, payload)) << CString(payload).ToUtf8();
}

TEST_F(ContentLabels, SoundWithoutSiteTextsUsesTheResourceLabel)
{
    PageRun run;
    cAudio sound;
    sound.szFile = u"s.mp3";
    // No site texts are set here, so the label comes from the resources and serves as both `alt`
    // and `title`. The page is written in UTF-8, hence the conversion.
    const std::string alt = Res(15848).ToUtf8();
    EXPECT_EQ("<a href=\"javascript:playit('sound1','s.mp3', 0)\" accesskey=\"A\"><img src=\"../images/audio.jpg\" "
              "class=\"audio\" alt=\"" + alt + "\" title=\"" + alt + "\"/></a>\n",
        run.Html([&](FILE* f) { sound.WriteHtml(f, run.ctx, 1, 0); }));
}

TEST(BoxHtml, EachBoxInEachLayout)
{
    struct Case {
        Layout layout;
        bool tip;
        const char* html;
    };
    // Table layout uses font markup, class layout puts spans and an outer div around the same
    // table, and division layout builds a different table that also shows the label as text. The
    // boxes treat the end of their text differently: after the last "B" the it's-true box keeps
    // the line end, while the tip closes its tags at once.
    const Case cases[] = {
        {Layout::Table, false,
            "<br/>\n<!-- It's true start -->\n<table border=\"1\" bgcolor=\"#996633\" width=\"80%\">\n<tr>\n  <td "
            "width=\"10%\"><img src=\"../images/true.png\" alt=\"Fact\" title=\"Fact\"/>\n</td><td><font "
            "size=\"2\">A\n<p>B\n</font>  </td></tr></table><!-- ItsTrue End -->\n"},
        {Layout::Class, false,
            "<div class=\"truediv\"><!-- It's true start -->\n<table border=\"1\" bgcolor=\"#996633\" "
            "width=\"80%\">\n<tr>\n  <td width=\"10%\"><span class=\"trueimg\"><img src=\"../images/true.png\" "
            "alt=\"Fact\" title=\"Fact\"/>\n</span></td><td><span class=\"link\"><span class=\"true\">A\n<p>B\n"
            "</span></span>  </td></tr></table><!-- ItsTrue End --></div>\n"},
        {Layout::Division, false,
            "<!-- It's true start -->\n<span class=\"true\"><div class=\"linkdiv\"><table "
            "class=\"linktabl\"><tr><td><span class=\"linkimg\"><span class=\"true\"><img src=\"../images/true.png\" "
            "alt=\"Fact\" title=\"Fact\"/>\n</span></span><span class=\"linkalt\"><span "
            "class=\"true\">Fact</span></span><span class=\"link\"><span class=\"true\">A\n<p>B\n"
            "</span></span></td></tr></table></div></span>\n"},
        {Layout::Table, true,
            "<br/>\n<!-- Tip start -->\n<table border=\"1\" bgcolor=\"#ffff00\" width=\"80%\" id=\"tiptabl\">\n<tr>\n"
            "<td valign=\"top\" width=\"10%\">\n<img src=\"../images/tip.png\" \n alt=\"Hint\" title=\"Hint\"/>\n"
            "</td><td><font size=\"2\">A\n<p>B</font></td></tr></table>\n"},
        {Layout::Class, true,
            "<div class=\"tipdiv\"><!-- Tip start -->\n<table border=\"1\" bgcolor=\"#ffff00\" width=\"80%\" "
            "id=\"tiptabl\">\n<tr>\n<td valign=\"top\" width=\"10%\">\n<span class=\"linkimg\"><span "
            "class=\"tip\"><img src=\"../images/tip.png\" \n alt=\"Hint\" title=\"Hint\"/>\n</span></span></td><td>"
            "<span class=\"link\"><span class=\"tip\">A\n<p>B</span></span></td></tr></table>\n</div>"},
        {Layout::Division, true,
            "\n<!-- Tip start -->\n<span class=\"tip\"><div class=\"linkdiv\"><table class=\"linktabl\"><tr><td>"
            "<span class=\"linkimg\"><span class=\"tip\"><img src=\"../images/tip.png\"  alt=\"Hint\" "
            "title=\"Hint\"/>\n</span></span><span class=\"linkalt\"><span class=\"tip\">Hint</span></span><span "
            "class=\"link\"><span class=\"tip\">A\n<p>B</span></span></td></tr></table></div></span>\n"},
    };
    SiteTexts texts{{u"*itstrue", u"Fact"}, {u"*tip", u"Hint"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LayoutName(c.layout)) + (c.tip ? " tip" : " it's true"));
        PageRun run(c.layout);
        cTip tip;
        cItsTrue truth;
        // The blank line brings out the paragraph mark, so the test also covers how the text is
        // converted inside the box.
        tip.szText = truth.szText = u"A\r\n\r\nB";
        EXPECT_EQ(c.html, run.Html([&](FILE* f) {
            if (c.tip)
                tip.WriteHtml(f, run.ctx);
            else
                truth.WriteHtml(f, run.ctx);
        }));
    }
}

TEST_F(ContentLabels, BoxesOfAnXmlPageInThePrintableVersion)
{
    // Without site texts the labels are the resource strings.
    PageRun run(Layout::Table);
    // Two settings change the output here: on an XML page the blank line becomes "<br/><br/>", as
    // an unclosed paragraph mark would not be well formed, and in the printable version the
    // pictures are found under "images/" without the step up.
    run.MakeXml();
    run.ctx.iPrint = 1;
    cTip tip;
    cItsTrue truth;
    tip.szText = truth.szText = u"A\r\n\r\nB";
    const std::string tipLabel = Res(14455).ToUtf8();
    const std::string trueLabel = Res(14454).ToUtf8();
    EXPECT_EQ("<br/>\n<!-- Tip start -->\n<table border=\"1\" bgcolor=\"#ffff00\" width=\"80%\" id=\"tiptabl\">\n"
              "<tr>\n<td valign=\"top\" width=\"10%\">\n<img src=\"images/tip.png\" \n alt=\"" + tipLabel
            + "\" title=\"" + tipLabel + "\"/>\n</td><td><font size=\"2\">A\n<br/><br/>B</font></td></tr></table>\n",
        run.Html([&](FILE* f) { tip.WriteHtml(f, run.ctx); }));
    EXPECT_EQ("<br/>\n<!-- It's true start -->\n<table border=\"1\" bgcolor=\"#996633\" width=\"80%\">\n<tr>\n  "
              "<td width=\"10%\"><img src=\"images/true.png\" alt=\"" + trueLabel + "\" title=\"" + trueLabel
            + "\"/>\n</td><td><font size=\"2\">A\n<br/><br/>B\n</font>  </td></tr></table><!-- ItsTrue End -->\n",
        run.Html([&](FILE* f) { truth.WriteHtml(f, run.ctx); }));
}

// Only the text between the innermost spans is missing. Label, picture and all closing tags are
// still written, so an empty tip cannot leave the page with open elements.
TEST(BoxHtml, EmptyTextStillWritesTheWholeBox)
{
    SiteTexts texts{{u"*tip", u"Hint"}};
    PageRun run(Layout::Division);
    cTip tip;
    EXPECT_EQ("\n<!-- Tip start -->\n<span class=\"tip\"><div class=\"linkdiv\"><table class=\"linktabl\"><tr><td>"
              "<span class=\"linkimg\"><span class=\"tip\"><img src=\"../images/tip.png\"  alt=\"Hint\" "
              "title=\"Hint\"/>\n</span></span><span class=\"linkalt\"><span class=\"tip\">Hint</span></span><span "
              "class=\"link\"><span class=\"tip\"></span></span></td></tr></table></div></span>\n",
        run.Html([&](FILE* f) { tip.WriteHtml(f, run.ctx); }));
}

} // namespace
