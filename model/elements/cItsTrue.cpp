/*
 * Describes the it's-true box as a constant table of labels, picture slot, colour and markup,
 * which the constructor hands to cBoxElem. The class itself adds nothing but its type and the save
 * flag.
 */
#include "model/elements/cItsTrue.h"

#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"

LXR_IMPLEMENT_SERIAL(cItsTrue, cElem, ELEM_SCHEMA)

namespace {
// Slot 20 is the place of "true" in cGraphSet's stem list, so the two must stay in step.
const cBoxElem::BoxKind kItsTrueBox = {
    .siteTextTag = u"*itstrue",
    .labelId = 14454,
    .fieldId = 14719,
    .rule = u"-----------------",
    .pictureSlot = 20,
    .colour = &cClassHead::clrTrue,
    .markup = {
        .name = u"true",
        .tableComment = u"<!-- It's true start -->\n",
        .tableCells = u"\" width=\"80%\">\n<tr>\n  <td width=\"10%\">",
        .pictureOpen = u"<span class=\"trueimg\">",
        .pictureClose = u"</span>",
        .tableAltGap = u" ",
        .divisionComment = u"<!-- It's true start -->\n",
        .divisionAltGap = u" ",
        .textEnd = u"\n",
        .tableClose = u"  </td></tr></table><!-- ItsTrue End -->",
        .tableTail = u"\n",
    },
};
} // namespace

cItsTrue::cItsTrue() : cBoxElem(kItsTrueBox)
{
    iType = ITSTRUE;
    iSave = 1;
}
