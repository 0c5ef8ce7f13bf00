/*
 * Writes the course's texts to a work file, strips the tags from it into the final text file and
 * hands that to the desktop. ExportCourseText drives the steps: it needs a course head, takes both
 * names from TextExportNames and lets CopyWithoutTags read the finished work file. The byte order
 * mark at the start of the work file decides the encoding of the second step. TextExportRange
 * turns the dialog's choices into range options.
 */
#include "document/TextExport.h"

#include "document/CTovrin1Doc.h"
#include "document/CourseText.h"
#include "model/elements/ElemType.h"
#include "document/FileCloser.h"
#include "document/project/ProjectMessages.h"
#include "document/project/ProjectSideFiles.h"
#include "model/text/EncodingScope.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"

#include <cerrno>

namespace {

constexpr UINT IDS_CANNOT_OPEN_FILE = 14501;

void ReportCannotWrite(const CString& path)
{
    CString message;
    message.Format(LoadResString(IDS_CANNOT_OPEN_FILE).GetString(), path.GetString());
    AfxMessageBox(message);
}

} // namespace

RangeOptions TextExportRange(int choice, int faq, int glossary, int contacts)
{
    RangeOptions range;
    if (choice == 0) {
        range.iRangeMode = 0;
        range.bRangeLogos = range.bRangeLayout = range.bRangeCourse = range.bRangeTests = 1;
        range.bRangeCss = range.bRangeUsers = range.bRangeFaq = range.bRangeGloss = range.bRangeContacts = 1;
    } else if (choice == 1) {
        // The options not set in this branch keep the defaults of RangeOptions.
        range.iRangeMode = 2;
        range.bRangeFaq = range.bRangeGloss = range.bRangeContacts = 1;
    } else {
        range.iRangeMode = 2;
        range.bRangeFaq = faq;
        range.bRangeGloss = glossary;
        range.bRangeContacts = contacts;
    }
    return range;
}

TextExportFiles TextExportNames(const CString& projectPath)
{
    const CString text = ProjectTextExportName(projectPath.IsEmpty() ? CString(u"nvltemp.lxt") : projectPath);
    return {text + u".lxr-work~", text};
}

void CopyWithoutTags(FILE* in, FILE* out)
{
    // Between two lines this holds what is still undecided: nothing, or a "<" that ended the last
    // line read.
    CString pending;
    bool inTag = false;
    CString line;
    for (;;) {
        const int result = ReadTextLine(in, line);
        line.Replace(u"\r\n", u"\n");
        pending += line;
        CString text;
        int at = 0;
        const int length = pending.GetLength();
        while (at < length) {
            if (inTag) {
                const int close = pending.Find(u'>', at);
                if (close < 0) {
                    // The tag goes on in the next line, so the rest is dropped and inTag stays
                    // set.
                    at = length;
                    break;
                }
                at = close + 1;
                inTag = false;
                continue;
            }
            const int open = pending.Find(u'<', at);
            if (open < 0) {
                text += pending.Mid(at);
                at = length;
                break;
            }
            text += pending.Mid(at, open - at);
            // "a < b <i>c</i>" comes out as "a < b c": the "<" before the blank is kept, the other
            // two open tags.
            if (open + 1 < length && pending[open + 1] == u' ') {
                text += u'<';
            } else if (open + 1 >= length && result >= 0) {
                // What follows the "<" comes with the next line.
                at = open;
                break;
            } else {
                // A "<" that is the very last character of the input lands here too and is
                // dropped.
                inTag = true;
            }
            at = open + 1;
        }
        if (!text.IsEmpty())
            WriteTextString(out, text);
        pending = pending.Mid(at);
        // Tested only after the line was used, so that text arriving together with the ending
        // result is not lost.
        if (result < 0)
            break;
    }
}

bool ExportCourseText(CTovrin1Doc& doc, const RangeOptions& range)
{
    POSITION head = nullptr;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos && !head;) {
        const POSITION at = pos;
        if (static_cast<cElem*>(doc.lstElem.GetNext(pos))->GetType() == CLASSHEAD)
            head = at;
    }
    if (!head)
        return false;
    const CStringArray texts = CourseToText(doc, head, range, nullptr);
    const TextExportFiles names = TextExportNames(doc.szProjPath);
    // The work file only carries the text between the two steps: it goes
    // when the export ends, however it ends.
    struct WorkFileRemover {
        // The reference is to a member of names, which is declared earlier and so outlives the
        // remover.
        const CString& path;
        ~WorkFileRemover() { DeleteFile(path); }
    } remover{names.work};
    {
        FileCloser work{OpenFile(names.work, "wb")};
        if (!work.file) {
            ReportWriteProblem(names.work, GetLastError());
            return false;
        }
        WriteBom(work.file, iOutEncoding);
        for (int i = 0; i < texts.GetSize(); ++i)
            WriteTextString(work.file, texts[i]);
        // Buffered text may fail only when it is flushed, and ferror catches a write that failed
        // earlier, so a work file cut short does not reach the second step.
        if (std::fflush(work.file) != 0 || std::ferror(work.file)) {
            ReportWriteProblem(names.work, ErrorFromErrno(errno));
            return false;
        }
    }
    {
        FileCloser work{OpenFile(names.work, "rb")};
        if (!work.file)
            return false;
        // The text a person may have open stays whole until the new one
        // takes its place, also on a full disk.
        AtomicFile text;
        if (!text.Open(names.text)) {
            ReportCannotWrite(names.text);
            return false;
        }
        // Both scopes take the work file's encoding, so the text file gets the same one whatever
        // was set outside.
        const TextEncoding encoding = DetectBom(work.file);
        InEncodingScope in(encoding);
        OutEncodingScope out(encoding);
        WriteBom(text.GetStream(), encoding);
        CopyWithoutTags(work.file, text.GetStream());
        if (!text.Commit()) {
            ReportWriteProblem(names.text, GetLastError());
            return false;
        }
    }
    OpenWithDesktop(names.text);
    return true;
}
