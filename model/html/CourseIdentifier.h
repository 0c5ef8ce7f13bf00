#pragma once
// The test server and the results-reporting scripts know a course by an
// identifier made from its name; it names the course's files on the server
// and travels in the pages' addresses, so every dialog that makes or edits
// one applies the same rule.

#include "platform/core/CString.h"

// Lower case, at most the first 39 characters, and every punctuation
// character, blank, control character or character outside ASCII becomes
// '_': only a-z and 0-9 remain as they were.
CString CourseIdentifier(const CString& name);
