/*
 * Holds one test question and moves it between the binary archive, the tagged text format, a
 * plain-text listing and the spelling and editing passes. The text record is a header line, the
 * question text and then optional tagged blocks in a fixed order: second text, picture, targets.
 * ReadText looks for the blocks one after another, so it and WriteText must agree on that order
 * and on the order of the numbers in a tag line. The kind decides which fields GetPlainText shows
 * and which line the count is read from.
 */
#include "model/elements/cTstQuest.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/TstRecordText.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

LXR_IMPLEMENT_SERIAL(cTstQuest, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_QUESTION_TYPE = 5200;
constexpr UINT IDS_QUESTION_PASS = 5627;
constexpr UINT IDS_QUESTION_FIELD = 14785;
constexpr UINT IDS_TARGET_C = 16062;
constexpr UINT IDS_TARGET_B = 24391;
constexpr UINT IDS_TARGET_A = 24393;
constexpr UINT IDS_SCALE_CONTINUES = 25286;
constexpr UINT IDS_TEXT2 = 25287;
constexpr UINT IDS_PICTURE = 25288;
constexpr UINT IDS_PIC_WIDTH = 25289;
constexpr UINT IDS_PIC_HEIGHT = 25290;
constexpr UINT IDS_SOURCE_PICTURE = 25291;
constexpr UINT IDS_TARGET_PICTURE = 25292;
constexpr UINT IDS_APPLET_OPTION = 25293;
constexpr UINT IDS_APPLET_OFF = 25294;
constexpr UINT IDS_APPLET_ON = 25295;
constexpr UINT IDS_APPLET_VARIANT = 25296;
constexpr UINT IDS_VARIANT_FIRST = 25297;
constexpr UINT IDS_TARGET_D = 25301;

// Tags stand at the start of a line. ReadText steps over the last two by their lengths, 6 and 12
// characters, so a changed tag needs its offset changed there.
constexpr const char16_t* kText2Tag = u"*SZTEXT2";
constexpr const char16_t* kImageTag = u"*IMAGE";
constexpr const char16_t* kTargetTag = u"*TARGETIMAGE";

// Scale points and visible list rows when the record gives none.
constexpr int kDefaultScalePoints = 6;
constexpr int kDefaultListRows = 5;

// Decides where the question text ends: at the next record or at the first block tag. A tag
// missing from this test would be read into szText together with its block.
bool IsAnyTag(const CString& line)
{
    return IsRecordHeader(line) || LineStartsWith(line, kText2Tag) || LineStartsWith(line, kImageTag)
        || LineStartsWith(line, kTargetTag);
}

// Kinds whose count lives on the header line rather than the picture line.
bool CountOnHeader(int kind)
{
    return kind == TSTQ_SCALE || kind == TSTQ_LISTMULTI;
}

bool IsOneOf(int kind, std::initializer_list<int> kinds)
{
    for (int k : kinds)
        if (kind == k)
            return true;
    return false;
}
} // namespace

cTstQuest::cTstQuest()
{
    iType = TSTQUEST;
    iSave = 1;
}

void cTstQuest::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    // Both branches must list the fields in the same order, because the archive stores values
    // without names. Here iRowHeight sits between iTargetB and iTargetC; in the text record it
    // comes last.
    if (ar.IsStoring())
        ar << iKind << szText << iOption << iOption2 << iCount << szText2 << iPicWidth << iPicHeight << szPicture
           << iTargetA << iTargetB << iRowHeight << iTargetC << iTargetD << szTargetPicture << iSpare;
    else
        ar >> iKind >> szText >> iOption >> iOption2 >> iCount >> szText2 >> iPicWidth >> iPicHeight >> szPicture
            >> iTargetA >> iTargetB >> iRowHeight >> iTargetC >> iTargetD >> szTargetPicture >> iSpare;
}

void cTstQuest::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    CString& text = *out;
    // Format replaces whatever the caller's string held; the lines after it are appended.
    text.Format(u"%s\n", szText);
    CString label = ResString(IDS_QUESTION_TYPE);
    // No question number is at hand here, so a placeholder for one is cut out of the label.
    label.Replace(u"#%ld ", u"");
    // A kind outside 0 to 15 gets an empty name, because adding it to IDS_TSTKIND_FIRST would pick
    // an unrelated string. Kind 5 gives 14663 + 5 = 14668.
    const CString kindName = iKind >= TSTQ_CHOICE && iKind <= TSTQ_APPLET ? ResString(IDS_TSTKIND_FIRST + iKind)
                                                                          : CString();
    text += label + u": " + kindName + u"\n";
    if (iKind == TSTQ_SCALE && iOption == 1)
        AppendLine(text, ResString(IDS_SCALE_CONTINUES));
    if (IsOneOf(iKind, {TSTQ_LISTMULTI, TSTQ_LISTONE}) && !szText2.IsEmpty())
        AppendLine(text, ResString(IDS_TEXT2) + u" " + szText2);
    if (IsOneOf(iKind, {TSTQ_PICCLICK, TSTQ_HOTSPOT, TSTQ_DRAG, TSTQ_APPLET}) && !szPicture.IsEmpty()) {
        AppendLine(text, ResString(IDS_PICTURE) + u" " + szPicture);
        text.AppendFormat(u"%s %ld, %s %ld\n", ResString(IDS_PIC_WIDTH), iPicWidth, ResString(IDS_PIC_HEIGHT),
            iPicHeight);
    }
    if (IsOneOf(iKind, {TSTQ_MATCHING, TSTQ_DRAG, TSTQ_LINES}) && !szPicture.IsEmpty())
        AppendLine(text, ResString(IDS_SOURCE_PICTURE) + u" " + szPicture);
    if (IsOneOf(iKind, {TSTQ_MATCHING, TSTQ_LINES}) && !szTargetPicture.IsEmpty())
        AppendLine(text, ResString(IDS_TARGET_PICTURE) + u" " + szTargetPicture);
    if (iKind == TSTQ_APPLET) {
        AppendLine(text, ResString(IDS_APPLET_OPTION) + ResString(iOption2 == 0 ? IDS_APPLET_OFF : IDS_APPLET_ON).MakeLower());
        CString variant = ResString(IDS_APPLET_VARIANT) + u": ";
        // Variants 0 to 2 have consecutive resources, so variant 2 is 25297 + 2 = 25299. Variant 3
        // spells out its four target numbers instead.
        if (iCount >= 0 && iCount <= 2)
            variant += ResString(IDS_VARIANT_FIRST + iCount);
        else if (iCount == 3)
            variant.AppendFormat(u"%s: %ld, %s: %ld, %s: %ld, %s: %ld", ResString(IDS_TARGET_C), iTargetC,
                ResString(IDS_TARGET_D), iTargetD, ResString(IDS_TARGET_A), iTargetA, ResString(IDS_TARGET_B),
                iTargetB);
        AppendLine(text, variant);
    }
}

BOOL cTstQuest::GetTextFields(cTextFieldArray& fields)
{
    fields.push_back({IDS_QUESTION_FIELD, szText});
    return TRUE;
}

void cTstQuest::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld %ld %ld %ld\n", iType, iKind, iOption, iSpare, iCount);
    WriteTextString(file, header);
    // Every block tag starts with '*': a text line that does too is written
    // with a leading blank so that it cannot end its text early.
    WriteTextBlock(file, szText, u"*");

    // The trimming works on copies, so the object keeps its trailing blanks while the record goes
    // without them. A second text of nothing but blanks writes no block.
    const CString text2 = CString(szText2).TrimRight();
    if (!text2.IsEmpty()) {
        WriteTextString(file, CString(kText2Tag) + u"\n");
        WriteLineField(file, text2, u"*");
    }

    const CString picture = CString(szPicture).TrimRight();
    // A size alone is enough for a block: width 0 without a picture name still writes one, since
    // -1 is the unset size.
    if (!picture.IsEmpty() || iPicWidth >= 0 || iPicHeight >= 0) {
        CString block;
        block.Format(u"%s %d %d %d %d\n", kImageTag, iPicWidth, iPicHeight, iCount, iOption2);
        WriteTextString(file, block);
        WriteLineField(file, WithoutLineEnd(picture));
    }

    const CString targetPicture = CString(szTargetPicture).TrimRight();
    if (!targetPicture.IsEmpty() || iTargetA >= 0 || iTargetB >= 0 || iTargetD >= 0 || iTargetC >= 0
        || iRowHeight >= 0) {
        CString block;
        // iTargetD comes before iTargetC, and ReadText scans them in that order; changing one side
        // alone would exchange the two targets.
        block.Format(u"%s %d %d %d %d %d\n", kTargetTag, iTargetA, iTargetB, iTargetD, iTargetC, iRowHeight);
        WriteTextString(file, block);
        WriteLineField(file, WithoutLineEnd(targetPicture));
    }
}

// Expects the header in line and leaves the next record's header there, unless the file ends
// first. Each stage starts with the line at which the one before it stopped, so a missing block
// fails its test and the line passes on to the next stage. The members of a missing block keep the
// values they had before the call.
int cTstQuest::ReadText(FILE* file, CString& line)
{
    // -1 stands for a header without a count, so a stored 0 is kept. A scale without a count gets
    // 6 points, a multiple list 5 rows.
    int count = -1;
    ScanRecordNumbers(line, u"%d %d %d %d", &iKind, &iOption, &iSpare, &count);
    if (iKind == TSTQ_SCALE)
        iCount = count > -1 ? count : kDefaultScalePoints;
    else if (iKind == TSTQ_LISTMULTI)
        iCount = count > -1 ? count : kDefaultListRows;

    int status = ReadTextLine(file, line);
    szText.Empty();
    while (status != RECORD_EOF && !IsAnyTag(line)) {
        szText += line;
        status = ReadTextLine(file, line);
    }

    if (status != RECORD_EOF && LineStartsWith(line, kText2Tag)) {
        status = ReadTextLine(file, line);
        szText2.Empty();
        while (status != RECORD_EOF && !IsRecordHeader(line) && !LineStartsWith(line, kImageTag)
               && !LineStartsWith(line, kTargetTag)) {
            // Lines get CR LF whatever ending the file had; the trim below takes the last one off
            // again.
            szText2 += WithoutLineEnd(line) + u"\r\n";
            status = ReadTextLine(file, line);
        }
        szText2.TrimRight();
    }

    if (status != RECORD_EOF && LineStartsWith(line, kImageTag)) {
        // Preset so that a tag line with fewer numbers gives -1 for the rest instead of older
        // values.
        iPicWidth = iPicHeight = iOption2 = -1;
        int picCount = -1;
        ScanRecordFields(line.GetString() + 6, u"%d %d %d %d", &iPicWidth, &iPicHeight, &picCount, &iOption2);
        // A scale with 7 on its header keeps 7 even if its picture line says 3, while a drag
        // question takes the 3.
        if (!CountOnHeader(iKind))
            iCount = picCount;
        status = ReadTextLine(file, line);
        szPicture.Empty();
        // A second-text tag met here would become part of the picture name, so that block has to
        // come first in the record.
        while (status != RECORD_EOF && !IsRecordHeader(line) && !LineStartsWith(line, kTargetTag)) {
            szPicture += WithoutLineEnd(line);
            status = ReadTextLine(file, line);
        }
    }

    // A repeated target block replaces the one before, so that the reader
    // always stops at the next record.
    while (status != RECORD_EOF && LineStartsWith(line, kTargetTag)) {
        // A target line with only four numbers gives a row height of 0, while a new question
        // without a target block keeps its -1.
        iRowHeight = 0;
        iTargetA = iTargetB = iTargetC = iTargetD = -1;
        ScanRecordFields(line.GetString() + 12, u"%d %d %d %d %d", &iTargetA, &iTargetB, &iTargetD, &iTargetC,
                         &iRowHeight);
        status = ReadTextLine(file, line);
        szTargetPicture.Empty();
        while (status != RECORD_EOF && !IsRecordHeader(line) && !LineStartsWith(line, kTargetTag)) {
            szTargetPicture += WithoutLineEnd(line);
            status = ReadTextLine(file, line);
        }
    }
    return status;
}

// A refused first step ends the pass before the second text is visited. The question text gets its
// step even when empty.
int cTstQuest::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    if (!RunTextPassStep(dlg, prefix + ResString(IDS_QUESTION_PASS), szText))
        return TEXTPASS_CANCELLED;
    if (!szText2.IsEmpty() && !RunTextPassStep(dlg, prefix + ResString(IDS_TEXT2), szText2))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cTstQuest::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cTstQuest::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}
