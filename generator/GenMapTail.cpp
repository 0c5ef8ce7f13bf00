// The closing part of the course map.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenMapTail()
{
    NotBuilt(u"map tail");
    return 0;
}
