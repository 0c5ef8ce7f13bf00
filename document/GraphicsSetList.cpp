/*
 * Finds the folders of graphics sets and reads and writes the list that belongs to a set. Reading
 * takes the lines in order under the encoding of the file's mark and stops quietly where the text
 * ends, so whatever was not reached keeps its default. Writing builds the whole text first and
 * hands it to WriteAnsiOrUtf8File, which picks the encoding and commits last. Folder lookup and
 * name listing both turn to the user's program folder before the program's own.
 */
#include "document/GraphicsSetList.h"

#include "document/ProgramFolder.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CFileFind.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/PlainFileName.h"

#include <algorithm>

namespace {

constexpr int kNameLines = cGraphSet::kSlotCount;

CString WithDot(const CString& extension)
{
    // An empty extension stays empty instead of becoming a lone dot, since empty means that none
    // is given; "gif" becomes ".gif".
    if (extension.IsEmpty() || extension[0] == u'.')
        return extension;
    return u"." + extension;
}

// The line without its end; `ended` tells whether it had one.
CString Plain(CString line, bool* ended = nullptr)
{
    if (ended)
        *ended = line.Right(1) == u"\n";
    line.Remove(u'\r');
    line.Remove(u'\n');
    return line;
}

void AddSetsOf(const CString& images, std::vector<CString>& names)
{
    CFileFind finder;
    BOOL more = finder.FindFile(images + u"*");
    while (more) {
        more = finder.FindNextFile();
        const CString name = finder.GetFileName();
        if (finder.IsDots() || !finder.IsDirectory() || finder.IsSymbolicLink() || name.Find(u'.') >= 0)
            continue;
        // Names are compared without case against those gathered so far. As the user's folder is
        // scanned first, its spelling is kept when both folders hold the set.
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&name](const CString& other) { return other.CompareNoCase(name) == 0; });
        if (!known)
            names.push_back(name);
    }
}

} // namespace

void ParseSetExtensions(const CString& line, CString& extension, CString& numberedExtension)
{
    CString text = Plain(line);
    // Trimming comes first so that a blank at either end of the line is not taken for the
    // separator.
    text.Trim();
    const int blank = text.Find(u' ');
    if (blank < 0) {
        extension = WithDot(text);
        numberedExtension.Empty();
        return;
    }
    extension = WithDot(text.Left(blank).Trim());
    numberedExtension = WithDot(text.Mid(blank + 1).Trim());
}

bool ReadGraphicsSetList(const CString& path, GraphicsSetList& list)
{
    CStdioFile file;
    if (!file.Open(path, "rb"))
        return false;
    FILE* stream = file.GetStream();
    InEncodingScope encoding(DetectBom(stream));
    // The list is reset only once the file is open, so a failed open leaves the caller's data as
    // it was, while a short file leaves no old values behind.
    list = GraphicsSetList{};
    CString line;
    if (ReadTextLine(stream, line) == -1)
        return true;
    list.description = Plain(line);
    if (ReadTextLine(stream, line) == -1)
        return true;
    ScanFormat(Plain(line).GetString(), u"%x %x", &list.number1, &list.number2);
    if (ReadTextLine(stream, line) == -1)
        return true;
    ParseSetExtensions(line, list.extension, list.numberedExtension);
    for (int slot = 0; slot < kNameLines; ++slot) {
        if (ReadTextLine(stream, line) == -1)
            break;
        bool ended = true;
        CString name = Plain(line, &ended);
        list.names[static_cast<std::size_t>(slot)] = name.Trim();
        if (!ended)
            list.unterminatedSlot = slot;
    }
    return true;
}

bool FitsAnsiCodePage(const CString& text)
{
    const std::u16string_view wide(text.GetString(), static_cast<std::size_t>(text.GetLength()));
    // A character the code page lacks does not survive the round trip, so equality shows that
    // nothing is lost.
    return MultiByteToWide(CP_ACP, WideToMultiByte(CP_ACP, wide)) == text;
}

bool WriteGraphicsSetList(const CString& path, const GraphicsSetList& list)
{
    CString text = list.description + u"\n";
    text.AppendFormat(u"%x %x\n", list.number1, list.number2);
    text.AppendFormat(u"%s %s\n", list.extension, list.numberedExtension);
    for (const CString& name : list.names)
        text += name + u"\n";
    return WriteAnsiOrUtf8File(path, text);
}

bool WriteAnsiOrUtf8File(const CString& path, const CString& text)
{
    AtomicFile out;
    if (!out.Open(path))
        return false;
    const TextEncoding encoding = FitsAnsiCodePage(text) ? ENC_ANSI : ENC_UTF8;
    OutEncodingScope scope(encoding);
    WriteBom(out.GetStream(), encoding);
    // Returning here skips Commit, so a partly written text does not take the target's place.
    if (WriteTextString(out.GetStream(), text) < 0)
        return false;
    return out.Commit();
}

CString GraphicsSetFolder(const CString& progDir, const CString& name)
{
    if (name.IsEmpty())
        return progDir + u"images/";
    // The check comes before the name is joined to a path. The empty name has to be handled above
    // it, as it stands for images/ itself.
    if (!IsPlainFileName(name))
        return CString();
    const CString user = UserProgramFolder();
    if (!user.IsEmpty() && IsFolder(user + u"images/" + name))
        return user + u"images/" + name + u"/";
    if (IsFolder(progDir + u"images/" + name))
        return progDir + u"images/" + name + u"/";
    return CString();
}

std::vector<CString> GraphicsSetNames(const CString& progDir)
{
    std::vector<CString> names;
    const CString user = UserProgramFolder();
    if (!user.IsEmpty())
        AddSetsOf(user + u"images/", names);
    AddSetsOf(progDir + u"images/", names);
    std::stable_sort(names.begin(), names.end(),
                     [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return names;
}

void ForEachSlotByPairs(const std::function<void(int first, int second)>& visit)
{
    for (int slot = 0; slot < cGraphSet::kSlotCount; ++slot) {
        const bool paired = slot < 16 || (slot >= 40 && slot <= 53);
        visit(slot, paired ? slot + 1 : -1);
        // Skips the second slot of a pair: slot 14 is visited as (14, 15) and the loop goes on
        // with 16. Both paired ranges hold an even number of slots, so no pair reaches past its
        // range.
        if (paired)
            ++slot;
    }
}
