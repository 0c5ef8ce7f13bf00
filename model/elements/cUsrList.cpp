/*
 * Keeps the user-list columns in parallel arrays that share one column index, and moves them
 * between memory, the binary archive and a tagged text record. Both readers run through every
 * column the input announces, store those that fit the arrays and bring iColCount back into range
 * afterwards. The writers and the dialog pass take their limit from ColumnsInUse, because the
 * public iColCount may hold a value outside the arrays.
 */
#include "model/elements/cUsrList.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

#include <algorithm>

LXR_IMPLEMENT_SERIAL(cUsrList, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_USER_LIST_COLUMN = 16009;
} // namespace

cUsrList::cUsrList()
{
    iType = USRLIST;
    iSave = 1;
}

int cUsrList::ColumnsInUse() const
{
    return std::clamp<int>(iColCount, 0, kMaxColumns);
}

void cUsrList::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring()) {
        const int count = ColumnsInUse();
        ar << static_cast<short>(count);
        for (int i = 0; i < count; ++i)
            ar << szColName[i] << szColTitle[i] << iColOpt[i] << iColList[i] << szColChoices[i];
        return;
    }
    ar >> iColCount;
    // Runs to the stored count, not the clamped one: with 22 stored columns the last two must
    // still be consumed, or whatever follows in the archive would be read from the wrong place. A
    // negative count reads nothing and becomes 0 below.
    for (int i = 0; i < iColCount; ++i) {
        // Columns beyond the tables are read past and dropped.
        CString name, title, choices;
        int option = 0, list = 0;
        ar >> name >> title >> option >> list >> choices;
        if (i < kMaxColumns) {
            szColName[i] = name;
            szColTitle[i] = title;
            iColOpt[i] = option;
            iColList[i] = list;
            szColChoices[i] = choices;
        }
    }
    iColCount = static_cast<short>(ColumnsInUse());
}

void cUsrList::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    const int count = ColumnsInUse();
    CString header;
    header.Format(u"*ELE %ld %d ", iType, count);
    for (int i = 0; i < count; ++i)
        header.AppendFormat(u"%ld ", iColOpt[i]);
    header += u"\n";
    WriteTextString(file, header);

    for (int i = 0; i < count; ++i) {
        WriteLineField(file, WithoutLineEnd(szColName[i]));
        WriteLineField(file, WithoutLineEnd(szColTitle[i]));
    }
    // A line break inside the choices would start a line that reads as
    // another column's choices.
    for (int i = 0; i < count; ++i) {
        // Only list columns get a line, so each line carries its column index; ReadText sets
        // iColList from the presence of that line.
        if (iColList[i] != 1)
            continue;
        CString choices;
        choices.Format(u"%d %s\n", i, WithoutLineEnd(szColChoices[i]));
        WriteTextString(file, choices);
    }
}

int cUsrList::ReadText(FILE* file, CString& line)
{
    // The record mentions only list columns, so flags and choices left from an earlier read would
    // survive unless cleared first.
    iColOpt.fill(0);
    iColList.fill(0);
    for (CString& choices : szColChoices)
        choices.Empty();

    // Stays unclamped beside iColCount, since the difference tells how many surplus name and
    // caption pairs to drop: 22 announced columns leave two.
    int count = iColCount;
    std::array<int, kMaxColumns>& o = iColOpt;
    // The format and the arguments spell out one option per column by hand, so a larger
    // kMaxColumns needs both extended.
    ScanRecordNumbers(line,
        u"%d%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &count, &o[0], &o[1],
        &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10], &o[11], &o[12], &o[13], &o[14], &o[15],
        &o[16], &o[17], &o[18], &o[19]);
    iColCount = static_cast<short>(std::clamp(count, 0, static_cast<int>(kMaxColumns)));

    int status = ReadTextLine(file, line);
    for (int i = 0; i < iColCount; ++i) {
        szColName[i].Empty();
        status = ReadLineField(file, line, status, szColName[i]);
        szColTitle[i].Empty();
        status = ReadLineField(file, line, status, szColTitle[i]);
    }
    // The names and captions of columns beyond the tables are dropped, so
    // that they are not taken for list lines.
    for (int i = iColCount; i < count && !AtRecordEnd(status, line); ++i) {
        CString dropped;
        status = ReadLineField(file, line, status, dropped);
        status = ReadLineField(file, line, status, dropped);
    }
    while (!AtRecordEnd(status, line)) {
        const CString text = WithoutLineEnd(line);
        // A line that names no column of the tables has no meaning here. The
        // number is read whole, so that one past an int names no column.
        long column = -1;
        if (ScanFormat(text.GetString(), u"%ld", &column) == 1 && column >= 0 && column < kMaxColumns) {
            iColList[column] = 1;
            // For "3 red|green" the blank is found at 1 and column 3 gets "red|green". Starting
            // the search at 1 steps over a blank in front of the number. Without a later blank the
            // column is still a list, with empty choices.
            const int blank = text.Find(u' ', 1);
            if (blank > 0)
                szColChoices[column] = text.Mid(blank + 1);
        }
        status = ReadTextLine(file, line);
    }
    return status;
}

int cUsrList::TextPass(TextPassDlg* dlg)
{
    const CString caption = ResString(IDS_USER_LIST_COLUMN);
    for (int i = 0; i < ColumnsInUse(); ++i) {
        if (!RunTextPassStep(dlg, caption, szColTitle[i]))
            return TEXTPASS_CANCELLED;
        // Cancelling at either step ends the whole pass, and later columns are not shown.
        if (iColList[i] > 0 && !RunTextPassStep(dlg, caption, szColChoices[i]))
            return TEXTPASS_CANCELLED;
    }
    return TEXTPASS_DONE;
}

int cUsrList::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}

int cUsrList::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    return TextPass(dlg);
}
