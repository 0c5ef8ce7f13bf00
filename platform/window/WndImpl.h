#pragma once
// Inside the window layer: the state behind a CWnd and the backend that
// gives it a widget. Only the layer's own .cpp files include this; it names
// the toolkit's classes without including them.

#include "platform/window/Wnd.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class QPainter;
class QPalette;
class QTimer;
class CSpinButtonCtrl;
class QPoint;

// Once the program asked for it (QuitOnTerminationSignal), the termination
// signals are watched by the toolkit's loops: the main loop and every modal
// run, so that one coming while a dialog waits ends that run.
void WatchSignalPipe();

// The modifiers (the toolkit's bits) of the input event being delivered,
// which GetKeyState reads.
void NoteKeyModifiers(unsigned modifiers);
// The toolkit's key code of a virtual key; 0 for one it has none for.
int ToolkitKey(UINT virtualKey);
// The toolkit's modifier bits of FCONTROL, FSHIFT and FALT.
unsigned ToolkitModifiers(BYTE modifiers);

// What a kind of window does with its widget. Each control kind implements
// it in its own .cpp file. The window deletes the widget when it is
// destroyed; the backend never does.
class WidgetBackend {
public:
    explicit WidgetBackend(CWnd* wnd) : m_wnd(wnd) {}
    virtual ~WidgetBackend() = default;
    virtual QWidget* Widget() const = 0;
    // Text held by the widget itself (edits, combo boxes); others keep the
    // text in the window.
    virtual bool HoldsText() const { return false; }
    virtual CString GetText() const { return CString(); }
    virtual void SetText(const CString&) {}
    virtual void StyleChanged() {}
    virtual void EnableChanged() {}
    virtual void FontChanged() {}
    // Drawing was switched off or back on (SetRedraw): a control may hold
    // work it would redo at every change until drawing is back.
    virtual void RedrawChanged(bool) {}
    // Painting of windows the layer draws itself (statics, buttons, tab
    // strips, plain windows); widgets that draw themselves ignore it.
    virtual void DefaultPaint(CDC&) {}
    // Where the widget sits for the window's rectangle (a combo box shows
    // only its edit field; the rest is its drop-down list's room).
    virtual CRect WidgetRect(const CRect& rect) const { return rect; }
    // Windows the layer draws itself take WS_HSCROLL and WS_VSCROLL as bars
    // of their own; a control's style bits ask the control (a combo box's
    // drop-down list, an edit's own bars), never for a bar over it.
    virtual bool CarriesScrollBars() const { return false; }
    // Control messages sent as numbers rather than typed calls.
    virtual bool ControlMessage(UINT, WPARAM, LPARAM, LRESULT&) { return false; }
    CWnd* Wnd() const { return m_wnd; }
    void SetWnd(CWnd* wnd) { m_wnd = wnd; }

private:
    CWnd* m_wnd;
};

struct CWnd::Impl {
    CWnd* self = nullptr;
    std::unique_ptr<WidgetBackend> backend;
    CString className;
    CString text;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT id = 0;
    CWnd* parent = nullptr;
    CWnd* owner = nullptr;
    std::vector<CWnd*> children;    // z-order, top first
    // The children in the order they were made (a template's order): Tab
    // and the radio groups follow it whatever the stacking, which a box
    // raising itself over its neighbours changes.
    std::vector<CWnd*> tabOrder;
    CRect rect;                     // in the parent's client coordinates (screen for top-level)
    CFont* font = nullptr;
    bool placeholder = false;       // made by the layer for a template control; deleted with the window
    bool destroying = false;
    QPainter* painter = nullptr;    // set while the window paints
    std::map<UINT_PTR, QTimer*> timers;
    struct Current { UINT message; WPARAM wp; LPARAM lp; bool defaultRan; };
    std::vector<Current> current;   // the messages being handled, innermost last
    bool defaultRan = false;        // the last message handled reached default processing
    // False once the object is gone; each object keeps its own.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    int scrollMin[2] = {0, 0};
    int scrollMax[2] = {0, 100};
    int scrollPos[2] = {0, 0};
    UINT scrollPage[2] = {0, 0};
    QWidget* scrollBars[2] = {nullptr, nullptr};   // the window's own, with WS_HSCROLL and WS_VSCROLL
    bool redraw = true;
    bool toolTips = false;          // the children show tips asked of this window
    // The up-down control that shows its number in this window (its buddy).
    CSpinButtonCtrl* upDown = nullptr;
};

// The backend of a control's window as the kind its class gives it; null
// while the window has none.
template <class Backend>
Backend* BackendOf(const CWnd* wnd)
{
    return wnd->GetImpl() && wnd->GetImpl()->backend ? static_cast<Backend*>(wnd->GetImpl()->backend.get()) : nullptr;
}

// Access to a window's private parts for the layer's own code.
struct WndAccess {
    static LRESULT Def(CWnd* w, UINT m, WPARAM wp, LPARAM lp) { return w->DefWindowProc(m, wp, lp); }
    static BOOL ChildNotify(CWnd* w, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) { return w->OnChildNotify(m, wp, lp, r); }
    static const MessageMap* Map(const CWnd* w) { return w->GetMessageMap(); }
};

std::unique_ptr<WidgetBackend> MakePlainBackend(CWnd* wnd, QWidget* parent, bool dialog);
std::unique_ptr<WidgetBackend> MakeButtonBackend(CWnd* wnd, QWidget* parent);
std::unique_ptr<WidgetBackend> MakeStaticBackend(CWnd* wnd, QWidget* parent);
std::unique_ptr<WidgetBackend> MakeEditBackend(CWnd* wnd, QWidget* parent);
std::unique_ptr<WidgetBackend> MakeComboBoxBackend(CWnd* wnd, QWidget* parent);
std::unique_ptr<WidgetBackend> MakeListBoxBackend(CWnd* wnd, QWidget* parent);
std::unique_ptr<WidgetBackend> MakeScrollBarBackend(CWnd* wnd, QWidget* parent);
std::unique_ptr<WidgetBackend> MakeSpinBackend(CWnd* wnd, QWidget* parent);
std::unique_ptr<WidgetBackend> MakeProgressBackend(CWnd* wnd, QWidget* parent);
std::unique_ptr<WidgetBackend> MakeTabBackend(CWnd* wnd, QWidget* parent);
std::unique_ptr<WidgetBackend> MakeTreeBackend(CWnd* wnd, QWidget* parent);
std::unique_ptr<WidgetBackend> MakeListViewBackend(CWnd* wnd, QWidget* parent);
std::unique_ptr<WidgetBackend> MakeToolBarBackend(CWnd* wnd, QWidget* parent);
std::unique_ptr<WidgetBackend> MakeToolTipBackend(CWnd* wnd, QWidget* parent);

// Takes a number typed into an edit that is a spin's buddy, as its leaving
// would (CSpinButtonCtrl); nothing for other windows.
void TakeTypedNumber(CWnd* control);
// Whether such a number waits to be taken.
bool TypedNumberPending(CWnd* control);

// A button's type (BS_PUSHBUTTON to BS_OWNERDRAW) in its style.
UINT ButtonTypeOfStyle(DWORD style);
// A button window that is a group frame: BS_GROUPBOX, or a frame its class
// draws itself, whose owner-draw bits lie over the frame's. It takes
// neither clicks nor the focus.
bool IsGroupFrame(const CWnd* wnd);
bool IsGroupFrameType(UINT buttonType);

// Makes the widget of a new window by its class name.
std::unique_ptr<WidgetBackend> MakeWidgetBackend(CWnd* wnd, const CString& className, QWidget* parentWidget);
// The window a widget belongs to, or null.
CWnd* WindowOfWidget(const QWidget* widget);
// Routes the widget's events (mouse, keys, focus, close, drops) to the window.
void AttachWidget(CWnd* wnd, QWidget* widget);
void DetachWidget(QWidget* widget);
// Paints a window the layer draws: erase, then WM_PAINT.
void PaintWindow(CWnd* wnd, QPainter& painter);
// Asks the parent for a control's colours (WM_CTLCOLOR...); the brush is
// null when the parent leaves it to the default.
HBRUSH AskCtlColor(CWnd* control, UINT type, CDC& dc);
// The children of a window in the order they were made (a template's).
const std::vector<CWnd*>& TabOrderOf(const CWnd* wnd);
// The controls of a control's group, in their made order: from the last
// one with WS_GROUP or a group box before it (itself included) up to the
// next one. Static texts neither start nor end a group. Automatic radio buttons uncheck the
// others of their group; the arrow keys move within it.
std::vector<CWnd*> ControlGroupOf(CWnd* control);
// True while the window is the window of a modal run in progress.
bool InModalRun(const CWnd* window);
// Offers a key going down in a window to the windows that may take it
// first (PreTranslateMessage): the window and its parents up to the top
// level, then the owners of a modeless window; the owner of a modal one
// waits behind it. True when one took the key.
bool PreTranslateKeyDown(CWnd* wnd, UINT virtualKey);
// A test's look at the commands (WM_COMMAND) windows get: while set, each
// is offered to it first, and one it returns true for goes no further.
using CommandTap = std::function<bool(CWnd* window, WPARAM wp, LPARAM lp)>;
void SetCommandTap(CommandTap tap);
// Sends WM_COMMAND with a notification code from a control to its parent.
void NotifyParent(CWnd* control, UINT code);
// Sends WM_NOTIFY with the record (whose header is filled in) to the parent.
LRESULT NotifyParent(CWnd* control, NMHDR* header, UINT code);
// Attaches a device context to a painter.
void AttachDC(CDC& dc, QPainter* painter, CWnd* wnd);
// Shows the tip of a window at a point (toolkit event of hovering).
void ShowToolTip(CWnd* window, CPoint point, const QPoint& global);
// A tool tip control going away.
void ForgetToolTipCtrl(CWnd* wnd);
// Makes, places or removes the window's own scroll bars after its style or
// size changed.
void LayoutScrollBars(CWnd* wnd);
// Moves the window's own scroll bar to its position and range.
void SyncScrollBar(CWnd* wnd, int bar);
// The scroll message code (SB_LINEDOWN, SB_THUMBTRACK, ...) a scroll bar's
// action sends, or none for an action that sends nothing.
std::optional<UINT> ScrollCodeOf(int sliderAction);
// The screen less its panels; without a screen, the whole screen as the
// system metrics give it.
CRect AvailableArea();
// Makes sure the toolkit's application object exists.
void EnsureToolkit();
// `palette` with the selection every list, tree and menu of the program
// shows: the dark band with white text.
QPalette SelectionPalette(QPalette palette);
// The colours of a popup (a right-click menu, a drop-down list), as the menu
// bar's menus have them: the selection band, grayed items in the gray text,
// on white.
QPalette PopupPalette();

// Destroys a window when the scope ends, whatever ends it (a failed modal
// script included), unless the window is gone already.
class WindowDestroyer {
public:
    explicit WindowDestroyer(CWnd* wnd) : m_wnd(wnd) {}
    ~WindowDestroyer()
    {
        if (m_wnd->m_hWnd)
            m_wnd->DestroyWindow();
    }
    WindowDestroyer(const WindowDestroyer&) = delete;
    WindowDestroyer& operator=(const WindowDestroyer&) = delete;

private:
    CWnd* m_wnd;
};
