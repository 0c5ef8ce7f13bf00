// The exit page of the run.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenExit(FILE*)
{
    NotBuilt(u"GenExit");
    return 0;
}
