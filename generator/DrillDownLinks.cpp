/*
 * Writes a content page's links to its drill-downs and the script lines that preload their
 * roll-over pictures. ReadLink gathers what a link needs from the head and the element after it,
 * and leaves the choice of page and window to DrillDownRule. Small helpers turn that into markup,
 * which the box and button writers arrange by the document's sheet mode and layout. Preloads and
 * links meet only through names built from the place and the index, so callers must number the
 * drill-downs as DrillDownPreloads does.
 */
#include "generator/DrillDownLinks.h"

#include "document/CTovrin1Doc.h"
#include "generator/GenStrings.h"
#include "generator/PageNames.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cFigure.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "platform/core/Resources.h"

namespace {

// What one drill-down's link shows and where it leads.
struct DrillDownLink {
    // Points at the element in the document's list, as the figure pointer does; the link owns
    // neither.
    const cDDHead* head = nullptr;
    const cFigure* picture = nullptr;  // a picture link's figure
    bool rollOver = false;             // the picture has a roll-over picture
    CString caption;
    // Held unescaped; Anchor escapes it for the attribute.
    CString href;
    // The access key, taken from the index even when the link leads to an outside address.
    char16_t key = 0;
    CString attrs;                     // targets, without the roll-over
};

CString RollOverName(bool textBox, int index)
{
    // The script and the markup must both take the name from here. The third drill-down of a page,
    // index 2, is imgc2 in the text box and imgb2 in the bottom row.
    CString name;
    name.Format(textBox ? u"imgc%d" : u"imgb%d", index);
    return name;
}

CString TrimmedRollOver(const cDDHead& head)
{
    CString name = head.szUrl2;
    name.Trim();
    return name;
}

// The link of the drill-down head at `pos`, the page's drill-down `index`;
// false when the page's file names have no letter for it.
bool ReadLink(CTovrin1Doc& doc, POSITION pos, int index, DrillDownLink& link)
{
    // Stricter than DrillDownRule, which accepts any index for an outside address: here the access
    // key needs a letter too.
    if (index < 0 || index >= kMaxDrillDowns)
        return false;
    const auto* head = static_cast<const cDDHead*>(doc.lstElem.GetAt(pos));
    link.head = head;
    link.key = static_cast<char16_t>(kFirstDrillDownLetter + index);
    link.caption = head->szLabel.IsEmpty() ? LoadResString(IDS_DRILL_DOWN) : head->szLabel;
    // GetNext moves the position it is given, so a copy is advanced to look at the element after
    // the head.
    POSITION next = pos;
    doc.lstElem.GetNext(next);
    const auto* after = next ? static_cast<const cElem*>(doc.lstElem.GetAt(next)) : nullptr;
    // If another kind of element follows, or none, picture stays null and the link shows its
    // caption instead.
    if (head->iValue2 && after && after->GetType() == FIGURE) {
        link.picture = static_cast<const cFigure*>(after);
        // A roll-over needs both pictures: a figure of the picture kind with a file name longer
        // than two characters, and a trimmed roll-over name longer than one.
        link.rollOver = link.picture->iKind == FIG_PICTURE && link.picture->szFile.GetLength() > 2 &&
                        TrimmedRollOver(*head).GetLength() > 1;
    }
    char16_t letter = 0;
    // The result can be ignored because the index was checked above. A letter of 0 then tells that
    // the link goes to the outside address.
    DrillDownRule(*head, index, doc.gen.iFrameless != 0, letter, link.attrs);
    link.href = letter ? PageFileName(doc.iGenPage, doc.gen.szChapDir, doc.gen.szExt, letter) : head->OutsideAddress();
    return true;
}

CString Anchor(const DrillDownLink& link, const CString& rollOver)
{
    CString text;
    // Only the address is escaped here; the attribute strings go in as ready markup.
    text.Format(u"<a href=\"%s\" accesskey=\"%c\" %s%s> ", AttrEscape(link.href), link.key, link.attrs, rollOver);
    return text;
}

CString RollOverAttrs(const DrillDownLink& link, bool textBox, int index)
{
    if (!link.rollOver)
        return CString();
    const CString name = RollOverName(textBox, index);
    CString attrs;
    attrs.Format(u" onMouseOver=\"imgOn('%s')\" onMouseOut=\"imgOff('%s')\" ", name, name);
    return attrs;
}

// The link picture, named for its roll-over, with the caption as its text
// when it has none. The course's figure stays as it is.
void WritePicture(CTovrin1Doc& doc, FILE* file, const DrillDownLink& link, bool textBox, int index)
{
    cFigure picture;
    picture.CopyAll(link.picture);
    picture.iSave = link.picture->iSave;
    if (picture.szCaption.IsEmpty())
        picture.szCaption = link.caption;
    // The name must equal the one RollOverAttrs hands to imgOn and imgOff, or the scripts would
    // not find this picture.
    if (link.rollOver)
        picture.szImgAttr = u" name=\"" + RollOverName(textBox, index) + u"\" ";
    const GenContext ctx = doc.PageContext();
    picture.WriteHtml(file, ctx, 0, 0);
}

} // namespace

bool DrillDownRule(const cDDHead& head, int index, bool frameless, char16_t& letter, CString& target)
{
    const bool outside = head.iOption1 != 0;
    // An outside address needs no page file, so no index is refused for it.
    if (!outside && (index < 0 || index >= kMaxDrillDowns))
        return false;
    letter = outside ? 0 : static_cast<char16_t>(kFirstDrillDownLetter + index);
    target.Empty();
    // The new window comes before the parent frame: with both options set the target is newdd. In
    // a frameless site the parent option has no effect, so a sub-page with that option alone gets
    // no target.
    if (head.iOption2 || (frameless && outside))
        target = u" target=\"newdd\"";
    else if (head.iOption3 && !frameless)
        target = u" target=\"_parent\"";
    return true;
}

bool DrillDownInTextBox(const cDDHead& head)
{
    return head.iValue1 != 0;
}

CString DrillDownPreloads(CTovrin1Doc& doc, POSITION pageHead)
{
    CString text;
    int index = 0;
    POSITION pos = pageHead;
    // Starts after the page's own head, since a page head ends the loop.
    doc.lstElem.GetNext(pos);
    while (pos) {
        // Kept because GetNext has already moved on when ReadLink needs the position of this head.
        const POSITION here = pos;
        const int type = static_cast<const cElem*>(doc.lstElem.GetNext(pos))->GetType();
        if (type == CHAPHEAD || type == PAGEHEAD || type == CLASSHEAD)
            break;
        if (type != DDHEAD)
            continue;
        DrillDownLink link;
        if (ReadLink(doc, here, index, link) && link.rollOver) {
            const CString name = RollOverName(DrillDownInTextBox(*link.head), index);
            // A text-box drill-down with index 1 gets the script variables imgc1on, for the
            // roll-over picture, and imgc1off, for the normal one.
            text.AppendFormat(u"    %son = new Image();\n    %son.src = \"../graphics/%s\";\n"
                              u"    %soff = new Image();\n    %soff.src = \"../graphics/%s\";\n",
                              name, name, JsEscape(TrimmedRollOver(*link.head)), name, name,
                              JsEscape(link.picture->szFile));
        }
        // Raised for each drill-down, with or without a roll-over, and for both places alike. If
        // the first has only a caption, a picture link after it is still number 1.
        ++index;
    }
    return text;
}

void WriteDrillDownBox(CTovrin1Doc& doc, FILE* file, POSITION head, int index, const CString& numbers)
{
    DrillDownLink link;
    if (!ReadLink(doc, head, index, link))
        return;
    const PageSkeleton& sk = doc.Skeleton();
    const bool sheet = doc.cssGen.iSheetMode > 0;
    const bool block = doc.cssGen.iLayout != 0;
    const CString fontStart = sk.FontStart(nullptr, 0);
    const CString fontEnd = sk.FontEnd(nullptr, 0);
    const CString colour = HtmlColour(link.head->clrLink);
    const CString anchor = Anchor(link, RollOverAttrs(link, true, index));
    const CString caption = fontStart + link.caption + fontEnd;
    const auto put = [file](const CString& text) { WriteHtmlText(file, text); };
    // Builds the description cell for both layouts. The activity numbers go in only with a style
    // sheet.
    const auto description = [&] {
        CString text = fontStart;
        if (sheet)
            text += u"<span class=\"link\"><span class=\"subtext\">" + numbers;
        text += link.head->szText + u" ";
        if (sheet)
            text += u"</span></span>";
        return text + fontEnd;
    };

    CString text;
    // The block layout writes the link twice: first as picture or caption with the roll-over, then
    // as a caption alone without it, each in a span with a class of its own.
    if (block) {
        text.Format(u"<!-- Link to SubPage --><span class=\"subtext\"><div class=\"linkdiv\"><table class=\"linktabl\" "
                    u"style=\"background-color:%s;\" ><tr><td class=\"linktabl\">\n<span class=\"linkimg\">"
                    u"<span class=\"subtext\">",
                    colour);
        put(text + anchor);
        if (link.picture)
            WritePicture(doc, file, link, true, index);
        else
            put(caption);
        put(u"</a></span></span>\n\n<span class=\"linkalt\"><span class=\"subtext\">" + Anchor(link, CString()) +
            caption + u"</a></span></span>" + description() + u"</td></tr></table></div></span>\n");
        return;
    }
    // The span and div opened in sheet mode are closed by the last lines of the function.
    text = sheet ? u"<span class=\"subtext\"><div class=\"linkdiv\">" : u"<br/><!-- Link to SubPage -->\n";
    // One style attribute: a second one on the same tag is dropped.
    text.AppendFormat(u"<table style=\"background-color:%s;%s\" class=\"subtext\"><tr><td class=\"firstcol\" %s>",
                      colour, sheet ? u"" : u"border:1px solid black;width:80%",
                      sheet ? u"" : u"style=\"width:10%\"");
    put(text + anchor);
    if (link.picture) {
        if (sheet)
            put(u"<span class=\"linkimg\"><span class=\"subtext\">");
        WritePicture(doc, file, link, true, index);
        if (sheet)
            put(u"</span></span>");
    } else if (sheet) {
        put(u"<span class=\"linkimg\"><span class=\"subtext\">" + numbers + caption + u"</span></span>");
    } else {
        put(u"<center><font size=\"+1\">" + caption + u"</font></center>");
    }
    // Closes the anchor opened before the branches, so no branch may close it itself.
    text.Format(u"</a></td><td %s>", sheet ? u"" : u"style=\"width:80%\"");
    put(text + description() + u"</td></tr></table>\n");
    if (sheet)
        put(u"</div></span>\n");
}

bool WriteDrillDownButton(CTovrin1Doc& doc, FILE* file, POSITION head, int index)
{
    DrillDownLink link;
    // Tested before any output, so that false means the file is unchanged.
    if (!ReadLink(doc, head, index, link))
        return false;
    const PageSkeleton& sk = doc.Skeleton();
    const bool sheet = doc.cssGen.iSheetMode > 0;
    const bool block = doc.cssGen.iLayout != 0;
    const CString caption = sk.FontStart(nullptr, 0) + link.caption + sk.FontEnd(nullptr, 0);
    const auto put = [file](const CString& text) { WriteHtmlText(file, text); };

    // Without the block layout this is a bare table cell, so the caller must have a row open
    // around it.
    put(block ? u"<!-- Link to Drill-down Page -->\n<span class=\"subbtn\"><div class=\"linkdiv2\"><table "
                u"class=\"linktabl\"><tr><td>"
              : u"<!-- Link to Drill-down Page -->\n<td valign=\"center\">");
    if (link.picture) {
        if (sheet)
            put(u"<span class=\"linkimg\"><span class=\"subbtn\">");
        // The roll-over is given to a picture link only; the caption links below pass an empty
        // string.
        put(Anchor(link, RollOverAttrs(link, false, index)));
        WritePicture(doc, file, link, false, index);
        put(u"</a>");
        if (sheet)
            put(u"</span></span>");
    } else if (block) {
        put(u"<span class=\"linkimg\"><span class=\"subbtn\">" + Anchor(link, CString()) + caption +
            u"</a></span></span>");
    } else {
        // A caption without the block layout gets a bordered table of its own, which makes it look
        // like a button.
        put(u"<table border=\"1\" cellpadding=\"10\"><tr><td>");
        if (sheet)
            put(u"<span class=\"linkimg\"><span class=\"subbtn\">" + Anchor(link, CString()) + caption +
                u"</a></span></span>");
        else
            put(Anchor(link, CString()) + u"<center><font size=\"+1\">" + caption + u"</font></center></a>");
        put(u"</td></tr></table>");
    }
    // The block layout adds a second, caption-only link, also after a picture, and then closes the
    // table, div and span opened at the start.
    if (block)
        put(u"\n<span class=\"linkalt\"><span class=\"subbtn\">" + Anchor(link, CString()) + caption +
            u"</a></span></span></td></tr></table></div></span>\n");
    else
        put(u"</td>\n");
    return true;
}
