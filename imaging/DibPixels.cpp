/*
 * Turns a packed bitmap into rows of red, green and blue bytes. Open checks the format, fills a
 * 256-entry colour table, sets the channel masks and locates the pixel bits; run-length data is
 * unpacked there and then into m_indexes. ReadRow afterwards serves one row at a time, from
 * m_indexes when it is filled and otherwise straight from the caller's block. Open must have
 * returned true before ReadRow is called, because a failed Open leaves the members partly updated.
 */
#include "imaging/DibPixels.h"

#include "imaging/DibCompression.h"
#include "platform/core/LittleEndian.h"

#include <bit>
#include <limits>
#include <new>

// Finds the lowest run of set bits: 0x7C00 gives shift 10 and bits 5. A zero mask keeps bits at 0,
// which Channel turns into 0.
DibPixels::Mask DibPixels::MakeMask(DWORD mask)
{
    Mask m;
    m.mask = mask;
    if (mask != 0) {
        m.shift = std::countr_zero(mask);
        m.bits = std::countr_one(mask >> m.shift);
    }
    return m;
}

BYTE DibPixels::Channel(DWORD pixel, const Mask& mask)
{
    if (mask.bits == 0) {
        return 0;
    }
    const DWORD value = (pixel & mask.mask) >> mask.shift;
    // Wide channels keep their top 8 bits. Narrow ones are scaled so that the largest value
    // becomes 255: with 5 bits, 31 gives 255 and 16 gives 16 * 255 / 31 = 131.
    if (mask.bits >= 8) {
        return static_cast<BYTE>(value >> (mask.bits - 8));
    }
    const DWORD top = (1u << mask.bits) - 1;
    return static_cast<BYTE>((value & top) * 255 / top);
}

bool DibPixels::Open(const DibBlock& dib)
{
    m_dib = &dib;
    // ReadRow picks its source by whether m_indexes is empty, so indexes from an earlier bitmap
    // must go.
    m_indexes.clear();
    const LONG width = DibWidth(dib);
    const LONG height = DibHeight(dib);
    // The smallest 32-bit height is refused because its negation below would not fit in an int.
    if (width <= 0 || height == 0 || height == std::numeric_limits<std::int32_t>::min()) {
        return false;
    }
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height < 0 ? -height : height);
    m_topDown = height < 0;
    m_bitCount = DibBitCount(dib);
    const DWORD compression = DibCompression(dib);
    const bool info = DibIsInfoHeader(dib);

    const bool formatKnown =
        info ? (compression == kRgb && (m_bitCount == 1 || m_bitCount == 4 || m_bitCount == 8 || m_bitCount == 16 ||
                                        m_bitCount == 24 || m_bitCount == 32)) ||
                   (compression == kRle8 && m_bitCount == 8 && !m_topDown) ||
                   (compression == kRle4 && m_bitCount == 4 && !m_topDown) ||
                   ((compression == kBitFields || compression == kAlphaBitFields) &&
                    (m_bitCount == 16 || m_bitCount == 32))
             : (m_bitCount == 1 || m_bitCount == 4 || m_bitCount == 8 || m_bitCount == 24);
    if (!formatKnown) {
        return false;
    }

    std::vector<COLORREF> palette;
    DibCreatePalette(dib, palette);
    // Filling all 256 entries, black past the palette's end, lets ReadRow look up any index of up
    // to 8 bits without a check.
    for (std::size_t i = 0; i < 256; ++i) {
        const COLORREF c = i < palette.size() ? palette[i] : 0;
        m_table[i][0] = GetRValue(c);
        m_table[i][1] = GetGValue(c);
        m_table[i][2] = GetBValue(c);
    }

    if (compression == kBitFields || compression == kAlphaBitFields) {
        // Inside a longer header, or right after a 40-byte one.
        const std::size_t at = 40;
        // Only red, green and blue are read; an alpha mask has no use in three-byte rows.
        for (int i = 0; i < 3; ++i) {
            m_masks[i] = MakeMask(static_cast<DWORD>(LittleEndianAt(dib.data(), dib.size(), at + static_cast<std::size_t>(i) * 4, 4)));
        }
    } else if (m_bitCount == 16) {
        m_masks[0] = MakeMask(0x7C00);
        m_masks[1] = MakeMask(0x03E0);
        m_masks[2] = MakeMask(0x001F);
    } else if (m_bitCount == 32) {
        m_masks[0] = MakeMask(0xFF0000);
        m_masks[1] = MakeMask(0x00FF00);
        m_masks[2] = MakeMask(0x0000FF);
    }

    m_bits = DibFindBits(dib);
    if (m_bits > dib.size()) {
        return false;
    }
    if (compression == kRle8 || compression == kRle4) {
        return DecodeRunLength(dib, m_bits, compression == kRle4);
    }
    // Stored rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4
    // gives 12 bytes.
    m_stride = (static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_bitCount) + 31) / 32 * 4;
    const std::size_t available = dib.size() - m_bits;
    // Dividing the available bytes avoids a product of height and stride that could overflow.
    return m_stride != 0 && static_cast<std::size_t>(m_height) <= available / m_stride;
}

void DibPixels::PutIndex(int x, int y, BYTE index)
{
    // Runs and moves can carry the position outside the picture; such pixels are dropped here, not
    // wrapped into the next row.
    if (x >= 0 && x < m_width && y >= 0 && y < m_height) {
        // y counts from the bottom in the run-length data.
        m_indexes[static_cast<std::size_t>(m_height - 1 - y) * static_cast<std::size_t>(m_width) +
                  static_cast<std::size_t>(x)] = index;
    }
}

bool DibPixels::DecodeRunLength(const DibBlock& dib, std::size_t bits, bool fourBit)
{
    const std::size_t pixels = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    // Dividing back detects a product that wrapped in std::size_t.
    if (pixels / static_cast<std::size_t>(m_height) != static_cast<std::size_t>(m_width)) {
        return false;
    }
    try {
        // Pixels that the data skips with moves or early line ends keep index 0.
        m_indexes.assign(pixels, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::size_t at = bits;
    const std::size_t end = dib.size();
    int x = 0;
    int y = 0;
    while (at + 2 <= end) {
        const int count = dib[at];
        const int value = dib[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                // A 4-bit run alternates two indexes, high half first: count 3 with value 0x12
                // gives 1, 2, 1.
                const BYTE index = fourBit ? static_cast<BYTE>(i % 2 == 0 ? value >> 4 : value & 0x0F)
                                           : static_cast<BYTE>(value);
                PutIndex(x++, y, index);
            }
            continue;
        }
        switch (value) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap
            return true;
        case 2: // move right and up
            if (at + 2 > end) {
                return false;
            }
            x += dib[at];
            y += dib[at + 1];
            at += 2;
            break;
        default: { // a literal run, padded to a 16-bit boundary
            // Five 4-bit pixels take (5 + 1) / 2 = 3 bytes, and the odd length makes the position
            // advance by 4.
            const std::size_t bytes = fourBit ? (static_cast<std::size_t>(value) + 1) / 2 : static_cast<std::size_t>(value);
            if (at + bytes > end) {
                return false;
            }
            for (int i = 0; i < value; ++i) {
                const BYTE b = dib[at + (fourBit ? static_cast<std::size_t>(i) / 2 : static_cast<std::size_t>(i))];
                PutIndex(x++, y, fourBit ? static_cast<BYTE>(i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
            }
            at += bytes + (bytes & 1);
            break;
        }
        }
        // y equals m_height after the last row's end-of-line, when the end-of-bitmap mark may
        // still follow. Beyond that nothing more can be stored, since y only grows, so decoding
        // stops and counts as complete.
        if (y > m_height) {
            return true;
        }
    }
    // The data ended before its end-of-bitmap mark: cut short.
    return false;
}

// Needs y from 0 to Height() - 1 and room for Width() * 3 bytes; neither is checked.
void DibPixels::ReadRow(int y, BYTE* rgb) const
{
    if (!m_indexes.empty()) {
        const BYTE* in = m_indexes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
        for (int x = 0; x < m_width; ++x, rgb += 3) {
            const BYTE* c = m_table[in[x]];
            rgb[0] = c[0];
            rgb[1] = c[1];
            rgb[2] = c[2];
        }
        return;
    }
    const int stored = m_topDown ? y : m_height - 1 - y;
    const BYTE* in = m_dib->data() + m_bits + static_cast<std::size_t>(stored) * m_stride;
    switch (m_bitCount) {
    case 1:
    case 4:
    case 8: {
        const int perByte = 8 / m_bitCount;
        const int top = (1 << m_bitCount) - 1;
        for (int x = 0; x < m_width; ++x, rgb += 3) {
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0.
            const int shift = 8 - m_bitCount * (x % perByte + 1);
            const BYTE* c = m_table[(in[x / perByte] >> shift) & top];
            rgb[0] = c[0];
            rgb[1] = c[1];
            rgb[2] = c[2];
        }
        break;
    }
    case 24:
        for (int x = 0; x < m_width; ++x, rgb += 3, in += 3) {
            rgb[0] = in[2];
            rgb[1] = in[1];
            rgb[2] = in[0];
        }
        break;
    default: {
        const int bytes = m_bitCount / 8;
        for (int x = 0; x < m_width; ++x, rgb += 3, in += bytes) {
            const auto pixel = static_cast<DWORD>(LittleEndian(in, bytes));
            rgb[0] = Channel(pixel, m_masks[0]);
            rgb[1] = Channel(pixel, m_masks[1]);
            rgb[2] = Channel(pixel, m_masks[2]);
        }
        break;
    }
    }
}
