// Resource ids of the picture controls and dialogs: the web-picture
// dialog, the picture file dialog's preview panel, the picture window's
// menu and the picture button's overlays. Only #define lines: the resource
// compiler reads this file too.
#pragma once

// The web-picture dialog.
#define IDD_WEBIMG 24382
#define IDS_WEBIMG_OK 24383
#define IDS_WEBIMG_CANCEL 24384
#define IDC_WEBIMG_NAME_LABEL 24385
#define IDC_WEBIMG_NAME 24386
#define IDC_WEBIMG_FORMAT_LABEL 24387
#define IDC_WEBIMG_PNG 24388
#define IDC_WEBIMG_JPEG 24389
#define IDC_WEBIMG_GROUP 24390
#define IDC_WEBIMG_HEIGHT_LABEL 24391
#define IDC_WEBIMG_HEIGHT 24392
#define IDC_WEBIMG_WIDTH_LABEL 24393
#define IDC_WEBIMG_WIDTH 24394
#define IDC_WEBIMG_PIXELS 24395
#define IDC_WEBIMG_KEEPRATIO 24396
#define IDC_WEBIMG_ALT_LABEL 24397
#define IDC_WEBIMG_ALT 24398
#define IDC_WEBIMG_PREVIEW 24399
#define IDS_WEBIMG_EXISTS 24403
#define IDS_WEBIMG_NONAME 24404
#define IDC_WEBIMG_TRANSPARENT 24417
#define IDC_WEBIMG_COLOR 14848
#define IDC_WEBIMG_COLOR_LABEL 17285

// The picture file dialog's preview panel.
#define IDD_GRPHVW_PANEL 15800
#define IDC_GRPHVW_PREVIEW 1002
#define IDC_GRPHVW_CHECK 16024
#define IDS_GRPHVW_OUTSIDE 16817
#define IDS_GRPHVW_INSIDE 16818

// The picture window: its menu, the paste command and the question before
// an old picture is deleted.
#define IDR_PICTWND_MENU 25390
#define ID_PICTWND_PASTE 25402
#define IDS_DELETE_OLD_PICTURE 15834
#define IDS_PICTURE_NOT_READABLE 26505

// The picture button: the caption of an empty graphics-set slot and the
// overlays.
#define IDS_PICTBTN_NOSLOT 14950
#define IDB_PICTBTN_NONE 284
#define IDB_PICTBTN_PICTURE 285
#define IDB_PICTBTN_AUDIO 287
#define IDB_PICTBTN_BOTH 288
#define IDB_PICTBTN_EMPTY1 16197
#define IDB_PICTBTN_FULL1 16198
#define IDB_PICTBTN_OVER_PICTURE 24406
#define IDB_PICTBTN_OVER_AUDIO 24407
#define IDB_PICTBTN_OVER_MODE1 24408
