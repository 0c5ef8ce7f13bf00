// The course home page.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenMain(cClassHead*, const CString&)
{
    NotBuilt(u"GenMain");
    return 0;
}
