/*
 * Keeps the pixel buffer and the two sides in step. Create sets the sides only once the buffer
 * exists, so after a failure the surface is empty, and Fill, GetPixel and SetPixel then touch no
 * memory. Pixels are reached through Row, which does no range check of its own.
 */
#include "imaging/PictureSurface.h"

#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

bool PictureSurface::Create(int width, int height, COLORREF fill)
{
    Release();
    if (width < 0 || height < 0) {
        return false;
    }
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels > std::numeric_limits<std::size_t>::max() / 3) {
        return false;
    }
    try {
        m_bits.resize(pixels * 3);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    m_width = width;
    m_height = height;
    Fill(fill);
    return true;
}

void PictureSurface::Release()
{
    m_width = 0;
    m_height = 0;
    // Swapping with a temporary frees the memory at once; clear() would keep the capacity.
    std::vector<BYTE>().swap(m_bits);
}

void PictureSurface::Fill(COLORREF colour)
{
    // A 5 x 0 surface passes Create but has no row 0 to write to.
    if (IsEmpty()) {
        return;
    }
    BYTE* first = Row(0);
    for (int x = 0; x < m_width; ++x) {
        first[x * 3] = GetRValue(colour);
        first[x * 3 + 1] = GetGValue(colour);
        first[x * 3 + 2] = GetBValue(colour);
    }
    for (int y = 1; y < m_height; ++y) {
        std::memcpy(Row(y), first, RowBytes());
    }
}

COLORREF PictureSurface::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return kOutside;
    }
    // In a surface 10 wide, pixel (2, 1) starts at byte 30 + 6 = 36.
    const BYTE* p = Row(y) + static_cast<std::size_t>(x) * 3;
    return RGB(p[0], p[1], p[2]);
}

void PictureSurface::SetPixel(int x, int y, COLORREF colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    BYTE* p = Row(y) + static_cast<std::size_t>(x) * 3;
    p[0] = GetRValue(colour);
    p[1] = GetGValue(colour);
    p[2] = GetBValue(colour);
}
