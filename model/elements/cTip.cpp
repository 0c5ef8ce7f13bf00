/*
 * Supplies the constants that make a cBoxElem a tip box: its labels, colour, picture slot and
 * markup.
 */
#include "model/elements/cTip.h"

#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"

LXR_IMPLEMENT_SERIAL(cTip, cElem, ELEM_SCHEMA)

namespace {
// The markup pieces depend on each other: tableCells begins by closing an attribute left open
// before it, tableClose ends the cell, row and table, and pictureClose ends the two spans of
// pictureOpen.
const cBoxElem::BoxKind kTipBox = {
    .siteTextTag = u"*tip",
    .labelId = 14455,
    .fieldId = 14720,
    .rule = u"-----------",
    .pictureSlot = 21,
    .colour = &cClassHead::clrTip,
    .markup = {
        .name = u"tip",
        .tableComment = u"<!-- Tip start -->\n",
        .tableCells = u"\" width=\"80%\" id=\"tiptabl\">\n<tr>\n<td valign=\"top\" width=\"10%\">\n",
        .pictureOpen = u"<span class=\"linkimg\"><span class=\"tip\">",
        .pictureClose = u"</span></span>",
        .tableAltGap = u" \n ",
        .divisionComment = u"\n<!-- Tip start -->\n",
        .divisionAltGap = u"  ",
        .textEnd = u"",
        .tableClose = u"</td></tr></table>\n",
        .tableTail = u"",
    },
};
} // namespace

cTip::cTip() : cBoxElem(kTipBox)
{
    iType = TIP;
    iSave = 1;
}
