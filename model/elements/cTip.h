#pragma once
// The tip box of a page.

#include "model/elements/cBoxElem.h"

class cTip : public cBoxElem {
    LXR_DECLARE_SERIAL(cTip)
public:
    cTip();
};
