#pragma once
// Where the author is in a box's text (an edit box or a combo box's field):
// the selection and the text it lies in. Put back after the text changed
// under it, each end is carried through the change: one before what
// changed stays, one after it keeps its distance from the end, one inside
// it goes to the end of the new part.

#include "platform/core/CString.h"

class CWnd;

struct BoxPlace {
    long start = 0;
    long end = 0;
    CString text;

    // The box's place, read through its selection messages.
    static BoxPlace Of(CWnd& box);
    // The place back in the box, carried into the text it holds now.
    void PutBack(CWnd& box) const;
    // `place` in `before`, in `after`.
    static long Carried(long place, const CString& before, const CString& after);
};
