#pragma once
// A static control that shows a bitmap of the resource module, unscaled,
// from its top-left corner.

#include "platform/window/Static.h"

class BitmapStatic : public CStatic {
public:
    // The bitmap's resource id; 0 shows nothing.
    int iBitmapId = 0;

    void OnPaint();

protected:
    DECLARE_MESSAGE_MAP()
};
