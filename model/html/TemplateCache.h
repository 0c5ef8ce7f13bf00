#pragma once
// While a TemplateCache lives, every template opened through TemplateFile is
// read from disk once and served from memory after that: a generation run
// copies the same page scripts into every page it writes. A template that
// cannot be opened is not remembered, so it is looked for (and reported by
// its reader) each time, as without a cache. The program folder does not
// change during a run; a cache lives exactly as long as one.
//
//     TemplateCache templates;   // for the rest of the run

#include "model/html/TokenText.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CString.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TemplateCache {
public:
    struct Entry {
        TextEncoding encoding = ENC_ANSI;  // from the file's byte-order mark
        std::vector<CString> lines;         // as TemplateFile::ReadLine gives them
        bool includes = false;              // whether a line is an include line
        // The lines joined, split into text and token slots on first use;
        // never made for a template with an include line.
        std::unique_ptr<TokenText> joined;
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

    // The template at `path` as one text, its lines joined, split into text
    // and token slots once a run; null when it cannot be read or holds an
    // include line (whose template is read, and reported when missing, each
    // time it is met).
    const TokenText* Joined(const CString& path);

private:
    Entry* Load(const CString& path);

    // Template paths share the program folder and differ in their last
    // characters: a lookup hashes the tail and compares the bytes.
    struct PathHash {
        std::size_t operator()(const std::u16string& path) const noexcept;
    };
    struct PathEqual {
        bool operator()(const std::u16string& a, const std::u16string& b) const noexcept;
    };

    std::unordered_map<std::u16string, Entry, PathHash, PathEqual> m_entries;
    TemplateCache* m_outer;
};
