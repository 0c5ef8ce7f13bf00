#pragma once
// What an open left behind from a damaged course file or file list: each
// loss named as the author knows it (a picture's name, a record's line).
// The course in memory no longer holds them, and a save would make that
// final; so every save after such an open asks, before it writes, whether
// the saved course may lack them, until one save wrote it.

#include "platform/core/CString.h"

#include <vector>

class LoadLosses {
public:
    // A new open, and a save that wrote the course, leave nothing lost.
    void Clear() { m_items.clear(); }
    void Add(const CString& item);
    bool Empty() const { return m_items.empty(); }

    // Before a save writes: names the losses in one question, whether the
    // course is to be saved without them. True for OK; Cancel, the default,
    // writes nothing. True at once when nothing was lost.
    bool ConfirmSave() const;

private:
    std::vector<CString> m_items;
};

// The items for a message, joined by ", ": in a box, which does not grow,
// the first few by name and the rest counted; every one by name where the
// messages are lines (MessagesAsLines).
CString NamedList(const std::vector<CString>& items);
