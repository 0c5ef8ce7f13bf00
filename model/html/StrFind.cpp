/*
 * Wraps the standard string's find and rfind, answering the special cases first and turning npos
 * into -1.
 */
#include "model/html/StrFind.h"

#include <string>

int StrFindFrom(const CString& text, const CString& pattern, int start)
{
    if (text.IsEmpty() || pattern.IsEmpty() || start >= text.GetLength())
        return -1;
    const std::size_t from = start < 0 ? 0 : static_cast<std::size_t>(start);
    const std::size_t n = text.str().find(pattern.str(), from);
    return n == std::u16string::npos ? -1 : static_cast<int>(n);
}

int StrFindBackFrom(const CString& text, const CString& pattern, int start)
{
    if (text.IsEmpty() || pattern.IsEmpty() || start <= 0)
        return -1;
    // A start past the end needs no clamping: rfind begins at the last position where the pattern
    // fits.
    const std::size_t n = text.str().rfind(pattern.str(), static_cast<std::size_t>(start));
    return n == std::u16string::npos ? -1 : static_cast<int>(n);
}
