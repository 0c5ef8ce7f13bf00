/*
 * Builds page names in AppendPrintAnchorName alone, so a page's file, its path from the site root
 * and its printable anchor agree on number, folder and letter. ChapterFolderName makes the folder
 * text that such names contain, and MakeChapterFolder creates the folder whose name the run state
 * holds for the chapter.
 */
#include "generator/PageNames.h"

#include "document/CTovrin1Doc.h"
#include "document/project/ProjectMessages.h"
#include "model/elements/ReportMode.h"
#include "model/html/AppendPieces.h"
#include "model/text/StripTags.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"

namespace {

constexpr UINT IDS_FOLDER_NOT_MADE = 14820;
constexpr UINT IDS_TOO_MANY_DRILLDOWNS = 23950;

constexpr char16_t kStemFiller = u'n';
constexpr int kStemLength = 3;

} // namespace

CString PageFileName(int page, const CString& folder, const CString& ext, char16_t letter)
{
    CString name = PrintAnchorName(page, folder, letter);
    name += ext;
    return name;
}

CString ChapterPagePath(const CString& folder, int page, const CString& ext, char16_t letter)
{
    return folder + u"/" + PageFileName(page, folder, ext, letter);
}

CString PrintAnchorName(int page, const CString& folder, char16_t letter)
{
    CString name;
    AppendPrintAnchorName(name, page, folder, letter);
    return name;
}

void AppendPrintAnchorName(CString& out, int page, const CString& folder, char16_t letter)
{
    // The page number in two digits at least, as "%02ld" writes it.
    AppendPieces(out, {page >= 0 && page < 10 ? u"0" : u"", static_cast<long long>(page), folder});
    if (letter)
        out += letter;
}

char16_t DrillDownLetter(int index, int page, int chapter)
{
    if (index < 0)
        return 0;
    // 'z' minus 'd' is 22, so index 21 gives 'y' and index 22 is the first one refused.
    if (index < kMaxDrillDowns)
        return static_cast<char16_t>(kFirstDrillDownLetter + index);
    if (index == kMaxDrillDowns)
        ReportResString(IDS_TOO_MANY_DRILLDOWNS, MB_ICONWARNING, page, chapter, kMaxDrillDowns);
    return 0;
}

int CTovrin1Doc::IsAsciiLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ? 1 : 0;
}

// The title "A1 Intro" is cut to "A1 ", becomes "Ann" once the digit and the blank are replaced,
// and gives "ann03" for chapter 3. The number keeps chapters with equal stems apart.
CString CTovrin1Doc::ChapterFolderName(const CString& name, int chapter)
{
    CString plain;
    StripTags(name, &plain, 0);
    CString stem = plain.Left(kStemLength);
    // Padding comes first because the loop below reads all three positions, even for an empty
    // title.
    while (stem.GetLength() < kStemLength)
        stem += kStemFiller;
    for (int i = 0; i < kStemLength; ++i)
        if (!IsAsciiLetter(stem[i]))
            stem.SetAt(i, kStemFiller);
    stem.MakeLower();
    CString folder;
    folder.Format(u"%s%02ld", stem, chapter);
    return folder;
}

void CTovrin1Doc::MakeChapterFolder(int chapter)
{
    if (iPrint)
        return;
    const CString folder = gen.szChapFolder.Get(chapter);
    if (folder.IsEmpty() || CreateDirectory(folder))
        return;
    // Read at once, before a later call can replace the error code.
    const DWORD error = GetLastError();
    // An existing folder is reused: its pages are overwritten.
    if (error == ERROR_ALREADY_EXISTS && IsFolder(folder))
        return;
    if (OutputFolderScope* output = OutputFolderScope::Current())
        output->NoteFailure(folder, error);
    // The insert fails for a folder already in the set, so the user sees one message a folder,
    // while the output scope above is told of every failure.
    if (!gen.unmadeChapterFolders.insert(folder).second)
        return;
    ShowReport(LoadFilteredString(IDS_FOLDER_NOT_MADE) + folder, MB_ICONWARNING);
}

CString HomeLink(const CString& startPage, int sst, int reportMode)
{
    // The dot is part of the match: "main.htm" becomes "main2.htm", and a name such as
    // "mainpage.htm" stays.
    CString home = startPage;
    if (OwnServerInUse(reportMode, sst))
        home.Replace(u"main.", u"main2.");
    return home;
}
