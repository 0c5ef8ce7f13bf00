#pragma once
// The program-folder templates that generated pages are assembled from: page
// scripts under css/, LMS files under lms/, the certificate page under cert/.
//
// Templates are named by paths relative to the program folder, with forward
// slashes ("css/roll.js"). A line whose first nine characters are exactly
// "#include " (lower case, one blank) is replaced by the whole content of the
// template named by the rest of the line, trimmed; included templates may
// include others in turn.
//
// A template that cannot be opened is reported with a warning box (string
// 17372 with the template's full path) each time it is met, and contributes
// nothing; the page goes on without it. An include that would reopen a
// template already being read, or nest deeper than kMaxIncludeDepth, is
// refused with the same warning, so a template that includes itself cannot
// loop or exhaust the stack.

#include "platform/core/CString.h"

#include <cstdio>
#include <vector>

class TemplateReader {
public:
    // The warning shown for a template that cannot be read; %s is its path.
    static constexpr UINT IDS_TEMPLATE_MISSING = 17372;

    // The deepest chain of templates open at once: the outer template and
    // the ones it includes, directly or not.
    static constexpr int kMaxIncludeDepth = 10;

    // `progDir` is the program folder with its trailing '/'.
    explicit TemplateReader(CString progDir);

    const CString& ProgDir() const { return m_progDir; }

    // Writes the template, includes expanded, to the open page file with
    // WriteTextString in the current output encoding (line ends as LF).
    void CopyTemplate(FILE* page, const CString& name) const;

    // Empties `out` and fills it with the whole template, includes expanded.
    // Lines keep their CR LF except the first line of each file read, which
    // ends in a bare LF.
    void ReadTemplate(const CString& name, CString& out) const;

    // Whether the line is an include line; if so `name` gets the template it
    // names (relative to the program folder).
    static bool IncludeName(const CString& line, CString& name);

    // The warning for a template that cannot be read, with its full path.
    static void WarnMissing(const CString& path);

private:
    using Chain = std::vector<CString>;
    // Whether `path` may be opened inside the templates of `chain`; warns
    // when it may not.
    static bool MayOpen(const CString& path, const Chain& chain);
    void ReadInto(const CString& path, CString& out, Chain& chain) const;

    CString m_progDir;
};
