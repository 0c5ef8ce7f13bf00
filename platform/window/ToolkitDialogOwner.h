#pragma once
// The window a dialog of the toolkit's own (a file or folder dialog) stands
// over: the modal window that waits while it runs, else the top-level
// window of `owner` when it is shown, else (no owner named) the window the
// person works in; null: none. The toolkit counts every
// window opened beside a waiting modal one as blocked, and the windows
// inside such a dialog (its list, its buttons, an added panel) take that
// state when they are made, before the dialog itself is shown as modal:
// only a dialog over the waiting window takes the mouse.

#include <QPointer>
#include <QWidget>

class CWnd;

QWidget* ToolkitDialogOwner(CWnd* owner);

// Held while a dialog of the toolkit's own runs over ToolkitDialogOwner(owner):
// whichever way the dialog ends, the window it stood over is in front again
// at once, with its control that had the keyboard. The window system would
// pick any window, or none, and only when it answers; a box raised next
// would stand over the main window.
class ToolkitDialogOver {
public:
    explicit ToolkitDialogOver(CWnd* owner);
    ~ToolkitDialogOver();
    ToolkitDialogOver(const ToolkitDialogOver&) = delete;
    ToolkitDialogOver& operator=(const ToolkitDialogOver&) = delete;
    QWidget* Widget() const { return m_over; }

private:
    QPointer<QWidget> m_over;
};
