#pragma once
// The off-screen surface a picture is decoded into: a box of pixels, three
// bytes (red, green, blue) a pixel, rows from the top. The window layer
// copies it into a window in one block; the rich-text builder and the
// web-picture writer encode it.

#include "platform/core/WinTypes.h"

#include <cstddef>
#include <vector>

class PictureSurface {
public:
    // What GetPixel answers outside the surface.
    static constexpr COLORREF kOutside = 0xFFFFFFFF;

    // Makes a surface of that size filled with the colour. False, leaving an
    // empty surface, when a side is negative or the memory cannot be had.
    bool Create(int width, int height, COLORREF fill);
    void Release();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsEmpty() const { return m_width == 0 || m_height == 0; }

    void Fill(COLORREF colour);
    COLORREF GetPixel(int x, int y) const;
    // Positions outside the surface are clipped.
    void SetPixel(int x, int y, COLORREF colour);

    BYTE* Row(int y) { return m_bits.data() + static_cast<std::size_t>(y) * RowBytes(); }
    const BYTE* Row(int y) const { return m_bits.data() + static_cast<std::size_t>(y) * RowBytes(); }
    std::size_t RowBytes() const { return static_cast<std::size_t>(m_width) * 3; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<BYTE> m_bits;
};
