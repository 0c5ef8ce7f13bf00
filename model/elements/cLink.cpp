/*
 * Stores page links and writes them as HTML, either as a plain anchor or as rows of a link table.
 * WriteHtmlRow expects its table to be open already: it adds one row per call and, by looking at
 * the element that comes next, closes the table through CloseLinkTable after the last net link of
 * a run. Row numbering lives in the caller's counter, and GenContext decides the layout, so
 * opening and closing markup must follow the same settings.
 */
#include "model/elements/cLink.h"

#include "model/html/TemplateFile.h"
#include "model/html/TemplateReader.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/html/HtmlText.h"
#include "model/html/LinkAddress.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cLink, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_LINK_ADDRESS_LABEL = 14782;
constexpr UINT IDS_LINK_TEXT_LABEL = 14783;
constexpr UINT IDS_WEB_ADDRESS_LABEL = 14784;
// The script that lets the division layout's link table fold.
constexpr const char16_t* kLinkTableScript = u"css/bulvert2.js";
} // namespace

cLink::cLink()
{
    iType = LINK;
    iSave = 1;
}

void cLink::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iTarget << szUrl << szText;
    else
        ar >> iTarget >> szUrl >> szText;
}

void cLink::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    // Both texts lose their line end first, so a trailing line break cannot split the entry at the
    // arrow.
    if (out)
        out->Format(u"%s -> %s\n", WithoutLineEnd(szText), WithoutLineEnd(szUrl));
}

BOOL cLink::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_LINK_ADDRESS_LABEL, szUrl});
    fields.push_back({IDS_LINK_TEXT_LABEL, szText});
    return TRUE;
}

void cLink::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %d\n", iType, iTarget);
    WriteTextString(file, header);
    WriteLineField(file, szUrl);
    WriteTextBlock(file, szText);
}

int cLink::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%d", &iTarget);
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szUrl);
    return ReadTextBlock(file, line, status, szText);
}

int cLink::TextPass(TextPassDlg* dlg)
{
    if (!RunTextPassStep(dlg, ResString(IDS_LINK_TEXT_LABEL), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cLink::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

int cLink::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

void cLink::WriteHtml(FILE* file)
{
    CString html;
    html.Format(u"<a href=\"%s\" target=\"hub\">%s</a>\n", AttrEscape(SafeLinkAddress(szUrl)), szText);
    WriteHtmlText(file, html);
}

void cLink::WriteHtmlRow(FILE* file, int* counter, POSITION next, const CObList* list, const GenContext& ctx)
{
    // The count goes up before use: a counter of 0 gives row 1, the next call row 2. Without a
    // counter the row is 1. The number becomes the access key and, where spans are written, part
    // of the inner span's class or id.
    const int row = counter ? ++*counter : 1;
    const bool division = ctx.DivisionLayout();
    const bool classes = ctx.ClassLayout();
    // The printable version holds many pages in one file, where ids would
    // repeat.
    const char16_t* spans = ctx.iPrint > 0 ? u"<span class=\"netlink\"><span class=\"netlink%d\">"
                                           : u"<span class=\"netlink\"><span id=\"netlink%d\">";
    CString html;
    if (!division) {
        html = u"  <tr><td valign=\"center\" width=\"199\">\n";
        // What is opened here has to match the end of the row: two spans for the division or class
        // layout, one font element otherwise.
        if (classes)
            html.AppendFormat(spans, row);
        else
            html += u"<font size=\"-1\">";
    } else {
        html = u"<tr><td>";
        html.AppendFormat(spans, row);
    }
    WriteHtmlText(file, html);

    ctx.FontStart(file);
    // A target other than 0 leaves the attribute out, so the link opens where the browser would by
    // default.
    const CString target = iTarget == 0 ? u"target=\"new_win\"" : u"";
    html.Format(u"<a accesskey=\"%ld\" href=\"%s\" %s>%s</a>\n", row, AttrEscape(SafeLinkAddress(szUrl)), target, szText);
    WriteHtmlText(file, html);
    ctx.FontEnd(file);
    WriteHtmlText(file, CString(division || classes ? u"</span></span>" : u"</font>") + u"</td></tr>\n");

    // Without a list no follower is known and the table closes after this row. In a run of three
    // net links, the first two return here and the third closes.
    const cElem* following = list ? static_cast<const cElem*>(list->GetAt(next)) : nullptr;
    if (following && following->GetType() == NETLINK)
        return;
    CloseLinkTable(file, ctx);
}

void cLink::CloseLinkTable(FILE* file, const GenContext& ctx)
{
    if (!ctx.DivisionLayout()) {
        WriteHtmlText(file, u"</table>\n</td>\n");
        return;
    }
    // The group's span stands around its table: a span inside a table is
    // moved out of it by every HTML parser.
    WriteHtmlText(file, u"</table></span></td></tr></table></div></span>\n");
    const CString path = ctx.szProgDir + kLinkTableScript;
    TemplateFile script(path);
    // The table is closed by now, so a missing script costs the folding and a warning but leaves
    // the table's markup complete.
    if (!script.IsOpen()) {
        TemplateReader::WarnMissing(path);
        return;
    }
    ctx.ScriptOpen(file);
    CString line;
    while (script.ReadLine(line))
        WriteHtmlText(file, line + u" ");
    ctx.ScriptClose(file);
}

cNetLink::cNetLink()
{
    // cLink's constructor has already set LINK and iSave; replacing the type is what makes
    // WriteText write a net link's record instead of a plain link's.
    iType = NETLINK;
}

BOOL cNetLink::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_WEB_ADDRESS_LABEL, szUrl});
    fields.push_back({IDS_LINK_TEXT_LABEL, szText});
    return TRUE;
}
