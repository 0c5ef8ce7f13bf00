#include "model/html/TokenText.h"

#include "model/text/TextEncoding.h"

#include <utility>

TokenText::TokenText(CString text) : m_text(std::move(text))
{
    FindSlots(m_text.str(), m_slots);
}

void TokenText::Write(FILE* file) const
{
    if (m_bytesEncoding != iOutEncoding) {
        m_bytes = EncodedTextString(m_text);
        m_bytesEncoding = m_bytes.empty() && !m_text.IsEmpty() ? -1 : iOutEncoding;
    }
    if (m_bytesEncoding < 0) {
        WriteTextString(file, m_text);
        return;
    }
    std::fwrite(m_bytes.data(), 1, m_bytes.size(), file);
}

void TokenText::FindSlots(std::u16string_view text, std::vector<Slot>& slots)
{
    slots.clear();
    const std::size_t size = text.size();
    // A run of five or more equal letters covers an index that is 4 more
    // than a multiple of five, so only those are looked at first: most
    // template lines hold no token and are passed over at a fifth of a scan.
    std::size_t scanned = 0;  // the runs before this index are done
    for (std::size_t i = kTokenLength - 1; i < size; i += kTokenLength) {
        const char16_t c = text[i];
        if (i < scanned || c < u'a' || c > u'z')
            continue;
        std::size_t first = i;
        while (first > 0 && text[first - 1] == c)
            --first;
        std::size_t end = i + 1;
        while (end < size && text[end] == c)
            ++end;
        for (std::size_t at = first; at + kTokenLength <= end; at += kTokenLength)
            slots.push_back({static_cast<std::uint32_t>(at), c});
        scanned = end;
    }
}
