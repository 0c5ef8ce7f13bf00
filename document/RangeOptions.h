#pragma once
// Which parts of the course a whole-course pass covers (the text export,
// the copy, the spelling and find passes). The outline view keeps one set
// between passes; each pass sets what it needs first. All zero at first.

struct RangeOptions {
    // 0 the whole course; 1 only the course-level settings groups below;
    // 2 the chapters with the back-matter parts below.
    int iRangeMode = 0;
    int bRangeLogos = 0;     // logo and title-page media
    int bRangeLayout = 0;    // header, footer, HTML head, fonts, author
    int bRangeCourse = 0;    // course head, graphics set, site texts
    int bRangeTests = 0;     // registration, LMS, test and certificate settings
    int bRangeCss = 0;       // style-sheet settings
    int bRangeUsers = 0;     // student list
    int bRangeFaq = 0;
    int bRangeGloss = 0;
    int bRangeContacts = 0;
    // 1: a pass that starts at a chapter or a page goes on through the
    // following ones; 0: it stays within the starting one.
    int bRangeOn = 0;
};
