#pragma once
// "SysTabControl32": a strip of tabs. A click on another tab asks the parent
// first (TCN_SELCHANGING, a non-zero answer keeps the current tab), then
// selects it and tells the parent (TCN_SELCHANGE). Selecting by call is
// silent. With TCS_OWNERDRAWFIXED the parent draws each tab's inside
// (WM_DRAWITEM with ODT_TAB); the strip hands that to DrawItem.

#include "platform/window/Wnd.h"

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;

struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    char16_t* pszText = nullptr;   // in: the caption; out: a buffer of cchTextMax
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

struct TCHITTESTINFO {
    POINT pt{};
    UINT flags = 0;
};

class CTabCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    LONG InsertItem(int index, const char16_t* text);
    LONG InsertItem(int index, const TCITEM* item);
    BOOL GetItem(int index, TCITEM* item) const;
    BOOL SetItem(int index, const TCITEM* item);
    BOOL DeleteItem(int index);
    BOOL DeleteAllItems();
    int GetItemCount() const;
    int GetCurSel() const;
    // Selects without telling the parent; returns the previous tab or -1.
    int SetCurSel(int index);
    // Selects as a click would: asks and tells the parent.
    BOOL ClickTab(int index);
    // The tab's rectangle in the strip's client coordinates.
    BOOL GetItemRect(int index, LPRECT rect) const;
    int GetRowCount() const;
    int HitTest(TCHITTESTINFO* info) const;
    // The display area for a window rectangle (larger FALSE), or the window
    // rectangle for a display area (larger TRUE).
    void AdjustRect(BOOL larger, LPRECT rect) const;
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
};
