/*
 * Keeps the right answer of a test question, with its weight and grade-button caption, and moves
 * it between the archive, the text format, a plain-text listing and the text passes. BodyOf turns
 * the question kind into the shape of the record's body, and WriteText and ReadText both choose by
 * it, so that what one writes the other can take apart. The kind is stored in this record itself,
 * so reading needs no look at the question. An optional grade-button block follows the body and
 * ends it.
 */
#include "model/elements/cTstRight.h"

#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/ElemLabelIds.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/TstRecordText.h"
#include "model/elements/cTstQuest.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"

#include <cmath>

LXR_IMPLEMENT_SERIAL(cTstRight, cElem, ELEM_SCHEMA)

namespace {
constexpr UINT IDS_WEIGHT = 17500;
constexpr UINT IDS_SCORING_FIELD = 25275;
constexpr UINT IDS_GRADE_BUTTON = 25302;

constexpr const char16_t* kGradeBtnTag = u"*GRADEBTN";

// Marks a range line that gave no upper bound.
constexpr double kNoHighValue = -9999.99876;

// The shapes a body can take: nothing, one number, a number followed by text, one or two bounds,
// or a string of letters.
enum class Body { None, Index, NumberAndText, Range, Letters };

// Kinds not listed, among them the scale, the hotspot, the script and the applet, have no body:
// the writer adds nothing and the reader drops what it finds. A new kind with an answer has to be
// added here, or the text file will not carry it.
Body BodyOf(int kind)
{
    switch (kind) {
    case TSTQ_CHOICE:
    case TSTQ_TRUEFALSE:
    case TSTQ_PICCLICK:
    case TSTQ_LISTONE:
        return Body::Index;
    case TSTQ_TEXT:
        return Body::NumberAndText;
    case TSTQ_NUMBER:
        return Body::Range;
    case TSTQ_MULTISEL:
    case TSTQ_RANKING:
    case TSTQ_MATCHING:
    case TSTQ_DRAG:
    case TSTQ_LINES:
    case TSTQ_LISTMULTI:
        return Body::Letters;
    default:
        return Body::None;
    }
}

// The first body line of a text answer: the maximum length, one blank and
// the accepted answers. Blanks before the number are not part of either.
void SplitNumberAndText(CString line, int& number, CString& text)
{
    line.TrimLeft();
    int end = 0;
    if (line[end] == u'+' || line[end] == u'-')
        ++end;
    // Marks the place after a sign, so that a lone "-" does not count as a number.
    const int digits = end;
    while (line[end] >= u'0' && line[end] <= u'9')
        ++end;
    // Without a number the whole line is answer text, and number keeps the caller's value, which
    // is 0 when ReadText calls.
    if (end == digits) {
        text = line;
        return;
    }
    ScanRecordFields(line.GetString(), u"%ld", &number);
    // One blank is the separator: "20 Paris" gives 20 and "Paris", while a second blank would stay
    // at the front of the text.
    if (line[end] == u' ')
        ++end;
    text = line.Mid(end);
}
} // namespace

cTstRight::cTstRight()
{
    iType = TSTRIGHT;
    iSave = 1;
}

void cTstRight::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring())
        ar << iKind << iParam << iRight << dLow << dHigh << iWeight << szRight << szGradeBtn;
    else
        ar >> iKind >> iParam >> iRight >> dLow >> dHigh >> iWeight >> szRight >> szGradeBtn;
}

void cTstRight::GetPlainText(int, CString* out, CTovrin1Doc* doc)
{
    if (!out)
        return;
    CString& text = *out;
    const CString right = ResString(IDS_RIGHT_ANSWER);
    text.Format(u"%s: %ld\n", ResString(IDS_WEIGHT), iWeight);
    // Kinds 0 to 3 spell out their answer; the others show the weight and, if set, the caption.
    switch (iKind) {
    case TSTQ_CHOICE:
        // Index 0 shows as A, index 2 as C.
        text.AppendFormat(u" %s: %c\n", right, static_cast<char16_t>(u'A' + iRight));
        break;
    case TSTQ_TRUEFALSE:
        text.AppendFormat(u"  %s: %s\n", right,
            iRight == 0 ? RegText(doc, u"*false_txt", IDS_FALSE) : RegText(doc, u"*true_txt", IDS_TRUE));
        break;
    case TSTQ_TEXT:
        text.AppendFormat(u"  %s: %s\n", right, szRight);
        break;
    case TSTQ_NUMBER:
        // Exact comparison works for a single value, because ReadText copies dLow into dHigh when
        // the record gives one bound.
        if (dLow == dHigh)
            text.AppendFormat(u"  %s: %lf\n", right, dLow);
        else
            text.AppendFormat(u"  %s: %lf - %lf\n", right, dLow, dHigh);
        break;
    default:
        break;
    }
    if (!szGradeBtn.IsEmpty())
        AppendLine(text, ResString(IDS_GRADE_BUTTON) + u": " + szGradeBtn);
}

BOOL cTstRight::GetTextFields(cTextFieldArray& fields)
{
    // The entry names the field but carries an empty text, not the answer.
    fields.push_back({IDS_SCORING_FIELD, CString()});
    return TRUE;
}

void cTstRight::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    header.Format(u"*ELE %ld %ld %ld %ld\n", iType, iKind, iParam, iWeight);
    WriteTextString(file, header);

    // Lines after the first that start with '*' get a leading blank, so that
    // a text cannot end the body early.
    CString body;
    switch (BodyOf(iKind)) {
    case Body::Index:
        body.Format(u"%ld\n", iRight);
        WriteTextString(file, body);
        break;
    case Body::NumberAndText:
        // The number is written even when it is 0. Without it, an accepted answer of "42" would be
        // read back as the length; "0 42" gives 0 and "42".
        body.Format(u"%ld %s", iRight, szRight);
        WriteTextBlock(file, body, u"*");
        break;
    case Body::Range:
        // This format writes six decimals, so finer bounds are rounded here, though not in the
        // archive.
        body.Format(u"%lf %lf\n", dLow, dHigh);
        WriteTextString(file, body);
        break;
    case Body::Letters:
        if (szRight.IsEmpty())
            WriteTextString(file, u"\n");
        else
            WriteTextBlock(file, szRight, u"*");
        break;
    case Body::None:
        break;
    }

    // Trimmed on a copy. A blank caption writes no block, and ReadText then leaves szGradeBtn
    // empty, which stands for the course-wide caption.
    const CString gradeBtn = CString(szGradeBtn).Trim();
    if (!gradeBtn.IsEmpty()) {
        WriteTextString(file, CString(kGradeBtnTag) + u"\n");
        WriteLineField(file, gradeBtn);
    }
}

int cTstRight::ReadText(FILE* file, CString& line)
{
    // Cleared first so that a short header gives zeros: a missing weight becomes 0, not the 1 of a
    // new object.
    iKind = iParam = iWeight = 0;
    ScanRecordNumbers(line, u"%ld %ld %ld", &iKind, &iParam, &iWeight);

    iRight = 0;
    szRight.Empty();
    const Body body = BodyOf(iKind);
    double high = kNoHighValue;
    bool first = true;
    int status = ReadTextLine(file, line);
    while (!AtRecordEnd(status, line) && !LineStartsWith(line, kGradeBtnTag)) {
        switch (body) {
        case Body::Index:
            ScanRecordFields(line.GetString(), u"%ld", &iRight);
            break;
        case Body::NumberAndText:
            if (first) {
                SplitNumberAndText(WithoutLineEnd(line), iRight, szRight);
            } else {
                szRight += WithoutLineEnd(line);
            }
            break;
        case Body::Range:
            ScanFormat(line.GetString(), u"%lf %lf", &dLow, &high);
            // A bound that is no finite number is no bound: the range falls
            // back to its defaults.
            if (!std::isfinite(dLow))
                dLow = 0.0;
            if (!std::isfinite(high))
                high = kNoHighValue;
            // "5 10" gives the range 5 to 10; "5" alone leaves the marker in high, so the range is
            // 5 to 5.
            dHigh = high != kNoHighValue ? high : dLow;
            break;
        case Body::Letters:
            szRight += WithoutLineEnd(line);
            break;
        case Body::None:
            break;
        }
        // Cleared after whatever line came first, even a blank one, so the length is looked for on
        // that line alone.
        first = false;
        status = ReadTextLine(file, line);
    }

    szGradeBtn.Empty();
    if (status != RECORD_EOF && LineStartsWith(line, kGradeBtnTag)) {
        status = ReadTextLine(file, line);
        while (!AtRecordEnd(status, line)) {
            szGradeBtn += WithoutLineEnd(line);
            status = ReadTextLine(file, line);
        }
    }
    return status;
}

int cTstRight::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    // In the letter kinds szRight holds codes, not words, so only a typed text answer gets a step.
    // A cancel there also skips the caption.
    if (iKind == TSTQ_TEXT && !RunTextPassStep(dlg, prefix + ResString(IDS_ANSWER_PASS), szRight))
        return TEXTPASS_CANCELLED;
    if (!szGradeBtn.IsEmpty() && !RunTextPassStep(dlg, prefix + ResString(IDS_GRADE_BUTTON), szGradeBtn))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cTstRight::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cTstRight::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}
