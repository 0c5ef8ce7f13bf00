#pragma once
// The it's-true box of a page, a tell-me-more or a try-this page.

#include "model/elements/cBoxElem.h"

class cItsTrue : public cBoxElem {
    LXR_DECLARE_SERIAL(cItsTrue)
public:
    cItsTrue();
};
