/*
 * Gives element classes their fallback behaviour: an archive form, a bare record header, and text
 * operations that find nothing to do. Derived classes call Serialize first in their own, so the
 * three integers lead the archived data, and replace the other methods as their texts require.
 */
#include "model/elements/cElem.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/TextPassDlg.h"
#include "platform/core/CArchive.h"
#include "platform/core/Resources.h"

LXR_IMPLEMENT_SERIAL(cElem, CObject, ELEM_SCHEMA)

cElem::cElem() = default;

cElem::~cElem() = default;

void cElem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << iType << iSave << iNew;
    } else {
        // The schema number is read but not used, so one layout serves whatever version the
        // archive names.
        ar.GetObjectSchema();
        ar >> iType >> iSave >> iNew;
    }
}

void cElem::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (out)
        out->Empty();
}

BOOL cElem::GetTextFields(cTextFieldArray& fields)
{
    fields.clear();
    return FALSE;
}

void cElem::WriteText(FILE* file) const
{
    if (iSave == 1)
        WriteRecordHeader(file, iType);
}

void cElem::CopyFrom(cElem* other)
{
    if (!other)
        return;
    iType = other->iType;
    iSave = other->iSave;
    iNew = other->iNew;
}

int cElem::SpellCheck(TextPassDlg*, CTovrin1Doc*, CString)
{
    return TEXTPASS_DONE;
}

int cElem::EditText(TextPassDlg*, CTovrin1Doc*, CString)
{
    return TEXTPASS_DONE;
}

CString cElem::GetText() const
{
    return CString();
}

void cElem::SetText(CString)
{
}

CString cElem::ResString(UINT id)
{
    CString text;
    text.LoadString(id);
    return FilterResString(text);
}
