#pragma once
// Metafiles that hold one bitmap, for pictures dropped or pasted as bitmaps.

#include "platform/window/Gdi.h"

#include <vector>

// A Windows metafile (no placeable header) of one record that stretches the
// bitmap, as a 24-bit device-independent bitmap, to `dest` pixels from
// (0, 0). Empty when the bitmap holds no picture or dest is empty.
std::vector<BYTE> WriteBitmapWmf(const CBitmap& bitmap, CSize dest);

// An enhanced metafile of a header, one record that stretches the bitmap to
// its own size and the end record. The frame runs from (0, 0) to the
// bitmap's size in 0.01 mm of a screen `screenPixels` wide and high that
// measures `screenMillimetres`; the description is "A file created by
// Norvale". Empty when the bitmap holds no picture or a screen size is not
// positive.
std::vector<BYTE> WriteBitmapEmf(const CBitmap& bitmap, CSize screenPixels, CSize screenMillimetres);
