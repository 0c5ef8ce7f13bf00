// Resource ids of the progress window of long work. Only #define lines: the
// resource compiler reads this file too.
#pragma once

#define IDD_PROGRESS 16672
#define IDS_PROGRESS_CAPTION 16672
#define IDC_PROGRESS_LABEL 16689
#define IDS_PROGRESS_LABEL 16689
#define IDC_PROGRESS_BAR 24415
#define ID_PROGRESS_STOP 24416
#define IDS_PROGRESS_CANCEL 2
