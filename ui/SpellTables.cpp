/*
 * Turns string-table texts and the engine's lexicon lists into vectors for the spelling dialogs,
 * and picks the folder for user lexicons. The tables are parallel lists matched by index, each cut
 * off on its own, so lookups across two lists check both lengths. Load must run before a lookup
 * can find anything. The folder search leaves its result in the global szLexDir and passes it to
 * the engine.
 */
#include "ui/SpellTables.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Process.h"
#include "platform/core/UserFolders.h"
#include "platform/core/Resources.h"
#include "platform/window/ComboBox.h"
#include "platform/spell/SpellEngine.h"
#include "resources/dialogs/spelling.h"

#include <algorithm>

namespace {

constexpr int kMaxItems = 50;

// The "|"-separated items of a string-table text, up to the first empty
// one and at most 50.
std::vector<CString> Items(UINT id)
{
    std::vector<CString> items;
    const CString text = LoadResString(id);
    int start = 0;
    // With "en|de" the first pass takes "en" and moves start to 3; the second finds no bar, takes
    // "de" and moves start to 6, past the length of 5. An empty text or a trailing bar yields an
    // empty item, which ends the loop.
    while (static_cast<int>(items.size()) < kMaxItems && start <= text.GetLength()) {
        int bar = text.Find(u'|', start);
        if (bar < 0)
            bar = text.GetLength();
        const CString item = text.Mid(start, bar - start);
        if (item.IsEmpty())
            break;
        items.push_back(item);
        start = bar + 1;
    }
    return items;
}

std::vector<int> Numbers(UINT id)
{
    std::vector<int> numbers;
    for (const CString& item : Items(id)) {
        // An item that does not scan as a number stays 0 and still takes its place, keeping later
        // numbers in step with the other lists.
        long value = 0;
        ScanFormat(item.GetString(), u"%ld", &value);
        numbers.push_back(static_cast<int>(value));
    }
    return numbers;
}

}  // namespace

void LanguageTable::Load()
{
    codes = Items(IDS_LANGUAGE_CODES);
    // Comparisons with these codes are case-sensitive, so callers must pass lower-case ones.
    for (CString& code : codes)
        code.MakeLower();
    names = Items(IDS_LANGUAGE_NAMES);
    ids = Numbers(IDS_LANGUAGE_IDS);
}

CString LanguageTable::NameOfId(int id) const
{
    for (std::size_t i = 0; i < ids.size() && i < names.size(); ++i)
        if (ids[i] == id)
            return names[i];
    return CString();
}

int LanguageTable::IndexOfCode(const CString& code) const
{
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code)
            return static_cast<int>(i);
    return -1;
}

void ActionTable::Load()
{
    // Letters are appended one by one, so a second Load would double them without this; the other
    // two lists are replaced whole.
    letters.clear();
    for (const CString& item : Items(IDS_ACTION_LETTERS))
        letters.push_back(item[0]);
    names = Items(IDS_ACTION_NAMES);
    codes = Numbers(IDS_ACTION_CODES);
}

int ActionTable::IndexOfLetter(char16_t letter) const
{
    const auto found = std::find(letters.begin(), letters.end(), letter);
    // An unknown letter gives the same result as the first kind, so callers cannot tell the two
    // apart.
    return found == letters.end() ? 0 : static_cast<int>(found - letters.begin());
}

bool ActionTable::TakesOther(int index) const
{
    if (index < 0 || index >= static_cast<int>(letters.size()))
        return false;
    const char16_t letter = letters[static_cast<std::size_t>(index)];
    return letter == u'A' || letter == u'C' || letter == u'a' || letter == u'c';
}

std::vector<CString> SplitLexiconList(const CString& list)
{
    std::vector<CString> entries;
    // Only the first 2000 characters are split; an entry running past that point comes back
    // shortened.
    const CString text = list.Left(2000);
    int start = 0;
    while (static_cast<int>(entries.size()) < kMaxItems && start < text.GetLength()) {
        int comma = text.Find(u',', start);
        if (comma < 0)
            comma = text.GetLength();
        CString entry = text.Mid(start, comma - start);
        entry.Trim();
        // The test follows the trimming, so an entry of blanks alone also ends the list.
        if (entry.IsEmpty())
            break;
        entries.push_back(entry);
        start = comma + 1;
    }
    return entries;
}

CString LexiconShownName(const CString& entry)
{
    int cut = entry.ReverseFind(u'\\');
    if (cut < 0)
        cut = entry.ReverseFind(u'/');
    // Without any separator cut is -1, and Mid(0) returns the whole entry. A backslash takes
    // precedence: "a\b/c.tlx" is shown as "b/c.tlx".
    return entry.Mid(cut + 1);
}

std::vector<CString> FillUserLexicons(CComboBox* combo)
{
    // Rows are only appended, so the combo box must start empty and unsorted for its row numbers
    // to match the returned vector.
    std::vector<CString> entries = SplitLexiconList(SSCE_GetUserLexFiles());
    for (const CString& entry : entries)
        combo->AddString(LexiconShownName(entry));
    if (entries.empty())
        return entries;
    const CString selected = SSCE_GetSelUserLexFile();
    // The full entries are compared, ignoring case, since two folders may hold lexicons with the
    // same shown name.
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [&](const CString& entry) { return entry.CompareNoCase(selected) == 0; });
    combo->SetCurSel(it == entries.end() ? 0 : static_cast<int>(it - entries.begin()));
    return entries;
}

CString LexiconFolderWithSlash(const CString& folder)
{
    CString path = folder;
    path.Replace(u"\\", u"/");
    // The empty test comes first because an empty path has no last character; such a path becomes
    // "/".
    if (path.IsEmpty() || path[path.GetLength() - 1] != u'/')
        path += u"/";
    return path;
}

CString MainLexiconCode(const CString& list)
{
    const int at = list.Find(u"ssce");
    // Six characters are needed from the match on: "ssceen.tlx" gives "en", while "ssce2" is too
    // short and gives an empty code.
    if (at < 0 || at + 6 > list.GetLength())
        return CString();
    return list.Mid(at + 4, 2);
}

bool SpellHelpHidden() { return LoadResString(IDS_SPELL_HELP_FILE) == u"0"; }

void OpenSpellHelp()
{
    // Any text other than "0" or "1" leaves the help button visible but without effect.
    if (LoadResString(IDS_SPELL_HELP_FILE) != u"1")
        return;
    const CString help = SSCE_GetHelpFile();
    if (!help.IsEmpty())
        OpenWithDesktop(help);
}

CString szLexDir;

void FindLexiconFolder()
{
    std::vector<CString> candidates;
    const CString data = GetAppDataFolder();
    if (!data.IsEmpty()) {
        candidates.push_back(data + u"/norvale/");
        // The parent must exist before "lex/" can be made in it, as CreateDirectory makes one
        // level only.
        CreateDirectory(candidates.back());   // the program's own folder, made once
    }
    candidates.push_back(GetTempFolder());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // No separator is added, so each candidate has to end in a slash. szLexDir is set before
        // the test, so if every candidate fails it keeps the last one tried, and the engine is
        // still given that path.
        szLexDir.Format(u"%slex/", candidates[i].GetString());
        if (IsFolder(szLexDir) || CreateDirectory(szLexDir))
            break;
        // The warning waits for the last candidate, and appears only if that base folder does not
        // exist either.
        if (i + 1 == candidates.size() && !IsFolder(candidates[i])) {
            CString text;
            text.Format(LoadResString(23921).GetString(), szLexDir.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        }
    }
    SSCE_SetUserLexPath(szLexDir);
}
