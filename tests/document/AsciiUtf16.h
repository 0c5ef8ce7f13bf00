#pragma once
// ASCII text as the bytes of a UTF-16LE file with its byte-order mark.

#include <string>
#include <string_view>

inline std::string Utf16(std::string_view ascii)
{
    std::string out("\xFF\xFE", 2);
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}
