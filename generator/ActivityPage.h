#pragma once
// What the activity sub-pages of a content page (quiz, tell-me-more,
// try-this, step-by-step and drill-down) write alike: the page file named
// beside the content page it belongs to, the head with the up button's
// roll-over pictures, the start and the end of the body around the sub-page
// frame, and the players of the sounds the page kept.
//
// A normal run writes a file of its own; a printable run appends the page
// to the printable document and a preview writes it into the preview page
// (both gen.fpPrint, never closed here). The page belongs to the content
// page written just before it, whose number is iGenPage - 1; an activity
// before a chapter's first page belongs to its title page (00).

#include "generator/RunModes.h"
#include "platform/core/CObList.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstdio>
#include <vector>

class CTovrin1Doc;
class PageSkeleton;
class cAudio;
class cHead;
struct GenRunState;

// What tells the kinds of activity page apart in the parts they share.
struct ActivityKind {
    int pageKind;                 // the page scripts' kind code
    const char16_t* bodyClass;    // class of the body and of the printable part's division
    const char16_t* bodyClose;    // what closes the body tag
    const char16_t* preloadOpen;  // first line of the roll-over preload script
};

// Where the font end and the list end go at the end of the page: most pages
// close the font markup first, the try-this page the list.
enum class EndOrder { FontFirst, ListFirst };

class ActivityPage : public RunModes {
public:
    ActivityPage(CTovrin1Doc& doc, const ActivityKind& kind, char16_t letter);

    // The page file inside its folder ("03int01q.htm"), the same from the
    // site root ("int01/03int01q.htm") and the content page it belongs to
    // ("03int01.htm", the up button's target).
    const CString& FileName() const { return m_file; }
    const CString& PathName() const { return m_path; }
    const CString& Parent() const { return m_parent; }
    const CString& Folder() const { return m_folder; }

    // Opens the page. A normal run creates its file and sets the page kind;
    // when that fails, message `failId` formatted with the path and followed
    // by `suffix`, the run is marked failed and false comes back. The other
    // runs take the run's shared output (false when there is none).
    bool Open(UINT failId, const CString& suffix = CString());
    // Closes the file of a normal run; a failed write or close gives the
    // message of Open and -1. 0 otherwise, and always outside a normal run.
    int Close(UINT failId, const CString& suffix = CString());

    FILE* File() const { return m_out; }
    void Put(const CString& text) const;

    // The head up to the course and test-server identifiers: document type,
    // title (tags removed), head block, style links, the course's and the
    // heading's extra head texts, the body tag with its attributes, the
    // page-position, visibility and progress scripts, the up button's
    // roll-over preloads, css/roll.js and the lesson location. Nothing in a
    // printable run.
    void Head(const CString& title, const cHead* heading);
    // The LMS body start (reporting modes 1 to 4, not printable), the outer
    // division, the printable part's division with its anchor, the header
    // and the font start. With `playIt` the sound script comes right after
    // the outer division.
    void BodyStart(bool playIt = false);
    // The sound script of a page with sounds (not in a printable run).
    void PlayIt() const;
    // After the sub-page bottom: the font end and `listClose` for the list
    // the frame opened (in `order`), the footer, the printable part's end,
    // the outer division's end and, outside a printable run, the body and
    // root ends.
    void End(EndOrder order, const char16_t* listClose = u"</ul>\n");

    // The players of the kept sounds, slot by slot: the first one's id is
    // "x", the others' their slot number. A sound that is not an address is
    // copied beside the page when the run copies sounds (a normal run only),
    // else taken from graphics/. Nothing in a printable run.
    void SoundPlayers(const std::vector<const cAudio*>& slots) const;

    // Whether the table structure opened a list around the page (no style
    // sheet and no block layout); the end closes it.
    bool ListOpen() const;

    bool NormalRun() const { return !Print() && !Preview(); }

private:
    CTovrin1Doc& m_doc;
    GenRunState& m_gen;
    const PageSkeleton& m_sk;
    const ActivityKind& m_kind;
    const char16_t m_letter;
    int m_number = 0;
    CString m_folder;
    CString m_file;
    CString m_path;
    CString m_parent;
    FILE* m_out = nullptr;
};

// A second quiz, tell-me-more, try-this or step-by-step head of one content
// page would overwrite the first one's page. Outside a preview such a head
// (at gen.posGen, of kind `type`) is refused: a message names the kind
// (string `nameId`), the page and the chapter, and the walk cursor moves
// over its elements as the chapter writer skips an excluded one. True when
// refused.
bool RefuseSecondActivity(CTovrin1Doc& doc, int type, UINT nameId);

// Leaves the walk cursor on `last`, the last element a writer consumed.
void LeaveWalkOn(CTovrin1Doc& doc, POSITION last);
