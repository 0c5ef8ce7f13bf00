#pragma once
// What the master dialog asks of saving a course as a master: the parts of
// the course to take, the master's name, description and preview pictures,
// and the scratch folder in which the master's files are gathered.

#include "platform/core/CString.h"

// The parts of a course a master carries, in the order of the dialog's
// tick boxes and of CTovrin1Doc::iMasterOpt.
enum MasterOption { MO_COLORS, MO_FONTS, MO_HTMLHEAD, MO_GRAPHICS, MO_HEADFOOT, MO_REGTEXTS, MO_LOGOS, MO_CSS,
    MO_CERTIF, MO_COUNT };

struct MasterSaveRequest {
    int iOption[MO_COUNT] = {};  // 1: the part is taken
    CString szMasterTitle;       // the master's name; saving sets it from the file name
    CString szDescription;       // the text of the description box
    CString szPicture1;          // preview pictures in the scratch folder's images/
    CString szPicture2;
    CString szScratchDir;        // ends with '/'; has images/, cert/ and css/
    CString szMasterPath;        // the file written, set by saving
};
