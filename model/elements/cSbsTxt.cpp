/*
 * Holds one step, its instruction in szText and a second text in szText2, and writes it as a table
 * row with cells for the number, the instruction and, when the step has them, its media and second
 * text. WriteHtml looks ahead in the course list for a figure and a sound directly behind the step
 * and moves the caller's position onto the last one it takes, so that the caller can go on behind
 * it. The record puts szText2 first, the archive szText.
 */
#include "model/elements/cSbsTxt.h"

#include "model/elements/ActivityText.h"
#include "model/elements/ElemLabelIds.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/html/HtmlText.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cAudio.h"
#include "model/elements/cCSS.h"
#include "model/elements/cFigure.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cSbsTxt, cElem, ELEM_SCHEMA)

namespace {

constexpr UINT IDS_STEP = 2800;
constexpr UINT IDS_STEP_INSTRUCTION = 2815;

// Media of a step are written as pages inside a chapter folder write them.
constexpr int kChapterPathMode = 0;

const cElem* ElemAt(const CObList& list, POSITION pos)
{
    return pos ? static_cast<const cElem*>(list.GetAt(pos)) : nullptr;
}

} // namespace

cSbsTxt::cSbsTxt()
{
    iType = SBSTXT;
    iSave = 1;
}

void cSbsTxt::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szText << szText2;
    else
        ar >> szText >> szText2;
}

void cSbsTxt::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    // Replaces what out held. A second text follows the instruction in brackets on the next line;
    // without one an empty line follows instead.
    out->Format(u"%s\n", szText);
    if (!szText2.IsEmpty())
        out->AppendFormat(u" [%s]", szText2);
    *out += u'\n';
}

BOOL cSbsTxt::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_STEP_INSTRUCTION, szText});
    fields.push_back({IDS_SECOND_TEXT, szText2});
    return TRUE;
}

void cSbsTxt::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    // szText2 is held to one line because the reader takes the first line for it and the rest for
    // szText.
    WriteLineField(file, OneLineField(szText2));
    WriteTextBlock(file, szText);
}

int cSbsTxt::ReadText(FILE* file, CString& line)
{
    return ReadTitleAndText(file, line, szText2, szText);
}

int cSbsTxt::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    const CString caption = prefix + ResString(IDS_STEP);
    if (!RunTextPassStep(dlg, caption, szText))
        return TEXTPASS_CANCELLED;
    // An empty second text is passed over, so the user gets no empty step; both steps share one
    // caption.
    if (!szText2.IsEmpty() && !RunTextPassStep(dlg, caption, szText2))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cSbsTxt::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cSbsTxt::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

void cSbsTxt::WriteHtml(FILE* file, int stepNumber, POSITION* position, const GenContext& ctx, int mediaIndex) const
{
    // This writer counts any style-sheet mode as class layout.
    const bool classes = ctx.cssGen && ctx.cssGen->iSheetMode != 0;
    const bool divisions = ctx.DivisionLayout();
    const bool print = ctx.iPrint != 0;

    // The figure and the sound that belong to the step.
    cFigure* figure = nullptr;
    cAudio* sound = nullptr;
    POSITION figurePos = nullptr;
    POSITION soundPos = nullptr;
    if (position && *position && ctx.courseList) {
        const CObList& list = *ctx.courseList;
        POSITION pos = *position;
        // pos is a copy, so looking ahead does not move the caller. GetNext steps off the step
        // itself, and ElemAt gives null at the end of the list.
        list.GetNext(pos);
        const cElem* next = ElemAt(list, pos);
        if (next && next->GetType() == FIGURE) {
            figure = static_cast<cFigure*>(list.GetAt(pos));
            figurePos = pos;
            list.GetNext(pos);
            next = ElemAt(list, pos);
        }
        // A sound is looked for behind the figure or, without one, right behind the step. A sound
        // that stands before a figure is taken alone, because the figure is not looked for again.
        if (next && next->GetType() == AUDIO) {
            sound = static_cast<cAudio*>(list.GetAt(pos));
            soundPos = pos;
        }
    }
    const bool column = figure || sound || !szText2.IsEmpty();

    CString html = classes ? u"<tr>\n<td class=\"sbsnum\">" : u"<tr>\n  <td valign=\"top\" width=\"10%\"><center><b>";
    WriteHtmlText(file, html);
    ctx.FontStart(file);
    html.Format(u"%ld", stepNumber);
    WriteHtmlText(file, html);
    ctx.FontEnd(file);
    html = classes ? u"</td>\n<td class=\"sbsinstr\" " : u"</b></center></td>\n  <td width=\"30%\" valign=\"top\"";
    // The cell's opening tag is left unfinished up to here. Without a third cell the instruction
    // spans two columns, so the row still fills three.
    if (!column)
        html += u" colspan=\"2\"";
    html += u">";
    WriteHtmlText(file, html);
    ctx.FontStart(file);
    WriteHtmlText(file, ParagraphText(szText, classes ? u"\n<p>" : u"<br/><br/>\n"));
    ctx.FontEnd(file);
    WriteHtmlText(file, u"</td>\n");

    if (column) {
        WriteHtmlText(file, classes ? u"<td class=\"sbsgraph\"><span class=\"sbsgraphic\">\n" : u"<td>\n");
        // figure and sound can be set only when position was given, so it needs no second test
        // before it is written through.
        if (figure) {
            figure->WriteHtml(file, ctx, mediaIndex, kChapterPathMode);
            *position = sound ? soundPos : figurePos;
            if (!divisions)
                WriteHtmlText(file, u"<br/>\n");
        } else if (sound && !print) {
            sound->WriteHtml(file, ctx, mediaIndex, kChapterPathMode);
            if (!divisions)
                WriteHtmlText(file, u"<br/>\n");
            *position = soundPos;
        }
        if (classes)
            WriteHtmlText(file, u"</span>");
        if (!szText2.IsEmpty()) {
            ctx.FontStart(file);
            WriteHtmlText(file, classes ? u"<div class=\"sbsgraphictxt\">" + szText2 + u"</div>" : szText2);
            ctx.FontEnd(file);
        }
        WriteHtmlText(file, u"</td>\n");
    }
    WriteHtmlText(file, u"</tr>\n");
}
