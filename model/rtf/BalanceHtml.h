#pragma once
// The HTML that a switch from rich text to HTML writes, made well formed.
// The RTF filter writes a tag where a format starts or ends, so a bold run
// may start before the paragraph it lies in, and two runs may cross. Here
// the character tags that the rich text shows (b, i, u, s, strike, em, sub,
// sup, font) go inside the blocks it shows (p, center, ul, ol, li): a format
// that goes on past a block's end is closed there and opened again inside
// the next block that has text of it; one that crosses another is closed
// and opened again inside it; a format opens only where a character other
// than a blank shows it, so one with no such text goes. An item or a
// paragraph still open where the next one starts, a paragraph open where a
// list starts, and whatever is open at the end are closed, before the line
// end that follows them. An end tag with nothing open to end goes. Other
// tags, comments, text and the content of scripts and styles stay as
// written, but for a '<' that starts no tag (as the filter itself writes
// one), which is written "&lt;"; a text already in this form stays as it
// is.

#include "platform/core/CString.h"

CString BalanceHtml(const CString& html);
