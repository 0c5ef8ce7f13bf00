/*
 * Holds a question and its answer and moves them together through the archive, the project-file
 * record, plain text and the text passes. The question comes first throughout; WriteText gives it
 * a single line and the answer a block, and ReadText takes them back in that order through
 * ReadTitleAndText. Both passes run the same TextPass.
 */
#include "model/elements/cFaqQuest.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/TextPassDlg.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cFaqQuest, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_FAQ_QUESTION_LABEL = 3610;
constexpr UINT IDS_FAQ_ANSWER_LABEL = 3770;
} // namespace

cFaqQuest::cFaqQuest()
{
    iType = FAQQUEST;
    iSave = 1;
}

void cFaqQuest::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szQuestion << szAnswer;
    else
        ar >> szQuestion >> szAnswer;
}

void cFaqQuest::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (out)
        out->Format(u"%s\n%s: %s\n", szQuestion, SiteTextLabel(doc, u"*answer", IDS_FAQ_ANSWER_LABEL), szAnswer);
}

BOOL cFaqQuest::GetTextFields(cTextFieldArray& fields)
{
    // Both fields are listed even when empty, so the caller always gets two more entries.
    fields.push_back({IDS_FAQ_QUESTION_LABEL, szQuestion});
    fields.push_back({IDS_FAQ_ANSWER_LABEL, szAnswer});
    return TRUE;
}

void cFaqQuest::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    WriteLineField(file, szQuestion);
    WriteTextBlock(file, szAnswer);
}

int cFaqQuest::ReadText(FILE* file, CString& line)
{
    return ReadTitleAndText(file, line, szQuestion, szAnswer);
}

// The answer's caption is built only after the question's step has passed, and a cancelled
// question leaves the answer unvisited.
int cFaqQuest::TextPass(TextPassDlg* dlg)
{
    // The answer is shown under its question.
    if (!RunTextPassStep(dlg, ResString(IDS_FAQ_QUESTION_LABEL), szQuestion)
        || !RunTextPassStep(dlg, ShortCaption(szQuestion), szAnswer))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cFaqQuest::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

int cFaqQuest::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}
