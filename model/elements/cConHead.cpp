/*
 * Keeps one multi-line text, the introduction to the contacts, and carries it through the archive,
 * the text record, the plain-text output and the text passes. SpellCheck and EditText run the same
 * single step.
 */
#include "model/elements/cConHead.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/TextPassDlg.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cConHead, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_CONTACTS_CAPTION = 4100;
constexpr UINT IDS_CONTACTS_INTRO_LABEL = 4102;
constexpr UINT IDS_CONTACTS = 4189;
} // namespace

cConHead::cConHead()
{
    iType = CONHEAD;
    iSave = 1;
}

void cConHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szText;
    else
        ar >> szText;
}

void cConHead::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (out)
        out->Format(u"%s: %s\n\n", SiteTextLabel(doc, u"*contact", IDS_CONTACTS), szText);
}

// An empty introduction adds no field, but the result is still TRUE, so callers have to look at
// the array to see whether there is a text.
BOOL cConHead::GetTextFields(cTextFieldArray& fields)
{
    if (!szText.IsEmpty())
        fields.push_back({IDS_CONTACTS_INTRO_LABEL, szText});
    return TRUE;
}

void cConHead::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    // The line break put in for an empty text goes to the file alone; szText stays empty.
    WriteTextBlock(file, szText.IsEmpty() ? CString(u"\n") : szText);
}

int cConHead::ReadText(FILE* file, CString& line)
{
    return ReadOneText(file, line, szText);
}

int cConHead::TextPass(TextPassDlg* dlg)
{
    if (!RunTextPassStep(dlg, ResString(IDS_CONTACTS_CAPTION), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cConHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

int cConHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}
