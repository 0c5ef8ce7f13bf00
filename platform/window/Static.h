#pragma once
// "STATIC": text, icons, bitmaps, rectangles and frames.

#include "platform/window/Wnd.h"

class CStatic : public CWnd {
public:
    BOOL Create(const char16_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id = IDC_STATIC);
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
    // The bitmap is shown, not owned: it must live as long as it is shown.
    CBitmap* SetBitmap(CBitmap* bitmap);
    CBitmap* GetBitmap() const;
    // Owner-drawn statics paint here.
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
};
