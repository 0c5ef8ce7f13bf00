/*
 * Adds constructors, arithmetic and tests to the plain POINT, SIZE and RECT structs by deriving
 * from them without new fields, so the objects can be passed where the structs are expected. Edges
 * are stored as given and not put in order; IsRectEmpty counts crossed edges as empty, and
 * IntersectRect and UnionRect build on that test.
 */
#pragma once
// Points, sizes and rectangles in the class library's form: rectangles are
// half-open, right and bottom lie just outside.

#include "platform/core/WinTypes.h"

using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;
using LPSIZE = SIZE*;

class CPoint : public POINT {
public:
    CPoint() = default;
    CPoint(LONG px, LONG py) { x = px; y = py; }
    CPoint(const POINT& p) : POINT(p) {}
    void Offset(LONG dx, LONG dy) { x += dx; y += dy; }
    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
    CPoint operator+(const POINT& p) const { return CPoint(x + p.x, y + p.y); }
    CPoint operator-(const POINT& p) const { return CPoint(x - p.x, y - p.y); }
};

class CSize : public SIZE {
public:
    CSize() = default;
    CSize(LONG w, LONG h) { cx = w; cy = h; }
    CSize(const SIZE& s) : SIZE(s) {}
    friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
};

class CRect : public RECT {
public:
    CRect() = default;
    CRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) : RECT(r) {}
    CRect(const POINT& topLeft, const SIZE& size)
    {
        left = topLeft.x; top = topLeft.y; right = left + size.cx; bottom = top + size.cy;
    }

    // Negative when the edges are crossed: left 10 and right 4 give -6.
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    // Integer division rounds toward zero, so edges 0 and 5 give 2, and -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool PtInRect(const POINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(LONG l, LONG t, LONG r, LONG b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    void OffsetRect(LONG dx, LONG dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(const POINT& p) { OffsetRect(p.x, p.y); }
    // Shifts by the distance to the new corner, so the size is kept: (5, 5, 15, 25) moved to (0,
    // 0) becomes (0, 0, 10, 20).
    void MoveToXY(LONG x, LONG y) { OffsetRect(x - left, y - top); }
    // Moves each edge outward, so the width grows by twice dx: 10 to 20 inflated by 3 becomes 7 to
    // 23.
    void InflateRect(LONG dx, LONG dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    // Too large an amount crosses the edges: (0, 0, 10, 10) deflated by 6 is (6, 6, 4, 4), which
    // is empty but not zeroed.
    void DeflateRect(LONG dx, LONG dy) { InflateRect(-dx, -dy); }
    // The overlap of a and b; empty (all zero) when they do not meet.
    bool IntersectRect(const RECT& a, const RECT& b);
    // The smallest rectangle holding both; an empty one is ignored.
    bool UnionRect(const RECT& a, const RECT& b);

    // Compares edges, not areas, so two empty rectangles with different edges are unequal.
    friend bool operator==(const CRect& a, const CRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const CRect& a, const CRect& b) { return !(a == b); }
};

// Takes the inner edge on each side. Rectangles that only touch, such as 0 to 5 and 5 to 9, give
// left = right = 5 and count as not meeting.
inline bool CRect::IntersectRect(const RECT& a, const RECT& b)
{
    left = a.left > b.left ? a.left : b.left;
    top = a.top > b.top ? a.top : b.top;
    right = a.right < b.right ? a.right : b.right;
    bottom = a.bottom < b.bottom ? a.bottom : b.bottom;
    if (IsRectEmpty()) {
        SetRectEmpty();
        return false;
    }
    return true;
}

inline bool CRect::UnionRect(const RECT& a, const RECT& b)
{
    // The copies let the caller pass this same rectangle as a or b. If both are empty, the result
    // takes b's edges unchanged and the return is false.
    const CRect ra(a), rb(b);
    if (ra.IsRectEmpty()) { *this = rb; return !IsRectEmpty(); }
    if (rb.IsRectEmpty()) { *this = ra; return true; }
    left = ra.left < rb.left ? ra.left : rb.left;
    top = ra.top < rb.top ? ra.top : rb.top;
    right = ra.right > rb.right ? ra.right : rb.right;
    bottom = ra.bottom > rb.bottom ? ra.bottom : rb.bottom;
    return true;
}
