#include "model/html/CollapseScriptBlankLines.h"

#include "platform/core/CStringSearch.h"

#include <string>
#include <string_view>

namespace {

constexpr std::u16string_view kOpen = u"<script";
constexpr std::u16string_view kClose = u"</script";

// A character as the tag names are compared: ASCII letters in either case,
// and the dotted capital I, which lower-cases to a plain "i".
char16_t Folded(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 0x20);
    return c == 0x130 ? u'i' : c;
}

// Whether `text` holds `tag` (lower case) at `at`, in any letter case.
bool TagAt(std::u16string_view text, std::size_t at, std::u16string_view tag)
{
    if (text.size() - at < tag.size())
        return false;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (Folded(text[at + i]) != tag[i])
            return false;
    }
    return true;
}

// The first "<script" of `text` in any letter case, or npos.
std::size_t FirstOpen(std::u16string_view text)
{
    // Texts hold many tags and seldom a script: '<' is looked for in blocks.
    for (std::size_t at = text_scan::FindUnit(text, u'<'); at != std::u16string_view::npos;
         at = text_scan::FindUnit(text, u'<', at + 1)) {
        if (TagAt(text, at, kOpen))
            return at;
    }
    return std::u16string_view::npos;
}

} // namespace

// One pass over the text from its first "<script". A blank line lies inside
// a script when the last "<script" before it is later than the last
// "</script" before it. Dropping a line feed never creates or removes a tag,
// so the tags seen so far in the original text decide every blank line,
// however many were dropped before it.
void CollapseScriptBlankLines(CString& text)
{
    const std::u16string& in = text.str();
    const std::size_t first = FirstOpen(in);
    if (first == std::u16string_view::npos)
        return;

    std::u16string out;
    out.reserve(in.size());
    out.append(in, 0, first);
    // Start index + 1 of the last opening and closing tag met (0: none).
    std::size_t lastOpen = 0;
    std::size_t lastClose = 0;
    for (std::size_t i = first; i < in.size(); ++i) {
        const char16_t ch = in[i];
        if (ch == u'<') {
            if (TagAt(in, i, kOpen))
                lastOpen = i + 1;
            else if (TagAt(in, i, kClose))
                lastClose = i + 1;
        }
        if (ch == u'\n' && !out.empty() && out.back() == u'\n' && lastOpen > lastClose)
            continue;
        out.push_back(ch);
    }
    text = CString(std::move(out));
}
