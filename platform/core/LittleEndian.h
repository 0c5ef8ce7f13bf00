#pragma once
// The one reader of the little-endian numbers the file formats store (zip
// records, bitmaps, metafiles): the unsigned number of `length` bytes (1 to
// 8) at `bytes`, lowest byte first.

#include <cstddef>
#include <cstdint>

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
