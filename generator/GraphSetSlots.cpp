/*
 * Scans the set's slots in index order; the first match gives its file name, even an empty one.
 */
#include "generator/GraphSetSlots.h"

#include "model/elements/cGraphSet.h"

CString SlotFile(const cGraphSet& set, const char16_t* stem)
{
    for (int i = 0; i < cGraphSet::kSlotCount; ++i)
        if (cGraphSet::SlotStem(i) == stem)
            return set.szFile[static_cast<std::size_t>(i)];
    return {};
}
