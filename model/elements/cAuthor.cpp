/*
 * Keeps a course's author entry in the binary archive and in the *ELE text record, where each
 * reader must take the fields in the order its writer puts them, and hands the note to the text
 * pass.
 */
#include "model/elements/cAuthor.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cAuthor, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_AUTHOR_NOTE = 15807;
} // namespace

cAuthor::cAuthor()
{
    iType = AUTHOR;
    iSave = 1;
}

void cAuthor::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iAuthorNum << szAuthor << szAuthor2 << szAuthorNote;
    else
        ar >> iAuthorNum >> szAuthor >> szAuthor2 >> szAuthorNote;
}

void cAuthor::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (out)
        out->Format(u"\n%s (%s)\n\n %s\n\n", szAuthor, szAuthor2, szAuthorNote);
}

void cAuthor::WriteText(FILE* file) const
{
    // Only an iSave of 1 lets the entry into the text record; Serialize writes its own fields
    // without this test.
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %d\n", iType, iAuthorNum);
    WriteTextString(file, header);
    WriteLineField(file, szAuthor);
    WriteLineField(file, szAuthor2);
    WriteTextBlock(file, szAuthorNote);
}

int cAuthor::ReadText(FILE* file, CString& line)
{
    // The %d scan stores a full int, which would overrun the short member, so the number goes
    // through a local that starts at the member's value.
    int number = iAuthorNum;
    ScanRecordNumbers(line, u"%d", &number);
    iAuthorNum = static_cast<short>(number);
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szAuthor);
    status = ReadLineField(file, line, status, szAuthor2);
    return ReadTextBlock(file, line, status, szAuthorNote);
}

int cAuthor::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return RunTextPassStep(dlg, ResString(IDS_AUTHOR_NOTE), szAuthorNote) ? TEXTPASS_DONE : TEXTPASS_CANCELLED;
}

int cAuthor::EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix)
{
    return SpellCheck(dlg, doc, prefix);
}
