// A step-by-step page: the title line, the introduction and a table with
// one row per step (its number, its instruction and, when any step has a
// picture, a picture text or a sound, a picture column), then the closing
// text and the players of the steps' sounds.

#include "document/CTovrin1Doc.h"
#include "generator/ActivityPage.h"
#include "generator/GenStrings.h"
#include "generator/PageNames.h"
#include "model/elements/ActivityText.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/elements/SiteTextLabel.h"
#include "model/elements/cAudio.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cLink.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cSbsMore.h"
#include "model/elements/cSbsTxt.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "platform/core/MessageBox.h"

#include <vector>

namespace {

constexpr UINT IDS_STEP_LABEL = 14481;
constexpr UINT IDS_INSTRUCTION_LABEL = 14482;
constexpr UINT IDS_GRAPHIC_LABEL = 14483;

constexpr ActivityKind kSteps{21, u"sbspage", u">\n", u"if (document.images) {  // Active Images\n"};

// Where the steps end; the closing text ("more") ends them too and is
// written after the table.
bool EndsSteps(int type)
{
    // Both walks of GenSbs stop by this test, so the picture column and the sound slots found in
    // the first match the rows written in the second. SBSHEAD is not here: a second head inside
    // the steps is reported, and the walk goes on.
    switch (type) {
    case CLASSHEAD: case CHAPHEAD: case PAGEHEAD: case QZHEAD: case TMMHEAD: case SBSMORE: case TRYHEAD:
    case TSTHEAD: case DDHEAD:
        return true;
    default:
        return false;
    }
}

// Kinds of other parts of a page that the steps report and pass over.
bool StrayInSteps(int type)
{
    // The answer only picks the wording of the message in the second walk; either way the element
    // is skipped.
    switch (type) {
    case LINK: case BULLET: case BULL1: case FIGBULL: case QZQUEST: case QZRIGHT: case QZANS: case TMMTXT:
    case SBSHEAD: case TIP: case ITSTRUE: case TRYTXT: case TSTQUEST: case TSTRIGHT: case TSTANS:
        return true;
    default:
        return false;
    }
}

void Report(const char16_t* format, int type)
{
    CString message;
    message.Format(format, static_cast<long>(type));
    AfxMessageBox(message);
}

} // namespace

// Walks the step elements twice. The first walk finds the heading, the need for a picture column
// and the sound of each step, because the head row and the play script are written before any
// step; the second writes the rows. Returns 0 when the activity is refused, -1 when the page
// cannot be opened, else the result of closing it.
int CTovrin1Doc::GenSbs()
{
    if (RefuseSecondActivity(*this, SBSHEAD, IDS_STEP_NAME))
        return 0;
    // gen.posGen must stand on the steps' own head element; the cast on the next line does not
    // check it.
    const POSITION headPos = gen.posGen;
    const auto* head = static_cast<const cSbsHead*>(lstElem.GetAt(headPos));
    ActivityPage page(*this, kSteps, kStepLetter);
    if (!page.Open(IDS_CANNOT_WRITE)) {
        LeaveWalkOn(*this, headPos);
        return -1;
    }

    // The page's heading, whether it needs a picture column, and the sound
    // of each step (slot k - 1 for step k).
    const cHead* heading = nullptr;
    bool column = false;
    bool sounds = false;
    std::vector<const cAudio*> slots;
    int step = 0;
    POSITION pos = headPos;
    // Steps over the head itself, so the loop begins with the element after it.
    lstElem.GetNext(pos);
    while (pos) {
        cElem* elem = static_cast<cElem*>(lstElem.GetNext(pos));
        const int type = elem->GetType();
        if (EndsSteps(type))
            break;
        switch (type) {
        case HEAD:
            // When several headings occur, the last one before the end of the steps counts.
            heading = static_cast<const cHead*>(elem);
            break;
        case NETLINK:
            break;
        case FIGURE:
            column = true;
            break;
        case AUDIO:
            // In print a sound asks for no column, no slot and no play script; the second walk
            // skips it under the same condition.
            if (iPrint)
                break;
            sounds = true;
            column = true;
            if (step > 0) {
                // Slots grow only as far as the latest step with a sound, and steps without one
                // stay null. Sounds on steps 1 and 3 give three slots with the middle one null. A
                // second sound in the same step replaces the first.
                if (slots.size() < static_cast<std::size_t>(step))
                    slots.resize(static_cast<std::size_t>(step));
                slots[static_cast<std::size_t>(step - 1)] = static_cast<const cAudio*>(elem);
            }
            break;
        case SBSTXT:
            // Counted before the elements that follow, so a sound after this text belongs to this
            // step.
            ++step;
            if (!static_cast<const cSbsTxt*>(elem)->szText2.IsEmpty())
                column = true;
            break;
        default:
            Report(u"GENSBS2:Element %ld not found", type);
            break;
        }
    }
    // Without a heading the navigation stays. The same value goes to the top and the bottom of the
    // page, which must agree.
    const int noNavigation = heading && heading->iNoTopNav ? 1 : 0;
    const PageSkeleton& sk = Skeleton();

    page.Head(head->szTitle, heading);
    page.BodyStart();
    WriteSubPageTop(page.File(), head->szHeading, page.Parent(), noNavigation);

    // The introduction.
    const char16_t* paragraph = page.Sheet() && sk.IsPlainHtml() ? u"\n<p>" : u"<br/><br/>\n";
    const CString intro = ParagraphText(head->szIntro, paragraph);
    if (page.Sheet())
        page.Put((iPrint ? CString(u"<div class=\"summarydiv\"><div class=\"summaryspan\">\n")
                         : CString(u"<div id=\"summarydiv\" tabindex=\"0\"><div id=\"summaryspan\">\n")) +
                 intro + u"\n</div></div>\n");
    else
        page.Put(intro + u"\n<br/>\n");
    if (sounds)
        page.PlayIt();

    // The table's head row.
    const auto label = [&](UINT id, const char16_t* tag, const char16_t* span) {
        CString text = sk.FontStart(nullptr, 0);
        text += page.Sheet() ? u"<span class=\"" + CString(span) + u"\">" : CString(u"<b>");
        text += SiteTextLabel(this, tag, id);
        text += page.Sheet() ? u"</span>" : u"</b>";
        return text + sk.FontEnd(nullptr, 0);
    };
    CString table;
    if (page.Block()) {
        table = u"<table class=\"sbstable\"><tr class=\"sbsheadrow\">\n<th class=\"sbsnum\">";
    } else {
        // Without a course header the head row is white.
        const COLORREF colour = p_classHead ? p_classHead->clrStep : 0xFFFFFF;
        table.Format(u"<table border=\"1\" >\n<tr bgcolor=\"%s\">\n  <th width=\"10%%\">", HtmlColour(colour));
    }
    table += label(IDS_STEP_LABEL, u"*step", u"sbsheadnum") + u" </th>\n";
    // Number, instruction and picture make three columns. Without pictures the instruction heading
    // spans two, so the head row keeps the same width.
    table += column ? u"  <th class=\"sbsinstr\">" : u"  <th colspan=\"2\">";
    table += label(IDS_INSTRUCTION_LABEL, u"*instruction", u"sbsheadinstr") + u"</th>\n";
    if (column)
        table += u"<th class=\"sbsgraph\">" + label(IDS_GRAPHIC_LABEL, u"*whatitlooks", u"sbsheadgraphic") +
                 u"</th>\n";
    page.Put(table + u"</tr>\n");

    // The steps.
    const GenContext ctx = PageContext();
    // The count starts again and must run as in the first walk, since step k finds its sound in
    // slot k - 1.
    step = 0;
    // The last element that belongs to this activity, from which the run's walk is set to go on.
    // With no steps it stays on the head.
    POSITION last = headPos;
    pos = headPos;
    lstElem.GetNext(pos);
    const cSbsMore* more = nullptr;
    while (pos) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(lstElem.GetNext(pos));
        const int type = elem->GetType();
        // Tested before EndsSteps, which is also true for this type: the other way round the
        // closing text would be lost. It belongs to the activity, so it becomes the last element,
        // while any other ending element is left for the run's walk.
        if (type == SBSMORE) {
            more = static_cast<const cSbsMore*>(elem);
            last = here;
            break;
        }
        if (EndsSteps(type))
            break;
        last = here;
        switch (type) {
        case HEAD:
            break;
        case NETLINK:
            static_cast<cLink*>(elem)->WriteHtml(page.File());
            break;
        case FIGURE:
            // The step is passed counting from 0, as the slots are: a picture after the text of
            // step 3 gets 2.
            static_cast<cFigure*>(elem)->WriteHtml(page.File(), ctx, step - 1, 0);
            break;
        case AUDIO:
            if (!iPrint)
                static_cast<cAudio*>(elem)->WriteHtml(page.File(), ctx, step - 1, 0);
            break;
        case SBSTXT: {
            ++step;
            // The step's writer gets the address of this position and may move it over elements it
            // has written itself. The walk then goes on after wherever it was left, so those
            // elements are not handled twice.
            POSITION row = here;
            static_cast<const cSbsTxt*>(elem)->WriteHtml(page.File(), step, &row, ctx, step - 1);
            last = row;
            pos = row;
            lstElem.GetNext(pos);
            break;
        }
        default:
            Report(StrayInSteps(type) ? u"GenSbs - Found element %ld in wrong place" : u"GENSBS3:Element %ld not found",
                   type);
            break;
        }
    }
    // The closing text stands outside the table, so the table must end first.
    page.Put(u"</table>\n");
    if (more)
        more->WriteHtml(page.File(), ctx);

    page.SoundPlayers(slots);
    WriteSubPageBottom(page.File(), page.Parent(), noNavigation);
    page.End(EndOrder::FontFirst);
    // The result is kept so that the walk's position is set even when closing the file fails.
    const int result = page.Close(IDS_CANNOT_WRITE);
    LeaveWalkOn(*this, last);
    return result;
}
