// A test page and its server-side files.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenTst()
{
    NotBuilt(u"GenTst");
    return 0;
}
