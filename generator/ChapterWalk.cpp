/*
 * Works on the course's flat element list, where a page or chapter has no stored end but runs on
 * until the next head element. One part finds the end of a page's elements and hands it to the
 * walk cursor. The other counts a chapter's pages by the kind of each head, using the choices
 * RunInclusion makes, and changes nothing in the list.
 */
#include "generator/ChapterWalk.h"

#include "document/CTovrin1Doc.h"
#include "generator/ActivityPage.h"
#include "generator/RunWalk.h"
#include "generator/TestSettingValues.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cTstHead.h"

POSITION LastOfPagePart(const CObList& list, POSITION pos)
{
    return LastBeforeKinds(list, pos,
                           {CLASSHEAD, CHAPHEAD, PAGEHEAD, QZHEAD, TMMHEAD, SBSHEAD, TRYHEAD, TSTHEAD, DDHEAD});
}

void LeaveWalkAfterPagePart(CTovrin1Doc& doc, POSITION head)
{
    if (!doc.iPreview)
        LeaveWalkOn(doc, LastOfPagePart(doc.lstElem, head));
}

PageInclusion RunInclusion(int print, const cPrintable* printable)
{
    PageInclusion inclusion;
    // Without the print flag or the settings the defaults of PageInclusion stand, which include
    // everything.
    if (print && printable) {
        inclusion.tests = printable->iOptions[kPrintTests] != 0;
        inclusion.quizzes = printable->iOptions[kPrintQuizzes] != 0;
        inclusion.activities = printable->iOptions[kPrintActivities] != 0;
    }
    return inclusion;
}

bool TestCountsForProgress(const CObject* testHead)
{
    // The cast is not checked, so the element passed must be a test head.
    return static_cast<const cTstHead*>(testHead)->iPlacement == kTestInSequence;
}

ChapterPages CountChapterPages(const CObList& list, POSITION head, const PageInclusion& inclusion,
                               int testOnlyCourse)
{
    ChapterPages pages;
    if (!head)
        return pages;
    const auto* chapter = static_cast<const cChapHead*>(list.GetAt(head));
    const bool testMode = testOnlyCourse || chapter->iTestChap;
    // Counted before the test mode matters: a test-only chapter keeps its title page.
    if (chapter->iNoTitlePage == 0) {
        ++pages.progress;
        ++pages.all;
    }
    // Steps past the chapter's own head, which would otherwise end the count at once in the loop.
    POSITION pos = head;
    list.GetNext(pos);
    while (pos) {
        const auto* elem = static_cast<const cElem*>(list.GetNext(pos));
        switch (elem->GetType()) {
        case CHAPHEAD:
            return pages;
        case PAGEHEAD:
            if (!testMode) {
                ++pages.progress;
                ++pages.all;
            }
            break;
        case QZHEAD:
            if (!testMode && inclusion.quizzes)
                ++pages.all;
            break;
        case TMMHEAD:
        case SBSHEAD:
        case TRYHEAD:
        case DDHEAD:
            if (!testMode && inclusion.activities)
                ++pages.all;
            break;
        case TSTHEAD:
            // A title page, three content pages, a quiz and a test outside the sequence give
            // progress 4 and all 6 when everything is included. The same chapter as test-only
            // gives 2 and 2.
            if (inclusion.tests) {
                ++pages.all;
                if (testMode || TestCountsForProgress(elem))
                    ++pages.progress;
            }
            break;
        default:
            break;
        }
    }
    return pages;
}
