/*
 * Turns typed texts into numbers with a verdict, and tells the author when a text was not taken as
 * it stood. ReadDecimal serves minutes and bounds; ReadWhole serves counts, through them attempts,
 * and the whole-number boxes. The Read functions show nothing and change nothing, while the Say
 * and Take functions and OrderBounds bring up message boxes. The Take functions also rewrite the
 * typed text to what the box keeps.
 */
#include "assessment/TestNumbers.h"

#include "assessment/NumberText.h"
#include "document/project/ProjectMessages.h"
#include "model/elements/cTstJump.h"
#include "model/text/NumberText.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/testeditor.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace TestNumbers {

namespace {

bool Digit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A trimmed text of digits with at most one decimal point ('.' or ',') and,
// where `sign`, a '-' before them; `figures` counts the digits from the
// first that is not 0, `places` those after the point.
struct Decimal {
    bool number = false;
    int figures = 0;
    int places = 0;
    double value = 0.0;
};

// Takes a copy of the text because the comma is replaced in it. "0,050" gives 2 figures (the 5 and
// the last 0), 3 places and the value 0.05. On an early return the counts may be partly filled, so
// callers test `number` first.
Decimal ReadDecimal(CString text, bool sign)
{
    Decimal read;
    const int start = sign && text.GetLength() > 0 && text[0] == u'-' ? 1 : 0;
    int points = 0;
    int digits = 0;
    for (int i = start; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (c == u'.' || c == u',') {
            ++points;
        } else if (Digit(c)) {
            ++digits;
            if (read.figures > 0 || c != u'0')
                ++read.figures;
            if (points > 0)
                ++read.places;
        } else {
            return read;
        }
    }
    // A text such as "-" or "," gets through the loop without a digit and is refused here.
    if (points > 1 || digits == 0)
        return read;
    text.Replace(u',', u'.');
    // The loop has already kept out exponents and words such as "inf", which %lf would otherwise
    // accept.
    read.number = ScanFormat(text.GetString(), u"%lf", &read.value) == 1;
    return read;
}

} // namespace

Minutes ReadMinutes(const CString& typed)
{
    CString text = typed;
    text.Trim();
    if (text.IsEmpty())
        return {};
    const Decimal read = ReadDecimal(text, false);
    if (!read.number)
        return {Verdict::NotANumber};
    const double value = read.value;
    if (value > cTstJump::kMostMinutes)
        return {Verdict::TooLarge, value};
    // Zero passes as a Number; only values between 0 and the least are too small, so 0.0005 is
    // refused and 0.001 is taken.
    if (value > 0.0 && value < kLeastMinutes)
        return {Verdict::TooSmall, value};
    return {Verdict::Number, value};
}

Count ReadCount(const CString& typed, int most)
{
    CString text = typed;
    text.Trim();
    // A count has no sign: "-1" is no count, not one below the least.
    if (text.Left(1) == u"-")
        return {Verdict::NotANumber};
    const Whole whole = ReadWhole(text, 0, most);
    return {whole.verdict, whole.value};
}

// The sign is split off and the digits are gathered as a magnitude, which is then compared with
// the bounds. Leading zeros do no harm: "007" reads as 7.
Whole ReadWhole(const CString& typed, int least, int most)
{
    CString text = typed;
    text.Trim();
    if (text.IsEmpty())
        return {};
    const bool negative = text[0] == u'-';
    const int start = negative ? 1 : 0;
    // A lone "-" has no digits and is no number.
    if (start == text.GetLength())
        return {Verdict::NotANumber};
    // The magnitude stops growing past the farther bound, so no length of
    // digits overflows it.
    const long long stop = std::max(std::llabs(least), std::llabs(most)) + 1;
    long long magnitude = 0;
    for (int i = start; i < text.GetLength(); ++i) {
        if (!Digit(text[i]))
            return {Verdict::NotANumber};
        // With bounds -100 and 1000 the magnitude stops at 1001: "99999" runs 9, 99, 999, 1001,
        // 1001 and ends as TooLarge with the value 1000. The loop still goes on to the end, so
        // "99999x" is NotANumber.
        magnitude = std::min<long long>(magnitude * 10 + (text[i] - u'0'), stop);
    }
    const long long value = negative ? -magnitude : magnitude;
    if (value > most)
        return {Verdict::TooLarge, most};
    if (value < least)
        return {Verdict::TooSmall, least};
    return {Verdict::Number, static_cast<int>(value)};
}

Bound ReadBound(const CString& typed)
{
    constexpr int kMostFigures = 15;
    constexpr int kMostPlaces = 6;
    CString text = typed;
    text.Trim();
    if (text.IsEmpty())
        return {};
    const Decimal read = ReadDecimal(text, true);
    // Places count even when they are zeros, so "1.0000000" is refused for its seven places, while
    // "0.000001" passes with one figure and six places.
    if (!read.number || read.figures > kMostFigures || read.places > kMostPlaces)
        return {Verdict::NotANumber};
    // "-0" is the bound 0.
    return {Verdict::Number, read.value == 0.0 ? 0.0 : read.value};
}

Attempts ReadAttempts(const CString& typed)
{
    // ReadCount accepts 0, so the lower limit of 1 is tested here. Any verdict but Number leaves
    // the value at its default of -1.
    const Count count = ReadCount(typed, kMostAttempts);
    if (count.verdict == Verdict::Number && count.value < 1)
        return {Verdict::TooSmall};
    if (count.verdict != Verdict::Number)
        return {count.verdict};
    return {Verdict::Number, count.value};
}

void SayCountKept(const CString& typed, int before, int kept, const CString& most)
{
    CString message;
    message.Format(LoadResString(kept == before ? IDS_COUNT_KEPT : IDS_COUNT_BECOMES).GetString(), QuotedStart(typed),
                   static_cast<long>(kept));
    if (!most.IsEmpty())
        message = most + u" " + message;
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

void SayWholeKept(UINT label, const CString& typed, int least, int most, const CString& kept)
{
    CString message;
    if (kept.IsEmpty())
        message.Format(LoadResString(IDS_WHOLE_KEPT_EMPTY).GetString(), LabelName(label), static_cast<long>(least),
                       static_cast<long>(most), QuotedStart(typed));
    else
        message.Format(LoadResString(IDS_WHOLE_KEPT).GetString(), LabelName(label), static_cast<long>(least),
                       static_cast<long>(most), QuotedStart(typed), kept);
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

// With most at 1000, "5000" shows the message, turns `typed` into "1000" and returns 1000; "abc"
// turns it into keptText and returns `kept`. An empty or valid text is left as typed.
int TakeWhole(CString& typed, UINT label, int least, int most, int empty, int kept, const CString& keptText)
{
    const Whole read = ReadWhole(typed, least, most);
    if (read.verdict == Verdict::Empty)
        return empty;
    if (read.verdict == Verdict::Number)
        return read.value;
    const bool bound = read.verdict != Verdict::NotANumber;
    const CString shown = bound ? Number(read.value) : keptText;
    // The message quotes the author's text, so it must come before `typed` is overwritten.
    SayWholeKept(label, typed, least, most, shown);
    typed = shown;
    return bound ? read.value : kept;
}

void TakeBound(CString& typed, UINT label, double& value)
{
    const Bound read = ReadBound(typed);
    // An empty box is not a Number either, so clearing it brings the old value back with a
    // message.
    if (read.verdict == Verdict::Number) {
        value = read.value;
        return;
    }
    const CString kept = NumberText(value);
    CString message;
    message.Format(LoadResString(IDS_BOUND_KEPT).GetString(), LabelName(label), QuotedStart(typed), kept);
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
    typed = kept;
}

void OrderBounds(double& low, double& high, UINT lowLabel, UINT highLabel)
{
    if (!(low > high))
        return;
    // The texts are made before the swap, so the message can name what each box held and what it
    // holds now: 9 and 3 are reported as 9, 3 and then 3, 9.
    const CString from = NumberText(low);
    const CString to = NumberText(high);
    std::swap(low, high);
    CString message;
    message.Format(LoadResString(IDS_BOUNDS_SWAPPED).GetString(), LabelName(lowLabel), from, LabelName(highLabel), to,
                   to, from);
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

} // namespace TestNumbers
