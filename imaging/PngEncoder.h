#pragma once
// Writing PNG pictures through libpng: a surface as 8-bit RGB into memory,
// and 8-bit palette pictures into a file.

#include "imaging/PictureSurface.h"

#include <cstdio>
#include <vector>

// The surface as an 8-bit RGB PNG. False when it is empty or the library
// fails.
bool EncodePng(const PictureSurface& surface, std::vector<BYTE>& out);

// An 8-bit palette picture of width x height indexes (rows from the top)
// with a 256-entry palette; with transparentFirst, a one-entry transparency
// chunk makes index 0 fully transparent. False on any failure of the library
// or of a write, the flush included.
bool WritePalettePng(std::FILE* file, int width, int height, const COLORREF (&palette)[256], bool transparentFirst,
                     const std::vector<BYTE>& indexes);
