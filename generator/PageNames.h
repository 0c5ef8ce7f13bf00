#pragma once
// The names of the page files of a chapter folder and the links and
// printable anchors built from them.
//
// A chapter folder is named by a three-letter stem and the chapter number
// ("int01"); its pages by a two-digit page number, the folder name, a kind
// letter for activity and test pages, and the page extension
// ("03int01q.htm"). The chapter title page is page 00. The printable
// version puts every page into one file and names its part by the same
// text without the extension ("#03int01q").

#include "platform/core/CString.h"

// Kind letters of activity and test pages; a content page and the chapter
// title page have none (0).
constexpr char16_t kQuizLetter = u'q';
constexpr char16_t kTellMoreLetter = u'a';
constexpr char16_t kTryLetter = u't';
constexpr char16_t kStepLetter = u's';
constexpr char16_t kTestLetter = u'z';
constexpr char16_t kFirstDrillDownLetter = u'd';

// Drill-downs of one page take 'd' to 'y'; the next one would take the test
// page's 'z'.
constexpr int kMaxDrillDowns = kTestLetter - kFirstDrillDownLetter;

// The file name inside the chapter folder: "%02ld%s" (page, folder), the
// letter unless it is 0, then the extension.
CString PageFileName(int page, const CString& folder, const CString& ext, char16_t letter = 0);

// The same file from the site root: folder + "/" + PageFileName.
CString ChapterPagePath(const CString& folder, int page, const CString& ext, char16_t letter = 0);

// The anchor name of a page's part in the printable version: "%02ld%s"
// (page, folder) and the letter unless it is 0. Links to it put '#' first.
CString PrintAnchorName(int page, const CString& folder, char16_t letter = 0);
// The same name appended to `out`, for links put together in one string.
void AppendPrintAnchorName(CString& out, int page, const CString& folder, char16_t letter = 0);

// The letter of a page's drill-down `index` (from 0): 'd' + index. From
// index kMaxDrillDowns on the name is refused and 0 returned; the first
// refused one of a page tells the user which page (its number) and chapter
// lose their later drill-downs.
char16_t DrillDownLetter(int index, int page, int chapter);

// The page a home button or the side-bar logo links to: the start page,
// with "main." made "main2." when the run serves its own tests (server
// testing `sst` 1 or 2 with reporting mode 0 or 3), the only runs that
// write main2.
CString HomeLink(const CString& startPage, int sst, int reportMode);
