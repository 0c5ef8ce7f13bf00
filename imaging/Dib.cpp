/*
 * Loads a packed bitmap from an open file and answers questions about it by decoding header fields
 * on demand; no result is cached. Both readers drop the 14-byte file header, so offset 0 of a
 * block is the bitmap header's own size field, and that size decides which field layout the
 * accessors use. DibNumColors limits its count to the entries the block holds, and the palette,
 * its size and the offset of the pixel bits are all derived from that count.
 */
#include "imaging/Dib.h"

#include "imaging/DibCompression.h"
#include "platform/core/LittleEndian.h"

#include <limits>
#include <new>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr WORD kBitmapType = 0x4D42; // "BM"
constexpr DWORD kInfoHeaderSize = 40;

DWORD Read32(const DibBlock& dib, std::size_t offset)
{
    return static_cast<DWORD>(LittleEndianAt(dib.data(), dib.size(), offset, 4));
}

WORD Read16(const DibBlock& dib, std::size_t offset)
{
    return static_cast<WORD>(LittleEndianAt(dib.data(), dib.size(), offset, 2));
}

DWORD HeaderSize(const DibBlock& dib)
{
    return Read32(dib, 0);
}

std::size_t EntrySize(const DibBlock& dib)
{
    return DibIsInfoHeader(dib) ? 4 : 3;
}

// The colour masks of a bit-field bitmap follow a plain 40-byte information
// header; longer headers carry them inside.
std::size_t MaskBytes(const DibBlock& dib)
{
    if (HeaderSize(dib) != kInfoHeaderSize) {
        return 0;
    }
    const DWORD compression = DibCompression(dib);
    return compression == kBitFields ? 12 : compression == kAlphaBitFields ? 16 : 0;
}

} // namespace

DibBlock DibReadFile(std::FILE* file)
{
    DibBlock dib;
    if (file == nullptr) {
        return dib;
    }
    const long start = std::ftell(file);
    if (start < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return dib;
    }
    const long end = std::ftell(file);
    if (end < start || std::fseek(file, start, SEEK_SET) != 0) {
        return dib;
    }
    const std::size_t length = static_cast<std::size_t>(end - start);
    BYTE header[kFileHeaderSize];
    if (std::fread(header, 1, kFileHeaderSize, file) != kFileHeaderSize ||
        LittleEndian(header, 2) != kBitmapType) {
        return dib;
    }
    try {
        // A file shorter than 14 bytes has already failed the read above, so this subtraction does
        // not wrap to a huge size.
        dib.resize(length - kFileHeaderSize);
    } catch (const std::bad_alloc&) {
        return DibBlock();
    }
    if (std::fread(dib.data(), 1, dib.size(), file) != dib.size()) {
        return DibBlock();
    }
    return dib;
}

DibBlock DibReadHeader(std::FILE* file)
{
    constexpr std::size_t kLongestHeader = 124;
    DibBlock dib;
    BYTE header[kFileHeaderSize];
    if (file == nullptr || std::fread(header, 1, kFileHeaderSize, file) != kFileHeaderSize ||
        LittleEndian(header, 2) != kBitmapType) {
        return dib;
    }
    dib.resize(kLongestHeader);
    // Shrinks the block to the bytes really read. It may still end inside the colour table, so
    // DibNumColors can come out too small on it: an 8-bit bitmap with a 40-byte header shows at
    // most (124 - 40) / 4 = 21 colours.
    dib.resize(std::fread(dib.data(), 1, kLongestHeader, file));
    return dib;
}

bool DibIsInfoHeader(const DibBlock& dib)
{
    return HeaderSize(dib) >= kInfoHeaderSize;
}

LONG DibWidth(const DibBlock& dib)
{
    if (DibIsInfoHeader(dib)) {
        return static_cast<LONG>(static_cast<std::int32_t>(Read32(dib, 4)));
    }
    return Read16(dib, 4);
}

LONG DibHeight(const DibBlock& dib)
{
    if (DibIsInfoHeader(dib)) {
        // Going through a signed 32-bit type keeps the sign whatever the width of LONG: 0xFFFFFF9C
        // reads as -100.
        return static_cast<LONG>(static_cast<std::int32_t>(Read32(dib, 8)));
    }
    return Read16(dib, 6);
}

WORD DibBitCount(const DibBlock& dib)
{
    return DibIsInfoHeader(dib) ? Read16(dib, 14) : Read16(dib, 10);
}

DWORD DibCompression(const DibBlock& dib)
{
    return DibIsInfoHeader(dib) ? Read32(dib, 16) : 0;
}

UINT DibNumColors(const DibBlock& dib)
{
    std::size_t count = 0;
    if (DibIsInfoHeader(dib) && Read32(dib, 32) != 0) {
        count = Read32(dib, 32);
    } else {
        switch (DibBitCount(dib)) {
        case 1:
            count = 2;
            break;
        case 4:
            count = 16;
            break;
        case 8:
            count = 256;
            break;
        default:
            count = 0;
            break;
        }
    }
    const std::size_t tableStart = static_cast<std::size_t>(HeaderSize(dib)) + MaskBytes(dib);
    // Whole entries that fit between the table's start and the block's end: 100 bytes with a
    // 40-byte header leave room for (100 - 40) / 4 = 15, even if the header asks for 256.
    const std::size_t room = tableStart < dib.size() ? (dib.size() - tableStart) / EntrySize(dib) : 0;
    return static_cast<UINT>(count < room ? count : room);
}

UINT DibPaletteSize(const DibBlock& dib)
{
    return DibNumColors(dib) * static_cast<UINT>(EntrySize(dib));
}

std::size_t DibFindBits(const DibBlock& dib)
{
    // The header size comes from the file unchecked, so the sum can lie beyond the block; compare
    // it with the block's size before using it.
    return static_cast<std::size_t>(HeaderSize(dib)) + MaskBytes(dib) + DibPaletteSize(dib);
}

BOOL DibCreatePalette(const DibBlock& dib, std::vector<COLORREF>& palette)
{
    palette.clear();
    const UINT count = DibNumColors(dib);
    if (count == 0) {
        return FALSE;
    }
    const std::size_t entry = EntrySize(dib);
    std::size_t offset = static_cast<std::size_t>(HeaderSize(dib)) + MaskBytes(dib);
    palette.reserve(count);
    for (UINT i = 0; i < count; ++i, offset += entry) {
        // Entries are stored blue first. The indexing needs no check of its own because
        // DibNumColors counts only entries that lie wholly inside the block.
        palette.push_back(RGB(dib[offset + 2], dib[offset + 1], dib[offset]));
    }
    return TRUE;
}
