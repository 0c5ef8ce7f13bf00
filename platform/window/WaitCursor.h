#pragma once
// The wait cursor over the program's windows while long work runs on the UI
// thread. Waits nest: the cursor shows from the first CWaitCursor made until
// the last one goes, whichever way its scope is left (a return, an
// exception). A modal run that a person answers (a message box, a dialog,
// the file and folder dialogs) shows the normal cursor over itself, and the
// wait cursor comes back when it ends.
//
//     CWaitCursor wait;          // shown
//     ...                        // long work
//                                // restored when `wait` goes

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    // Shows it again after something (a dialog of a person's own) changed
    // the cursor; a no-op while it shows.
    void Restore();
};

// True while the wait cursor shows over the program's windows.
bool WaitCursorShown();

// Lets a person answer a modal run with the normal cursor: lifts the waits
// begun before it for its lifetime and puts them back after; waits begun
// inside it (the run's own long work) show as usual.
class WaitCursorPause {
public:
    WaitCursorPause();
    ~WaitCursorPause();
    WaitCursorPause(const WaitCursorPause&) = delete;
    WaitCursorPause& operator=(const WaitCursorPause&) = delete;

private:
    int m_outer;
};
