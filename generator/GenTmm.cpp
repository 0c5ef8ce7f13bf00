// A tell-me-more page.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenTmm()
{
    NotBuilt(u"GenTmm");
    return 0;
}
