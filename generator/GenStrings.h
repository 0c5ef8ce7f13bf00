#pragma once
// The resource strings that more than one of the generator's writers loads,
// by id, and the report of a file a writer cannot write.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

constexpr UINT IDS_VERSION = 127;              // the program's version
constexpr UINT IDS_EXIT = 329;                 // the exit button, text and question
constexpr UINT IDS_LMS_FILE_MISSING = 330;     // an LMS profile file that cannot be opened
constexpr UINT IDS_GLOSSARY = 4187;            // the glossary's button and title
constexpr UINT IDS_BACK_LABEL = 14447;         // the back button
constexpr UINT IDS_NEXT_LABEL = 14448;         // the next button
constexpr UINT IDS_TELLMORE_NAME = 14449;      // the activities' names
constexpr UINT IDS_QUIZ_NAME = 14450;
constexpr UINT IDS_STEP_NAME = 14451;
constexpr UINT IDS_TRYTHIS_NAME = 14456;
constexpr UINT IDS_RESUME = 14458;             // go back to the last page visited
constexpr UINT IDS_CLICK = 14459;
constexpr UINT IDS_COPYRIGHT = 14461;
constexpr UINT IDS_BY = 14462;
constexpr UINT IDS_RIGHTS_RESERVED = 14463;
constexpr UINT IDS_CANNOT_WRITE = 14501;       // a file that cannot be opened, with its name
constexpr UINT IDS_MAP_TITLE = 14576;          // the course map
constexpr UINT IDS_TEST_WITHOUT_NAME = 14688;  // a server test without a test name
constexpr UINT IDS_RTL_LANGUAGE = 16028;       // "1" when the resource language is written right to left
constexpr UINT IDS_DRILL_DOWN = 16199;         // a drill-down's title in lists
constexpr UINT IDS_BRANCH_LEAVES_SESSION = 27143;  // a test's branch out of the LMS frameset

// IDS_CANNOT_WRITE with `name`, in the program's message box.
void ReportCannotWrite(const CString& name);
