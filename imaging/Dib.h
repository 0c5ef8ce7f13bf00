#pragma once
// Packed device-independent bitmaps: a bitmap header, its colour table and
// its pixel bits in one block, as a .bmp file holds them after its 14-byte
// file header.
//
// The header's first 32-bit field is its size. 40 bytes or more is an
// information header (32-bit width and height, 16-bit planes and bit count,
// compression, image size, resolutions, colours used, colours important,
// and in the longer versions the colour masks); anything shorter is read as
// the 12-byte core header (16-bit width, height, planes and bit count).
// Colour-table entries are blue, green, red and a reserved byte after an
// information header, blue, green, red after a core header.
//
// Every routine reads only inside the block: a field or colour table that the
// block does not hold reads as 0.

#include "platform/core/WinTypes.h"

#include <cstddef>
#include <cstdio>
#include <vector>

using DibBlock = std::vector<BYTE>;

// Reads a .bmp file from its current position: an empty block when the file
// header is short or lacks the "BM" type, or the rest of the file cannot be
// read whole.
DibBlock DibReadFile(std::FILE* file);

bool DibIsInfoHeader(const DibBlock& dib);

// Reads only the file header and the bitmap header, which is all a size needs:
// an empty block on the same failures as DibReadFile.
DibBlock DibReadHeader(std::FILE* file);

// Negative for a top-down bitmap with an information header.
LONG DibWidth(const DibBlock& dib);
LONG DibHeight(const DibBlock& dib);

WORD DibBitCount(const DibBlock& dib);
// 0 for a core header.
DWORD DibCompression(const DibBlock& dib);

// The colour-table entries: the colours-used field of an information header
// when it is not 0, else 2, 16 or 256 for 1, 4 or 8 bits a pixel and 0 for
// more. Never more than the block holds.
UINT DibNumColors(const DibBlock& dib);

// The size of the colour table in bytes.
UINT DibPaletteSize(const DibBlock& dib);

// The offset of the pixel bits in the block: the header, the three colour
// masks that follow a 40-byte header of a bit-field bitmap, and the colour
// table.
std::size_t DibFindBits(const DibBlock& dib);

// The colour table as COLORREF values. FALSE, and an empty palette, when the
// bitmap has no colour table.
BOOL DibCreatePalette(const DibBlock& dib, std::vector<COLORREF>& palette);
