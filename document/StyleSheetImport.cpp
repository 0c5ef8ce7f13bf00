#include "document/StyleSheetImport.h"

#include "document/DocMessageIds.h"
#include "document/ProgramFolder.h"
#include "model/elements/CssText.h"
#include "model/elements/cVersion.h"
#include "model/text/EncodingScope.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/PlainFileName.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <cstdio>
#include <deque>

namespace {

constexpr UINT IDS_UNSAFE_PART_NAME = 17379;

// Sheets written before the part layout changed lack rules part a needs.
constexpr VersionNumber kFirstCurrentSheet{6, 0, 4};

VersionNumber SheetVersion(const CString& firstLine)
{
    const int at = firstLine.Find(u"/* *nvlversion");
    if (at < 0)
        return VersionNumber{5, 3, 0};
    CString text = firstLine.Mid(at + 14);
    text.TrimLeft();
    const int blank = text.FindOneOf(u" \t\r\n");
    if (blank >= 0)
        text = text.Left(blank);
    text.TrimRight();
    return VersionNumber::Parse(text);
}

void Tell(UINT id, const CString& path, UINT type = MB_OK)
{
    CString message;
    message.Format(LoadResString(id), path);
    AfxMessageBox(message, type);
}

// Writes a part's text into its whole-file writer and pushes it out of the
// stream's buffer, so that a full disk is met here, before any part of the
// course gives way.
bool WritePart(AtomicFile& file, const CString& path, TextEncoding encoding, const CString& text)
{
    if (!file.Open(path))
        return false;
    FILE* stream = file.GetStream();
    OutEncodingScope scope(encoding);
    WriteBom(stream, encoding);
    return WriteTextString(stream, text) >= 0 && std::fflush(stream) == 0 && std::ferror(stream) == 0;
}

} // namespace

CString ImportNameOf(const CString& path)
{
    return FileNameStem(path);
}

StyleSheetImport ImportStyleSheet(const StylePartFile& parts, const CString& progDir, const CString& sheetPath)
{
    StyleSheetImport result;
    result.name = ImportNameOf(sheetPath);
    const CString folder = parts.CourseFolder();
    if (!IsPlainFileName(result.name) || folder.IsEmpty()) {
        Tell(IDS_UNSAFE_PART_NAME, result.name);
        return result;
    }

    FILE* sheet = OpenFile(sheetPath, "rb");
    if (!sheet) {
        Tell(IDS_CANNOT_WRITE, sheetPath);
        return result;
    }
    const TextEncoding encoding = DetectBom(sheet);
    std::vector<CString> sections;
    VersionNumber version{5, 3, 0};
    {
        InEncodingScope scope(encoding);
        CString line;
        if (ReadTextLine(sheet, line) != -1) {
            version = SheetVersion(line);
            bool open = false;
            while (ReadTextLine(sheet, line) != -1) {
                if (line.Find(u"/* *nv") >= 0) {
                    // Sections after the last category have nowhere to go.
                    open = sections.size() < StylePartFile::kCategories;
                    if (open)
                        sections.emplace_back();
                    continue;
                }
                if (!open)
                    continue;
                UpgradeCssSelectors(&line);
                sections.back() += line;
            }
        }
    }
    std::fclose(sheet);

    if (!sections.empty() && version < kFirstCurrentSheet) {
        const CString templ = ProgramFileToRead(progDir, u"css/new603a.css");
        CString text;
        if (ReadWholeTextFile(templ, text))
            sections[0] += text;
        else
            AfxMessageBox(LoadResString(IDS_CANNOT_WRITE) + u" " + templ, MB_OK | MB_ICONWARNING);
    }

    // Every part is written before one takes its place: a part that cannot
    // be written leaves the course's parts as they were.
    std::deque<AtomicFile> files;
    std::vector<CString> names;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        names.push_back(StylePartFile::VariantFile(StylePartFile::kOrder[i], result.name));
        if (!WritePart(files.emplace_back(), folder + names[i], encoding, sections[i])) {
            Tell(IDS_CANNOT_WRITE, folder + names[i]);
            return result;
        }
    }
    std::vector<CString> placed;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i].Commit()) {
            Tell(IDS_CANNOT_WRITE, folder + names[i]);
            continue;
        }
        placed.push_back(names[i]);
        result.letters.push_back(StylePartFile::kOrder[i]);
    }

    // The course's other parts of a to h give way; i and j stay unless
    // replaced.
    CFileFind finder;
    for (BOOL more = finder.FindFile(folder + u"nv*_*.cs1"); more;) {
        more = finder.FindNextFile();
        const CString file = finder.GetFileName();
        if (finder.IsDirectory() || file.Left(3).CompareNoCase(u"nvi") == 0 || file.Left(3).CompareNoCase(u"nvj") == 0 ||
            std::ranges::find(placed, file) != placed.end())
            continue;
        SetFileAttributes(folder + file, FILE_ATTRIBUTE_NORMAL);
        DeleteFile(folder + file);
    }
    result.done = true;
    return result;
}
