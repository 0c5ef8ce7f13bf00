#include "model/elements/cBoxElem.h"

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

void cBoxElem::WriteText(FILE* file)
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

cBoxElem::BoxHtml cBoxElem::PrepareHtml(const GenContext& ctx) const
{
    BoxHtml box;
    box.text = szText;
    box.text.Remove(u'\r');
    CollapseScriptBlankLines(box.text);
    box.text.Replace(u"\n\n", ctx.IsPlainHtml() ? u"\n<p>" : u"\n<br/><br/>");

    box.label = SiteTextLabel(ctx.doc, m_kind.siteTextTag, m_kind.labelId);
    box.label.Remove(u'\r');
    box.label.Replace(u'\n', u' ');

    box.picture = (ctx.iPrint != 0 ? u"images/" : u"../images/") + AttrEscape(ctx.Picture(m_kind.pictureSlot));
    box.colour = HtmlColour(ctx.classHead ? ctx.classHead->*m_kind.colour : kNoHeadColour);
    return box;
}
