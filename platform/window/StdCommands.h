#pragma once
// The standard command ids of the frames, documents and the application,
// and the string ids of the frames' own prompts. Defined as macros with the
// same text as the resource scripts' header, so both may be included.

#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_CLOSE 57602
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 57604
#define ID_FILE_MRU_FILE1 57616
#define ID_FILE_MRU_LAST 57631
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_WINDOW_SPLIT 57653
#define ID_INDICATOR_CAPS 59137
#define ID_INDICATOR_NUM 59138
#define ID_INDICATOR_SCRL 59139
#define ID_SEPARATOR 0

// The idle prompt of the status bar.
#define AFX_IDS_IDLEMESSAGE 57345
// "Save changes to %1?" asked before a changed document closes.
#define AFX_IDP_ASK_TO_SAVE 61442
// The default name of a document that has none yet.
#define AFX_IDS_UNTITLED 61440
// The save dialog's title, and the name of its filter of every file.
#define AFX_IDS_SAVEFILE 61441
#define AFX_IDS_ALLFILTER 61446
// System command prompts: 0xEF00 + (command - 0xF000) / 16.
#define AFX_IDS_SCFIRST 0xEF00
