// Server-side copies of the course settings and the course-level test files.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenServerSettings(cElem*)
{
    NotBuilt(u"server settings");
    return 0;
}

int CTovrin1Doc::GenServerFiles()
{
    if (gen.iSst > 0 && (gen.iReportMode == 0 || gen.iReportMode == 3))
        NotBuilt(u"server test files");
    return 0;
}
