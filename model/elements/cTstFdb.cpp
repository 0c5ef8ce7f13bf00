/*
 * Stores one feedback text with its kind number and carries it through the archive, the text
 * record, the printable version and the text passes. The kind alone does not fix the printed
 * label: GetLabeledText also needs the question's kind and the test's feedback mode, which its
 * caller passes in.
 */
#include "model/elements/cTstFdb.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cTstQuest.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cTstFdb, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_RIGHT_FEEDBACK = 23900;
constexpr UINT IDS_WRONG_FEEDBACK = 23901;
constexpr UINT IDS_ANSWER_FEEDBACK = 23902;
constexpr UINT IDS_FEEDBACK_PASS = 23909;
constexpr UINT IDS_SECOND_ANSWER_FEEDBACK = 25316;
} // namespace

cTstFdb::cTstFdb()
{
    iType = TSTFDB;
    iSave = 1;
}

// Delegating first sets the type and the save flag; without the flag WriteText would skip the
// element.
cTstFdb::cTstFdb(const CString& text, int kind) : cTstFdb()
{
    szText = text;
    iKind = kind;
}

bool cTstFdb::PerAnswerKind(int questKind)
{
    return questKind == TSTQ_CHOICE || questKind == TSTQ_MULTISEL || questKind == TSTQ_PICCLICK
        || questKind == TSTQ_LISTONE;
}

void cTstFdb::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iKind << szText;
    else
        ar >> iKind >> szText;
}

BOOL cTstFdb::GetTextFields(cTextFieldArray& fields)
{
    const UINT label = iKind == 0 ? IDS_ANSWER_FEEDBACK : iKind == 1 ? IDS_RIGHT_FEEDBACK : IDS_WRONG_FEEDBACK;
    fields.push_back({label, szText});
    return TRUE;
}

// Example: in mode 2 a TSTQ_MULTISEL question labels kind 0 as answer feedback and kind 3 as
// second answer feedback. In mode 1 the same question labels kind 0 as wrong-answer feedback.
void cTstFdb::GetLabeledText(int, CString* out, CTovrin1Doc*, int questKind, int feedbackMode)
{
    if (!out)
        return;
    UINT label = 0;
    if (feedbackMode == kPerAnswerMode && PerAnswerKind(questKind))
        label = iKind == 0 ? IDS_ANSWER_FEEDBACK : IDS_SECOND_ANSWER_FEEDBACK;
    else
        label = iKind == 0 ? IDS_WRONG_FEEDBACK : iKind == 1 ? IDS_RIGHT_FEEDBACK : IDS_ANSWER_FEEDBACK;
    out->Format(u"%s  %s", ResString(label), szText);
    // The two blanks of the format keep the string from being empty, so the index is valid even
    // for an empty text. A line end is added only if the text brought none.
    if ((*out)[out->GetLength() - 1] != u'\n')
        *out += u'\n';
}

void cTstFdb::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld\n", iType, iKind);
    WriteTextString(file, header);
    WriteTextBlock(file, szText);
}

// Takes the header already read in `line`; the kind is the one number after the type.
int cTstFdb::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%ld", &iKind);
    return ReadOneText(file, line, szText);
}

int cTstFdb::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return RunTextPassStep(dlg, prefix + ResString(IDS_FEEDBACK_PASS), szText) ? TEXTPASS_DONE : TEXTPASS_CANCELLED;
}

// Same step and same label as the spelling pass, so a change there changes both.
int cTstFdb::EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix)
{
    return SpellCheck(dlg, doc, prefix);
}
