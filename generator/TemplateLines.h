#pragma once
// A program-folder template read line by line for a writer that works on
// each line (replacing tokens, adding to the text it returns) before the
// line goes into the page.

#include "platform/core/CString.h"

#include <functional>
#include <string>

class TemplateReader;
class TemplateTokens;
class TokenText;

// Opens the reader's program folder + `name`. When it cannot be opened,
// returns false without calling `each`; the caller reports it in its own
// words. Otherwise calls `each` with every line in turn (ending in CR LF,
// the last one perhaps without) and, for an include line, with the whole
// included template instead; an included template that cannot be read is
// reported by the reader and handed over as an empty text.
bool ForEachTemplateLine(const TemplateReader& reader, const CString& name, const std::function<void(CString&)>& each);

// Appends the template, its tokens replaced line by line, to `out`; false,
// with nothing appended, when it cannot be opened. A template without
// include lines is searched for its tokens once a run while a
// TemplateCache is in force.
bool AppendTemplateText(const TemplateReader& reader, const CString& name, const TemplateTokens& tokens,
                        std::u16string& out);

// The template's whole text as the run's TemplateCache holds it, or null
// when no cache is in force or the cache does not join this template (one
// with include lines, one that cannot be read): a template without tokens
// to replace then goes out without a copy.
const TokenText* CachedTemplateText(const TemplateReader& reader, const CString& name);
