/*
 * Carries a quiz's title and introduction through the archive, the project text, the plain-text
 * output and the text passes. In the project record the title is one line and the introduction is
 * the block after it, which is how ReadText tells them apart. SpellCheck and EditText share
 * TextPass, which stops at the first cancelled step.
 */
#include "model/elements/cQzHead.h"

#include "model/elements/ActivityText.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/TextPassDlg.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cQzHead, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_QUIZ_TITLE = 171;
constexpr UINT IDS_QUIZ_INTRO = 173;
constexpr UINT IDS_QUIZ = 14450;
} // namespace

cQzHead::cQzHead()
{
    iType = QZHEAD;
    iSave = 1;
}

void cQzHead::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szTitle << szText;
    else
        ar >> szTitle >> szText;
}

void cQzHead::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (!out)
        return;
    const CString label = SiteTextLabel(doc, u"*quiz", IDS_QUIZ);
    // An empty introduction gets a form of its own, which ends after the blank line under the
    // title instead of adding another empty line.
    if (szText.IsEmpty())
        out->Format(u"%s: %s\n\n", label, szTitle);
    else
        out->Format(u"%s: %s\n\n%s\n", label, szTitle, szText);
}

BOOL cQzHead::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_QUIZ_TITLE, szTitle});
    fields.push_back({IDS_QUIZ_INTRO, szText});
    return TRUE;
}

void cQzHead::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    // The title is put through OneLineField because the reader takes the first line as the whole
    // title; a break inside it would push the rest into the introduction.
    WriteLineField(file, OneLineField(szTitle));
    WriteTextBlock(file, szText);
}

int cQzHead::ReadText(FILE* file, CString& line)
{
    return ReadTitleAndText(file, line, szTitle, szText);
}

int cQzHead::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    // The introduction is shown under the quiz's title.
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_QUIZ_TITLE), szTitle)
        || !RunTextPassStep(dlg, prefix + ShortCaption(szTitle), szText))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cQzHead::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cQzHead::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}
