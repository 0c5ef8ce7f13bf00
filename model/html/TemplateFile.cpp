#include "model/html/TemplateFile.h"

#include "model/html/TemplateCache.h"
#include "platform/core/FileSystem.h"

TemplateFile::TemplateFile(const CString& path) : m_savedEncoding(iInEncoding)
{
    if (TemplateCache* cache = TemplateCache::Current()) {
        if (const TemplateCache::Entry* entry = cache->Find(path)) {
            m_cached = &entry->lines;
            m_encoding = entry->encoding;
            iInEncoding = m_encoding;
        }
        return;
    }
    // A folder opens as a stream on this system but is no template: it
    // counts as missing, as it would where folders cannot be opened as files.
    if (!IsFolder(path))
        m_file = OpenFile(path, "rb");
    if (m_file) {
        m_encoding = DetectBom(m_file);
        iInEncoding = m_encoding;
    }
}

TemplateFile::~TemplateFile()
{
    if (m_file || m_cached)
        iInEncoding = m_savedEncoding;
    if (m_file)
        std::fclose(m_file);
}

bool TemplateFile::ReadLine(CString& line)
{
    line.Empty();
    if (m_cached) {
        iInEncoding = m_encoding;
        if (m_next >= m_cached->size())
            return false;
        line = (*m_cached)[m_next++];
        return true;
    }
    if (!m_file)
        return false;
    // Set again for every line: whoever ran between two reads may have
    // changed the process-wide setting.
    iInEncoding = m_encoding;
    ReadTextLine(m_file, line);
    return !line.IsEmpty();
}
