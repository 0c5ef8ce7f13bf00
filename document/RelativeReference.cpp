/*
 * Refuses what the raw text already gives away, then decodes it and checks it level by level,
 * building the result only from levels that passed. One failed check gives nothing at all, not a
 * shortened path.
 */
#include "document/RelativeReference.h"

#include "document/CTovrin1Doc.h"

#include <string_view>

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// "https:", "data:", "mailto:", ...: letters, then letters, digits, '+', '-'
// or '.', then ':' before any '/'.
bool HasScheme(std::u16string_view value)
{
    if (value.empty() || !IsAsciiLetter(value[0]))
        return false;
    for (std::size_t i = 1; i < value.size(); ++i) {
        const char16_t c = value[i];
        // A single letter is enough, so a drive counts as a scheme and "C:/a.png" is refused.
        if (c == u':')
            return true;
        if (!IsAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return false;
}

} // namespace

std::optional<CString> RelativeReference(const CString& value)
{
    const std::u16string_view text = value.str();
    if (text.empty() || text[0] == u'#' || text.substr(0, 2) == u"//" || text.substr(0, 2) == u"\\\\" ||
        HasScheme(text))
        return std::nullopt;
    // Decoding comes before the level checks, so that "%2e%2e/a.png" is seen as "../a.png" and
    // refused.
    CString path = CTovrin1Doc::UnescapeUrl(value);
    path.Replace(u'\\', u'/');
    if (path.IsEmpty() || path[0] == u'/')
        return std::nullopt;
    CString relative;
    int start = 0;
    // With "<=" a trailing slash gets one more pass: "img/" yields "img", then an empty level,
    // which is refused.
    while (start <= path.GetLength()) {
        int end = path.Find(u'/', start);
        if (end < 0)
            end = path.GetLength();
        const CString level = path.Mid(start, end - start);
        if (level.IsEmpty() || level == u"..")
            return std::nullopt;
        for (int i = 0; i < level.GetLength(); ++i)
            if (level[i] < 0x20)
                return std::nullopt;
        if (level != u".")
            relative += (relative.IsEmpty() ? CString() : CString(u"/")) + level;
        start = end + 1;
    }
    if (relative.IsEmpty())
        return std::nullopt;
    return relative;
}
