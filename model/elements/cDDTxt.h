#pragma once
// One text block of a drill-down page.

#include "model/elements/cActivityTxt.h"

class cDDTxt : public cActivityTxt {
    LXR_DECLARE_SERIAL(cDDTxt)
public:
    cDDTxt();

    // Writes the block into the page; blank lines become "<br/><br/>"
    // whatever the page's kind.
    void WriteHtml(FILE* file) const;
};
