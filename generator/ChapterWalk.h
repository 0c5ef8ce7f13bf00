#pragma once
// What the chapter writer and the contents pass agree on while they walk a
// chapter: where the part of a page or activity that one writer consumes
// ends, which activity and test pages a run includes, and how many pages a
// chapter has. The contents pass counts with the same rules the chapter
// writer writes by, so that the totals of the page scripts and the progress
// window match the pages written.

#include "platform/core/CObList.h"

class CTovrin1Doc;
class cChapHead;
class cPrintable;

// The last element from `pos` on before the next element that starts a
// page, an activity or a test, a chapter or the course (or the list's
// tail). A writer that consumes the elements of its page or activity ends
// there. Null stays null.
POSITION LastOfPagePart(const CObList& list, POSITION pos);

// After a content or test page whose head is at `head`: the walk cursor
// goes on from the last element of the page's part. A preview writes one
// page and walks no further.
void LeaveWalkAfterPagePart(CTovrin1Doc& doc, POSITION head);

// The quiz, activity and test pages a run writes: all of them, except in a
// printable run, where the printable-version settings choose.
struct PageInclusion {
    bool quizzes = true;
    bool activities = true;  // tell-me-more, step-by-step, try-this, drill-down
    bool tests = true;
};
PageInclusion RunInclusion(int print, const cPrintable* printable);

// A test counts for progress when it is a page of the chapter sequence.
bool TestCountsForProgress(const CObject* testHead);

// The pages of one chapter as the chapter writer writes them. `progress`
// counts the pages of the sequence (a title page inside it, content pages,
// tests that count for progress), `all` every page, quizzes and activity
// pages included. A test-only chapter (its own flag, or `testOnlyCourse`)
// writes no content, quiz or activity pages; any of its tests counts for
// progress.
struct ChapterPages {
    int progress = 0;
    int all = 0;
};
ChapterPages CountChapterPages(const CObList& list, POSITION head, const PageInclusion& inclusion,
                               int testOnlyCourse);
