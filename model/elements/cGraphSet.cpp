/*
 * Holds the site pictures of a course as parallel arrays, where one index picks a slot's stem,
 * origin and file name. Default names come from the fixed stem list; the archive and the text
 * record carry the slots by position after the set's own settings. SlotsInUse bounds the slot
 * loops of both writers and of ReadText, while the archive reader works by the stored count and
 * clamps it afterwards.
 */
#include "model/elements/cGraphSet.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

#include <algorithm>

LXR_IMPLEMENT_SERIAL(cGraphSet, cElem, ELEM_SCHEMA)

namespace {

constexpr COLORREF kBackDefault = 0xFFFFFF;

// Both stored forms identify a slot by its position alone, so inserting, removing or reordering
// stems would attach saved file names to other pictures.
constexpr const char16_t* kStems[cGraphSet::kSlotCount] = {
    u"backbtn0", u"backbtn1", u"nextbtn0", u"nextbtn1", u"tellbtn0", u"tellbtn1", u"trybtn0", u"trybtn1",
    u"quizbtn0", u"quizbtn1", u"tstbtn0", u"tstbtn1", u"srvbtn0", u"srvbtn1", u"stepbtn0", u"stepbtn1",
    u"linkbtn", u"circle", u"bullet", u"goldtri", u"true", u"tip", u"drpshad", u"mainbkg",
    u"q", u"qzcov0", u"lcap", u"audio", u"sidebkg", u"save", u"goto", u"bullet2",
    u"bullet3", u"bullet4", u"bullet5", u"bullet6", u"pl", u"mn", u"x", u"v",
    u"upbtn0", u"upbtn1", u"home0", u"home1", u"gloss0", u"gloss1", u"help0", u"help1",
    u"idx0", u"idx1", u"faqs0", u"faqs1", u"exit0", u"exit1", u"", u"report_progress0",
    u"favicon", u"report_progress1", u"flowchart",
};

// The file name of a slot without a stock picture is left to the author.
bool HasStockPicture(int index)
{
    // Slots 0 to 28, 31 to 41 and 58 have one. Slot 42, "home0", has a stem but fails all three
    // tests, so DefaultName gives an empty name for it.
    return (index <= 28) || (index >= 31 && index <= 41) || index == 58;
}

const char16_t* StockExtension(int index)
{
    return index == 27 || index == 28 ? u".jpg" : u".png";
}

// A slot line: the origin as one digit, a blank, the file name.
void ReadSlotLine(const CString& line, int& origin, CString& name)
{
    ScanFormat(line.GetString(), u"%d", &origin);
    // Mid(2) skips the digit and the blank: "1 logo.gif" gives origin 1 and name "logo.gif". The
    // fixed offset holds as long as origins are one digit wide.
    name = WithoutLineEnd(line).Mid(2);
}

} // namespace

cGraphSet::cGraphSet()
{
    iType = GRAPHSET;
    iSave = 1;
}

int cGraphSet::SlotsInUse() const
{
    // iCount is a public field and may hold any number: 70 becomes 59, -3 becomes 0, so loops up
    // to the result stay inside the arrays.
    return std::clamp(iCount, 0, kSlotCount);
}

CString cGraphSet::SlotStem(int index)
{
    if (index < 0 || index >= kSlotCount)
        return CString();
    return kStems[index];
}

void cGraphSet::Reset()
{
    szSetName.Empty();
    clrBack = kBackDefault;
    iOpt.fill(0);
    iFrom.fill(FROM_NONE);
    for (CString& name : szFile)
        name.Empty();
    szNumbers.Empty();
    iNumbersFrom = FROM_NONE;
}

CString cGraphSet::DefaultName(int index)
{
    if (index < 0 || index >= kSlotCount || !HasStockPicture(index))
        return CString();
    return CString(kStems[index]) + StockExtension(index);
}

void cGraphSet::SetDefaultNames()
{
    for (int i = 0; i < kSlotCount; ++i)
        szFile[i] = DefaultName(i);
}

void cGraphSet::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring()) {
        // The clamped number is stored rather than iCount, because the reader takes exactly that
        // many origins and names from the archive.
        const int slots = SlotsInUse();
        ar << slots << szSetName << szNumbers << iNumbersFrom << clrBack;
        for (int option : iOpt)
            ar << option;
        for (int i = 0; i < slots; ++i)
            ar << iFrom[i];
        for (int i = 0; i < slots; ++i)
            ar << szFile[i];
        return;
    }
    int slots = 0;
    ar >> slots >> szSetName >> szNumbers >> iNumbersFrom >> clrBack;
    for (int& option : iOpt)
        ar >> option;
    // Every stored slot is read to keep the archive in step; slots past the
    // last one have nowhere to go.
    for (int i = 0; i < slots; ++i) {
        int origin = 0;
        ar >> origin;
        if (i < kSlotCount)
            iFrom[i] = origin;
    }
    for (int i = 0; i < slots; ++i) {
        CString name;
        ar >> name;
        if (i < kSlotCount)
            szFile[i] = name;
    }
    // A stored count of 70 reads 70 origins and 70 names, keeps the first 59 of each and ends with
    // iCount 59.
    iCount = std::clamp(slots, 0, kSlotCount);
}

void cGraphSet::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString text;
    text.Format(u"*ELE %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld\n", iType, iCount, clrBack, iOpt[0], iOpt[1],
        iOpt[2], iOpt[3], iOpt[4], iOpt[5], iOpt[6], iOpt[7]);
    WriteTextString(file, text);
    WriteLineField(file, szSetName);
    text.Format(u"%ld %s\n", iNumbersFrom, szNumbers);
    for (int i = 0; i < SlotsInUse(); ++i)
        text.AppendFormat(u"%ld %s\n", iFrom[i], szFile[i]);
    WriteTextString(file, text);
}

int cGraphSet::ReadText(FILE* file, CString& line)
{
    // The header's count only limits the slots; it never makes more than 59.
    int count = iCount;
    ScanRecordNumbers(line, u"%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &count, &clrBack, &iOpt[0], &iOpt[1],
        &iOpt[2], &iOpt[3], &iOpt[4], &iOpt[5], &iOpt[6], &iOpt[7]);
    szSetName.Empty();
    int status = ReadTextLine(file, line);
    status = ReadLineField(file, line, status, szSetName);
    szNumbers.Empty();
    if (!AtRecordEnd(status, line)) {
        ReadSlotLine(line, iNumbersFrom, szNumbers);
        status = ReadTextLine(file, line);
    }
    // With iCount 59, a header count of 40 gives 40 slots; iCount itself is not changed by the
    // header.
    const int slots = std::min(count, SlotsInUse());
    for (int i = 0; i < slots; ++i) {
        szFile[i].Empty();
        if (AtRecordEnd(status, line))
            break;
        ReadSlotLine(line, iFrom[i], szFile[i]);
        status = ReadTextLine(file, line);
    }
    // Lines past the last slot are dropped.
    while (!AtRecordEnd(status, line))
        status = ReadTextLine(file, line);
    // Unless the file ended, line now holds the line that ended this record, so the caller can go
    // on from it.
    return status;
}
