#pragma once
// The learning-management target chosen in the reporting dialog: the
// profile's name and description and an identifier for the packages. One per
// course, in the course list, only while the course reports to such a system.

#include "model/elements/cElem.h"

class cLmsInfo : public cElem {
    LXR_DECLARE_SERIAL(cLmsInfo)
public:
    cLmsInfo();

    void Serialize(CArchive& ar) override;
    void WriteText(FILE* file) const override;

    // The description takes every line up to the end of the record, joined.
    int ReadText(FILE* file, CString& line);

    short iLmsChoice = 0;  // the target option checked in the reporting dialog
    CString szLmsName;     // the profile: the program folder's lms/<name in lower case>.des
    CString szLmsDesc;     // the profile's description
    CString szLmsId;       // without blanks, tabs or line breaks
};
