// A try-this page.

#include "document/CTovrin1Doc.h"
#include "generator/ChapterWalk.h"
#include "model/elements/cElem.h"

int CTovrin1Doc::GenTry()
{
    NotBuilt(u"GenTry");
    // The chapter walk goes on after the elements this page would take.
    if (!iPreview) {
        gen.posGen = LastOfPagePart(lstElem, gen.posGen);
        gen.pElemGen = gen.posGen ? static_cast<cElem*>(lstElem.GetAt(gen.posGen)) : nullptr;
    }
    return 0;
}
