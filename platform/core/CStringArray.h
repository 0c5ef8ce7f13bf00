#pragma once
// A growable array of wide strings with the class library's interface. Every
// index is checked: reading outside the array gives an empty string, writing
// or removing outside it does nothing.

#include "platform/core/CString.h"

#include <initializer_list>
#include <vector>

class CStringArray {
public:
    CStringArray() = default;
    CStringArray(std::initializer_list<CString> items) : m_items(items) {}

    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }

    // Grows with empty strings or drops the tail; a negative size empties.
    void SetSize(int newSize);

    CString GetAt(int index) const;
    void SetAt(int index, const CString& text);
    // A writable element. Outside the array the reference is to a scratch
    // string that belongs to no element, so a stray write changes nothing.
    CString& ElementAt(int index);
    CString& operator[](int index) { return ElementAt(index); }
    CString operator[](int index) const { return GetAt(index); }

    // Adds at the end and returns the new element's index.
    int Add(const CString& text);
    int Add(CString&& text);
    // Appends a copy of every element of other; returns the index of the
    // first appended element.
    int Append(const CStringArray& other);
    void Copy(const CStringArray& other);

    // Inserts count copies before index; an index past the end pads the
    // array with empty strings first, as the class library does.
    void InsertAt(int index, const CString& text, int count = 1);
    void RemoveAt(int index, int count = 1);
    void RemoveAll() { m_items.clear(); }

    const CString* begin() const { return m_items.data(); }
    const CString* end() const { return m_items.data() + m_items.size(); }
    CString* begin() { return m_items.data(); }
    CString* end() { return m_items.data() + m_items.size(); }

private:
    std::vector<CString> m_items;
    CString m_scratch;
};
