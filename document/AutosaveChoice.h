#pragma once
// The autosave copy beside a project when it is opened: a copy that holds
// other bytes than the project is work that was never saved (the program
// ended without a save, was killed, or another copy of it has the course
// open), whatever the two files' times say. The author decides what becomes
// of it before the course opens; nothing else may remove it, and an open
// that fails leaves it as it was, whatever the answer.

#include "document/ProjectOnDisk.h"
#include "platform/core/CString.h"
#include "platform/core/FileStamp.h"

#include <vector>

enum class AutosaveChoice {
    None,     // no such copy: the project opens as it is
    Open,     // the course opens with the copy's work, to be saved to the project
    Keep,     // the project opens as it is; the copy stays untouched for later
    Discard,  // the copy goes once the course opened; the project opens as it is
};

// One autosave copy of a project as the author was shown it at an open,
// with the answer.
struct OfferedAutosave {
    CString path;
    FileStamp stamp;
    AutosaveChoice choice = AutosaveChoice::None;
};

// Asks the author about each autosave copy of `project` (its names in
// order) that holds other work than the project, until one is opened.
// Nothing is deleted yet.
std::vector<OfferedAutosave> ChooseAutosaves(const CString& project);

// The copy the author chose to open; empty when none.
CString OpenedAutosave(const std::vector<OfferedAutosave>& offered);

// Carries out the author's answers once the course opened: a discarded copy
// is deleted while it still holds what was offered, an opened one becomes
// this copy's own (it goes once the course is saved), a kept one is noted
// in `onDisk` as work the author knows of, which this copy leaves alone.
void SettleAutosaves(const std::vector<OfferedAutosave>& offered, ProjectOnDisk& onDisk);
