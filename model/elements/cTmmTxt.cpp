/*
 * Sets up cActivityTxt with the label ids and listing format of a tell-me-more text, and picks the
 * paragraph break by page kind.
 */
#include "model/elements/cTmmTxt.h"

#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"

LXR_IMPLEMENT_SERIAL(cTmmTxt, cElem, ELEM_SCHEMA)

namespace {
const cActivityTxt::TextKind kTellMoreText = {3003, 3003, u"\n%s\n\n"};
} // namespace

cTmmTxt::cTmmTxt() : cActivityTxt(kTellMoreText)
{
    iType = TMMTXT;
    iSave = 1;
}

void cTmmTxt::WriteHtml(FILE* file, const GenContext& ctx) const
{
    WriteBlock(file, ctx.IsPlainHtml() ? u"\n<p>" : u"\n<br/><br/>");
}
