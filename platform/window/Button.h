#pragma once
// "BUTTON": push buttons, check boxes, radio buttons, group frames and
// owner-drawn buttons, as the style bits say.

#include "platform/window/Wnd.h"

// Button states of GetState.
constexpr UINT BST_PUSHED = 0x0004;
constexpr UINT BST_FOCUS = 0x0008;

class CButton : public CWnd {
public:
    BOOL Create(const char16_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);
    // Presses the button as a click would: auto check boxes and radio
    // buttons change, and the parent gets BN_CLICKED.
    void Click();
    // Owner-drawn buttons paint here.
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
};
