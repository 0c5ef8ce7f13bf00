/*
 * Gives the header and the footer of the pages one implementation, with a Kind record supplying
 * the label, the plain-text ending and the caption in which they differ. The two constructors
 * choose the Kind and the element type; storage, plain text and both passes then run through the
 * shared base methods.
 */
#include "model/elements/cHeaderFooter.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cHeader, cElem, ELEM_SCHEMA)
LXR_IMPLEMENT_SERIAL(cFooter, cElem, ELEM_SCHEMA)

namespace {
// The base class keeps a reference to its Kind, so these have static storage; a temporary passed
// to the constructor would leave that reference dangling.
const cHeaderFooter::Kind kHeader = {14834, u"\n", 1164};
const cHeaderFooter::Kind kFooter = {14835, u"\n\n", 1166};
} // namespace

cHeader::cHeader() : cHeaderFooter(kHeader)
{
    iType = HEADER;
    iSave = 1;
}

cFooter::cFooter() : cHeaderFooter(kFooter)
{
    iType = FOOTER;
    iSave = 1;
}

void cHeaderFooter::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szText;
    else
        ar >> szText;
}

void cHeaderFooter::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (out)
        out->Format(u"\n%s: %s%s", ResString(m_kind.plainLabelId), szText, m_kind.plainEnd);
}

void cHeaderFooter::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    if (szText.IsEmpty())
        WriteTextString(file, u"\n");
    else
        WriteTextBlock(file, szText);
}

int cHeaderFooter::ReadText(FILE* file, CString& line)
{
    return ReadOneText(file, line, szText);
}

int cHeaderFooter::TextPass(TextPassDlg* dlg)
{
    return RunTextPassStep(dlg, ResString(m_kind.captionId), szText) ? TEXTPASS_DONE : TEXTPASS_CANCELLED;
}

int cHeaderFooter::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

int cHeaderFooter::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}
