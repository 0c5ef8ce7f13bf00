#pragma once
// A lexicon of the spelling engine: words with an action letter and, for
// changes, an other word. The engine's own lexicon lives in memory only; a
// user lexicon is a ".tlx" file of UTF-8 lines, a header line, then
// "word TAB letter other-word" lines, rewritten whole on every change
// through a temporary file that replaces it in one step.

#include "platform/core/CString.h"

#include <map>
#include <vector>

struct SpellLexEntry {
    CString word;
    char16_t action = u'i';
    CString other;
};

class SpellLexicon {
public:
    // A lexicon in memory, not bound to a file.
    SpellLexicon() = default;

    // Reads a lexicon file; false when it cannot be read. Lines that are not
    // entries, words longer than the engine's limit and entries past the
    // limit are left out.
    bool Load(const CString& path);
    // Makes an empty lexicon file; false when the file exists or cannot be
    // written.
    bool Create(const CString& path, int language);

    const CString& Path() const { return m_path; }
    int Language() const { return m_language; }
    const std::vector<SpellLexEntry>& Entries() const { return m_entries; }
    // The characters of the entries as they would be listed.
    int ListedSize() const;

    // Adds or replaces the word's entry, then saves a file lexicon; false
    // when the word is empty or too long or the file cannot be written (the
    // entry is then not kept).
    bool Add(const CString& word, char16_t action, const CString& other);
    // Removes the word's entry (exact spelling); false when it has none or
    // the file cannot be written.
    bool Remove(const CString& word);

    // The entry of a word: its exact spelling first, then, when case need
    // not match, any spelling that differs only in letter case.
    const SpellLexEntry* Find(const CString& word, bool caseMustMatch) const;

    static constexpr int kMaxWordLength = 80;
    static constexpr int kMaxEntries = 200000;

private:
    bool Save() const;
    void Index();

    CString m_path;   // empty for a lexicon in memory
    int m_language = 0;
    std::vector<SpellLexEntry> m_entries;
    std::map<std::u16string, std::size_t> m_exact;
    std::multimap<std::u16string, std::size_t> m_folded;
};
