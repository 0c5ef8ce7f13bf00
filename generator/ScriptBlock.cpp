/*
 * Writes one script block straight to the page: opening, optional template, then the caller's
 * text, which therefore follows whatever the template defines.
 */
#include "generator/ScriptBlock.h"

#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"

void WriteScriptBlock(const PageSkeleton& sk, FILE* page, const CString& progDir, const CString& text,
                      const char16_t* templ)
{
    sk.ScriptOpen(page, 1);
    if (templ)
        TemplateReader(progDir).CopyTemplate(page, templ);
    WriteHtmlText(page, text);
    sk.ScriptClose(page, 1);
}
