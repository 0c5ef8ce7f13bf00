// A content page.

#include "document/CTovrin1Doc.h"
#include "generator/ChapterWalk.h"
#include "model/elements/cElem.h"

int CTovrin1Doc::GENPGS()
{
    NotBuilt(u"GENPGS");
    // The chapter walk goes on after the page's own elements, and the
    // pages after it keep their numbers.
    if (!iPreview) {
        gen.posGen = LastOfPagePart(lstElem, gen.posGen);
        gen.pElemGen = gen.posGen ? static_cast<cElem*>(lstElem.GetAt(gen.posGen)) : nullptr;
        ++iGenPage;
    }
    return 0;
}
