#pragma once
// The autosave copy beside a project when it is opened: a copy newer than
// the project that holds other bytes is work that was never saved (the
// program ended without a save, or was killed). The author decides what
// becomes of it before the course opens; nothing else may remove it.

#include "platform/core/CString.h"

enum class AutosaveChoice {
    None,     // no such copy: the project opens as it is
    Open,     // the course opens with the copy's work, to be saved to the project
    Keep,     // the project opens as it is; the copy stays untouched for later
    Discard,  // the copy was deleted; the project opens as it is
};

// Asks the author when the autosave copy of `project` holds newer work, and
// deletes the copy when the author discards it.
AutosaveChoice ChooseAutosave(const CString& project);
