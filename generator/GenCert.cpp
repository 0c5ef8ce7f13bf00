// The certificate pages.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenCert()
{
    NotBuilt(u"GenCert");
    return 0;
}
