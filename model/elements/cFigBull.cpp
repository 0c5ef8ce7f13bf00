/*
 * Keeps a figure's numbers, texts and name-value rows and moves them between the archive, the
 * project-file record and the page. iKind decides which lines a record has, so WriteText and
 * ReadText must branch alike: the file comes first, then rows for the kinds that have them, then
 * the caption and last the other files. Rows are reached through RowName, RowValue and SetRow,
 * which tolerate rows not held. FigureHtmlWriter produces the HTML.
 */
#include "model/elements/cFigBull.h"

#include "model/elements/ElemRecord.h"
#include "model/elements/ElemType.h"
#include "model/elements/FigureHtmlWriter.h"
#include "model/elements/ProjectFileName.h"
#include "model/elements/TextPassDlg.h"
#include "model/text/TextEncoding.h"
#include "platform/core/CArchive.h"
#include "platform/core/FileSystem.h"

#include <algorithm>

LXR_IMPLEMENT_SERIAL(cFigBull, cElem, ELEM_SCHEMA)

namespace {

constexpr UINT IDS_FIGURE_LABEL = 15850;
constexpr std::u16string_view kOtherFilesTag = u"*OTHERFILES";
// The header's size tokens are read through buffers of these sizes.
constexpr int kHeightBuffer = 200;
constexpr int kWidthBuffer = 192;

bool IsOtherFilesTag(const CString& line)
{
    return line.str().starts_with(kOtherFilesTag);
}

// A figure's texts run to the next record or to its other-files block.
bool AtStop(int status, const CString& line)
{
    return AtRecordEnd(status, line) || IsOtherFilesTag(line);
}

// A text line that begins like the other-files tag is written with a
// leading blank, as ElemRecord does for record headers, so that it does not
// end the figure's text when read back.
CString GuardOtherFiles(const CString& text)
{
    CString out;
    int start = 0;
    while (start < text.GetLength()) {
        // The tag is looked for at line starts only: "a\n*OTHERFILES" becomes "a\n *OTHERFILES",
        // while a tag later in a line stays as it is.
        if (std::u16string_view(text.str()).substr(static_cast<std::size_t>(start)).starts_with(kOtherFilesTag))
            out += u' ';
        int next = text.Find(u'\n', start);
        next = next < 0 ? text.GetLength() : next + 1;
        out += text.Mid(start, next - start);
        start = next;
    }
    return out;
}

// A size token of the header: a text without blanks, "-1" when empty.
CString SizeToken(const CString& size)
{
    // The header is scanned token by token, so a blank inside a size would shift the numbers after
    // it. "50 %" is therefore written as "50%".
    CString token = size;
    token.Remove(u' ');
    token.Remove(u'\t');
    token.Remove(u'\r');
    token.Remove(u'\n');
    return token.IsEmpty() ? CString(u"-1") : token;
}

bool UsesParameterRows(int kind)
{
    return kind == FIG_APPLET || kind == FIG_OBJECT || kind == FIG_VIDEO;
}

} // namespace

int IsNumeric(CString text)
{
    // A sign counts in any position, so "-1" and "1-2" both give 1, while "50%" and "1.5" give 0.
    text.Trim();
    if (text.IsEmpty())
        return 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (!(c >= u'0' && c <= u'9') && c != u'+' && c != u'-')
            return 0;
    }
    return 1;
}

cFigBull::cFigBull()
{
    iType = FIGBULL;
    iSave = 1;
}

CString cFigBull::RowName(int row) const
{
    return row >= 0 && row < static_cast<int>(szRowName.size()) ? szRowName[row] : CString();
}

CString cFigBull::RowValue(int row) const
{
    return row >= 0 && row < static_cast<int>(szRowValue.size()) ? szRowValue[row] : CString();
}

void cFigBull::SetRow(int row, CString name, CString value)
{
    if (row < 0)
        return;
    // Both lists grow together and so keep one length. Setting row 4 of a figure without rows
    // makes five pairs, the first four empty.
    if (row >= static_cast<int>(szRowName.size())) {
        szRowName.resize(row + 1);
        szRowValue.resize(row + 1);
    }
    szRowName[row] = name;
    szRowValue[row] = value;
}

int cFigBull::RowsInUse() const
{
    // With three rows set and an iRows of 25 this gives 20, the minimum of RowSlots; a negative
    // count gives 0.
    return std::clamp(iRows, 0, RowSlots());
}

void cFigBull::CopyAll(const cFigBull* other)
{
    if (!other || other == this)
        return;
    iKind = other->iKind;
    iAlign = other->iAlign;
    szHeight = other->szHeight;
    szWidth = other->szWidth;
    iRows = other->iRows;
    iRowSpan = other->iRowSpan;
    szFile = other->szFile;
    szCaption = other->szCaption;
    szOtherFiles = other->szOtherFiles;
    iLinkInPlace = other->iLinkInPlace;
    for (int row = 0; row < other->RowsInUse(); ++row)
        SetRow(row, other->RowName(row), other->RowValue(row));
}

void cFigBull::Serialize(CArchive& ar)
{
    cElem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << iKind << iAlign << szHeight << szWidth << iRows << iRowSpan << szFile << szCaption;
        // All names come before all values. RowName and RowValue give empty texts for rows not
        // held, so the number of strings stored matches iRows, as the reader expects.
        for (int row = 0; row < iRows; ++row)
            ar << RowName(row);
        for (int row = 0; row < iRows; ++row)
            ar << RowValue(row);
        // The link address has its own place after the rows, so it is kept even when iRows is 0.
        if (iKind == FIG_LINKED)
            ar << RowName(0);
        ar << szOtherFiles << iLinkInPlace;
        return;
    }
    ar >> iKind >> iAlign >> szHeight >> szWidth >> iRows >> iRowSpan >> szFile >> szCaption;
    szRowName.clear();
    szRowValue.clear();
    // The rows grow one by one, so a count larger than the archive holds
    // ends with the archive's own error instead of a huge allocation.
    for (int row = 0; row < iRows; ++row) {
        CString name;
        ar >> name;
        SetRow(row, name, CString());
    }
    for (int row = 0; row < iRows; ++row) {
        CString value;
        ar >> value;
        // SetRow replaces both halves of a pair, so the name read in the first loop has to be
        // passed back in.
        SetRow(row, RowName(row), value);
    }
    if (iKind == FIG_LINKED) {
        CString name;
        ar >> name;
        SetRow(0, name, RowValue(0));
    }
    ar >> szOtherFiles >> iLinkInPlace;
}

void cFigBull::GetPlainText(int, CString* out, CTovrin1Doc*)
{
    if (!out)
        return;
    const CString caption = WithoutLineEnd(szCaption);
    const CString file = WithoutLineEnd(szFile);
    if (!caption.IsEmpty())
        out->Format(u"-----------\n[%s] -> %s\n-------------\n", caption, file);
    else
        out->Format(u"-----------\n %s\n-------------\n", file);
}

void cFigBull::WriteText(FILE* file) const
{
    if (iSave != 1)
        return;
    CString header;
    // The order of the tokens is the one ReadText scans. A figure with default values gets "-1 -1
    // 0 1 0 0 0" after its type code.
    header.Format(u"*ELE %ld %s %s %ld %ld %ld %ld %ld\n", iType, SizeToken(szHeight), SizeToken(szWidth), iKind,
        iAlign, iRows, iRowSpan, iLinkInPlace);
    WriteTextString(file, header);

    // An empty file still takes a line, or the reader would take the first row or the caption as
    // the file.
    if (szFile.IsEmpty())
        WriteTextString(file, u"\n");
    else
        WriteTextBlock(file, GuardOtherFiles(szFile));

    if (UsesParameterRows(iKind)) {
        for (int row = 0; row < iRows; ++row) {
            WriteLineField(file, GuardOtherFiles(RowName(row)));
            WriteLineField(file, GuardOtherFiles(RowValue(row)));
        }
    } else if (iKind == FIG_LINKED) {
        CString name = RowName(0);
        name.Remove(u'\n');
        WriteLineField(file, GuardOtherFiles(name));
    }

    // For raw HTML the reader adds the following lines to szFile, so a caption written here would
    // end up in the HTML.
    if (iKind != FIG_HTML)
        WriteTextBlock(file, GuardOtherFiles(szCaption));

    const CString otherFiles = CString(szOtherFiles).Trim();
    if (!otherFiles.IsEmpty()) {
        WriteTextString(file, CString(kOtherFilesTag) + u"\n");
        WriteLineField(file, otherFiles);
    }
}

// At a stop the status and the line are handed on untouched, so the next step sees the same stop.
// Otherwise one half of the pair is set and the other passed back unchanged.
int cFigBull::ReadRowField(FILE* file, CString& line, int status, int row, bool value)
{
    if (AtStop(status, line))
        return status;
    if (value)
        SetRow(row, RowName(row), WithoutLineEnd(line));
    else
        SetRow(row, WithoutLineEnd(line), RowValue(row));
    return ReadTextLine(file, line);
}

// On entry the line holds the record's header; on return it holds the line that ended the record,
// with its status as the result.
int cFigBull::ReadText(FILE* file, CString& line)
{
    // Cleared first because a header may lack this last token. The scan then starts behind the
    // four characters of "*ELE".
    iLinkInPlace = 0;
    char16_t height[kHeightBuffer] = {};
    char16_t width[kWidthBuffer] = {};
    // The tokens go into arrays, which ScanRecordNumbers cannot take.
    const int scanned = line.GetLength() < 4 ? 0
        : ScanFormat(line.GetString() + 4, u"%*ld %s %s %ld %ld %ld %ld %d", height, width, &iKind, &iAlign,
              &iRows, &iRowSpan, &iLinkInPlace);
    // The skipped type code is not counted, so 1 means that the height was read and 2 that the
    // width was too.
    if (scanned >= 1)
        szHeight = height;
    if (scanned >= 2)
        szWidth = width;

    int status = ReadTextLine(file, line);
    // The caption, raw HTML and other files are built up by appending, so texts from earlier use
    // have to go first.
    szCaption.Empty();
    szFile.Empty();
    szOtherFiles.Empty();
    szRowName.clear();
    szRowValue.clear();

    // At a stop nothing is read, so a record that ends early leaves the text empty and the line
    // for the next step.
    auto takeLine = [&](CString& text) {
        if (AtStop(status, line))
            return;
        text = WithoutLineEnd(line);
        status = ReadTextLine(file, line);
    };
    switch (iKind) {
    case FIG_PICTURE:
    case FIG_ADDRESS:
    case FIG_LINKED:
        takeLine(szFile);
        if (iKind == FIG_LINKED)
            status = ReadRowField(file, line, status, 0, false);
        while (!AtStop(status, line)) {
            CString text = line;
            text.Remove(u'\r');
            szCaption += text;
            status = ReadTextLine(file, line);
        }
        break;
    case FIG_APPLET:
    case FIG_OBJECT:
    case FIG_VIDEO:
        takeLine(szFile);
        for (int row = 0; row < iRows && !AtStop(status, line); ++row) {
            status = ReadRowField(file, line, status, row, false);
            status = ReadRowField(file, line, status, row, true);
        }
        while (!AtStop(status, line)) {
            // Unlike a picture's caption, which keeps its line breaks, these lines are joined
            // without one: "ab" and "cd" give "abcd".
            szCaption += WithoutLineEnd(line);
            status = ReadTextLine(file, line);
        }
        break;
    case FIG_HTML:
        while (!AtStop(status, line)) {
            szFile += line;
            status = ReadTextLine(file, line);
        }
        break;
    default:
        break;
    }
    // A count beyond the rows the file held would only add empty rows.
    if (iRows > RowSlots())
        iRows = RowSlots();

    if (IsOtherFilesTag(line) && status != RECORD_EOF)
        status = ReadTextLine(file, line);
    while (!AtRecordEnd(status, line)) {
        szOtherFiles += line;
        status = ReadTextLine(file, line);
    }
    return status;
}

int cFigBull::TextPass(TextPassDlg* dlg, const CString& prefix)
{
    const CString caption = prefix + ResString(IDS_FIGURE_LABEL);
    if (!RunTextPassStep(dlg, caption, szCaption))
        return TEXTPASS_CANCELLED;
    if (iKind == FIG_HTML && !RunTextPassStep(dlg, caption, szFile))
        return TEXTPASS_CANCELLED;
    return TEXTPASS_DONE;
}

int cFigBull::SpellCheck(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

int cFigBull::EditText(TextPassDlg* dlg, CTovrin1Doc*, CString prefix)
{
    return TextPass(dlg, prefix);
}

void cFigBull::CopyFiles(const CString& tempDir, CString target, const CString* source) const
{
    // An empty target stays the current folder, never the root.
    if (!target.IsEmpty() && target.Right(1) != u"/")
        target += u'/';
    CString sourceDir = source ? *source : tempDir;
    if (source && !sourceDir.IsEmpty() && sourceDir.Right(1) != u"/")
        sourceDir += u'/';
    int start = 0;
    // "a.js|b.js" gives 0 to 4, then 5 to 9, where no bar is found and the length serves as the
    // end; start becomes 10 and the loop ends.
    while (start <= szOtherFiles.GetLength()) {
        int end = szOtherFiles.Find(u'|', start);
        if (end < 0)
            end = szOtherFiles.GetLength();
        CString name = szOtherFiles.Mid(start, end - start);
        // Names read from a record can carry a line end, which would spoil the path.
        name.Trim();
        if (IsSafeProjectFileName(name))
            CopyFile(sourceDir + name, target + name, FALSE);
        start = end + 1;
    }
}

void cFigBull::WriteCenteredHtml(FILE* file, cAudio* sound, const GenContext& ctx, int iSoundNo, int iPathMode)
{
    FigureHtmlWriter(*this, ctx, FigureHtmlWriter::Form::Centered).Write(file, sound, iSoundNo, iPathMode);
}
