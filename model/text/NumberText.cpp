/*
 * Formats a double or a float through one shared template, in fixed notation for finite values
 * below 1e15 in size and with "%g" otherwise.
 */
#include "model/text/NumberText.h"

#include <charconv>
#include <cmath>

namespace {

template <typename T>
CString ShortestText(T value)
{
    // NaN compares false with any bound, so only the finiteness test catches it; 1e15 itself
    // already gives "1e+15".
    if (!std::isfinite(value) || std::fabs(value) >= static_cast<T>(1e15)) {
        CString text;
        text.Format(u"%g", static_cast<double>(value));
        return text;
    }
    char buffer[64];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // "-0" would read as a minus sign the author never typed.
    const std::string text(buffer, written.ptr);
    return CString::FromUtf8(text == "-0" ? std::string("0") : text);
}

} // namespace

CString NumberText(double value) { return ShortestText(value); }

CString NumberText(float value) { return ShortestText(value); }
