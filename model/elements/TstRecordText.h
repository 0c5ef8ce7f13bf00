#pragma once
// Small text steps the test elements' records and plain texts share.

#include "platform/core/CString.h"

#include <initializer_list>

// True when `line` begins with `tag`, compared over the tag's length only.
bool LineStartsWith(const CString& line, const char16_t* tag);

// Appends a LF unless `text` is empty or already ends with one.
void EndLine(CString& text);

// Appends `line` and then a LF unless `line` already ends with one.
void AppendLine(CString& text, const CString& line);

// `text` with a blank put before every line that begins with one of `tags`,
// so that the line cannot be taken for a tag when the record is read.
CString GuardTagLines(const CString& text, std::initializer_list<const char16_t*> tags);
