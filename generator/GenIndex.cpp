// The frameset start pages.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenIndex(const CString&, const CString&, const CString&, const CString&, int, cClassHead*,
                          const CString&)
{
    NotBuilt(u"GenIndex");
    return 0;
}
