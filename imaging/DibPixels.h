#pragma once
// The pixels of a packed bitmap as red, green and blue rows from the top:
// 1, 4 and 8 bits a pixel through the colour table (plain or run-length
// encoded), 16 and 32 bits through their colour masks (five bits a colour,
// or eight, when the bitmap names none), and 24 bits as they are. Indexes
// beyond the colour table are black.

#include "imaging/Dib.h"

#include <cstdint>
#include <vector>

class DibPixels {
public:
    // False when the bitmap's format is none of the above, its size is not
    // positive in width, or its bits (or its run-length data, up to the
    // end-of-bitmap mark) are not all in the block. The block must outlive
    // the reader.
    bool Open(const DibBlock& dib);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Writes Width() pixels of row y (0 = top) as red, green, blue.
    void ReadRow(int y, BYTE* rgb) const;

private:
    struct Mask {
        DWORD mask = 0;
        int shift = 0;
        int bits = 0;
    };
    static Mask MakeMask(DWORD mask);
    static BYTE Channel(DWORD pixel, const Mask& mask);
    bool DecodeRunLength(const DibBlock& dib, std::size_t bits, bool fourBit);
    void PutIndex(int x, int y, BYTE index);

    const DibBlock* m_dib = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_topDown = false;
    int m_bitCount = 0;
    std::size_t m_bits = 0;
    std::size_t m_stride = 0;
    BYTE m_table[256][3] = {};
    Mask m_masks[3];
    // Run-length bitmaps are unpacked once into one index a pixel, top row first.
    std::vector<BYTE> m_indexes;
};
