#include "model/html/TemplateCache.h"

#include "model/html/TemplateFile.h"
#include "model/html/TemplateReader.h"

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
