#pragma once
// One run of the media dialog, through which every editor attaches the
// media of one place of the course: one figure and, beside it, at most one
// sound. The dialog is reached through MediaDialogSlot(), so that any
// editor above the document (the page editor, the item, title-page and
// glossary editors, the appearance settings) runs it without including it;
// the editors' start-up fills the slot, tests replace it.
//
// The host's part, the same for every host:
//   1. Without a figure for the place it makes one (its own figure type),
//      inserts it into its list after the place's anchor and passes
//      iHasFigure 0; likewise a sound (inserted after the figure) with
//      iHasAudio 0. A host of mode 0 passes no sound.
//   2. It fills the run: iMode, the elements, both flags, szLastDir from the
//      document's last media folder, szWorkDir, szProgDir, p_doc, and (page
//      editor only) iSpan and iMaxSpan.
//   3. It runs the dialog: 0 = Done, which wrote the fields back; any other
//      result wrote nothing but the repairs named below.
//   4. After Done it takes szLastDir back as the last media folder, and the
//      flags (and iSpan); otherwise it keeps its own flags.
//   5. It removes from its list and deletes each element whose flag is 0.
//
// Written even when the run is cancelled: the figure's accompanying files
// (confirmed in their own dialog, which copies them at once) and the sound's
// play code where opening fits it to the mode. Everything else, file copies
// and deletions included, waits for Done.

#include "platform/core/CString.h"

#include <functional>

class CTovrin1Doc;
class cAudio;
class cFigBull;

struct MediaRun {
    // 0 a figure without sound, 2 a later media item of its host, 4 the
    // first media item of a page, item list, term or title page, 5 a logo.
    int iMode = 1;
    cFigBull* p_figure = nullptr;  // never null
    cAudio* p_audio = nullptr;     // null in mode 0
    int iHasFigure = 0;  // in: the host had it before; out after Done: keep it
    int iHasAudio = 0;
    CString szLastDir;   // in: the last media folder; out: the folder last chosen
    CString szWorkDir;   // the course's working folder, ending with '/'
    CString szProgDir;   // the program folder, root of the help page
    // The course: an old file is deleted only while no other element names it.
    CTovrin1Doc* p_doc = nullptr;
    int iSpan = -1;      // rows a left or right picture spans; -1: not offered
    int iMaxSpan = -1;
};

// Runs the media dialog modally on a filled run; 0 = Done.
using MediaLauncher = std::function<int(MediaRun&)>;

// The process's one media dialog slot; empty until the editors register
// theirs (hosts then disable their media buttons).
MediaLauncher& MediaDialogSlot();
