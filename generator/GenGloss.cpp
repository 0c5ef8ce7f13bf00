// The glossary pages.

#include "document/CTovrin1Doc.h"
#include "generator/RunWalk.h"
#include "model/elements/ElemType.h"

int CTovrin1Doc::GenGloss()
{
    NotBuilt(u"GenGloss");
    if (!iPreview)
        gen.posGen = LastBeforeKinds(lstElem2, gen.posGen, {FAQHEAD, CONHEAD});
    return 0;
}
