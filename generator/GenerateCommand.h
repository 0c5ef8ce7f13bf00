#pragma once
// The one headless entry behind the Generate, Print version and Preview
// commands: everything a command does around the generation run except
// asking for the folder and the options, which its dialogs do before.

#include "platform/core/CString.h"
#include "platform/core/CStringArray.h"

class CTovrin1Doc;

enum class GenMode {
    Site,       // the whole site
    Printable,  // the printable version, print + extension
    Preview,    // the page of the element an editor chose (posPreview, iGenChap, iGenPage)
};

struct GenOutcome {
    // The run's result: 1 done, 0 stopped, -1 failed (also when the folder
    // could not be entered or the run threw).
    int result = -1;
    // Stages met that this build does not write yet.
    CStringArray notBuilt;
    // The page to open afterwards: the site's start page, print or prvw.
    CString openPage;
};

// Generates into `folder` (a preview: the course's last output folder; an
// empty folder there gives -1 without a run). Loads the course head's
// publishing options, sets the output encoding for the run and restores
// it, enters the folder and leaves it again, and turns an exception that
// escapes the run into the message "Error Generating Document". iPrint is
// clear afterwards in every mode.
GenOutcome RunGeneration(CTovrin1Doc& doc, const CString& folder, GenMode mode);
