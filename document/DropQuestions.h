#pragma once
// What the placement of an element in the outline asks the person while it
// runs (a drop, a paste, an imported page). The window layer answers with
// its message boxes; a test answers as it likes. Each comes at the point
// where the answer decides what happens next.

#include "platform/core/CString.h"

class DropQuestions {
public:
    virtual ~DropQuestions() = default;

    // Nothing at the place takes an element of the kind: told, not asked.
    virtual void NoContainer() = 0;
    // The receiving container already has an activity of the dropped kind:
    // replace it (true) or leave everything as it is.
    virtual bool ReplaceActivity() = 0;
    // A test question moves to another test: move one point of the pass
    // mark with it.
    virtual bool MoveMasteryPoint() = 0;
    // A developer's remark that ends the placement.
    virtual void Note(const CString& text) = 0;
};
