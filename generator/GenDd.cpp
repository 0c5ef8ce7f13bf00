// A drill-down sub-page: the up button, the drill-down's title, its text
// blocks each with the figure after it beside or below it, links, and the
// players of the sounds after the blocks. The content page links to it
// with the same letter ('d' + the drill-down's index on that page).

#include "document/CTovrin1Doc.h"
#include "generator/ActivityPage.h"
#include "generator/ChapterWalk.h"
#include "generator/GenStrings.h"
#include "generator/PageNames.h"
#include "generator/RunWalk.h"
#include "generator/TextBlocks.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cDDTxt.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cLink.h"

#include <algorithm>
#include <vector>

namespace {

constexpr ActivityKind kDrillDown{23, u"subpage", u" >\n ", u"if (document.images) { // Active Images\n"};

// Where the sub-page's heading and sounds are looked for.
bool EndsScan(int type)
{
    switch (type) {
    case CLASSHEAD: case CHAPHEAD: case PAGEHEAD: case QZHEAD: case TMMHEAD: case SBSHEAD: case TIP: case TRYHEAD:
    case TSTHEAD: case DDHEAD:
        return true;
    default:
        return false;
    }
}

// Where the sub-page's content ends: net links and it's-true boxes belong
// to the content page.
bool EndsContent(int type)
{
    return EndsScan(type) || type == NETLINK || type == ITSTRUE;
}

} // namespace

int CTovrin1Doc::GenDd(int index)
{
    const POSITION headPos = gen.posGen;
    const auto* head = static_cast<const cDDHead*>(lstElem.GetAt(headPos));
    const char16_t letter = DrillDownLetter(index, std::max(0, iGenPage - 1), iGenChap);
    if (!letter) {
        // No name for it: the content page shows no link either.
        LeaveWalkOn(*this, LastOfPagePart(lstElem, headPos));
        return 0;
    }
    ActivityPage page(*this, kDrillDown, letter);
    if (!page.Open(IDS_CANNOT_WRITE)) {
        LeaveWalkOn(*this, headPos);
        return -1;
    }

    const cHead* heading = nullptr;
    bool sounds = false;
    POSITION pos = headPos;
    lstElem.GetNext(pos);
    while (pos) {
        const auto* elem = static_cast<const cElem*>(lstElem.GetNext(pos));
        const int type = elem->GetType();
        if (EndsScan(type))
            break;
        if (type == HEAD)
            heading = static_cast<const cHead*>(elem);
        else if (type == AUDIO && !iPrint)
            sounds = true;
    }
    // A drill-down opened in a window of its own has no page to go up to.
    const int noUp = head->iOption2 || (heading && heading->iNoTopNav) ? 1 : 0;

    page.Head(head->szTitle, heading);
    page.BodyStart(sounds);
    WriteSubPageTop(page.File(), head->szTitle, page.Parent(), noUp);

    const TextBlocks blocks(*this, page);
    std::vector<const cAudio*> slots;
    int blockNo = 0;
    bool placed = false;
    POSITION last = headPos;
    pos = headPos;
    lstElem.GetNext(pos);
    // The figure right after the head is the link's picture on the content
    // page.
    if (pos && static_cast<const cElem*>(lstElem.GetAt(pos))->GetType() == FIGURE) {
        last = pos;
        lstElem.GetNext(pos);
    }
    while (pos) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(lstElem.GetNext(pos));
        const int type = elem->GetType();
        if (EndsContent(type))
            break;
        last = here;
        switch (type) {
        case LINK:
            static_cast<cLink*>(elem)->WriteHtml(page.File());
            break;
        case FIGURE:
            if (!placed)
                blocks.CentredFigure(*static_cast<cFigure*>(elem), blockNo);
            placed = true;
            break;
        case AUDIO:
            if (iPrint)
                break;
            if (!placed)
                blocks.CentredSound(*static_cast<cAudio*>(elem), blockNo);
            if (blockNo > 0) {
                if (slots.size() < static_cast<std::size_t>(blockNo))
                    slots.resize(static_cast<std::size_t>(blockNo));
                slots[static_cast<std::size_t>(blockNo - 1)] = static_cast<const cAudio*>(elem);
            }
            break;
        case DDTXT: {
            ++blockNo;
            cElem* next = pos ? static_cast<cElem*>(lstElem.GetAt(pos)) : nullptr;
            const auto* text = static_cast<const cDDTxt*>(elem);
            placed = blocks.Block([&] { text->WriteHtml(page.File()); }, next, true, blockNo);
            break;
        }
        default:
            break;
        }
    }

    page.SoundPlayers(slots);
    WriteSubPageBottom(page.File(), page.Parent(), noUp);
    page.End(EndOrder::FontFirst);
    const int result = page.Close(IDS_CANNOT_WRITE);
    LeaveWalkOn(*this, last);
    return result;
}
