/*
 * Carries the FAQ page's title and introduction through the archive, the project-file record,
 * plain text and the text passes. The title comes before the text throughout, and the reading and
 * writing sides must keep that order. SpellCheck and EditText share TextPass.
 */
#include "model/elements/cFaqHead.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/TextPassDlg.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cFaqHead, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_FAQ_TITLE_LABEL = 3605;
constexpr UINT IDS_FAQ_INTRO_LABEL = 3607;
constexpr UINT IDS_FAQ = 4188;
} // namespace

cFaqHead::cFaqHead()
{
    iType = FAQHEAD;
    iSave = 1;
}

void cFaqHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szTitle << szText;
    else
        ar >> szTitle >> szText;
}

void cFaqHead::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (out)
        out->Format(u"%s: %s\n%s\n\n", SiteTextLabel(doc, u"*faq", IDS_FAQ), szTitle, szText);
}

BOOL cFaqHead::GetTextFields(cTextFieldArray& fields)
{
    // The title is listed even when empty, while an empty introduction is left out, so the caller
    // gets one or two more entries.
    fields.push_back({IDS_FAQ_TITLE_LABEL, szTitle});
    if (!szText.IsEmpty())
        fields.push_back({IDS_FAQ_INTRO_LABEL, szText});
    return TRUE;
}

void cFaqHead::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    WriteLineField(file, szTitle);
    WriteTextBlock(file, szText);
}

int cFaqHead::ReadText(FILE* file, CString& line)
{
    return ReadTitleAndText(file, line, szTitle, szText);
}

int cFaqHead::TextPass(TextPassDlg* dlg)
{
    // Cancelling at the title skips the introduction, because the second step runs only when the
    // first has passed.
    if (!RunTextPassStep(dlg, ResString(IDS_FAQ_TITLE_LABEL), szTitle)
        || !RunTextPassStep(dlg, ResString(IDS_FAQ_INTRO_LABEL), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cFaqHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

int cFaqHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}
