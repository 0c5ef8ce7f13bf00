#pragma once
// While a TemplateCache lives, every template opened through TemplateFile is
// read from disk once and served from memory after that: a generation run
// copies the same page scripts into every page it writes. A template that
// cannot be opened is not remembered, so it is looked for (and reported by
// its reader) each time, as without a cache. The program folder does not
// change during a run; a cache lives exactly as long as one.
//
//     TemplateCache templates;   // for the rest of the run

#include "model/text/TextEncoding.h"
#include "platform/core/CString.h"

#include <string>
#include <unordered_map>
#include <vector>

class TemplateCache {
public:
    struct Entry {
        TextEncoding encoding = ENC_ANSI;  // from the file's byte-order mark
        std::vector<CString> lines;         // as TemplateFile::ReadLine gives them
    };

    // Installs the cache; an inner one serves until it goes.
    TemplateCache();
    ~TemplateCache();
    TemplateCache(const TemplateCache&) = delete;
    TemplateCache& operator=(const TemplateCache&) = delete;

    // The cache in force, or null.
    static TemplateCache* Current();

    // The template at `path`, read on first use; null when it cannot be read.
    const Entry* Find(const CString& path);

private:
    std::unordered_map<std::u16string, Entry> m_entries;
    TemplateCache* m_outer;
};
