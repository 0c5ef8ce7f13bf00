#pragma once
// What an FTP transfer tells the person waiting for it, and how it learns
// that they want it cancelled. The transfer drives it: Open when it begins,
// Show after each step (which also lets the window's own messages through),
// Advance as the bytes of a file go, Close on every way out. The window behind it is the transfer progress
// window; a transfer without one (headless, the benchmark) runs to its end.

#include "platform/core/CString.h"

#include <cstdint>

class XferProgress {
public:
    virtual ~XferProgress();

    // Creates and shows the window; a window that cannot be made leaves the
    // transfer running without one.
    virtual void Open() = 0;
    // The step text and the bar at done * 100 / total; pending messages are
    // handled.
    virtual void Show(const CString& text, std::int64_t done, std::int64_t total) = 0;
    // During a file, from the transfer's own progress: the bar at done * 100
    // / total, the text kept (a total of 0 leaves the bar too); pending
    // messages are let through a few times a second.
    virtual void Advance(std::int64_t done, std::int64_t total) = 0;
    // Cancel was pressed.
    virtual bool CancelRequested() const = 0;
    virtual void Close() = 0;
};
