#pragma once
// The one headless entry behind the Generate, Print version and Preview
// commands: everything a command does around the generation run except
// asking for the folder and the options, which its dialogs do before.

#include "document/GenOutcome.h"
#include "platform/core/CString.h"

class CTovrin1Doc;

// Generates into `folder` (a preview: the course's last output folder; an
// empty folder there gives -1 without a run). Loads the course head's
// publishing options, sets the output encoding for the run and restores
// it, enters the folder and leaves it again, and turns an exception that
// escapes the run into the message "Error Generating Document". iPrint is
// clear afterwards in every mode.
GenOutcome RunGeneration(CTovrin1Doc& doc, const CString& folder, GenMode mode);
