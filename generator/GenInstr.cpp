// The instructions page.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenInstr()
{
    NotBuilt(u"GenInstr");
    return 0;
}
