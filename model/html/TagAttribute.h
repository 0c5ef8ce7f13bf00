#pragma once
// Where the value of an attribute stands in the text of one HTML tag, for
// passes that rewrite the files a page links.

#include "platform/core/CString.h"

// The value's characters, quotes excluded; start is -1 when there is none.
struct TagAttributeValue {
    int start = -1;
    int length = 0;
};

// What a quoted value whose closing quote is missing gives.
enum class UnclosedQuote {
    NoValue,       // nothing: the tag is left as it stands
    RunsToTagEnd,  // the rest of the tag, its closing '>' excluded
};

// The value of `attribute` in `tag`: the name, in any ASCII case, standing
// after a blank and followed by "=" (blanks allowed around it); a quoted value
// runs to its closing quote, a bare one to a blank or the tag's end.
TagAttributeValue FindTagAttribute(const CString& tag, const CString& attribute, UnclosedQuote unclosed);
