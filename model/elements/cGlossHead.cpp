/*
 * Stores and presents one glossary term with its definition. The binary archive, the text record,
 * the plain text and the passes over the texts take the term first and the definition second, and
 * each writer depends on its reader keeping that order. Spelling and editing run through the same
 * TextPass.
 */
#include "model/elements/cGlossHead.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cGlossHead, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_GLOSS_TERM_LABEL = 4051;
constexpr UINT IDS_GLOSS_TEXT_LABEL = 4053;
} // namespace

cGlossHead::cGlossHead()
{
    iType = GLOSSHEAD;
    iSave = 1;
}

void cGlossHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szTerm << szText;
    else
        ar >> szTerm >> szText;
}

void cGlossHead::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (out)
        out->Format(u"\n%s:\n%s\n", szTerm, szText);
}

BOOL cGlossHead::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_GLOSS_TERM_LABEL, szTerm});
    fields.push_back({IDS_GLOSS_TEXT_LABEL, szText});
    return TRUE;
}

void cGlossHead::WriteText(FILE* file) const
{
    // An iSave other than 1 leaves the element out of the text file, header included.
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    WriteLineField(file, szTerm);
    WriteTextBlock(file, szText);
}

int cGlossHead::ReadText(FILE* file, CString& line)
{
    return ReadTitleAndText(file, line, szTerm, szText);
}

// A cancelled term step skips the definition step, as || stops at the first true operand. The
// second caption reads szTerm after the first step has returned.
int cGlossHead::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    // The definition is shown under the term it defines.
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_GLOSS_TERM_LABEL), szTerm)
        || !RunTextPassStep(dlg, szTerm, szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cGlossHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cGlossHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}
