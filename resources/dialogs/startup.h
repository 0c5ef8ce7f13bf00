// Resource ids of the start-up dialog. Only #define lines: the resource
// compiler reads this file too.
#pragma once

#define IDD_STARTUP_DIALOG 128
#define IDS_STARTUP_CAPTION 16008
#define IDC_STARTUP_OPEN_RECENT 1334
#define IDC_STARTUP_OPEN 1011
#define IDC_STARTUP_NEW 1016
#define IDC_STARTUP_CLOSE 1095
#define IDC_STARTUP_RECENT 1332
#define IDC_STARTUP_RECENT_LABEL 1333
