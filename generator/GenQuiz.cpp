// A quiz page.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::GenQuiz()
{
    NotBuilt(u"GenQuiz");
    return 0;
}
