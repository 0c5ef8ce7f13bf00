/*
 * Holds the print options and the chapter flags and moves both through the archive and the project
 * text. The flag list may be shorter than the course: GetChapPrint answers 1 for a chapter beyond
 * its end, and SetChapPrint grows it on demand. The archive stores the number of flags, while the
 * text form derives it from the length of the flags line.
 */
#include "model/elements/cPrintable.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

#include <algorithm>

LXR_IMPLEMENT_SERIAL(cPrintable, cElem, ELEM_SCHEMA)

namespace {
constexpr int kDefaultChapPrint = 1;
} // namespace

cPrintable::cPrintable()
{
    iType = PRINTABLE;
    iSave = 1;
}

int cPrintable::GetChapPrint(int chapter) const
{
    if (chapter < 0 || chapter >= static_cast<int>(iChapPrint.size()))
        return kDefaultChapPrint;
    return iChapPrint[chapter];
}

void cPrintable::SetChapPrint(int chapter, int flag)
{
    if (chapter < 0)
        return;
    // Chapters between the old end and the new one get the default: with the flags 1 1, setting
    // chapter 4 to 0 gives 1 1 1 1 0.
    if (chapter >= static_cast<int>(iChapPrint.size()))
        iChapPrint.resize(chapter + 1, kDefaultChapPrint);
    iChapPrint[chapter] = flag;
}

void cPrintable::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring()) {
        for (int option : iOptions)
            ar << option;
        ar.WriteCount(static_cast<DWORD>(iChapPrint.size()));
        for (int flag : iChapPrint)
            ar << flag;
        return;
    }
    for (int& option : iOptions)
        ar >> option;
    // The flags are taken one by one, so a damaged count ends in the
    // archive's end-of-data error, not in a huge allocation.
    const DWORD count = ar.ReadCount();
    iChapPrint.clear();
    for (DWORD i = 0; i < count; ++i) {
        int flag = 0;
        ar >> flag;
        iChapPrint.push_back(flag);
    }
}

void cPrintable::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString text;
    text.Format(u"*ELE %ld\n", iType);
    const auto& o = iOptions;
    text.AppendFormat(u"%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld\n", o[0], o[1], o[2], o[3], o[4],
        o[5], o[6], o[7], o[8], o[9], o[10], o[11], o[12], o[13]);
    for (int flag : iChapPrint)
        text.AppendFormat(u"%ld ", flag);
    text += u"\n";
    WriteTextString(file, text);
}

int cPrintable::ReadText(FILE* file, CString& line)
{
    // Resets the flags but keeps their number, so a record that ends before its flags line leaves
    // no earlier setting behind.
    std::fill(iChapPrint.begin(), iChapPrint.end(), kDefaultChapPrint);
    int status = ReadTextLine(file, line);
    if (AtRecordEnd(status, line))
        return status;
    auto& o = iOptions;
    ScanFormat(line.GetString(), u"%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &o[0], &o[1], &o[2],
        &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10], &o[11], &o[12], &o[13]);
    status = ReadTextLine(file, line);
    if (AtRecordEnd(status, line))
        return status;

    // One flag every two characters ("1 0 1 "); a flag that does not scan
    // leaves it and every later one at 1.
    const CString flags = WithoutLineEnd(line);
    // "1 0 1 " has 6 characters and gives 7 / 2 = 3; without the last blank it has 5 and still
    // gives 3. A line end left on the first would make it 4.
    const int count = (flags.GetLength() + 1) / 2;
    iChapPrint.assign(count, kDefaultChapPrint);
    for (int i = 0; i < count; ++i) {
        int flag = 0;
        // Flag i is looked for at character 2 * i, so a stored flag has to be a single digit; a 10
        // would shift the ones after it.
        if (ScanFormat(flags.GetString() + 2 * i, u"%ld ", &flag) != 1)
            break;
        iChapPrint[i] = flag;
    }
    return SkipRecord(file, line);
}
