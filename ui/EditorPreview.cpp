/*
 * Passes the element and run numbers through document members, set before Preview runs.
 */
#include "ui/EditorPreview.h"

#include "document/CTovrin1Doc.h"

void PreviewPage(CTovrin1Doc& doc, POSITION elem, int chapter, int page)
{
    doc.iPreview = 1;
    doc.iGenChap = chapter;
    doc.iGenPage = page;
    doc.posPreview = elem;
    doc.Preview();
    doc.iPreview = 0;
}
