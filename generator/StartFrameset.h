#pragma once
// The frameset of a start page: up to four named frames, "sidebar" (the
// side bar), "hub" (the course pages), "bottom" (the menu bar) and
// "returns" (an invisible frame that receives the test server's replies),
// arranged by the course's layout number.
//
//   layout   side bar   bar          layout   side bar   bar
//   0        left       bottom       5        none       top
//   1        left       none         6        right      bottom
//   2        left       top          7        right      none
//   3        none       bottom       8        right      top
//   4        none       none
//
// A side-bar width of 0 or more puts the side bar's frameset outside (the
// side bar spans the whole height); one below -2 puts the bar's frameset
// outside and the side bar is the magnitude wide. Widths of -1 and -2 count
// as 0, and a layout number outside 0 to 8 acts as 7.

#include "platform/core/CString.h"

struct StartFrameset {
    int layout = 0;
    int sideWidth = 0;
    int barHeight = 0;
    int sideBorder = 0;   // above 0 also turns the side frameset's border on
    int barBorder = 0;    // the same for the bar's frameset
    int noLoadHook = 0;   // 1: the outermost frameset does not call loadstart()
    CString lmsAttrs;     // attributes of the outermost frameset, as they are
    CString sidePage;     // empty: no side-bar frame
    CString barPage;      // empty: no bar frame
    CString hubFrame;     // the whole "hub" frame element, without a line end
    // What each frame shows, for a screen reader's list of frames; an empty
    // one gives the frame no title.
    CString sideTitle;
    CString barTitle;
    CString returnsTitle;

    // The framesets and frames, each tag ending its line except the hub
    // frame, which the next frame follows on the same line.
    CString Text() const;
};
