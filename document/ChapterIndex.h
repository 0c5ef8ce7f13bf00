#pragma once
// The chapter index of a course: the list position of each chapter head,
// entry 0 for the first chapter. It has no fixed size: it grows as chapters
// are added. Positions of a CObList stay valid while other elements are
// inserted or removed, so entries only change when chapters come and go.

#include "platform/core/WinTypes.h"

#include <vector>

class ChapterIndex {
public:
    int GetSize() const { return static_cast<int>(m_heads.size()); }
    bool IsEmpty() const { return m_heads.empty(); }

    // The head position of a chapter; null for an index outside the entries.
    POSITION GetAt(int chapter) const;
    POSITION operator[](int chapter) const { return GetAt(chapter); }

    // Stores the head position of a chapter, adding null entries up to it
    // when the index is past the end. A negative index is ignored.
    void SetAtGrow(int chapter, POSITION head);

    // Inserts an entry before the chapter (a negative index counts as 0, an
    // index past the end appends): the later chapters move up by one.
    void InsertAt(int chapter, POSITION head);

    // Removes a chapter's entry: the later chapters move down by one. An
    // index outside the entries changes nothing.
    void RemoveAt(int chapter);

    // The chapter whose head is at that position, or -1.
    int Find(POSITION head) const;

    void RemoveAll() { m_heads.clear(); }

private:
    std::vector<POSITION> m_heads;
};
