// Resource ids of the small dialogs the editors share: the question about a
// moved or deleted row's attachments, the choice list of a user-list column,
// the find bar of the long settings forms and the page heading. Only
// #define lines: the resource compiler reads this file too.
#pragma once

// What happens to a row's picture and sound; captions are strings 17072
// and 17075 to 17084.
#define IDD_MOVE_ROW 17072
#define IDC_MOVE_ROW_PICTURE_FRAME 17073
#define IDC_MOVE_ROW_SOUND_FRAME 17074
#define IDC_MOVE_ROW_PICTURE1 17075
#define IDC_MOVE_ROW_PICTURE2 17076
#define IDC_MOVE_ROW_PICTURE3 17077
#define IDC_MOVE_ROW_SOUND1 17078
#define IDC_MOVE_ROW_SOUND2 17079
#define IDC_MOVE_ROW_SOUND3 17080
#define IDS_MOVE_ROW_PICTURE_TRAVELS 17081
#define IDS_MOVE_ROW_PICTURE_STAYS 17082
#define IDS_MOVE_ROW_SOUND_TRAVELS 17083
#define IDS_MOVE_ROW_SOUND_STAYS 17084

// The choice list of a user-list column.
#define IDD_CHOICE_LIST 5662
#define IDC_CHOICE_LIST_ON 5663
#define IDC_CHOICE_LIST_LABEL 5665
#define IDC_CHOICE_LIST_TEXT 5666
#define IDS_CHOICE_LIST_OK 1161
#define IDS_CHOICE_LIST_BAR 26141

// The find bar; caption string 1000.
#define IDD_FIND_FIELD 1003
#define IDS_FIND_FIELD_CAPTION 1000
#define IDC_FIND_FIELD_LABEL 1004
#define IDC_FIND_FIELD_TEXT 1005
#define IDC_FIND_FIELD_FIND 1006

// The page heading.
#define IDD_HEAD 16845
#define IDC_HEAD_TEXT_LABEL 16824
#define IDC_HEAD_TEXT2_LABEL 16825
#define IDC_HEAD_TEXT3_LABEL 16844
#define IDC_HEAD_TEXT3 16847
#define IDC_HEAD_TEXT 16848
#define IDC_HEAD_TEXT2 16850
#define IDC_HEAD_NO_TOP_NAV 1306
#define IDS_HEAD_NO_TOP_NAV_TIP 1307
#define IDC_HEAD_OPTION2 1308
#define IDS_HEAD_OPTION2_TIP 1309
#define IDC_HEAD_REMOVE 17097
#define IDS_HEAD_REMOVE_ASK 17098
