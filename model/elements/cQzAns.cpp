/*
 * Carries one quiz answer through the archive, the project text, the plain-text output and the
 * text passes. iTwoColumns decides whether szText2 takes part: at 1 it is written, listed and
 * checked, otherwise it is passed over. The archive is the exception and stores both texts
 * whatever the switch says.
 */
#include "model/elements/cQzAns.h"

#include "model/elements/ActivityText.h"
#include "model/elements/ElemLabelIds.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cQzAns, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_ANSWER_TEXT = 14725;
} // namespace

cQzAns::cQzAns()
{
    iType = QZANS;
    iSave = 1;
}

void cQzAns::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szText << szText2 << iTwoColumns;
    else
        ar >> szText >> szText2 >> iTwoColumns;
}

void cQzAns::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    // Works on copies without line feeds, so an answer takes one output line and the element keeps
    // its own breaks; two columns come out as "left |right".
    CString text = szText;
    text.Remove(u'\n');
    CString text2 = szText2;
    text2.Remove(u'\n');
    if (iTwoColumns == 1)
        out->Format(u"%s |%s\n", text, text2);
    else
        out->Format(u"%s\n", text);
}

BOOL cQzAns::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_ANSWER_TEXT, szText});
    if (iTwoColumns == 1)
        fields.push_back({IDS_SECOND_TEXT, szText2});
    return TRUE;
}

void cQzAns::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld\n", iType, iTwoColumns);
    WriteTextString(file, header);
    // The second column goes first because it is a single line, and the multi-line answer takes
    // what follows.
    if (iTwoColumns == 1)
        WriteLineField(file, OneLineField(szText2));
    WriteTextBlock(file, szText);
}

int cQzAns::ReadText(FILE* file, CString& line)
{
    // The switch sits in the header line the caller has already read. It must be scanned before
    // the next lines, since it decides whether the first of them is the second column.
    ScanRecordNumbers(line, u"%ld", &iTwoColumns);
    int status = ReadTextLine(file, line);
    if (iTwoColumns == 1)
        status = ReadLineField(file, line, status, szText2);
    return ReadTextBlock(file, line, status, szText);
}

int cQzAns::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    const CString caption = prefix + ResString(IDS_QUIZ_ANSWER);
    if (!RunTextPassStep(dlg, caption, szText))
        return TEXTPASS_CANCELLED;
    if (iTwoColumns == 1 && !RunTextPassStep(dlg, caption, szText2))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cQzAns::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cQzAns::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}
