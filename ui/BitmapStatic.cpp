/*
 * Draws the bitmap resource named by iBitmapId, loading it anew at each paint, so that a changed
 * id shows at the next repaint.
 */
#include "ui/BitmapStatic.h"

BEGIN_MESSAGE_MAP(BitmapStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void BitmapStatic::OnPaint()
{
    CPaintDC dc(this);
    if (iBitmapId <= 0)
        return;
    CBitmap picture;
    if (!picture.LoadBitmap(static_cast<UINT>(iBitmapId)))
        return;
    BITMAP bm;
    picture.GetBitmap(&bm);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&picture);
    // The smaller size bounds the copy: a 50 pixel wide bitmap in an 80 pixel control copies 50
    // columns.
    dc.BitBlt(0, 0, std::min<int>(client.Width(), bm.bmWidth), std::min<int>(client.Height(), bm.bmHeight), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}
