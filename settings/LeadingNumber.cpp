/*
 * Parses a decimal integer from a limited prefix of a text; value is left untouched on failure.
 */
#include "settings/LeadingNumber.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

bool LeadingNumber(const CString& text, int maxChars, int& value)
{
    const std::string head = text.Left(maxChars).ToUtf8();
    const char* start = head.c_str();
    while (*start == ' ' || *start == '\t')
        ++start;
    char* end = nullptr;
    const long long read = std::strtoll(start, &end, 10);
    // No digits were consumed: "abc" fails, while "12abc" gives 12.
    if (end == start)
        return false;
    value = static_cast<int>(std::clamp<long long>(read, INT_MIN, INT_MAX));
    return true;
}
