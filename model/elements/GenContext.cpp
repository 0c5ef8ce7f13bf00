/*
 * Answers the element writers' questions from what the run supplied, with a fallback for each
 * pointer that is null, so a writer can ask without testing them first.
 */
#include "model/elements/GenContext.h"

#include "model/html/PageSkeleton.h"
#include "model/elements/cCSS.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cPrintable.h"

bool GenContext::DivisionLayout() const
{
    return cssGen && cssGen->iLayout != 0;
}

bool GenContext::ClassLayout() const
{
    return cssGen && cssGen->iSheetMode > 0;
}

CString GenContext::Picture(int slot) const
{
    // The range test comes before the indexing: slot -1 or kSlotCount yields an empty name instead
    // of a read outside szFile.
    if (!graphSetGen || slot < 0 || slot >= cGraphSet::kSlotCount)
        return CString();
    return graphSetGen->szFile[slot];
}

int GenContext::PrintOption(int index) const
{
    if (index < 0 || index >= cPrintable::kOptionCount)
        return 0;
    // Built once, on the first call with a valid index, then shared by every context that has no
    // printable settings.
    static const cPrintable defaults;
    return (printable ? printable : &defaults)->iOptions[index];
}

CString GenContext::FontStart(FILE* file) const
{
    return page ? page->FontStart(file, 0) : CString();
}

CString GenContext::FontEnd(FILE* file) const
{
    return page ? page->FontEnd(file, 0) : CString();
}

int GenContext::IsPlainHtml() const
{
    return page ? page->IsPlainHtml() : 1;
}

CString GenContext::ScriptOpen(FILE* file) const
{
    return page ? page->ScriptOpen(file, 0) : CString();
}

CString GenContext::ScriptClose(FILE* file) const
{
    return page ? page->ScriptClose(file, 0) : CString();
}
