#pragma once
// Conversion between wide text and the byte encodings the program's files
// use: the "ANSI code page" (Windows-1252 here, whatever the user's locale)
// and UTF-8.

#include "platform/core/CString.h"

#include <cstddef>
#include <string>
#include <string_view>

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
// UTF-8 for the names a disk holds, which may be any bytes: each byte that
// is no part of valid UTF-8 is carried as the lone low surrogate U+DC80..
// U+DCFF on the way in and becomes that byte again on the way out, so that
// bytes -> text -> bytes gives the bytes back. Used through the path
// conversions of NativePath.h, not for the text of files.
constexpr UINT CP_UTF8_BYTES = 0x10000 + CP_UTF8;

// Wide text to bytes. With CP_ACP every character Windows-1252 cannot hold
// becomes '?'; with CP_UTF8 an unpaired surrogate becomes U+FFFD.
std::string WideToMultiByte(UINT codePage, std::u16string_view text);

// The same into `out`, which must have room for kMaxBytesPerUnit bytes per
// unit of the text. Returns the count of bytes written.
inline constexpr std::size_t kMaxBytesPerUnit = 3;
std::size_t WideToMultiByte(UINT codePage, std::u16string_view text, char* out);

// Bytes to wide text. With CP_UTF8 every invalid sequence becomes U+FFFD;
// with CP_ACP each byte maps to its Windows-1252 character (the five bytes
// that code page leaves undefined map to the same code points, as Windows does).
CString MultiByteToWide(UINT codePage, std::string_view bytes);

// The same into `out`, which must have room for bytes.size() units (no byte
// gives more than one unit, but for four-byte UTF-8 sequences, which give
// two). Returns the count of units written; units past it may have been
// written too.
std::size_t MultiByteToWide(UINT codePage, std::string_view bytes, char16_t* out);
