// A content page.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GENPGS()
{
    NotBuilt(u"GENPGS");
    return 0;
}
