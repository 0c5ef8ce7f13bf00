/*
 * Carries a set of colours, sizes and layout flags through the binary archive and a text record
 * that consists of a header line alone. The constructor and ReadText both start from
 * LoadLayoutDefaults and then put their own values over it. The header is close to the course
 * head's but not interchangeable with it: the frameless numbers directly follow iSideOption here,
 * while the course head has seven other numbers in between.
 */
#include "model/elements/cColors.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/LayoutDefaults.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cColors, cElem, ELEM_SCHEMA)

cColors::cColors()
{
    iType = COLORS;
    iSave = 1;
    LoadLayoutDefaults();
    iReserved = 0;
}

void cColors::LoadLayoutDefaults()
{
    LoadSharedLayoutDefaults(*this, false);
}

void cColors::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << clrSide << clrTitle << clrServ << iSideWidth << clrTip << clrStep << clrTry << clrTrue << iReserved
           << iFrame << iServHeight << iGlossWidth << iNoBottomNav << iSideOption << iFrameless << iFramelessMode
           << iFramelessMode2;
    else
        ar >> clrSide >> clrTitle >> clrServ >> iSideWidth >> clrTip >> clrStep >> clrTry >> clrTrue >> iReserved
            >> iFrame >> iServHeight >> iGlossWidth >> iNoBottomNav >> iSideOption >> iFrameless >> iFramelessMode
            >> iFramelessMode2;
}

void cColors::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    // Sixteen numbers follow the type, and ReadText scans them in this order, colours in
    // hexadecimal. The three frameless numbers are written even when they are 0.
    header.Format(u"*ELE %ld %x %x %x %ld %x %x %x %x %ld %ld %ld %ld %ld %d %d %d\n", iType, clrSide, clrTitle,
        clrServ, iSideWidth, clrTip, clrStep, clrTry, clrTrue, iFrame, iServHeight, iGlossWidth, iNoBottomNav,
        iSideOption, iFrameless, iFramelessMode, iFramelessMode2);
    WriteTextString(file, header);
}

int cColors::ReadText(FILE* file, CString& line)
{
    LoadLayoutDefaults();
    ScanRecordNumbers(line, u"%x %x %x %d %x %x %x %x %d %d %d %d %d %d %d %d", &clrSide, &clrTitle, &clrServ,
        &iSideWidth, &clrTip, &clrStep, &clrTry, &clrTrue, &iFrame, &iServHeight, &iGlossWidth, &iNoBottomNav,
        &iSideOption, &iFrameless, &iFramelessMode, &iFramelessMode2);
    // The record has no text fields, so the lines up to its end are passed over.
    return SkipRecord(file, line);
}
