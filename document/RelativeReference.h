#pragma once
// A link written in an HTML page, read as a file beside the page or below
// its folder. Whatever could lead elsewhere is no such file: the pages an
// author brings in are outside input, and their links must never name a
// file outside the folder the page came from.

#include "platform/core/CString.h"

#include <optional>

// The reference as a path below the page's folder ('/' between levels, "."
// levels dropped, percent escapes decoded), or nothing when it is not one: a
// scheme ("https:", "data:", ...), "//" or "#" at the start, an absolute
// path, an empty or ".." level, a control character.
std::optional<CString> RelativeReference(const CString& value);
