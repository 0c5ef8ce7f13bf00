#include "document/masters/MasterCopy.h"

#include "model/elements/cElem.h"
#include "model/elements/cGraphSet.h"
#include "platform/core/CArchive.h"
#include "platform/core/CMemFile.h"

#include <cstddef>

void CopyElemFields(cElem* from, cElem* to)
{
    CMemFile memory;
    {
        CArchive out(&memory, CArchive::store);
        from->Serialize(out);
    }
    memory.SeekToBegin();
    CArchive in(&memory, CArchive::load);
    to->Serialize(in);
}

bool IsPairedGraphicsEntry(int entry)
{
    return entry < 16 || (entry >= 40 && entry <= 53);
}

int DecidingNumber(const cGraphSet& set, int entry)
{
    return set.iFrom[static_cast<std::size_t>(IsPairedGraphicsEntry(entry) ? entry & ~1 : entry)];
}
