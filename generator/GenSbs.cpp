// A step-by-step page.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenSbs()
{
    NotBuilt(u"GenSbs");
    return 0;
}
