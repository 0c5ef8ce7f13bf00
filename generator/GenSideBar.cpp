// The side-bar page: its frame, and its closing part after the first walk.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenSideBar()
{
    NotBuilt(u"side bar");
    return 0;
}

int CTovrin1Doc::GenSideBarEnd()
{
    NotBuilt(u"side bar");
    return 0;
}
