#pragma once
// A list of small pictures of one size, cut from bitmap strips; tree views,
// list views and tool bars draw from it, and an outline drag shows one.

#include "platform/window/DC.h"

#include <memory>

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

class CImageList {
public:
    CImageList();
    ~CImageList();
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // A bitmap strip becomes as many images as it is wide; pixels of the
    // mask colour become transparent. Returns the first new index or -1.
    int Add(const CBitmap* bitmap, COLORREF mask);
    int Add(HICON icon);
    BOOL Replace(int index, const CBitmap* bitmap, COLORREF mask);
    BOOL Remove(int index);
    int GetImageCount() const;
    int SetImageCount(int count);
    CSize GetImageSize() const;
    BOOL Draw(CDC* dc, int index, POINT pt, UINT style) const;
    BOOL DeleteImageList();
    bool IsValid() const;
    // One image as a bitmap (for tests and for the drag image).
    BOOL GetImage(int index, CBitmap& bitmap) const;

    // The drag image: one image follows the mouse while an item is dragged.
    BOOL BeginDrag(int index, CPoint hotSpot);
    static BOOL DragEnter(class CWnd* lockWindow, CPoint point);
    static BOOL DragMove(CPoint point);
    static BOOL DragLeave(class CWnd* lockWindow);
    static void EndDrag();
    static BOOL DragShowNolock(BOOL show);
    static bool Dragging();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
