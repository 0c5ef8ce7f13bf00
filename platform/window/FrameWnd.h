#pragma once
// Frames. A frame window carries a menu bar, control bars along its edges
// (tool bars, the status bar, dock bars) and a view area in the rest; it is
// loaded from one resource id: menu, accelerators, icon and the title
// (the first line of the string of that id).
//
// Command routing: a frame gives a command first to its active view (which
// passes it to its document), then to itself, then to the application; the
// multi-document frame first to its active child frame. At idle time
// (WM_IDLEUPDATECMDUI) the bars take their buttons' states from the same
// routing, and a menu takes its items' states when it opens.
//
// Status prompts: while a menu is open the item under the mouse is tracked
// (WM_MENUSELECT) and its prompt shown when the loop idles (WM_ENTERIDLE);
// WM_SETMESSAGESTRING shows the first line of a string by id (or a text)
// in the status bar's message pane; a closed menu brings back the idle
// prompt.

#include "platform/window/DocTemplate.h"
#include "platform/window/Menu.h"
#include "platform/window/ToolBar.h"
#include "platform/window/Wnd.h"

#include <memory>
#include <vector>

class CDocument;
class CView;
class CMDIChildWnd;

// Frame style: the title shows the active document's title too.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// What a frame is created with; PreCreateWindow may change it.
struct CREATESTRUCT {
    CString lpszClass;
    CString lpszName;
    DWORD style = 0;
    DWORD dwExStyle = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

// The status bar's pane ids and the multi-document client area's id.
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_MDICLIENT = 0xE900;

// WM_ACTIVATE: the window became active.
constexpr WPARAM WA_ACTIVE = 1;
// The reason code of WM_ENTERIDLE while a menu is open.
constexpr UINT MSGF_MENU = 2;
// The class the layer registers for frames and views.
inline constexpr const char16_t* FRAME_CLASS = u"AfxFrameOrView";

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the frame (top-level, or a child frame inside `parent`'s
    // client area) with the menu, accelerators, icon and title of
    // `resourceId`; the views come from `context`. FALSE when the window
    // class is not registered, the menu is missing or creation failed.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    // May change the class, style or size before the window is made.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    // The view commands and idle updates go to; null without one.
    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: this one, or the active child frame.
    virtual CFrameWnd* GetActiveFrame() { return this; }

    // The frame's menu bar; null without one. SetMenu takes a menu the
    // frame does not own; DrawMenuBar shows the menu's current items.
    CMenu* GetMenu() const;
    void SetMenu(CMenu* menu);
    void DrawMenuBar();
    // Height of the menu bar on the frame's top edge (0 without one).
    int GetMenuBarHeight() const;
    // The background of the menu bar and its menus.
    void SetMenuBackground(COLORREF color);

    // Places the control bars and gives the rest to the view area.
    virtual void RecalcLayout(BOOL notify = TRUE);
    // Makes the view area's windows; by default one view from the context.
    virtual BOOL OnCreateClient(CCreateContext* context);
    // A view of the context's document as child `id`, its frame this one.
    CView* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST, CWnd* parent = nullptr);
    // The views get their initial update, the first becomes active and
    // the frame is shown.
    void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
    // The title: the frame's title, with FWS_ADDTOTITLE " - " and the
    // active document's title.
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const CString& title) { m_strTitle = title; }

    // The status bar's message pane.
    CWnd* GetMessageBar() const;
    void SetMessageText(const char16_t* text);
    void SetMessageText(UINT id);
    // The prompt of a command: the first line of its string.
    virtual void GetMessageString(UINT id, CString& message) const;
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;

    // The accelerators of the frame's resource, consulted before keys
    // reach the focus (a course window's first, then the main window's).
    // The outermost frame routes a matched command, and only while its
    // update rule enables it.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The command of the frame's accelerator for the key going down now
    // (with the modifiers held now); 0 when none is.
    UINT AcceleratorCommand(UINT virtualKey) const;
    // Tips of its bars' buttons and controls (TTN_NEEDTEXTW): the part of
    // the command's or control's string after its first line feed; none
    // without one.
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code, CCmdUI* cmdUI, bool probe = false) override;

    // Set for frames the templates make: the object is deleted with its
    // window.
    BOOL m_bAutoDelete = FALSE;
    UINT m_nIDHelp = 0;

protected:
    int OnCreate();
    void OnSize(UINT type, int cx, int cy);
    void OnClose();
    void OnDestroy();
    void OnDropFiles(HDROP drop);
    LRESULT OnIdleUpdateCmdUI(WPARAM wp, LPARAM lp);
    LRESULT OnInitMenuPopup(WPARAM wp, LPARAM lp);
    LRESULT OnMenuSelect(WPARAM wp, LPARAM lp);
    LRESULT OnEnterIdle(WPARAM wp, LPARAM lp);
    LRESULT OnSetMessageString(WPARAM wp, LPARAM lp);
    void PostNcDestroy() override;

    CString m_strTitle;
    CView* m_pActiveView = nullptr;
    CCreateContext* m_pCreateContext = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend class CMDIChildWnd;
    friend class CMDIFrameWnd;
    struct Bars;
    std::unique_ptr<Bars> m_bars;
};

// The multi-document main frame: a client area below the bars in which the
// child frames sit, one active at a time (shown maximised, as the program
// shows its courses, until Cascade or Tile lays them all out). The active
// child frame's menu replaces the frame's own; after each activation the
// frame gets WM_ACTIVATE (WA_ACTIVE). The Window menu (the popup that holds
// Cascade) lists the child frames by title, the active one checked; the
// View menu's Toolbar and Status Bar show and hide those bars.
class CMDIFrameWnd : public CFrameWnd {
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    CMDIChildWnd* MDIGetActive() const;
    void MDIActivate(CMDIChildWnd* child);
    // The child frames overlapping from the top left, or one below the
    // other across the whole width; MDINext activates the one after the
    // active child.
    void MDICascade();
    void MDITile();
    void MDINext();
    // The client area window that holds the child frames.
    CWnd* GetMDIClient() const;
    const std::vector<CMDIChildWnd*>& GetChildFrames() const { return m_children; }

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    BOOL OnCreateClient(CCreateContext* context) override;
    void RecalcLayout(BOOL notify = TRUE) override;
    BOOL OnCmdMsg(UINT id, int code, CCmdUI* cmdUI, bool probe = false) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // A key the frame itself gets (its menu bar keeps the keyboard after a
    // menu closed with Esc) finds the active child's accelerators first, as
    // a key pressed inside that child does.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnClose();
    LRESULT OnInitWindowMenu(WPARAM wp, LPARAM lp);
    void OnWindowCommand(UINT id);
    void OnWindowNext();
    void OnWindowChosen(UINT id);
    void OnBarCheck(UINT id);
    void OnUpdateBarMenu(CCmdUI* cmdUI);

    DECLARE_MESSAGE_MAP()

private:
    friend class CMDIChildWnd;
    enum class Arrangement { Maximised, Cascade, Tile };
    void ArrangeChildren();
    std::unique_ptr<CWnd> m_client;
    std::vector<CMDIChildWnd*> m_children;
    CMDIChildWnd* m_active = nullptr;
    Arrangement m_arrangement = Arrangement::Maximised;
};

// A document's window inside the multi-document frame.
class CMDIChildWnd : public CFrameWnd {
public:
    // `parent` is the multi-document frame (null: the application's main
    // window); the child fills its client area.
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    void MDIActivate();
    void OnUpdateFrameTitle(BOOL addToTitle) override;

protected:
    void OnClose();
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CMDIFrameWnd* m_frame = nullptr;
};

// Whether command `id` is available through `target`'s routing, as its menu
// item would show: its update handler decides; without one, whether
// something handles it.
bool IsCommandEnabled(CCmdTarget* target, UINT id);

// The command of accelerator table `resourceId` for the key going down now
// (with the modifiers held now), as a frame made from that resource takes
// it; 0 when none is, or the resource has no table.
UINT AcceleratorCommandOf(UINT resourceId, UINT virtualKey);

// The frame a window sits in (the window itself when it is one), or null.
CFrameWnd* GetParentFrameOf(CWnd* wnd);
