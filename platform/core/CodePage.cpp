#include "platform/core/CodePage.h"

#include "platform/core/ReplacementCharacter.h"

#include <iconv.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace {

// The ANSI code page as two lookup tables, filled once from iconv's own
// Windows-1252 converter. Every file the program reads or writes passes
// through these conversions, so a call must cost no more than a table walk:
// iconv itself is asked only while the tables are built.
class Cp1252Tables {
public:
    std::array<char16_t, 256> toWide{};
    // 0 marks a character the code page cannot hold (U+0000 itself is
    // handled before the table is consulted).
    std::array<unsigned char, 0x10000> toByte{};

    Cp1252Tables()
    {
        for (int b = 0; b < 256; ++b) {
            toWide[b] = static_cast<char16_t>(b);
        }
        iconv_t cd = iconv_open("UTF-16LE", "CP1252");
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            for (int b = 0x80; b < 256; ++b) {
                char in = static_cast<char>(b);
                unsigned char out[4] = {};
                char* inPtr = &in;
                char* outPtr = reinterpret_cast<char*>(out);
                std::size_t inLeft = 1;
                std::size_t outLeft = sizeof out;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                // The bytes the code page leaves undefined fail here and keep
                // their own code point, as Windows maps them.
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)
                    && outLeft == 2) {
                    toWide[b] = static_cast<char16_t>(out[0] | (out[1] << 8));
                }
            }
            iconv_close(cd);
        }
        for (int b = 1; b < 256; ++b) {
            toByte[toWide[b]] = static_cast<unsigned char>(b);
        }
    }
};

const Cp1252Tables& Tables()
{
    static const Cp1252Tables tables;
    return tables;
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

std::size_t WideToAnsi(std::u16string_view text, char* out)
{
    const auto& table = Tables().toByte;
    char* dst = out;
    const char16_t* src = text.data();
    const char16_t* end = src + text.size();
    while (src < end) {
        const char16_t u = *src++;
        if (u < 0x80) {
            *dst++ = static_cast<char>(u);
            continue;
        }
        // A surrogate pair is one character and so becomes one '?'.
        if (IsHighSurrogate(u) && src < end && IsLowSurrogate(*src)) {
            ++src;
            *dst++ = '?';
            continue;
        }
        const unsigned char b = table[u];
        *dst++ = b ? static_cast<char>(b) : '?';
    }
    return static_cast<std::size_t>(dst - out);
}

// Text is mostly ASCII, which both byte encodings share with UTF-16, so the
// decoders take sixteen bytes at a time while they are ASCII. WidenBlock
// widens a block of bytes into `out` whatever they are and tells which of
// them were not ASCII (bit i for byte i); the units of those are written over
// by the caller. The callers keep `out` no further along than `bytes`, so
// that a block always fits.
#if defined(__SSE2__)
constexpr std::size_t kWidenBlock = 16;

unsigned WidenBlock(const unsigned char* bytes, char16_t* out)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
    return static_cast<unsigned>(_mm_movemask_epi8(block));
}
#else
constexpr std::size_t kWidenBlock = 8;

unsigned WidenBlock(const unsigned char* bytes, char16_t* out)
{
    unsigned high = 0;
    for (std::size_t i = 0; i < kWidenBlock; ++i) {
        out[i] = bytes[i];
        high |= static_cast<unsigned>(bytes[i] >> 7) << i;
    }
    return high;
}
#endif

// Widens the ASCII bytes that start the input into `out`; returns their
// count. The last block is the last kWidenBlock bytes, overlapping blocks taken
// already, whose bytes were ASCII and come out the same.
std::size_t WidenAscii(const unsigned char* bytes, std::size_t size, char16_t* out)
{
    std::size_t i = 0;
    if (size < kWidenBlock) {
        for (; i < size && bytes[i] < 0x80; ++i) {
            out[i] = bytes[i];
        }
        return i;
    }
    for (; i + kWidenBlock <= size; i += kWidenBlock) {
        const unsigned high = WidenBlock(bytes + i, out + i);
        if (high != 0) {
            return i + static_cast<std::size_t>(std::countr_zero(high));
        }
    }
    if (i == size) {
        return size;
    }
    const std::size_t last = size - kWidenBlock;
    const unsigned high = WidenBlock(bytes + last, out + last) >> (i - last);
    return high != 0 ? i + static_cast<std::size_t>(std::countr_zero(high)) : size;
}

std::size_t AnsiToWide(std::string_view bytes, char16_t* out)
{
    const auto& table = Tables().toWide;
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        i += WidenAscii(src + i, size - i, out + i);
        for (; i < size && src[i] >= 0x80; ++i) {
            out[i] = table[src[i]];
        }
    }
    return size;
}

// A byte that is no part of valid UTF-8, carried in a path's text as a lone
// low surrogate: U+DC80..U+DCFF for the bytes 0x80..0xFF.
bool IsCarriedByte(char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; }

// The count of bytes WideToUtf8 gives for the text.
template <bool Bytes>
std::size_t Utf8Size(std::u16string_view text)
{
    const char16_t* begin = text.data();
    const char16_t* end = begin + text.size();
    std::size_t size = 0;
    for (const char16_t* p = begin; p < end; ++p) {
        const char16_t u = *p;
        if (u < 0x80) {
            size += 1;
        } else if (u < 0x800) {
            size += 2;
        } else if (IsHighSurrogate(u) && p + 1 < end && IsLowSurrogate(p[1])) {
            size += 4;
            ++p;
        } else if (Bytes && IsCarriedByte(u)) {
            size += 1;
        } else {
            size += 3;
        }
    }
    return size;
}

// With Bytes, a carried byte becomes that byte again.
template <bool Bytes>
std::size_t WideToUtf8(std::u16string_view text, char* out)
{
    const char16_t* begin = text.data();
    const char16_t* end = begin + text.size();
    auto* dst = reinterpret_cast<unsigned char*>(out);
    for (const char16_t* p = begin; p < end; ++p) {
        std::uint32_t c = *p;
        if (c < 0x80) {
            *dst++ = static_cast<unsigned char>(c);
            continue;
        }
        if (c < 0x800) {
            *dst++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *dst++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            continue;
        }
        if (IsHighSurrogate(static_cast<char16_t>(c)) && p + 1 < end && IsLowSurrogate(p[1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(p[1]) - 0xDC00);
            ++p;
            *dst++ = static_cast<unsigned char>(0xF0 | (c >> 18));
            *dst++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            *dst++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *dst++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
            continue;
        }
        if (Bytes && IsCarriedByte(static_cast<char16_t>(c))) {
            *dst++ = static_cast<unsigned char>(c & 0xFF);
            continue;
        }
        if (IsHighSurrogate(static_cast<char16_t>(c)) || IsLowSurrogate(static_cast<char16_t>(c))) {
            c = kReplacementCharacter;
        }
        *dst++ = static_cast<unsigned char>(0xE0 | (c >> 12));
        *dst++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        *dst++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    return static_cast<std::size_t>(reinterpret_cast<char*>(dst) - out);
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Every maximal ill-formed subpart becomes one U+FFFD, the count of
// replacements that Unicode recommends and browsers use: a truncated
// sequence costs one replacement and never swallows the byte after it.
// With Bytes, each byte of the subpart is carried instead (IsCarriedByte),
// so that the text gives the same bytes back.
template <bool Bytes>
std::size_t Utf8ToWide(std::string_view bytes, char16_t* out)
{
    const auto* src = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = src + bytes.size();
    char16_t* dst = out;
    while (src < end) {
        const std::size_t ascii = WidenAscii(src, static_cast<std::size_t>(end - src), dst);
        src += ascii;
        dst += ascii;
        if (src == end) {
            break;
        }
        const unsigned char b = *src;
        int trail = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        std::uint32_t c = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            trail = 1;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            trail = 2;
            c = b & 0x0F;
            if (b == 0xE0) {
                lo = 0xA0;
            } else if (b == 0xED) {
                hi = 0x9F;   // no encoded surrogates
            }
        } else if (b >= 0xF0 && b <= 0xF4) {
            trail = 3;
            c = b & 0x07;
            if (b == 0xF0) {
                lo = 0x90;
            } else if (b == 0xF4) {
                hi = 0x8F;   // nothing above U+10FFFF
            }
        } else {
            *dst++ = Bytes ? static_cast<char16_t>(0xDC00 | b) : kReplacementCharacter;
            ++src;
            continue;
        }
        const unsigned char* const start = src;
        ++src;
        bool ok = true;
        for (int i = 0; i < trail; ++i) {
            const unsigned char t = src < end ? *src : 0;
            const bool fits = src < end && (i == 0 ? (t >= lo && t <= hi) : IsContinuation(t));
            if (!fits) {
                ok = false;
                break;
            }
            c = (c << 6) | (t & 0x3F);
            ++src;
        }
        if (!ok) {
            if constexpr (Bytes) {
                for (const unsigned char* p = start; p < src; ++p) {
                    *dst++ = static_cast<char16_t>(0xDC00 | *p);
                }
            } else {
                *dst++ = kReplacementCharacter;
            }
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            *dst++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *dst++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            *dst++ = static_cast<char16_t>(c);
        }
    }
    return static_cast<std::size_t>(dst - out);
}

} // namespace

std::string WideToMultiByte(UINT codePage, std::u16string_view text)
{
    // The exact size costs one cheap pass; a worst-case buffer would cost
    // three times the memory, filled with zeros.
    std::string out(codePage == CP_UTF8         ? Utf8Size<false>(text)
                    : codePage == CP_UTF8_BYTES ? Utf8Size<true>(text)
                                                : text.size(),
                    '\0');
    // A surrogate pair is one '?' in the ANSI code page.
    out.resize(WideToMultiByte(codePage, text, out.data()));
    return out;
}

std::size_t WideToMultiByte(UINT codePage, std::u16string_view text, char* out)
{
    switch (codePage) {
    case CP_UTF8:
        return WideToUtf8<false>(text, out);
    case CP_UTF8_BYTES:
        return WideToUtf8<true>(text, out);
    default:
        return WideToAnsi(text, out);
    }
}

std::size_t MultiByteToWide(UINT codePage, std::string_view bytes, char16_t* out)
{
    switch (codePage) {
    case CP_UTF8:
        return Utf8ToWide<false>(bytes, out);
    case CP_UTF8_BYTES:
        return Utf8ToWide<true>(bytes, out);
    default:
        return AnsiToWide(bytes, out);
    }
}

CString MultiByteToWide(UINT codePage, std::string_view bytes)
{
    std::u16string out(bytes.size(), u'\0');
    out.resize(MultiByteToWide(codePage, bytes, out.data()));
    return CString(std::move(out));
}
