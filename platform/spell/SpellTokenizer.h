#pragma once
// Finds the words of a text for the spelling engine. Texts are HTML
// fragments: with mark-up skipping on, tags, comments and script and style
// blocks hold no words, and an entity reference that stands for a letter
// (or an apostrophe) inside a word is part of it. A word's span is always
// the raw text; the word checked is the span with its entities decoded.

#include <cstdint>
#include <string>
#include <string_view>

// The engine's option bits that change which words are found.
namespace SpellOption {
constexpr std::uint32_t IgnoreCapitals = 0x1;
constexpr std::uint32_t IgnoreMixedCase = 0x2;
constexpr std::uint32_t IgnoreFileNames = 0x4;
constexpr std::uint32_t CaseMustMatch = 0x8;
constexpr std::uint32_t ReportDoubled = 0x100;
constexpr std::uint32_t SplitHyphenated = 0x200;
constexpr std::uint32_t OfferSplitWords = 0x1000;
constexpr std::uint32_t SuggestBySound = 0x4000;
constexpr std::uint32_t SuggestByTypos = 0x8000;
constexpr std::uint32_t IgnoreAddresses = 0x40000;
constexpr std::uint32_t SkipMarkup = 0x80000;
constexpr std::uint32_t IgnoreDigits = 0x200000;
}

struct SpellWord {
    int start = 0;          // raw span [start, end) in the text
    int end = 0;
    std::u16string checked; // the span with its entity references decoded
};

class SpellTokenizer {
public:
    SpellTokenizer(std::u16string_view text, std::uint32_t options) : m_text(text), m_options(options) {}

    // The next word to check that starts at or after pos, stepping over
    // mark-up, and over the words the options leave out; false at the end.
    bool Next(int pos, SpellWord& word) const;

    // The word whose span holds pos, or else the next one after it. Words
    // the options leave out count here, so an editing call always finds the
    // word it is pointed at.
    bool WordAt(int pos, SpellWord& word) const;

    // The word that ends right before pos with only blanks between, for the
    // doubled-word rule; false when something else comes between.
    bool PreviousWord(int pos, SpellWord& word) const;

private:
    // Reads the word starting at pos (a word character); sets end.
    void ReadWord(int pos, SpellWord& word) const;
    // A position past the mark-up that starts at pos, or pos itself.
    int SkipMarkup(int pos) const;
    // The end of an address or file name starting at pos, or pos.
    int SkipAddress(int pos) const;
    bool Excluded(const SpellWord& word) const;
    // The character an entity reference at pos stands for (0 when none) and
    // its length.
    char16_t EntityAt(int pos, int& length) const;
    bool IsWordChar(int pos, int& length, char16_t& decoded) const;

    std::u16string_view m_text;
    std::uint32_t m_options;
};

// Replaces HTML entity references that stand for letters by the letters.
std::u16string DecodeSpellEntities(std::u16string_view text);
