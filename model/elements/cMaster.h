#pragma once
// The master-course record of a course or master file: its name, its
// description and the two preview pictures the master-course dialog shows.

#include "model/elements/cElem.h"

class cMaster : public cElem {
    LXR_DECLARE_SERIAL(cMaster)
public:
    cMaster();

    void Serialize(CArchive& ar) override;
    void WriteText(FILE* file) const override;

    int ReadText(FILE* file, CString& line);

    CString szPicture1;  // file names in the images/ folder
    CString szPicture2;
    CString szMasterName;
    CString szDescription;  // multi-line
};
