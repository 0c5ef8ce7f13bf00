#pragma once
// "tooltips_class32": tips shown over tool windows. A tool is a window (or
// a rectangle of one, for tool-bar buttons) with a fixed text or with the
// text asked of the owner when the tip shows (TTN_NEEDTEXTW). A window that
// calls EnableToolTips gets the same for all its children.

#include "platform/window/Wnd.h"

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_SUBCLASS = 0x0010;
inline char16_t* const LPSTR_TEXTCALLBACK = reinterpret_cast<char16_t*>(static_cast<std::intptr_t>(-1));

struct NMTTDISPINFO {
    NMHDR hdr;
    char16_t* lpszText = nullptr;   // the text, or null to use szText
    char16_t szText[80] = {};
    void* hinst = nullptr;
    UINT uFlags = 0;                 // TTF_IDISHWND when idFrom is the tool window
    LPARAM lParam = 0;
};
using LPNMTTDISPINFO = NMTTDISPINFO*;

class CToolTipCtrl : public CWnd {
public:
    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL AddTool(CWnd* tool, const char16_t* text = LPSTR_TEXTCALLBACK, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
    void UpdateTipText(const char16_t* text, CWnd* tool, UINT_PTR toolId = 0);
    void Activate(BOOL activate);
    int SetMaxTipWidth(int width);
    // Hovering is watched by the window system; relaying is not needed.
    void RelayEvent(MSG*) {}
    // The text the tip of this tool would show now.
    CString GetToolText(CWnd* tool, UINT_PTR toolId = 0) const;
};

// The text a tip would show over this window now (its tool tip control's,
// or its parent's through TTN_NEEDTEXTW when the parent enabled tips);
// empty for none.
CString ToolTipTextOf(CWnd* window, CPoint point = CPoint(0, 0));
