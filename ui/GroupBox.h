#pragma once
// A group frame drawn over the background picture: an etched (or flat)
// frame with the caption in a gap of its top line. Bound to a template
// group box, it becomes disabled and goes to the bottom of the z-order so
// that the controls inside stay on top.

#include "platform/window/Button.h"

class GroupBox : public CButton {
public:
    void OnPaint();

protected:
    void PreSubclassWindow() override;
    DECLARE_MESSAGE_MAP()
};
