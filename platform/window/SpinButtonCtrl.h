#pragma once
// "msctls_updown32": two arrows that step a number. A click asks the parent
// first (UDN_DELTAPOS with the position and the step; a non-zero answer
// refuses it), then moves the position, writes it into the buddy window
// with UDS_SETBUDDYINT, and sends the parent WM_VSCROLL (WM_HSCROLL with
// UDS_HORZ) with SB_THUMBPOSITION.
//
// With UDS_ARROWKEYS, Up and Down in the buddy step as the arrows do. With
// UDS_SETBUDDYINT a number typed into the buddy is taken as a whole when
// the buddy loses the focus or Return is pressed in it, not key by key: a
// count typed as "12" never passes through 1. Taking it tells the parent as
// a step does (EN_CHANGE of the buddy, then the scroll message with the
// position: the typed number clamped into the range).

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
    // Takes what was typed into the buddy (see above).
    void TakeTypedNumber();

private:
    void TellParent(int pos);
};
