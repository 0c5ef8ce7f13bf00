#pragma once
// One text block of a tell-me-more page.

#include "model/elements/cActivityTxt.h"

struct GenContext;

class cTmmTxt : public cActivityTxt {
    LXR_DECLARE_SERIAL(cTmmTxt)
public:
    cTmmTxt();

    // Writes the block into the page; blank lines become paragraph breaks of
    // the page's kind.
    void WriteHtml(FILE* file, const GenContext& ctx) const;
};
