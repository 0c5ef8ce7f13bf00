/*
 * Turns HTML fragments into plain text in one forward pass over the string, with a second pass
 * that escapes the result on request. The public functions share the same tag removal and differ
 * in what surrounds it: a copy, a copy without line ends, or the caller's own string. Escaping
 * builds a new string, since it can lengthen the text.
 */
#include "model/text/StripTags.h"

#include <string>
#include <string_view>

namespace {

// White space by Unicode's definition, so that the result does not depend on
// the process locale.
bool IsWideSpace(char16_t ch)
{
    switch (ch) {
    case 0x0009: case 0x000A: case 0x000B: case 0x000C: case 0x000D:
    case 0x0020: case 0x0085: case 0x00A0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return ch >= 0x2000 && ch <= 0x200A;
    }
}

// Removes the tags of `text` in place: what is kept only ever moves towards
// the front.
void RemoveTags(std::u16string& text)
{
    std::size_t pos = text.find(u'<');
    if (pos == std::u16string::npos) {
        return;
    }
    // Text before the first '<' is already in place. From here `pos` reads and `kept` writes, and
    // `kept` never passes `pos`.
    std::size_t kept = pos;
    const auto keep = [&](std::size_t from, std::size_t count) {
        // Source and target may overlap, which move allows and copy does not.
        std::char_traits<char16_t>::move(text.data() + kept, text.data() + from, count);
        kept += count;
    };
    while (pos < text.size()) {
        const std::size_t open = text.find(u'<', pos);
        if (open == std::u16string::npos) {
            keep(pos, text.size() - pos);
            break;
        }
        // In "a < b<i>c" the first '<' is kept and the search resumes after it; "<i>" is then
        // skipped, leaving "a < bc".
        if (open + 1 < text.size() && text[open + 1] == u' ') {
            keep(pos, open + 1 - pos);
            pos = open + 1;
            continue;
        }
        keep(pos, open - pos);
        const std::size_t close = text.find(u'>', open);
        if (close == std::u16string::npos) {
            break;
        }
        pos = close + 1;
    }
    text.resize(kept);
}

// Whether the '&' at `amp` starts an entity reference: a ';' after one to
// seven characters, none of them white space.
bool StartsEntityReference(std::u16string_view text, std::size_t amp)
{
    constexpr std::size_t kLongestName = 7;
    // `n` counts the characters before the ';', so "&;" fails at 0 and a ';' after seven
    // characters is still found at 7.
    for (std::size_t n = 0; n <= kLongestName && amp + 1 + n < text.size(); ++n) {
        const char16_t ch = text[amp + 1 + n];
        if (ch == u';') {
            return n >= 1;
        }
        if (IsWideSpace(ch)) {
            return false;
        }
    }
    return false;
}

std::u16string Escape(std::u16string_view text)
{
    constexpr std::u16string_view kNbsp = u"&nbsp;";
    std::u16string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        switch (ch) {
        case u'&':
            // Tested before the general case, which would take "&nbsp;" for an entity reference
            // and keep it as it stands.
            if (text.substr(i, kNbsp.size()) == kNbsp) {
                out.push_back(u' ');
                // The loop's own increment steps over the last character.
                i += kNbsp.size() - 1;
            } else {
                out.append(StartsEntityReference(text, i) ? u"&" : u"&amp;");
            }
            break;
        case u'<':
            out.append(u"&lt;");
            break;
        case u'>':
            out.append(u"&gt;");
            break;
        case u'\'':
            out.append(u"&apos;");
            break;
        case u'"':
            out.append(u"&quot;");
            break;
        default:
            out.push_back(ch);
            break;
        }
    }
    return out;
}

}  // namespace

int StripTags(const CString& text, CString* out, int escape)
{
    // `out` must not be `text` itself: emptying it here would empty the input too.
    out->Empty();
    if (text.IsEmpty()) {
        return -1;
    }
    std::u16string plain = text.str();
    RemoveTags(plain);
    // Escaping has to follow tag removal, as it turns every '<' into "&lt;" and would leave no tag
    // to find.
    if (escape != 0 && !plain.empty()) {
        plain = Escape(plain);
    }
    *out = CString(std::move(plain));
    return 0;
}

CString PlainText(const CString& html)
{
    CString text;
    // The result can be ignored: for empty input `text` simply stays empty.
    StripTags(html, &text, 0);
    return text;
}

CString PlainLine(const CString& html)
{
    CString text = html;
    // No blank takes the place of a line end, so "one\ntwo" becomes "onetwo".
    text.Remove(u'\r');
    text.Remove(u'\n');
    return PlainText(text);
}

void StripTagsInPlace(CString& text)
{
    RemoveTags(text.str());
}
