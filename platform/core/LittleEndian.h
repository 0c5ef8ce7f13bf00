#pragma once
// The one reader of the little-endian numbers the file formats store (zip
// records, bitmaps, metafiles, UTF-16LE texts): the unsigned number of
// `length` bytes (1 to 8) at `bytes`, lowest byte first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr std::uint64_t LittleEndian(const std::uint8_t* bytes, int length)
{
    std::uint64_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// The same number at `at` of a block of `size` bytes; 0 where the block
// ends before the number does.
constexpr std::uint64_t LittleEndianAt(const std::uint8_t* block, std::size_t size, std::size_t at, int length)
{
    const auto count = static_cast<std::size_t>(length);
    return at > size || size - at < count ? 0 : LittleEndian(block + at, length);
}

// The 16-bit units of UTF-16LE bytes from `at` on, as they stand; an odd
// last byte is no unit and is left out, and so is everything when `at` is
// past the end.
inline std::u16string LittleEndianUnits(std::string_view bytes, std::size_t at = 0)
{
    const auto* block = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t units = at > bytes.size() ? 0 : (bytes.size() - at) / 2;
    std::u16string text(units, u'\0');
    for (std::size_t i = 0; i < units; ++i)
        text[i] = static_cast<char16_t>(LittleEndianAt(block, bytes.size(), at + 2 * i, 2));
    return text;
}
