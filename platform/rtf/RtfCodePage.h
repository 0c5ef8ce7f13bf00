#pragma once
// Windows-1252, the code page of \'hh escapes in the RTF this program reads
// and writes: byte to UTF-16 and back. Kept here rather than through iconv
// because the reader and writer convert one character at a time.

#include <cstdint>

// The character of a byte. The five bytes the code page leaves undefined map
// to the same code points.
char16_t RtfByteToChar(std::uint8_t byte);

// The byte of a character, or -1 when the code page cannot hold it.
int RtfCharToByte(char16_t ch);
