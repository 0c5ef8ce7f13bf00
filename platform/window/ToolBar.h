#pragma once
// "ToolbarWindow32": a row of buttons drawn from a bitmap strip. A click
// sends WM_COMMAND with the button's command to the owner; at idle time
// (WM_IDLEUPDATECMDUI) the buttons take their enabled and checked states
// from the owner's update handlers.

#include "platform/window/ImageList.h"
#include "platform/window/Wnd.h"

#include <memory>

// Control-bar styles (kept apart from the window style).
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// Button styles and states.
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
constexpr UINT TBBS_CHECKED = 0x00010000;
constexpr UINT TBBS_PRESSED = 0x00020000;
constexpr UINT TBBS_DISABLED = 0x00040000;
constexpr UINT TBBS_HIDDEN = 0x00080000;

// The ids of control bars and of the view area between them.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

// RepositionBars modes.
constexpr UINT reposDefault = 0;
constexpr UINT reposQuery = 1;

class CToolBar : public CWnd {
public:
    BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect borders = CRect(0, 0, 0, 0),
                  UINT id = AFX_IDW_TOOLBAR);
    // The buttons of the tool-bar resource, the images of its bitmap.
    BOOL LoadToolBar(UINT resourceId);
    BOOL LoadBitmap(UINT resourceId);
    // The strip of button images (one per button that is not a separator).
    BOOL SetBitmap(const CBitmap* bitmap);
    void SetImageList(CImageList* images);
    void SetDisabledImageList(CImageList* images);
    // Command ids; 0 makes a separator.
    BOOL SetButtons(const UINT* ids, int count);
    void SetSizes(SIZE button, SIZE image);
    // For a separator `image` is its width.
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    UINT GetButtonStyle(int index) const;
    void SetButtonStyle(int index, UINT style);
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    int GetCount() const;
    void GetItemRect(int index, LPRECT rect) const;
    // The button under a point of the client area, or -1.
    int HitTest(CPoint point) const;
    DWORD GetBarStyle() const;
    void SetBarStyle(DWORD style);
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) const;
    BOOL EnableButton(UINT id, BOOL enable = TRUE);
    BOOL CheckButton(UINT id, BOOL check = TRUE);
    BOOL IsButtonEnabled(UINT id) const;
    BOOL IsButtonChecked(UINT id) const;
    // Presses a button as a click would.
    BOOL ClickButton(UINT id);
    // Sets each button's state from the target's update handlers.
    virtual void OnUpdateCmdUI(CWnd* target, BOOL disableIfNoHandler);
};

// Places the control bars with ids in [first, last] along the client area's
// edges and gives the rest to the window with id `leftOver`; with
// reposQuery only reports that rest in `rectParam`.
void RepositionBars(CWnd* parent, UINT first, UINT last, UINT leftOver, UINT flags = reposDefault,
                    LPRECT rectParam = nullptr, LPCRECT clientRect = nullptr);
