#pragma once
// The course as numbered plain text: one text per covered element, each with
// its heading (chapter, page, activity, question, answer numbers) and its
// line ends as CR LF. The same walk collects the covered elements, which is
// what the element clipboard copies.
//
// Where the walk starts decides what it covers: the course head covers what
// the range options say; a chapter, a page, an activity, a question or a
// back-matter head covers that part (and the following chapters or pages
// with bRangeOn). Numbered headings ("1.2.Q.3") are used only for a whole
// course in range mode 0 or 2.
//
// Starting at a test question of a survey sets its scoring rule's "not
// scored" number to 1, as the survey's pages treat it; the document is then
// marked modified.

#include "document/RangeOptions.h"
#include "platform/core/CObList.h"
#include "platform/core/CStringArray.h"

class CTovrin1Doc;

// `start` is a position in the course list (null: nothing is covered) or,
// for a back-matter start, in the back-matter list. Every covered element is
// appended to `covered` when given, also those whose text is empty.
CStringArray CourseToText(CTovrin1Doc& doc, POSITION start, const RangeOptions& range, CObList* covered);
