/*
 * Keeps a contact's kind, link and text and carries them through the archive, the text record and
 * the text passes. Whether a contact counts as having a link is decided by szLink being non-empty,
 * not by iHasLink, both in the plain text and in the list of text fields.
 */
#include "model/elements/cContact.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cContact, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_CONTACT_TEXT_LABEL = 4108;
constexpr UINT IDS_CONTACT_LINK_LABEL = 4109;
} // namespace

cContact::cContact()
{
    iType = CONTACT;
    iSave = 1;
}

void cContact::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iHasLink << szLink << szText;
    else
        ar >> iHasLink >> szLink >> szText;
}

void cContact::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    const CString text = WithoutLineEnd(szText);
    // The kind only says how the address is reached; kind 0 (e-mail) has
    // an address like the others.
    if (!szLink.IsEmpty())
        out->Format(u" %s  -> %s\n", text, WithoutLineEnd(szLink));
    else
        out->Format(u" %s\n", text);
}

// The link decides: without one there are no fields, with a link alone there is one, and with both
// the link comes before the text.
BOOL cContact::GetTextFields(cTextFieldArray& fields)
{
    if (szLink.IsEmpty())
        return TRUE;
    fields.push_back({IDS_CONTACT_LINK_LABEL, szLink});
    if (!szText.IsEmpty())
        fields.push_back({IDS_CONTACT_TEXT_LABEL, szText});
    return TRUE;
}

void cContact::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %d\n", iType, iHasLink);
    WriteTextString(file, header);
    // Written even when the link is empty, because ReadText takes the first line after the header
    // as the link; without it the text's first line would land there.
    WriteLineField(file, szLink);
    WriteTextBlock(file, szText);
}

int cContact::ReadText(FILE* file, CString& line)
{
    // The scan is given an int while the field is a short, so the number goes through this
    // variable. It starts with the present kind, which therefore remains if the scan stores
    // nothing.
    int hasLink = iHasLink;
    ScanRecordNumbers(line, u"%ld", &hasLink);
    iHasLink = static_cast<short>(hasLink);
    szLink.Empty();
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szLink);
    return ReadTextBlock(file, line, status, szText);
}

int cContact::TextPass(TextPassDlg* dlg)
{
    if (!RunTextPassStep(dlg, ResString(IDS_CONTACT_TEXT_LABEL), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cContact::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

int cContact::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}
