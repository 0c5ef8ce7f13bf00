// Resource ids of the page editor's button pictures: the row buttons and
// each page item button without and with its item. Only #define lines: the
// resource compiler reads this file too.
#pragma once

#define IDB_ROW_LEVEL_IN 16885
#define IDB_ROW_LEVEL_OUT 16886
#define IDB_ROW_UP 16887
#define IDB_ROW_DOWN 16888

#define IDB_TELLMORE_OFF 421
#define IDB_TELLMORE_ON 422
#define IDB_TRYTHIS_OFF 150
#define IDB_TRYTHIS_ON 427
#define IDB_STEPBYSTEP_OFF 270
#define IDB_STEPBYSTEP_ON 269
#define IDB_LINK_OFF 266
#define IDB_LINK_ON 265
#define IDB_QUIZ_OFF 268
#define IDB_QUIZ_ON 267
#define IDB_ITSTRUE_OFF 431
#define IDB_ITSTRUE_ON 432
#define IDB_TIP_OFF 430
#define IDB_TIP_ON 271
#define IDB_TEST_OFF 313
#define IDB_TEST_ON 314
