#pragma once
// The scans the text functions share: the first of a unit and the length of
// NUL-terminated text, eight units at a time where the machine can.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace text_scan {

// The index of the first `unit` in `text` at or after `from`, or npos.
// Searches, replaces and removals mostly find nothing or find it far apart,
// so the text is scanned eight units at a time where the machine can.
inline std::size_t FindUnit(std::u16string_view text, char16_t unit, std::size_t from = 0)
{
    const char16_t* data = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    for (; i + 8 <= size; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, wanted)));
        if (found != 0)
            return i + static_cast<std::size_t>(std::countr_zero(found)) / 2;
    }
#endif
    for (; i < size; ++i) {
        if (data[i] == unit)
            return i;
    }
    return std::u16string_view::npos;
}

#if defined(__SSE2__)
// The count of units before the terminating NUL, eight at a time. Whole
// aligned blocks are read, which never reach into another page, so the read
// may pass the NUL within its block: the address sanitizer is told so.
__attribute__((no_sanitize_address)) inline std::size_t UnitLength(const char16_t* text)
{
    const auto address = reinterpret_cast<std::uintptr_t>(text);
    if (address % alignof(char16_t) != 0)
        return std::char_traits<char16_t>::length(text);
    const auto* block = reinterpret_cast<const __m128i*>(address & ~std::uintptr_t{15});
    const __m128i zero = _mm_setzero_si128();
    // Bytes of the first block before the text are no match.
    auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_load_si128(block), zero)))
                 & (~0u << (address & 15));
    while (found == 0) {
        ++block;
        found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_load_si128(block), zero)));
    }
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(block) + static_cast<unsigned>(std::countr_zero(found));
    return (end - address) / sizeof(char16_t);
}
#else
inline std::size_t UnitLength(const char16_t* text)
{
    return std::char_traits<char16_t>::length(text);
}
#endif

} // namespace text_scan
