/*
 * Carries the right answer of a quiz question through the archive, the project text, the
 * plain-text output and the text passes. It holds a single text, so its project record is a header
 * followed by one text block. Its HTML is written by cQzQuest, which reads szText directly when it
 * meets this element after the answers.
 */
#include "model/elements/cQzRight.h"

#include "model/elements/ElemLabelIds.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/TextPassDlg.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cQzRight, cElem, ELEM_SCHEMA)

cQzRight::cQzRight()
{
    iType = QZRIGHT;
    iSave = 1;
}

void cQzRight::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szText;
    else
        ar >> szText;
}

void cQzRight::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (out)
        out->Format(u"  %s:\t%s\n", SiteTextLabel(doc, u"*quizans", IDS_RIGHT_ANSWER), szText);
}

BOOL cQzRight::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_RIGHT_ANSWER, szText});
    return TRUE;
}

void cQzRight::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    WriteTextBlock(file, szText);
}

int cQzRight::ReadText(FILE* file, CString& line)
{
    return ReadOneText(file, line, szText);
}

int cQzRight::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    // Uses the same caption as the answers in cQzAns, while the field list above names this text
    // with the right-answer label.
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_QUIZ_ANSWER), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cQzRight::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cQzRight::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}
