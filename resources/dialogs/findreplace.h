// Resource ids of the find-and-replace dialog. Only #define lines: the
// resource compiler reads this file too.
#pragma once

#define IDD_FIND_REPLACE 16173
#define IDC_FIND_WHAT_LABEL 16183
#define IDC_FIND_REPLACE_LABEL 16184
#define IDC_FIND_WHERE 16185
#define IDC_FIND_REPLACE 16186
#define IDC_FIND_SKIP 16187
#define IDC_FIND_REPLACE_ALL 16188
#define IDC_FIND_WHAT 16189
#define IDC_FIND_TEXT 16190
#define IDC_FIND_IGNORE_CASE 16191
#define IDS_FIND_CAPTION 16192
#define IDC_FIND_UNDO 16193
#define IDC_FIND_REPLACEMENT 16093
#define IDS_FIND_DONE 16196
#define IDS_FIND_STOPPED 26911
// The replace button's caption while the text is edited by hand: the
// spelling dialog's "resume" text, which its string table holds.
#define IDS_FIND_RESUME 16108
