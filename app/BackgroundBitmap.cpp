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
    if (!m_bitmap.IsValid() || m_width <= 2 * kMargin || rect.IsRectEmpty())
        return;
    CDC source;
    source.CreateCompatibleDC(&dc);
    CBitmap* old = source.SelectObject(const_cast<CBitmap*>(&m_bitmap));
    const int oldMode = dc.SetStretchBltMode(COLORONCOLOR);
    dc.StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &source, kMargin, 0, m_width - 2 * kMargin,
                  m_height, SRCCOPY);
    dc.SetStretchBltMode(oldMode);
    source.SelectObject(old);
}
