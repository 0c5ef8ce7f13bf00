// Resource ids of the link dialog: its template, controls, questions and
// captions. Only #define lines: the resource compiler reads this file too.
#pragma once

#define IDD_LINKS 200
#define IDS_ASK_DELETE_LINK 2610
#define IDC_LINK_COUNT_LABEL 2700
#define IDC_LINK_COUNT 2701
#define IDC_LINK_SPIN 2702
#define IDC_LINK_URL_HEADING 2703
#define IDC_LINK_TEXT_HEADING 2704
#define IDS_LINK_CAPTION 2705
#define IDC_LINK_DELETE 2706
#define IDC_LINK_SPELL 2707
#define IDS_ASK_DELETE_LINKS 2707
#define IDC_LINK_CLOSE 2708
#define IDC_LINK_NUMBER 2710
#define IDC_LINK_URL 2720
#define IDC_LINK_TEXT 2730
#define IDC_LINK_NEW_WINDOW 1324
#define IDC_LINK_WINDOW_HEADING 1335
