// A drill-down sub-page.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenDd(int)
{
    NotBuilt(u"GenDd");
    return 0;
}
