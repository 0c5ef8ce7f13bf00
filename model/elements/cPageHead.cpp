/*
 * Carries a page's title and text through the archive, the project text, the plain-text output and
 * the text passes. The title comes first in each of them; in the project record it must, since it
 * takes one line and the text block follows it. SpellCheck and EditText both run TextPass and
 * differ in nothing but the dialog and prefix they are given.
 */
#include "model/elements/cPageHead.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cPageHead, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_PAGE_TITLE_LABEL = 14446;
constexpr UINT IDS_PAGE_TEXT_FIELD = 14508;
} // namespace

cPageHead::cPageHead()
{
    iType = PAGEHEAD;
    iSave = 1;
}

cPageHead::cPageHead(CString title, CString text) : cPageHead()
{
    szTitle = title;
    szText = text;
}

void cPageHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szTitle << szText;
    else
        ar >> szTitle >> szText;
}

void cPageHead::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    out->Format(u"%s\n\n%s", szTitle, szText);
    // Adds a line feed unless one is there already; with an empty text the output ends in the
    // blank line after the title and gets no third one.
    if (out->Right(1) != u"\n")
        *out += u'\n';
}

BOOL cPageHead::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_PAGE_TITLE_LABEL, szTitle});
    fields.push_back({IDS_PAGE_TEXT_FIELD, szText});
    return TRUE;
}

void cPageHead::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    WriteLineField(file, szTitle);
    WriteTextBlock(file, szText);
}

int cPageHead::ReadText(FILE* file, CString& line)
{
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szTitle);
    return ReadTextBlock(file, line, status, szText);
}

int cPageHead::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    // The second caption is built after the title step has run, so it uses the title as that step
    // left it. A cancel at the title skips the text.
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_PAGE_TITLE_LABEL), szTitle)
        || !RunTextPassStep(dlg, prefix + ShortCaption(szTitle), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cPageHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cPageHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}
