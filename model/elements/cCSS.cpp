#include "model/elements/cCSS.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

#include <algorithm>

LXR_IMPLEMENT_SERIAL(cCSS, cElem, ELEM_SCHEMA)

cCSS::cCSS()
{
    iType = CSS;
    iSave = 1;
}

int cCSS::PartsInUse() const
{
    return std::clamp(iPartCount, 0, kPartCount);
}

void cCSS::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring()) {
        const int parts = PartsInUse();
        ar << iLayout << iSheetMode << parts << iVertical << szSheetName;
        for (int i = 0; i < parts; ++i)
            ar << szPart[i];
        return;
    }
    ar >> iLayout >> iSheetMode >> iPartCount >> iVertical >> szSheetName;
    // Every stored name is read to keep the archive in step; the names past
    // the tenth have nowhere to go.
    for (int i = 0; i < iPartCount; ++i) {
        CString name;
        ar >> name;
        if (i < kPartCount)
            szPart[i] = name;
    }
    iPartCount = PartsInUse();
}

void cCSS::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld %ld %ld %ld\n", iType, iLayout, iSheetMode, iPartCount, iVertical);
    WriteTextString(file, header);
    WriteLineField(file, szSheetName);
    for (int i = 0; i < PartsInUse(); ++i)
        WriteLineField(file, szPart[i]);
}

int cCSS::ReadText(FILE* file, CString& line)
{
    // The header's count does not decide how many names follow: a record
    // with more name lines than its count still fills up to the tenth name,
    // and lines past the tenth are dropped.
    ScanRecordNumbers(line, u"%ld %ld %*ld %ld", &iLayout, &iSheetMode, &iVertical);
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szSheetName);
    for (int i = 0; !AtRecordEnd(status, line); ++i) {
        if (i < kPartCount)
            szPart[i] = WithoutLineEnd(line);
        status = ReadTextLine(file, line);
    }
    return status;
}
