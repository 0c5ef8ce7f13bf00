/*
 * Holds the title, heading and introduction of a step-by-step page and carries them through the
 * archive, the text record, the plain text and the editing passes. The archive takes the title
 * first, but the record and its reader take the heading first; writer and reader of each form must
 * keep the same order, because neither form names its fields.
 */
#include "model/elements/cSbsHead.h"

#include "model/elements/ActivityText.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cSbsHead, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_SBS_TITLE = 2801;
constexpr UINT IDS_SBS_HEADING = 2804;
constexpr UINT IDS_SBS_INTRO = 2809;
constexpr UINT IDS_STEP_BY_STEP = 14451;
// No string has this id: a site text without a resource fallback.
constexpr UINT IDS_NONE = 0;
} // namespace

cSbsHead::cSbsHead()
{
    iType = SBSHEAD;
    iSave = 1;
}

void cSbsHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szTitle << szHeading << szIntro;
    else
        ar >> szTitle >> szHeading >> szIntro;
}

void cSbsHead::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (!out)
        return;
    CString name = SiteTextLabel(doc, u"*sbs2", IDS_NONE);
    CString bare = szTitle;
    for (char16_t blank : {u'\n', u'\t', u'\r', u' '})
        bare.Remove(blank);
    if (!bare.IsEmpty())
        name = szTitle;
    // Format replaces what out held, so the caller gets this element's text alone.
    out->Format(u"%s: %s\n\n%s\n%s\n", SiteTextLabel(doc, u"*stepbs", IDS_STEP_BY_STEP), name, szHeading, szIntro);
}

BOOL cSbsHead::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_SBS_HEADING, szHeading});
    fields.push_back({IDS_SBS_TITLE, szTitle});
    fields.push_back({IDS_SBS_INTRO, szIntro});
    return TRUE;
}

void cSbsHead::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    // The reader gives the heading and the title one line each, so both go through OneLineField; a
    // line break inside the heading would push the title into the introduction on reading.
    WriteLineField(file, OneLineField(szHeading));
    WriteLineField(file, OneLineField(szTitle));
    WriteTextBlock(file, szIntro);
}

int cSbsHead::ReadText(FILE* file, CString& line)
{
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szHeading);
    status = ReadLineField(file, line, status, szTitle);
    return ReadTextBlock(file, line, status, szIntro);
}

// The three steps run in order and stop at the first cancelled one. The introduction's caption is
// built only after the heading's step, so it shows the heading as just edited.
int cSbsHead::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    // The introduction is shown under the heading.
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_SBS_TITLE), szTitle)
        || !RunTextPassStep(dlg, prefix + ResString(IDS_SBS_HEADING), szHeading)
        || !RunTextPassStep(dlg, prefix + ShortCaption(szHeading), szIntro))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cSbsHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cSbsHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}
