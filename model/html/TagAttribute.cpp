/*
 * Looks for an attribute name in a lower-cased copy of a tag, passes over matches that are not a
 * whole name followed by '=', and returns the value's position rather than its text.
 */
#include "model/html/TagAttribute.h"

#include "platform/core/AsciiLower.h"

#include <string>

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }


} // namespace

TagAttributeValue FindTagAttribute(const CString& tag, const CString& attribute, UnclosedQuote unclosed)
{
    const std::u16string lower = AsciiLower(tag.str());
    const std::u16string name = AsciiLower(attribute.str());
    for (std::size_t at = lower.find(name); at != std::u16string::npos; at = lower.find(name, at + 1)) {
        // The blank before the name keeps src from matching inside data-src; the test for 0 guards
        // the index at - 1.
        if (at == 0 || !IsBlank(lower[at - 1]))
            continue;
        std::size_t i = at + name.size();
        while (i < lower.size() && IsBlank(lower[i]))
            ++i;
        if (i >= lower.size() || lower[i] != u'=')
            continue;
        ++i;
        while (i < lower.size() && IsBlank(lower[i]))
            ++i;
        if (i >= lower.size())
            return {};
        std::size_t end = i;
        if (lower[i] == u'"' || lower[i] == u'\'') {
            ++i;
            // i has just passed the opening quote, so lower[i - 1] is that quote, and the other
            // kind may stand inside the value.
            end = lower.find(lower[i - 1], i);
            if (end == std::u16string::npos) {
                if (unclosed == UnclosedQuote::NoValue)
                    return {};
                end = lower.size();
                if (lower.back() == u'>')
                    --end;
            }
        } else {
            while (end < lower.size() && !IsBlank(lower[end]) && lower[end] != u'>')
                ++end;
        }
        // For the text img src="a.gif", i is 9 and end is 14: start 9, length 5.
        return {static_cast<int>(i), static_cast<int>(end - i)};
    }
    return {};
}
