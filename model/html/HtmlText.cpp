#include "model/html/HtmlText.h"

#include "model/text/TextEncoding.h"

#include <span>

namespace {

constexpr int kLongestEntityName = 7;

bool StartsEntity(const CString& text, int amp)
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

struct Replacement {
    char16_t c;
    const char16_t* text;
};

// The references of a plain attribute value.
constexpr Replacement kMarkup[] = {{u'&', u"&amp;"}, {u'"', u"&quot;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}};
// A script string in an event handler: the browser decodes every reference
// before the script runs, so every '&' and both quotes are escaped.
constexpr Replacement kHandler[] = {
    {u'&', u"&amp;"}, {u'\'', u"&#39;"}, {u'"', u"&quot;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}};
// A script string in a "javascript:" address, which is percent-decoded too.
constexpr Replacement kAddress[] = {{u'&', u"&amp;"}, {u'\'', u"&#39;"}, {u'"', u"&quot;"},
                                    {u'<', u"&lt;"},  {u'>', u"&gt;"},   {u'%', u"%25"}};

// One attribute escape: the texts that stand for the characters it changes,
// whether an '&' that already starts a reference stays as it is, and whether
// control characters become "\xNN".
struct AttrRules {
    std::span<const Replacement> replacements;
    bool keepReferences;
    bool controlsAsHex;
};

constexpr AttrRules kAttrRules{kMarkup, true, false};
constexpr AttrRules kHandlerRules{kHandler, false, false};
constexpr AttrRules kAddressRules{kAddress, false, true};

constexpr char16_t kHex[] = u"0123456789ABCDEF";

CString EscapeAttr(const CString& text, const AttrRules& rules)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (c == u'&' && rules.keepReferences && StartsEntity(text, i)) {
            out += c;
            continue;
        }
        const Replacement* found = nullptr;
        for (const Replacement& replacement : rules.replacements)
            if (replacement.c == c)
                found = &replacement;
        if (found) {
            out += found->text;
        } else if (rules.controlsAsHex && (c < 0x20 || c == 0x7F)) {
            out += u"\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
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
    CString text;
    text.Format(u"#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

CString AttrEscape(const CString& text)
{
    return EscapeAttr(text, kAttrRules);
}

CString JsEscape(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        switch (c) {
        case u'\\':
            out += u"\\\\";
            break;
        case u'\'':
            out += u"\\'";
            break;
        case u'"':
            out += u"\\\"";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'<':
            out += text[i + 1] == u'/' || text[i + 1] == u'!' ? u"<\\" : u"<";
            break;
        case u'>':
            out += i >= 2 && text[i - 1] == u']' && text[i - 2] == u']' ? u"\\>" : u">";
            break;
        case u'\u2028':
            out += u"\\u2028";
            break;
        case u'\u2029':
            out += u"\\u2029";
            break;
        default:
            out += c;
            break;
        }
    }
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
