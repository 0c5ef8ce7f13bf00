#pragma once
// "msctls_updown32": two arrows that step a number. A click asks the parent
// first (UDN_DELTAPOS with the position and the step; a non-zero answer
// refuses it), then moves the position, writes it into the buddy window
// with UDS_SETBUDDYINT, and sends the parent WM_VSCROLL (WM_HSCROLL with
// UDS_HORZ) with SB_THUMBPOSITION.

#include "platform/window/Wnd.h"

class CSpinButtonCtrl : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(int lower, int upper);
    void SetRange32(int lower, int upper) { SetRange(lower, upper); }
    void GetRange(int& lower, int& upper) const;
    // With UDS_SETBUDDYINT the buddy's number is read back first.
    int GetPos() const;
    int SetPos(int pos);
    // UDS_ALIGNRIGHT and UDS_ALIGNLEFT move the arrows into the buddy's
    // rectangle and narrow the buddy.
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
    int SetBase(int base);
    // Steps as a click on an arrow would (+1 up, -1 down).
    void ClickArrow(int direction);
};
