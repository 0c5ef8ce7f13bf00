// The help page with the contacts.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenHelp()
{
    NotBuilt(u"GenHelp");
    if (!iPreview)
        gen.posGen = lstElem2.GetTailPosition();
    return 0;
}
