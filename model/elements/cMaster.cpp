/*
 * Keeps a master-course record in two forms, the binary archive through Serialize and the
 * line-based project text through WriteText and ReadText; both hold the pictures, the name and the
 * description in the same order.
 */
#include "model/elements/cMaster.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cMaster, cElem, ELEM_SCHEMA)

cMaster::cMaster()
{
    iType = MASTER;
    iSave = 1;
}

void cMaster::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szPicture1 << szPicture2 << szMasterName << szDescription;
    else
        ar >> szPicture1 >> szPicture2 >> szMasterName >> szDescription;
}

void cMaster::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    WriteRecordHeader(file, iType);
    WriteLineField(file, szPicture1);
    WriteLineField(file, szPicture2);
    WriteLineField(file, szMasterName);
    WriteTextBlock(file, szDescription);
}

int cMaster::ReadText(FILE* file, CString& line)
{
    szPicture1.Empty();
    szPicture2.Empty();
    szMasterName.Empty();
    int status = ReadTextLine(file, line);
    // Each read takes the status of the one before it and hands on its own, so the calls must keep
    // the order WriteText uses, with the multi-line description last.
    status = ReadLineField(file, line, status, szPicture1);
    status = ReadLineField(file, line, status, szPicture2);
    status = ReadLineField(file, line, status, szMasterName);
    return ReadTextBlock(file, line, status, szDescription);
}
