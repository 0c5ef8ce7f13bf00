// The menu page of a chapter that is an LMS unit of its own.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenChapMenu(const CString&, int, const CString&)
{
    NotBuilt(u"GenChapMenu");
    return 0;
}
