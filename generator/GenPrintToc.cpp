// The printable contents and the run's count of progress steps.

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"

int CTovrin1Doc::GenPrintToc()
{
    NotBuilt(u"GenPrintToc");
    // Until the contents are written the steps are the course's elements,
    // one per element of the chapter walk.
    gen.iItemTotal = lstElem.GetCount();
    return 0;
}
