#pragma once
// Page writers put many lines together from short pieces for every page of
// a course: appending the pieces in one go, into room reserved once, costs a
// fraction of formatting them.
//
//     AppendPieces(text, {u"<a href=\"", link, u"\">"});

#include "platform/core/CString.h"

#include <initializer_list>
#include <string_view>

// A piece as it goes in: a text whole, a literal up to its end, a number
// in decimal digits.
class TextPiece {
public:
    TextPiece(const CString& text) : m_text(text.str()) {}
    TextPiece(const char16_t* text) : m_text(text) {}
    TextPiece(long long number)
    {
        unsigned long long magnitude = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                                  : static_cast<unsigned long long>(number);
        std::size_t first = sizeof m_digits / sizeof m_digits[0];
        do {
            m_digits[--first] = static_cast<char16_t>(u'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (number < 0)
            m_digits[--first] = u'-';
        m_first = first;
    }

    std::u16string_view View() const
    {
        if (m_first == kText)
            return m_text;
        return {m_digits + m_first, sizeof m_digits / sizeof m_digits[0] - m_first};
    }

private:
    static constexpr std::size_t kText = static_cast<std::size_t>(-1);

    std::u16string_view m_text;
    // Only the digits from m_first on are ever read: a text piece leaves
    // them untouched rather than clearing them for every piece of a page.
    char16_t m_digits[24];
    std::size_t m_first = kText;
};

inline void AppendPieces(CString& text, std::initializer_list<TextPiece> pieces)
{
    std::u16string& out = text.str();
    std::size_t size = out.size();
    for (const TextPiece& piece : pieces)
        size += piece.View().size();
    out.reserve(size);
    for (const TextPiece& piece : pieces)
        out.append(piece.View());
}
