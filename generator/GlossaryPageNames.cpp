/*
 * Builds one page name per glossary term in a single pass, keeping the counters and the set of
 * names already given out as it goes. A name depends on the terms before it, so callers that must
 * agree need the same list in the same order.
 */
#include "generator/GlossaryPageNames.h"

#include "document/CTovrin1Doc.h"

#include <map>
#include <set>

std::vector<CString> GlossaryPageNames(const std::vector<CString>& terms, const CString& ext)
{
    std::vector<CString> names;
    std::map<std::u16string, int> perStem;
    std::set<std::u16string> taken;
    int shared = 0;
    for (const CString& term : terms) {
        CString trimmed = term;
        trimmed.Trim();
        if (trimmed.IsEmpty()) {
            names.emplace_back();
            continue;
        }
        CString stem;
        bool replaced = false;
        for (int i = 0; i < 3; ++i) {
            const char16_t c = i < term.GetLength() ? term[i] : u'n';
            if (i < term.GetLength() && !CTovrin1Doc::IsAsciiLetter(c)) {
                stem += u'n';
                replaced = true;
            } else {
                stem += c;
            }
        }
        stem.MakeLower();
        // The counter is held by reference, so steps past taken names last for later terms. With
        // ".htm", "C++" takes cnn0000.htm from the shared counter; a later "C", padded to the same
        // stem, finds that taken and gets cnn0001.htm.
        int& counter = replaced ? shared : perStem[stem.str()];
        CString name;
        do {
            name.Format(u"%s%04d%s", stem, counter, ext);
            ++counter;
        } while (!taken.insert(name.str()).second);
        names.push_back(name);
    }
    return names;
}
