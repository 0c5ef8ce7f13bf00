/*
 * Remembers the output folder and the number style of the last generation run, in the archive and
 * in a text record. In the record the flag goes into the header line and the folder onto the line
 * after it.
 */
#include "model/elements/cLastGen.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReadJoinedLines.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cLastGen, cElem, ELEM_SCHEMA)

cLastGen::cLastGen()
{
    iType = LASTGEN;
    iSave = 1;
}

void cLastGen::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szFolder << iTextNumbers;
    else
        ar >> szFolder >> iTextNumbers;
}

void cLastGen::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    // The record has always kept the flag as a 16-bit number.
    CString header;
    // The cast keeps the low 16 bits: 1 stays 1, while 65536 would be written as 0.
    header.Format(u"*ELE %ld %d\n", iType, static_cast<short>(iTextNumbers));
    WriteTextString(file, header);
    WriteLineField(file, szFolder);
}

int cLastGen::ReadText(FILE* file, CString& line)
{
    ScanRecordNumbers(line, u"%ld", &iTextNumbers);
    const int status = ReadTextLine(file, line);
    return ReadJoinedLines(file, line, status, szFolder);
}
