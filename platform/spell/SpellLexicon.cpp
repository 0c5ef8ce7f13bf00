/*
 * Keeps a list of words in memory and, when a path is set, in a text file that mirrors it. The
 * entry vector holds the data; two maps lead from the exact and the lower-case spelling to
 * positions in it and must be kept in step with it. Add and Remove change memory first, then save,
 * and take the change back if saving fails, so memory and file agree.
 */
#include "platform/spell/SpellLexicon.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

#include <cstdio>
#include <string>

namespace {

// The first line of every lexicon file: a name, the format and the
// language id.
constexpr char kHeader[] = "NORVALE-LEXICON\t1\t";

// The key of m_folded. Index, Add and Find must build it the same way, or case-blind lookups miss.
std::u16string LowerFolded(const CString& word)
{
    CString lower = word;
    lower.MakeLower();
    return lower.str();
}

// Tabs and line breaks separate the fields and lines of the file, so a word holding one would be
// read back as something else. The length counts UTF-16 units.
bool ValidWord(const CString& word)
{
    if (word.IsEmpty() || word.GetLength() > SpellLexicon::kMaxWordLength)
        return false;
    for (char16_t c : word.str())
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == 0)
            return false;
    return true;
}

bool ValidOther(const CString& other)
{
    return other.IsEmpty() || ValidWord(other);
}

}  // namespace

bool SpellLexicon::Load(const CString& path)
{
    FILE* file = OpenFile(path, "rb");
    if (!file)
        return false;
    // From here the old contents are gone. After a read error the object holds what was read so
    // far although the result is false, so the caller should drop it.
    m_path = path;
    m_language = 0;
    m_entries.clear();
    std::string line;
    bool first = true;
    auto takeLine = [&]() {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first) {
            first = false;
            // A byte order mark is removed from the first line only, before the header is looked
            // for. A first line that is no header is read as an entry, and the language stays 0.
            if (line.rfind("\xEF\xBB\xBF", 0) == 0)
                line.erase(0, 3);
            if (line.rfind(kHeader, 0) == 0) {
                m_language = std::atoi(line.c_str() + sizeof(kHeader) - 1);
                return;
            }
        }
        if (line.empty() || static_cast<int>(m_entries.size()) >= kMaxEntries)
            return;
        const CString text = MultiByteToWide(CP_UTF8, line);
        const int tab = text.Find(u'\t');
        SpellLexEntry entry;
        // "teh", tab, "Athe" gives the word "teh", the action 'A' and the other word "the". A line
        // without a tab, or with nothing behind it, keeps the default action, so a plain word list
        // loads as correct words.
        entry.word = tab < 0 ? text : text.Left(tab);
        if (tab >= 0 && tab + 1 < text.GetLength()) {
            entry.action = text[tab + 1];
            entry.other = text.Mid(tab + 2);
        }
        if (ValidWord(entry.word) && ValidOther(entry.other))
            m_entries.push_back(std::move(entry));
    };
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (std::size_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                takeLine();
                line.clear();
            } else if (line.size() < 4 * (2 * kMaxWordLength + 4)) {
                // The cap is 4 * (2 * 80 + 4) = 656 bytes. A valid entry has at most 162 UTF-16
                // units, or 486 bytes, so none is cut; the rest of a longer line is dropped up to
                // its newline and costs no memory.
                line += buffer[i];
            }
        }
    }
    // The last line may lack a newline.
    if (!line.empty())
        takeLine();
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    Index();
    return !readError;
}

bool SpellLexicon::Create(const CString& path, int language)
{
    if (PathExists(path))
        return false;
    m_path = path;
    m_language = language;
    m_entries.clear();
    Index();
    if (Save())
        return true;
    // Unbinds the object from the file it could not write, so it is a lexicon in memory again.
    m_path.Empty();
    return false;
}

int SpellLexicon::ListedSize() const
{
    int size = 0;
    // The 3 stands for the tab, the action letter and the line break: "teh" changed to "the"
    // counts 3 + 3 + 3 = 9.
    for (const SpellLexEntry& entry : m_entries)
        size += entry.word.GetLength() + entry.other.GetLength() + 3;
    return size;
}

bool SpellLexicon::Add(const CString& word, char16_t action, const CString& other)
{
    if (!ValidWord(word) || !ValidOther(other) || action == 0 || action == u'\t' || action == u'\n')
        return false;
    // The index follows the one entry that changes: rebuilding it for every
    // word made a word list of a few thousand words take minutes.
    const auto found = m_exact.find(word.str());
    if (found != m_exact.end()) {
        // The spelling stays the same, so both maps remain right and only the entry needs
        // restoring after a failed save. A spelling that differs in case is a new entry.
        SpellLexEntry& entry = m_entries[found->second];
        const SpellLexEntry before = entry;
        entry.action = action;
        entry.other = other;
        if (m_path.IsEmpty() || Save())
            return true;
        entry = before;
        return false;
    }
    if (static_cast<int>(m_entries.size()) >= kMaxEntries)
        return false;
    const std::size_t index = m_entries.size();
    m_entries.push_back({word, action, other});
    const auto exact = m_exact.emplace(word.str(), index).first;
    const auto folded = m_folded.emplace(LowerFolded(word), index);
    if (m_path.IsEmpty() || Save())
        return true;
    // Erased by iterator, because erasing by key would also remove other spellings that share the
    // lower-case form.
    m_folded.erase(folded);
    m_exact.erase(exact);
    m_entries.pop_back();
    return false;
}

bool SpellLexicon::Remove(const CString& word)
{
    const auto found = m_exact.find(word.str());
    if (found == m_exact.end())
        return false;
    const std::vector<SpellLexEntry> before = m_entries;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Entries behind the removed one move down by one, so the stored positions are rebuilt.
    Index();
    if (m_path.IsEmpty() || Save())
        return true;
    m_entries = before;
    Index();
    return false;
}

// The pointer leads into the entry vector and holds until the next change of the lexicon. If
// several spellings share the lower-case form, which of them is returned is not fixed.
const SpellLexEntry* SpellLexicon::Find(const CString& word, bool caseMustMatch) const
{
    const auto exact = m_exact.find(word.str());
    if (exact != m_exact.end())
        return &m_entries[exact->second];
    if (caseMustMatch)
        return nullptr;
    const auto folded = m_folded.find(LowerFolded(word));
    return folded == m_folded.end() ? nullptr : &m_entries[folded->second];
}

void SpellLexicon::Index()
{
    m_exact.clear();
    m_folded.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        // Assignment lets the later position win when a file holds the same spelling twice.
        m_exact[m_entries[i].word.str()] = i;
        m_folded.emplace(LowerFolded(m_entries[i].word), i);
    }
}

bool SpellLexicon::Save() const
{
    // A failure or a crash leaves the previous version whole.
    AtomicFile file;
    if (!file.Open(m_path))
        return false;
    std::string bytes = kHeader + std::to_string(m_language) + "\n";
    for (const SpellLexEntry& entry : m_entries) {
        bytes += WideToMultiByte(CP_UTF8, entry.word.str());
        bytes += '\t';
        bytes += WideToMultiByte(CP_UTF8, std::u16string(1, entry.action));
        bytes += WideToMultiByte(CP_UTF8, entry.other.str());
        bytes += '\n';
    }
    // Commit is reached only when the stream took the full count of bytes, so a short write does
    // not replace the old file.
    return std::fwrite(bytes.data(), 1, bytes.size(), file.GetStream()) == bytes.size() && file.Commit();
}
