#pragma once
// The window a dialog of the toolkit's own (a file or folder dialog) stands
// over: the modal window that waits while it runs, else the top-level
// window of `owner` when it is shown, else (no owner named) the window the
// person works in; null: none. The toolkit counts every
// window opened beside a waiting modal one as blocked, and the windows
// inside such a dialog (its list, its buttons, an added panel) take that
// state when they are made, before the dialog itself is shown as modal:
// only a dialog over the waiting window takes the mouse.

class CWnd;
class QWidget;

QWidget* ToolkitDialogOwner(CWnd* owner);
