#pragma once
// What keeps a test question from being answered or passed as its author
// meant: the run warns of it once for each such question, and writes the
// page as it stands.

#include "platform/core/CString.h"

struct TestQuestionFacts;

// The gaps, as bits.
enum QuestionGap : unsigned {
    kGapNoText = 1,      // nothing but blanks and line ends in the question text
    kGapNoAnswers = 2,   // a kind that lists or places answers has none (both groups for pairing kinds)
    kGapNoKey = 4,       // a graded question whose scoring names no right answer
    kGapNoPicture = 8,   // a picture to click on without the picture
};

// The gaps of a question; `graded` is false in a survey, where no answer
// is right or wrong. A question scored as ungraded needs no key either.
unsigned QuestionGaps(const TestQuestionFacts& question, bool graded);

// The gaps as the warning names them, joined by ", ".
CString QuestionGapsText(unsigned gaps);
