/*
 * Finds, reads, compares, restores and writes the style parts of a course. A category letter and a
 * variant name become a path in the course's or the program's "css/" folder, and from there on an
 * empty path means there is nothing to read or write. Readers take the encoding from the file's
 * mark and split header from body at the first empty line, so what ComposeStylePartHeader builds
 * and WriteStylePartFile wraps in comment marks has to respect that line. The text writers go
 * through ReplaceWith, which puts a file in place only after all of it was written. RestoreVariant
 * relies on that: it writes the new copy before it deletes the others.
 */
#include "document/StylePartFile.h"

#include "document/CTovrin1Doc.h"
#include "document/DocMessageIds.h"
#include "document/FileCloser.h"
#include "document/ProgramFolder.h"
#include "model/elements/CssText.h"
#include "model/text/EncodingScope.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/PlainFileName.h"
#include "platform/core/Resources.h"

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_set>

namespace {

constexpr UINT IDS_ASK_DROP_COURSE_PARTS = 17378;

bool IsBlankOrTab(char16_t c)
{
    return c == u' ' || c == u'\t';
}

void TrimLeadingBlanks(CString& text)
{
    int n = 0;
    while (n < text.GetLength() && IsBlankOrTab(text[n]))
        ++n;
    if (n > 0)
        text = text.Mid(n);
}

// The ASCII letters and digits of a file, in order.
std::string LettersAndDigits(const CString& path)
{
    std::string out;
    FILE* file = OpenFile(path, "rb");
    if (!file)
        return out;
    FileCloser closer{file};
    char buffer[8192];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        for (std::size_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
                out += c;
        }
    return out;
}

// The course copies of a category, by file name.
std::vector<CString> CourseCopiesOf(const CString& folder, char16_t letter)
{
    std::vector<CString> names;
    if (folder.IsEmpty())
        return names;
    CString pattern;
    pattern.Format(u"%snv%c_*.cs1", folder, letter);
    CFileFind finder;
    for (BOOL more = finder.FindFile(pattern); more;) {
        // FindNextFile loads the entry that the calls below it ask about, and its result only
        // tells whether another one follows. The last file is therefore still handled in the pass
        // that sets `more` to false.
        more = finder.FindNextFile();
        if (!finder.IsDirectory() && !finder.IsDots())
            names.push_back(finder.GetFileName());
    }
    return names;
}

// The part file takes the target's place whole, read-only or not, or not
// at all.
bool ReplaceWith(const CString& path, const std::function<bool(FILE*)>& write)
{
    AtomicFile file;
    if (!file.Open(path))
        return false;
    // Commit is reached only when the writer returned true; after a failed write the target stays
    // as it was.
    return write(file.GetStream()) && file.Commit();
}

void TellCannotWrite(const CString& path)
{
    CString message;
    message.Format(LoadResString(IDS_CANNOT_WRITE), path);
    AfxMessageBox(message, MB_OK);
}

// The program copy at `source`, its selectors upgraded, into `target` in
// the source's encoding; message 14501 when the target cannot be written.
bool CopyUpgraded(const CString& source, const CString& target)
{
    CString text;
    TextEncoding encoding = ENC_ANSI;
    if (!ReadWholeTextFile(source, text, &encoding))
        return false;
    UpgradeCssSelectors(&text);
    // An empty target counts as one that cannot be written and gets the message too. A source that
    // cannot be read fails above without a message.
    if (target.IsEmpty() || !WriteWholeTextFile(target, encoding, text)) {
        TellCannotWrite(target);
        return false;
    }
    return true;
}

} // namespace

// An empty course folder stays empty instead of becoming the relative path "css/", so CourseCopy
// can tell that there is no course folder.
StylePartFile::StylePartFile(CString courseDir, CString progDir)
    : m_course(courseDir.IsEmpty() ? CString() : courseDir + u"css/"), m_program(std::move(progDir))
{
}

// The folders are copied into the object, so one that is kept while the document's folders change
// goes on using the old ones.
StylePartFile StylePartFile::Of(const CTovrin1Doc& doc)
{
    return StylePartFile(doc.szTempDir, doc.szProgDir);
}

CString StylePartFile::VariantFile(char16_t letter, const CString& name)
{
    CString file;
    file.Format(u"nv%c_%s.cs1", letter, name);
    return file;
}

CString StylePartFile::VariantName(const CString& fileName)
{
    // The fixed parts, "nv", the letter and '_' in front and ".cs1" behind, take four characters
    // each. "nva_base.cs1" has 12 characters, so the 4 from position 4 are the name "base". The
    // letter and the ending themselves are not checked.
    if (fileName.GetLength() < 8)
        return CString();
    return fileName.Mid(4, fileName.GetLength() - 8);
}

// Only builds the path: a result that is not empty may still name a file that does not exist, so
// callers test for it.
CString StylePartFile::CourseCopy(char16_t letter, const CString& name) const
{
    if (m_course.IsEmpty() || !IsPlainFileName(name))
        return CString();
    return m_course + VariantFile(letter, name);
}

CString StylePartFile::ProgramCopy(char16_t letter, const CString& name) const
{
    if (m_program.IsEmpty() || !IsPlainFileName(name))
        return CString();
    return ProgramFileToRead(m_program, u"css/" + VariantFile(letter, name));
}

CString StylePartFile::Locate(char16_t letter, const CString& name, bool* fromProgram) const
{
    const CString course = CourseCopy(letter, name);
    const bool inCourse = !course.IsEmpty() && PathExists(course) && !IsFolder(course);
    // Also true when neither folder has the file, so a caller has to look at the returned path
    // before it relies on this flag.
    if (fromProgram)
        *fromProgram = !inCourse;
    if (inCourse)
        return course;
    const CString program = ProgramCopy(letter, name);
    if (!program.IsEmpty() && PathExists(program) && !IsFolder(program))
        return program;
    return CString();
}

// The header is skipped up to the first line that is empty without its line end; a line of blanks
// does not count as empty. A file without such a line has no body, and a part that is not found
// gives an empty text as well.
CString StylePartFile::ReadBody(char16_t letter, const CString& name) const
{
    CString body;
    const CString path = Locate(letter, name);
    FILE* file = path.IsEmpty() ? nullptr : OpenFile(path, "rb");
    if (file) {
        FileCloser closer{file};
        InEncodingScope encoding(DetectBom(file));
        CString line;
        bool inBody = false;
        while (ReadTextLine(file, line) != -1) {
            if (inBody) {
                body += line;
                continue;
            }
            CString bare = line;
            bare.Remove(u'\r');
            bare.Remove(u'\n');
            inBody = bare.IsEmpty();
        }
    }
    UpgradeCssSelectors(&body);
    return body;
}

// The caller has to set the input encoding and keep it set during the call, as ReadHeader does
// with its scope. Reading ends at the empty line before the body, at the next language's label
// once the wanted section was read, or at the end of the file.
StylePartHeader ReadStylePartHeader(FILE* file, const CString& language)
{
    StylePartHeader out;
    CString line;
    bool first = true;
    bool inSection = false;
    while (ReadTextLine(file, line) != -1) {
        CString bare = line;
        bare.Remove(u'\r');
        bare.Remove(u'\n');
        if (bare.IsEmpty())
            break;
        line.Replace(u"/*", u"");
        line.Replace(u"*/", u"");
        TrimLeadingBlanks(line);
        line.Remove(u'\r');
        line.Remove(u'\n');
        // A line that only closed or opened the comment adds nothing to the
        // header text, which is written back as one comment.
        if (!line.IsEmpty())
            out.header += line + u"\r\n";
        if (!line.IsEmpty() && !IsBlankOrTab(line[line.GetLength() - 1]))
            line += u' ';
        if (first) {
            first = false;
            // "*vertical=" is 10 characters long, so the number is read from at + 10, and 11
            // characters are deleted to take one digit along. Deleting it here keeps the flag out
            // of the description and joins the text around it: "*en*vertical=1:Blue" becomes
            // "*en:Blue". The copy already added to out.header keeps its flag.
            const int at = line.Find(u"*vertical=");
            if (at >= 0) {
                long flag = 0;
                if (ScanFormat(line.Mid(at + 10, 3).GetString(), u"%ld", &flag) == 1)
                    out.vertical = static_cast<int>(flag);
                line.Delete(at, 11);
            }
        }
        TrimLeadingBlanks(line);
        // A label is a star, two characters and a colon at the start of a line. With `language`
        // "EN", the line "*en:Blue" opens the section and leaves "Blue " as its first line, with
        // the blank appended above. Lines under another language's label are passed over because
        // inSection is still false.
        if (line.GetLength() >= 4 && line[0] == u'*' && line[3] == u':') {
            if (inSection)
                break;
            if (line.Mid(1, 2).CompareNoCase(language) != 0)
                continue;
            inSection = true;
            line = line.Mid(4);
        }
        if (inSection) {
            TrimLeadingBlanks(line);
            out.description += line + u"\r\n";
        }
    }
    return out;
}

StylePartHeader StylePartFile::ReadHeader(char16_t letter, const CString& name, const CString& language,
                                          bool* differs) const
{
    const CString course = CourseCopy(letter, name);
    const CString program = ProgramCopy(letter, name);
    const bool hasCourse = !course.IsEmpty() && PathExists(course);
    const bool hasProgram = !program.IsEmpty() && PathExists(program);
    // Copies can differ only when both exist; with one or none the answer is false.
    if (differs)
        *differs = hasCourse && hasProgram && StylePartCopiesDiffer(course, program);
    StylePartHeader header;
    const CString path = hasCourse ? course : hasProgram ? program : CString();
    FILE* file = path.IsEmpty() ? nullptr : OpenFile(path, "rb");
    if (!file)
        return header;
    FileCloser closer{file};
    InEncodingScope encoding(DetectBom(file));
    return ReadStylePartHeader(file, language);
}

// Changes in spacing and punctuation do not count: "color:red" and "color: red;" both become
// "colorred". Letters added only at the end do not count either, since "colorred" and
// "colorredbold" are compared over 8 characters.
bool StylePartCopiesDiffer(const CString& first, const CString& second)
{
    const std::string a = LettersAndDigits(first);
    const std::string b = LettersAndDigits(second);
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    return a.compare(0, n, b, 0, n) != 0;
}

std::vector<CString> StylePartFile::ListVariants(char16_t letter, const CString& chosen) const
{
    std::vector<CString> names{chosen};
    // The chosen name comes first even if no file has it, and is entered here so that the search
    // does not list it again. MakeLower changes the string it is called on, hence the temporary
    // copies.
    std::unordered_set<std::u16string> seen{std::u16string(CString(chosen).MakeLower().GetString())};
    // The array holds copies, so replacing the slashes below leaves m_program alone. The user's
    // folder comes first, so a name found in both keeps the user's spelling.
    CString folders[] = {UserProgramFolder(), m_program};
    for (CString& folder : folders) {
        if (folder.IsEmpty())
            continue;
        folder.Replace(u'\\', u'/');
        CString pattern;
        pattern.Format(u"%scss/nv%c_*.cs1", folder, letter);
        CFileFind finder;
        for (BOOL more = finder.FindFile(pattern); more && names.size() < kMaxListed;) {
            more = finder.FindNextFile();
            if (finder.IsDirectory())
                continue;
            const CString name = VariantName(finder.GetFileName());
            if (seen.insert(std::u16string(CString(name).MakeLower().GetString())).second)
                names.push_back(name);
        }
    }
    return names;
}

void StylePartFile::DeleteCourseCopies(char16_t letter, const CString& keep) const
{
    // Without a name to keep, `kept` is empty and every course copy of the category goes.
    const CString kept = keep.IsEmpty() ? CString() : VariantFile(letter, keep);
    for (const CString& file : CourseCopiesOf(m_course, letter)) {
        if (!kept.IsEmpty() && file.Compare(kept) == 0)
            continue;
        // DeleteFile refuses a read-only file, so the attribute is cleared first.
        SetFileAttributes(m_course + file, FILE_ATTRIBUTE_NORMAL);
        DeleteFile(m_course + file);
    }
}

bool StylePartFile::RestoreVariant(char16_t letter, const CString& name, bool all) const
{
    if (m_course.IsEmpty())
        return false;
    const CString target = CourseCopy(letter, name);
    const CString program = ProgramCopy(letter, name);
    const bool hasProgram = !program.IsEmpty() && PathExists(program);
    if (all) {
        // A course copy that is not just a copy of the program's is the
        // author's work: ask before it goes.
        bool atRisk = false;
        // One copy is enough for the question: one the program has no counterpart for, or one
        // whose letters and digits differ from it.
        for (const CString& file : CourseCopiesOf(m_course, letter)) {
            const CString source = ProgramCopy(letter, VariantName(file));
            if (source.IsEmpty() || !PathExists(source) || StylePartCopiesDiffer(m_course + file, source)) {
                atRisk = true;
                break;
            }
        }
        if (atRisk && AfxMessageBox(LoadResString(IDS_ASK_DROP_COURSE_PARTS), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
    } else if (target.IsEmpty() || PathExists(target)) {
        // Without `all` an existing course copy is left untouched, and having nothing to do counts
        // as success.
        return true;
    }
    bool written = true;
    if (hasProgram && !target.IsEmpty()) {
        if (!IsFolder(m_course))
            CreateDirectory(m_course);
        written = CopyUpgraded(program, target);
        if (written)
            SetFileAttributes(target, FILE_ATTRIBUTE_NORMAL);
    }
    // The others go only after the new copy is in place, so a failed write loses none of them.
    // When the program has no such variant nothing was written, and all course copies of the
    // category are deleted.
    if (all && written)
        DeleteCourseCopies(letter, hasProgram ? name : CString());
    return written;
}

bool StylePartFile::SaveAsBase(char16_t letter, const CString& name) const
{
    const CString course = CourseCopy(letter, name);
    const bool fromCourse = !course.IsEmpty() && PathExists(course);
    CString source = fromCourse ? course : CString();
    // Without a course copy, "base" would be copied from the program's base onto itself, so the
    // source stays empty and the call succeeds with nothing done.
    if (!fromCourse && name.CompareNoCase(u"base") != 0) {
        const CString program = ProgramCopy(letter, name);
        if (!program.IsEmpty() && PathExists(program))
            source = program;
    }
    if (source.IsEmpty())
        return true;
    const CString target = ProgramFileToWrite(u"css/" + VariantFile(letter, u"base"));
    if (!fromCourse)
        return CopyUpgraded(source, target);
    if (target.IsEmpty())
        return false;
    // CopyFile fails on a read-only target and hands the source's attributes on to the copy, so
    // they are reset both before and after it.
    if (GetFileAttributes(target) != INVALID_FILE_ATTRIBUTES)
        SetFileAttributes(target, FILE_ATTRIBUTE_NORMAL);
    const bool copied = CopyFile(source, target, FALSE) != FALSE;
    if (copied)
        SetFileAttributes(target, FILE_ATTRIBUTE_NORMAL);
    return copied;
}

CString ComposeStylePartHeader(CString header, CString description, const CString& language, bool categoryB,
                               int vertical)
{
    // An empty line would end the header when it is read back, so runs of line ends shrink to one.
    // The carriage returns go first because "\r\n\r\n" contains no "\n\n", and the loop is needed
    // because one pass turns three line ends into two.
    description.Remove(u'\r');
    while (description.Find(u"\n\n") >= 0)
        description.Replace(u"\n\n", u"\n");
    // The header is written as one comment: a description cannot end it.
    description.Replace(u"/*", u"");
    description.Replace(u"*/", u"");
    const CString label = u"*" + language + u":";
    // Replaces the section from its label up to the next one and keeps the rest. In
    // "*en:Old\r\n*de:Alt" the label is at 0, the next star at 9 and its colon at 12, which is
    // star + 3, so `after` is "*de:Alt". The description "New" then gives "*en:New\r\n*de:Alt".
    // The at + 4 relies on a language of two letters.
    const int at = header.Find(label);
    if (at >= 0) {
        CString after;
        for (int star = header.Find(u'*', at + 4); star >= 0;) {
            const int colon = header.Find(u':', star);
            if (colon < 0)
                break;
            if (colon == star + 3) {
                after = header.Mid(star);
                break;
            }
            star = header.Find(u'*', colon);
        }
        // The next section keeps a line of its own.
        if (!after.IsEmpty() && !description.IsEmpty() && description[description.GetLength() - 1] != u'\n')
            description += u"\r\n";
        header = header.Left(at) + label + description + after;
    } else {
        if (!header.IsEmpty() && header[header.GetLength() - 1] != u'\n')
            header += u"\r\n";
        header += label + description;
    }
    if (categoryB) {
        const int flag = header.Find(u"*vertical=");
        if (flag >= 0 && flag < 50) {
            // Only the opposite value is looked for, so a flag that is already right stays as it
            // is.
            if (vertical == 0)
                header.Replace(u"*vertical=1", u"*vertical=0");
            else
                header.Replace(u"*vertical=0", u"*vertical=1");
        } else {
            CString text;
            text.Format(u"*vertical=%ld", static_cast<long>(vertical));
            header.Insert(header.GetLength() < 3 ? header.GetLength() : 3, text);
        }
    }
    return header;
}

bool WriteStylePartFile(const CString& path, const CString& header, const CString& body)
{
    CString rules = body;
    rules.Remove(u'\r');
    // Two empty lines in a row vanish, so "a\n\n\nb" becomes "a\nb", while a single empty line
    // stays.
    rules.Replace(u"\n\n\n", u"\n");
    return ReplaceWith(path, [&](FILE* file) {
        OutEncodingScope encoding(ENC_UTF8);
        WriteBom(file, ENC_UTF8);
        CString head;
        // The second line end makes the empty line at which the readers end the header and start
        // the body.
        head.Format(u"/* %s */\n\n", header);
        if (WriteTextString(file, head) < 0 || WriteTextString(file, rules) < 0)
            return false;
        if (rules.IsEmpty() || rules[rules.GetLength() - 1] != u'\n')
            return WriteTextString(file, u"\n") >= 0;
        return true;
    });
}

bool WriteWholeTextFile(const CString& path, TextEncoding encoding, const CString& text)
{
    return ReplaceWith(path, [&](FILE* file) {
        OutEncodingScope scope(encoding);
        WriteBom(file, encoding);
        return WriteTextString(file, text) >= 0;
    });
}

bool ReadWholeTextFile(const CString& path, CString& text, TextEncoding* encoding)
{
    // Emptied before the file is opened, so a failed read leaves no old text behind; `encoding` is
    // not touched in that case.
    text.Empty();
    FILE* file = path.IsEmpty() ? nullptr : OpenFile(path, "rb");
    if (!file)
        return false;
    FileCloser closer{file};
    const TextEncoding found = DetectBom(file);
    if (encoding)
        *encoding = found;
    InEncodingScope scope(found);
    CString line;
    while (ReadTextLine(file, line) != -1)
        text += line;
    return true;
}

CString FileNameStem(CString path)
{
    // The folders are cut off before the dot is looked for, so a dot in a folder name does no
    // harm: "a.b/sheet" gives "sheet". Only the last ending goes: "my.blue.css" gives "my.blue".
    path.Replace(u'\\', u'/');
    const int slash = path.ReverseFind(u'/');
    if (slash >= 0)
        path = path.Mid(slash + 1);
    const int dot = path.ReverseFind(u'.');
    if (dot >= 0)
        path = path.Left(dot);
    return path;
}

CString NormaliseSheetName(const CString& name)
{
    // Whatever follows the last dot is taken for an ending, so "blue.htm" becomes "blue.css" and
    // "my.blue" becomes "my.css". An empty name gives just ".css".
    return FileNameStem(name) + u".css";
}
