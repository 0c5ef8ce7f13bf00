#pragma once
// The spelling dialogs' tables from the string table: the languages (code,
// name, id) and the kinds of lexicon entries (letter, name, action code);
// and the engine's comma-separated list of user lexicons as the dialogs
// show it.

#include "platform/core/CString.h"

#include <vector>

class CComboBox;

struct LanguageTable {
    std::vector<CString> codes;   // lower-cased
    std::vector<CString> names;
    std::vector<int> ids;
    // Reads the three lists; each stops at its first empty item and at 50.
    void Load();
    // The name of the language with this id; empty when none has it.
    CString NameOfId(int id) const;
    // The index of the language with this code, or -1.
    int IndexOfCode(const CString& code) const;
};

struct ActionTable {
    std::vector<char16_t> letters;
    std::vector<CString> names;
    std::vector<int> codes;
    void Load();
    // The index of the kind with this letter; 0 when none has it.
    int IndexOfLetter(char16_t letter) const;
    // Whether entries of the kind at index take an other word.
    bool TakesOther(int index) const;
};

// The entries of a comma-separated lexicon list: trimmed, at most 50, up
// to the first empty one.
std::vector<CString> SplitLexiconList(const CString& list);
// How a lexicon entry is shown: its part after the last backslash, else
// after the last slash.
CString LexiconShownName(const CString& entry);
// Lists the engine's user lexicons (as SplitLexiconList gives them) by
// their shown names in `combo` and selects the one the engine has
// selected, else the first; returns their entries in the combo's order.
std::vector<CString> FillUserLexicons(CComboBox* combo);
// The lexicon folder with forward slashes and a trailing slash.
CString LexiconFolderWithSlash(const CString& folder);
// The "ssce" language code of a main lexicon list; empty when it has none.
CString MainLexiconCode(const CString& list);

// Whether the spelling dialogs hide their help buttons: string 16166 is
// "0" when no help file exists. The help command opens the engine's help
// file only when that string is "1".
bool SpellHelpHidden();
void OpenSpellHelp();

// The user lexicon folder, always ending in "lex/": in the application-data
// folder's "norvale/", else in the temporary folder. Set by the spelling
// dialog for the lexicon dialogs.
extern CString szLexDir;
// Finds or makes the folder, sets szLexDir and tells the engine.
void FindLexiconFolder();
