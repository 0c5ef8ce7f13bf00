#pragma once
// The one tooltip control of a settings dialog: tips at most 250 pixels
// wide, one tool per control, each text from the string table (the part
// after the string's first line feed when it has one). A dialog without it
// works the same, only without tips.

#include "platform/window/ToolTipCtrl.h"

#include <memory>

class DialogTips {
public:
    // False when the control cannot be made.
    bool Create(CWnd* dialog);
    void Add(CWnd* dialog, UINT controlId, UINT stringId);
    void Activate();
    // The tip's text of a string: after its first line feed, else whole.
    static CString TipText(UINT stringId);

private:
    std::unique_ptr<CToolTipCtrl> m_ctrl;
};
