/*
 * Holds name and value pairs with a note, and adds a test's names and a flag for the single-test
 * class. The pairs lie in two parallel vectors whose size is only the room available; iPairCount
 * says how many are in use. Both classes share the pair helpers and place their own fields around
 * them, in the archive as in the text record. When a text record is read, ReadText takes the count
 * from the header first, because ReadPairsAndText uses it as its upper limit and then lowers it to
 * the pairs found.
 */
#include "model/elements/cTestInfo2.h"

#include "model/elements/CourseFacts.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/TstRecordText.h"
#include "model/elements/cTestInfo.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

#include <algorithm>
#include <limits>

LXR_IMPLEMENT_SERIAL(cTestInfo2, cElem, ELEM_SCHEMA)
LXR_IMPLEMENT_SERIAL(cTstParm, cTestInfo2, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_RESULTS_TO_SERVER = 1400;
constexpr UINT IDS_RESULTS_OFF_SERVER = 1401;
constexpr UINT IDS_COURSE_PARAMS = 14655;
constexpr UINT IDS_NOTES = 14656;
constexpr UINT IDS_TEST_NAME = 14657;
constexpr UINT IDS_TEST_PARAMS = 14658;
constexpr UINT IDS_TEST_NOTES = 14659;

constexpr int kPairsPerLine = 4;

// A pair count as a record or an archive gives it, made safe to hold.
short ClampPairCount(long count)
{
    // A plain cast would turn 40000 into -25536; here it becomes 32767, and -3 becomes 0.
    return static_cast<short>(std::clamp<long>(count, 0, std::numeric_limits<short>::max()));
}
} // namespace

cTestInfo2::cTestInfo2()
{
    iType = TESTINFO2;
    iSave = 1;
}

bool cTestInfo2::GetPair(int index, CString& name, CString& value) const
{
    // iPairCount is a public field and can be set higher than the number of slots, so the vector's
    // size is tested as well.
    if (index < 0 || index >= iPairCount || index >= static_cast<int>(szNames.size())) {
        name.Empty();
        value.Empty();
        return false;
    }
    name = szNames[index];
    value = szValues[index];
    return true;
}

void cTestInfo2::SetPair(int index, const CString& name, const CString& value)
{
    // The highest index accepted is 32766, which makes 32767 pairs, the most that iPairCount can
    // count.
    if (index < 0 || index >= std::numeric_limits<short>::max())
        return;
    // Both vectors grow together, so an index valid in one is valid in the other. With 20 slots,
    // index 25 makes 26 of each, and the skipped ones stay empty.
    if (index >= static_cast<int>(szNames.size())) {
        szNames.resize(index + 1);
        szValues.resize(index + 1);
    }
    szNames[index] = name;
    szValues[index] = value;
}

void cTestInfo2::SerializePairs(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << iPairCount;
        // The slots are read without a check, so iPairCount must not exceed their number when the
        // element is stored.
        for (int i = 0; i < iPairCount; ++i)
            ar << szNames[i] << szValues[i];
        return;
    }
    short count = 0;
    ar >> count;
    iPairCount = ClampPairCount(count);
    // SetPair makes room when the archive holds more pairs than there are slots; writing to the
    // vectors directly would run past their end.
    for (int i = 0; i < iPairCount; ++i) {
        CString name;
        CString value;
        ar >> name >> value;
        SetPair(i, name, value);
    }
}

void cTestInfo2::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    SerializePairs(ar);
    if (ar.IsStoring())
        ar << szText;
    else
        ar >> szText;
}

void cTestInfo2::AppendPairsPlainText(CString& out) const
{
    for (int i = 0; i < iPairCount; ++i) {
        out += szNames[i] + u" = " + szValues[i] + u"; ";
        // Breaks the line after each fourth pair: of five pairs, the last stands on a second line.
        if ((i + 1) % kPairsPerLine == 0)
            out += u"\n";
    }
}

void cTestInfo2::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    CString& text = *out;
    text.Empty();
    if (iPairCount > 0) {
        text.Format(u"%s: ", ResString(IDS_COURSE_PARAMS));
        AppendPairsPlainText(text);
    }
    EndLine(text);
    if (!szText.IsEmpty()) {
        text += ResString(IDS_NOTES) + u": " + szText;
        EndLine(text);
    }
}

void cTestInfo2::WritePairsAndText(FILE* file, const CString& text) const
{
    for (int i = 0; i < iPairCount; ++i) {
        CString pair;
        pair.Format(u"%s=%s\n", WithoutLineEnd(szNames[i]), WithoutLineEnd(szValues[i]));
        WriteTextString(file, pair);
    }
    if (text.IsEmpty())
        WriteTextString(file, u"\n");
    else
        WriteTextBlock(file, text);
}

void cTestInfo2::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %d\n", iType, iPairCount);
    WriteTextString(file, header);
    WritePairsAndText(file, szText);
}

int cTestInfo2::ReadPairsAndText(FILE* file, CString& line, int status)
{
    int pairs = 0;
    // On entry `line` already holds the first line after the header. Each turn uses the current
    // line and then fetches the next, so that after the loop `line` is the first line of the note,
    // as ReadTextBlock is handed it.
    while (pairs < iPairCount && !AtRecordEnd(status, line)) {
        const CString pair = WithoutLineEnd(line);
        // The first '=' splits the pair, so "a=b=c" gives the name "a" and the value "b=c". A line
        // without one becomes a value with an empty name, which keeps its text.
        const int equals = pair.Find(u'=');
        if (equals < 0)
            SetPair(pairs, CString(), pair);
        else
            SetPair(pairs, pair.Left(equals), pair.Mid(equals + 1));
        ++pairs;
        status = ReadTextLine(file, line);
    }
    // A record cut short holds only the pairs it has.
    iPairCount = static_cast<short>(pairs);
    return ReadTextBlock(file, line, status, szText);
}

int cTestInfo2::ReadText(FILE* file, CString& line)
{
    // Starts from the present count, which stands if the header gives no number.
    long count = iPairCount;
    ScanRecordNumbers(line, u"%d", &count);
    iPairCount = ClampPairCount(count);
    const int status = ReadTextLine(file, line);
    return ReadPairsAndText(file, line, status);
}

int cTestInfo2::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString)
{
    // cTstParm inherits this, so for a single test too the note is passed, under the same label
    // and without the prefix.
    return RunTextPassStep(dlg, ResString(IDS_NOTES), szText) ? TEXTPASS_DONE : TEXTPASS_CANCELLED;
}

int cTestInfo2::EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix)
{
    return SpellCheck(dlg, doc, prefix);
}

cTstParm::cTstParm()
{
    iType = TSTPARM;
}

void cTstParm::Serialize(CArchive& ar)
{
    // Calls cElem and not cTestInfo2, whose Serialize would put the pairs next. Here the archive
    // has the test name ahead of the pairs, and the note, the second name and the flag after them.
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << szTestName;
    else
        ar >> szTestName;
    SerializePairs(ar);
    if (ar.IsStoring())
        ar << szText << szTestName2 << iServerFlag;
    else
        ar >> szText >> szTestName2 >> iServerFlag;
}

void cTstParm::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (!out)
        return;
    // May be null, so both uses below test it first; without a server the listing shows szTestName
    // and no line about results.
    const cTestInfo* server = CourseTestServer(doc);
    CString& text = *out;
    text.Format(u"%s %s", ResString(IDS_TEST_NAME), server && ReportsBySession(server->iReportKind) ? szTestName2 : szTestName);
    EndLine(text);
    if (iPairCount > 0) {
        text += ResString(IDS_TEST_PARAMS);
        AppendPairsPlainText(text);
        EndLine(text);
    }
    // The blanks are taken out of a copy, only to see whether anything is left; the note itself is
    // listed unchanged.
    CString bare = szText;
    for (char16_t blank : {u'\n', u'\t', u'\r', u' '})
        bare.Remove(blank);
    if (!bare.IsEmpty()) {
        text += ResString(IDS_TEST_NOTES) + szText;
        EndLine(text);
    }
    if (server && server->UsesTestServer()) {
        CString flag = ResString(iServerFlag == 0 ? IDS_RESULTS_TO_SERVER : IDS_RESULTS_OFF_SERVER);
        // A doubled ampersand is how a Windows control caption spells a single one; the listing
        // needs the plain character.
        flag.Replace(u"&&", u"&");
        text += flag;
        EndLine(text);
    }
}

void cTstParm::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %d %ld\n", iType, iPairCount, iServerFlag);
    WriteTextString(file, header);
    CString name = WithoutLineEnd(szTestName);
    if (!szTestName2.IsEmpty())
        name += u"|" + szTestName2;
    WriteLineField(file, name);
    // A note of nothing but white space is written as no note.
    WritePairsAndText(file, CString(szText).Trim().IsEmpty() ? CString() : szText);
}

int cTstParm::ReadText(FILE* file, CString& line)
{
    iServerFlag = 0;
    long count = iPairCount;
    ScanRecordNumbers(line, u"%d %ld", &count, &iServerFlag);
    iPairCount = ClampPairCount(count);
    int status = ReadTextLine(file, line);
    if (!AtRecordEnd(status, line)) {
        CString name;
        status = ReadLineField(file, line, status, name);
        // "quiz1|final" has its bar at 5 and sets both names. "|final" sets only szTestName2, and
        // a line without a bar sets only szTestName; the other name keeps its value.
        const int bar = name.Find(u'|');
        if (bar < 0) {
            szTestName = name;
        } else {
            if (bar > 0)
                szTestName = name.Left(bar);
            szTestName2 = name.Mid(bar + 1);
        }
    }
    return ReadPairsAndText(file, line, status);
}
