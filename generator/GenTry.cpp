// A try-this page.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenTry()
{
    NotBuilt(u"GenTry");
    return 0;
}
