/*
 * Carries one text, the category name, through the archive, the project-file record, plain text
 * and the text passes. WriteText puts the name below the header line and ReadText takes it back
 * into the same member. Spelling and find-and-replace share TextPass, so a change there affects
 * both.
 */
#include "model/elements/cFaqCat.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cFaqCat, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_FAQ_CATEGORY_LABEL = 3690;
} // namespace

cFaqCat::cFaqCat()
{
    iType = FAQCAT;
    iSave = 1;
}

void cFaqCat::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szName;
    else
        ar >> szName;
}

void cFaqCat::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (out)
        out->Format(u"\n--- %s ---\n", szName);
}

BOOL cFaqCat::GetTextFields(cTextFieldArray& fields)
{
    // Returning here leaves the array as it came, unlike the base method, which clears it.
    if (szName.IsEmpty())
        return FALSE;
    fields.push_back({IDS_FAQ_CATEGORY_LABEL, szName});
    return TRUE;
}

void cFaqCat::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    WriteTextBlock(file, szName);
}

int cFaqCat::ReadText(FILE* file, CString& line)
{
    return ReadOneText(file, line, szName);
}

int cFaqCat::TextPass(TextPassDlg* dlg)
{
    if (!RunTextPassStep(dlg, ResString(IDS_FAQ_CATEGORY_LABEL), szName))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cFaqCat::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

int cFaqCat::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}
