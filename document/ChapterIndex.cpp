/*
 * Keeps one head position per chapter in m_heads, checking or clamping each index first so that
 * none reaches outside the vector.
 */
#include "document/ChapterIndex.h"

#include <algorithm>
#include <cstddef>

POSITION ChapterIndex::GetAt(int chapter) const
{
    if (chapter < 0 || chapter >= GetSize())
        return nullptr;
    return m_heads[static_cast<std::size_t>(chapter)];
}

void ChapterIndex::SetAtGrow(int chapter, POSITION head)
{
    if (chapter < 0)
        return;
    // With 2 entries, index 4 resizes to 5 and leaves entries 2 and 3 null.
    if (chapter >= GetSize())
        m_heads.resize(static_cast<std::size_t>(chapter) + 1, nullptr);
    m_heads[static_cast<std::size_t>(chapter)] = head;
}

void ChapterIndex::InsertAt(int chapter, POSITION head)
{
    const int at = std::clamp(chapter, 0, GetSize());
    m_heads.insert(m_heads.begin() + at, head);
}

void ChapterIndex::RemoveAt(int chapter)
{
    if (chapter < 0 || chapter >= GetSize())
        return;
    m_heads.erase(m_heads.begin() + chapter);
}

int ChapterIndex::Find(POSITION head) const
{
    // Null marks a gap here, so searching for it would match one.
    if (!head)
        return -1;
    const auto found = std::find(m_heads.begin(), m_heads.end(), head);
    return found == m_heads.end() ? -1 : static_cast<int>(found - m_heads.begin());
}
