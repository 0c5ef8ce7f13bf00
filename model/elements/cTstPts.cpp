#include "model/elements/cTstPts.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cTstPts, cElem, ELEM_SCHEMA)

namespace {
// A first value below this earns nothing: the record cannot be right.
constexpr double kLeastFirstValue = 0.00001;
} // namespace

cTstPts::cTstPts()
{
    iType = TSTPTS;
    iSave = 1;
}

void cTstPts::SetDefaults()
{
    iPtsMode = 0;
    dPts1 = 1.0;
    dPts2 = 0.5;
    dPts3 = 0.0;
    dPts4 = 1.0;
    dPts5 = 100.0;
    dPts6 = 1.0;
    dPts7 = 0.5;
    iPtsFlag = 0;
}

void cTstPts::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iPtsMode << dPts1 << dPts2 << dPts3 << dPts4 << dPts5 << dPts6 << dPts7 << iPtsFlag;
    else
        ar >> iPtsMode >> dPts1 >> dPts2 >> dPts3 >> dPts4 >> dPts5 >> dPts6 >> dPts7 >> iPtsFlag;
}

BOOL cTstPts::GetTextFields(cTextFieldArray&)
{
    return TRUE;
}

void cTstPts::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %lf %lf %lf %lf %lf %lf %lf %d %d\n", iType, dPts1, dPts2, dPts3, dPts4, dPts5, dPts6,
        dPts7, iPtsFlag, iPtsMode);
    WriteTextString(file, header);
}

int cTstPts::ReadText(FILE* file, CString& line)
{
    iPtsMode = 0;
    iPtsFlag = 0;
    ScanRecordNumbers(line, u"%lf %lf %lf %lf %lf %lf %lf %d %d", &dPts1, &dPts2, &dPts3, &dPts4, &dPts5, &dPts6,
        &dPts7, &iPtsFlag, &iPtsMode);
    if (dPts6 > dPts5 || dPts1 < kLeastFirstValue)
        SetDefaults();
    // The record is one line; stray lines after it are dropped so that the
    // reader always ends on the next record.
    return SkipRecord(file, line);
}
