#pragma once
// Small pictures made by the tests themselves, as the bytes of a file:
// PNG, JPEG and GIF through their libraries' encoders, BMP byte by byte
// with any header size. Plus readers for what the web-picture writer wrote.

#include "platform/core/WinTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using PixelFn = std::function<COLORREF(int x, int y)>;

// --- PNG ---------------------------------------------------------------
struct PngLayout {
    int width = 1;
    int height = 1;
    int colourType = 2; // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    // The samples of one pixel, channel by channel, at the bit depth
    // (a palette index for colour type 3).
    std::function<std::vector<unsigned>(int x, int y)> samples;
    std::vector<COLORREF> palette;
    std::vector<BYTE> paletteAlpha;             // tRNS of a palette picture
    std::optional<std::vector<unsigned>> transparentSample; // tRNS grey or RGB
    std::optional<std::vector<unsigned>> background;        // bKGD: grey, RGB or an index
    std::optional<double> gamma;                            // gAMA
};
std::string PngBytes(const PngLayout& layout);
// An 8-bit RGB picture of the pixels.
std::string RgbPngBytes(int width, int height, const PixelFn& pixel);

// --- JPEG --------------------------------------------------------------
std::string JpegBytes(int width, int height, bool grey, const PixelFn& pixel, int quality = 95);

// --- GIF ---------------------------------------------------------------
struct GifImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::vector<BYTE> indexes;      // row by row from the top
    std::vector<COLORREF> localMap; // empty: none
};
struct GifRecord {
    bool isImage = true;
    GifImage image;
    int extensionCode = 0xF9;
    std::vector<std::string> blocks; // the data blocks of an extension
};
struct GifLayout {
    int width = 1;
    int height = 1;
    int background = 0;
    std::vector<COLORREF> globalMap; // empty: none; sizes are powers of 2
    std::vector<GifRecord> records;
};
std::string GifBytes(const GifLayout& layout);
// The data block of a graphic control extension naming a transparent index.
std::string TransparentBlock(int index);

// --- BMP ---------------------------------------------------------------
struct BmpLayout {
    int headerSize = 40;
    int width = 1;
    int height = 1; // negative: stored top-down
    int bitCount = 24;
    DWORD compression = 0;
    DWORD coloursUsed = 0;
    std::vector<COLORREF> palette;
    DWORD masks[3] = {0, 0, 0}; // for bit fields
    // A palette index, or the packed pixel of 16 and 32 bits, or the colour
    // of 24 bits.
    std::function<DWORD(int x, int y)> pixel;
    std::optional<std::string> bits; // raw bits in place of the pixels
};
std::string BmpBytes(const BmpLayout& layout);

// --- reading back ------------------------------------------------------
struct PngFile {
    bool ok = false;
    int width = 0;
    int height = 0;
    int colourType = -1;
    int bitDepth = 0;
    std::vector<COLORREF> palette;
    std::vector<BYTE> transparency;
    std::vector<BYTE> rows; // one byte a pixel for palette pictures, 3 for RGB
};
PngFile ReadPngBytes(const std::string& bytes);

struct JpegInfo {
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0;
};
JpegInfo ReadJpegInfo(const std::string& bytes);

// Whether two colours differ by at most tolerance in every component.
bool Near(COLORREF a, COLORREF b, int tolerance);
