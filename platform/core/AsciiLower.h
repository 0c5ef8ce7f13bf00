#pragma once
// Lower case for the ASCII letters A to Z only, as markup names, attribute
// names and RTF words are compared; every other character stays as it is.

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
