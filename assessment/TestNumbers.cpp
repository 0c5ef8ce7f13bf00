#include "assessment/TestNumbers.h"

#include "model/elements/cTstJump.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/testeditor.h"

#include <algorithm>

namespace TestNumbers {

namespace {

bool Digit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

Minutes ReadMinutes(const CString& typed)
{
    CString text = typed;
    text.Trim();
    if (text.IsEmpty())
        return {};
    int points = 0;
    int digits = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (c == u'.' || c == u',')
            ++points;
        else if (Digit(c))
            ++digits;
        else
            return {Verdict::NotANumber};
    }
    if (points > 1 || digits == 0)
        return {Verdict::NotANumber};
    text.Replace(u',', u'.');
    double value = 0.0;
    ScanFormat(text.GetString(), u"%lf", &value);
    if (value > cTstJump::kMostMinutes)
        return {Verdict::TooLarge, value};
    if (value > 0.0 && value < kLeastMinutes)
        return {Verdict::TooSmall, value};
    return {Verdict::Number, value};
}

Count ReadCount(const CString& typed, int most)
{
    CString text = typed;
    text.Trim();
    if (text.IsEmpty())
        return {};
    long long value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (!Digit(text[i]))
            return {Verdict::NotANumber};
        value = std::min<long long>(value * 10 + (text[i] - u'0'), static_cast<long long>(most) + 1);
    }
    if (value > most)
        return {Verdict::TooLarge, most};
    return {Verdict::Number, static_cast<int>(value)};
}

Attempts ReadAttempts(const CString& typed)
{
    const Count count = ReadCount(typed, kMostAttempts);
    if (count.verdict == Verdict::Number && count.value < 1)
        return {Verdict::TooSmall};
    if (count.verdict != Verdict::Number)
        return {count.verdict};
    return {Verdict::Number, count.value};
}

void SayCountKept(const CString& typed, int kept)
{
    // A long text is shown by its start.
    CString shown = typed;
    shown.Trim();
    if (shown.GetLength() > 24)
        shown = shown.Left(24) + u"...";
    CString message;
    message.Format(LoadResString(IDS_COUNT_KEPT).GetString(), shown, static_cast<long>(kept));
    AfxMessageBox(message, MB_OK | MB_ICONWARNING);
}

} // namespace TestNumbers
