#pragma once
// One text block of a try-this page.

#include "model/elements/cActivityTxt.h"

struct GenContext;

class cTryTxt : public cActivityTxt {
    LXR_DECLARE_SERIAL(cTryTxt)
public:
    cTryTxt();

    // Writes the block into the page; blank lines become paragraph breaks of
    // the page's kind.
    void WriteHtml(FILE* file, const GenContext& ctx) const;
};
