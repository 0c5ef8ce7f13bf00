#pragma once
// The owner-drawn push button of nearly every OK, Cancel and command
// button: the tool-bar picture behind a black caption, wrapped when it
// does not fit on one line.

#include "platform/window/Button.h"

class TextButton : public CButton {
public:
    // Takes over the dialog's button `id` and draws it from then on; false
    // when the dialog has no such control.
    bool Bind(UINT id, CWnd* dialog);
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
};
