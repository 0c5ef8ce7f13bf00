#pragma once
// What a command's update rule may set on its menu item, tool-bar button or
// control: the window layer's command user interface (CCmdUI) implements it.
// The document's command table speaks only this, so the program's engine
// (the generator, the opening of a course) needs nothing of the window layer
// to run or check those rules. Every function is pure or inline, so the
// type's information travels with each user of it.

#include "platform/core/WinTypes.h"

class CommandState {
public:
    virtual ~CommandState() = default;
    virtual void Enable(BOOL on = TRUE) = 0;
    virtual void SetCheck(int check = 1) = 0;
    virtual void SetText(const char16_t* text) = 0;

    UINT m_nID = 0;   // the command being updated
};
