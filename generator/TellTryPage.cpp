/*
 * Writes one activity page in two walks over the same elements. The first only looks for the
 * heading and for a sound, because the page top and the sound set-up go out before the content.
 * The second writes the content: blockNo ties figures and sounds to the text before them, and last
 * remembers where the run's own walk is to be left. Both walks start after the head and stop at
 * the first element that EndsPage names, or at the end of the list.
 */
#include "generator/TellTryPage.h"

#include "document/CTovrin1Doc.h"
#include "generator/ActivityPage.h"
#include "generator/GenStrings.h"
#include "generator/TextBlocks.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cItsTrue.h"
#include "model/elements/cLink.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTmmTxt.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTryTxt.h"

#include <vector>

namespace {

// Where the page's elements end.
bool EndsPage(int type)
{
    switch (type) {
    case CLASSHEAD: case CHAPHEAD: case PAGEHEAD: case QZHEAD: case TMMHEAD: case SBSHEAD: case TIP:
    case TRYHEAD: case TSTHEAD: case DDHEAD:
        return true;
    default:
        return false;
    }
}

} // namespace

int WriteTellTryPage(CTovrin1Doc& doc, const TellTryKind& kind)
{
    // A refused activity gets no page and still returns 0, the same as a page that was written.
    if (RefuseSecondActivity(doc, kind.headType, kind.nameId))
        return 0;
    const POSITION headPos = doc.gen.posGen;
    cElem* head = static_cast<cElem*>(doc.lstElem.GetAt(headPos));
    const CString title = kind.headType == TMMHEAD ? static_cast<cTmmHead*>(head)->szTitle
                                                   : static_cast<cTryHead*>(head)->szTitle;
    const ActivityKind pageKind{kind.pageKind, kind.bodyClass, kind.bodyClose, kind.preloadOpen};
    ActivityPage page(doc, pageKind, kind.letter);
    if (!page.Open(IDS_CANNOT_WRITE)) {
        LeaveWalkOn(doc, headPos);
        return -1;
    }

    // What the page needs to know before it starts: its heading and whether
    // it plays sounds.
    const cHead* heading = nullptr;
    bool sounds = false;
    POSITION pos = headPos;
    // Steps over the head itself, whose type would otherwise end the walk at once.
    doc.lstElem.GetNext(pos);
    while (pos) {
        cElem* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
        const int type = elem->GetType();
        if (EndsPage(type))
            break;
        // The last heading wins, up to the first sound, where the scan stops.
        if (type == HEAD) {
            heading = static_cast<const cHead*>(elem);
        } else if (type == AUDIO) {
            sounds = true;
            break;
        }
    }
    const int noNavigation = heading && heading->iNoTopNav ? 1 : 0;

    page.Head(title, heading);
    page.BodyStart();
    doc.WriteSubPageTop(page.File(), title, page.Parent(), noNavigation);
    if (sounds)
        page.PlayIt();
    page.Put(kind.contentComment);

    const GenContext ctx = doc.PageContext();
    const TextBlocks blocks(doc, page);
    std::vector<const cAudio*> slots;
    int blockNo = 0;
    bool placed = false;
    // Stays on the head when no element follows, so LeaveWalkOn still gets a valid position.
    POSITION last = headPos;
    pos = headPos;
    doc.lstElem.GetNext(pos);
    while (pos) {
        // GetNext moves pos on, so the element's own position is kept first.
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
        const int type = elem->GetType();
        if (EndsPage(type))
            break;
        last = here;
        if (type == kind.textType) {
            ++blockNo;
            // pos already stands on the following element, so this peeks without taking it; the
            // walk still meets that element next.
            cElem* next = pos ? static_cast<cElem*>(doc.lstElem.GetAt(pos)) : nullptr;
            const auto writeText = [&] {
                if (kind.textType == TMMTXT)
                    static_cast<const cTmmTxt*>(elem)->WriteHtml(page.File(), ctx);
                else
                    static_cast<const cTryTxt*>(elem)->WriteHtml(page.File(), ctx);
            };
            // Tells the cases below whether a figure has had its place, so that one set with its
            // text is not written again.
            placed = blocks.Block(writeText, next, false, blockNo);
            continue;
        }
        switch (type) {
        case LINK: case NETLINK:
            static_cast<cLink*>(elem)->WriteHtml(page.File());
            break;
        case FIGURE:
            // Only the first figure after a text shows.
            if (!placed)
                blocks.CentredFigure(*static_cast<cFigure*>(elem), blockNo);
            placed = true;
            break;
        case AUDIO:
            if (page.Print())
                break;
            if (!placed)
                blocks.CentredSound(*static_cast<cAudio*>(elem), blockNo);
            // Slots are indexed by block number, 0 being for sounds before the first text. Sounds
            // after texts 1 and 3 give four slots, with 0 and 2 null; a second sound in one block
            // replaces the first.
            if (slots.size() <= static_cast<std::size_t>(blockNo))
                slots.resize(static_cast<std::size_t>(blockNo) + 1);
            slots[static_cast<std::size_t>(blockNo)] = static_cast<const cAudio*>(elem);
            break;
        case ITSTRUE:
            static_cast<cItsTrue*>(elem)->WriteHtml(page.File(), ctx);
            break;
        default:
            break;
        }
    }
    page.Put(kind.afterContent);
    page.SoundPlayers(slots);
    doc.WriteSubPageBottom(page.File(), page.Parent(), noNavigation);
    page.End(kind.listBeforeFont ? EndOrder::ListFirst : EndOrder::FontFirst);
    const int result = page.Close(IDS_CANNOT_WRITE);
    LeaveWalkOn(doc, last);
    return result;
}
