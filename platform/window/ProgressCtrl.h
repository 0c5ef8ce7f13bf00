#pragma once
// "msctls_progress32": a bar that fills from the lower to the upper bound.

#include "platform/window/Wnd.h"

class CProgressCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int GetPos() const;
    // Each returns the position before the change.
    int SetPos(int pos);
    int SetStep(int step);
    // Advances by the step; past the upper bound the bar starts again from
    // the lower one.
    int StepIt();
};
