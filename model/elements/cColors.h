#pragma once
// The colour-and-layout part of a master course: a copy of the course head's
// colours, sizes and layout flags. Saving a master fills one from the course
// head and applying a master copies it back; a course file that holds one
// keeps it unchanged.

#include "model/elements/cElem.h"

class cColors : public cElem {
    LXR_DECLARE_SERIAL(cColors)
public:
    cColors();

    void Serialize(CArchive& ar) override;
    void WriteText(FILE* file) const override;

    int ReadText(FILE* file, CString& line);

    // The course head's layout defaults and the registry's values; the five
    // flags become 0 (the registry's "frameless" belongs to the course head).
    void LoadLayoutDefaults();

    COLORREF clrSide = 0;
    COLORREF clrTitle = 0;
    COLORREF clrServ = 0;
    int iSideWidth = 0;
    COLORREF clrTip = 0;
    COLORREF clrStep = 0;
    COLORREF clrTry = 0;
    COLORREF clrTrue = 0;
    int iFrame = 0;
    int iServHeight = 0;
    int iGlossWidth = 0;
    int iNoBottomNav = 0;
    int iSideOption = 0;
    int iReserved = 0;  // carried by the archive form only
    int iFrameless = 0;
    int iFramelessMode = 0;
    int iFramelessMode2 = 0;
};
