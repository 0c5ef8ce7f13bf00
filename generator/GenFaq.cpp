// The FAQ page.

#include "document/CTovrin1Doc.h"
#include "generator/RunWalk.h"
#include "model/elements/ElemType.h"

int CTovrin1Doc::GenFaq()
{
    NotBuilt(u"GenFaq");
    if (!iPreview)
        gen.posGen = LastBeforeKinds(lstElem2, gen.posGen, {CONHEAD});
    return 0;
}
