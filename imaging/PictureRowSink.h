#pragma once
// Receives a decoded picture row by row, from the top. The decoders call it
// inside their libraries' error recovery, so none of it may throw.

#include "platform/core/WinTypes.h"

class PictureRowSink {
public:
    virtual ~PictureRowSink() = default;

    // The picture's size, before the first row; false abandons the decode.
    virtual bool Begin(int width, int height) noexcept = 0;

    // Whether row y will be used: decoders that can skip the work of a row
    // (the GIF canvas, interlaced PNG) ask first.
    virtual bool WantsRow(int y) const noexcept = 0;

    // One row of width pixels, bytesPerPixel bytes each: one grey byte, or
    // red, green and blue first.
    virtual void Row(int y, const BYTE* pixels, int bytesPerPixel) noexcept = 0;
};
