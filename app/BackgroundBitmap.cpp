/*
 * Loads the picture once, in the constructor, and paints it in two steps: a stretch into a cached
 * bitmap when the size has changed, then a copy to the target. The cache is keyed by size alone,
 * so a rectangle of the same size elsewhere reuses it, while alternating sizes stretch anew.
 */
#include "app/BackgroundBitmap.h"

namespace {
constexpr int kMargin = 20;
}

BackgroundBitmap::BackgroundBitmap()
{
    if (m_bitmap.LoadBitmap(kBitmapId)) {
        const CSize size = m_bitmap.GetBitmapDimension();
        m_width = size.cx;
        m_height = size.cy;
    }
}

void BackgroundBitmap::Paint(CDC& dc, const CRect& rect) const
{
    // A width of 40 or less leaves no columns between the margins; a width of 100 leaves 60.
    if (!m_bitmap.IsValid() || m_width <= 2 * kMargin || rect.IsRectEmpty())
        return;
    const CSize size(rect.Width(), rect.Height());
    if (!m_stretched.IsValid() || m_stretchedSize != size) {
        m_stretched.DeleteObject();
        if (!m_stretched.CreateCompatibleBitmap(&dc, size.cx, size.cy))
            return;
        // Recorded after the bitmap was made: a failed creation leaves m_stretched invalid, and
        // the next paint tries again.
        m_stretchedSize = size;
        CDC source, target;
        source.CreateCompatibleDC(&dc);
        target.CreateCompatibleDC(&dc);
        CBitmap* oldSource = source.SelectObject(const_cast<CBitmap*>(&m_bitmap));
        CBitmap* oldTarget = target.SelectObject(&m_stretched);
        target.SetStretchBltMode(COLORONCOLOR);
        target.StretchBlt(0, 0, size.cx, size.cy, &source, kMargin, 0, m_width - 2 * kMargin, m_height, SRCCOPY);
        // A bitmap can be selected into one memory context at a time, and m_stretched is selected
        // into another one below.
        target.SelectObject(oldTarget);
        source.SelectObject(oldSource);
    }
    CDC stretched;
    stretched.CreateCompatibleDC(&dc);
    CBitmap* old = stretched.SelectObject(&m_stretched);
    dc.BitBlt(rect.left, rect.top, size.cx, size.cy, &stretched, 0, 0, SRCCOPY);
    stretched.SelectObject(old);
}
