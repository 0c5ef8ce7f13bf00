// The printable document: its files and their assembly; the preview pass.

#include "document/CTovrin1Doc.h"

int CTovrin1Doc::OpenPrintFiles()
{
    NotBuilt(u"printable files");
    return 0;
}

int CTovrin1Doc::AssemblePrint()
{
    NotBuilt(u"printable assembly");
    return 0;
}

int CTovrin1Doc::FinishPreview()
{
    NotBuilt(u"preview pass");
    return 0;
}
