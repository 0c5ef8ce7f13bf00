#pragma once
// PNG pictures through libpng: whole decodes into a row sink, always as
// three bytes a pixel (palettes, grey and low bit depths expanded, 16 bits
// reduced to 8, transparency composed onto a background), and header reads
// for the size. A damaged or cut-short file is unreadable.

#include "imaging/PictureRowSink.h"

#include <cstddef>
#include <cstdio>

// Decodes from the start of the file (or the bytes), which must begin with
// the PNG signature. Transparent pixels are composed onto the file's own
// background colour when it names one, else onto defaultBackground; a file
// that records its gamma is corrected for a 2.2 screen. False when the file
// is no PNG, is unreadable, or the sink gave up.
bool DecodePng(std::FILE* file, COLORREF defaultBackground, PictureRowSink& sink);
bool DecodePng(const BYTE* data, std::size_t size, COLORREF defaultBackground, PictureRowSink& sink);

// Reads only the signature and the header; false leaves width and height
// alone.
bool ReadPngSize(std::FILE* file, int& width, int& height);
