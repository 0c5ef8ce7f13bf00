#pragma once
// Where a course-wide setting element made by a settings dialog goes: right
// before the first chapter or page head, after every other course-level
// element; at the end of a course that has neither.

class CObList;
class cElem;

void InsertCourseSetting(CObList& list, cElem* elem);
