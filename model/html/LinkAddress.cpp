/*
 * Finds the scheme a browser would read from an address and replaces the whole address with "#"
 * when that scheme is one of three listed here. Character references are decoded in a single pass,
 * leading blanks are skipped, and the scheme is then collected up to its colon. The decoded copy
 * serves only this test: an address that passes is returned as typed.
 */
#include "model/html/LinkAddress.h"

#include <optional>
#include <string>
#include <string_view>

namespace {

// Kept in lower case because they are compared exactly with AddressScheme's lower-cased result.
constexpr std::u16string_view kRunningSchemes[] = {u"javascript", u"vbscript", u"data"};

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsSchemeCharacter(char16_t c)
{
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

int DigitValue(char16_t c, int base)
{
    int value = -1;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    // The base test rejects hex letters in a decimal reference: 'a' gives 10, which is not below
    // 10, so -1.
    return value < base ? value : -1;
}

// The character a reference between '&' and ';' stands for, when it can
// take part in a scheme: a numeric one, or a named one that gives the colon
// or a character the address parser drops.
std::optional<char16_t> Reference(std::u16string_view name)
{
    if (name == u"colon")
        return u':';
    if (name == u"Tab")
        return u'\t';
    if (name == u"NewLine")
        return u'\n';
    if (name.size() < 2 || name[0] != u'#')
        return std::nullopt;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const int base = hex ? 16 : 10;
    const std::u16string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
        return std::nullopt;
    long value = 0;
    for (const char16_t c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        // Anything past the character range is no letter of a scheme.
        value = value > 0x10FFFF ? value : value * base + digit;
    }
    // A value above 0xFFFF does not fit one char16_t. U+FFFD replaces it and, being no scheme
    // character, ends the scan in AddressScheme.
    return value <= 0xFFFF ? static_cast<char16_t>(value) : u'\uFFFD';
}

std::u16string WithReferencesDecoded(const std::u16string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == u'&') {
            const std::size_t end = text.find(u';', i + 1);
            if (end != std::u16string::npos) {
                if (const auto c = Reference(std::u16string_view(text).substr(i + 1, end - i - 1))) {
                    out += *c;
                    // Scanning resumes after the ';', so decoded text is not decoded again:
                    // "&#38;colon;" gives "&colon;", not ':'.
                    i = end + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

} // namespace

CString AddressScheme(const CString& address)
{
    const std::u16string text = WithReferencesDecoded(address.str());
    std::size_t i = 0;
    while (i < text.size() && text[i] <= u' ')
        ++i;
    std::u16string scheme;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c == u':')
            return CString(scheme).MakeLower();
        // A relative name such as "../a.htm" stops here at its first character.
        if (scheme.empty() ? !IsAsciiLetter(c) : !IsSchemeCharacter(c))
            return CString();
        scheme += c;
    }
    return CString();
}

CString SafeLinkAddress(const CString& address)
{
    const CString scheme = AddressScheme(address);
    for (const std::u16string_view running : kRunningSchemes)
        if (scheme.str() == running)
            return u"#";
    return address;
}
