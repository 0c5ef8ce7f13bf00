#include "document/project/cGraphic.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/CssText.h"
#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/ProjectFileName.h"
#include "model/elements/cVersion.h"
#include "document/project/ProjectMessages.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CArchive.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/WholeFileBeneath.h"

#include <algorithm>
#include <cstring>
#include <string>

LXR_IMPLEMENT_SERIAL(cGraphic, cElem, ELEM_SCHEMA)
LXR_IMPLEMENT_SERIAL(cGraphic2, cGraphic, ELEM_SCHEMA)
LXR_IMPLEMENT_SERIAL(cGraphic3, cGraphic, ELEM_SCHEMA)
LXR_IMPLEMENT_SERIAL(cGraphic4, cGraphic, ELEM_SCHEMA)
LXR_IMPLEMENT_SERIAL(cGraCss, cGraphic, ELEM_SCHEMA)

namespace {

constexpr UINT IDS_FILE_LABEL = 14831;
constexpr UINT IDS_ENTRY_NAME_REFUSED = 24750;
constexpr UINT IDS_ENTRY_SIZE_WRONG = 24751;
// Contents are copied through one buffer of this size, never held whole.
constexpr std::size_t kChunk = 100000;

// The bytes the stream still holds after its position.
std::int64_t RemainingBytes(FILE* file)
{
    const long at = std::ftell(file);
    if (at < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file);
    std::fseek(file, at, SEEK_SET);
    return std::max<long>(end - at, 0);
}

// Copies `count` bytes from one stream to the other (or drops them when
// `to` is null), stopping early at the end of `from`. Returns the count copied.
std::int64_t CopyBytes(FILE* from, FILE* to, std::int64_t count)
{
    if (count <= 0)
        return 0;
    // Sized for the copy, not the chunk: a list of many small pictures
    // would otherwise map and clear 100 KB for each.
    std::string buffer(static_cast<std::size_t>(std::min<std::int64_t>(count, kChunk)), '\0');
    std::int64_t copied = 0;
    while (copied < count) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(count - copied, buffer.size()));
        const std::size_t got = std::fread(buffer.data(), 1, want, from);
        if (got == 0)
            break;
        if (to)
            std::fwrite(buffer.data(), 1, got, to);
        copied += static_cast<std::int64_t>(got);
    }
    return copied;
}

using EntryContent = cGraphic::EntryContent;

long EndOfList(FILE* list)
{
    const long at = std::ftell(list);
    std::fseek(list, 0, SEEK_END);
    const long end = std::ftell(list);
    std::fseek(list, at, SEEK_SET);
    return end;
}

// Whether the byte at `at` (the LF after a content) is followed by a record
// header or the end of the list.
bool HeaderFollows(FILE* list, long at, long end)
{
    if (at + 1 >= end)
        return true;
    char next[4] = {};
    std::fseek(list, at + 1, SEEK_SET);
    return std::fread(next, 1, 4, list) == 4 && std::memcmp(next, "*ELE", 4) == 0;
}

// The LF at or after `from` that ends the line before the next record
// header, or -1 when no header follows.
long NextHeaderBreak(FILE* list, long from)
{
    std::fseek(list, from, SEEK_SET);
    static constexpr char kBreak[] = "\n*ELE";
    int matched = 0;
    long at = from;
    for (int c = std::fgetc(list); c != EOF; c = std::fgetc(list), ++at) {
        if (c == kBreak[matched])
            ++matched;
        else
            matched = c == '\n' ? 1 : 0;
        if (matched == 5)
            return at - 4;
    }
    return -1;
}

// Where an entry's content lies in the list. The stated size is trusted
// when the next record's header (or the end of the list) follows the bytes
// it counts; otherwise the content runs to the next header line, since the
// writer puts nothing but one LF between a file's bytes and the next
// record. Only a size that runs past the end of a list without a later
// header leaves the content unknown: the list was cut inside it.
EntryContent FrameContent(FILE* list, std::int64_t stated)
{
    EntryContent content;
    content.start = std::ftell(list);
    const long end = EndOfList(list);
    const std::int64_t remaining = std::max<long>(end - content.start, 0);
    // Headers of a UTF-16 file are not the bytes looked for: there the
    // stated size is all there is.
    const bool wide = iInEncoding >= ENC_UNICODE;
    if (stated >= 0 && stated <= remaining &&
        (wide || HeaderFollows(list, content.start + static_cast<long>(stated), end))) {
        content.length = stated;
    } else if (const long next = NextHeaderBreak(list, content.start); next >= 0) {
        content.length = next - content.start;
        content.sizeWrong = true;
    } else if (stated > remaining) {
        content.cut = true;
    } else {
        // The last entry: its bytes run to the list's final LF.
        char last = 0;
        std::fseek(list, end - 1, SEEK_SET);
        const bool endsWithBreak = remaining > 0 && std::fread(&last, 1, 1, list) == 1 && last == '\n';
        content.length = remaining - (endsWithBreak ? 1 : 0);
        content.sizeWrong = true;
    }
    std::fseek(list, content.start, SEEK_SET);
    return content;
}

// After the content: the LF is stepped over and the next header read.
int NextRecord(FILE* list, const EntryContent& content, CString& line)
{
    std::fseek(list, content.start + static_cast<long>(content.length), SEEK_SET);
    std::fgetc(list);
    return ReadTextLine(list, line);
}

// A text file's content as wide text: its byte-order mark decides UTF-16LE
// or UTF-8, anything else is the ANSI code page.
CString DecodeBytes(const std::string& bytes, TextEncoding encoding)
{
    if (encoding >= ENC_UNICODE)
        return CString(LittleEndianUnits(bytes));
    return MultiByteToWide(encoding == ENC_UTF8 ? CP_UTF8 : CP_ACP, bytes);
}

std::string EncodeText(const CString& text, TextEncoding encoding)
{
    if (encoding >= ENC_UNICODE) {
        std::string bytes;
        bytes.reserve(static_cast<std::size_t>(text.GetLength()) * 2);
        for (char16_t ch : text.str()) {
            bytes.push_back(static_cast<char>(ch & 0xFF));
            bytes.push_back(static_cast<char>(ch >> 8));
        }
        return bytes;
    }
    return WideToMultiByte(encoding == ENC_UTF8 ? CP_UTF8 : CP_ACP, text.str());
}

CString CutAtNul(const CString& text)
{
    const int nul = text.Find(u'\0');
    return nul < 0 ? text : text.Left(nul);
}

} // namespace

cGraphic::cGraphic() : cGraphic(GRAPHIC) {}

cGraphic::cGraphic(int type)
{
    iType = type;
    iSave = 1;
}

cGraphic2::cGraphic2() : cGraphic(GRAPHIC2) {}
cGraphic3::cGraphic3() : cGraphic(GRAPHIC3) {}
cGraphic4::cGraphic4() : cGraphic(GRAPHIC4) {}
cGraCss::cGraCss() : cGraphic(GRACSS) {}

CString cGraphic::Folder() const
{
    return CString();
}

CString cGraphic2::Folder() const
{
    return u"images/";
}

CString cGraphic3::Folder() const
{
    return u"cert/";
}

CString cGraphic4::Folder() const
{
    return u"other/";
}

CString cGraCss::Folder() const
{
    return u"css/";
}

bool cGraphic::MakeFolders(const CString&) const
{
    return true;
}

bool cGraphic4::MakeFolders(const CString& base) const
{
    for (int slash = szName.Find(u'/'); slash > 0; slash = szName.Find(u'/', slash + 1)) {
        if (!CreateFolderBeneath(base, Folder() + szName.Left(slash)))
            return false;
    }
    return true;
}

void cGraphic::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<long long>(iSize) << szName;
    } else {
        long long size = 0;
        ar >> size >> szName;
        iSize = size;
    }
}

void cGraphic::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (out)
        out->Format(u"\n-------------\n%s: %s\n", ResString(IDS_FILE_LABEL), szName);
}

bool cGraphic::WriteList(FILE* list, const CString& base)
{
    if (iSave != 1)
        return true;
    CStdioFile in;
    if (!in.OpenBeneath(base, Folder() + szName, "rb")) {
        // A link or a second name is not the course's own and stays out;
        // a file of its own that cannot be read fails the list.
        const bool foreign = GetLastError() == ERROR_CANT_RESOLVE_FILENAME;
        ReportBeneathProblem(base, Folder() + szName);
        return foreign;
    }
    iSize = RemainingBytes(in.GetStream());
    CString header;
    header.Format(u"*ELE %ld %ld\n%s\n", iType, static_cast<long>(iSize), szName);
    WriteTextString(list, header);
    // A file that cannot be read to its end fails the list rather than go
    // into it cut short.
    if (CopyBytes(in.GetStream(), list, iSize) < iSize || std::ferror(in.GetStream())) {
        ReportFileProblem(base + Folder() + szName);
        return false;
    }
    std::fputc('\n', list);
    return std::ferror(list) == 0;
}

bool cGraphic::ReadHead(FILE* list, CString& line, int& status, EntryContent& content)
{
    long size = -1;
    ScanRecordNumbers(line, u"%ld", &size);
    iSize = size;
    // A header or a name without its line end is where the list was cut.
    const bool cut = !EndsWithLineBreak(line) || (status = ReadTextLine(list, line)) == RECORD_EOF ||
                     (!IsRecordHeader(line) && !EndsWithLineBreak(line));
    if (cut) {
        listCut = true;
        line.Empty();
        status = RECORD_EOF;
        return false;
    }
    // A header followed by another names no file.
    if (IsRecordHeader(line))
        return false;
    szName = WithoutLineEnd(line);
    if (iType == GRAPHIC4)
        szName.Replace(u'\\', u'/');
    content = FrameContent(list, iSize);
    if (content.cut) {
        listCut = true;
        lost = Folder() + szName;
        line.Empty();
        status = RECORD_EOF;
        return false;
    }
    return true;
}

void cGraphic::LeaveOut(UINT message)
{
    lost = Folder() + szName;
    ReportResString(message, 0, lost);
}

bool cGraphic::GoesOnWithout(DWORD error, const CString& base)
{
    const CString relative = Folder() + szName;
    if (error == ERROR_INVALID_NAME || error == ERROR_FILENAME_EXCED_RANGE ||
        (error == ERROR_PATH_NOT_FOUND && IsFolder(base + Folder()))) {
        LeaveOut(IDS_ENTRY_NAME_REFUSED);
        return true;
    }
    SetLastError(error);
    ReportBeneathProblem(base, relative);
    if (error != ERROR_CANT_RESOLVE_FILENAME) {
        unpackFailed = true;
        return false;
    }
    lost = relative;
    return true;
}

bool cGraphic::OpenRestored(AtomicFile& out, const CString& base)
{
    if (!IsSafeProjectFileName(szName)) {
        LeaveOut(IDS_ENTRY_NAME_REFUSED);
        return false;
    }
    if (MakeFolders(base) && OpenWholeBeneath(out, base, Folder() + szName))
        return true;
    GoesOnWithout(GetLastError(), base);
    return false;
}

bool cGraphic::PlaceRestored(AtomicFile& out, const CString& base)
{
    // The working folder is filled again from the list at every open: a
    // restored file need not reach the disk before the course opens.
    if (out.Commit(AtomicFile::Flush::ToSystem))
        return true;
    ReportWriteProblem(base + Folder() + szName, GetLastError());
    unpackFailed = true;
    return false;
}

int cGraphic::ReadText(FILE* list, CString& line, const CString& base, CTovrin1Doc*)
{
    int status = 0;
    EntryContent content;
    if (!ReadHead(list, line, status, content))
        return status;
    if (!szName.IsEmpty()) {
        AtomicFile out;
        if (OpenRestored(out, base)) {
            CopyBytes(list, out.GetStream(), content.length);
            if (!PlaceRestored(out, base))
                return RECORD_EOF;
            if (content.sizeWrong)
                ReportResString(IDS_ENTRY_SIZE_WRONG, 0, Folder() + szName);
        } else if (unpackFailed) {
            return RECORD_EOF;
        }
    }
    return NextRecord(list, content, line);
}

bool cGraCss::WriteList(FILE* list, const CString& base)
{
    if (iSave != 1)
        return true;
    CStdioFile in;
    if (!in.OpenBeneath(base, Folder() + szName, "rb")) {
        ReportBeneathProblem(base, Folder() + szName);
        return true;
    }
    const TextEncoding encoding = DetectBom(in.GetStream());
    std::string bytes(static_cast<std::size_t>(RemainingBytes(in.GetStream())), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in.GetStream()));
    CString text = CutAtNul(DecodeBytes(bytes, encoding));
    text.Replace(u"\r\n", u"\n");

    iSize = static_cast<std::int64_t>(EncodeText(text, iOutEncoding).size());
    CString header;
    header.Format(u"*ELE %ld %ld\n%s\n", iType, static_cast<long>(iSize), szName);
    WriteTextString(list, header);
    WriteTextString(list, text);
    std::fputc('\n', list);
    return std::ferror(list) == 0;
}

int cGraCss::ReadText(FILE* list, CString& line, const CString& base, CTovrin1Doc* doc)
{
    int status = 0;
    EntryContent content;
    if (!ReadHead(list, line, status, content))
        return status;
    AtomicFile out;
    if (szName.IsEmpty() || !OpenRestored(out, base))
        return unpackFailed ? RECORD_EOF : NextRecord(list, content, line);

    std::string bytes(static_cast<std::size_t>(content.length), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), list));
    // The text may carry a byte-order mark of its own, counted in its size.
    TextEncoding encoding = iInEncoding == ENC_UTF8 ? ENC_UTF8 : ENC_ANSI;
    if (bytes.starts_with("\xFF\xFE")) {
        encoding = ENC_UNICODE;
        bytes.erase(0, 2);
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.erase(0, 3);
    }
    CString text = encoding == ENC_UNICODE ? DecodeBytes(bytes, ENC_UNICODE)
                                           : DecodeBytes(bytes.substr(0, bytes.find('\0')), encoding);
    UpgradeCssSelectors(&text);
    const TextEncoding written = iInEncoding == ENC_UTF8 ? ENC_UTF8 : ENC_ANSI;
    const std::string restored = EncodeText(text, written);
    std::fwrite(restored.data(), 1, restored.size(), out.GetStream());

    if (doc) {
        const CString version = doc->p_version ? doc->p_version->text : CString();
        for (const CString& patch : CssPatchFiles(szName, version)) {
            const CString patchPath = doc->szProgDir + u"css/" + patch;
            CStdioFile in;
            if (!in.Open(patchPath, "rb")) {
                ReportFileProblem(patchPath);
                continue;
            }
            const InEncodingScope patchEncoding(DetectBom(in.GetStream()));
            CString patchLine;
            while (ReadTextLine(in.GetStream(), patchLine) != RECORD_EOF) {
                const std::string patchBytes = EncodeText(patchLine, written);
                std::fwrite(patchBytes.data(), 1, patchBytes.size(), out.GetStream());
            }
        }
    }
    if (!PlaceRestored(out, base))
        return RECORD_EOF;
    // Older writers counted a sheet before its line ends became single LFs:
    // a size larger than the sheet is theirs, and the sheet is whole.
    if (content.sizeWrong && iSize < content.length)
        ReportResString(IDS_ENTRY_SIZE_WRONG, 0, Folder() + szName);
    return NextRecord(list, content, line);
}

std::vector<CString> CssPatchFiles(const CString& partName, const CString& version)
{
    float n = 5.3f;
    int o = 0;
    if (!version.IsEmpty()) {
        n = 0.0f;
        ScanFormat(version.GetString(), u"%f", &n);
        const int first = version.Find(u'.');
        const int second = first < 0 ? -1 : version.Find(u'.', first + 1);
        if (second >= 0)
            ScanFormat(version.Mid(second + 1).GetString(), u"%ld", &o);
    }
    const CString prefix = partName.Left(3);
    std::vector<CString> patches;
    auto add = [&](bool when, const char16_t* file) {
        if (when)
            patches.emplace_back(file);
    };
    if (prefix.CompareNoCase(u"nva") == 0) {
        add(n < 6.0f, u"new60a.css");
        add(n < 6.0f || (n == 6.0f && o < 4), u"new603a.css");
        add(n < 6.0f || (n == 6.0f && o < 6), u"new606a.css");
    } else if (prefix.CompareNoCase(u"nvb") == 0) {
        add(n < 6.0f, u"new60b.css");
        add(n < 6.0f || (n == 6.0f && o < 7), u"new607b.css");
    } else if (prefix.CompareNoCase(u"nvd") == 0) {
        add(n <= 5.6f, u"new60d.css");
        add(n < 6.0f || (n == 6.0f && o < 15), u"new61d.css");
        add(n < 8.1f || ((n == 8.1f || n == 8.2f) && o < 5), u"new815d.css");
    } else if (prefix.CompareNoCase(u"nvh") == 0) {
        add(n <= 7.1f, u"new71h.css");
    }
    return patches;
}
