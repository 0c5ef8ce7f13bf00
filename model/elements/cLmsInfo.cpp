/*
 * Keeps the chosen learning-management profile in the archive and in a text record. After the
 * header with the choice, the record has the name, the identifier and last the description, which
 * may run over several lines and so has to stay at the end.
 */
#include "model/elements/cLmsInfo.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReadJoinedLines.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cLmsInfo, cElem, ELEM_SCHEMA)

cLmsInfo::cLmsInfo()
{
    iType = LMSINFO;
    iSave = 1;
}

void cLmsInfo::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iLmsChoice << szLmsName << szLmsId << szLmsDesc;
    else
        ar >> iLmsChoice >> szLmsName >> szLmsId >> szLmsDesc;
}

void cLmsInfo::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %d\n", iType, iLmsChoice);
    WriteTextString(file, header);
    WriteLineField(file, szLmsName);
    WriteLineField(file, szLmsId);
    if (szLmsDesc.IsEmpty())
        WriteTextString(file, u"\n");
    else
        WriteTextBlock(file, szLmsDesc);
}

int cLmsInfo::ReadText(FILE* file, CString& line)
{
    // The scan fills an int, which a short has no room for, so it goes through a local that starts
    // with the present choice.
    int choice = iLmsChoice;
    ScanRecordNumbers(line, u"%d", &choice);
    iLmsChoice = static_cast<short>(choice);
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szLmsName);
    status = ReadLineField(file, line, status, szLmsId);
    return ReadJoinedLines(file, line, status, szLmsDesc);
}
