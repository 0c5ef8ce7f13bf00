#pragma once
// What an open left behind from a damaged course file or file list: each
// loss named as the author knows it (a picture's name, a record's line).
// The course in memory no longer holds them, and a save would make that
// final; so the first save after such an open says once what the saved
// course will lack, before it writes.

#include "platform/core/CString.h"

#include <vector>

class LoadLosses {
public:
    // A new open starts with nothing lost.
    void Clear() { m_items.clear(); }
    void Add(const CString& item);
    bool Empty() const { return m_items.empty(); }

    // Before a save writes: shows the losses in one message, once, and
    // forgets them.
    void TellBeforeSave();

private:
    std::vector<CString> m_items;
};

// The items for a message box, which does not grow: joined by ", ", the
// first few by name and the rest counted.
CString NamedList(const std::vector<CString>& items);
