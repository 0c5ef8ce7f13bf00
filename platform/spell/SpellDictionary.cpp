/*
 * Finds Hunspell dictionaries in a folder, loads them on demand and checks words against them.
 * ForLanguage turns a language code into a dictionary name and hands out the one shared object for
 * it, which lives until the process ends. Knows and Suggest convert the word from wide text
 * through UTF-8 into the dictionary's own encoding before asking Hunspell, and suggestions take
 * the same way back. Languages and the fallback in ForLanguage rest on the same sorted folder
 * listing.
 */
#include "platform/spell/SpellDictionary.h"

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

#include <hunspell/hunspell.hxx>
#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace {

// Converts between UTF-8 and a dictionary's own encoding; a dictionary in
// UTF-8 needs no conversion.
class DictionaryText {
public:
    explicit DictionaryText(const std::string& encoding)
    {
        std::string upper = encoding;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        if (upper.empty() || upper == "UTF-8" || upper == "UTF8")
            return;
        m_toDictionary = iconv_open(encoding.c_str(), "UTF-8");
        m_fromDictionary = iconv_open("UTF-8", encoding.c_str());
    }
    ~DictionaryText()
    {
        if (m_toDictionary != kNone)
            iconv_close(m_toDictionary);
        if (m_fromDictionary != kNone)
            iconv_close(m_fromDictionary);
    }
    // The object owns its two iconv descriptors; a copy would close them a second time.
    DictionaryText(const DictionaryText&) = delete;
    DictionaryText& operator=(const DictionaryText&) = delete;

    // false when the word has a character the dictionary cannot hold.
    bool ToDictionary(const CString& word, std::string& out) const
    {
        // When the conversion fails, out still holds the UTF-8 form, so callers must not use it
        // after a false result.
        out = WideToMultiByte(CP_UTF8, word.str());
        return m_toDictionary == kNone || Convert(m_toDictionary, out);
    }
    // An empty string stands for text that could not be converted; Suggest leaves such entries
    // out.
    CString FromDictionary(std::string text) const
    {
        if (m_fromDictionary != kNone && !Convert(m_fromDictionary, text))
            return CString();
        return MultiByteToWide(CP_UTF8, text);
    }

private:
    // The value iconv_open itself returns on failure, so the destructor never passes an invalid
    // descriptor to iconv_close.
    static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

    static bool Convert(iconv_t cd, std::string& text)
    {
        // Puts the descriptor back into its initial state. It is reused for each word, and an
        // earlier call may have stopped in the middle of one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // Four bytes for each input byte plus a little spare, cut to the length really used
        // afterwards. The caller's text is replaced only on success.
        std::string out(text.size() * 4 + 8, '\0');
        char* in = text.data();
        std::size_t inLeft = text.size();
        char* put = out.data();
        std::size_t outLeft = out.size();
        if (iconv(cd, &in, &inLeft, &put, &outLeft) == static_cast<std::size_t>(-1))
            return false;
        out.resize(out.size() - outLeft);
        text = std::move(out);
        return true;
    }

    iconv_t m_toDictionary = kNone;
    iconv_t m_fromDictionary = kNone;
};

bool HasDictionary(const std::filesystem::path& folder, const std::string& name)
{
    // The error_code forms make a missing or unreadable folder count as "no dictionary" instead of
    // throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(folder / (name + ".dic"), error) &&
           std::filesystem::is_regular_file(folder / (name + ".aff"), error);
}

// The dictionary names (the file names without ".dic") of the folder that
// have both files, sorted.
std::vector<std::string> DictionaryNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list, and an error on the way ends the scan
    // with the names found so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() == ".dic" && HasDictionary(folder, path.stem().string()))
            names.push_back(path.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

struct SpellDictionary::Engine {
    // The encoding is read from the loaded dictionary, so hunspell must stay declared ahead of
    // text: members are initialised in order of declaration.
    Engine(const std::string& aff, const std::string& dic) : hunspell(aff.c_str(), dic.c_str()),
                                                             text(hunspell.get_dict_encoding()) {}
    mutable Hunspell hunspell;
    DictionaryText text;
};

SpellDictionary::SpellDictionary(const CString& name, std::unique_ptr<Engine> engine)
    : m_name(name), m_engine(std::move(engine)) {}

// Defined here because Engine is complete only in this file, and unique_ptr needs the complete
// type to delete it.
SpellDictionary::~SpellDictionary() = default;

SpellDictionary* SpellDictionary::ForLanguage(const CString& folder, const CString& code)
{
    if (code.GetLength() != 2)
        return nullptr;
    const std::filesystem::path dir = NativePath(folder);
    std::string lower = WideToMultiByte(CP_UTF8, code.str());
    // The unsigned char parameter matters: tolower and toupper are undefined for negative values,
    // which bytes of non-ASCII text could otherwise give.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string upper = lower;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });

    std::string name;
    // English is asked for first because the doubled form would be en_EN. "de" finds de_DE by
    // doubling; "sv" has no sv_SV and takes the first name in sorted order that starts with "sv_",
    // such as sv_SE.
    if (lower == "en" && HasDictionary(dir, "en_US"))
        name = "en_US";
    else if (HasDictionary(dir, lower + "_" + upper))
        name = lower + "_" + upper;
    else
        for (const std::string& candidate : DictionaryNames(dir))
            if (candidate.rfind(lower + "_", 0) == 0) {
                name = candidate;
                break;
            }
    if (name.empty())
        return nullptr;

    // Loading a dictionary takes a noticeable moment: each is loaded once.
    static std::mutex guard;
    // Entries are never removed, so the plain pointers handed out stay valid and callers must not
    // delete them. The key is the full path without extension, which keeps equal names from
    // different folders apart.
    static std::map<std::string, std::unique_ptr<SpellDictionary>> loaded;
    // Held across both lookup and loading, so two threads asking for the same dictionary cannot
    // load it twice.
    const std::lock_guard<std::mutex> lock(guard);
    const std::string key = (dir / name).string();
    auto found = loaded.find(key);
    if (found == loaded.end()) {
        auto engine = std::make_unique<Engine>(key + ".aff", key + ".dic");
        // The constructor is private, so make_unique cannot reach it.
        std::unique_ptr<SpellDictionary> dictionary(
            new SpellDictionary(MultiByteToWide(CP_UTF8, name), std::move(engine)));
        found = loaded.emplace(key, std::move(dictionary)).first;
    }
    return found->second.get();
}

std::vector<CString> SpellDictionary::Languages(const CString& folder)
{
    std::vector<CString> codes;
    for (const std::string& name : DictionaryNames(NativePath(folder))) {
        // Skips names with a longer language part, such as "hsb_DE", since ForLanguage accepts
        // two-letter codes only.
        if (name.size() < 2 || (name.size() > 2 && name[2] != '_'))
            continue;
        const CString code = MultiByteToWide(CP_UTF8, name.substr(0, 2));
        // Several regions share one code: en_GB and en_US give a single "en".
        if (std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    }
    return codes;
}

bool SpellDictionary::Knows(const CString& word) const
{
    std::string bytes;
    // A word that the dictionary's encoding cannot express counts as unknown, and Suggest returns
    // nothing for it.
    if (!m_engine->text.ToDictionary(word, bytes))
        return false;
    return m_engine->hunspell.spell(bytes);
}

std::vector<CString> SpellDictionary::Suggest(const CString& word) const
{
    std::vector<CString> out;
    std::string bytes;
    if (!m_engine->text.ToDictionary(word, bytes))
        return out;
    for (const std::string& suggestion : m_engine->hunspell.suggest(bytes)) {
        CString text = m_engine->text.FromDictionary(suggestion);
        if (!text.IsEmpty())
            out.push_back(std::move(text));
    }
    return out;
}
