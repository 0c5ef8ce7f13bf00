#pragma once
// A template text split once into literal runs and token slots, so that a
// template copied into every page of a run is searched for its tokens once
// rather than once a page (TemplateTokens::AppendTo fills the slots).
//
// A slot is a token's shape: five equal lower-case letters. In a longer run
// of one letter the slots are its first five letters, the next five, and so
// on, as a search from the left finds them; the letters left over are text.

#include "platform/core/CString.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

class TokenText {
public:
    // The letters of one token.
    static constexpr std::size_t kTokenLength = 5;

    struct Slot {
        std::uint32_t at;  // index of the slot's first letter
        char16_t letter;
    };

    explicit TokenText(CString text);

    const CString& Text() const { return m_text; }
    // Writes the text as WriteTextString does; its bytes are made once for
    // each output encoding in turn.
    void Write(FILE* file) const;
    const std::vector<Slot>& Slots() const { return m_slots; }

    // Replaces `slots` with the slots of `text`, in the order they stand.
    static void FindSlots(std::u16string_view text, std::vector<Slot>& slots);

private:
    CString m_text;
    std::vector<Slot> m_slots;
    mutable std::string m_bytes;
    mutable int m_bytesEncoding = -1;  // the output encoding of m_bytes, or -1
};
