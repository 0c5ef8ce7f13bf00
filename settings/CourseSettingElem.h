#pragma once
// Where a course-wide setting element made by a settings dialog goes: right
// before the first chapter or page head, after every other course-level
// element; at the end of a course that has neither.

class CObList;
class cElem;

void InsertCourseSetting(CObList& list, cElem* elem);

// The course's element that `member` names; when it is null, the element
// `fill` is given (new, saved) is placed among the course settings first.
template <typename E, typename Fill> E& CourseSetting(CObList& list, E*& member, Fill fill)
{
    if (!member) {
        auto* made = new E;
        made->iSave = 1;
        made->iNew = 1;
        fill(*made);
        InsertCourseSetting(list, made);
        member = made;
    }
    return *member;
}
