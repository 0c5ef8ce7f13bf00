#pragma once
// An editor's preview: the page of one element generated into the last
// output folder, then the offer to open it (the document's Preview).

#include "platform/core/CObList.h"

class CTovrin1Doc;

// `chapter` and `page` are the generator's run numbers (iGenChap, iGenPage)
// as the caller's page counts them; the preview flag is set for the run
// and cleared after it.
void PreviewPage(CTovrin1Doc& doc, POSITION elem, int chapter, int page);
