/*
 * Keeps the lines and encoding of templates read through TemplateFile, which itself asks the
 * current cache first. Live caches form a stack: g_current is the innermost and m_outer links to
 * the one before, so they must be destroyed in the reverse order of their making. Load fills an
 * entry on the first request, and Joined builds the token-split text from that entry when it is
 * first wanted.
 */
#include "model/html/TemplateCache.h"

#include "model/html/TemplateFile.h"
#include "model/html/TemplateReader.h"

#include <cstdint>
#include <cstring>

namespace {
TemplateCache* g_current = nullptr;
} // namespace

TemplateCache::TemplateCache() : m_outer(g_current)
{
    g_current = this;
}

TemplateCache::~TemplateCache()
{
    g_current = m_outer;
}

TemplateCache* TemplateCache::Current()
{
    return g_current;
}

std::size_t TemplateCache::PathHash::operator()(const std::u16string& path) const noexcept
{
    constexpr std::size_t kTail = 24;
    // A path of 30 characters is hashed from index 6 on; its full length goes into the seed below.
    const std::size_t from = path.size() > kTail ? path.size() - kTail : 0;
    std::uint64_t hash = 1469598103934665603ULL ^ path.size();
    for (std::size_t i = from; i < path.size(); ++i)
        hash = (hash ^ path[i]) * 1099511628211ULL;
    return static_cast<std::size_t>(hash);
}

bool TemplateCache::PathEqual::operator()(const std::u16string& a, const std::u16string& b) const noexcept
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

const TemplateCache::Entry* TemplateCache::Find(const CString& path)
{
    return Load(path);
}

TemplateCache::Entry* TemplateCache::Load(const CString& path)
{
    if (const auto found = m_entries.find(path.str()); found != m_entries.end())
        return &found->second;
    // Read once from disk, with the cache out of the way.
    g_current = m_outer;
    Entry entry;
    bool opened = false;
    {
        TemplateFile file(path);
        opened = file.IsOpen();
        if (opened) {
            // The TemplateFile constructor has just set iInEncoding from this file, and its
            // destructor puts the old value back, so it is copied while the file is still open.
            entry.encoding = iInEncoding;
            CString line;
            CString include;
            while (file.ReadLine(line)) {
                entry.includes = entry.includes || TemplateReader::IncludeName(line, include);
                entry.lines.push_back(line);
            }
        }
    }
    g_current = this;
    if (!opened)
        return nullptr;
    // An unordered_map does not move its elements when it grows, so the entry pointers handed out
    // stay good while the cache lives.
    return &m_entries.emplace(path.str(), std::move(entry)).first->second;
}

const TokenText* TemplateCache::Joined(const CString& path)
{
    Entry* entry = Load(path);
    if (entry == nullptr || entry->includes)
        return nullptr;
    if (!entry->joined) {
        CString text;
        for (const CString& line : entry->lines)
            text += line;
        entry->joined = std::make_unique<TokenText>(std::move(text));
    }
    return entry->joined.get();
}
