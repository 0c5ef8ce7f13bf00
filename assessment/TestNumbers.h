#pragma once
// The numbers of a test as the author types them: the time limit in
// minutes, the attempts allowed, the counts, and the question editor's
// sizes, weights and bounds. A text is read whole or not at all; what is
// not a number, or lies beyond what the test pages can honour, is refused
// or kept at the bound with a word, never turned into another number.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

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
// Tells the author that the box did not take what was typed (a text that
// is no count, or one the count cannot be) and what the count is now:
// `kept`, which stays as `before` was or becomes another. `most`, when not
// empty, says first how many the count holds at most.
void SayCountKept(const CString& typed, int before, int kept, const CString& most = CString());

// A whole number a box holds from `least` to `most`: digits, a '-' before a
// negative one, blanks around them. Past a bound the verdict says which and
// `value` holds that bound.
struct Whole {
    Verdict verdict = Verdict::Empty;
    int value = 0;
};
Whole ReadWhole(const CString& typed, int least, int most);
// The most pixels a picture's shown side, a rectangle's place or size on it
// and a list item's height can be.
inline constexpr int kMostPixels = 32767;
// A question's weight in the score: a survey's scored preference table may
// count against the score.
inline constexpr int kLeastWeight = -100;
inline constexpr int kMostWeight = 1000;

// A bound of a numeric answer: digits with at most one decimal point ('.'
// or ','), a '-' before a negative one. The page writes a bound with six
// decimals, so a bound has at most six after the point and fifteen figures
// in all (what a double holds exactly); more is NotANumber.
struct Bound {
    Verdict verdict = Verdict::Empty;
    double value = 0.0;
};
Bound ReadBound(const CString& typed);

// A whole number typed into the box labelled `label`, from `least` to
// `most`: nothing gives `empty`; a number past a bound is kept at the bound
// and a text that is no number keeps `kept` (shown as `keptText`), each with
// a word to the author. `typed` becomes what the box keeps.
int TakeWhole(CString& typed, UINT label, int least, int most, int empty, int kept, const CString& keptText);
// Tells the author that the box labelled `label` did not take `typed` (a
// whole number from `least` to `most`) and keeps `kept`, which the box
// shows again; an empty `kept` is said as the box staying empty.
void SayWholeKept(UINT label, const CString& typed, int least, int most, const CString& kept);
// A bound of a numeric answer typed into the box labelled `label`: taken
// into `value` when it is one; else `value` stays, with a word to the
// author, and `typed` becomes its text.
void TakeBound(CString& typed, UINT label, double& value);
// The bounds of a numeric answer, from the boxes labelled `lowLabel` and
// `highLabel`: a low bound above the high one, which no answer could meet,
// is swapped with it, with a word to the author.
void OrderBounds(double& low, double& high, UINT lowLabel, UINT highLabel);

} // namespace TestNumbers
