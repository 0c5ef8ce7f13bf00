// The menu page.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenMenu()
{
    NotBuilt(u"menu");
    return 0;
}
