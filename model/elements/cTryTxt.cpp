/*
 * Sets up cActivityTxt with the label ids and listing format of a try-this text, and picks the
 * paragraph break by page kind.
 */
#include "model/elements/cTryTxt.h"

#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"

LXR_IMPLEMENT_SERIAL(cTryTxt, cElem, ELEM_SCHEMA)

namespace {
const cActivityTxt::TextKind kTryText = {3103, 3103, u"%s\n"};
} // namespace

cTryTxt::cTryTxt() : cActivityTxt(kTryText)
{
    iType = TRYTXT;
    iSave = 1;
}

void cTryTxt::WriteHtml(FILE* file, const GenContext& ctx) const
{
    WriteBlock(file, ctx.IsPlainHtml() ? u"\n<p>" : u"\n<br/><br/>");
}
