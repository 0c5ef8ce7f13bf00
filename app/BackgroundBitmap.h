#pragma once
// The picture behind the main window's bars: bitmap 25880 stretched over a
// rectangle from its columns 20 to width - 20, at full height.

#include "platform/window/DC.h"
#include "platform/window/Gdi.h"

class BackgroundBitmap {
public:
    static constexpr UINT kBitmapId = 25880;

    BackgroundBitmap();
    // Paints the picture over `rect`; nothing when the bitmap is missing or
    // narrower than its two 20-column margins.
    void Paint(CDC& dc, const CRect& rect) const;
    bool IsValid() const { return m_bitmap.IsValid(); }

private:
    CBitmap m_bitmap;
    int m_width = 0;
    int m_height = 0;
    // The picture as last stretched, so that painting the same size again
    // (every repaint of a bar) is a plain copy.
    mutable CBitmap m_stretched;
    mutable CSize m_stretchedSize;
};
