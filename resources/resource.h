// Names of resource ids shared by the scripts and the program. Only
// #define lines: the resource compiler reads this file too.
#pragma once

// The main frame: its icon, menu, accelerators, tool bar and tool bar
// pictures.
#define IDR_MAINFRAME 95
// The menu and accelerators while a course is open (the document type).
#define IDR_COURSE 129
// The outline's context menu: its first submenu.
#define IDR_OUTLINE_MENU 307
// The start-up dialog and the picture the splash window shows.
#define IDD_STARTUP 128
#define IDB_SPLASH 24367

// The About box and the controls whose texts the program sets.
#define IDD_ABOUTBOX 100
#define IDC_ABOUT_COPYRIGHT 15229
#define IDC_ABOUT_DESCRIPTION 15231

// Standard commands.
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_MRU_FILE1 57616
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665

// The course outline's node pictures, in the order of its image list.
#define IDB_OUTLINE_COURSE 424
#define IDB_OUTLINE_CHAPTER 169
#define IDB_OUTLINE_PAGE 168
#define IDB_OUTLINE_WEBLINK 219
#define IDB_OUTLINE_TELLMORE 221
#define IDB_OUTLINE_TRYTHIS 222
#define IDB_OUTLINE_QUIZ 216
#define IDB_OUTLINE_STEPBYSTEP 220
#define IDB_OUTLINE_TEST 218
#define IDB_OUTLINE_DRILLDOWN 16249
#define IDB_OUTLINE_QUESTION 16770
#define IDB_OUTLINE_STEP 16671
#define IDB_OUTLINE_TESTPAGE 170
