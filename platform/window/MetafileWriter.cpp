/*
 * Builds metafiles in memory that hold one bitmap, byte by byte and little-endian. Both writers
 * first turn the bitmap into the same packed device-independent bitmap through Dib, and an empty
 * result from it makes them return empty too. They then work out every record size before writing,
 * because the headers state totals for bytes that come later. A change to the fields of a record
 * therefore has to be matched in the size sums above it.
 */
#include "platform/window/MetafileWriter.h"

#include "platform/window/MetafileRecords.h"

#include <cstdint>
#include <string_view>

namespace {

constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrStretchDibits = 81;
constexpr std::uint32_t kEmrEof = 14;
constexpr std::size_t kEmfHeaderSize = 108;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::u16string_view kDescription = u"A file created by Norvale";

// Writes the low 16 bits, low byte first, and drops the rest without a check. Callers keep larger
// values out beforehand: 0x0F43 becomes the bytes 43 0F.
void Put16(std::vector<BYTE>& out, std::uint32_t v)
{
    out.push_back(static_cast<BYTE>(v));
    out.push_back(static_cast<BYTE>(v >> 8));
}

void Put32(std::vector<BYTE>& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The bitmap as a 24-bit bottom-up device-independent bitmap: its
// 40-byte header, then the rows.
std::vector<BYTE> Dib(const CBitmap& bitmap)
{
    BITMAP info;
    // Asking for both sizes to be positive keeps the casts to unsigned below from turning a
    // negative size into a huge one.
    if (!bitmap.IsValid() || !bitmap.GetBitmap(&info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return {};
    const std::size_t w = static_cast<std::size_t>(info.bmWidth), h = static_cast<std::size_t>(info.bmHeight);
    // Rows are padded to a multiple of four bytes, as the format demands. A width of 5 gives 15
    // bytes of colour, (15 + 3) / 4 * 4 = 16, so one byte of padding.
    const std::size_t stride = (w * 3 + 3) / 4 * 4;
    const std::vector<DWORD> pixels = bitmap.GetBits();
    // The loop below indexes up to w * h - 1, so a shorter pixel array must end here.
    if (pixels.size() < w * h)
        return {};
    std::vector<BYTE> out;
    out.reserve(kInfoHeaderSize + stride * h);
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(h));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(stride * h));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    // The last row goes first because a positive height in the header means bottom-up. Testing
    // before the decrement lets the unsigned counter stop after row 0 without wrapping into the
    // body.
    for (std::size_t row = h; row-- > 0;) {
        for (std::size_t x = 0; x < w; ++x) {
            const DWORD p = pixels[row * w + x];
            // The three low bytes go out from the lowest up, the order blue, green, red of a
            // 24-bit bitmap; the top byte of the pixel is dropped.
            out.push_back(static_cast<BYTE>(p));
            out.push_back(static_cast<BYTE>(p >> 8));
            out.push_back(static_cast<BYTE>(p >> 16));
        }
        out.resize(out.size() + stride - w * 3, 0);
    }
    return out;
}

} // namespace

std::vector<BYTE> WriteBitmapWmf(const CBitmap& bitmap, CSize dest)
{
    const std::vector<BYTE> dib = Dib(bitmap);
    // Sizes are signed 16-bit fields in this format, so anything above 0x7FFF would be read as
    // negative, a mirrored picture. The bitmap's own size is held to the same limit below.
    if (dib.empty() || dest.cx <= 0 || dest.cy <= 0 || dest.cx > 0x7FFF || dest.cy > 0x7FFF)
        return {};
    BITMAP info;
    bitmap.GetBitmap(&info);
    if (info.bmWidth > 0x7FFF || info.bmHeight > 0x7FFF)
        return {};
    // Sizes count 16-bit words: 3 for the record's size and function, 11 for the parameters, then
    // the bitmap. A 2 by 2 bitmap has 40 + 2 * 8 = 56 bytes, so the record takes 14 + 28 = 42
    // words and the file 9 + 42 + 3 = 54. The halving is exact, since the header and the padded
    // rows are both even.
    const std::uint32_t recordWords = 3 + 11 + static_cast<std::uint32_t>(dib.size() / 2);
    const std::uint32_t totalWords = 9 + recordWords + 3;
    std::vector<BYTE> out;
    out.reserve(totalWords * 2);
    // Header: a metafile in memory of version 3 with no objects.
    Put16(out, 1);
    Put16(out, 9);
    Put16(out, 0x0300);
    Put32(out, totalWords);
    Put16(out, 0);
    // This field is the size of the largest record, which is the stretch, as the end record has
    // just 3 words.
    Put32(out, recordWords);
    Put16(out, 0);
    // The stretch, its parameters last argument first.
    Put32(out, recordWords);
    Put16(out, kStretchDib);
    Put32(out, SRCCOPY);
    Put16(out, 0);                                            // colours are RGB
    Put16(out, static_cast<std::uint32_t>(info.bmHeight));    // source height, width, y, x
    Put16(out, static_cast<std::uint32_t>(info.bmWidth));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(dest.cy));           // destination height, width, y, x
    Put16(out, static_cast<std::uint32_t>(dest.cx));
    Put16(out, 0);
    Put16(out, 0);
    out.insert(out.end(), dib.begin(), dib.end());
    // End record.
    Put32(out, 3);
    Put16(out, 0);
    return out;
}

std::vector<BYTE> WriteBitmapEmf(const CBitmap& bitmap, CSize screenPixels, CSize screenMillimetres)
{
    const std::vector<BYTE> dib = Dib(bitmap);
    if (dib.empty() || screenPixels.cx <= 0 || screenPixels.cy <= 0 || screenMillimetres.cx <= 0 ||
        screenMillimetres.cy <= 0)
        return {};
    BITMAP info;
    bitmap.GetBitmap(&info);
    const std::int64_t w = info.bmWidth, h = info.bmHeight;
    // Multiplying in 64 bits before dividing keeps the precision and avoids overflow. A bitmap 96
    // pixels wide on a screen of 1920 pixels and 508 mm gives 96 * 508 * 100 / 1920 = 2540, which
    // is 25.4 mm.
    const auto frameX = static_cast<std::uint32_t>(w * screenMillimetres.cx * 100 / screenPixels.cx);
    const auto frameY = static_cast<std::uint32_t>(h * screenMillimetres.cy * 100 / screenPixels.cy);

    const std::size_t descChars = kDescription.size() + 2;    // the text and the list's two ends
    // Records must be a multiple of four bytes long. The text has 25 characters, so 27 with its
    // ends: 108 + 54 = 162 bytes, rounded up to 164.
    const std::size_t headerSize = (kEmfHeaderSize + descChars * 2 + 3) / 4 * 4;
    const std::size_t stretchSize = 80 + dib.size();
    const std::size_t eofSize = 20;
    const std::size_t total = headerSize + stretchSize + eofSize;

    std::vector<BYTE> out;
    out.reserve(total);
    Put32(out, kEmrHeader);
    Put32(out, static_cast<std::uint32_t>(headerSize));
    Put32(out, 0);                                            // bounds in pixels, inclusive
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(w - 1));
    Put32(out, static_cast<std::uint32_t>(h - 1));
    Put32(out, 0);                                            // frame in 0.01 mm
    Put32(out, 0);
    Put32(out, frameX);
    Put32(out, frameY);
    Put32(out, kEmfSignature);
    Put32(out, 0x10000);
    Put32(out, static_cast<std::uint32_t>(total));
    Put32(out, 3);                                            // records
    Put16(out, 1);                                            // handles: the reserved one
    Put16(out, 0);
    Put32(out, static_cast<std::uint32_t>(descChars));
    Put32(out, static_cast<std::uint32_t>(kEmfHeaderSize));
    Put32(out, 0);                                            // palette entries
    Put32(out, static_cast<std::uint32_t>(screenPixels.cx));
    Put32(out, static_cast<std::uint32_t>(screenPixels.cy));
    Put32(out, static_cast<std::uint32_t>(screenMillimetres.cx));
    Put32(out, static_cast<std::uint32_t>(screenMillimetres.cy));
    Put32(out, 0);                                            // no pixel format, no OpenGL
    Put32(out, 0);
    Put32(out, 0);
    // The screen size again, in micrometres, the last field of the 108-byte header. The
    // description has to follow directly, since its offset was given as kEmfHeaderSize.
    Put32(out, static_cast<std::uint32_t>(screenMillimetres.cx * 1000));
    Put32(out, static_cast<std::uint32_t>(screenMillimetres.cy * 1000));
    for (char16_t c : kDescription)
        Put16(out, c);
    Put16(out, 0);
    Put16(out, 0);
    out.resize(headerSize, 0);

    Put32(out, kEmrStretchDibits);
    Put32(out, static_cast<std::uint32_t>(stretchSize));
    Put32(out, 0);                                            // bounds
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(w - 1));
    Put32(out, static_cast<std::uint32_t>(h - 1));
    Put32(out, 0);                                            // destination x, y
    Put32(out, 0);
    Put32(out, 0);                                            // source x, y, width, height
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(h));
    // Offsets count from the start of this record. Its fixed fields fill 80 bytes, so the bitmap
    // header lies at 80 and the pixels at 120.
    Put32(out, 80);                                           // header and bits
    Put32(out, static_cast<std::uint32_t>(kInfoHeaderSize));
    Put32(out, static_cast<std::uint32_t>(80 + kInfoHeaderSize));
    Put32(out, static_cast<std::uint32_t>(dib.size() - kInfoHeaderSize));
    Put32(out, 0);                                            // colours are RGB
    Put32(out, SRCCOPY);
    Put32(out, static_cast<std::uint32_t>(w));                // destination width, height
    Put32(out, static_cast<std::uint32_t>(h));
    out.insert(out.end(), dib.begin(), dib.end());

    Put32(out, kEmrEof);
    Put32(out, static_cast<std::uint32_t>(eofSize));
    Put32(out, 0);                                            // palette entries
    Put32(out, 16);                                           // where they would be
    // The end record repeats its size as its last field, so that a reader can find its start from
    // the end of the file.
    Put32(out, static_cast<std::uint32_t>(eofSize));
    return out;
}
