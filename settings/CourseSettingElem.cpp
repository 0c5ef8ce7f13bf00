/*
 * Puts a new course-level element into the list ahead of the first chapter or page head.
 */
#include "settings/CourseSettingElem.h"

#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "platform/core/CObList.h"

void InsertCourseSetting(CObList& list, cElem* elem)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the current element's position is kept for InsertBefore.
        const POSITION at = pos;
        const auto* e = static_cast<const cElem*>(list.GetNext(pos));
        if (e->iType == CHAPHEAD || e->iType == PAGEHEAD) {
            list.InsertBefore(at, elem);
            return;
        }
    }
    list.AddTail(elem);
}
