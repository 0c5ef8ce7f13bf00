// Resource ids of the dialog framework: the painted dialog base, the
// message box, the file dialog templates and the shared controls. Only
// #define lines: the resource compiler reads this file too.
#pragma once

// Pictures.
#define IDB_DIALOG_BACKGROUND 25838
#define IDB_TOOLBAR_BACKGROUND 25880

// The message box.
#define IDD_MSGBOX 25839
#define IDC_MSGBOX_TEXT 25820
#define IDC_MSGBOX_ICON 25822
#define IDS_MSGBOX_YES 6
#define IDS_MSGBOX_NO 7
#define IDS_MSGBOX_OK 1339
#define IDS_MSGBOX_CANCEL 2
#define IDS_APP_TITLE 57344

// The file dialog's extra panels: the old-style and the Explorer-style one.
#define IDD_FILE_OLDSTYLE 15778
#define IDD_FILE_EXPLORER 1340
#define IDC_FILE_PANEL_NOTE 1341

// The caption of the page editor's marked tab.
#define IDS_MARKED_TAB 14512
