#pragma once
// The course-wide spelling pass: from a start element of the course list on,
// every element that carries text is handed to its own SpellCheck with one
// shared text-pass dialog and a numbering prefix that tells the user where
// the text stands ("2.3.Q.1 " is the first question of the quiz on page 3 of
// chapter 2). What is covered follows from the start element's kind and the
// range options; the back matter follows the course list.
//
// The find-and-replace pass takes the same walk through the elements' own
// EditText. Texts the spelling has no use for are searched too: the test
// colours (a test's own under its test question's number, the course's with
// the test settings), the test's jump targets, and head elements in the back
// matter when the glossary is covered; a head element of the course list is
// edited under no number.

#include "document/RangeOptions.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <functional>

class CObList;
class CTovrin1Doc;
class TextPassDlg;
class cElem;

// Which pass walks the course.
enum class TextPassKind { Spelling, FindReplace };

// Checks one element's texts under a prefix; TEXTPASS_DONE to go on,
// TEXTPASS_CANCELLED when the user ended the pass.
using SpellCheckStep = std::function<int(cElem* elem, const CString& prefix)>;

// Walks `course` from `start` (a position in it) and then `backMatter`,
// handing each element to be checked to `step`. TEXTPASS_CANCELLED when a
// step cancelled (the walk ends at once, the back matter too), else
// TEXTPASS_DONE.
int WalkSpelling(const CObList& course, const CObList& backMatter, POSITION start,
                 const RangeOptions& range, const SpellCheckStep& step,
                 TextPassKind kind = TextPassKind::Spelling);

// The two passes over a document take first what its open editors show. A
// pass that changed a text marks the course changed, has its shown editors
// show the course again and tells its views; one that changed nothing
// leaves the mark as it was.
//
// The pass over the document's lists with the elements' own SpellCheck and
// `dlg` for every text.
int SpellCheckCourse(CTovrin1Doc& doc, POSITION start, const RangeOptions& range, TextPassDlg* dlg);

// The find-and-replace pass over the document's lists with the elements' own
// EditText and `dlg` for every text.
int FindReplaceCourse(CTovrin1Doc& doc, POSITION start, const RangeOptions& range, TextPassDlg* dlg);
