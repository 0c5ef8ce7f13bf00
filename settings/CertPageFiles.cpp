/*
 * Builds the certificate page of a course by copying a page and the local files it links into one
 * flat folder, then opens it for editing. CopyPageWithFiles reads the source into memory,
 * optionally empties the target folder, and feeds the lines through a PageScan, which cuts the
 * text into tags and hands linking ones to CopyLinkedFile. One LinkedNames lives as long as the
 * scan, so names stay consistent across the whole page. The new page is committed only after every
 * write succeeded. EnsureCertPage runs this copy when no page exists, and EditCertPage relies on
 * it before starting an editor.
 */
#include "settings/CertPageFiles.h"

#include "document/RelativeReference.h"
#include "model/html/TagAttribute.h"
#include "model/text/EncodingScope.h"
#include "model/text/TextEncoding.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "platform/core/WholeFileBeneath.h"
#include "settings/LowerCase.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr UINT IDS_CANNOT_OPEN = 14501;
constexpr UINT IDS_REPLACE_CERT_PAGE = 16724;
const CString kPageName = u"cert.htm";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Gives a folder in the form the rest of the code can append names to: "C:\a" becomes "C:/a/". An
// empty folder stays empty, since a lone slash would turn a relative path into one from the root.
CString WithSlash(CString folder)
{
    folder.Replace(u'\\', u'/');
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != u'/')
        folder += u'/';
    return folder;
}

void ReportCannotOpen(const CString& path)
{
    CString text;
    text.Format(LoadResString(IDS_CANNOT_OPEN), path);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// The plain files of the folder, not its sub-folders.
void DeleteFolderFiles(const CString& folder)
{
    // Names are gathered first and deleted afterwards, so the search never runs over a folder that
    // is changing.
    std::vector<CString> names;
    CFileFind finder;
    BOOL more = finder.FindFile(folder + u"*");
    while (more) {
        // FindNextFile loads the entry the getters below read, and its result tells whether
        // another follows; the last entry is therefore still handled when it returns FALSE.
        more = finder.FindNextFile();
        if (!finder.IsDots() && !finder.IsDirectory())
            names.push_back(finder.GetFileName());
    }
    for (const CString& name : names)
        DeleteFileBeneath(folder, name);
}

// One attribute is followed per tag. Names must be in upper case, because PageScan::Tag compares
// them with an upper-cased name.
struct LinkingTag {
    const char16_t* name;
    const char16_t* attribute;
};
constexpr LinkingTag kLinkingTags[] = {
    {u"LINK", u"HREF"},  {u"OBJECT", u"DATA"}, {u"BODY", u"BACKGROUND"}, {u"IMG", u"SRC"},
    {u"FRAME", u"SRC"},  {u"IFRAME", u"SRC"},  {u"SCRIPT", u"SRC"},
};

// Copies one page's text, tag by tag; tags that link a file go through
// CopyLinkedFile.
class PageScan {
public:
    PageScan(const CString& sourceFolder, const CString& destFolder) : m_source(sourceFolder), m_dest(destFolder) {}

    // Adds one line; returns the text ready to be written.
    CString Feed(const CString& line)
    {
        CString out;
        // A tag may span lines, so the state lives in members. Fed "a <img" and then " src=x>b",
        // the first call returns "a " and keeps "<img" in m_tag; the second completes the tag,
        // passes it to Tag and returns its result followed by "b".
        m_buffer += line;
        while (!m_buffer.IsEmpty()) {
            if (!m_inTag) {
                const int open = m_buffer.Find(u'<');
                if (open < 0) {
                    out += m_buffer;
                    m_buffer.Empty();
                } else if (open + 1 < m_buffer.GetLength() && m_buffer[open + 1] == u' ') {
                    // A "<" before a space is plain text. It is moved out together with the text
                    // before it, or the next round would find the same character again.
                    out += m_buffer.Left(open + 1);
                    m_buffer = m_buffer.Mid(open + 1);
                } else {
                    out += m_buffer.Left(open);
                    m_buffer = m_buffer.Mid(open);
                    m_inTag = true;
                }
            } else {
                const int close = m_buffer.Find(u'>');
                if (close < 0) {
                    // The tag goes on in a later line, so nothing of it is output yet.
                    m_tag += m_buffer;
                    m_buffer.Empty();
                } else {
                    m_tag += m_buffer.Left(close + 1);
                    m_buffer = m_buffer.Mid(close + 1);
                    out += Tag(m_tag);
                    m_tag.Empty();
                    m_inTag = false;
                }
            }
        }
        return out;
    }

    // What is left at the end of the page, as it stands.
    CString Rest() const { return m_tag + m_buffer; }

private:
    CString Tag(const CString& tag)
    {
        // Starts past the "<" and stops at the first blank: "<img src=x>" gives blank 4 and the
        // name "img". A tag with no blank has no attributes and is returned untouched.
        int blank = 1;
        while (blank < tag.GetLength() && !IsBlank(tag[blank]))
            ++blank;
        if (blank >= tag.GetLength())
            return tag;
        CString name = tag.Mid(1, blank - 1);
        name.MakeUpper();
        for (const LinkingTag& t : kLinkingTags)
            if (name == t.name)
                return CopyLinkedFile(tag, t.attribute, m_source, m_dest, m_names);
        return tag;
    }

    CString m_source;
    CString m_dest;
    LinkedNames m_names;
    CString m_buffer;
    CString m_tag;
    bool m_inTag = false;
};

} // namespace

LinkedNames::LinkedNames()
{
    // Reserves the page's own name, so a linked "sub/Cert.htm" is copied as "Cert_2.htm" and
    // cannot overwrite the page.
    m_taken[Lower(kPageName)] = 1;
}

CString LinkedNames::NameFor(const CString& relative)
{
    // The same path gets the same name again, so repeated links share one copy.
    const auto known = m_byPath.find(relative);
    if (known != m_byPath.end())
        return known->second;
    const CString base = relative.Mid(relative.ReverseFind(u'/') + 1);
    // A dot at position 0 does not start an extension; the number then goes after the whole name.
    const int dot = base.ReverseFind(u'.');
    const CString stem = dot > 0 ? base.Left(dot) : base;
    const CString extension = dot > 0 ? base.Mid(dot) : CString();
    CString name = base;
    // Names are compared in lower case, so copies stay apart on file systems that ignore case:
    // after "a/logo.png", the file "b/Logo.png" becomes "Logo_2.png".
    for (int n = 2; m_taken.count(Lower(name)); ++n)
        name.Format(u"%s_%d%s", stem, n, extension);
    m_taken[Lower(name)] = 1;
    m_byPath[relative] = name;
    return name;
}

CString CopyLinkedFile(const CString& tag, const CString& attribute, const CString& sourceFolder,
                       const CString& destFolder, LinkedNames& names)
{
    const TagAttributeValue span = FindTagAttribute(tag, attribute, UnclosedQuote::NoValue);
    if (span.start < 0)
        return tag;
    CString value = tag.Mid(span.start, span.length);
    value.Remove(u'"');
    value.Remove(u'\'');
    const std::optional<CString> relative = RelativeReference(value);
    if (!relative)
        return tag;
    // The name is claimed before the copy is tried and stays claimed if that fails; a later link
    // to the same file tries again under it.
    const CString name = names.NameFor(*relative);
    if (!CopyFileBeneath(WithSlash(sourceFolder), *relative, WithSlash(destFolder), name))
        return tag;
    return tag.Left(span.start) + name + tag.Mid(span.start + span.length);
}

CopyPageResult CopyPageWithFiles(const CString& source, const CString& destFolder)
{
    const CString dest = WithSlash(destFolder);
    if (!IsFolder(dest))
        CreateDirectory(dest.Left(dest.GetLength() - 1));
    // Only the answer is kept here. The deletion waits until the source has been read, so a source
    // that cannot be opened costs the folder nothing.
    bool clear = false;
    if (PathExists(dest + kPageName)) {
        const int answer = AfxMessageBox(IDS_REPLACE_CERT_PAGE, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return kCopyPageCancelled;
        clear = answer == IDYES;
    }

    CString sourcePath = source;
    sourcePath.Replace(u'\\', u'/');
    // Keeps the final slash, which the comparison with dest below depends on; a source without any
    // slash gives an empty folder.
    const CString sourceFolder = sourcePath.Left(sourcePath.ReverseFind(u'/') + 1);
    // The whole page is read before the target is opened: the source may be
    // the course's own page.
    std::vector<CString> lines;
    TextEncoding encoding = ENC_ANSI;
    {
        FILE* in = OpenFile(sourcePath, "rb");
        if (!in) {
            ReportCannotOpen(sourcePath);
            return kCopyPageFailed;
        }
        // The encoding has to be known before the first line is read, and it is used again for
        // writing.
        encoding = DetectBom(in);
        InEncodingScope reading(encoding);
        CString line;
        while (ReadTextLine(in, line) >= 0)
            lines.push_back(line);
        std::fclose(in);
    }
    // Files beside a page brought in from this very folder are its own.
    if (clear && sourceFolder != dest)
        DeleteFolderFiles(dest);

    // Clears a read-only mark on the old page before it is replaced.
    SetFileAttributesBeneath(dest, kPageName, FILE_ATTRIBUTE_NORMAL);
    // The page takes the old one's place whole: a full disk or a kill
    // leaves the page that was there.
    AtomicFile out;
    if (!OpenWholeBeneath(out, dest, kPageName)) {
        ReportCannotOpen(dest + kPageName);
        return kCopyPageFailed;
    }
    OutEncodingScope writing(encoding);
    WriteBom(out.GetStream(), encoding);
    PageScan scan(sourceFolder, dest);
    bool written = true;
    // The write stands before "&& written", so every line is still scanned and written after a
    // failure, while the flag stays false once it has dropped.
    for (const CString& line : lines)
        written = WriteTextString(out.GetStream(), scan.Feed(line)) >= 0 && written;
    // A tag still open at the end of the page would otherwise be lost.
    written = WriteTextString(out.GetStream(), scan.Rest()) >= 0 && written;
    written = written && out.Commit();
    if (!written) {
        ReportCannotOpen(dest + kPageName);
        return kCopyPageFailed;
    }
    return kCopyPageDone;
}

bool EnsureCertPage(const CString& progDir, const CString& workDir)
{
    if (workDir.IsEmpty())
        return false;
    const CString folder = WithSlash(workDir) + u"cert/";
    // An existing page is left alone, which also means the copy below has no page to ask about.
    if (PathExists(folder + kPageName))
        return true;
    return CopyPageWithFiles(WithSlash(progDir) + u"cert/" + kPageName, folder) == kCopyPageDone;
}

void EditCertPage(const CString& progDir, const CString& workDir)
{
    if (!EnsureCertPage(progDir, workDir))
        return;
    const CString page = WithSlash(workDir) + u"cert/" + kPageName;
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        ProcessLaunch launch;
        // The variable may hold a command with options: "vi -n" gives two arguments, and the page
        // is added after them. Quotes are not interpreted.
        const CString command = CString::FromUtf8(value);
        int start = 0;
        for (CString word = command.Tokenize(u" \t", start); start >= 0; word = command.Tokenize(u" \t", start))
            launch.arguments.push_back(word);
        if (launch.arguments.empty())
            continue;
        launch.arguments.push_back(NotAnOption(page));
        // An editor that does not start leads on to the next variable, and finally to the
        // desktop's application.
        if (StartProcess(launch))
            return;
    }
    OpenWithDesktop(page);
}
