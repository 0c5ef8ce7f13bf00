/*
 * Takes what a Preview needs from the last generation and the course head, and writes only to the
 * document's fields, so the head keeps its own options.
 */
#include "document/PreviewSettings.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cLastGen.h"

CString PreviewFolder(const CTovrin1Doc& doc)
{
    if (!doc.p_lastGen)
        return CString();
    CString folder = doc.p_lastGen->szFolder;
    folder.Replace(u'\\', u'/');
    return folder;
}

void UsePreviewSettings(CTovrin1Doc& doc)
{
    doc.iPrint = 0;
    doc.iCopyToChapters = 0;
    const cClassHead* head = doc.CourseHead();
    doc.iHtmlEnc = head && head->iHtmlEnc > 0 ? head->iHtmlEnc : ENC_UTF8;
}
