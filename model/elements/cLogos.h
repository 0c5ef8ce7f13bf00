#pragma once
// The old form of the two course logos: two picture paths. It is only read;
// the project reader turns it into the two logo figures and drops it, so a
// saved project never holds one.

#include "model/elements/cElem.h"

class cLogos : public cElem {
    LXR_DECLARE_SERIAL(cLogos)
public:
    cLogos();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    void WriteText(FILE* file) const override;

    int ReadText(FILE* file, CString& line);

    CString szLogo1 = u"images/logo.png";
    CString szLogo2 = u"images/logo2.png";
};
