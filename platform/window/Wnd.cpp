/*
 * Runs a Windows-style window class on Qt widgets. Once created, a CWnd has a backend whose widget
 * is entered in a registry; the shared event filter looks the window up there, turns Qt's events
 * into messages and sends them synchronously through WindowProc, which tries commands or the
 * message map and then DefWindowProc. Whether default processing ran travels back to the filter
 * and decides if Qt still handles an input event. Place, style, family and scroll values live in
 * the window's Impl, and the widget is made to follow them. Handlers may destroy windows at nearly
 * every send, so code holds a liveness token across the call and deletes widgets later while an
 * event runs.
 */
#include "platform/window/Wnd.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/WndImpl.h"
#include "platform/window/ControlAccessible.h"
#include "platform/core/MessageBox.h"
#include "platform/window/MessageBeep.h"
#include "platform/window/KeyboardIdle.h"
#include "platform/window/SimulatedClock.h"
#include "platform/window/QtText.h"
#include "platform/window/UntakenKeys.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <unordered_map>

namespace {

// A scrolling widget has two entries, itself and its viewport, both leading to the same window.
// The map is built on first use, so it does not depend on the order in which global objects are
// constructed.
std::unordered_map<const QWidget*, CWnd*>& Registry()
{
    static std::unordered_map<const QWidget*, CWnd*> registry;
    return registry;
}

// Set before the focus messages go out, so a handler that asks GetFocus already sees the new
// window, and the FocusIn that Qt sends for the same change finds nothing left to do.
// DestroyWindow clears it, as it must not name a window that is gone.
CWnd* g_focus = nullptr;
// Asked about a WM_COMMAND before the window's own OnCommand; a true answer ends the command
// there.
CommandTap g_commandTap;
// Asked last about a key press, after the windows on the way up have refused it in
// PreTranslateMessage.
UntakenKeyHandler g_untakenKeys;
// The window that took the mouse with SetCapture. It is remembered even where the widget was
// hidden and could not grab the mouse in Qt.
CWnd* g_capture = nullptr;
// How deep the toolkit's event delivery is: a widget may not be deleted
// while one of its own events runs.
int g_eventDepth = 0;

// Counts by scope, so the early returns of the event code still count down. Deliveries nest: a
// paint inside an event makes the depth 2, and deletions stay deferred until it is back at 0.
struct EventDepth {
    EventDepth() { ++g_eventDepth; }
    ~EventDepth() { --g_eventDepth; }
};

// Reports the buttons still held, not the one that caused the event: on a release Qt has already
// taken that button out of the set, so a left button-up carries no MK_LBUTTON. Alt and the middle
// button have no flag here.
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// Gives 0 for a key without an entry here; the event filter then sends no key message and leaves
// the event to the widget.
UINT VirtualKey(int key)
{
    // Qt's codes for digits and letters are the ASCII values of the digit or capital letter, and
    // so are the virtual keys: Key_A is 0x41 with or without Shift, so no table is needed.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<UINT>(key);
    // Both sets of function keys run without gaps, so the offset carries over: Key_F5 lies 4 after
    // Key_F1 and gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<UINT>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Space: return VK_SPACE;
    default: return 0;
    }
}

// A WM_TIMER handler may kill its own timer, whose timeout signal is then still running. The
// signal's handler raises the event depth, so the timer is deleted later in that case; stopping it
// first keeps further ticks from coming in the meantime.
void DisposeTimer(QTimer* timer)
{
    timer->stop();
    if (g_eventDepth > 0)
        timer->deleteLater();
    else
        delete timer;
}

} // namespace

// The list behind a drop handle. It lives on the event filter's stack while WM_DROPFILES is being
// handled, so a handler must copy the paths it wants and not keep the handle.
struct HDROP__ {
    std::vector<CString> files;
};

// Answers three questions. With two files dropped, index 0xFFFFFFFF gives 2, index 1 gives the
// length of the second path and copies it when `path` is set, and index 2 gives 0 and leaves
// `path` as it was.
UINT DragQueryFile(HDROP drop, UINT index, CString* path)
{
    if (!drop)
        return 0;
    // Tested before the range check, which would otherwise turn this index away as too large.
    if (index == 0xFFFFFFFFu)
        return static_cast<UINT>(drop->files.size());
    if (index >= drop->files.size())
        return 0;
    if (path)
        *path = drop->files[index];
    return static_cast<UINT>(drop->files[index].GetLength());
}

// Nothing to release: the list belongs to the event filter, which drops it once the message
// returns.
void DragFinish(HDROP) {}

// The toolkit.

void EnsureToolkit()
{
    // CreateEx comes here for each window, so later calls must cost nothing. An application object
    // that somebody else made is used as it is, without the settings below.
    if (QApplication::instance())
        return;
    // QApplication keeps references to argc and argv for as long as it lives, so they are static
    // and not locals of this call.
    static int argc = 1;
    static char name[] = "lxr";
    static char* argv[] = {name, nullptr};
    // The application object lives for the rest of the process.
    new QApplication(argc, argv);
    // Qt would otherwise end the event loop when the last visible window closes, for instance
    // between closing one window and opening the next.
    QApplication::setQuitOnLastWindowClosed(false);
    WatchKeyPresses();
    // Every menu outside the menu bar (the right-click menus, a text
    // field's own) takes the bar's menus' colours.
    QApplication::setPalette(PopupPalette(), "QMenu");
    // The selected row of every list, tree and table reads as the menus'.
    QApplication::setPalette(SelectionPalette(QApplication::palette()), "QAbstractItemView");
}

// Routing of toolkit events to windows.

class WndEventFilter : public QObject {
public:
    // True keeps the event from the widget; false lets Qt go on with it as usual.
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    static bool Deliver(CWnd* wnd, UINT message, WPARAM wp, LPARAM lp);
};

// Sends an input message; true when a handler took it without asking for
// the default processing, so the toolkit must not see the event.
bool WndEventFilter::Deliver(CWnd* wnd, UINT message, WPARAM wp, LPARAM lp)
{
    // The handler may delete the window object. The shared token outlives it, so the flag can be
    // read without touching `wnd`; a window that is gone counts as having taken the event.
    const std::shared_ptr<bool> alive = wnd->GetImpl()->alive;
    wnd->SendMessage(message, wp, lp);
    if (!*alive || !wnd->m_hWnd)
        return true;
    // WindowProc writes this as it finishes a message. Messages sent from inside the handler write
    // it earlier, and the outer one writes last, so the value read here belongs to the message
    // sent above.
    return !wnd->GetImpl()->defaultRan;
}

// A press on a disabled control of a dialog: the control cannot take the
// focus, so the control that had it gives it up to the dialog, and the keys
// the author types next (meant for the greyed box) press no button and
// change no field the author did not choose.
static void TakeKeysFromDisabledClick(CWnd* wnd)
{
    // Top-level windows and enabled controls are left alone.
    if (wnd->IsWindowEnabled() || !(wnd->GetStyle() & WS_CHILD))
        return;
    CWnd* dialog = wnd->GetParent();
    // A dialog that is itself a child, such as a page inside another dialog, is passed over: the
    // search ends at the dialog without WS_CHILD, so focus held on a different page is found too.
    while (dialog && (dialog->GetClassName().CompareNoCase(DIALOG_CLASS) != 0 || (dialog->GetStyle() & WS_CHILD)))
        dialog = dialog->GetParent();
    CWnd* focus = dialog ? CWnd::GetFocus() : nullptr;
    // Focus outside this dialog, or already on the dialog itself, stays where it is.
    if (focus && focus != dialog && dialog->IsChild(focus))
        dialog->SetFocus();
}

// One filter without state of its own serves the widgets of all windows. It is not deleted, so
// widgets that go late in the process still have a valid filter installed.
static WndEventFilter& Filter()
{
    static WndEventFilter* filter = new WndEventFilter;
    return *filter;
}

bool WndEventFilter::eventFilter(QObject* obj, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(obj);
    CWnd* wnd = widget ? WindowOfWidget(widget) : nullptr;
    // Qt's inner widgets without an entry in the registry, and windows without a handle, leave the
    // event to Qt.
    if (!wnd || !wnd->m_hWnd)
        return false;
    // From here until the return, widgets and timers destroyed by handlers are deleted later and
    // not at once.
    EventDepth depth;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        NoteKeyModifiers(static_cast<unsigned>(me->modifiers().toInt()));
        // A plain move keeps this value. For the other mouse events a button that is neither left
        // nor right gives 0, and the widget gets the event without a message having been sent.
        UINT msg = WM_MOUSEMOVE;
        const bool left = me->button() == Qt::LeftButton, right = me->button() == Qt::RightButton;
        if (event->type() == QEvent::MouseButtonPress)
            msg = left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : 0;
        else if (event->type() == QEvent::MouseButtonRelease)
            msg = left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : 0;
        else if (event->type() == QEvent::MouseButtonDblClick)
            msg = left ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONDBLCLK : 0;
        if (!msg)
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            TakeKeysFromDisabledClick(wnd);
        // The event's position is relative to the widget that received it. A viewport lies inside
        // its scroll area's frame, so its position is moved into the main widget's coordinates:
        // with the viewport at (1, 1), a press at (10, 5) becomes (11, 6).
        QPoint pos = me->position().toPoint();
        if (QWidget* main = wnd->GetImpl()->backend ? wnd->GetImpl()->backend->Widget() : nullptr; main && main != widget)
            pos = widget->mapTo(main, pos);
        // Each coordinate is squeezed into 16 bits. Left of or above the window it is negative, -3
        // travelling as 0xFFFD, so the receiver must read the halves as signed.
        return Deliver(wnd, msg, MouseFlags(me->buttons(), me->modifiers()),
                       MAKELPARAM(static_cast<WORD>(pos.x()), static_cast<WORD>(pos.y())));
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(event);
        // The toolkit offers a wheel that no widget took to the widget's
        // parents; the window under the pointer had it first and passed it
        // up itself where it does not scroll, so each window sees it once.
        QWidget* top = widget->window();
        // Finds the innermost widget under the pointer that has a window, climbing over Qt's inner
        // parts, to learn whether a window below this one had the event before.
        const QPoint inTop = widget->mapTo(top, we->position().toPoint());
        QWidget* first = top->childAt(inTop);
        while (first && first != widget && !WindowOfWidget(first))
            first = first->parentWidget();
        // If that widget belongs to this same window, as a viewport does to its scroll area, the
        // message has been sent already and Qt may go on to scroll the area. If it belongs to
        // another window, the event stops here.
        if (first && first != widget && widget->isAncestorOf(first))
            return WindowOfWidget(first) != wnd;
        // Unlike the button messages, the wheel message carries screen coordinates. One notch of a
        // usual wheel is 120 in Qt as in Windows; turning towards the person gives -120, which
        // travels as 0xFF88 in the high word.
        const QPoint global = we->globalPosition().toPoint();
        const int delta = we->angleDelta().y();
        return Deliver(wnd, WM_MOUSEWHEEL,
                       MAKEWPARAM(static_cast<WORD>(MouseFlags(we->buttons(), we->modifiers())), static_cast<WORD>(delta)),
                       MAKELPARAM(static_cast<WORD>(global.x()), static_cast<WORD>(global.y())));
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        NoteKeyModifiers(static_cast<unsigned>(ke->modifiers().toInt()));
        const UINT vk = VirtualKey(ke->key());
        if (event->type() == QEvent::KeyPress) {
            const std::shared_ptr<bool> alive = wnd->GetImpl()->alive;
            // The windows on the way up see the key before the one it is meant for. A window lost
            // on the way also ends the event, as there is nobody left to send it to.
            if (PreTranslateKeyDown(wnd, vk) || !*alive || !wnd->m_hWnd)
                return true;
            const Qt::KeyboardModifiers mods = ke->modifiers();
            // Alt with a letter or digit that no window took names no
            // access key: it types nothing, as a key the window refuses.
            const bool letter = (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
            // Ctrl and Alt together pass through, since some keyboards report the AltGr key that
            // way and type characters with it.
            if (letter && (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier)) {
                MessageBeep(MB_OK);
                return true;
            }
            // Ctrl+Return that reached a multi-line box makes a new line
            // there, as Return does where the box wants it.
            if (vk == VK_RETURN && (mods & Qt::ControlModifier) &&
                (qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)))
                ke->setModifiers(mods & ~Qt::ControlModifier);
        }
        // Keys without a virtual key, such as punctuation, still reach the widget and type there;
        // they just cause no key message.
        if (!vk)
            return false;
        return Deliver(wnd, event->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP, vk, 1);
    }
    case QEvent::FocusIn:
        // Passes when SetFocus has made the change already, so the messages go out once. There is
        // no case for FocusOut: when the keyboard goes to another program, g_focus keeps its
        // window and no WM_KILLFOCUS is sent.
        if (g_focus != wnd) {
            CWnd* old = g_focus;
            g_focus = wnd;
            if (old && old->m_hWnd)
                old->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(wnd));
            // The handler for the loss of focus may have destroyed the window that was to receive
            // it.
            if (wnd->m_hWnd)
                wnd->SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
        }
        return false;
    case QEvent::Close:
        if (widget->isWindow()) {
            // Qt must not close the widget by itself. The window decides in WM_CLOSE, whose
            // default processing destroys it; a handler that does nothing keeps it open.
            event->ignore();
            wnd->SendMessage(WM_CLOSE);
            return true;
        }
        return false;
    case QEvent::Resize:
        // Child windows get their sizes through SetWindowPos, so a resize that begins with Qt
        // matters just for top-level widgets.
        if (widget->isWindow()) {
            CWnd::Impl* impl = wnd->GetImpl();
            const QSize s = widget->size();
            // SetWindowPos stores the new rectangle before it moves the widget, so the echo of its
            // own change finds equal sizes here and sends no second WM_SIZE. What passes is a
            // change from outside, such as a dragged border.
            if (s.width() != impl->rect.Width() || s.height() != impl->rect.Height()) {
                impl->rect.right = impl->rect.left + s.width();
                impl->rect.bottom = impl->rect.top + s.height();
                LayoutScrollBars(wnd);
                wnd->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(s.width()), static_cast<WORD>(s.height())));
            }
        }
        return false;
    case QEvent::ToolTip: {
        auto* he = static_cast<QHelpEvent*>(event);
        ShowToolTip(wnd, CPoint(he->pos().x(), he->pos().y()), he->globalPos());
        return true;
    }
    case QEvent::DragEnter: {
        auto* de = static_cast<QDragEnterEvent*>(event);
        // Links of any kind are let in here; the drop below then sorts out the local files and
        // goes unhandled if there are none.
        if (de->mimeData() && de->mimeData()->hasUrls()) {
            de->acceptProposedAction();
            return true;
        }
        return false;
    }
    case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(event);
        HDROP__ drop;
        if (de->mimeData())
            for (const QUrl& url : de->mimeData()->urls())
                if (url.isLocalFile())
                    drop.files.emplace_back(url.toLocalFile().toStdU16String());
        if (drop.files.empty())
            return false;
        de->acceptProposedAction();
        wnd->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(&drop));
        return true;
    }
    default:
        return false;
    }
}

// Replaces the tap set before; an empty one switches it off, as WindowProc tests it before
// calling.
void SetCommandTap(CommandTap tap) { g_commandTap = std::move(tap); }

void SetUntakenKeyHandler(UntakenKeyHandler handler) { g_untakenKeys = std::move(handler); }

// Offers a key press to the window, then to its parent or owner, and so on upwards, and last to
// the untaken-key handler. True means the key is used up. For an edit in an owned dialog the order
// is edit, dialog, owner, unless the dialog is in a modal run.
bool PreTranslateKeyDown(CWnd* wnd, UINT virtualKey)
{
    MSG msg;
    msg.hwnd = wnd->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = virtualKey;
    CWnd* last = wnd;
    bool modal = false;
    for (CWnd* w = wnd; w;) {
        const std::shared_ptr<bool> alive = w->GetImpl()->alive;
        if (w->PreTranslateMessage(&msg))
            return true;
        // A window that went away during the call is taken to have acted on the key. Its parent
        // cannot be read any more, so the walk could not go on.
        if (!*alive || !w->m_hWnd)
            return true;
        last = w;
        // GetParent leads on to the owner, so without this stop a key typed in a modal box would
        // reach the windows waiting behind it.
        if (!w->GetImpl()->parent && InModalRun(w)) {
            modal = true;
            break;
        }
        w = w->GetParent();
    }
    // The handler gets the topmost window that was asked and learns whether the walk stopped at a
    // modal one.
    return g_untakenKeys && g_untakenKeys(*last, virtualKey, modal);
}

// Looks up just the widget given and does not climb to its parents; null means that no window is
// tied to it.
CWnd* WindowOfWidget(const QWidget* widget)
{
    auto& reg = Registry();
    auto it = reg.find(widget);
    return it == reg.end() ? nullptr : it->second;
}

// Must be paired with DetachWidget before the widget is deleted: the registry holds bare
// addresses, and a later widget at the same address would be taken for this window.
void AttachWidget(CWnd* wnd, QWidget* widget)
{
    Registry()[widget] = wnd;
    widget->installEventFilter(&Filter());
    // Scrolling widgets take the mouse in their viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        Registry()[area->viewport()] = wnd;
        area->viewport()->installEventFilter(&Filter());
    }
}

// Needs the widget still whole, as it asks it for its viewport to remove the second entry.
void DetachWidget(QWidget* widget)
{
    Registry().erase(widget);
    widget->removeEventFilter(&Filter());
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        Registry().erase(area->viewport());
        area->viewport()->removeEventFilter(&Filter());
    }
}

// Sends WM_ERASEBKGND and then WM_PAINT, both drawing with the painter given. The painter is known
// to the window just while WM_PAINT runs, which is how default painting finds it.
void PaintWindow(CWnd* wnd, QPainter& painter)
{
    if (!wnd || !wnd->m_hWnd)
        return;
    EventDepth depth;
    CWnd::Impl* impl = wnd->GetImpl();
    const std::shared_ptr<bool> aliveErase = impl->alive;
    {
        CDC dc;
        AttachDC(dc, &painter, wnd);
        wnd->SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc));
    }
    // The erase handler may have destroyed the window.
    if (!*aliveErase || !wnd->m_hWnd)
        return;
    const std::shared_ptr<bool> alive = impl->alive;
    // A window can be painted again while it is painting, for example when a handler renders it to
    // a bitmap. The outer painter is put back afterwards, unless the object is gone or its state
    // has moved to another object.
    QPainter* outer = impl->painter;
    impl->painter = &painter;
    wnd->SendMessage(WM_PAINT);
    if (*alive && wnd->GetImpl() == impl)
        impl->painter = outer;
}

// Asks the parent which brush and colours a control should draw with; a dialog, or a control
// without a parent, is asked itself. The type is the distance from WM_CTLCOLORMSGBOX, so
// CTLCOLOR_EDIT, 1, becomes WM_CTLCOLOREDIT, and WindowProc subtracts it again. The message
// carries pointers to the CDC and the CWnd, not handles.
HBRUSH AskCtlColor(CWnd* control, UINT type, CDC& dc)
{
    CWnd* parent = control->GetParent();
    CWnd* target = parent ? parent : control;
    if (type == CTLCOLOR_DLG)
        target = control;
    return reinterpret_cast<HBRUSH>(target->SendMessage(WM_CTLCOLORMSGBOX + type, reinterpret_cast<WPARAM>(&dc),
                                                        reinterpret_cast<LPARAM>(control)));
}

// Sends WM_COMMAND with the control's id in the low word and the code in the high one, so both are
// cut to 16 bits. A window with neither parent nor owner tells nobody.
void NotifyParent(CWnd* control, UINT code)
{
    CWnd* parent = control->GetParent();
    if (!parent)
        return;
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(control->GetDlgCtrlID()), static_cast<WORD>(code)),
                        reinterpret_cast<LPARAM>(control->m_hWnd));
}

// Fills in the three common fields and passes the header's address, which may be the start of a
// larger structure. The caller owns it and can read the handler's changes after the return.
// Without a parent the answer is 0, as if nobody had objected.
LRESULT NotifyParent(CWnd* control, NMHDR* header, UINT code)
{
    CWnd* parent = control->GetParent();
    if (!parent)
        return 0;
    header->hwndFrom = control->m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(control->GetDlgCtrlID());
    header->code = code;
    return parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(control->GetDlgCtrlID()), reinterpret_cast<LPARAM>(header));
}

// The window's own scroll bars.

std::optional<UINT> ScrollCodeOf(int sliderAction)
{
    // One table serves both directions, since SB_LINERIGHT has the value of SB_LINEDOWN and the
    // other horizontal codes match in the same way. An action without a code gives an empty result
    // and not 0, because 0 is SB_LINEUP.
    switch (sliderAction) {
    case QAbstractSlider::SliderSingleStepAdd: return SB_LINEDOWN;
    case QAbstractSlider::SliderSingleStepSub: return SB_LINEUP;
    case QAbstractSlider::SliderPageStepAdd: return SB_PAGEDOWN;
    case QAbstractSlider::SliderPageStepSub: return SB_PAGEUP;
    case QAbstractSlider::SliderToMinimum: return SB_TOP;
    case QAbstractSlider::SliderToMaximum: return SB_BOTTOM;
    case QAbstractSlider::SliderMove: return SB_THUMBTRACK;
    default: return std::nullopt;
    }
}

// Copies range, page and position from the window's state to the bar, if there is one. The stored
// state stays the authority, and calls made before the bar exists are caught up when
// LayoutScrollBars creates it.
void SyncScrollBar(CWnd* wnd, int bar)
{
    CWnd::Impl* d = wnd->GetImpl();
    auto* sb = static_cast<QScrollBar*>(d->scrollBars[bar]);
    if (!sb)
        return;
    // Setting the bar from code must not look like a person moving it to whatever listens to its
    // signals.
    const QSignalBlocker block(sb);
    const int page = static_cast<int>(d->scrollPage[bar]);
    // The window's maximum counts the last unit shown, Qt's the last position of the box. With a
    // range of 0 to 99 and a page of 10 the bar runs from 0 to 90. A page larger than the range
    // would put the maximum below the minimum, so it is held at the minimum.
    sb->setRange(d->scrollMin[bar], std::max(d->scrollMin[bar], d->scrollMax[bar] - (page > 0 ? page - 1 : 0)));
    // Without a page size the bar steps by 10, while GetScrollInfo goes on reporting a page of 0.
    sb->setPageStep(page > 0 ? page : 10);
    sb->setValue(d->scrollPos[bar]);
}

// Brings the bars into line with WS_HSCROLL and WS_VSCROLL: makes the missing ones, deletes those
// no longer wanted and places the rest along the edges. It has to run after each change of style
// or size. Backends that do not carry such bars are left alone.
void LayoutScrollBars(CWnd* wnd)
{
    CWnd::Impl* d = wnd->GetImpl();
    if (!d->backend)
        return;
    QWidget* host = d->backend->Widget();
    if (d->backend->CarriesScrollBars()) {
        const int size = GetSystemMetrics(SM_CXVSCROLL);
        // Index 0 is the horizontal bar and 1 the vertical one, the values of SB_HORZ and SB_VERT;
        // the other scroll arrays use the same order.
        const bool want[2] = {(d->style & WS_HSCROLL) != 0, (d->style & WS_VSCROLL) != 0};
        for (int bar = 0; bar < 2; ++bar) {
            if (!want[bar]) {
                delete d->scrollBars[bar];
                d->scrollBars[bar] = nullptr;
                continue;
            }
            if (!d->scrollBars[bar]) {
                auto* sb = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, host);
                sb->setFocusPolicy(Qt::NoFocus);
                // The handler holds the state and not the window object, as SubclassDlgItem may
                // move that state to another object; `self` then names the new one.
                QObject::connect(sb, &QScrollBar::actionTriggered, sb, [d, bar, sb](int action) {
                    const std::optional<UINT> sent = ScrollCodeOf(action);
                    if (!sent)
                        return;
                    const UINT code = *sent;
                    // Qt sends this signal after it has moved the slider position but before the
                    // value follows, so the position read here is where the action leads.
                    const int track = sb->sliderPosition();
                    // The box moves when the window sets the new position.
                    if (code != SB_THUMBTRACK)
                        sb->setSliderPosition(d->scrollPos[bar]);
                    EventDepth depth;
                    d->self->SendMessage(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                                         MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(code == SB_THUMBTRACK ? track : 0)), 0);
                });
                // Letting go of the box ends a drag where it was let go.
                QObject::connect(sb, &QAbstractSlider::sliderReleased, sb, [d, bar, sb] {
                    // Read before the next line puts the box back to the stored position. If the
                    // window ignores SB_THUMBPOSITION, the box therefore returns to where it was
                    // before the drag.
                    const int track = sb->sliderPosition();
                    sb->setSliderPosition(d->scrollPos[bar]);
                    EventDepth depth;
                    d->self->SendMessage(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                                         MAKEWPARAM(static_cast<WORD>(SB_THUMBPOSITION), static_cast<WORD>(track)), 0);
                });
                // Stored first, because SyncScrollBar looks the bar up in this array.
                d->scrollBars[bar] = sb;
                SyncScrollBar(wnd, bar);
            }
            // Where both bars show, each stops short of the corner. In a window of 200 by 100 with
            // bars 17 wide, the vertical one stands at x 183 and is 83 high, and the horizontal
            // one lies at y 83 and is 183 wide.
            const int w = d->rect.Width(), h = d->rect.Height();
            if (bar == SB_VERT)
                d->scrollBars[bar]->setGeometry(w - size, 0, size, h - (want[0] ? size : 0));
            else
                d->scrollBars[bar]->setGeometry(0, h - size, w - (want[1] ? size : 0), size);
            // Child windows share the same host widget and could otherwise cover the bar.
            d->scrollBars[bar]->raise();
            d->scrollBars[bar]->show();
        }
    }
}

// CWnd.

const CWnd CWnd::wndTop;
// The two objects are markers without a window: SetWindowPos compares their addresses to learn
// where in the z-order to put a window.
const CWnd CWnd::wndBottom;

// Adds no handlers of its own; it links the maps of derived classes to that of CCmdTarget.
const MessageMap* CWnd::GetThisMessageMap()
{
    static const MsgMapEntry entries[] = {{0, 0, 0, 0, nullptr, MsgEntryKind::Message}};
    static const MessageMap map = {&CCmdTarget::GetThisMessageMap, entries};
    return &map;
}

const MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::CWnd() : m_impl(std::make_unique<Impl>()) { m_impl->self = this; }

// The derived part is already gone when this runs, so the handlers of a derived class do not see
// the WM_DESTROY sent from here. A class that needs them must destroy its window earlier. Clearing
// the token tells callers further up the stack not to touch the object.
CWnd::~CWnd()
{
    if (m_hWnd)
        DestroyWindow();
    *m_impl->alive = false;
}

BOOL CWnd::Create(const char16_t* className, const char16_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CreateEx(0, className, text, style, rect, parent, id);
}

// Fills in the state, makes the widget, enters it in the family and sends WM_CREATE, showing the
// window last. It fails if the object already has a window, if no backend is made for the class,
// or if the WM_CREATE handler returns -1.
BOOL CWnd::CreateEx(DWORD exStyle, const char16_t* className, const char16_t* text, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id)
{
    if (m_hWnd)
        return FALSE;
    // Qt allows no widget before the application object exists.
    EnsureToolkit();
    Impl& d = *m_impl;
    d.className = className ? CString(className) : CString();
    d.text = text ? CString(text) : CString();
    d.style = style;
    d.exStyle = exStyle;
    d.id = id;
    d.rect = CRect(rect);
    // Without WS_CHILD the window given becomes the owner, and with WS_CHILD but no window the new
    // one stands alone. So at most one of `parent` and `owner` is set.
    const bool child = (style & WS_CHILD) != 0 && parent != nullptr;
    d.parent = child ? parent : nullptr;
    d.owner = child ? nullptr : parent;
    // A child takes its parent's font if there is one; top-level windows start with the dialog
    // font.
    d.font = child && parent->GetFont() ? parent->GetFont() : GetDialogFont();
    QWidget* parentWidget = child && parent->m_impl->backend ? parent->m_impl->backend->Widget() : nullptr;
    d.backend = MakeWidgetBackend(this, d.className, parentWidget);
    if (!d.backend)
        return FALSE;
    QWidget* w = d.backend->Widget();
    AttachWidget(this, w);
    // The first text is no change: it is set before the window exists.
    if (d.backend->HoldsText())
        d.backend->SetText(d.text);
    // The handle is the object's own address. Throughout this code a handle that is not null means
    // that the window exists and its backend may be used.
    m_hWnd = reinterpret_cast<HWND>(this);
    w->setFont(ToQFont(d.font));
    // The backend may want its widget placed differently from the window's rectangle; `d.rect`
    // keeps the rectangle the caller asked for.
    const CRect wr = d.backend->WidgetRect(d.rect);
    w->setGeometry(wr.left, wr.top, wr.Width(), wr.Height());
    if (child) {
        // New children go to the bottom of the z-order: the first child
        // made stays on top, as a template's first control does.
        parent->m_impl->children.push_back(this);
        parent->m_impl->tabOrder.push_back(this);
        w->lower();
    } else {
        w->setWindowTitle(ToQString(d.text));
        // A topmost window stays above the others; without any frame style
        // it is drawn without the window system's frame too (a splash).
        if (exStyle & WS_EX_TOPMOST) {
            Qt::WindowFlags flags = w->windowFlags() | Qt::WindowStaysOnTopHint;
            if ((style & (WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME | WS_BORDER)) == 0)
                flags |= Qt::FramelessWindowHint;
            w->setWindowFlags(flags);
        }
        // An owned window stays above its owner's window, never behind it.
        if (parent && parent->m_impl->backend) {
            QWidget* ownerTop = parent->m_impl->backend->Widget()->window();
            // Asking for the id makes Qt create the native window, without which windowHandle
            // gives null and no owner could be set.
            w->winId();
            ownerTop->winId();
            if (w->windowHandle() && ownerTop->windowHandle())
                w->windowHandle()->setTransientParent(ownerTop->windowHandle());
        }
    }
    w->setEnabled((style & WS_DISABLED) == 0);
    d.backend->StyleChanged();
    LayoutScrollBars(this);
    // At this point the window is in its parent's lists and has its size, font and scroll bars,
    // but is not yet shown, so a handler can add children unseen.
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    // The handler may have destroyed the window without returning -1.
    if (!m_hWnd)
        return FALSE;
    // The widget is shown directly and not through ShowWindow: the style already has the visible
    // bit, no WM_SHOWWINDOW is sent and the window is not moved to fit the screen.
    if (style & WS_VISIBLE)
        w->show();
    OnWindowCreated();
    return TRUE;
}

void CWnd::OnWindowCreated() {}

// Puts this object in the place of an existing control by taking over its whole state, widget
// included, so the control's text, position and settings carry on. It fails if this object already
// has a window or the parent has no child with the id.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent || m_hWnd)
        return FALSE;
    CWnd* existing = parent->GetDlgItem(static_cast<int>(id));
    if (!existing)
        return FALSE;
    std::swap(m_impl, existing->m_impl);
    // Each object keeps its own liveness token; the window state moves.
    std::swap(m_impl->alive, existing->m_impl->alive);
    // Scroll bar and timer handlers reach the window through `self`, so it must name the object
    // that now holds the state.
    m_impl->self = this;
    existing->m_impl->self = existing;
    existing->m_hWnd = nullptr;
    m_hWnd = reinterpret_cast<HWND>(this);
    if (m_impl->backend) {
        m_impl->backend->SetWnd(this);
        QWidget* widget = m_impl->backend->Widget();
        Registry()[widget] = this;
        // A scrolling control's viewport gets its mouse and resize events:
        // they must reach this object, not the stand-in about to go.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
            Registry()[area->viewport()] = this;
    }
    // Replaced in place, so the control keeps its rank in both the z-order and the tab order.
    for (auto* list : {&parent->m_impl->children, &parent->m_impl->tabOrder})
        for (CWnd*& c : *list)
            if (c == existing)
                c = this;
    for (CWnd* c : m_impl->children)
        c->m_impl->parent = this;
    // The focus moves with the control, and neither object gets a focus message for it.
    if (g_focus == existing)
        g_focus = this;
    const bool placeholder = m_impl->placeholder;
    m_impl->placeholder = false;
    if (placeholder)
        delete existing;
    PreSubclassWindow();
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

// Takes the window down in a fixed order: WM_DESTROY while the children still exist, then the
// children, timers, focus and capture, then the widget, and at the end WM_NCDESTROY and
// PostNcDestroy. A second call from one of the handlers gives FALSE, as `destroying` is set.
BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd || m_impl->destroying)
        return FALSE;
    Impl& d = *m_impl;
    d.destroying = true;
    SendMessage(WM_DESTROY);
    // A copy, because each child takes itself out of the list as it goes.
    const std::vector<CWnd*> children = d.children;
    for (CWnd* c : children)
        c->DestroyWindow();
    for (auto& [id, timer] : d.timers)
        DisposeTimer(timer);
    d.timers.clear();
    SimulatedClockForget(this);
    // The focus is dropped without WM_KILLFOCUS, and no other window is chosen here to have it.
    if (g_focus == this)
        g_focus = nullptr;
    if (g_capture == this) {
        g_capture = nullptr;
        if (d.backend)
            d.backend->Widget()->releaseMouse();
    }
    if (d.className.CompareNoCase(u"tooltips_class32") == 0)
        ForgetToolTipCtrl(this);
    if (d.parent)
        for (auto* siblings : {&d.parent->m_impl->children, &d.parent->m_impl->tabOrder})
            siblings->erase(std::remove(siblings->begin(), siblings->end(), this), siblings->end());
    // The window's own scroll bars go with its widget.
    d.scrollBars[0] = d.scrollBars[1] = nullptr;
    if (d.backend) {
        QWidget* w = d.backend->Widget();
        // Cut off from the registry before it is hidden and deleted, so the events this causes
        // find no window. The pointer was fetched beforehand because the backend goes first.
        DetachWidget(w);
        QObject::disconnect(w, nullptr, nullptr, nullptr);
        w->hide();
        d.backend.reset();
        if (g_eventDepth > 0) {
            // The widget may be in the middle of one of its own events.
            w->setParent(nullptr);
            w->deleteLater();
        } else {
            delete w;
        }
    }
    m_hWnd = nullptr;
    // The object can now be used for another CreateEx.
    d.destroying = false;
    d.parent = nullptr;
    // The handle is already null and the backend gone, so a handler can just tidy up its own data.
    SendMessage(WM_NCDESTROY);
    // Comes last, since it may delete the object; nothing after it may touch a member.
    PostNcDestroy();
    return TRUE;
}

void CWnd::PostNcDestroy()
{
    if (m_impl->placeholder)
        delete this;
}

// Messages.

LRESULT CWnd::SendMessage(UINT message, WPARAM wp, LPARAM lp)
{
    // A direct call that returns when the message has been handled. It also works without a
    // window, in which case handlers run and default processing has no backend to ask.
    return WindowProc(message, wp, lp);
}

// Delivers from the event loop, after the current code has returned. Pointers in `wp` and `lp`
// must still be valid then.
BOOL CWnd::PostMessage(UINT message, WPARAM wp, LPARAM lp)
{
    if (!m_hWnd)
        return FALSE;
    QPointer<QWidget> widget = m_impl->backend->Widget();
    // The window is looked up by its widget at the time of delivery: if it was destroyed in the
    // meantime the message is dropped, and if it was subclassed the new object gets it.
    QTimer::singleShot(0, widget, [widget, message, wp, lp] {
        if (CWnd* w = widget ? WindowOfWidget(widget) : nullptr)
            w->SendMessage(message, wp, lp);
    });
    return TRUE;
}

// Each child has the message before its own descendants do. The list is copied, since handlers may
// add or remove windows.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wp, LPARAM lp, BOOL deep)
{
    const std::vector<CWnd*> children = m_impl->children;
    for (CWnd* c : children) {
        c->SendMessage(message, wp, lp);
        if (deep && c->m_hWnd)
            c->SendMessageToDescendants(message, wp, lp, deep);
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Keeps a stack with one entry for each message in progress. Default() finds its parameters there,
// and the entry records whether default processing ran. Messages sent from inside a handler add
// their own entries and leave the outer one as it was.
LRESULT CWnd::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // Held as a pointer because SubclassDlgItem can give this object another state during the
    // handler; the entry must come off the stack it was put on.
    Impl* d = m_impl.get();
    const std::shared_ptr<bool> alive = d->alive;
    d->current.push_back({message, wp, lp, false});
    LRESULT result = 0;
    bool handled = false;
    const MessageMap* map = GetMessageMap();
    if (message == WM_COMMAND) {
        handled = (g_commandTap && g_commandTap(this, wp, lp)) || OnCommand(wp, lp) != FALSE;
    } else if (message == WM_NOTIFY) {
        handled = OnNotify(wp, lp, &result) != FALSE;
    } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // The colour messages for the different kinds of control share one WM_CTLCOLOR handler,
        // which learns the kind as a number: WM_CTLCOLOREDIT arrives as 1.
        if (const MsgMapEntry* e = FindEntry(map, WM_CTLCOLOR, 0, 0)) {
            result = e->handler(this, message - WM_CTLCOLORMSGBOX, wp, lp);
            handled = true;
        }
    } else if (const MsgMapEntry* e = FindEntry(map, message, 0, 0)) {
        result = e->handler(this, 0, wp, lp);
        handled = true;
    }
    if (!handled)
        result = DefWindowProc(message, wp, lp);
    // The object may be gone (a window deleted with its destruction), or
    // its state bound to another object meanwhile: the bookkeeping travels
    // with the state.
    if (!*alive)
        return result;
    if (!d->current.empty()) {
        d->defaultRan = d->current.back().defaultRan;
        d->current.pop_back();
    }
    return result;
}

BOOL CWnd::OnCommand(WPARAM wp, LPARAM lp)
{
    const UINT id = LOWORD(static_cast<DWORD>(wp));
    const UINT code = HIWORD(static_cast<DWORD>(wp));
    // Code 1 without a control is an accelerator's: a plain command, as a
    // menu's is.
    return OnCmdMsg(id, lp == 0 && code == 1 ? CN_COMMAND : static_cast<int>(code), nullptr);
}

// Takes the entries that match the code and id one after another. An entry of the NotifyEx kind
// can decline with NOTIFY_NOT_TAKEN, and the search goes on behind it; the first other answer is
// final and becomes the message's result.
BOOL CWnd::OnNotify(WPARAM, LPARAM lp, LRESULT* result)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    if (!hdr)
        return FALSE;
    const UINT id = static_cast<UINT>(hdr->idFrom);
    const MsgMapEntry* e = nullptr;
    while ((e = FindEntry(GetMessageMap(), WM_NOTIFY, hdr->code, id, e)) != nullptr) {
        const LRESULT r = e->handler(this, id, 0, lp);
        if (e->kind == MsgEntryKind::NotifyEx && r == NOTIFY_NOT_TAKEN)
            continue;
        if (result)
            *result = r;
        return TRUE;
    }
    return FALSE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

// Lets a handler run the default processing of the message it is handling, with the parameters as
// they were sent. Outside a message it does nothing and gives 0.
LRESULT CWnd::Default()
{
    if (m_impl->current.empty())
        return 0;
    // A copy, because messages sent during default processing add to the stack and may move its
    // entries.
    const Impl::Current c = m_impl->current.back();
    return DefWindowProc(c.message, c.wp, c.lp);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    Impl& d = *m_impl;
    // Tells the event filter that Qt may still handle the input event, as the window asked for the
    // usual behaviour.
    if (!d.current.empty())
        d.current.back().defaultRan = true;
    if (d.backend) {
        LRESULT r = 0;
        // The backend is asked first, and an answer from it ends the matter even for messages that
        // have a case below.
        if (d.backend->ControlMessage(message, wp, lp, r))
            return r;
    }
    switch (message) {
    case WM_PAINT:
        // A painter is present just while PaintWindow is sending WM_PAINT; the same message sent
        // by hand draws nothing here.
        if (d.backend && d.painter) {
            CDC dc;
            AttachDC(dc, d.painter, this);
            d.backend->DefaultPaint(dc);
        }
        return 0;
    case WM_ERASEBKGND: {
        auto* dc = reinterpret_cast<CDC*>(wp);
        if (!dc)
            return 0;
        // Top-level windows fill their background: dialogs with the brush
        // they answer for themselves, others with the button face.
        if (!d.parent) {
            // The dialog is asked with WM_CTLCOLORDLG sent to itself, so its OnCtlColor can choose
            // the brush. Child windows skip this block and report success without filling
            // anything.
            HBRUSH brush = nullptr;
            if (d.className.CompareNoCase(DIALOG_CLASS) == 0)
                brush = AskCtlColor(this, CTLCOLOR_DLG, *dc);
            if (!brush)
                brush = GetSysColorBrush(COLOR_BTNFACE);
            CRect r;
            GetClientRect(&r);
            dc->FillRect(&r, brush);
        }
        return TRUE;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        auto* dc = reinterpret_cast<CDC*>(wp);
        // Edits and list boxes get the window colour, the others the button face. The text colours
        // are set in the DC as well, so text is drawn on the same colour as the brush returned.
        const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        if (dc) {
            dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
            dc->SetBkColor(GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
        }
        return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lp);
        // The owner of the control did not draw the item, so the control itself gets the chance.
        // FALSE tells the sender that neither did.
        CWnd* child = dis ? FromHandle(dis->hwndItem) : nullptr;
        LRESULT r = 0;
        if (child && child->m_hWnd && child->OnChildNotify(message, wp, lp, &r))
            return TRUE;
        return FALSE;
    }
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_MOUSEWHEEL:
        // A control that scrolls itself keeps the wheel; others pass it up.
        if (auto* area = d.backend ? qobject_cast<QAbstractScrollArea*>(d.backend->Widget()) : nullptr;
            area && area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum())
            return 0;
        if (d.parent) {
            // The parent's handler may destroy this window, so its state is touched afterwards
            // just if the token still holds.
            const std::shared_ptr<bool> alive = d.alive;
            const LRESULT r = d.parent->SendMessage(message, wp, lp);
            // The parent had the wheel: the toolkit keeps it from this
            // window's widget and does not offer it to the parent again.
            if (*alive && !d.current.empty())
                d.current.back().defaultRan = false;
            return r;
        }
        return 0;
    case WM_SETTEXT:
        SetWindowText(reinterpret_cast<const char16_t*>(lp));
        return TRUE;
    case WM_SETFONT:
        SetFont(reinterpret_cast<CFont*>(wp), static_cast<BOOL>(lp));
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(d.font);
    default:
        return 0;
    }
}

// Class, style, id.

const CString& CWnd::GetClassName() const { return m_impl->className; }
DWORD CWnd::GetStyle() const { return m_impl->style; }
DWORD CWnd::GetExStyle() const { return m_impl->exStyle; }

// Bits are removed before others are added, so a bit named in both ends up set. FALSE means that
// the style was already so and nothing was redrawn. New scroll bar bits take effect at once
// through LayoutScrollBars.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT)
{
    const DWORD old = m_impl->style;
    m_impl->style = (old & ~remove) | add;
    if (m_impl->style == old)
        return FALSE;
    if (m_impl->backend) {
        m_impl->backend->StyleChanged();
        LayoutScrollBars(this);
        m_impl->backend->Widget()->update();
    }
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT)
{
    const DWORD old = m_impl->exStyle;
    m_impl->exStyle = (old & ~remove) | add;
    if (m_impl->exStyle == old)
        return FALSE;
    if (m_impl->backend) {
        m_impl->backend->StyleChanged();
        m_impl->backend->Widget()->update();
    }
    return TRUE;
}

int CWnd::GetDlgCtrlID() const { return static_cast<int>(m_impl->id); }

int CWnd::SetDlgCtrlID(int id)
{
    const int old = static_cast<int>(m_impl->id);
    m_impl->id = static_cast<UINT>(id);
    return old;
}

// Text and font.

void CWnd::SetWindowText(const char16_t* text)
{
    // Copied before anything is changed, as the pointer may lead into the very string that is
    // replaced below.
    const CString t = text ? CString(text) : CString();
    Impl& d = *m_impl;
    // Where the backend holds the text, as for a field a person types in, it is the one place for
    // it; `d.text` keeps what it had at creation, and GetWindowText reads from the backend in the
    // same way.
    if (d.backend && d.backend->HoldsText()) {
        d.backend->SetText(t);
        return;
    }
    if (d.text == t)
        return;
    d.text = t;
    if (d.backend) {
        if (!d.parent)
            d.backend->Widget()->setWindowTitle(ToQString(t));
        d.backend->Widget()->update();
    }
    // A label's new words may name the field beside it.
    if (d.parent)
        LabelChanged(this);
}

void CWnd::GetWindowText(CString& text) const { text = GetWindowText(); }

CString CWnd::GetWindowText() const
{
    if (m_impl->backend && m_impl->backend->HoldsText())
        return m_impl->backend->GetText();
    return m_impl->text;
}

int CWnd::GetWindowTextLength() const { return GetWindowText().GetLength(); }

// The pointer itself is kept and handed out by GetFont, so the font must live as long as windows
// use it.
void CWnd::SetFont(CFont* font, BOOL redraw)
{
    m_impl->font = font;
    if (m_impl->backend) {
        m_impl->backend->Widget()->setFont(ToQFont(font));
        m_impl->backend->FontChanged();
        if (redraw)
            m_impl->backend->Widget()->update();
    }
}

CFont* CWnd::GetFont() const { return m_impl->font; }

// Geometry.

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint)
{
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

// Moves, sizes, restacks and shows in one call, each part subject to its flag. The size and move
// messages come last and just for what really changed, so their handlers find the window in its
// final place.
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!m_hWnd)
        return FALSE;
    Impl& d = *m_impl;
    const CRect old = d.rect;
    CRect r = old;
    if (!(flags & SWP_NOMOVE))
        r.MoveToXY(x, y);
    if (!(flags & SWP_NOSIZE)) {
        // A negative size counts as 0.
        r.right = r.left + std::max(cx, 0);
        r.bottom = r.top + std::max(cy, 0);
    }
    // Stored before the widget is moved, so the resize event that Qt sends back is recognised as
    // already known.
    d.rect = r;
    QWidget* w = d.backend->Widget();
    if (r != old) {
        const CRect wr = d.backend->WidgetRect(r);
        w->setGeometry(wr.left, wr.top, wr.Width(), wr.Height());
        LayoutScrollBars(this);
    }
    if (!(flags & SWP_NOZORDER) && d.parent) {
        // The front of the list is the top of the z-order. The window is taken out before it is
        // put in again, so it appears once; the tab order is a separate list and does not change.
        auto& siblings = d.parent->m_impl->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (insertAfter == &wndBottom) {
            siblings.push_back(this);
            w->lower();
        } else if (insertAfter == &wndTop || insertAfter == nullptr) {
            siblings.insert(siblings.begin(), this);
            w->raise();
        } else {
            // Goes directly below the window named. One that is not a sibling is not found, and
            // this window is then listed at the bottom.
            auto it = std::find(siblings.begin(), siblings.end(), insertAfter);
            siblings.insert(it == siblings.end() ? it : it + 1, this);
            if (insertAfter->m_hWnd)
                w->stackUnder(insertAfter->m_impl->backend->Widget());
        }
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    if (r.Width() != old.Width() || r.Height() != old.Height())
        SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(r.Width()), static_cast<WORD>(r.Height())));
    if (r.left != old.left || r.top != old.top)
        SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(r.left), static_cast<WORD>(r.top)));
    return TRUE;
}

// Changes the order of the Tab key and not the stacking. If `previous` is null, not a sibling or
// this window itself, which has just been taken out, the window becomes the first.
void CWnd::PlaceInTabOrderAfter(const CWnd* previous)
{
    if (!m_hWnd || !m_impl->parent)
        return;
    auto& order = m_impl->parent->m_impl->tabOrder;
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    const auto at = std::find(order.begin(), order.end(), previous);
    order.insert(at == order.end() ? order.begin() : at + 1, this);
}

// A child's rectangle is stored relative to its parent, a top-level one in screen coordinates. A
// child at (10, 20) in a window at (100, 50) is reported at (110, 70).
void CWnd::GetWindowRect(LPRECT rect) const
{
    if (!rect)
        return;
    CRect r = m_impl->rect;
    if (m_impl->parent) {
        CPoint origin(0, 0);
        m_impl->parent->ClientToScreen(&origin);
        r.OffsetRect(origin);
    }
    *rect = r;
}

void CWnd::GetClientRect(LPRECT rect) const
{
    if (!rect)
        return;
    // The window's own scroll bars take their strip off the client area.
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    // A window 200 wide with a vertical bar of 17 has a client width of 183. The lower bound of 0
    // covers windows narrower than the bar.
    const LONG width = m_impl->rect.Width() - ((m_impl->style & WS_VSCROLL) ? bar : 0);
    const LONG height = m_impl->rect.Height() - ((m_impl->style & WS_HSCROLL) ? bar : 0);
    *rect = CRect(0, 0, std::max<LONG>(width, 0), std::max<LONG>(height, 0));
}

// Adds up the corners from this window to its top-level one. The client area starts at the
// window's own corner, so no frame is added; owners are not followed, as their positions do not
// shift an owned window.
void CWnd::ClientToScreen(LPPOINT point) const
{
    for (const CWnd* w = this; w; w = w->m_impl->parent) {
        point->x += w->m_impl->rect.left;
        point->y += w->m_impl->rect.top;
    }
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    CPoint p(0, 0);
    ClientToScreen(&p);
    CRect r(*rect);
    r.OffsetRect(p);
    *rect = r;
}

void CWnd::ScreenToClient(LPPOINT point) const
{
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    point->x -= origin.x;
    point->y -= origin.y;
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    CRect r(*rect);
    r.OffsetRect(-origin.x, -origin.y);
    *rect = r;
}

// Moves the children by the offset, keeping their size and stacking, and repaints the whole
// window; no drawn pixels are shifted. The window must therefore draw itself according to its new
// scroll position.
void CWnd::ScrollWindow(int dx, int dy)
{
    const std::vector<CWnd*> children = m_impl->children;
    for (CWnd* c : children) {
        const CRect r = c->m_impl->rect;
        c->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Invalidate();
}

// Show, enable, focus.

CRect AvailableArea()
{
    // The primary screen without the parts the desktop reserves, such as a task bar. Without a
    // screen the full size from the system metrics stands in.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect a = screen->availableGeometry();
        return CRect(CPoint(a.left(), a.top()), CSize(a.width(), a.height()));
    }
    return CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

namespace {

// A window with a title bar opens within the screen's available area,
// moved back in where it would reach past it (a dialog centred over a
// window near the edge, an editor grown before its first show). One larger
// than the area keeps its size and opens at the area's top left corner,
// its title bar on the screen.
void KeepWithinScreen(CWnd& window)
{
    // The window system draws its frame and title bar round the window, as
    // round the windows already shown, and may take the place asked for as
    // its frame's corner or as the window's: the window keeps clear of the
    // area's edges by the whole frame either way.
    CRect area = AvailableArea();
    // The frame is measured on the first visible top-level window that has one, since the new
    // window has none before it is shown. If there is none, the area stays as it is.
    for (const QWidget* shown : QApplication::topLevelWidgets()) {
        const QRect inner = shown->geometry(), outer = shown->frameGeometry();
        if (shown->isVisible() && inner != outer) {
            // With borders of 4 and a title bar of 30, an area of 1000 by 700 shrinks to 4 to 992
            // across and 30 to 666 down. A window ending at 992 that is shifted right by its left
            // border ends at 996, and its right border then just reaches 1000.
            const int left = inner.left() - outer.left(), top = inner.top() - outer.top();
            area.left += left;
            area.top += top;
            area.right -= left + outer.right() - inner.right();
            area.bottom -= top + outer.bottom() - inner.bottom();
            break;
        }
    }
    CRect r;
    window.GetWindowRect(&r);
    // The order of min and max decides for windows that are too large: 1200 wide in an area from 0
    // to 1000, min gives at most -200 and max brings it back to 0.
    const LONG left = std::max(area.left, std::min(r.left, area.right - r.Width()));
    const LONG top = std::max(area.top, std::min(r.top, area.bottom - r.Height()));
    if (left != r.left || top != r.top)
        window.SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

// A window without an owner shown while a modal box waits is one the box
// opened (an editor chosen from the box's list): it stays over the box and
// takes the person's input, where the toolkit would keep it behind the box
// and out of reach as it does the box's owner. Only the toolkit's window
// remembers the box: it is handed on when the box goes (HandOnWindowsOver).
static void OverWaitingBox(QWidget* window)
{
    QWidget* box = QApplication::activeModalWidget();
    if (!box || box == window || !box->isVisible())
        return;
    // Both need native windows before one can be set over the other.
    window->winId();
    box->winId();
    QWindow* handle = window->windowHandle();
    // A window that already stands over another keeps that relation.
    if (handle && box->windowHandle() && !handle->transientParent())
        handle->setTransientParent(box->windowHandle());
}

// The windows a box kept over it stay when the box goes, where the toolkit
// would hide them with it: they stay over the window the box was over.
static void HandOnWindowsOver(QWidget* box)
{
    QWindow* handle = box->windowHandle();
    if (!handle)
        return;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        QWindow* over = top->windowHandle();
        CWnd* wnd = over && over != handle && over->transientParent() == handle ? WindowOfWidget(top) : nullptr;
        // Windows with an owner of their own are left to go with it. Where the box stood over
        // nothing, the window passed on stands alone afterwards.
        if (wnd && !wnd->GetImpl()->parent && !wnd->GetImpl()->owner)
            over->setTransientParent(handle->transientParent());
    }
}

// Returns whether the window was visible before, judged by its style bit. WM_SHOWWINDOW is sent
// just when that bit changes.
BOOL CWnd::ShowWindow(int showCommand)
{
    if (!m_hWnd)
        return FALSE;
    Impl& d = *m_impl;
    const BOOL wasVisible = (d.style & WS_VISIBLE) ? TRUE : FALSE;
    QWidget* w = d.backend->Widget();
    if (showCommand == SW_HIDE) {
        d.style &= ~WS_VISIBLE;
        // Has to happen before the widget is hidden, as Qt hides the windows over it along with
        // it.
        if (!d.parent)
            HandOnWindowsOver(w);
        w->hide();
    } else {
        // WS_CAPTION consists of two bits, so both are compared; a window with just a plain border
        // shares one of them and has no title bar.
        const bool opening = !d.parent && !wasVisible && (d.style & WS_CAPTION) == WS_CAPTION;
        if (opening && showCommand != SW_SHOWMAXIMIZED && showCommand != SW_MINIMIZE &&
            showCommand != SW_SHOWMINIMIZED)
            KeepWithinScreen(*this);
        d.style |= WS_VISIBLE;
        // Showing ends the minimised state; the branch for minimising sets the bit again.
        d.style &= ~WS_MINIMIZE;
        if (!d.parent && !d.owner)
            OverWaitingBox(w);
        if (!d.parent && (showCommand == SW_SHOWMAXIMIZED))
            w->showMaximized();
        else if (!d.parent && (showCommand == SW_MINIMIZE || showCommand == SW_SHOWMINIMIZED)) {
            d.style |= WS_MINIMIZE;
            w->showMinimized();
        } else
            w->show();
        // A window opened beside the others to be worked in (an editor) is
        // the active one at once, as the show asks, not when the window
        // system answers: a box its drawing or its handlers raise stands
        // over it and gives the keyboard back to it, not to the window that
        // was active before. A modal run activates its own window.
        if (opening && showCommand != SW_SHOWNA && showCommand != SW_SHOWNOACTIVATE && showCommand != SW_MINIMIZE &&
            showCommand != SW_SHOWMINNOACTIVE && showCommand != SW_SHOWMINIMIZED && !QApplication::activeModalWidget())
            QApplication::setActiveWindow(w);
    }
    if (wasVisible != ((d.style & WS_VISIBLE) ? TRUE : FALSE))
        SendMessage(WM_SHOWWINDOW, showCommand != SW_HIDE, 0);
    return wasVisible;
}

// A window counts as visible if it and its parents have the visible bit. This is the window's own
// record and does not ask whether others cover it; a hidden owner does not matter.
BOOL CWnd::IsWindowVisible() const
{
    if (!m_hWnd)
        return FALSE;
    for (const CWnd* w = this; w; w = w->m_impl->parent)
        if (!(w->m_impl->style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

BOOL CWnd::IsIconic() const { return m_hWnd && (m_impl->style & WS_MINIMIZE) ? TRUE : FALSE; }

// Returns whether the window was disabled before, and acts just on a change. The children's own
// styles stay as they are, so IsWindowEnabled on a child of a disabled window still says TRUE,
// although Qt disables its widget too.
BOOL CWnd::EnableWindow(BOOL enable)
{
    if (!m_hWnd)
        return FALSE;
    Impl& d = *m_impl;
    const BOOL wasDisabled = (d.style & WS_DISABLED) ? TRUE : FALSE;
    if (enable)
        d.style &= ~WS_DISABLED;
    else
        d.style |= WS_DISABLED;
    if (wasDisabled != (enable ? FALSE : TRUE)) {
        d.backend->Widget()->setEnabled(enable != FALSE);
        d.backend->EnableChanged();
        d.backend->Widget()->update();
        SendMessage(WM_ENABLE, enable);
    }
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_hWnd && !(m_impl->style & WS_DISABLED) ? TRUE : FALSE; }

// Returns the window that had the focus. The old window hears of the change first, then the widget
// takes the keyboard, then this window hears.
CWnd* CWnd::SetFocus()
{
    CWnd* old = g_focus;
    if (!m_hWnd || old == this)
        return old;
    g_focus = this;
    if (old && old->m_hWnd)
        old->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(this));
    // The handler just called may have destroyed this window.
    if (!m_hWnd)
        return old;
    m_impl->backend->Widget()->setFocus(Qt::OtherFocusReason);
    SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
    return old;
}

// Acts on the top-level window this one lies in; a hidden one is not brought up and gives FALSE. A
// minimised one is restored first.
BOOL CWnd::SetForegroundWindow()
{
    CWnd* top = m_hWnd ? GetTopLevelParent() : nullptr;
    if (!top || !top->IsWindowVisible())
        return FALSE;
    QWidget* w = top->m_impl->backend->Widget()->window();
    if (top->IsIconic()) {
        top->m_impl->style &= ~WS_MINIMIZE;
        w->showNormal();
    }
    w->raise();
    w->activateWindow();
    // At once, not when the window system answers: a box raised next
    // stands over this window and gives the keyboard back to it.
    QApplication::setActiveWindow(w);
    return TRUE;
}

CWnd* CWnd::GetFocus() { return g_focus; }

CWnd* CWnd::SetCapture()
{
    CWnd* old = g_capture;
    if (!m_hWnd)
        return old;
    if (old && old != this && old->m_hWnd) {
        // The old window lets go of the mouse before it is told, so its handler finds the grab
        // already ended.
        old->m_impl->backend->Widget()->releaseMouse();
        old->SendMessage(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(this));
    }
    g_capture = this;
    // Qt can grab the mouse just for a visible widget.
    if (m_impl->backend->Widget()->isVisible())
        m_impl->backend->Widget()->grabMouse();
    return old;
}

BOOL CWnd::ReleaseCapture()
{
    CWnd* old = g_capture;
    // Cleared before the message, so a handler that sets the capture again is not overruled
    // afterwards.
    g_capture = nullptr;
    if (old && old->m_hWnd) {
        old->m_impl->backend->Widget()->releaseMouse();
        old->SendMessage(WM_CAPTURECHANGED);
    }
    return TRUE;
}

// Family.

CWnd* CWnd::GetParent() const { return m_impl->parent ? m_impl->parent : m_impl->owner; }
// CreateEx sets at most one of parent and owner, so for a window it made both calls give the same
// answer. Code that must stay inside a top-level window reads `m_impl->parent` directly, as that
// is null there.
CWnd* CWnd::GetOwner() const { return m_impl->owner ? m_impl->owner : m_impl->parent; }

// Searches the direct children from the top of the z-order down; if an id occurs twice, the upper
// one is found.
CWnd* CWnd::GetDlgItem(int id) const
{
    for (CWnd* c : m_impl->children)
        if (static_cast<int>(c->m_impl->id) == id)
            return c;
    return nullptr;
}

// GW_CHILD gives the topmost child, and GW_HWNDNEXT leads downwards from there. Top-level windows
// have no list of siblings, so those relations give null for them.
CWnd* CWnd::GetWindow(UINT relation) const
{
    if (relation == GW_CHILD)
        return m_impl->children.empty() ? nullptr : m_impl->children.front();
    if (relation == GW_OWNER)
        return m_impl->owner;
    if (!m_impl->parent)
        return nullptr;
    const auto& siblings = m_impl->parent->m_impl->children;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end())
        return nullptr;
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

CWnd* CWnd::GetTopLevelParent() const
{
    const CWnd* w = this;
    while (w->m_impl->parent)
        w = w->m_impl->parent;
    return const_cast<CWnd*>(w);
}

// True at any depth below this window, but not for the window itself, nor for windows it merely
// owns.
BOOL CWnd::IsChild(const CWnd* wnd) const
{
    for (const CWnd* w = wnd ? wnd->m_impl->parent : nullptr; w; w = w->m_impl->parent)
        if (w == this)
            return TRUE;
    return FALSE;
}

// The live list, topmost first. It changes as windows are made, restacked or destroyed, so callers
// that send messages while walking it should work on a copy.
const std::vector<CWnd*>& CWnd::Children() const { return m_impl->children; }
const std::vector<CWnd*>& TabOrderOf(const CWnd* wnd) { return wnd->GetImpl()->tabOrder; }

// Painting.

void CWnd::Invalidate(BOOL)
{
    // While redrawing is off the request is dropped, not remembered.
    if (m_hWnd && m_impl->redraw)
        m_impl->backend->Widget()->update();
}

void CWnd::InvalidateRect(const RECT* rect, BOOL)
{
    if (!m_hWnd || !m_impl->redraw)
        return;
    if (rect)
        m_impl->backend->Widget()->update(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    else
        m_impl->backend->Widget()->update();
}

void CWnd::UpdateWindow()
{
    // Paints what is waiting to be painted, and nothing when nothing is:
    // the window's pending updates are those of its top-level window.
    QWidget* widget = m_hWnd ? m_impl->backend->Widget() : nullptr;
    if (widget && widget->isVisible())
        QCoreApplication::sendPostedEvents(widget->window(), QEvent::UpdateRequest);
}

BOOL CWnd::RedrawWindow(const RECT* rect, void*, UINT flags)
{
    if (!m_hWnd)
        return FALSE;
    InvalidateRect(rect);
    if (flags & RDW_UPDATENOW)
        UpdateWindow();
    return TRUE;
}

// Qt repaints a widget in full when its updates are allowed again, which makes up for the requests
// dropped in the meantime.
void CWnd::SetRedraw(BOOL redraw)
{
    m_impl->redraw = redraw != FALSE;
    if (!m_hWnd)
        return;
    m_impl->backend->Widget()->setUpdatesEnabled(redraw != FALSE);
    m_impl->backend->RedrawChanged(redraw != FALSE);
}

BOOL CWnd::RenderToBitmap(CBitmap& bitmap)
{
    if (!m_hWnd)
        return FALSE;
    QWidget* w = m_impl->backend->Widget();
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    // White shows wherever neither the window nor its children paint.
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is handed on.
        QPainter p(&image);
        w->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        // A window's open menus show over it, at their places.
        if (w->isWindow()) {
            const QPoint origin = w->mapToGlobal(QPoint(0, 0));
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* menu = qobject_cast<QMenu*>(top);
                if (!menu || !menu->isVisible())
                    continue;
                // A submenu's parent is another menu, so the climb goes on to the first widget
                // that is none; that one tells which window the menu belongs to.
                QWidget* owner = menu->parentWidget();
                while (qobject_cast<QMenu*>(owner))
                    owner = owner->parentWidget();
                if (owner && owner->window() == w)
                    p.drawPixmap(menu->mapToGlobal(QPoint(0, 0)) - origin, menu->grab());
            }
        }
    }
    SetBitmapImage(bitmap, image);
    return TRUE;
}

// Dialog-item helpers.

void CWnd::SetDlgItemText(int id, const char16_t* text)
{
    if (CWnd* c = GetDlgItem(id))
        c->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    // A missing control gives an empty text and 0, the same as an empty one.
    CWnd* c = GetDlgItem(id);
    text = c ? c->GetWindowText() : CString();
    return text.GetLength();
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    if (CWnd* c = GetDlgItem(id))
        c->SendMessage(BM_SETCHECK, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    CWnd* c = GetDlgItem(id);
    // A missing control reads as 0, the same as an unchecked one.
    return c ? static_cast<UINT>(c->SendMessage(BM_GETCHECK)) : 0;
}

// Goes through the whole run of ids, skipping those without a control: with 10, 12 and 11 it
// clears 10, checks 11 and clears 12. A `checkId` outside the run leaves the group with nothing
// checked.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
}

// Timers.

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*)
{
    if (!m_hWnd)
        return 0;
    // Setting an id that is already running replaces its timer and starts the new interval from
    // now.
    KillTimer(id);
    // Under the simulated clock no Qt timer is made, so `timers` stays without an entry; KillTimer
    // asks that clock first for the same reason.
    if (SimulatedClockActive()) {
        SimulatedClockSet(this, id, elapseMs);
        return id;
    }
    // Has no Qt parent: the map below is what keeps it, and KillTimer or DestroyWindow must
    // dispose of it.
    auto* timer = new QTimer;
    Impl* d = m_impl.get();
    // Goes through the state's `self`, so the ticks follow a control that has been subclassed. The
    // depth counter makes it possible for the handler to kill this very timer.
    QObject::connect(timer, &QTimer::timeout, timer, [d, id] {
        EventDepth depth;
        if (d->self && d->self->m_hWnd)
            d->self->SendMessage(WM_TIMER, id);
    });
    timer->start(static_cast<int>(elapseMs));
    d->timers[id] = timer;
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    if (SimulatedClockKill(this, id))
        return TRUE;
    auto it = m_impl->timers.find(id);
    if (it == m_impl->timers.end())
        return FALSE;
    DisposeTimer(it->second);
    m_impl->timers.erase(it);
    return TRUE;
}

// Scroll bars.

int CWnd::SetScrollPos(int bar, int pos, BOOL)
{
    const int i = bar == SB_VERT ? 1 : 0;
    const int old = m_impl->scrollPos[i];
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. In a range of 0 to 99 a position of 150 becomes 99. No scroll message is sent, as
    // the window itself is the caller.
    m_impl->scrollPos[i] = std::clamp(pos, m_impl->scrollMin[i], std::max(m_impl->scrollMin[i], m_impl->scrollMax[i]));
    SyncScrollBar(this, i);
    return old;
}

int CWnd::GetScrollPos(int bar) const { return m_impl->scrollPos[bar == SB_VERT ? 1 : 0]; }

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL)
{
    const int i = bar == SB_VERT ? 1 : 0;
    m_impl->scrollMin[i] = minPos;
    m_impl->scrollMax[i] = maxPos;
    // A shorter range pulls the position in with it: at 80, a new maximum of 50 gives 50.
    m_impl->scrollPos[i] = std::clamp(m_impl->scrollPos[i], minPos, std::max(minPos, maxPos));
    SyncScrollBar(this, i);
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const
{
    const int i = bar == SB_VERT ? 1 : 0;
    if (minPos)
        *minPos = m_impl->scrollMin[i];
    if (maxPos)
        *maxPos = m_impl->scrollMax[i];
}

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw)
{
    if (!info)
        return FALSE;
    const int i = bar == SB_VERT ? 1 : 0;
    // The range comes before the position, which is held to it. Going from a maximum of 100 to 200
    // with position 150 in one call gives 150; the other way round it would stop at 100. Parts not
    // named in the mask keep their values.
    if (info->fMask & SIF_RANGE)
        SetScrollRange(bar, info->nMin, info->nMax, redraw);
    if (info->fMask & SIF_PAGE) {
        m_impl->scrollPage[i] = info->nPage;
        SyncScrollBar(this, i);
    }
    if (info->fMask & SIF_POS)
        SetScrollPos(bar, info->nPos, redraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    if (!info)
        return FALSE;
    const int i = bar == SB_VERT ? 1 : 0;
    // The mask is just noted: the fields are filled in whatever it says. The track position is the
    // stored one, so during a drag the place of the box has to be taken from the SB_THUMBTRACK
    // message.
    info->fMask = mask;
    info->nMin = m_impl->scrollMin[i];
    info->nMax = m_impl->scrollMax[i];
    info->nPage = m_impl->scrollPage[i];
    info->nPos = m_impl->scrollPos[i];
    info->nTrackPos = m_impl->scrollPos[i];
    return TRUE;
}

BOOL CWnd::EnableToolTips(BOOL enable)
{
    const BOOL old = m_impl->toolTips ? TRUE : FALSE;
    m_impl->toolTips = enable != FALSE;
    return old;
}

// Qt offers drags just to widgets that accept drops, so without this the window gets no
// WM_DROPFILES.
void CWnd::DragAcceptFiles(BOOL accept)
{
    if (m_hWnd)
        m_impl->backend->Widget()->setAcceptDrops(accept != FALSE);
}

// Default handlers.

int CWnd::OnCreate() { return static_cast<int>(Default()); }
// These handlers repeat the current message with the parameters it was sent with, so arguments
// that an override changes before calling the base have no effect. Calling the base also marks the
// message as processed by default: an OnLButtonDown that leaves the call out keeps the press from
// the widget.
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
