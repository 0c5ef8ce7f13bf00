// The activity sub-page frame and the chapter-level title line, byte for
// byte, in each combination of style sheet, layout, numbering and printable
// run.

#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cRegInfo.h"
#include "model/html/PageSkeleton.h"

#include <memory>
#include <string>

namespace {

// Builds a document by hand and compares the bytes that WriteSubPageTop, WriteSubPageBottom and
// WriteTitleLine put into a sink. SetUp fixes the font, the page skeleton, the picture names and
// the place in the course; a test then picks a layout, sets switches on doc and calls Top, Bottom
// or TitleLine. What one call leaves in doc, such as the sub-page counter, carries over to the
// next call of the same test, while a new test starts from a new document.
class SubPageFrameTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        gentest::LoadResources();
        doc = std::make_unique<CTovrin1Doc>();
        PageFont font;
        font.szOpen = u"<font face=\"Arial\">";
        font.szClose = u"</font>";
        doc->gen.page.font = font;
        doc->gen.page.iFontMarkup = 1;
        doc->gen.skeleton = std::make_unique<PageSkeleton>(
            doc->gen.page, [](const CString& a, const CString& b, CString& o) {
                o = a + u" " + b;
                return 1;
            });
        doc->graphSetGen.SetDefaultNames();
        doc->iGenChap = 2;
        doc->iGenPage = 3;
        // The slot must match iGenChap. With iGenPage 3 the expected titles show page 2, so the
        // second sub-page reads 2.2.2.
        doc->gen.iChapDispNo[2] = 2;
    }

    // Creates the element at the first call only and enters it both in p_lastGen and in the
    // element list. A second call in the same test changes just the flag, so the list does not get
    // the element twice.
    void Numbering(int on)
    {
        if (!doc->p_lastGen) {
            doc->p_lastGen = new cLastGen();
            doc->lstElem.AddTail(doc->p_lastGen);
        }
        doc->p_lastGen->iTextNumbers = on;
    }

    // The switches are independent: (0, 0) gives plain tables, (1, 0) style sheet classes around
    // tables, (1, 1) div lines. A test may call this again to change the layout of the same
    // document.
    void Layout(int sheet, int divs)
    {
        doc->cssGen.iSheetMode = sheet;
        doc->cssGen.iLayout = divs;
    }

    // Each call has its own sink, so the result holds this call's bytes alone, though the call
    // still moves doc->gen.iSubPageNo on. The writer adds #link_bot to the address itself.
    std::string Top(const CString& title, int noUp = 0)
    {
        gentest::SinkStream sink;
        doc->WriteSubPageTop(sink.get(), title, u"03bas02.htm", noUp);
        return sink.bytes();
    }

    std::string Bottom(int noBar = 0)
    {
        gentest::SinkStream sink;
        doc->WriteSubPageBottom(sink.get(), u"03bas02.htm", noBar);
        return sink.bytes();
    }

    // upOne chooses the picture folder: 1 gives ../images/, 0 gives images/.
    std::string TitleLine(const CString& title, int upOne)
    {
        gentest::SinkStream sink;
        doc->WriteTitleLine(sink.get(), title, upOne);
        return sink.bytes();
    }

    // Members are destroyed in reverse order, so the encoding and the box recorder outlive doc.
    gentest::EncodingScope encoding{ENC_UTF8};
    MessageBoxRecorder boxes;
    std::unique_ptr<CTovrin1Doc> doc;
};

TEST_F(SubPageFrameTest, NumberedTitleWithStyleSheetAndDivs)
{
    Numbering(1);
    Layout(1, 1);
    // Counts the sub-pages already written: 1 gives the number 1 + 1 = 2 and the letter b.
    doc->gen.iSubPageNo = 1;  // the page's second sub-page
    // The pagediv opened here stays open; the closing tag comes from the bottom.
    EXPECT_EQ("<div style=\"clear:both\"></div>\n<div id=\"pagediv\">\n"
              "<div class=\"titleline\">\n"
              "<span class=\"upbtn\"><span id=\"upbtntop\">"
              "<a href=\"03bas02.htm#link_bot\" accesskey=\"P\"  onMouseOver=\"imgOn('img1')\" "
              "onMouseOut=\"imgOff('img1')\" >\n"
              "<img src=\"../images/upbtn0.png\" name=\"img1\" alt=\"Back\" title=\"Back\" /></a></span>"
              "<span id=\"upbtntopalt\"><a href=\"03bas02.htm#link_bot\" accesskey=\"P\">"
              "<font face=\"Arial\">Back</font></a></span></span>"
              "<table class=\"titletable\"><tr><td><span class=\"title\"><font face=\"Arial\">"
              "<span class=\"titlenum\">2.2.2 </span><span class=\"titlelet\">2.2b </span>"
              "<span class=\"titletxt\">More</span></font></span></td></tr></table></div>\n",
              Top(u"More"));
    EXPECT_EQ(2, doc->gen.iSubPageNo);
}

TEST_F(SubPageFrameTest, UnnumberedChapterAndNumberingOff)
{
    Numbering(1);
    Layout(1, 1);
    // Drops the chapter's part from both forms: 2.2.1 becomes 2.1 and 2.2a becomes 2a. The counter
    // of a new document starts at 0, hence 1 and a.
    doc->gen.iChapUnnumbered[2] = 1;
    const std::string numbered = Top(u"T", 1);
    EXPECT_NE(std::string::npos, numbered.find("<span class=\"titlenum\">2.1 </span><span class=\"titlelet\">2a </span>"));
    // No up button at all.
    EXPECT_EQ(std::string::npos, numbered.find("upbtn"));

    Numbering(0);
    const std::string plain = Top(u"T", 1);
    // Without numbers the font markup sits inside titletxt; with them it encloses the number spans
    // as well.
    EXPECT_NE(std::string::npos,
              plain.find("<span class=\"title\"><span class=\"titletxt\"><font face=\"Arial\">T</font></span>"));
    EXPECT_EQ(std::string::npos, plain.find("titlenum"));
}

TEST_F(SubPageFrameTest, PlainTableLayoutWithBackButtonsAndEscapedLabel)
{
    Layout(0, 0);
    doc->graphSetGen.szFile[40] = u"up.p";  // too short a name: the back-button pair
    // With the two slots set this way, the expected links carry no onMouseOver or onMouseOut.
    doc->graphSetGen.szFile[1] = u"";       // no roll-over picture
    doc->p_regInfo = new cRegInfo();
    doc->lstElem.AddTail(doc->p_regInfo);
    // Quotes and angle brackets would end the alt and title attributes or open a tag, so both
    // attributes must hold them as entities, at the top and at the bottom.
    doc->p_regInfo->back_txt = u"Back \"up\" <here>";
    EXPECT_EQ("<ul role=\"presentation\">\n<!-- BEGIN HEADER -->\n<table border=\"0\" cellspacing=0 cellpadding=0 width=\"480\" >\n"
              "<tr><td width=\"400\" valign=\"top\"><h2><font face=\"Arial\">Quiz</font></H2></td>\n"
              "<td valign=\"bottom\"><a href=\"03bas02.htm#link_bot\" accesskey=\"P\" >\n"
              "<img src=\"../images/backbtn0.png\" name=\"img1\" alt=\"Back &quot;up&quot; &lt;here&gt;\" "
              "title=\"Back &quot;up&quot; &lt;here&gt;\" style=\"border:none;vertical-align:baseline;\"  /></a>"
              "</tr>\n<tr><td width=\"480\" valign=\"top\">  \n"
              "<img alt=\"\" src=\"../images/black.png\" height=\"1\" width=\"480\" /></td></tr>\n</table>\n"
              "<!-- END HEADER -->\n",
              Top(u"Quiz"));
    // The bottom picture is img3 where the top one is img1, so that the two buttons have different
    // names on one page.
    EXPECT_EQ("<!-- BEGIN FOOTER -->\n<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"480\">\n<tr>\n"
              "<td valign=\"top\" width=\"480\"><img alt=\"\" src=\"../images/black.png\" height=\"1\" width=\"480\" "
              "valign=\"top\" /></td><td valign=\"bottom\"><a href=\"03bas02.htm#link_bot\" >\n"
              "<img src=\"../images/backbtn0.png\" name=\"img3\" alt=\"Back &quot;up&quot; &lt;here&gt;\" "
              "title=\"Back &quot;up&quot; &lt;here&gt;\"  style=\"border:none;vertical-align:top;\"  /></a>"
              "</td>\n</tr>\n</table>\n",
              Bottom());
}

TEST_F(SubPageFrameTest, StyleSheetWithTableLayoutHasBothStructures)
{
    Layout(1, 0);
    doc->gen.szNumExt = u".gif";
    const std::string top = Top(u"Try");
    EXPECT_EQ(0u, top.find("<div style=\"clear:both\"></div>\n<div id=\"pagediv\">\n<!-- BEGIN HEADER -->"));
    EXPECT_NE(std::string::npos, top.find("<table class=\"titletable\">"));
    EXPECT_NE(std::string::npos, top.find("<span class=\"upbtn\"><span id=\"upbtntop\">"));
    // The text link beside the button picture belongs to the div layout and is absent with tables.
    EXPECT_EQ(std::string::npos, top.find("upbtntopalt"));
    EXPECT_NE(std::string::npos, top.find("src=\"../images/black.gif\""));
    const std::string bottom = Bottom();
    EXPECT_NE(std::string::npos, bottom.find("<span class=\"upbtn\"><span id=\"upbtnbot\">"));
    EXPECT_NE(std::string::npos, bottom.find("onMouseOver=\"imgOn('img3')\""));
    // The searched text is 7 characters long, a line break and six for the tag, so this holds only
    // if the output ends with it.
    EXPECT_EQ(bottom.size() - 7, bottom.rfind("\n</div>"));
}

TEST_F(SubPageFrameTest, BottomBarWithDivsAndItsSwitches)
{
    Layout(1, 1);
    EXPECT_EQ("<div class=\"baseline\"><span class=\"upbtn\"><span id=\"upbtnbot\">"
              "<a href=\"03bas02.htm#link_bot\"  onMouseOver=\"imgOn('img3')\" "
              "onMouseOut=\"imgOff('img3')\" >\n"
              "<img src=\"../images/upbtn0.png\" name=\"img3\" alt=\"Back\" title=\"Back\" /></a></span>"
              "<span id=\"upbtnbotalt\"><a href=\"03bas02.htm#link_bot\">"
              "<font face=\"Arial\">Back</font></a></span></span></div>\n\n</div>",
              Bottom());
    // Even without the bar the closing tag must be written, since it ends the pagediv that the top
    // opened.
    EXPECT_EQ("\n</div>", Bottom(1));
    doc->p_classHead = new cClassHead();
    doc->lstElem.AddTail(doc->p_classHead);
    // The class setting has the same effect as the noBar argument, here left at 0.
    doc->p_classHead->iNoBottomNav = 1;
    EXPECT_EQ("\n</div>", Bottom());
}

TEST_F(SubPageFrameTest, PrintableHasNoButtonsAndRootSeparators)
{
    doc->iPrint = 1;
    Layout(1, 0);
    const std::string top = Top(u"Step");
    // The printable run uses a class for pagediv where other runs use an id; an id may occur only
    // once in a page, a class many times.
    EXPECT_EQ(0u, top.find("<div style=\"clear:both\"></div>\n<div class=\"pagediv\">\n"));
    EXPECT_EQ(std::string::npos, top.find("<a href"));
    EXPECT_NE(std::string::npos, top.find("<td width=\"480\" valign=\"top\"><img alt=\"\" src=\"images/black.png\""));
    // The button's cell is still written, but empty, so the table keeps its two columns.
    EXPECT_EQ("<!-- BEGIN FOOTER -->\n<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"480\">\n<tr>\n"
              "<td valign=\"top\" width=\"480\"><img alt=\"\" src=\"images/black.png\" height=\"1\" width=\"480\" "
              "valign=\"top\" /></td><td valign=\"bottom\"></td>\n</tr>\n</table>\n\n</div>",
              Bottom());
    Layout(1, 1);
    const std::string divs = Top(u"Step");
    EXPECT_EQ(std::string::npos, divs.find("<a href"));
    // The title table follows the opening div directly, which leaves no room for button markup.
    EXPECT_NE(std::string::npos, divs.find("<div class=\"titleline\">\n<table class=\"titletable\">"));
}

TEST_F(SubPageFrameTest, TitleLines)
{
    Layout(0, 0);
    EXPECT_EQ("<ul role=\"presentation\">\n<table cellspacing=\"0\" cellpadding=\"0\" width=\"500\">\n<tr>\n"
              "<!-- title image --><td width=\"80%\" valign=\"bottom\">\n"
              "<H2><img   HSPACE=\"5\" src=\"../images/circle.png\" alt=\"\" /><b><i><font face=\"Arial\">Map</font>"
              "</i></b></h2></td></tr>\n"
              "<tr><td width=\"90%\" valign=\"bottom\" colspan=\"3\" height=\"10\"><img src=\"../images/black.png\" "
              "alt=\"\" valign=\"bottom\" height=\"2\" width=\"90%\" /></td></tr></table><br/><br/>",
              TitleLine(u"Map", 1));
    Layout(1, 1);
    EXPECT_EQ("<div style=\"clear:both\"></div>\n<div id=\"pagediv\">\n"
              "<div class=\"titleline\"><span class=\"title\"><span class=\"titleimg\">"
              "<img class=\"titleimg\"   src=\"images/circle.png\" alt=\"\" /></span>\n"
              "<font face=\"Arial\">FAQ</font></span></div>\n",
              TitleLine(u"FAQ", 0));
    // Printing overrides upOne: the call passes 1, yet the picture comes from images/.
    doc->iPrint = 1;
    const std::string printable = TitleLine(u"Contents", 1);
    EXPECT_NE(std::string::npos, printable.find("<div class=\"pagediv\">"));
    EXPECT_NE(std::string::npos, printable.find("src=\"images/circle.png\""));
}

} // namespace
