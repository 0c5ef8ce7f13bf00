/*
 * Sets up the activity text base with one fixed text kind and chooses the blank-line markup for
 * HTML output.
 */
#include "model/elements/cDDTxt.h"

#include "model/elements/ElemType.h"

LXR_IMPLEMENT_SERIAL(cDDTxt, cElem, ELEM_SCHEMA)

namespace {
const cActivityTxt::TextKind kDrillDownText = {16217, 16213, u"%s\n"};
} // namespace

cDDTxt::cDDTxt() : cActivityTxt(kDrillDownText)
{
    iType = DDTXT;
    iSave = 1;
}

void cDDTxt::WriteHtml(FILE* file) const
{
    WriteBlock(file, u"<br/><br/>\n");
}
