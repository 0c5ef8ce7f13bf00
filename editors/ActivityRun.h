#pragma once
// The run of one page activity (tell-me-more, try-this, quiz, step-by-step,
// drill-down) in the course list, and what its editors do alike on it: the
// run goes from the activity's head to the next unit head (or the list's
// end), so no editor reaches a neighbouring activity's heading, pictures or
// sounds. Media of an anchor (a figure right after it, a sound right after
// the figure or the anchor), the page heading, delete and preview are done
// here once for every editor. The dialogs the editors run on top of
// themselves go through ActivityUi, which tests replace.

#include "platform/core/CObList.h"
#include "platform/core/CString.h"

#include <initializer_list>
#include <vector>

class CTovrin1Doc;
class cAudio;
class cElem;
class cFigBull;
class cHead;
struct MediaRun;

class ActivityUi {
public:
    virtual ~ActivityUi();
    // The media dialog; 0 = Done.
    virtual int Media(MediaRun& run) = 0;
    // The page heading dialog; 3 = remove the heading.
    virtual int PageHeading(cHead& head) = 0;
};

// One step of an editor's spelling pass: a text the editor shows (its own
// number for the text, given by the controller) or an element checked
// through its own SpellCheck.
struct SpellStep {
    int text = -1;
    cElem* elem = nullptr;
};

// The figure and sound of one anchor (an item, a row, a step, a head).
struct AnchorMedia {
    POSITION posFig = nullptr;
    POSITION posAudio = nullptr;
    cFigBull* fig = nullptr;
    cAudio* audio = nullptr;
};

class ActivityRun {
public:
    ActivityRun(CTovrin1Doc& doc, POSITION head, ActivityUi& ui);

    CObList& List() const;
    cElem* At(POSITION pos) const;
    int TypeAt(POSITION pos) const;
    // The position after `pos` inside the run; null at its end.
    POSITION NextInRun(POSITION pos) const;
    // The positions of the run after the head, in list order.
    std::vector<POSITION> Body() const;
    // The last position of the run (the head when it is alone).
    POSITION Last() const;
    void RemoveElem(POSITION pos);

    // The figure right after `anchor` and the sound after it (or right
    // after the anchor), both inside the run.
    AnchorMedia MediaAfter(POSITION anchor) const;
    // The media command on an anchor: a missing figure (and, with a sound,
    // a missing sound) is made for the dialog, which runs in `mode`; after
    // Done the dialog's flags decide what stays, otherwise what the anchor
    // had before. Absent elements are removed again. Returns the dialog's
    // result; `media` holds what the anchor has afterwards.
    int RunMedia(POSITION anchor, int mode, bool withSound, AnchorMedia& media);

    // Remembers the run's page heading: the last one met.
    void FindHeading();
    // Runs the heading dialog, making the heading first (after `after`)
    // when the run has none; result 3 removes it.
    void OnPageHead(POSITION after);
    // Removes and deletes every element of the run of one of `types` (the
    // head first); the remembered heading is forgotten.
    void DeleteRun(std::initializer_list<int> types);
    // Whether the run holds nothing an author made: no page heading, no
    // picture or sound, and no text beyond blanks and line ends.
    bool HoldsNothing() const;
    // Removes and deletes the whole run, head first.
    void DeleteWhole();
    // The page through the document's preview, the run's head as its item.
    void Preview(int chapter, int tab);

    CTovrin1Doc& doc;
    POSITION posHead;
    ActivityUi& ui;
    POSITION posHeading = nullptr;
    cHead* p_heading = nullptr;

private:
    // Removes and deletes the elements at `doomed`; the run is gone.
    void RemoveAll(const std::vector<POSITION>& doomed);
};

// Whether an HTML text holds anything besides blanks and line ends.
bool HasVisibleText(const CString& text);
