// The printable document: its files and their assembly; the preview pass
// that makes one element's page viewable on its own.

#include "document/CTovrin1Doc.h"
#include "generator/HtmlUtilities.h"
#include "generator/PrintBuffers.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "model/elements/cPrintable.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/text/EncodingScope.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <cerrno>
#include <functional>

namespace {

constexpr int kPrintPageKind = 50;
constexpr int kGatheredAnswers = 3;

const char16_t* const kGlossBuffer = u"gloss.tmp";
const char16_t* const kQuestionScript = u"css/testquest.js";
const char16_t* const kHintScript = u"css/test4.js";

// Checks and closes a file the run wrote: ERROR_SUCCESS, or why a write or
// the close failed (a full disk most often).
DWORD CloseChecked(FILE*& file)
{
    const bool written = std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    const int error = errno;
    file = nullptr;
    if (written && closed)
        return ERROR_SUCCESS;
    return error ? ErrorFromErrno(error) : ERROR_WRITE_FAULT;
}

// Closes the page assembled in the run's folder from `page` there (read
// whole: `read`) and puts it in the place of `page` in the site; both go
// from the run's folder either way. 0, or -1 reported.
int PlaceAssembled(CTovrin1Doc& doc, FILE*& assembled, bool read, const CString& page)
{
    const CString buffer = doc.RunBuffer(kPrintPageBuffer);
    const DWORD error = CloseChecked(assembled);
    int result = 0;
    if (error != ERROR_SUCCESS || !read) {
        doc.RunFileFailed(error == ERROR_SUCCESS ? page : CString(kPrintPageBuffer),
                          error == ERROR_SUCCESS ? ERROR_READ_FAULT : error);
        result = -1;
    } else if (!CopyFile(buffer, page, FALSE)) {
        doc.RunFileFailed(page, GetLastError());
        result = -1;
    }
    DeleteFile(buffer);
    if (result == 0 && doc.RunBuffer(page) != page)
        DeleteFile(doc.RunBuffer(page));
    return result;
}

void CloseQuietly(FILE*& file)
{
    if (file)
        std::fclose(file);
    file = nullptr;
}

// Every line of a file the run wrote itself, in the encoding of its mark,
// ending in CR LF as ReadTextLine gives it (the last one perhaps without).
// Never through the template cache: these files change within a run.
// False when the file cannot be opened.
bool ForEachLine(const CString& name, const std::function<void(CString&)>& each)
{
    FILE* file = OpenFile(name, "rb");
    if (!file)
        return false;
    InEncodingScope encoding(DetectBom(file));
    CString line;
    while (ReadTextLine(file, line) >= 0)
        each(line);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

// Every "onclick=", whatever its letter case, made harmless.
void NeutraliseClicks(CString& line)
{
    static constexpr char16_t kHandler[] = u"onclick=";
    static constexpr int kHandlerLength = 8;
    CString lower = line;
    lower.MakeLower();
    CString out;
    int copied = 0;
    for (int at = lower.Find(kHandler); at >= 0; at = lower.Find(kHandler, copied)) {
        out += line.Mid(copied, at - copied) + u"OnNothing=";
        copied = at + kHandlerLength;
    }
    line = out + line.Mid(copied);
}

// The href value of every link tag that names a page of the site becomes
// "#"; the rest of the line, other tags' values included, stays.
void DisableRelativeLinks(CString& line)
{
    CString lower = line;
    lower.MakeLower();
    CString out;
    int copied = 0;
    for (int tag = lower.Find(u"<a "); tag >= 0;) {
        int tagEnd = lower.Find(u'>', tag);
        if (tagEnd < 0)
            tagEnd = lower.GetLength();
        const int href = lower.Find(u"href=", tag);
        if (href >= 0 && href < tagEnd) {
            int valueStart = href + 5;
            int valueEnd = tagEnd;
            const char16_t quote = line[valueStart];
            if (quote == u'"' || quote == u'\'') {
                ++valueStart;
                const int close = line.Find(quote, valueStart);
                if (close >= 0 && close < tagEnd)
                    valueEnd = close;
            } else {
                const int blank = line.Find(u' ', valueStart);
                if (blank >= 0 && blank < tagEnd)
                    valueEnd = blank;
            }
            const CString value = line.Mid(valueStart, valueEnd - valueStart);
            if (!value.IsEmpty() && !IsAbsoluteRef(value)) {
                out += line.Mid(copied, valueStart - copied) + u"#";
                copied = valueEnd;
            }
        }
        tag = lower.Find(u"<a ", tagEnd);
    }
    line = out + line.Mid(copied);
}

} // namespace

FILE* CTovrin1Doc::CreatePrintBuffer(const CString& name)
{
    FILE* file = OpenFile(RunBuffer(name), "wb");
    if (file)
        WriteBom(file, iOutEncoding);
    return file;
}

int CTovrin1Doc::AppendPrintBuffer(FILE*& buffer, const CString& name)
{
    const DWORD error = buffer ? CloseChecked(buffer) : ERROR_SUCCESS;
    FILE* out = gen.fpPrint;
    const bool ok = error == ERROR_SUCCESS && ForEachLine(RunBuffer(name), [out](CString& line) {
        line.TrimRight(u"\r\n");
        WriteTextString(out, line + u"\n");
    });
    DeleteFile(RunBuffer(name));
    if (ok)
        return 0;
    RunFileFailed(name, error == ERROR_SUCCESS ? ERROR_READ_FAULT : error);
    return -1;
}

int CTovrin1Doc::OpenPrintFiles()
{
    // The page is assembled in the run's folder and goes into the site
    // whole, once it is complete.
    const CString document = (iPreview ? u"prvw" : u"print") + gen.szExt;
    gen.fpPrint = OpenRunFile(RunBuffer(document), "wb");
    if (!gen.fpPrint)
        return -1;
    gen.iPageKind = kPrintPageKind;
    // A preview's page writer writes the page's own mark with its first line.
    if (iPreview)
        return 0;
    WriteBom(gen.fpPrint, iOutEncoding);
    const auto openBuffer = [this](FILE*& slot, const char16_t* name) {
        slot = CreatePrintBuffer(name);
        if (slot)
            return true;
        RunFileFailed(name, GetLastError());
        ClosePrintFiles();
        CloseQuietly(gen.fpPrint);
        return false;
    };
    if (p_printable && p_printable->iOptions[kPrintAnswerPlacement] == kGatheredAnswers &&
        !openBuffer(gen.fpPrintAnswers, kPrintPageBuffer))
        return -1;
    if (!openBuffer(gen.fpGloss, kGlossBuffer))
        return -1;
    return 0;
}

int CTovrin1Doc::AssemblePrint()
{
    const CString document = u"print" + gen.szExt;
    if (!gen.fpPrint)
        return -1;
    int result = 0;
    if (gen.fpPrintAnswers && AppendPrintBuffer(gen.fpPrintAnswers, kPrintPageBuffer) < 0)
        result = -1;
    if (gen.fpGloss && AppendPrintBuffer(gen.fpGloss, kGlossBuffer) < 0)
        result = -1;
    WriteTextString(gen.fpPrint, u"</div>\n");
    if (CloseRunFile(gen.fpPrint, document) < 0 || result < 0)
        return -1;

    // The document lies at the site's root: the pictures its pages named
    // one folder up are right beside it.
    FILE* final = CreatePrintBuffer(kPrintPageBuffer);
    if (!final) {
        RunFileFailed(kPrintPageBuffer, GetLastError());
        return -1;
    }
    gen.iPageKind = kPrintPageKind;
    // The one test form of the document stays open after the last test;
    // counting the forms finds it whichever writer opened it.
    int openForms = 0;
    const bool read = ForEachLine(RunBuffer(document), [final, &openForms](CString& line) {
        line.Replace(u"../graphics/", u"graphics/");
        line.Replace(u"../images/", u"images/");
        CString lower = line;
        lower.MakeLower();
        for (int at = lower.Find(u"<form"); at >= 0; at = lower.Find(u"<form", at + 5))
            ++openForms;
        for (int at = lower.Find(u"</form"); at >= 0; at = lower.Find(u"</form", at + 6))
            --openForms;
        WriteTextString(final, line);
    });
    if (gen.iPrintFormOpen > 0 || openForms > 0) {
        WriteTextString(final, u"\n</FORM>\n");
        gen.iPrintFormOpen = 0;
    }
    // The question script stays inside the page it serves.
    TemplateReader(szProgDir).CopyTemplate(final, kQuestionScript);
    // The hint links of every test in the document call the hint script;
    // once at the end, it finds all of them.
    Skeleton().ScriptOpen(final, 1);
    TemplateReader(szProgDir).CopyTemplate(final, kHintScript);
    Skeleton().ScriptClose(final, 1);
    CString closing;
    closing.Format(u"%s\n%s\n", Skeleton().BodyCloseTag(), Skeleton().HtmlCloseTag());
    WriteTextString(final, closing);
    return PlaceAssembled(*this, final, read, document);
}

int CTovrin1Doc::FinishPreview()
{
    const CString page = u"prvw" + gen.szExt;
    if (CloseRunFile(gen.fpPrint, page) < 0)
        return -1;
    const cElem* previewed = posPreview ? static_cast<const cElem*>(lstElem.GetAt(posPreview)) : nullptr;
    // A FAQ's questions lead to their answers on the same page.
    const bool keepLinks = previewed && previewed->GetType() == FAQHEAD;

    FILE* out = CreatePrintBuffer(kPrintPageBuffer);
    if (!out) {
        RunFileFailed(kPrintPageBuffer, GetLastError());
        return -1;
    }
    const bool read = ForEachLine(RunBuffer(page), [&](CString& line) {
        line.Replace(u"../graphics/", u"graphics/");
        line.Replace(u"../images/", u"images/");
        line.Replace(u"../quiz/", u"quiz/");
        NeutraliseClicks(line);
        line.Remove(u'\r');
        CString lower = line;
        lower.MakeLower();
        if (lower.Find(u"graphics/") >= 0 && lower.Find(u"<img ") >= 0) {
            // A preview makes no graphics/ of its own until a picture needs it.
            if (!IsFolder(u"graphics"))
                CreateDirectory(u"graphics");
            CopyImgGraphics(line);
        }
        if (!keepLinks)
            DisableRelativeLinks(line);
        WriteTextString(out, line);
    });
    return PlaceAssembled(*this, out, read, page);
}

void CTovrin1Doc::ClosePrintFiles()
{
    if (!iPrint && !iPreview)
        return;
    CloseQuietly(gen.fpPrintAnswers);
    CloseQuietly(gen.fpGloss);
    DeleteFile(RunBuffer(kPrintPageBuffer));
    DeleteFile(RunBuffer(kGlossBuffer));
}
