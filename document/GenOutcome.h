#pragma once
// What a generation run is asked to write and what it gives back: the value
// the Generate, printable-version and Preview commands hand to the run
// through their launcher, and what the run returns to them.

#include "platform/core/CString.h"
#include "platform/core/CStringArray.h"

enum class GenMode {
    Site,       // the whole site
    Printable,  // the printable version, print + extension
    Preview,    // the page of the element an editor chose (posPreview, iGenChap, iGenPage)
};

struct GenOutcome {
    // The run's result: 1 done, 0 stopped, -1 failed (also when the folder
    // could not be entered or the run threw).
    int result = -1;
    // After a finished site or printable run that made no archive: what
    // its end box says of the archive in the folder, which an earlier run
    // made and which does not hold these pages. Empty otherwise.
    CString archiveNote;
};
