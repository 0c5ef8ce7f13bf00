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
#include "platform/core/CArchive.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <string>

LXR_IMPLEMENT_SERIAL(cGraphic, cElem, ELEM_SCHEMA)
LXR_IMPLEMENT_SERIAL(cGraphic2, cGraphic, ELEM_SCHEMA)
LXR_IMPLEMENT_SERIAL(cGraphic3, cGraphic, ELEM_SCHEMA)
LXR_IMPLEMENT_SERIAL(cGraphic4, cGraphic, ELEM_SCHEMA)
LXR_IMPLEMENT_SERIAL(cGraCss, cGraphic, ELEM_SCHEMA)

namespace {

constexpr UINT IDS_FILE_LABEL = 14831;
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

// Drops every line up to the next record header.
int SkipToNextRecord(FILE* list, CString& line, int status)
{
    while (!AtRecordEnd(status, line))
        status = ReadTextLine(list, line);
    return status;
}

// Goes on at the first record header at or after `from`: ReadTextLine's
// status and line there, or the end of the list.
int ResumeAtNextHeader(FILE* list, long from, CString& line)
{
    std::fseek(list, from, SEEK_SET);
    int previous = '\n';
    for (long at = from;; ++at) {
        const int c = std::fgetc(list);
        if (c == EOF)
            break;
        if (c == '*' && (previous == '\n' || previous == '\r')) {
            char rest[3] = {};
            if (std::fread(rest, 1, 3, list) == 3 && rest[0] == 'E' && rest[1] == 'L' && rest[2] == 'E') {
                std::fseek(list, at, SEEK_SET);
                return ReadTextLine(list, line);
            }
            std::fseek(list, at + 1, SEEK_SET);
        }
        previous = c;
    }
    line.Empty();
    return RECORD_EOF;
}

// After an entry's content the next record opens, or the list ends. When
// something else follows, the stated size was wrong and the file made from
// it is not the author's: it goes, the entry is reported, and the list goes
// on at the next record header after the entry's start, so that only this
// file is lost.
int EndOfEntry(FILE* list, CString& line, long content, const CString& base, const CString& relative, bool written)
{
    std::fgetc(list);
    const int status = ReadTextLine(list, line);
    if (AtRecordEnd(status, line))
        return status;
    if (written)
        DeleteFileBeneath(base, relative);
    ReportFileProblem(base + relative);
    return ResumeAtNextHeader(list, content, line);
}

// A text file's content as wide text: its byte-order mark decides UTF-16LE
// or UTF-8, anything else is the ANSI code page.
CString DecodeBytes(const std::string& bytes, TextEncoding encoding)
{
    if (encoding >= ENC_UNICODE) {
        std::u16string text(bytes.size() / 2, u'\0');
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                            (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        return CString(std::move(text));
    }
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

// Whether a file of the list could not be restored through a fault of its
// entry alone, so that the rest of the list still opens: a link in the way,
// a name the system refuses, or a name with folders that its record's folder
// (itself there) does not hold. Any other failure (a full disk, a folder
// that refuses writing) leaves the working folder incomplete.
bool EntryRefused(DWORD error, const CString& recordFolder)
{
    return error == ERROR_CANT_RESOLVE_FILENAME || error == ERROR_INVALID_NAME ||
           (error == ERROR_PATH_NOT_FOUND && IsFolder(recordFolder));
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

int cGraphic::ReadText(FILE* list, CString& line, const CString& base, CTovrin1Doc*)
{
    long size = 0;
    ScanRecordNumbers(line, u"%ld", &size);
    iSize = size;
    const int status = ReadTextLine(list, line);
    if (AtRecordEnd(status, line))
        return status;
    szName = WithoutLineEnd(line);
    if (iType == GRAPHIC4)
        szName.Replace(u'\\', u'/');
    const CString relative = Folder() + szName;
    const CString path = base + relative;
    if (iSize < 0 || iSize > RemainingBytes(list)) {
        ReportFileProblem(path);
        return SkipToNextRecord(list, line, ReadTextLine(list, line));
    }
    const long content = std::ftell(list);
    bool written = false;
    if (szName.IsEmpty()) {
        CopyBytes(list, nullptr, iSize);
    } else if (!IsSafeProjectFileName(szName)) {
        ReportFileProblem(path);
        CopyBytes(list, nullptr, iSize);
    } else {
        CStdioFile out;
        if (!MakeFolders(base) || !out.OpenBeneath(base, relative, "wb")) {
            const DWORD error = GetLastError();
            ReportBeneathProblem(base, relative);
            if (!EntryRefused(error, base + Folder())) {
                unpackFailed = true;
                return RECORD_EOF;
            }
            CopyBytes(list, nullptr, iSize);
        } else {
            written = true;
            CopyBytes(list, out.GetStream(), iSize);
            if (!out.Close()) {
                ReportWriteProblem(path, GetLastError());
                unpackFailed = true;
                return RECORD_EOF;
            }
        }
    }
    return EndOfEntry(list, line, content, base, relative, written);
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
    long size = 0;
    ScanRecordNumbers(line, u"%ld", &size);
    iSize = size;
    const int status = ReadTextLine(list, line);
    if (AtRecordEnd(status, line))
        return status;
    szName = WithoutLineEnd(line);
    const CString path = base + Folder() + szName;
    if (iSize < 0 || iSize > RemainingBytes(list)) {
        ReportFileProblem(path);
        return SkipToNextRecord(list, line, ReadTextLine(list, line));
    }
    CStdioFile out;
    const bool usable = !szName.IsEmpty() && IsSafeProjectFileName(szName);
    if (!usable)
        SetLastError(ERROR_INVALID_NAME);
    if (!usable || !out.OpenBeneath(base, Folder() + szName, "wb")) {
        const DWORD error = GetLastError();
        if (!szName.IsEmpty())
            ReportBeneathProblem(base, Folder() + szName);
        if (!EntryRefused(error, base + Folder())) {
            unpackFailed = true;
            return RECORD_EOF;
        }
        const long content = std::ftell(list);
        CopyBytes(list, nullptr, iSize);
        return EndOfEntry(list, line, content, base, Folder() + szName, false);
    }

    // The text may carry a byte-order mark of its own, counted in its size.
    const long noted = std::ftell(list);
    TextEncoding encoding = iInEncoding == ENC_UTF8 ? ENC_UTF8 : ENC_ANSI;
    std::int64_t length = iSize;
    unsigned char mark[3] = {};
    const std::size_t marked = std::fread(mark, 1, 3, list);
    if (marked >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
        encoding = ENC_UNICODE;
        length -= 2;
        std::fseek(list, noted + 2, SEEK_SET);
    } else if (marked == 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
        length -= 3;
    } else {
        std::fseek(list, noted, SEEK_SET);
    }
    std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(length, 0)), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), list));

    // A size larger than the content it frames is found by looking for
    // the next record's header just before where the size points, and the
    // surplus is cut. A header that is not found leaves the list after
    // the stated size.
    const long afterContent = std::ftell(list);
    unsigned char next[3] = {};
    const std::size_t got = std::fread(next, 1, 3, list);
    const bool ended = got < 3 || std::ranges::any_of(next, [](unsigned char b) { return b == 0 || b == 0xFF; });
    long resume = afterContent;
    if (!ended) {
        long at = afterContent;
        while (!((next[0] == '\n' || next[0] == '\r') && next[1] == '*' && next[2] == 'E') && at - 1 > noted + 5) {
            --at;
            std::fseek(list, at, SEEK_SET);
            if (std::fread(next, 1, 3, list) < 3)
                break;
        }
        if ((next[0] == '\n' || next[0] == '\r') && next[1] == '*' && next[2] == 'E') {
            const std::size_t cut = static_cast<std::size_t>(afterContent - at);
            bytes.resize(bytes.size() > cut ? bytes.size() - cut : 0);
            resume = at;
        }
    }
    std::fseek(list, resume, SEEK_SET);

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
    if (!out.Close()) {
        ReportWriteProblem(path, GetLastError());
        unpackFailed = true;
        return RECORD_EOF;
    }
    return EndOfEntry(list, line, noted, base, Folder() + szName, true);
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
