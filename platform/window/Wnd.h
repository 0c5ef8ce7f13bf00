#pragma once
// A window: class name, style bits, id, text, rectangle in the parent's
// client coordinates (absolute pixels), show state, enabled state, z-order
// among its siblings, and a message map. Controls and dialogs derive from it.

#include "platform/core/CString.h"
#include "platform/core/WindowStyles.h"
#include "platform/window/CmdTarget.h"
#include "platform/window/CmdUI.h"
#include "platform/window/CommandState.h"
#include "platform/window/DC.h"
#include "platform/window/Geometry.h"
#include "platform/window/MessageMap.h"

#include <memory>
#include <vector>

class CWnd;

// SetWindowPos flags and z-order places.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// RedrawWindow flags.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;

// The window class of dialogs.
inline constexpr const char16_t* DIALOG_CLASS = u"#32770";

class CWnd : public CCmdTarget {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Creation. The class name decides the control ("BUTTON", "EDIT", ...);
    // any other name makes a plain window painted through its messages.
    BOOL Create(const char16_t* className, const char16_t* text, DWORD style, const RECT& rect,
                CWnd* parent, UINT id);
    BOOL CreateEx(DWORD exStyle, const char16_t* className, const char16_t* text, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id);
    // Binds this object to the parent's existing child `id` (made from a
    // template): from now on its messages reach this object's map.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    virtual BOOL DestroyWindow();
    static CWnd* FromHandle(HWND hwnd) { return reinterpret_cast<CWnd*>(hwnd); }
    HWND GetSafeHwnd() const { return m_hWnd; }
    // Non-null while the window exists.
    HWND m_hWnd = nullptr;

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0);
    // Queued: delivered by the next turn of the loop (PumpMessages).
    BOOL PostMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0);
    void SendMessageToDescendants(UINT message, WPARAM wp = 0, LPARAM lp = 0, BOOL deep = TRUE);
    virtual BOOL PreTranslateMessage(MSG* msg);

    // Class, style, id.
    const CString& GetClassName() const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);

    // Text and font.
    void SetWindowText(const char16_t* text);
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    int GetWindowTextLength() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    // Geometry: the window rectangle in screen coordinates, the client
    // rectangle from (0, 0). A child's position is kept in its parent's
    // client coordinates.
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    // Moves this child in its parent's tab order (which Tab and the
    // control groups follow) to just after the sibling `previous`, or to
    // the front when there is none; the stacking stays as it is.
    void PlaceInTabOrderAfter(const CWnd* previous);
    void GetWindowRect(LPRECT rect) const;
    void GetClientRect(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const;
    void ClientToScreen(LPRECT rect) const;
    void ScreenToClient(LPPOINT point) const;
    void ScreenToClient(LPRECT rect) const;
    // Scrolls the children by (dx, dy) and repaints.
    void ScrollWindow(int dx, int dy);

    // Show, enable, focus.
    BOOL ShowWindow(int showCommand);
    BOOL IsWindowVisible() const;   // this window and all its ancestors are shown
    BOOL IsIconic() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();
    // Brings the window's top-level window, shown, to the front of the
    // others (restored when it was minimized) and makes it the active one;
    // FALSE when it is hidden.
    BOOL SetForegroundWindow();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static BOOL ReleaseCapture();

    // Family and z-order (the first child is the top one).
    CWnd* GetParent() const;
    CWnd* GetOwner() const;
    CWnd* GetDlgItem(int id) const;
    CWnd* GetWindow(UINT relation) const;
    CWnd* GetTopLevelParent() const;
    BOOL IsChild(const CWnd* wnd) const;
    const std::vector<CWnd*>& Children() const;
    static const CWnd wndTop;
    static const CWnd wndBottom;

    // Painting.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(const RECT* rect = nullptr, void* region = nullptr, UINT flags = RDW_INVALIDATE);
    void SetRedraw(BOOL redraw = TRUE);

    // Dialog-item helpers.
    void SetDlgItemText(int id, const char16_t* text);
    int GetDlgItemText(int id, CString& text) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);

    // Timers send WM_TIMER with their id while the loop runs.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // Scroll bars of the window itself.
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const;
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);
    void GetScrollRange(int bar, int* minPos, int* maxPos) const;
    BOOL SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask = SIF_ALL) const;

    // The children show tips whose texts this window gives (TTN_NEEDTEXTW).
    BOOL EnableToolTips(BOOL enable = TRUE);

    // Files dropped on the window arrive as WM_DROPFILES.
    void DragAcceptFiles(BOOL accept = TRUE);

    // The window as a picture, itself and its children, as the screen would
    // show it.
    BOOL RenderToBitmap(CBitmap& bitmap);

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

protected:
    // The window procedure: map lookup, then default processing.
    virtual LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wp, LPARAM lp);
    // Default processing of the message being handled.
    LRESULT Default();
    virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
    virtual BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result);
    // A notification a child sent to this window, given back to the child
    // first: owner-drawn controls draw themselves here.
    virtual BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    virtual void PreSubclassWindow();
    virtual void PostNcDestroy();
    virtual void OnWindowCreated();

    // Handlers that run the default processing; derived handlers call them.
    int OnCreate();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT drawItem);
    void OnSize(UINT type, int cx, int cy);
    void OnMove(int x, int y);
    void OnClose();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnDropFiles(HDROP drop);
    void OnShowWindow(BOOL show, UINT status);

    static const MessageMap* GetThisMessageMap();
    const MessageMap* GetMessageMap() const override;

private:
    friend struct WndAccess;
    std::unique_ptr<Impl> m_impl;
};

// The files of a WM_DROPFILES message: index 0xFFFFFFFF gives the count.
UINT DragQueryFile(HDROP drop, UINT index, CString* path);
void DragFinish(HDROP drop);

// Dialog base units: template coordinates are converted with these.
constexpr int DIALOG_BASE_UNIT_X = 6;
constexpr int DIALOG_BASE_UNIT_Y = 13;
