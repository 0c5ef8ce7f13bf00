/*
 * Stores, lists and renders a box that consists of one text, with everything that differs between
 * boxes read from m_kind. The kind is held by reference, so the object given to the constructor
 * must outlive the box. For a page, PrepareHtml first turns the text, label, picture and colour
 * into HTML-ready strings, and WriteHtml then sets them into either a table or a division layout.
 */
#include "model/elements/cBoxElem.h"

#include "model/html/AppendPieces.h"
#include "model/html/CollapseScriptBlankLines.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/GenContext.h"
#include "model/html/HtmlText.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cClassHead.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

namespace {
// A box of a course without a course head stays readable.
constexpr COLORREF kNoHeadColour = 0xFFFFFF;
} // namespace

void cBoxElem::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szText;
    else
        ar >> szText;
}

void cBoxElem::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (!out)
        return;
    out->Format(u"\n%s\n%s: %s\n\n", m_kind.rule, SiteTextLabel(doc, m_kind.siteTextTag, m_kind.labelId), szText);
}

BOOL cBoxElem::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({m_kind.fieldId, szText});
    return TRUE;
}

void cBoxElem::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    WriteTextBlock(file, szText);
}

int cBoxElem::ReadText(FILE* file, CString& line)
{
    return ReadOneText(file, line, szText);
}

int cBoxElem::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    if (!RunTextPassStep(dlg, prefix + ResString(m_kind.labelId), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cBoxElem::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cBoxElem::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

// Carriage returns go first, because the paragraph replacement matches only two adjacent newlines:
// "a\r\n\r\nb" becomes "a\n\nb" and then, outside plain HTML, "a\n<br/><br/>b". A single newline
// stays as it is. The box's own szText is not changed.
cBoxElem::BoxHtml cBoxElem::PrepareHtml(const GenContext& ctx) const
{
    BoxHtml box;
    box.text = szText;
    box.text.Remove(u'\r');
    CollapseScriptBlankLines(box.text);
    box.text.Replace(u"\n\n", ctx.IsPlainHtml() ? u"\n<p>" : u"\n<br/><br/>");

    box.label = SiteTextLabel(ctx.doc, m_kind.siteTextTag, m_kind.labelId);
    // The label also serves as alt and title text, so its line breaks become spaces.
    box.label.Remove(u'\r');
    box.label.Replace(u'\n', u' ');

    box.picture = (ctx.iPrint != 0 ? u"images/" : u"../images/") + AttrEscape(ctx.Picture(m_kind.pictureSlot));
    // The kind holds a pointer to a member of cClassHead, which picks this box's colour out of the
    // course head; without a head the box is white.
    box.colour = HtmlColour(ctx.classHead ? ctx.classHead->*m_kind.colour : kNoHeadColour);
    return box;
}

// The font calls write to the same file, so the markup collected so far must be written before
// each of them, or the font tags would land ahead of it. Only the attribute copy of the label is
// escaped; the division layout shows the unescaped label as visible text.
void cBoxElem::WriteHtml(FILE* file, const GenContext& ctx) const
{
    const BoxMarkup& markup = m_kind.markup;
    const BoxHtml box = PrepareHtml(ctx);
    const CString label = AttrEscape(box.label);
    const auto picture = [&](const char16_t* altGap) {
        CString html;
        AppendPieces(html, {u"<img src=\"", box.picture, u"\"", altGap, u"alt=\"", label, u"\" title=\"", label,
                            u"\"/>\n"});
        return html;
    };
    CString span;
    AppendPieces(span, {u"<span class=\"", markup.name, u"\">"});
    // Opens two spans and closes both, so the string can be placed whole in either layout.
    const CString text = u"<span class=\"link\">" + span + box.text + markup.textEnd + u"</span></span>";
    CString html;
    if (!ctx.DivisionLayout()) {
        const bool classes = ctx.ClassLayout();
        if (classes)
            AppendPieces(html, {u"<div class=\"", markup.name, u"div\">"});
        else
            html = u"<br/>\n";
        AppendPieces(html, {markup.tableComment, u"<table border=\"1\" bgcolor=\"", box.colour, markup.tableCells});
        if (classes)
            AppendPieces(html, {markup.pictureOpen, picture(markup.tableAltGap), markup.pictureClose});
        else
            html += picture(markup.tableAltGap);
        html += u"</td><td>";
        WriteHtmlText(file, html);
        ctx.FontStart(file);
        WriteHtmlText(file, classes ? text : box.text + markup.textEnd);
        ctx.FontEnd(file);
        // Assigned, not appended: the earlier content of html is already in the file.
        html = markup.tableClose;
        if (classes)
            html += u"</div>";
        WriteHtmlText(file, html + markup.tableTail);
        return;
    }
    // The first span opened here encloses the whole box and is closed only by the last tag of the
    // final write.
    AppendPieces(html, {markup.divisionComment, span, u"<div class=\"linkdiv\"><table class=\"linktabl\"><tr><td>",
                        u"<span class=\"linkimg\">", span, picture(markup.divisionAltGap), u"</span></span>",
                        u"<span class=\"linkalt\">", span});
    WriteHtmlText(file, html);
    ctx.FontStart(file);
    WriteHtmlText(file, box.label);
    ctx.FontEnd(file);
    WriteHtmlText(file, u"</span></span>");
    ctx.FontStart(file);
    WriteHtmlText(file, text);
    ctx.FontEnd(file);
    WriteHtmlText(file, u"</td></tr></table></div></span>\n");
}
