// Resource ids of the offer to view the site after a run. Only #define
// lines: the resource compiler reads this file too.
#pragma once

#define IDD_VIEW_NOW 25833
#define IDC_VIEW_NOW_LABEL 14567
#define IDC_VIEW_NOW_SITE 1302
#define IDC_VIEW_NOW_SMALL 1303
#define IDC_VIEW_NOW_CLOSE 7
