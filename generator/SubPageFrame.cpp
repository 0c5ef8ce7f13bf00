// The frame of activity sub-pages (numbered title bar with an up button,
// bottom bar with the same button) and the title line of chapter-level
// pages, in the div structure of style-sheet pages or the table structure
// of plain ones.

#include "document/CTovrin1Doc.h"
#include "document/project/ProjectMessages.h"
#include "generator/GenStrings.h"
#include "generator/GraphSetSlots.h"
#include "generator/RunModes.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cRegInfo.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"

namespace {

// The up button of a sub-page bar, as the top and the bottom bar write it.
struct UpButtonStyle {
    // Also the stem of the text alternative's id: "upbtntop" gives "upbtntopalt".
    const char16_t* spanId;      // "upbtntop" / "upbtnbot"
    // The roll-over calls pass this name to imgOn and imgOff, so it must equal the name attribute
    // written inside plainImage.
    const char16_t* imageName;   // "img1" / "img3"
    // Takes the file name, the label twice and plainStyle, in that order, and closes the link that
    // UpButton opens.
    const char16_t* plainImage;  // img format without a style sheet
    const char16_t* plainStyle;  // its style attribute
    const char16_t* altAnchor;   // the text alternative's anchor format
    const char16_t* accessKey;   // the picture link's access key attribute, or empty
};

constexpr UpButtonStyle kTopButton = {
    u"upbtntop",
    u"img1",
    u"<img src=\"../images/%s\" name=\"img1\" alt=\"%s\" title=\"%s\" %s /></a>",
    u"style=\"border:none;vertical-align:baseline;\" ",
    u"<a href=\"%s#link_bot\" accesskey=\"P\">",
    u"accesskey=\"P\" ",
};

constexpr UpButtonStyle kBottomButton = {
    u"upbtnbot",
    u"img3",
    u"<img src=\"../images/%s\" name=\"img3\" alt=\"%s\" title=\"%s\"  %s /></a>",
    u"style=\"border:none;vertical-align:top;\" ",
    // The bottom bar comes with the top one, whose links carry the key.
    u"<a href=\"%s#link_bot\">",
    u"",
};

// Builds strings and writes nothing, so the callers decide where a part goes and whether it goes
// out at all. It holds a reference to the document, so a counter changed after construction shows
// in the next string; the document must outlive it.
class FrameWriter : public RunModes {
public:
    explicit FrameWriter(const CTovrin1Doc& doc) : RunModes(doc), m_doc(doc) {}


    CString FontStart() const { return m_doc.Skeleton().FontStart(nullptr, 0); }
    CString FontEnd() const { return m_doc.Skeleton().FontEnd(nullptr, 0); }

    // The course's own text wins as soon as there is a p_regInfo, even when that text is empty;
    // the resource string serves only without one.
    CString Label() const
    {
        return m_doc.p_regInfo ? m_doc.p_regInfo->back_txt : LoadFilteredString(IDS_BACK_LABEL);
    }

    CString UpButton(const UpButtonStyle& style, const CString& upLink) const;
    CString TitleText(const CString& title) const;

private:
    const CTovrin1Doc& m_doc;
};

// With a style sheet, an outer "upbtn" span holds an inner span with the picture link and, on
// block pages, a second span with the text link. Without a sheet the two wrapping spans are left
// out.
CString FrameWriter::UpButton(const UpButtonStyle& style, const CString& upLink) const
{
    const cGraphSet& set = m_doc.graphSetGen;
    const CString up = SlotFile(set, u"upbtn0");
    // A file name of four characters or fewer, such as a bare ".gif", counts as no up picture. The
    // back picture then takes over together with its own roll-over, so both states come from one
    // pair.
    const bool useUp = up.GetLength() > 4;
    const CString image = useUp ? up : SlotFile(set, u"backbtn0");
    const CString rollOver = SlotFile(set, useUp ? u"upbtn1" : u"backbtn1");
    const CString label = Label();
    const CString labelAttr = AttrEscape(label);

    CString button;
    if (Sheet())
        button.AppendFormat(u"<span class=\"upbtn\"><span id=\"%s\">", style.spanId);
    // The start tag stays open so that the mouse handlers can join it; the ">" after them ends it.
    button.AppendFormat(u"<a href=\"%s#link_bot\" %s", upLink, style.accessKey);
    if (rollOver.GetLength() > 3)
        button.AppendFormat(u" onMouseOver=\"imgOn('%s')\" onMouseOut=\"imgOff('%s')\" ", style.imageName,
                            style.imageName);
    button += u">\n";
    if (Sheet())
        button.AppendFormat(u"<img src=\"../images/%s\" name=\"%s\" alt=\"%s\" title=\"%s\" /></a>", image,
                            style.imageName, labelAttr, labelAttr);
    else
        button.AppendFormat(style.plainImage, image, labelAttr, labelAttr, style.plainStyle);
    // Ends the inner span before the text alternative, which makes the two neighbours that a style
    // sheet can show or hide separately.
    if (Sheet())
        button += u"</span>";
    if (Block()) {
        button.AppendFormat(u"<span id=\"%salt\">", style.spanId);
        button.AppendFormat(style.altAnchor, upLink);
        button += FontStart() + label + FontEnd() + u"</a></span>";
    }
    if (Sheet())
        button += u"</span>";
    return button;
}

CString FrameWriter::TitleText(const CString& title) const
{
    const GenRunState& run = m_doc.gen;
    CString text = Sheet() ? u"<table class=\"titletable\"><tr><td><span class=\"title\">" : u"<h2>";
    if (m_doc.p_lastGen && m_doc.p_lastGen->iTextNumbers == 1) {
        const int chapter = run.iChapDispNo[m_doc.iGenChap];
        const bool withoutChapter = run.iChapUnnumbered[m_doc.iGenChap] == 1;
        // iGenPage runs one ahead of the number shown. Chapter 2, iGenPage 4 and iSubPageNo 3 give
        // "2.3.3 " and the letter form "2.3c "; in an unnumbered chapter they are "3.3 " and "3c
        // ".
        const int page = m_doc.iGenPage - 1;
        const int sub = run.iSubPageNo;
        // Counts from 1: 1 gives a, 26 gives z.
        const char16_t letter = static_cast<char16_t>(u'a' + sub - 1);
        text += FontStart();
        if (Sheet())
            text += u"<span class=\"titlenum\">";
        if (withoutChapter)
            text.AppendFormat(u"%ld.%ld ", page, sub);
        else
            text.AppendFormat(u"%ld.%ld.%ld ", chapter, page, sub);
        // Both number forms go out, each in its own class, which leaves the choice to the style
        // sheet; a page without one gets the digits only.
        if (Sheet()) {
            text += u"</span><span class=\"titlelet\">";
            if (withoutChapter)
                text.AppendFormat(u"%ld%c ", page, letter);
            else
                text.AppendFormat(u"%ld.%ld%c ", chapter, page, letter);
            text += u"</span><span class=\"titletxt\">";
        }
        text += title;
        if (Sheet())
            text += u"</span>";
        text += FontEnd();
    } else {
        if (Sheet())
            text += u"<span class=\"titletxt\">";
        text += FontStart() + title + FontEnd();
        if (Sheet())
            text += u"</span>";
    }
    text += Sheet() ? u"</span></td></tr></table>" : u"</H2>";
    return text;
}

// The div stays open: WriteSubPageBottom closes it for sub-pages, while after WriteTitleLine that
// is left to the caller. An id may occur only once in a document, so the printable version, which
// can hold several parts in one file, gets a class.
void WritePageDivOpen(FILE* file, bool printable)
{
    WriteHtmlText(file, u"<div style=\"clear:both\"></div>\n");
    WriteHtmlText(file, printable ? u"<div class=\"pagediv\">\n" : u"<div id=\"pagediv\">\n");
}

} // namespace

// Call it once per sub-page, since each call counts one up, even when numbers are off or the page
// is printable.
void CTovrin1Doc::WriteSubPageTop(FILE* file, const CString& title, const CString& upLink, int noUp)
{
    const FrameWriter frame(*this);
    if (frame.Sheet())
        WritePageDivOpen(file, frame.Print());
    // Must come before TitleText, which reads the counter: from 0, the first sub-page becomes 1,
    // or a.
    gen.iSubPageNo += 1;
    const CString titleText = frame.TitleText(title);
    const CString button = frame.UpButton(kTopButton, upLink);

    if (frame.Block()) {
        WriteHtmlText(file, u"<div class=\"titleline\">\n");
        if (!frame.Print() && !noUp)
            WriteHtmlText(file, button);
        WriteHtmlText(file, titleText + u"</div>\n");
        return;
    }
    // Neither this method nor WriteSubPageBottom closes the list; that is left to the end of the
    // page.
    if (!frame.Sheet())
        WriteHtmlText(file, u"<ul role=\"presentation\">\n");
    WriteHtmlText(file, u"<!-- BEGIN HEADER -->\n<table border=\"0\" cellspacing=0 cellpadding=0 width=\"480\" >\n"
                        u"<tr><td width=\"400\" valign=\"top\">");
    WriteHtmlText(file, titleText);
    WriteHtmlText(file, u"</td>\n<td valign=\"bottom\">");
    CString closing;
    // The printable page refers to images/ beside it, the normal sub-page to images/ one folder
    // up.
    if (frame.Print()) {
        closing.Format(u"</tr>\n<tr><td width=\"480\" valign=\"top\"><img alt=\"\" src=\"images/black%s\" height=\"1\" "
                       u"width=\"480\" /></td></tr>\n</table>\n<!-- END HEADER -->\n",
                       gen.szNumExt);
    } else {
        if (!noUp)
            WriteHtmlText(file, button);
        closing.Format(u"</tr>\n<tr><td width=\"480\" valign=\"top\">  \n<img alt=\"\" src=\"../images/black%s\" "
                       u"height=\"1\" width=\"480\" /></td></tr>\n</table>\n<!-- END HEADER -->\n",
                       gen.szNumExt);
    }
    WriteHtmlText(file, closing);
}

void CTovrin1Doc::WriteSubPageBottom(FILE* file, const CString& upLink, int noBar)
{
    const FrameWriter frame(*this);
    // Without a class head the bar is shown. iNoBottomNav and the caller's noBar are each enough
    // to drop it.
    const bool bottomNav = !p_classHead || p_classHead->iNoBottomNav == 0;
    if (bottomNav && !noBar) {
        // The printable version keeps the bar but gets no button in it.
        const CString button = frame.Print() ? CString() : frame.UpButton(kBottomButton, upLink);
        if (frame.Block()) {
            WriteHtmlText(file, u"<div class=\"baseline\">" + button + u"</div>\n");
        } else {
            CString bar;
            bar.Format(u"<!-- BEGIN FOOTER -->\n<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" "
                       u"width=\"480\">\n<tr>\n<td valign=\"top\" width=\"480\"><img alt=\"\" src=\"%simages/black%s\" "
                       u"height=\"1\" width=\"480\" valign=\"top\" /></td><td valign=\"bottom\">",
                       frame.Print() ? u"" : u"../", gen.szNumExt);
            WriteHtmlText(file, bar + button + u"</td>\n</tr>\n</table>\n");
        }
    }
    // Stands outside the bar's condition because WriteSubPageTop opens the div whether or not a
    // bar follows.
    if (frame.Sheet())
        WriteHtmlText(file, u"\n</div>");
}

void CTovrin1Doc::WriteTitleLine(FILE* file, const CString& title, int upOne)
{
    const FrameWriter frame(*this);
    // Only an upOne of exactly 1 goes up a folder, and not in the printable version, whose
    // pictures lie beside it.
    const CString prefix = upOne == 1 && !frame.Print() ? u"../" : u"";
    if (frame.Sheet())
        WritePageDivOpen(file, frame.Print());
    if (!frame.Block())
        WriteHtmlText(file, u"<ul role=\"presentation\">\n<table cellspacing=\"0\" cellpadding=\"0\" width=\"500\">\n<tr>\n"
                            u"<!-- title image --><td width=\"80%\" valign=\"bottom\">\n");
    WriteHtmlText(file, frame.Sheet() ? u"<div class=\"titleline\"><span class=\"title\"><span class=\"titleimg\">"
                                      : u"<H2>");
    CString image;
    image.Format(u"<img %s %s src=\"%simages/%s\" alt=\"\" />", frame.Sheet() ? u"class=\"titleimg\" " : u"",
                 frame.Sheet() ? u"" : u" HSPACE=\"5\"", prefix, SlotFile(graphSetGen, u"circle"));
    WriteHtmlText(file, image);
    WriteHtmlText(file, frame.Sheet() ? u"</span>\n" : u"<b><i>");
    WriteHtmlText(file, frame.FontStart() + title + frame.FontEnd());
    WriteHtmlText(file, frame.Sheet() ? u"</span></div>\n" : u"</i></b></h2>");
    if (!frame.Block()) {
        CString closing;
        // Format needs "%%" for one percent sign, so the page gets width="90%"; the opening table
        // text goes straight to WriteHtmlText and has a single one.
        closing.Format(u"</td></tr>\n<tr><td width=\"90%%\" valign=\"bottom\" colspan=\"3\" height=\"10\"><img "
                       u"src=\"%simages/black%s\" alt=\"\" valign=\"bottom\" height=\"2\" width=\"90%%\" /></td></tr>"
                       u"</table><br/><br/>",
                       prefix, gen.szNumExt);
        WriteHtmlText(file, closing);
    }
}
