/*
 * Carries a try-this page's title and its link caption through the archive, the text record, the
 * listing and the text dialogs. The two storage forms order them differently: the archive has the
 * title first, the text record the caption. The text record relies on position alone, so WriteText
 * and ReadText must agree on that order.
 */
#include "model/elements/cTryHead.h"

#include "model/elements/ActivityText.h"
#include "model/elements/ElemLabelIds.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cTryHead, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_TRY_TITLE = 3101;
constexpr UINT IDS_TRY_LINK_TEXT = 3107;
constexpr UINT IDS_TRY_THIS = 14456;
} // namespace

cTryHead::cTryHead()
{
    iType = TRYHEAD;
    iSave = 1;
}

void cTryHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szTitle << szLinkText;
    else
        ar >> szTitle >> szLinkText;
}

void cTryHead::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (out)
        out->Format(u"%s: %s\n%s\n\n", SiteTextLabel(doc, u"*trythis", IDS_TRY_THIS), szTitle, szLinkText);
}

BOOL cTryHead::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_TRY_TITLE, szTitle});
    fields.push_back({IDS_SECOND_TEXT, szLinkText});
    return TRUE;
}

void cTryHead::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    // The caption has to fit on one line, since ReadText takes whatever follows that line as the
    // title.
    WriteLineField(file, OneLineField(szLinkText));
    if (szTitle.IsEmpty())
        WriteTextString(file, u"\n");
    else
        WriteTextBlock(file, szTitle);
}

int cTryHead::ReadText(FILE* file, CString& line)
{
    // The caption goes in as the first text and the title as the second, matching the order in
    // WriteText.
    return ReadTitleAndText(file, line, szLinkText, szTitle);
}

int cTryHead::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    // The caption comes first; cancelling there skips the title's step, because || stops at the
    // first failure.
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_TRY_LINK_TEXT), szLinkText)
        || !RunTextPassStep(dlg, prefix + ResString(IDS_TRY_TITLE), szTitle))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cTryHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cTryHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}
