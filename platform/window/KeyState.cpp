/*
 * Translates virtual keys and modifier flags into Qt's, answers GetKeyState, and plays key strokes
 * into a window. GetKeyState does not ask the keyboard: it reads g_modifiers, which holds whatever
 * NoteKeyModifiers was last given. PressKey runs its arguments through ToolkitKey and
 * ToolkitModifiers, offers the key to the shortcuts, sends press and release events, and finally
 * clears the noted modifiers.
 */
#include "platform/window/KeyState.h"
#include "platform/window/WndImpl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

// The toolkit's own entry for a key as the window system delivers it: the
// shortcut map sees the key first (its test library sends keys through it).
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString& text = QString(), bool autorep = false,
                                               ushort count = 1);

namespace {

Qt::KeyboardModifiers g_modifiers = Qt::NoModifier;

} // namespace

int ToolkitKey(UINT vk)
{
    // Qt gives digits and capital letters the same codes, so they pass unchanged.
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z'))
        return static_cast<int>(vk);
    // Both sides number F1 to F24 in one run, so the offset carries over: VK_F1 + 4 becomes
    // Qt::Key_F5.
    if (vk >= static_cast<UINT>(VK_F1) && vk < static_cast<UINT>(VK_F1) + 24)
        return Qt::Key_F1 + static_cast<int>(vk - static_cast<UINT>(VK_F1));
    switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_TAB: return Qt::Key_Tab;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_SPACE: return Qt::Key_Space;
    default: return 0;
    }
}

unsigned ToolkitModifiers(BYTE modifiers)
{
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    if (modifiers & FCONTROL)
        mods |= Qt::ControlModifier;
    if (modifiers & FSHIFT)
        mods |= Qt::ShiftModifier;
    if (modifiers & FALT)
        mods |= Qt::AltModifier;
    return static_cast<unsigned>(mods.toInt());
}

void NoteKeyModifiers(unsigned modifiers) { g_modifiers = Qt::KeyboardModifiers::fromInt(static_cast<int>(modifiers)); }

std::int16_t GetKeyState(int virtualKey)
{
    Qt::KeyboardModifier which = Qt::NoModifier;
    switch (virtualKey) {
    case VK_CONTROL: which = Qt::ControlModifier; break;
    case VK_SHIFT: which = Qt::ShiftModifier; break;
    case VK_MENU: which = Qt::AltModifier; break;
    default: return 0;
    }
    // As a signed 16-bit value 0x8000 is negative, so callers may test either the high bit or
    // "less than zero".
    return (g_modifiers & which) ? static_cast<std::int16_t>(0x8000) : 0;
}

void PressKey(CWnd* window, UINT virtualKey, BYTE modifiers)
{
    QWidget* widget = window && window->m_hWnd && window->GetImpl()->backend ? window->GetImpl()->backend->Widget() : nullptr;
    const int key = ToolkitKey(virtualKey);
    // A key that ToolkitKey does not know sends nothing, and the noted modifiers stay as they
    // were.
    if (!widget || !key)
        return;
    const Qt::KeyboardModifiers mods = Qt::KeyboardModifiers::fromInt(static_cast<int>(ToolkitModifiers(modifiers)));
    // Handling the press may destroy the window. This copy of the shared flag outlives it and must
    // be read before `window` is touched again; the QPointer likewise turns null if the receiving
    // widget goes.
    const std::shared_ptr<bool> alive = window->GetImpl()->alive;
    // As from the keyboard: an open popup menu takes the key; else the
    // application's shortcuts (a menu bar's Alt+letter) may take it first.
    QPointer<QWidget> receiver = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : widget;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    if (!qt_sendShortcutOverrideEvent(receiver, press.timestamp(), key, mods) && receiver)
        QApplication::sendEvent(receiver, &press);
    // The release follows even when a shortcut took the press, as long as window and receiver both
    // survived.
    if (*alive && window->m_hWnd && receiver) {
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(receiver, &release);
    }
    NoteKeyModifiers(0);
}
