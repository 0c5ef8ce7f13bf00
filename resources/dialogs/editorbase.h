// Resource ids of the element-editor base: its formatting tool bar and
// commands, the form tab strip, the close button, the dialog icon and the
// paste-special dialog it shares with the outline. Only #define lines: the
// resource compiler reads this file too.
#pragma once

#include "../menus/commands.h"

// The tool bar (buttons and pictures), its disabled pictures, the icon.
#define IDR_EDIT_BAR 16854
#define IDB_EDIT_BAR_DISABLED 25836
#define IDI_DIALOG 25878

// The form tab strip and its captions; 16858 asks before restoring.
#define IDC_FORM_TABS 16853
#define IDC_FORM_TABS_ALT 203
#define IDS_FORM_RICH 16855
#define IDS_FORM_SOURCE 16856
#define IDS_FORM_RESTORE 16857
#define IDS_FORM_RESTORE_ASK 16858
// Esc in an editor that holds changes: keep them, drop them or stay.
#define IDS_EDITOR_KEEP_ASK 16859

// Formatting and editor commands (cut, copy and paste are the outline's).
#define ID_RICH_FONT 24422
#define ID_RICH_COLOR 24423
#define ID_RICH_BULLETS 24424
#define ID_RICH_BOLD 24425
#define ID_RICH_ITALIC 24426
#define ID_RICH_UNDERLINE 24427
#define ID_RICH_ALIGN_LEFT 24428
#define ID_RICH_ALIGN_CENTER 24429
#define ID_RICH_ALIGN_RIGHT 24430
#define ID_RICH_LARGER 24432
#define ID_RICH_SMALLER 24433
#define ID_RICH_NUMBERS 24434
#define ID_RICH_LETTERS 24435
#define ID_EDITOR_PREVIEW 24436
#define ID_EDITOR_CLOSE_CAPTION 24438
#define ID_EDITOR_SPELL 24439
#define ID_EDITOR_DELETE 24440
#define ID_EDITOR_GLOSSARY 24441
#define ID_EDITOR_PAGE_HEAD 24442
#define ID_EDITOR_CLOSE 24443
#define ID_RICH_SELECT_ALL 24444
#define ID_EDIT_PASTE_SPECIAL 57639
// The same commands under the ids some editors' templates use.
#define ID_EDITOR_DELETE_ALT 204
#define ID_EDITOR_PAGE_HEAD_ALT 206
#define ID_EDITOR_CLOSE_ALT 207

// The paste-special dialog: the formats the clipboard offers, by their
// descriptions (the standard ones and "HTML Format").
#define IDD_PASTE_SPECIAL 25837
#define IDC_PASTE_SPECIAL_LABEL 25841
#define IDC_PASTE_SPECIAL_LIST 25842
#define IDC_PASTE_SPECIAL_NOTE 25843
#define IDS_FORMAT_ENHMETAFILE 61582
#define IDS_FORMAT_DIBV5 61583
#define IDS_FORMAT_BITMAP 61584
#define IDS_FORMAT_RTF 61590
#define IDS_FORMAT_TEXT 61591
#define IDS_FORMAT_HTML 1403
