#pragma once
// Two questions the document's walks over its lists ask about element types:
// whether a type (or a kind) is one of a few, and the type of the element at
// a position of a list.

#include "model/elements/cElem.h"
#include "platform/core/CObList.h"

#include <initializer_list>

inline bool OneOf(int type, std::initializer_list<int> types)
{
    for (int t : types)
        if (t == type)
            return true;
    return false;
}

inline int TypeAt(const CObList& list, POSITION pos)
{
    return static_cast<const cElem*>(list.GetAt(pos))->GetType();
}
