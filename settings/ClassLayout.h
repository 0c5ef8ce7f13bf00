#pragma once
// The course layout options without a window: the course head's bar sizes,
// frame layout, glossary width, frame borders and frameless choices as the
// dialog shows them, and the rules by which OK stores them back.

#include "platform/core/CString.h"

class cClassHead;

struct ClassLayoutForm {
    CString width;          // the side width's magnitude
    int negative = 0;       // 1: the minus radio (a side width below -1)
    CString servHeight;
    int frame = 0;          // the frame radio, 0 to 8
    CString glossWidth;     // the side width's magnitude when the glossary follows it
    int noLowerNav = 0;
    CString options[3];     // the frame borders
    int frameless = 0;
    int choiceA = 0;        // the frameless choices, 0 while the layout has frames
    int choiceB = 0;

    static ClassLayoutForm Read(const cClassHead& head);
    // Into the course head. A box holding no number keeps the head's value;
    // a glossary width equal in size to the side width is stored as -1.
    void Store(cClassHead& head) const;
};

// The first layout picture's distance from the framed set: 0 with frames,
// else 11 for choice A and 22 for choice B.
int LayoutPictureOffset(int frameless, int choiceA, int choiceB);
