#pragma once
// This copy of the program's autosave of a course: the course as its open
// editors show it, written whole or not at all beside its project under
// ProjectAutosaveName. A copy writes over no file but the autosave it wrote
// itself, and that only while the file still holds what it wrote: a name
// that holds other work (another running copy's, one that ended without a
// save, one the author kept for later at the open) stays as it is, the
// author is told once which file it is and how to open it, and this copy's
// work goes under the next free name, which the open offers too. A folder
// or file the author may not write is refused as a save refuses it, root
// included; a copy that cannot be written, and a course never saved (which
// has no name to autosave beside), is told once for the course.
// A period only notes what it has to tell: the window layer tells it when a
// box may come (no other box up, the author not typing), and a later period
// notes afresh what still holds.

class CTovrin1Doc;

// One autosave period of `doc`: a course that shows no unsaved change (its
// flag clear, and its open editors holding what it holds) loses this copy's
// own autosave; any other course opened from a file or saved is written. What
// there is to tell waits in doc.onDisk.autosaveNotes, in place of what the
// previous period noted. False when nothing was written.
bool AutosaveCourse(CTovrin1Doc& doc);

// Tells the author the notes the last period left, each once: other work
// the author knows of already, or a failure told before, is not told again.
void TellAutosaveNotes(CTovrin1Doc& doc);

// Removes this copy's own autosave of `doc`, while it holds what was
// written there.
void DropCourseAutosave(CTovrin1Doc& doc);
