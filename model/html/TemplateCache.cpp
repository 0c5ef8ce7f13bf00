#include "model/html/TemplateCache.h"

#include "model/html/TemplateFile.h"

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
    const std::u16string key = path.GetString();
    if (const auto found = m_entries.find(key); found != m_entries.end())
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
            while (file.ReadLine(line))
                entry.lines.push_back(line);
        }
    }
    g_current = this;
    if (!opened)
        return nullptr;
    return &m_entries.emplace(key, std::move(entry)).first->second;
}
