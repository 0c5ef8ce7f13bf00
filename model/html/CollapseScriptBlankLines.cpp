#include "model/html/CollapseScriptBlankLines.h"

#include <string>
#include <string_view>

namespace {

constexpr std::u16string_view kOpen = u"<script";
constexpr std::u16string_view kClose = u"</script";

} // namespace

// One pass over the text. A blank line lies inside a script when the last
// "<script" before it is later than the last "</script" before it. Dropping
// a line feed never creates or removes a tag, so the tags seen so far in the
// original text decide every blank line, however many were dropped before it.
void CollapseScriptBlankLines(CString& text)
{
    CString lower = text;
    lower.MakeLower();
    const std::u16string_view low(lower.str());
    if (low.find(kOpen) == std::u16string_view::npos)
        return;

    const std::u16string& in = text.str();
    std::u16string out;
    out.reserve(in.size());
    // Start index + 1 of the last opening and closing tag met (0: none).
    std::size_t lastOpen = 0;
    std::size_t lastClose = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t ch = in[i];
        if (ch == u'<') {
            const std::u16string_view rest = low.substr(i);
            if (rest.starts_with(kOpen))
                lastOpen = i + 1;
            else if (rest.starts_with(kClose))
                lastClose = i + 1;
        }
        if (ch == u'\n' && !out.empty() && out.back() == u'\n' && lastOpen > lastClose)
            continue;
        out.push_back(ch);
    }
    text = CString(std::move(out));
}
