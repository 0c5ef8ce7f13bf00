#pragma once
// Two numbers of a test's scoring as the author types them: the time limit
// in minutes and the attempts allowed. A text is read whole or not at all;
// what is not a number, or lies beyond what the test pages can honour, is
// refused rather than turned into another number.

#include "platform/core/CString.h"

namespace TestNumbers {

enum class Verdict {
    Empty,       // nothing but blanks
    Number,      // `value` holds it
    NotANumber,  // letters, signs, exponents, more than one separator
    TooLarge,    // beyond the most
    TooSmall,    // below the least
};

struct Minutes {
    Verdict verdict = Verdict::Empty;
    double value = 0.0;
};
// Digits with at most one decimal point ('.' or ','), blanks around them;
// above cTstJump::kMostMinutes is TooLarge, above 0 and below the least
// TooSmall. Zero is a Number.
Minutes ReadMinutes(const CString& typed);
inline constexpr double kLeastMinutes = 0.001;

struct Attempts {
    Verdict verdict = Verdict::Empty;
    int value = -1;  // -1 for Empty: no limit
};
// Digits alone, blanks around them, from 1 (else TooSmall) to the most a
// test head holds.
Attempts ReadAttempts(const CString& typed);
inline constexpr int kMostAttempts = 2147483647;

// A count typed into a count box (answers, questions, rectangles, pairs):
// `value` holds it when the text is digits alone (blanks around them), or
// `most` for a number past it (TooLarge).
struct Count {
    Verdict verdict = Verdict::Empty;
    int value = 0;
};
Count ReadCount(const CString& typed, int most);
// Tells the author that the box did not take what was typed and shows the
// count it keeps: a text that is no count, or one the count cannot be.
void SayCountKept(const CString& typed, int kept);

} // namespace TestNumbers
