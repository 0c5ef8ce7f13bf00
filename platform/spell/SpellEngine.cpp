/*
 * Checks text against lexicons and a system dictionary, and edits the word at a position. One
 * process-wide Engine holds the settings, paths and opened lexicons; Loaded fills the settings on
 * first need, and the setters change them in place and write them back through SaveSettings.
 * SSCE_CheckString cuts the text with SpellTokenizer and asks Verdict about a word: the engine's
 * own lexicon answers first, then the user lexicons in list order, then the dictionary. An opened
 * lexicon keeps its id until ResetSpellEngine. Name the registry subtree before changing settings,
 * since without it they live in memory alone.
 */
#include "platform/spell/SpellEngine.h"

#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"
#include "platform/core/UserFolders.h"
#include "platform/spell/SpellDictionary.h"

#include <QChar>

#include <algorithm>
#include <memory>

namespace {

constexpr std::int16_t kSession = 1;
constexpr std::int16_t kEngineLexicon = 0;
const char16_t* const kMainLexFolder = u"/usr/share/hunspell";
const char16_t* const kFirstUserLexicon = u"user.tlx";

struct Settings {
    // Mark-up, addresses and words with digits are skipped; case must
    // match; doubled words are reported.
    std::uint32_t options = SpellOption::SkipMarkup | SpellOption::IgnoreAddresses | SpellOption::IgnoreDigits |
                            SpellOption::CaseMustMatch | SpellOption::ReportDoubled;
    int autoCorrect = 1;
    int depth = 50;
    // MainLanguage takes the two letters after the first "ssce", so this default selects "en".
    CString mainLexFiles = u"ssceen.tlx,ssceen2.clx";
    CString userLexFiles;
    CString selUserLex;
};

struct Engine {
    bool loaded = false;
    CString subtree;
    Settings settings;
    CString userLexPath;
    CString helpFile;
    SpellLexicon own;
    // Held by pointer so that a lexicon stays at its address while the vector grows: UserLexicons
    // collects raw pointers while it may still be opening further files. Taking out a single
    // element would shift the ids behind it.
    std::vector<std::unique_ptr<SpellLexicon>> lexicons;   // id = index + 1
};

Engine& State()
{
    static Engine engine;
    return engine;
}

// The result must end with a slash, because LexiconPath and FirstStart append a bare file name to
// it directly.
CString DefaultUserLexPath()
{
    const CString data = GetAppDataFolder();
    return data.IsEmpty() ? GetTempFolder() + u"lex/" : data + u"/norvale/lex/";
}

const CString& UserLexPath()
{
    Engine& engine = State();
    // An empty path means "not chosen yet". The default is worked out here once and kept; setting
    // an empty folder through SSCE_SetUserLexPath brings it back at the next call.
    if (engine.userLexPath.IsEmpty())
        engine.userLexPath = DefaultUserLexPath();
    return engine.userLexPath;
}

// Writes the whole set of values, so the settings must be loaded first, or defaults would replace
// the stored ones. Without a subtree, or when the key cannot be made, the change holds in memory
// only and the caller is not told.
void SaveSettings()
{
    Engine& engine = State();
    if (engine.subtree.IsEmpty())
        return;
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, engine.subtree, &key) != ERROR_SUCCESS)
        return;
    const Settings& s = engine.settings;
    RegSetDWordValue(key, u"Options", s.options);
    RegSetDWordValue(key, u"AutoCorrect", static_cast<DWORD>(s.autoCorrect));
    RegSetDWordValue(key, u"MinSuggestDepth", static_cast<DWORD>(s.depth));
    RegSetStringValue(key, u"MainLexFiles", s.mainLexFiles);
    RegSetStringValue(key, u"UserLexFiles", s.userLexFiles);
    RegSetStringValue(key, u"SelUserLexFile", s.selUserLex);
    RegCloseKey(key);
}

// At the first start an empty user lexicon is made and selected, so Add
// has somewhere to go; a list the author emptied later stays empty.
void FirstStart()
{
    Engine& engine = State();
    const CString folder = UserLexPath();
    const CString parent = folder.Left(folder.GetLength() - 4);
    CreateDirectory(parent);
    CreateDirectory(folder);
    const CString path = folder + kFirstUserLexicon;
    SpellLexicon lexicon;
    // A file left from an earlier run is selected as it stands, since Create refuses an existing
    // path. If the file can neither be found nor made, the list is left as it was.
    if (PathExists(path) || lexicon.Create(path, SpellLanguageId(u"en"))) {
        engine.settings.userLexFiles = kFirstUserLexicon;
        engine.settings.selUserLex = kFirstUserLexicon;
    }
    SaveSettings();
}

// Hands out the shared settings, reading them on the first call. The flag is raised before the
// registry is tried, so a missing key is not looked up again at each call; SSCE_SetRegTreeName
// lowers it to force a new read.
Settings& Loaded()
{
    Engine& engine = State();
    if (engine.loaded)
        return engine.settings;
    engine.loaded = true;
    // Start from the defaults, so that a number missing from this key does not keep the value of a
    // subtree read earlier.
    engine.settings = Settings();
    HKEY key = nullptr;
    if (engine.subtree.IsEmpty() || RegOpenKeyEx(HKEY_CURRENT_USER, engine.subtree, &key) != ERROR_SUCCESS) {
        FirstStart();
        return engine.settings;
    }
    Settings& s = engine.settings;
    DWORD number = 0;
    if (RegQueryDWordValue(key, u"Options", number) == ERROR_SUCCESS)
        s.options = number;
    if (RegQueryDWordValue(key, u"AutoCorrect", number) == ERROR_SUCCESS)
        s.autoCorrect = static_cast<int>(number);
    // A stored number above 0x7FFFFFFF turns negative in the cast and ends at the lower bound:
    // 0xFFFFFFFF becomes -1, then 1.
    if (RegQueryDWordValue(key, u"MinSuggestDepth", number) == ERROR_SUCCESS)
        s.depth = std::clamp(static_cast<int>(number), 1, 1000);
    RegQueryStringValue(key, u"MainLexFiles", s.mainLexFiles);
    RegQueryStringValue(key, u"SelUserLexFile", s.selUserLex);
    const bool hasList = RegQueryStringValue(key, u"UserLexFiles", s.userLexFiles) == ERROR_SUCCESS;
    RegCloseKey(key);
    // This has to come after the values are read, because FirstStart saves the whole set and would
    // otherwise write defaults over them.
    if (!hasList)
        FirstStart();
    return s;
}

// A lexicon name as a path: a bare name is a file in the user lexicon
// folder; a full path must be absolute and plain. Names with "..", empty
// parts or backslashes open nothing.
bool LexiconPath(const CString& name, CString& path)
{
    CString trimmed = name;
    trimmed.Trim();
    if (trimmed.IsEmpty() || trimmed.Find(u'\\') >= 0)
        return false;
    const bool absolute = trimmed[0] == u'/';
    if (!absolute && trimmed.Find(u'/') >= 0)
        return false;
    int start = absolute ? 1 : 0;
    // The bound is inclusive so that a trailing slash is seen as an empty last part: "/a/" has
    // length 3, and after "a" start is 3, which gives an empty part and a refusal. "/" alone fails
    // the same way at start 1.
    while (start <= trimmed.GetLength()) {
        int slash = trimmed.Find(u'/', start);
        if (slash < 0)
            slash = trimmed.GetLength();
        const CString part = trimmed.Mid(start, slash - start);
        if (part.IsEmpty() || part == u"." || part == u"..")
            return false;
        start = slash + 1;
    }
    path = absolute ? trimmed : UserLexPath() + trimmed;
    return true;
}

// Id 0 is the engine's own lexicon; id n from 1 on is element n - 1. Negative ids, such as a
// Failed passed straight on, and ids past the end give null, which the callers test.
SpellLexicon* Lexicon(std::int16_t id)
{
    Engine& engine = State();
    if (id == kEngineLexicon)
        return &engine.own;
    if (id < 1 || static_cast<std::size_t>(id) > engine.lexicons.size())
        return nullptr;
    return engine.lexicons[static_cast<std::size_t>(id - 1)].get();
}

// Finds a lexicon that is already open by comparing path text. Sharing one object per path matters
// because a lexicon rewrites its whole file from memory: two objects on one file would undo each
// other's changes.
std::int16_t OpenedId(const CString& path)
{
    Engine& engine = State();
    for (std::size_t i = 0; i < engine.lexicons.size(); ++i)
        if (engine.lexicons[i]->Path() == path)
            return static_cast<std::int16_t>(i + 1);
    return SpellResult::Failed;
}

std::int16_t Adopt(std::unique_ptr<SpellLexicon> lexicon)
{
    Engine& engine = State();
    // Ids are 16-bit signed numbers, so the count stops at 0x7FFE (32766), below the largest
    // value, 32767.
    if (engine.lexicons.size() >= 0x7FFE)
        return SpellResult::Failed;
    engine.lexicons.push_back(std::move(lexicon));
    // The size after the push is the new id: the first lexicon gets 1, which leaves 0 to the
    // engine's own.
    return static_cast<std::int16_t>(engine.lexicons.size());
}

// The user lexicons of the list, opened; files that cannot be read are
// passed over.
std::vector<SpellLexicon*> UserLexicons()
{
    std::vector<SpellLexicon*> out;
    const CString list = Loaded().userLexFiles;
    int start = 0;
    while (start < list.GetLength()) {
        int comma = list.Find(u',', start);
        if (comma < 0)
            comma = list.GetLength();
        const CString name = list.Mid(start, comma - start);
        start = comma + 1;
        // Opens the file on first use and afterwards finds it by path. A failure is not
        // remembered, so a file that appears later is picked up by the next check. Blanks around a
        // name are trimmed and an empty name is refused in LexiconPath.
        const std::int16_t id = SSCE_GetLexId(&name);
        if (SpellLexicon* lexicon = Lexicon(id); lexicon && id != kEngineLexicon)
            out.push_back(lexicon);
    }
    return out;
}

// The language comes from the first "ssce" in the list: in "sscefr.tlx,sscefr2.clx" it stands at
// 0, and the two characters from 4 are "fr". Without that mark, or with fewer than two characters
// behind it, English is used.
CString MainLanguage()
{
    const CString& files = Loaded().mainLexFiles;
    const int at = files.Find(u"ssce");
    if (at < 0 || at + 6 > files.GetLength())
        return u"en";
    return files.Mid(at + 4, 2);
}

// The result can be null, and both users allow for that: Verdict lets the word pass and
// SSCE_Suggest offers nothing.
SpellDictionary* Dictionary()
{
    return SpellDictionary::ForLanguage(kMainLexFolder, MainLanguage());
}

// Lowers the whole word before raising its first character, so "pARIS" becomes "Paris".
CString Capitalised(const CString& word)
{
    CString lower = word;
    lower.MakeLower();
    if (!lower.IsEmpty())
        lower.str()[0] = QChar(lower[0]).toUpper().unicode();
    return lower;
}

// What the lexicons and the dictionary say of one word: 0 when it passes,
// else the result to report (other receives a change).
std::int16_t Verdict(const CString& word, CString& other, const std::vector<SpellLexicon*>& userLexicons,
                     const SpellDictionary* dictionary)
{
    const Settings& s = Loaded();
    const bool caseMustMatch = (s.options & SpellOption::CaseMustMatch) != 0;
    // The session's own decisions come first, so a word ignored or changed for the whole text is
    // settled before a user lexicon can report it. An automatic change from here does not depend
    // on the auto-correct setting; entries with other actions fall through to the lists below.
    if (const SpellLexEntry* entry = State().own.Find(word, caseMustMatch)) {
        if (entry->action == SpellAction::AutoChange) {
            other = entry->other;
            return SpellResult::AutoChange;
        }
        if (entry->action == SpellAction::Correct)
            return 0;
    }
    // List order is priority: the first lexicon with a known action for the word decides. An entry
    // with an unknown action letter leaves only the switch, and the next lexicon is asked.
    for (SpellLexicon* lexicon : userLexicons) {
        const SpellLexEntry* entry = lexicon->Find(word, caseMustMatch);
        if (!entry)
            continue;
        switch (entry->action) {
        case SpellAction::Correct:
            return 0;
        case SpellAction::AutoChange:
            other = entry->other;
            // With auto-correct off the same entry is still reported, but as a change the user has
            // to confirm.
            return s.autoCorrect > 0 ? SpellResult::AutoChange : SpellResult::ConditionalChange;
        case SpellAction::SuggestChange:
            other = entry->other;
            return SpellResult::ConditionalChange;
        case SpellAction::AlwaysReport:
            return SpellResult::NotFound;
        default:
            break;
        }
    }
    // Without a dictionary a word no lexicon objects to passes; otherwise a missing language would
    // flag nearly the whole text.
    if (!dictionary || dictionary->Knows(word))
        return 0;
    // With case ignored, "PARIS" passes if the dictionary knows "paris" or "Paris".
    if (!caseMustMatch) {
        CString lower = word;
        lower.MakeLower();
        if (dictionary->Knows(lower) || dictionary->Knows(Capitalised(word)))
            return 0;
    }
    return SpellResult::NotFound;
}

// Compares without regard to case, so "The the" counts as a doubled word.
bool SameWord(const std::u16string& a, const std::u16string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return QChar(x).toLower() == QChar(y).toLower();
           });
}

}  // namespace

// There is a single session; the functions that take a session number ignore it.
std::int16_t SSCE_GetSid() { return kSession; }

// Loads at once, and a first start makes the user lexicon during that load, so a special folder
// must be given to SSCE_SetUserLexPath beforehand. Lexicons already open keep their ids.
void SSCE_SetRegTreeName(const CString& subtree)
{
    Engine& engine = State();
    engine.subtree = subtree;
    engine.loaded = false;
    Loaded();
}

// For a mask of several bits the answer is 1 as soon as one of them is set.
int SSCE_GetOption(std::int16_t, std::uint32_t option) { return (Loaded().options & option) ? 1 : 0; }

void SSCE_SetOption(std::int16_t, std::uint32_t option, int value)
{
    Settings& s = Loaded();
    s.options = value ? (s.options | option) : (s.options & ~option);
    SaveSettings();
}

int SSCE_GetAutoCorrect() { return Loaded().autoCorrect; }

void SSCE_SetAutoCorrect(int value)
{
    Loaded().autoCorrect = value ? 1 : 0;
    SaveSettings();
}

int SSCE_GetMinSuggestDepth() { return Loaded().depth; }

void SSCE_SetMinSuggestDepth(int depth)
{
    Loaded().depth = std::clamp(depth, 1, 1000);
    SaveSettings();
}

std::int16_t SSCE_CheckString(std::int16_t, const CString& text, int& cursor, CString& word, CString& other)
{
    const Settings& s = Loaded();
    const SpellTokenizer words(text.str(), s.options);
    const std::vector<SpellLexicon*> userLexicons = UserLexicons();
    const SpellDictionary* dictionary = Dictionary();
    SpellWord found;
    // Checking starts exactly here: from 3 in "spelling" the word read would be "lling". To go on
    // after a report the caller must move the cursor past the word, or the same problem is found
    // again.
    int pos = std::max(cursor, 0);
    while (words.Next(pos, found)) {
        SpellWord previous;
        std::int16_t result = 0;
        other.Empty();
        // The doubled test comes first, so the repeat of an unknown word is reported as doubled
        // and not as unknown. In "the the cat" the second "the" stops the check with cursor 4.
        if ((s.options & SpellOption::ReportDoubled) && words.PreviousWord(found.start, previous) &&
            SameWord(previous.checked, found.checked))
            result = SpellResult::DoubledWord;
        else
            result = Verdict(CString(found.checked), other, userLexicons, dictionary);
        if (result != 0) {
            cursor = found.start;
            // Taken from the text and not from found.checked: "caf&eacute;" is looked up as "café"
            // but reported with its eleven characters, so that it matches what stands at cursor.
            word = text.Mid(found.start, found.end - found.start);
            return result;
        }
        pos = found.end;
    }
    cursor = text.GetLength();
    word.Empty();
    other.Empty();
    return SpellResult::EndOfText;
}

int SSCE_ReplaceStringWord(std::int16_t, CString& text, int capacity, int cursor, const CString& newWord)
{
    const SpellTokenizer words(text.str(), Loaded().options);
    SpellWord found;
    // WordAt may answer with a word that begins after the cursor, for instance when the cursor
    // stands on a blank. That word is not the one meant, so it counts as none.
    if (!words.WordAt(cursor, found) || found.start > cursor)
        return SpellResult::Failed;
    // The new length is tested before anything changes: 10 characters, a word of 4 and a new word
    // of 7 give 13, which a capacity of 12 refuses with the text untouched.
    const int length = text.GetLength() - (found.end - found.start) + newWord.GetLength();
    if (capacity > 0 && length > capacity)
        return SpellResult::Failed;
    text.str().replace(static_cast<std::size_t>(found.start), static_cast<std::size_t>(found.end - found.start),
                       newWord.str());
    return 0;
}

int SSCE_DelStringWord(std::int16_t, CString& text, int cursor, CString& deleted)
{
    const SpellTokenizer words(text.str(), Loaded().options);
    SpellWord found;
    if (!words.WordAt(cursor, found) || found.start > cursor)
        return SpellResult::Failed;
    int start = found.start;
    int end = found.end;
    const auto blank = [&](int i) { return text[i] == u' ' || text[i] == u'\t'; };
    // One blank goes with the word, so that two do not meet: deleting "two" from "one two three"
    // removes " two" and returns 3. At the start of "one two" the blank behind is taken and "two"
    // remains.
    if (start > 0 && blank(start - 1))
        --start;
    else if (end < text.GetLength() && blank(end))
        ++end;
    deleted = text.Mid(start, end - start);
    text.str().erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    return start;
}

int SSCE_GetStringWord(std::int16_t, const CString& text, int cursor, CString& word)
{
    const SpellTokenizer words(text.str(), Loaded().options);
    SpellWord found;
    if (!words.WordAt(cursor, found) || found.start > cursor) {
        word.Empty();
        return SpellResult::Failed;
    }
    word = text.Mid(found.start, found.end - found.start);
    return found.start;
}

int SSCE_Suggest(std::int16_t, const CString& word, int depth, std::vector<CString>& suggestions)
{
    suggestions.clear();
    // The word may come as it stands in the text, entity references included; the dictionary needs
    // the plain letters.
    const CString checked(DecodeSpellEntities(word.str()));
    const SpellDictionary* dictionary = Dictionary();
    if (checked.IsEmpty() || !dictionary)
        return 0;
    const bool splitWords = (Loaded().options & SpellOption::OfferSplitWords) != 0;
    // Split suggestions are filtered out before the list is cut, so they do not use up the places
    // of single words.
    for (CString& suggestion : dictionary->Suggest(checked))
        if (splitWords || suggestion.Find(u' ') < 0)
            suggestions.push_back(std::move(suggestion));
    // A depth of 50 shows up to 10 suggestions. Below 5 the division gives 0, which is raised to
    // 1.
    const std::size_t shown = depth >= 100 ? suggestions.size() : static_cast<std::size_t>(std::max(depth / 5, 1));
    if (suggestions.size() > shown)
        suggestions.resize(shown);
    return static_cast<int>(suggestions.size());
}

void SSCE_SetUserLexPath(const CString& folder)
{
    CString path = folder;
    // LexiconPath refuses backslashes, so they are turned into slashes here; the closing slash is
    // needed because names are appended directly.
    path.Replace(u"\\", u"/");
    if (!path.IsEmpty() && path[path.GetLength() - 1] != u'/')
        path += u"/";
    State().userLexPath = path;
}

CString SSCE_GetUserLexFiles() { return Loaded().userLexFiles; }

void SSCE_SetUserLexFiles(const CString& list)
{
    // Takes effect at the next check, which goes through the list again. A lexicon dropped from it
    // stays open under its id but no longer has a say.
    Loaded().userLexFiles = list;
    SaveSettings();
}

CString SSCE_GetSelUserLexFile() { return Loaded().selUserLex; }

void SSCE_SetSelUserLexFile(const CString& file)
{
    Loaded().selUserLex = file;
    SaveSettings();
}

CString SSCE_GetMainLexPath() { return kMainLexFolder; }

CString SSCE_GetMainLexFiles() { return Loaded().mainLexFiles; }

void SSCE_SetMainLexFiles(const CString& list)
{
    Loaded().mainLexFiles = list;
    SaveSettings();
}

// Opening a lexicon gives it an id for editing; it takes part in checking only when the user
// lexicon list names it.
std::int16_t SSCE_GetLexId(const CString* file)
{
    if (!file)
        return kEngineLexicon;
    CString path;
    if (!LexiconPath(*file, path))
        return SpellResult::Failed;
    if (const std::int16_t id = OpenedId(path); id > 0)
        return id;
    // Loaded before it is adopted, so a file that cannot be read uses up no id.
    auto lexicon = std::make_unique<SpellLexicon>();
    if (!lexicon->Load(path))
        return SpellResult::Failed;
    return Adopt(std::move(lexicon));
}

int SSCE_AddToLex(std::int16_t, std::int16_t lexId, const CString& word, int action, const CString& other)
{
    SpellLexicon* lexicon = Lexicon(lexId);
    // The range is tested before the cast to 16 bits, which would turn 0x10041 into the letter
    // 'A'.
    if (!lexicon || action <= 0 || action > 0xFFFF)
        return SpellResult::Failed;
    return lexicon->Add(word, static_cast<char16_t>(action), other) ? 0 : SpellResult::Failed;
}

int SSCE_DelFromLex(std::int16_t, std::int16_t lexId, const CString& word)
{
    SpellLexicon* lexicon = Lexicon(lexId);
    return lexicon && lexicon->Remove(word) ? 0 : SpellResult::Failed;
}

int SSCE_GetLex(std::int16_t, std::int16_t lexId, std::vector<SpellLexEntry>& entries)
{
    entries.clear();
    const SpellLexicon* lexicon = Lexicon(lexId);
    if (!lexicon)
        return SpellResult::Failed;
    entries = lexicon->Entries();
    // An empty lexicon gives 0, an unknown id the negative Failed.
    return static_cast<int>(entries.size());
}

int SSCE_GetLexInfo(std::int16_t, std::int16_t lexId, int& size, int& format, int& language)
{
    const SpellLexicon* lexicon = Lexicon(lexId);
    if (!lexicon)
        return SpellResult::Failed;
    size = lexicon->ListedSize();
    format = 1;
    language = lexicon->Language();
    return 0;
}

std::int16_t SSCE_CreateLex(std::int16_t, const CString& path, int language)
{
    CString full;
    if (!LexiconPath(path, full))
        return SpellResult::Failed;
    // Tested here as well as in Create, whose plain false could not tell an existing file from a
    // failed write.
    if (PathExists(full))
        return SpellResult::FileExists;
    auto lexicon = std::make_unique<SpellLexicon>();
    if (!lexicon->Create(full, language))
        return SpellResult::Failed;
    return Adopt(std::move(lexicon));
}

std::int16_t SSCE_OpenLex(std::int16_t, const CString& path, int)
{
    return SSCE_GetLexId(&path);
}

void SSCE_SetHelpFile(const CString& path) { State().helpFile = path; }

CString SSCE_GetHelpFile() { return State().helpFile; }

std::vector<CString> SpellMainLanguages() { return SpellDictionary::Languages(kMainLexFolder); }

int SpellLanguageId(const CString& code)
{
    if (code.GetLength() != 2)
        return 0;
    CString lower = code;
    lower.MakeLower();
    // "en" and "EN" both give 0x656E, that is 101 * 256 + 110 = 25966.
    return (lower[0] << 8) | lower[1];
}

void ResetSpellEngine()
{
    Engine& engine = State();
    // Frees the lexicons, so ids and entry pointers from before must not be used again. The
    // subtree name and the folder go too: settings start from the defaults until
    // SSCE_SetRegTreeName is called again.
    engine = Engine();
}
