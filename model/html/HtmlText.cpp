#include "model/html/HtmlText.h"

#include "model/text/TextEncoding.h"

#include <span>
#include <string>
#include <string_view>

namespace {

constexpr int kLongestEntityName = 7;

bool StartsKeptEntity(const CString& text, int amp)
{
    int i = amp + 1;
    while (i < text.GetLength() && i - amp - 1 <= kLongestEntityName) {
        const char16_t c = text[i];
        if (c == u';')
            return i > amp + 1;
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'&' || c == u'<' || c == u'"')
            return false;
        ++i;
    }
    return false;
}

struct CharReplacement {
    char16_t c;
    const char16_t* text;
};

// The references of a plain attribute value.
constexpr CharReplacement kMarkup[] = {{u'&', u"&amp;"}, {u'"', u"&quot;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}};
// A script string in an event handler: the browser decodes every reference
// before the script runs, so every '&' and both quotes are escaped.
constexpr CharReplacement kHandler[] = {
    {u'&', u"&amp;"}, {u'\'', u"&#39;"}, {u'"', u"&quot;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}};
// A script string in a "javascript:" address, which is percent-decoded too.
constexpr CharReplacement kAddress[] = {{u'&', u"&amp;"}, {u'\'', u"&#39;"}, {u'"', u"&quot;"},
                                    {u'<', u"&lt;"},  {u'>', u"&gt;"},   {u'%', u"%25"}};

// EscapeAttr lets every character above '>' (but DEL) through untested.
constexpr bool NoneAboveGreaterThan(std::span<const CharReplacement> replacements)
{
    for (const CharReplacement& replacement : replacements)
        if (replacement.c > u'>')
            return false;
    return true;
}
static_assert(NoneAboveGreaterThan(kMarkup) && NoneAboveGreaterThan(kHandler) && NoneAboveGreaterThan(kAddress));

// One attribute escape: the texts that stand for the characters it changes,
// whether an '&' that already starts a reference stays as it is, and whether
// control characters become "\xNN".
struct AttrRules {
    std::span<const CharReplacement> replacements;
    bool keepReferences;
    bool controlsAsHex;
};

constexpr AttrRules kAttrRules{kMarkup, true, false};
constexpr AttrRules kHandlerRules{kHandler, false, false};
constexpr AttrRules kAddressRules{kAddress, false, true};

constexpr char16_t kHex[] = u"0123456789ABCDEF";

CString EscapeAttr(const CString& text, const AttrRules& rules)
{
    const std::u16string_view in = text.str();
    const auto plain = [&rules](char16_t c) {
        // Every character an escape changes is a control, DEL or lies at
        // or below '>': letters go by at once.
        if (c > u'>' && c != 0x7F)
            return true;
        if (rules.controlsAsHex && (c < 0x20 || c == 0x7F))
            return false;
        for (const CharReplacement& replacement : rules.replacements)
            if (replacement.c == c)
                return false;
        return true;
    };
    CString out;
    std::u16string& put = out.str();
    put.reserve(in.size());
    // Runs of characters that stay as they are go across whole.
    std::size_t run = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (plain(c))
            continue;
        put.append(in.substr(run, i - run));
        run = i + 1;
        if (c == u'&' && rules.keepReferences && StartsKeptEntity(text, static_cast<int>(i))) {
            put += c;
            continue;
        }
        const CharReplacement* found = nullptr;
        for (const CharReplacement& replacement : rules.replacements)
            if (replacement.c == c)
                found = &replacement;
        if (found) {
            put += found->text;
        } else {
            put += u"\\x";
            put += kHex[c >> 4];
            put += kHex[c & 0xF];
        }
    }
    put.append(in.substr(run));
    return out;
}

} // namespace

void WriteHtmlText(FILE* file, const CString& text)
{
    if (file)
        WriteTextString(file, text);
}

CString HtmlColour(COLORREF colour)
{
    // "#rrggbb" in lower-case hex digits, red in the low byte.
    constexpr char16_t kDigits[] = u"0123456789abcdef";
    char16_t text[7] = {u'#'};
    for (int i = 0; i < 3; ++i) {
        const unsigned byte = (colour >> (8 * i)) & 0xFF;
        text[1 + 2 * i] = kDigits[byte >> 4];
        text[2 + 2 * i] = kDigits[byte & 0xF];
    }
    return CString(std::u16string_view(text, 7));
}

CString AttrEscape(const CString& text)
{
    return EscapeAttr(text, kAttrRules);
}

CString JsEscape(const CString& text)
{
    const std::u16string& in = text.str();
    CString out;
    std::u16string& put = out.str();
    put.reserve(in.size());
    // Runs of characters that stay as they are go across whole.
    std::size_t run = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        const char16_t* escaped = nullptr;
        switch (c) {
        case u'\\':
            escaped = u"\\\\";
            break;
        case u'\'':
            escaped = u"\\'";
            break;
        case u'"':
            escaped = u"\\\"";
            break;
        case u'\r':
            escaped = u"\\r";
            break;
        case u'\n':
            escaped = u"\\n";
            break;
        case u'<':
            if (in[i + 1] == u'/' || in[i + 1] == u'!')
                escaped = u"<\\";
            break;
        case u'>':
            if (i >= 2 && in[i - 1] == u']' && in[i - 2] == u']')
                escaped = u"\\>";
            break;
        case u'\u2028':
            escaped = u"\\u2028";
            break;
        case u'\u2029':
            escaped = u"\\u2029";
            break;
        default:
            break;
        }
        if (escaped == nullptr)
            continue;
        put.append(in, run, i - run);
        put += escaped;
        run = i + 1;
    }
    put.append(in, run);
    return out;
}

CString ScriptAttrEscape(const CString& text, ScriptAttrPlace place)
{
    return EscapeAttr(JsEscape(text), place == ScriptAttrPlace::Address ? kAddressRules : kHandlerRules);
}

CString UrlComponentEscape(const CString& text)
{
    CString out;
    auto putByte = [&out](unsigned byte) {
        out += u'%';
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    };
    for (int i = 0; i < text.GetLength(); ++i) {
        char32_t c = text[i];
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
            c == u'.' || c == u'_' || c == u'~') {
            out += static_cast<char16_t>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            putByte(static_cast<unsigned>(c));
        } else if (c < 0x800) {
            putByte(0xC0 | (c >> 6));
            putByte(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            putByte(0xE0 | (c >> 12));
            putByte(0x80 | ((c >> 6) & 0x3F));
            putByte(0x80 | (c & 0x3F));
        } else {
            putByte(0xF0 | (c >> 18));
            putByte(0x80 | ((c >> 12) & 0x3F));
            putByte(0x80 | ((c >> 6) & 0x3F));
            putByte(0x80 | (c & 0x3F));
        }
    }
    return out;
}
