/*
 * Hands program-folder templates to page writers, line by line through a callback or as one text.
 * AppendTemplateText asks the run's TemplateCache first and falls back to reading the file when no
 * cache is in force or the cache has no joined text.
 */
#include "generator/TemplateLines.h"

#include "model/html/TemplateCache.h"
#include "model/html/TemplateFile.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"

bool ForEachTemplateLine(const TemplateReader& reader, const CString& name, const std::function<void(CString&)>& each)
{
    TemplateFile file(reader.ProgDir() + name);
    if (!file.IsOpen())
        return false;
    // Both texts are refilled before their next use, so a callback may change what it gets in
    // place.
    CString line;
    CString include;
    CString included;
    while (file.ReadLine(line)) {
        // The included text goes over in one call and is not searched here for further include
        // lines.
        if (TemplateReader::IncludeName(line, include)) {
            reader.ReadTemplate(include, included);
            each(included);
        } else {
            each(line);
        }
    }
    return true;
}

bool AppendTemplateText(const TemplateReader& reader, const CString& name, const TemplateTokens& tokens,
                        std::u16string& out)
{
    if (TemplateCache* cache = TemplateCache::Current()) {
        if (const TokenText* text = cache->Joined(reader.ProgDir() + name)) {
            tokens.AppendTo(*text, out);
            return true;
        }
    }
    return ForEachTemplateLine(reader, name, [&](CString& line) {
        tokens.Apply(line);
        out += line.str();
    });
}

const TokenText* CachedTemplateText(const TemplateReader& reader, const CString& name)
{
    TemplateCache* cache = TemplateCache::Current();
    return cache ? cache->Joined(reader.ProgDir() + name) : nullptr;
}
