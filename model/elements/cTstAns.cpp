/*
 * Holds one answer of a test question with its picture region and list number, stores it in the
 * archive and the text record, and prepares its text for a test page. The stored text stays as
 * entered: GetHtmlText works on a copy, so the same answer can serve pages of different kinds.
 */
#include "model/elements/cTstAns.h"

#include "model/html/CollapseScriptBlankLines.h"
#include "model/elements/ElemLabelIds.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cTstAns, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_ANSWER_FIELD = 14546;
} // namespace

cTstAns::cTstAns()
{
    iType = TSTANS;
    iSave = 1;
}

void cTstAns::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iLeft << iTop << iWidth << iHeight << iList << szText;
    else
        ar >> iLeft >> iTop >> iWidth >> iHeight >> iList >> szText;
}

void cTstAns::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    out->Format(u"  %s", szText);
    // The two leading blanks of the format keep the string from being empty, so the last character
    // exists even when szText is empty.
    if ((*out)[out->GetLength() - 1] != u'\n')
        *out += u'\n';
}

BOOL cTstAns::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_ANSWER_FIELD, szText});
    return TRUE;
}

void cTstAns::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld %ld %ld %ld %ld\n", iType, iLeft, iTop, iWidth, iHeight, iList);
    WriteTextString(file, header);
    WriteTextBlock(file, LastCrAsLf(szText));
}

int cTstAns::ReadText(FILE* file, CString& line)
{
    // Set before the scan so that numbers absent from the header mean no region and the first
    // list.
    iLeft = iTop = iWidth = iHeight = -1;
    iList = 0;
    ScanRecordNumbers(line, u"%ld %ld %ld %ld %ld", &iLeft, &iTop, &iWidth, &iHeight, &iList);
    return ReadOneText(file, line, szText);
}

CString cTstAns::GetHtmlText(const GenContext& ctx) const
{
    CString text = szText;
    text.Remove(u'\r');
    if (ctx.iPrint > 0) {
        text.Replace(u"../images/", u"images/");
        text.Replace(u"../graphics/", u"graphics/");
    }
    const char16_t* paragraph = !ctx.ClassLayout() && ctx.IsPlainHtml() ? u"\n<p>" : u"<br/><br/>\n";
    // The order matters. With the CRs gone, "\r\n\r\n" has become "\n\n" and can match below;
    // scripts must lose their blank lines before that replacement, or paragraph markup would land
    // inside their code.
    CollapseScriptBlankLines(text);
    text.Replace(u"\n\n", paragraph);
    return text;
}

int cTstAns::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return RunTextPassStep(dlg, prefix + ResString(IDS_ANSWER_PASS), szText) ? TEXTPASS_DONE : TEXTPASS_CANCELLED;
}

int cTstAns::EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix)
{
    return SpellCheck(dlg, doc, prefix);
}
