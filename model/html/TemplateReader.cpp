/*
 * Expands program-folder templates, either straight into a page file (CopyTemplate) or into a
 * string (ReadTemplate). Both hand included templates to ReadInto, which calls itself for deeper
 * ones and carries the chain of paths now being read, so that MayOpen can refuse cycles and
 * excessive depth. CopyTemplate first tries the cache's joined text, which exists only for
 * templates without include lines.
 */
#include "model/html/TemplateReader.h"

#include "model/html/TemplateCache.h"
#include "model/html/TemplateFile.h"
#include "model/text/TextEncoding.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::u16string_view kIncludePrefix = u"#include ";

} // namespace

TemplateReader::TemplateReader(CString progDir) : m_progDir(std::move(progDir)) {}

bool TemplateReader::IncludeName(const CString& line, CString& name)
{
    if (!std::u16string_view(line.str()).starts_with(kIncludePrefix))
        return false;
    // "#include css/roll.js" with its CR LF gives "css/roll.js": nine characters are skipped and
    // the line end is trimmed off.
    name = line.Mid(static_cast<int>(kIncludePrefix.size()));
    name.Trim(u" \t\r\n");
    return true;
}

void TemplateReader::WarnMissing(const CString& path)
{
    CString format;
    format.LoadString(IDS_TEMPLATE_MISSING);
    format = FilterResString(format);
    CString text;
    text.Format(format.GetString(), path);
    AfxMessageBox(text, MB_ICONWARNING);
}

bool TemplateReader::MayOpen(const CString& path, const Chain& chain)
{
    // The chain holds the templates already open, not the one asked for: with ten in it, an
    // eleventh is refused.
    const bool nested = static_cast<int>(chain.size()) >= kMaxIncludeDepth;
    if (nested || std::find(chain.begin(), chain.end(), path) != chain.end()) {
        WarnMissing(path);
        return false;
    }
    return true;
}

void TemplateReader::CopyTemplate(FILE* page, const CString& name) const
{
    const CString path = m_progDir + name;
    if (TemplateCache* cache = TemplateCache::Current()) {
        // Null also stands for a template that cannot be read; the line-by-line path below then
        // tries it again and gives the warning.
        if (const TokenText* text = cache->Joined(path)) {
            text->Write(page);
            return;
        }
    }
    TemplateFile file(path);
    if (!file.IsOpen()) {
        WarnMissing(path);
        return;
    }
    // The outer template starts the chain, so an include that names it is refused.
    Chain chain{path};
    CString line;
    CString include;
    CString included;
    while (file.ReadLine(line)) {
        if (IncludeName(line, include)) {
            ReadInto(m_progDir + include, included, chain);
            WriteTextString(page, included);
        } else {
            WriteTextString(page, line);
        }
    }
}

void TemplateReader::ReadTemplate(const CString& name, CString& out) const
{
    Chain chain;
    ReadInto(m_progDir + name, out, chain);
}

void TemplateReader::ReadInto(const CString& path, CString& out, Chain& chain) const
{
    // Emptied before any return, because callers reuse one string for successive includes and a
    // refused one must not repeat the text of the last.
    out.Empty();
    if (!MayOpen(path, chain))
        return;
    // Templates of tens of kilobytes are assembled line by line: size the
    // text once.
    const std::int64_t size = GetFileLength(path);
    if (size > 0)
        out.str().reserve(static_cast<std::size_t>(size));
    TemplateFile file(path);
    if (!file.IsOpen()) {
        WarnMissing(path);
        return;
    }
    chain.push_back(path);
    CString line;
    CString include;
    CString included;
    bool first = true;
    while (file.ReadLine(line)) {
        if (first) {
            // Only the CR is deleted: "ab" with CR LF has length 4, and the character at index 2
            // goes, leaving "ab" with LF.
            if (std::u16string_view(line.str()).ends_with(u"\r\n"))
                line.Delete(line.GetLength() - 2);
            first = false;
        }
        if (IncludeName(line, include)) {
            ReadInto(m_progDir + include, included, chain);
            out += included;
        } else {
            out += line;
        }
    }
    // Taking the path off again lets the same template be included twice in succession; only one
    // still being read is refused.
    chain.pop_back();
}
