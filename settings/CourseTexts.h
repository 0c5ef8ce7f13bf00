#pragma once
// The words the generated site prints, as one long form without its window:
// the rows in the order they are built, where each stands, which element
// text it edits, what the form shows when it opens, what the store, the
// defaults command and the copy make of it. Most texts belong to the site
// texts element, some to the registration element; the copyright years to
// the course head; the page header, footer and extra head text to their
// own elements, made only when there is something to keep.

#include "platform/core/CString.h"
#include "platform/window/Geometry.h"

#include <array>

class CTovrin1Doc;
class CWnd;
class cRegInfo;
class cTxtList;

enum class CourseTextOwner : unsigned char { TxtList, RegInfo, Years, Header, Footer, HtmlHead };
// E24, E30: plain edits of that height; W50: a word-wrapping edit; C24,
// C50: rich editors; Single: a one-line edit.
enum class CourseTextBox : unsigned char { E24, E30, W50, C24, C50, Single };
// L, R, F: left half, right half, full width; the copyright row's three
// fixed places; the three columns of the pages row.
enum class CourseTextPlace : unsigned char { L, R, F, Copyright, Years, By, Col1, Col2, Col3 };

struct CourseTextRow {
    const char16_t* tag;           // "*click"; "years", "header", "footer", "htmlhead"
    UINT label;                    // string of the label; 0: no label
    CourseTextOwner owner;
    CString cTxtList::*txt;        // for TxtList rows
    CString cRegInfo::*reg;        // for RegInfo rows
    int top;                       // the label's top; the editor is 25 pixels lower
    CourseTextPlace place;
    CourseTextBox box;
};

constexpr int kCourseTextRows = 75;
extern const std::array<CourseTextRow, kCourseTextRows> kCourseTextTable;
// Where the layout ends.
constexpr int kCourseTextEnd = 3334;

struct CourseTextGroup {
    UINT caption;
    int top;
    int bottom;
};
constexpr std::size_t kCourseTextGroupCount = 4;
extern const std::array<CourseTextGroup, kCourseTextGroupCount> kCourseTextGroups;

// The spelling pass: a row's tag and the string of its caption (0: none).
struct CourseTextStep {
    const char16_t* tag;
    UINT caption;
};
extern const std::array<CourseTextStep, 70> kCourseTextSpelling;

// The row of a tag; -1 for none.
int CourseTextRowOf(const CString& tag);

// The label's and the editor's rectangles of a row in a form `width` wide.
struct CourseTextRects {
    CRect label;   // empty for the years
    CRect editor;
};
CourseTextRects PlaceCourseText(const CourseTextRow& row, int width);

// Option bits of the site texts element as the form's check boxes show
// them: 1115 bit 0, 1114 bit 2, 998 ticked while bit 1 is clear.
struct CourseTextOptions {
    bool noInstructions = false;  // check box 1172
    bool mainPage = false;        // 1115
    bool titleBlock = false;      // 1114
    bool contentPages = false;    // 998
    bool sideButtonsOff = false;  // 16808, the course head's
};
int TextFlagsOf(const CourseTextOptions& options);
void ShowTextFlags(int flags, CourseTextOptions& options);

struct CourseTextForm {
    std::array<CString, kCourseTextRows> texts;
    CourseTextOptions options;
};

// The form as it opens: the course's texts, or those of elements about to
// be made when it has none.
CourseTextForm ReadCourseTexts(const CTovrin1Doc& doc);
// Every row into its element, the missing site texts and registration
// elements made first; the page header, footer and head only when they
// exist or get something besides blanks and line breaks. Marks the course
// modified.
void StoreCourseTexts(CTovrin1Doc& doc, const CourseTextForm& form);
// The defaults command: the site texts (the option bits kept) and the
// registration element's page and test texts return to their defaults at
// once, the elements made when missing, the course marked modified.
// Returns the form to show: the root, head and body tags at their defaults
// as well, which only a store keeps.
CourseTextForm CourseTextDefaults(CTovrin1Doc& doc);
// The registration and site texts elements before the first chapter, as
// stored, onto the clipboard; the passwords are left out of the copy.
bool CopyCourseTexts(CTovrin1Doc& doc, CWnd* owner);
// The labels of "*remember" and "*loadlast": strings 16811 and 16812 while
// the graphics set gives those pictures its own files.
UINT CourseTextLabel(const CTovrin1Doc& doc, const CourseTextRow& row);
