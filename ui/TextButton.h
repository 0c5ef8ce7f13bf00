#pragma once
// The owner-drawn push button of nearly every OK, Cancel and command
// button: the tool-bar picture behind a black caption, wrapped when it
// does not fit on one line.

#include "platform/window/Button.h"

class TextButton : public CButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
};
