#pragma once
// What the activity elements (quizzes, tell-me-more, try-this, step-by-step
// and drill-down) share: how their HTML texts become page markup and how
// their one-line texts are kept on one line in a record.

#include "platform/core/CString.h"

// An element text as a page shows it: CR removed, blank lines inside scripts
// collapsed, then every remaining blank line ("\n\n") replaced by
// `paragraphBreak`.
CString ParagraphText(const CString& text, const char16_t* paragraphBreak);

// A one-line text as its record line holds it. A line break inside it would
// push the rest into the next field of the record, so CR is dropped and LF
// becomes a blank.
CString OneLineField(const CString& text);
