#pragma once
// The test-chapter marks without a window: the course flag and one flag per
// chapter, read from the course and stored back in one step; and where the
// chapter check boxes of the two per-chapter dialogs sit.

#include "platform/window/Geometry.h"

#include <vector>

class CTovrin1Doc;

struct ChapterTests {
    int iTestCourse = 0;
    std::vector<int> iTestChap;  // per chapter, in chapter order

    // The course head's flag and every chapter head's.
    static ChapterTests Read(CTovrin1Doc& doc);
    // Into the document, the course head and the chapter heads; marks the
    // course modified even when nothing changed.
    void Store(CTovrin1Doc& doc) const;
};

// The rectangle (pixels, client coordinates) of chapter box `index` (from 0)
// in a grid whose first `firstRows` rows hold 10 boxes and whose later
// rows hold 13, starting at (left, top), `stepX` apart and `stepY` between
// rows, each `width` by `height`.
struct ChapterGrid {
    int left;
    int top;
    int stepX;
    int stepY;
    int width;
    int height;
    int firstRows;
    CRect Box(int index) const;
};

// The grids of the test-chapter dialog and the printable-version dialog.
inline constexpr ChapterGrid kTestChapterGrid{15, 105, 40, 25, 35, 20, 3};
inline constexpr ChapterGrid kPrintChapterGrid{20, 410, 45, 30, 50, 25, 2};
