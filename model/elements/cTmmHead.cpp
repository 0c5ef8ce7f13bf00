/*
 * Carries one text, the heading of a tell-me-more page, through the archive, the text record, the
 * listing and the text dialogs. In the text record the heading follows a header line that
 * WriteText writes and ReadText expects to be handed in `line`. Spell check and editing run the
 * same pass over it.
 */
#include "model/elements/cTmmHead.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/TextPassDlg.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cTmmHead, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_TMM_TITLE = 3001;
constexpr UINT IDS_TELL_ME_MORE = 14449;
} // namespace

cTmmHead::cTmmHead()
{
    iType = TMMHEAD;
    iSave = 1;
}

void cTmmHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szTitle;
    else
        ar >> szTitle;
}

void cTmmHead::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    // The line end is part of the format, so an empty heading still yields a line with its label.
    if (out)
        out->Format(u"%s: %s\n", SiteTextLabel(doc, u"*tellmore", IDS_TELL_ME_MORE), szTitle);
}

BOOL cTmmHead::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_TMM_TITLE, szTitle});
    return TRUE;
}

void cTmmHead::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    WriteTextBlock(file, szTitle);
}

int cTmmHead::ReadText(FILE* file, CString& line)
{
    return ReadOneText(file, line, szTitle);
}

int cTmmHead::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    // The dialog's caption and the entry in GetTextFields use the same label, so both name the
    // text alike.
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_TMM_TITLE), szTitle))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cTmmHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cTmmHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}
