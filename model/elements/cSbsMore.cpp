/*
 * Carries the closing text through the archive, the record, the plain text and the passes, and
 * writes it into the generated page. The methods share the one member szText, which WriteHtml
 * turns into paragraphs without changing it.
 */
#include "model/elements/cSbsMore.h"

#include "model/elements/ActivityText.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/html/HtmlText.h"
#include "model/elements/TextPassDlg.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cSbsMore, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_SBS_MORE = 2817;
} // namespace

cSbsMore::cSbsMore()
{
    iType = SBSMORE;
    iSave = 1;
}

void cSbsMore::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szText;
    else
        ar >> szText;
}

void cSbsMore::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    // Format replaces the earlier contents of out and sets the text off with a line end on either
    // side.
    if (out)
        out->Format(u"\n%s\n", szText);
}

BOOL cSbsMore::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_SBS_MORE, szText});
    return TRUE;
}

void cSbsMore::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    WriteTextBlock(file, szText);
}

int cSbsMore::ReadText(FILE* file, CString& line)
{
    return ReadOneText(file, line, szText);
}

int cSbsMore::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_SBS_MORE), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cSbsMore::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cSbsMore::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

void cSbsMore::WriteHtml(FILE* file, const GenContext& ctx) const
{
    const bool classes = ctx.ClassLayout();
    // The paragraph tag serves as separator only when class layout and plain HTML coincide;
    // otherwise two line breaks part the paragraphs.
    const CString text = ParagraphText(szText, classes && ctx.IsPlainHtml() ? u"\n<p>" : u"<br/><br/>\n");
    // Leaving before FontStart keeps an empty text from producing an empty font pair or division.
    if (text.IsEmpty())
        return;
    ctx.FontStart(file);
    WriteHtmlText(file, classes ? u"\n<div class=\"sbsmore\">" + text + u"\n</div>" : text);
    ctx.FontEnd(file);
}
