#pragma once
// Lower case for the ASCII letters A to Z only, as markup names, attribute
// names, RTF words and scanned numbers are compared; every other character
// (or byte) stays as it is, whatever the locale.

#include <string>

inline char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
}

inline std::u16string AsciiLower(std::u16string text)
{
    for (char16_t& c : text)
        c = AsciiLower(c);
    return text;
}

inline std::string AsciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 0x20);
    return text;
}
