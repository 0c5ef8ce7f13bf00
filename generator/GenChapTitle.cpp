// The chapter title page and the chapter's part of the course map.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenChapTitle(FILE*, FILE*, const ChapTitleInputs&)
{
    NotBuilt(u"GenChapTitle");
    return 0;
}
