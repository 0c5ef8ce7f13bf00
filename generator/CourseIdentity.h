#pragma once
// Which course a site belongs to: the identifier its start page declares
// (the Course_ID of its identity script), read back from a folder before a
// run writes into it, so that one course's run does not mix its pages into
// another course's site.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CTovrin1Doc;

// The names of the start page's frames (resource strings), which the frame
// elements carry as their titles.
constexpr UINT IDS_FRAME_HUB = 14755;
constexpr UINT IDS_FRAME_BAR = 14756;
constexpr UINT IDS_FRAME_SIDE = 14757;
constexpr UINT IDS_FRAME_RETURNS = 14758;

// A course head text as plain words: its stored line breaks as blanks, its
// tags removed.
CString HeadPlainText(const CString& text, int escape);

// The title of a page that one of the start page's frames shows (the side
// bar, the menu): the course name, as the start page's title gives it,
// and the frame's name, so that the page says what it is when a screen
// reader or a tab shows it alone. Escaped for the page.
CString FramePageTitle(CTovrin1Doc& doc, UINT frameName);

// The lines of the script that tells the pages' scripts the course's
// identifier and its test server's script address (the side bar's script
// and every page's own script element carry the same).
CString CourseIdScriptLines(const CTovrin1Doc& doc);

// The identifier a start page declares: the registration's course id (made
// a safe file id) when it has one other than the title, else the title.
CString StartPageCourseId(const CString& courseName, const CString& title);
// The same for a course before its run.
CString CourseIdOf(CTovrin1Doc& doc);

// The identifier the start page in `folder` declares, as written there
// (escaped for its script string); empty when the folder holds no start
// page, or one that declares none.
CString FolderCourseId(const CString& folder);

// Before a site is written into `folder`: when the folder holds the site of
// another course, the person is told and asked whether to write into it
// anyway. False to stop (also the answer of a run without a person).
bool ConfirmFolderOfOtherCourse(CTovrin1Doc& doc, const CString& folder);
