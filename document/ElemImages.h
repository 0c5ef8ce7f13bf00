#pragma once
// The archive image of each element of a list as it is now, so that what a
// store into the elements changed can be put back in place: the elements
// stay the same objects (the editors point at them), only their members
// take their old values again.

#include "platform/core/CObList.h"
#include "platform/core/WinTypes.h"

#include <utility>
#include <vector>

class cElem;

class ElemImages {
public:
    explicit ElemImages(CObList& list);

    // Whether the list still holds the same elements in the same order.
    bool SameElements() const;
    // Each element whose image differs from the one taken takes its old
    // members back; only while SameElements.
    void PutBack() const;

private:
    CObList& m_list;
    std::vector<std::pair<cElem*, std::vector<BYTE>>> m_images;
};

// The image of one unit of the course, element by element: its head (a
// chapter's or a page's) and what follows it up to the next unit's head.
// Equal images: the unit holds the same elements with the same members.
using UnitImage = std::vector<std::pair<cElem*, std::vector<BYTE>>>;
UnitImage ImageOfUnit(CObList& list, POSITION head);
