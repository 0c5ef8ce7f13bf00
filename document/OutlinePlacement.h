#pragma once
// Where an element goes in the course list when it is dropped on a node of
// the outline, pasted there or imported there, and the move of a dragged
// element with the elements that belong to it. The rules walk the flat
// course list alone; the outline only says which elements the nodes stand
// for, and the questions go through DropQuestions.

#include "platform/core/CObList.h"

class DropQuestions;

struct OutlinePlace {
    enum class Result {
        Place,        // insert before `before` (at the end of the list when null)
        Keep,         // insert nothing: a conflict not replaced, or a replacement refused
        NoContainer,  // nothing takes the kind here (told); a drop inserts nothing, a paste goes to the end
    };
    Result result = Result::Place;
    POSITION before = nullptr;
    // The container that receives the element: the course, chapter or page
    // head, or the quiz, step-by-step or test head; null for the glossary,
    // FAQ and contacts, which go to the end of the list.
    POSITION container = nullptr;
};

// Where an element of type `type` goes when dropped or pasted on the element
// at `target`. `source` is the position of the dragged node's parent
// element, null for a paste or an import. A single-instance activity that
// the receiving container already has is replaced for a drop from another
// container once the person agrees, never for a paste or within its own
// container; the run from that activity to the place is checked whole
// first, and one element a replacement may not remove keeps all of it.
OutlinePlace PlaceInCourse(CObList& list, POSITION target, int type, POSITION source, DropQuestions& ask);

// Moves the element at `dragged` with the elements that belong to it to
// where PlaceInCourse puts it for a drop on `target` (`source` as there).
// A test question that changes tests may take a point of the pass mark
// with it. Refused: the drop has no place (the outline beeps); Kept: the
// drop is taken but changes nothing (an activity not replaced); in both
// the list is as it was.
enum class DropResult { Refused, Kept, Moved };
DropResult MoveInCourse(CObList& list, POSITION dragged, POSITION target, POSITION source, DropQuestions& ask);
