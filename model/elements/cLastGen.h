#pragma once
// The last generation run: its output folder and whether chapter and page
// numbers are written as text or as the graphics set's numbered pictures.

#include "model/elements/cElem.h"

class cLastGen : public cElem {
    LXR_DECLARE_SERIAL(cLastGen)
public:
    cLastGen();

    void Serialize(CArchive& ar) override;
    void WriteText(FILE* file) const override;

    int ReadText(FILE* file, CString& line);

    void SetFolder(CString folder) { szFolder = folder; }

    CString szFolder;      // forward or backward slashes
    int iTextNumbers = 0;  // 1: numbers as text in a "titlenum" span
};
