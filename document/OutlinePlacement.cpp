/*
 * Works out where an element dragged or pasted in the course outline lands, and moves it there
 * together with the elements that belong to it. MoveInCourse collects the moving run and asks
 * PlaceInCourse for a place. That makes two walks from the drop target, one for the container and
 * one for the insertion point, and hands the marks of the first to the second. Both walks start
 * backwards and may turn forward at a head. An activity of the same kind met on the way is removed
 * only with the person's consent. The list owns its elements, so a move passes pointers on and
 * only a replacement deletes.
 */
#include "document/OutlinePlacement.h"

#include "document/DropQuestions.h"
#include "document/ElemTypeChecks.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

// Only a CLASSHEAD takes these types. Dropped behind a chapter head, they turn the walk forward
// there and reach the end of the list without a container.
bool IsCourseLevel(int type)
{
    return OneOf(type, {LOGOS, LOGO1, LOGO2, REGINFO, HEADER, HTMLHEAD, FOOTER, TESTINFO, TESTINFO2, CERTIF, USRLIST,
                        TXTLIST, AUDIO1, AUDIO2});
}

// PlaceInCourse returns at once for these types, so neither walk runs and no container is looked
// for.
bool IsSecondList(int type)
{
    return OneOf(type, {GLOSSHEAD, GLOSSFIG, FAQHEAD, FAQQUEST, FAQCAT, CONHEAD, CONTACT, GLOSSAUDIO});
}

// Whether an element of type `next` ends the run of elements that move
// with a dragged element of type `dragged`.
bool EndsRun(int next, int dragged)
{
    // The lists follow the order of activities in a page. A dragged QZHEAD runs on past TMMHEAD
    // and TRYHEAD but ends at SBSHEAD or TSTHEAD. With QZHEAD, QZQUEST, QZANS, QZQUEST in a page,
    // dragging the first question moves two elements and dragging the head moves all four.
    switch (next) {
    case CHAPHEAD: return true;
    // A dragged chapter takes its pages along, so only the next chapter ends its run.
    case PAGEHEAD: return dragged != CHAPHEAD;
    case NETLINK: return OneOf(dragged, {QZQUEST, SBSTXT, TSTQUEST, DDHEAD});
    case QZHEAD: return OneOf(dragged, {NETLINK, QZQUEST, TMMHEAD, SBSTXT, TRYHEAD, TSTQUEST, DDHEAD});
    case QZQUEST: return dragged == QZQUEST;
    case TMMHEAD:
    case DDHEAD: return OneOf(dragged, {NETLINK, QZQUEST, SBSTXT, TSTQUEST, DDHEAD});
    case SBSHEAD: return OneOf(dragged, {NETLINK, QZHEAD, QZQUEST, TMMHEAD, SBSTXT, TRYHEAD, TSTQUEST, DDHEAD});
    case SBSTXT:
    case SBSMORE:
    case TSTQUEST: return OneOf(dragged, {QZQUEST, SBSTXT, TSTQUEST});
    case TRYHEAD: return OneOf(dragged, {NETLINK, QZQUEST, TMMHEAD, SBSTXT, TSTQUEST, DDHEAD});
    case TSTHEAD: return OneOf(dragged, {NETLINK, QZHEAD, QZQUEST, TMMHEAD, SBSHEAD, SBSTXT, TRYHEAD, TSTQUEST, DDHEAD});
    default: return false;
    }
}

// The parts of an activity that replacing it removes, and the elements
// that must never be met on the way.
bool RemovedWithActivity(int type)
{
    return OneOf(type, {HEAD, LINK, NETLINK, FIGURE, QZHEAD, QZQUEST, QZRIGHT, QZANS, TMMHEAD, TMMTXT, SBSHEAD, SBSTXT,
                        SBSMORE, TRYHEAD, TRYTXT, TSTHEAD, TSTQUEST, TSTRIGHT, TSTFDB, TSTANS, TSTPARM, TSTJUMP, DDHEAD,
                        DDTXT});
}

bool StopsRemoval(int type)
{
    // A type in neither list, such as AUDIO1, does not stop a replacement and stays in the course.
    return OneOf(type, {CLASSHEAD, CHAPHEAD, PAGEHEAD, BULLET, BULL1, FIGBULL, GLOSSHEAD, TIP, ITSTRUE});
}

void Step(const CObList& list, POSITION& pos, bool forward)
{
    // Stepping past either end makes `pos` null, which is what ends the walks.
    if (forward)
        list.GetNext(pos);
    else
        list.GetPrev(pos);
}

// The nearest test head before `pos` (before the end of the list when null).
cTstHead* TestHeadBefore(const CObList& list, POSITION pos)
{
    // The search starts strictly before `pos`: when the insertion point is itself a TSTHEAD, the
    // question joins the test in front of it, not the one that begins there.
    POSITION walk = pos;
    if (walk)
        list.GetPrev(walk);
    else
        walk = list.GetTailPosition();
    while (walk) {
        auto* elem = static_cast<cElem*>(list.GetPrev(walk));
        if (elem->GetType() == TSTHEAD)
            return static_cast<cTstHead*>(elem);
    }
    return nullptr;
}

// What the walk for the container learns that the walk for the place needs:
// whether it passed the head of the target's own chapter or page going
// back, and whether it met a chapter going forward.
struct WalkMarks {
    // Set at a CLASSHEAD that does not take the type. In the second walk the first chapter or page
    // head met going forward then only clears it.
    bool passedHead = false;
    // FindContainer sets this at a chapter head met in either direction, except when a chapter is
    // being placed.
    bool seenChapter = false;
};

// The container that receives an element of type `type` dropped at `pos`:
// walks back to the head that takes it, then forward where a later head
// does. Null when none does.
POSITION FindContainer(const CObList& list, POSITION pos, int type, WalkMarks& marks)
{
    POSITION container = nullptr;
    bool forward = false;
    for (POSITION walk = pos; walk;) {
        bool found = false;
        switch (TypeAt(list, walk)) {
        case CLASSHEAD:
            container = walk;
            forward = true;
            // A chapter or a course-level element ends here. Other types turn around and look for
            // a later head that takes them.
            if (type == CHAPHEAD || IsCourseLevel(type))
                found = true;
            else
                marks.passedHead = true;
            break;
        case CHAPHEAD:
            if (type == CHAPHEAD) {
                // Going back, a chapter head never takes another chapter, so the walk carries on
                // to the CLASSHEAD.
                found = forward;
                break;
            }
            // Going back, this is the chapter the drop lies in: a page dropped on the second page
            // of a chapter passes the first page and is taken here.
            found = type == PAGEHEAD && (!marks.passedHead || (forward && marks.seenChapter));
            container = walk;
            forward = true;
            marks.seenChapter = true;
            break;
        case PAGEHEAD:
            container = walk;
            // Reached going back, this is the page the drop lies in. Reached after a chapter head
            // turned the walk, it is the first page behind that head.
            if (OneOf(type, {NETLINK, QZHEAD, TMMHEAD, SBSHEAD, TRYHEAD, TSTHEAD, DDHEAD})) {
                forward = true;
                found = true;
            } else if (OneOf(type, {QZQUEST, SBSTXT, TSTQUEST})) {
                // A question or step needs the head of its own activity, not the page, so the walk
                // turns to search the page from its start.
                forward = true;
            }
            break;
        case QZHEAD:
        case SBSHEAD:
        case TSTHEAD: {
            const int here = TypeAt(list, walk);
            if ((here == QZHEAD && type == QZQUEST) || (here == SBSHEAD && type == SBSTXT) ||
                (here == TSTHEAD && type == TSTQUEST)) {
                container = walk;
                found = true;
            }
            break;
        }
        default:
            break;
        }
        if (found)
            return container;
        Step(list, walk, forward);
    }
    // A head merely noted in `container` on the way does not count; only one that ended the walk
    // is returned.
    return nullptr;
}

// Where in its container an element of type `type` dropped at `pos` goes:
// the position to insert before, null for the end of the list. `conflict`
// is set to an activity of the same single-instance kind met on the way.
POSITION FindInsertion(const CObList& list, POSITION pos, int type, WalkMarks marks, POSITION& conflict)
{
    bool forward = false;
    bool found = false;
    // Set once the walk has entered the activity that receives a question or step. The next
    // activity head that tests it then ends the search, so an empty quiz followed by SBSHEAD gets
    // its first question just before that head.
    bool inside = false;
    POSITION insert = nullptr;
    // The type visited just before, needed to tell the first link of a row from those that follow
    // it.
    int previous = 0;
    for (POSITION walk = pos; walk && !found;) {
        const int here = TypeAt(list, walk);
        // With `end` false the position is provisional: the walk goes on, and the position is
        // dropped if no later call confirms it.
        const auto place = [&](bool end) {
            insert = walk;
            found = end;
        };
        switch (here) {
        case CLASSHEAD:
            forward = true;
            if (type == CHAPHEAD)
                insert = walk;
            break;
        case CHAPHEAD:
            marks.seenChapter = true;
            if (!forward) {
                if (marks.passedHead) {
                    marks.passedHead = false;
                    forward = true;
                } else if (inside) {
                    place(true);
                }
                // A chapter keeps walking back, so that it lands before the chapter head it was
                // dropped on. Given CLASSHEAD, chapter A, page 1, chapter B, a drop on B goes back
                // to page 1, turns there, meets B again and inserts before it.
                if (type != CHAPHEAD)
                    forward = true;
            } else if (marks.passedHead) {
                marks.passedHead = false;
            } else {
                place(true);
            }
            break;
        case PAGEHEAD:
            if (!forward) {
                marks.passedHead = false;
                // The page the drop lies in turns the walk. A page dropped on page 1 therefore
                // goes on to page 2 and is inserted before it, that is, behind all of page 1.
                forward = true;
            } else if (marks.passedHead) {
                marks.passedHead = false;
            } else if (type != CHAPHEAD) {
                // An activity dropped on a chapter head must pass the first page head to get
                // inside that page. The mark makes this place provisional and is then cleared, so
                // the second page head ends the search. Without a second page the result is the
                // end of the list.
                place(type == PAGEHEAD || !marks.seenChapter);
                marks.seenChapter = false;
            }
            break;
        case NETLINK:
            if (!forward) {
                // A drill-down dropped on a link goes in front of it.
                if (type == DDHEAD) {
                    place(true);
                    forward = true;
                }
            } else if (previous != NETLINK && type == NETLINK) {
                // Only the first link of a row is recorded, so that a replacement starts at the
                // beginning of the row.
                conflict = walk;
            }
            break;
        case QZHEAD:
            if (!forward) {
                if (type == DDHEAD) {
                    // The walk turns here instead of at the page head, so a DDHEAD dropped on this
                    // activity goes behind it, before the next head that ends the search.
                    place(false);
                    forward = true;
                }
            } else {
                // The walk does not end at the old activity but at a later head, which leaves the
                // old one between `conflict` and the insertion point, the stretch RemoveReplaced
                // clears.
                if (type == QZHEAD)
                    conflict = walk;
                // These tests give a page its order: NETLINK before TMMHEAD, then TRYHEAD, QZHEAD,
                // SBSHEAD and TSTHEAD. A new activity goes before the first head that must follow
                // it.
                if (OneOf(type, {NETLINK, TMMHEAD, TRYHEAD, DDHEAD}) || inside)
                    place(true);
                else if (type == QZQUEST)
                    inside = true;
            }
            break;
        case QZQUEST:
            if (type == QZQUEST) {
                // Dropped on a question, the new one goes in front of it. Dropped on the quiz
                // head, it reaches this line at the first question and becomes the new first.
                place(true);
                if (!forward) {
                    inside = true;
                    forward = true;
                }
            }
            break;
        case TMMHEAD:
            if (!forward) {
                if (type == DDHEAD || inside) {
                    place(true);
                    forward = true;
                }
            } else {
                if (type == TMMHEAD)
                    conflict = walk;
                if (type == NETLINK)
                    place(true);
            }
            break;
        case SBSHEAD:
            if (!forward) {
                if (type == DDHEAD || type == SBSTXT) {
                    // A step dropped on the head belongs behind it, so the head is only
                    // provisional. The first step, or the next activity head when there is none,
                    // settles the place.
                    place(false);
                    forward = true;
                    inside = inside || type == SBSTXT;
                }
            } else {
                if (type == SBSHEAD)
                    conflict = walk;
                if (OneOf(type, {NETLINK, QZHEAD, TMMHEAD, TRYHEAD, DDHEAD}) || inside)
                    place(true);
                else if (type == SBSTXT)
                    inside = true;
            }
            break;
        case SBSTXT:
        case SBSMORE:
            if (type == SBSTXT) {
                place(true);
                forward = true;
            }
            break;
        case TRYHEAD:
            if (!forward) {
                if (type == DDHEAD) {
                    place(false);
                    forward = true;
                }
            } else {
                if (type == TRYHEAD)
                    conflict = walk;
                if (OneOf(type, {NETLINK, TMMHEAD, DDHEAD}) || inside)
                    place(true);
            }
            break;
        case TSTHEAD:
            if (!forward) {
                if (type == DDHEAD || type == TSTQUEST) {
                    place(false);
                    forward = true;
                    inside = inside || type == TSTQUEST;
                }
            } else {
                if (type == TSTHEAD)
                    conflict = walk;
                if (OneOf(type, {NETLINK, QZHEAD, TMMHEAD, SBSHEAD, TRYHEAD, DDHEAD}) || inside)
                    place(true);
                else if (type == TSTQUEST)
                    inside = true;
            }
            break;
        case TSTQUEST:
            if (type == TSTQUEST) {
                place(true);
                forward = true;
            }
            break;
        case DDHEAD:
            if (!forward) {
                // A page may hold several of these, so meeting another records no conflict and the
                // new one goes behind it.
                if (type == DDHEAD || inside) {
                    place(false);
                    forward = true;
                }
            } else if (type == NETLINK || type == TSTQUEST) {
                place(true);
            }
            break;
        default:
            break;
        }
        previous = here;
        if (!found)
            Step(list, walk, forward);
    }
    // Null also covers a walk that ran off the end, and the caller then appends to the list.
    return found ? insert : nullptr;
}

// Removes the activity at `conflict` with its parts, up to `insert`, once
// the whole run was checked; false (nothing removed, the person told) when
// the run holds an element a replacement may not remove.
bool RemoveReplaced(CObList& list, POSITION conflict, POSITION insert, int type, DropQuestions& ask)
{
    // Positions are gathered first and deleted in a second loop, so an element that stops the
    // removal leaves the whole activity intact. A null `insert` means up to the end of the list.
    std::vector<POSITION> removed;
    for (POSITION walk = conflict; walk && walk != insert; list.GetNext(walk)) {
        const int here = TypeAt(list, walk);
        if (StopsRemoval(here)) {
            CString text;
            text.Format(u"TransferData: Ran into unexpected item during conflict deletion: %ld drag = %ld",
                        static_cast<long>(here), static_cast<long>(type));
            ask.Note(text);
            return false;
        }
        if (RemovedWithActivity(here))
            removed.push_back(walk);
    }
    for (POSITION at : removed) {
        // The element is deleted before its node, because RemoveAt gives up only the pointer.
        delete list.GetAt(at);
        list.RemoveAt(at);
    }
    return true;
}

// A test question dropped into another test takes a point of the pass mark
// with it when the person agrees; a survey question, one of the kinds that
// count no points, or one scored as not counted takes none.
void MoveMasteryPoint(const CObList& list, POSITION dragged, POSITION before, DropQuestions& ask)
{
    const auto* question = static_cast<const cTstQuest*>(list.GetAt(dragged));
    bool exempt = question->iKind == TSTQ_MULTISEL || question->iKind == TSTQ_SCALE;
    cTstRight* scoring = nullptr;
    POSITION find = dragged;
    list.GetNext(find);
    while (find && !scoring) {
        auto* elem = static_cast<cElem*>(list.GetNext(find));
        if (elem->GetType() == TSTRIGHT)
            scoring = static_cast<cTstRight*>(elem);
    }
    if (scoring && scoring->iParam == 1)
        exempt = true;
    cTstHead* from = TestHeadBefore(list, dragged);
    // A question taken out of a survey is marked as not counted, so it adds no points to the test
    // it joins.
    if (from && from->iSurvey == 1) {
        exempt = true;
        if (scoring)
            scoring->iParam = 1;
    }
    cTstHead* to = TestHeadBefore(list, before);
    if (from != to && !exempt && from && to && ask.MoveMasteryPoint()) {
        // Survey tests count as a pass mark of 0, whatever value they hold. Pass marks of 3 and 4
        // become 2 and 5; a source already at 0 stays there.
        from->iMastery = std::max(0, (from->iSurvey != 0 ? 0 : from->iMastery) - 1);
        to->iMastery = (to->iSurvey != 0 ? 0 : to->iMastery) + 1;
    }
}

} // namespace

OutlinePlace PlaceInCourse(CObList& list, POSITION target, int type, POSITION source, DropQuestions& ask)
{
    OutlinePlace place;
    if (IsSecondList(type))
        return place;
    WalkMarks marks;
    place.container = FindContainer(list, target, type, marks);
    if (!place.container) {
        ask.NoContainer();
        place.result = OutlinePlace::Result::NoContainer;
        return place;
    }
    POSITION conflict = nullptr;
    // This position outlives a replacement, because RemoveReplaced stops short of it.
    place.before = FindInsertion(list, target, type, marks, conflict);
    if (!conflict)
        return place;
    // A drop within its own container, and a paste, replace nothing.
    if (!source || source == place.container || !ask.ReplaceActivity() ||
        !RemoveReplaced(list, conflict, place.before, type, ask))
        place.result = OutlinePlace::Result::Keep;
    return place;
}

DropResult MoveInCourse(CObList& list, POSITION dragged, POSITION target, POSITION source, DropQuestions& ask)
{
    const int type = TypeAt(list, dragged);
    const int targetType = TypeAt(list, target);
    // Checked before PlaceInCourse, which may ask questions and delete an old activity. A TSTQUEST
    // dropped on a PAGEHEAD is refused with the list untouched.
    if ((type == SBSTXT && targetType != SBSHEAD && targetType != SBSTXT) ||
        (type == TSTQUEST && targetType != TSTHEAD && targetType != TSTQUEST) ||
        (type == QZQUEST && targetType != QZHEAD && targetType != QZQUEST))
        return DropResult::Refused;

    // The run that moves: the element and those that belong to it.
    std::vector<POSITION> run{dragged};
    POSITION walk = dragged;
    list.GetNext(walk);
    while (walk && !EndsRun(TypeAt(list, walk), type)) {
        run.push_back(walk);
        list.GetNext(walk);
    }

    const OutlinePlace place = PlaceInCourse(list, target, type, source, ask);
    if (place.result == OutlinePlace::Result::Keep)
        return DropResult::Kept;
    if (place.result == OutlinePlace::Result::NoContainer)
        return DropResult::Refused;
    // A place inside the moving run leaves everything where it is.
    if (place.before && std::find(run.begin(), run.end(), place.before) != run.end())
        return DropResult::Refused;
    // This must precede the move: it finds the old test by walking back from `dragged`, a position
    // the loop below removes.
    if (type == TSTQUEST)
        MoveMasteryPoint(list, dragged, place.before, ask);

    // Inserting each element before the same position, or appending each in turn, keeps the run's
    // order: A and B placed before X give A, B, X. The element itself survives RemoveAt, since its
    // pointer is already in the new node.
    for (POSITION at : run) {
        CObject* elem = list.GetAt(at);
        if (place.before)
            list.InsertBefore(place.before, elem);
        else
            list.AddTail(elem);
        list.RemoveAt(at);
    }
    // The container is null only for the types PlaceInCourse returns early for.
    if (place.container)
        static_cast<cElem*>(list.GetAt(place.container))->SetNew(1);
    return DropResult::Moved;
}
