#pragma once
// Plain text from an HTML fragment, optionally escaped for use in XML and in
// HTML attribute values.

#include "platform/core/CString.h"

// Empties *out and fills it with `text` without its tags. A '<' followed by a
// blank is ordinary text; a tag without its closing '>' is dropped together
// with the rest of the text.
//
// With `escape` non-zero the result is then escaped: an '&' that does not
// start an entity reference (one to seven characters, none of them white
// space, then ';') becomes "&amp;"; '<', '>', '\'' and '"' become "&lt;",
// "&gt;", "&apos;" and "&quot;"; and "&nbsp;" becomes a plain blank.
//
// Returns 0, or -1 when `text` is empty (then *out stays empty).
int StripTags(const CString& text, CString* out, int escape);

// `html` without its tags, unescaped: the text a page shows for a label.
CString PlainText(const CString& html);

// PlainText on one line: the line ends of `html` are dropped first.
CString PlainLine(const CString& html);

// Removes the tags from `text` itself, by the same rules: no copy is made,
// and none at all when the text holds no '<'.
void StripTagsInPlace(CString& text);
