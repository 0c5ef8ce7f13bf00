/*
 * Keeps two logo texts together in the archive, the text record and the plain text, the first logo
 * before the second throughout.
 */
#include "model/elements/cLogos.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReadJoinedLines.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cLogos, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_LOGO1_LABEL = 1057;
constexpr UINT IDS_LOGO2_LABEL = 1058;
} // namespace

cLogos::cLogos()
{
    iType = LOGOS;
    iSave = 1;
}

void cLogos::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szLogo1 << szLogo2;
    else
        ar >> szLogo1 >> szLogo2;
}

void cLogos::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    // Format replaces what out held before. Both labels appear even when a logo is empty.
    if (out)
        out->Format(u"%s: %s\n%s: %s\n", ResString(IDS_LOGO1_LABEL), szLogo1, ResString(IDS_LOGO2_LABEL), szLogo2);
}

void cLogos::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    WriteLineField(file, szLogo1);
    WriteLineField(file, szLogo2);
}

int cLogos::ReadText(FILE* file, CString& line)
{
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szLogo1);
    // Joining takes in the lines left in the record, so the second logo has to stay the last
    // field.
    return ReadJoinedLines(file, line, status, szLogo2);
}
