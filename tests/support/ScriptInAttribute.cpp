/*
 * Undoes the layers around a script in the order a browser does: ScriptOfAttribute finds the
 * attribute, decodes its character references and then, for a script address, its percent escapes.
 * ReadScript splits the result into code shape and string contents. ScriptTextStaysString compares
 * two such readings, so a text that breaks out of its literal shows up as changed code.
 */
#include "support/ScriptInAttribute.h"

#include "platform/core/CString.h"

#include <algorithm>
#include <cwctype>

namespace {

// Gives -1 for anything but a hex digit, which the decoders use as their test for a malformed
// escape.
int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Code points above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives
// 0xD83D and 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t c)
{
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// The character references a page of ours may meet; others stay as written.
std::u16string DecodeReferences(const std::u16string& text)
{
    static const std::pair<const char16_t*, char16_t> kNamed[] = {
        {u"amp", u'&'}, {u"quot", u'"'}, {u"apos", u'\''}, {u"lt", u'<'}, {u"gt", u'>'}, {u"nbsp", u'\u00A0'},
    };
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        const std::size_t semi = text.find(u';', i);
        // Without a ';' within ten characters the '&' is plain text.
        if (semi == std::u16string::npos || semi - i > 10) {
            out += text[i];
            continue;
        }
        const std::u16string name = text.substr(i + 1, semi - i - 1);
        bool done = false;
        if (name.size() > 1 && name[0] == u'#') {
            const bool hex = name[1] == u'x' || name[1] == u'X';
            char32_t value = 0;
            // At least one digit must follow "#" or "#x". "&#39;" and "&#x27;" both come to 39,
            // the apostrophe.
            bool ok = name.size() > (hex ? 2u : 1u);
            for (std::size_t k = hex ? 2 : 1; ok && k < name.size(); ++k) {
                const int digit = HexValue(name[k]);
                ok = digit >= 0 && (hex || digit < 10);
                value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
            }
            if (ok) {
                AppendCodePoint(out, value);
                done = true;
            }
        } else {
            for (const auto& [entity, c] : kNamed)
                if (name == entity) {
                    out += c;
                    done = true;
                }
        }
        // Reading resumes behind the ';', so decoded text is not decoded again: "&amp;#39;" gives
        // "&#39;", not an apostrophe.
        if (done)
            i = semi;
        else
            out += text[i];
    }
    return out;
}

// Percent-decoding of an address: "%XX" as a UTF-8 byte.
std::u16string PercentDecode(const std::u16string& text)
{
    // Escapes stand for UTF-8 bytes, not characters, so the bytes are put together first: "%C3%A9"
    // is two bytes but one letter. A '%' without two hex digits stays.
    std::string bytes = CString(text.c_str()).ToUtf8();
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && i + 2 < bytes.size() && HexValue(static_cast<char16_t>(bytes[i + 1])) >= 0 &&
            HexValue(static_cast<char16_t>(bytes[i + 2])) >= 0) {
            out += static_cast<char>(HexValue(static_cast<char16_t>(bytes[i + 1])) * 16 +
                HexValue(static_cast<char16_t>(bytes[i + 2])));
            i += 2;
        } else {
            out += bytes[i];
        }
    }
    return CString::FromUtf8(out).GetString();
}

} // namespace

std::u16string ScriptOfAttribute(const std::u16string& markup, const std::u16string& name)
{
    // Lowering single units keeps the length, so positions found in this copy hold in markup, from
    // which the value is taken with its own case.
    std::u16string lower = markup;
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](char16_t c) { return c < 0x80 ? static_cast<char16_t>(std::towlower(c)) : c; });
    std::u16string wanted = name;
    std::transform(wanted.begin(), wanted.end(), wanted.begin(),
        [](char16_t c) { return c < 0x80 ? static_cast<char16_t>(std::towlower(c)) : c; });
    std::size_t at = 0;
    while ((at = lower.find(wanted, at)) != std::u16string::npos) {
        // White space before and '=' right behind are required, so the "href" in "data-href=" is
        // passed over.
        const bool starts = at > 0 && (lower[at - 1] == u' ' || lower[at - 1] == u'\t' || lower[at - 1] == u'\n');
        std::size_t k = at + wanted.size();
        if (!starts || k >= lower.size() || lower[k] != u'=') {
            ++at;
            continue;
        }
        ++k;
        const char16_t quote = markup[k];
        if (quote != u'"' && quote != u'\'')
            return std::u16string();
        const std::size_t end = markup.find(quote, k + 1);
        if (end == std::u16string::npos)
            return std::u16string();
        std::u16string value = DecodeReferences(markup.substr(k + 1, end - k - 1));
        const std::u16string scheme = u"javascript:";
        std::u16string head = value.substr(0, scheme.size());
        std::transform(head.begin(), head.end(), head.begin(),
            [](char16_t c) { return c < 0x80 ? static_cast<char16_t>(std::towlower(c)) : c; });
        // Only an address is percent-decoded; in an event attribute "%27" reaches the script as
        // three characters. The references must be decoded first, since they may spell part of the
        // scheme or of an escape.
        if (head == scheme && wanted == u"href")
            value = PercentDecode(value);
        return value;
    }
    return std::u16string();
}

// Each literal adds an empty pair of its quotes to the shape and its decoded contents to the
// strings: f('a\'b', "c") gives the shape f('', "") and the strings a'b and c. A literal left open
// runs to the end of the script.
ScriptReading ReadScript(const std::u16string& script)
{
    ScriptReading reading;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char16_t c = script[i];
        if (c != u'\'' && c != u'"') {
            reading.shape += c;
            continue;
        }
        reading.shape += c;
        reading.shape += c;
        std::u16string value;
        for (++i; i < script.size() && script[i] != c; ++i) {
            // A backslash that is the script's last character has nothing to escape and is kept.
            if (script[i] != u'\\' || i + 1 >= script.size()) {
                value += script[i];
                continue;
            }
            const char16_t e = script[++i];
            switch (e) {
            case u'n': value += u'\n'; break;
            case u'r': value += u'\r'; break;
            case u't': value += u'\t'; break;
            case u'x':
                if (i + 2 < script.size()) {
                    // For \x27 this is 2 * 16 + 7 = 39, the apostrophe, which is contents and does
                    // not end the literal.
                    value += static_cast<char16_t>(HexValue(script[i + 1]) * 16 + HexValue(script[i + 2]));
                    i += 2;
                }
                break;
            case u'u':
                if (i + 4 < script.size()) {
                    int v = 0;
                    for (int k = 1; k <= 4; ++k)
                        v = v * 16 + HexValue(script[i + k]);
                    value += static_cast<char16_t>(v);
                    i += 4;
                }
                break;
            // Any other escaped character stands for itself, which covers quotes, the backslash
            // and "\/".
            default: value += e; break;
            }
        }
        reading.strings.push_back(value);
    }
    return reading;
}

std::string ScriptTextStaysString(const std::u16string& withText, const std::u16string& withPlain,
    const std::u16string& text)
{
    const ScriptReading read = ReadScript(withText);
    const ScriptReading plain = ReadScript(withPlain);
    // The shapes come first: once the code differs, finding the text among the strings would prove
    // nothing.
    if (read.shape != plain.shape)
        return "the script's code changed: " + CString(read.shape.c_str()).ToUtf8() + " in place of " +
            CString(plain.shape.c_str()).ToUtf8();
    // The whole string must equal the text, so one cut short or still carrying an escape fails
    // although the shape is the same.
    if (std::find(read.strings.begin(), read.strings.end(), text) == read.strings.end())
        return "no string of " + CString(withText.c_str()).ToUtf8() + " holds the text whole";
    return std::string();
}
