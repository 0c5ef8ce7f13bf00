#pragma once
// Finds the row of a table of element codes in one step. The project reader
// looks up every record's code twice, so the tables are indexed by code at
// compile time instead of being searched.

#include <array>
#include <cstddef>
#include <cstdint>

// Element codes are below this bound; a table holding a code at or above it
// does not compile.
constexpr int kCodeBound = 1024;

template <class Row, std::size_t N>
class CodeIndex {
    static_assert(N < 0xFF, "row numbers are kept in bytes");

public:
    constexpr CodeIndex(const Row (&rows)[N], int Row::*code) : m_rows(rows)
    {
        m_index.fill(kNone);
        for (std::size_t i = 0; i < N; ++i)
            m_index.at(static_cast<std::size_t>(rows[i].*code)) = static_cast<std::uint8_t>(i);
    }

    // The row of `code`, or null when the table has none.
    constexpr const Row* Find(int code) const
    {
        if (code < 0 || code >= kCodeBound)
            return nullptr;
        const std::uint8_t row = m_index[static_cast<std::size_t>(code)];
        return row == kNone ? nullptr : &m_rows[row];
    }

private:
    static constexpr std::uint8_t kNone = 0xFF;
    const Row (&m_rows)[N];
    std::array<std::uint8_t, kCodeBound> m_index{};
};
