#pragma once
// The main lexicons: Hunspell with a dictionary of the system's
// dictionary folder, chosen by a two-letter language code.

#include "platform/core/CString.h"

#include <memory>
#include <vector>

class SpellDictionary {
public:
    ~SpellDictionary();
    SpellDictionary(const SpellDictionary&) = delete;
    SpellDictionary& operator=(const SpellDictionary&) = delete;

    // The dictionary for a language code ("en", "de"): code_CODE when
    // installed, en_US for "en", else the first code_* of the folder. Loaded
    // once per process and kept; null when the folder has none.
    static SpellDictionary* ForLanguage(const CString& folder, const CString& code);
    // The two-letter codes that have a dictionary in the folder, in order.
    static std::vector<CString> Languages(const CString& folder);

    // Whether the dictionary knows the word as it is spelt.
    bool Knows(const CString& word) const;
    // Hunspell's suggestions, best first.
    std::vector<CString> Suggest(const CString& word) const;

    const CString& Name() const { return m_name; }

private:
    struct Engine;
    SpellDictionary(const CString& name, std::unique_ptr<Engine> engine);

    CString m_name;   // "en_US"
    std::unique_ptr<Engine> m_engine;
};
