// Course-structure files, manifests and the site archive.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenLmsPackage()
{
    if ((gen.iReportMode == 1 || gen.iReportMode == 2 || gen.iReportMode == 4) && p_lmsInfo)
        NotBuilt(u"LMS packages");
    return 0;
}

int CTovrin1Doc::GenZip()
{
    NotBuilt(u"zip archive");
    return 0;
}
