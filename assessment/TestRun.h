#pragma once
// What the test page editor and the question editor share about a test's
// run of elements in the course list: where a run ends, the walk over it,
// the test-wide elements a walk meets, removing one question's set, and
// whether a text holds words.

#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "platform/core/CObList.h"
#include "platform/core/CString.h"

namespace TestRun {

// The unit heads that end a test's run: course, chapter, page, quiz,
// tell-me-more, step-by-step, try-this, test and drill-down heads.
bool EndsRun(int type);

// The element that ends the run after `from`: the next unit head, with
// `questionEnds` the next question too; null at the end of the list.
POSITION End(const CObList& list, POSITION from, bool questionEnds);

// Calls visit(at, elem) for every element after `from` before End. The
// visitor may remove the element at `at` or insert next to it.
template <class Visit>
void ForEach(const CObList& list, POSITION from, bool questionEnds, Visit&& visit)
{
    POSITION pos = from;
    if (pos)
        list.GetNext(pos);
    while (pos) {
        const POSITION at = pos;
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        const int type = elem->GetType();
        if (EndsRun(type) || (questionEnds && type == TSTQUEST))
            break;
        visit(at, elem);
    }
}

// The test-wide elements of a run as a walk meets them: the first page
// heading, parameters and colours, the last branching element, and the
// last points element before the first question (one after a question
// is that question's own).
struct Wide {
    POSITION pageHead = nullptr;
    POSITION parm = nullptr;
    POSITION jump = nullptr;
    POSITION pts = nullptr;
    POSITION colors = nullptr;
    // Records the element when it is test-wide; false otherwise.
    bool Take(POSITION at, int type, int questionsMet);
};

// The test-wide positions an editor's controller keeps from its last walk.
struct WidePositions {
    POSITION posTstParm = nullptr;
    POSITION posTstJump = nullptr;
    POSITION posTstPts = nullptr;
    POSITION posTstColors = nullptr;

    // Keeps what a walk met.
    void Keep(const Wide& wide)
    {
        posTstParm = wide.parm;
        posTstJump = wide.jump;
        posTstPts = wide.pts;
        posTstColors = wide.colors;
    }
};

// Removes and deletes a question with its answers, rule, feedback, hint and
// points up to the next question or unit head; the run's other elements
// (colours, parameters, branching) stay.
void RemoveQuestionSet(CObList& list, POSITION question);

// The text, tags and non-breaking blanks aside, holds more than blanks.
bool HasWords(const CString& html);

} // namespace TestRun
