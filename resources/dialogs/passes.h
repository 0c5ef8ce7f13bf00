// Resource ids of the range dialogs of the whole-course passes, the text
// export dialog and the project encoding dialog. Only #define lines: the
// resource compiler reads this file too.
#pragma once

#define IDD_COURSE_RANGE 275
#define IDD_ITEM_RANGE 276
#define IDD_TEXT_EXPORT 277
#define IDD_ENCODING 25114

#define IDC_RANGE_ALL 1175
#define IDC_RANGE_SETTINGS 1176
#define IDC_RANGE_CONTENT 1177
#define IDC_RANGE_LOGOS 1179
#define IDC_RANGE_LAYOUT 1180
#define IDC_RANGE_COURSE 1181
#define IDC_RANGE_TESTS 1182
#define IDC_RANGE_CSS 17115
#define IDC_RANGE_USERS 1184
#define IDC_RANGE_ALL_SETTINGS 1185
#define IDC_RANGE_FAQ 1186
#define IDC_RANGE_GLOSS 1187
#define IDC_RANGE_CONTACTS 1188

#define IDC_ITEM_THIS 1189
#define IDC_ITEM_ON 1190

#define IDC_EXPORT_ALL 1197
#define IDC_EXPORT_CONTENT 1198
#define IDC_EXPORT_CHOSEN 1199
#define IDC_EXPORT_FAQ 1200
#define IDC_EXPORT_GLOSS 1201
#define IDC_EXPORT_CONTACTS 1202

#define IDC_ENCODING_ANSI 23918
#define IDC_ENCODING_UTF8 23919
#define IDC_ENCODING_UNICODE 23920
