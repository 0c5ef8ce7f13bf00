/*
 * Resizes, reads, edits and joins a list of strings held in one vector that the methods share.
 * Signed indexes are tested before the cast to size_t, so a negative one can't turn into a huge
 * position. A call that grows the vector may move its elements, so references and pointers taken
 * earlier don't outlive it.
 */
#include "platform/core/CStringArray.h"

#include <algorithm>
#include <iterator>

void CStringArray::SetSize(int newSize)
{
    m_items.resize(static_cast<std::size_t>(std::max(newSize, 0)));
}

CString CStringArray::GetAt(int index) const
{
    return (index >= 0 && index < GetSize()) ? m_items[static_cast<std::size_t>(index)] : CString();
}

void CStringArray::SetAt(int index, const CString& text)
{
    if (index >= 0 && index < GetSize())
        m_items[static_cast<std::size_t>(index)] = text;
}

CString& CStringArray::ElementAt(int index)
{
    if (index >= 0 && index < GetSize())
        return m_items[static_cast<std::size_t>(index)];
    // One scratch string serves every outside access, so what an earlier stray write left is
    // dropped first.
    m_scratch.Empty();
    return m_scratch;
}

int CStringArray::Add(const CString& text)
{
    m_items.push_back(text);
    return GetSize() - 1;
}

int CStringArray::Add(CString&& text)
{
    m_items.push_back(std::move(text));
    return GetSize() - 1;
}

int CStringArray::Append(const CStringArray& other)
{
    const int first = GetSize();
    if (&other == this) {
        // Keeps the source iterator valid while push_back adds to the same vector.
        m_items.reserve(m_items.size() * 2);
        std::copy_n(m_items.begin(), first, std::back_inserter(m_items));
    } else {
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    }
    return first;
}

void CStringArray::Copy(const CStringArray& other)
{
    if (&other != this)
        m_items = other.m_items;
}

void CStringArray::InsertAt(int index, const CString& text, int count)
{
    if (index < 0 || count <= 0)
        return;
    if (index >= GetSize()) {
        // Growing may move the text if it is one of our own elements.
        const CString copy(text);
        m_items.resize(static_cast<std::size_t>(index));
        m_items.insert(m_items.end(), static_cast<std::size_t>(count), copy);
        return;
    }
    m_items.insert(m_items.begin() + index, static_cast<std::size_t>(count), text);
}

void CStringArray::RemoveAt(int index, int count)
{
    if (index < 0 || index >= GetSize() || count <= 0)
        return;
    // Comparing with the tail avoids index + count, which could overflow: with 5 elements, index 3
    // and count 10 remove 2.
    const int n = std::min(count, GetSize() - index);
    m_items.erase(m_items.begin() + index, m_items.begin() + index + n);
}
