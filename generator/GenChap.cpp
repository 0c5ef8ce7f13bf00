// A chapter with all its pages.

#include "document/CTovrin1Doc.h"
#include "generator/RunWalk.h"
#include "model/elements/ElemType.h"

int CTovrin1Doc::GenChap()
{
    NotBuilt(u"GenChap");
    ++iGenChap;
    gen.szChapDir = gen.szChapFolder.Get(iGenChap);
    gen.szChapStem = gen.szChapDir.Left(3);
    gen.posGen = LastBeforeKinds(lstElem, gen.posGen, {CHAPHEAD});
    gen.pElemGen = gen.posGen ? static_cast<cElem*>(lstElem.GetAt(gen.posGen)) : nullptr;
    return 0;
}
