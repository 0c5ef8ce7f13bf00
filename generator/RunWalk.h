#pragma once
// Moving the run's walk cursor over elements a writer consumes.

#include "model/elements/cElem.h"
#include "platform/core/CObList.h"

#include <initializer_list>

// The last position from `pos` on, in `list`, before the first element of
// one of the `stops` kinds after `pos` (or the list's tail); `pos` itself
// is never a stop. Null stays null.
inline POSITION LastBeforeKinds(const CObList& list, POSITION pos, std::initializer_list<int> stops)
{
    if (!pos)
        return nullptr;
    POSITION last = pos;
    POSITION next = pos;
    list.GetNext(next);
    while (next) {
        const int type = static_cast<const cElem*>(list.GetAt(next))->GetType();
        for (const int stop : stops)
            if (type == stop)
                return last;
        last = next;
        list.GetNext(next);
    }
    return last;
}
