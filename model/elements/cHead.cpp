/*
 * Carries extra head HTML and two one-line texts through the archive, the text record, the plain
 * text and the text passes. Archive and record share the order second text, third text, HTML, but
 * differ in the two numbers: the archive puts them last, the record in its header line. A new
 * field has to go into the writer and the reader of each form at the same place.
 */
#include "model/elements/cHead.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cHead, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_HEAD_HTML_LABEL = 16824;
constexpr UINT IDS_HEAD_TEXT2_LABEL = 16825;
constexpr UINT IDS_HEAD_TEXT3_LABEL = 16844;
} // namespace

cHead::cHead(int type)
{
    iType = type;
    iSave = 1;
}

void cHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szText2 << szText3 << szText << iNoTopNav << iOption2;
    else
        ar >> szText2 >> szText3 >> szText >> iNoTopNav >> iOption2;
}

void cHead::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    // The sections below are appended, so the caller's old content has to go first. With all three
    // texts empty the result is an empty string.
    out->Empty();
    if (!szText3.IsEmpty())
        out->AppendFormat(u"\n%s: %s\n", ResString(IDS_HEAD_TEXT3_LABEL), szText3);
    if (!szText.IsEmpty())
        out->AppendFormat(u"\n%s: %s\n", ResString(IDS_HEAD_HTML_LABEL), szText);
    if (!szText2.IsEmpty())
        out->AppendFormat(u"%s: %s\n", ResString(IDS_HEAD_TEXT2_LABEL), szText2);
}

void cHead::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld %ld\n", iType, iNoTopNav, iOption2);
    WriteTextString(file, header);
    WriteLineField(file, szText2);
    WriteLineField(file, szText3);
    WriteTextBlock(file, szText);
}

int cHead::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%ld %ld", &iNoTopNav, &iOption2);
    szText2.Empty();
    szText3.Empty();
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szText2);
    status = ReadLineField(file, line, status, szText3);
    return ReadTextBlock(file, line, status, szText);
}

int cHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    if (!RunTextPassStep(dlg, ResString(IDS_HEAD_HTML_LABEL), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    // The steps run in order and || stops at the first cancelled one; texts handled before the
    // cancel are not put back here.
    if (!RunTextPassStep(dlg, ResString(IDS_HEAD_TEXT2_LABEL), szText2)
        || !RunTextPassStep(dlg, ResString(IDS_HEAD_TEXT3_LABEL), szText3)
        || !RunTextPassStep(dlg, ResString(IDS_HEAD_HTML_LABEL), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}
