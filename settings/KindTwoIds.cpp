/*
 * Walks the course list once, counting chapters and the pages within each, so that a test can be
 * captioned by its position. For each test head it finds or makes the parameter element, checks
 * the identifier there and, if that is not 16 digits, calls the launcher slot, which may be unset.
 */
#include "settings/KindTwoIds.h"

#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "model/elements/ElemType.h"
#include "model/elements/cPageHead.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"

namespace {

bool IsSixteenDigits(CString id)
{
    // Works on a copy, so blanks around the stored identifier are tolerated and stay there.
    id.Trim();
    if (id.GetLength() != 16)
        return false;
    for (int i = 0; i < id.GetLength(); ++i)
        if (id[i] < u'0' || id[i] > u'9')
            return false;
    return true;
}

} // namespace

CString KindTwoCaption(long chapter, long page, const CString& pageTitle)
{
    // Line breaks are dropped without a blank in their place: chapter 2, page 3 and "Unit\r\nOne"
    // give 2.3 "UnitOne".
    CString title = pageTitle;
    title.Remove(u'\r');
    title.Remove(u'\n');
    title.Trim();
    CString caption;
    caption.Format(u"%ld.%ld", chapter, page);
    if (!title.IsEmpty())
        caption += u" \"" + title + u"\"";
    return caption;
}

bool AskKindTwoIds(CTovrin1Doc& doc)
{
    const auto& ask = GetDocLaunchers().testReportingId;
    CObList& list = doc.lstElem;
    bool changed = false;
    long chapter = 0;
    long page = 0;
    CString pageTitle;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        auto* elem = static_cast<cElem*>(list.GetNext(pos));
        const int type = elem->GetType();
        if (type == CHAPHEAD) {
            ++chapter;
            page = 0;
            continue;
        }
        if (type == PAGEHEAD) {
            ++page;
            pageTitle = static_cast<cPageHead*>(elem)->szTitle;
            continue;
        }
        if (type != TSTHEAD)
            continue;
        cTstParm* parm = nullptr;
        for (POSITION scan = pos; scan && !parm;) {
            auto* here = static_cast<cElem*>(list.GetNext(scan));
            // A parameter element beyond the next chapter or page head belongs to another page and
            // must not be taken.
            if (here->GetType() == CHAPHEAD || here->GetType() == PAGEHEAD)
                break;
            if (here->GetType() == TSTPARM)
                parm = static_cast<cTstParm*>(here);
        }
        if (!parm) {
            parm = new cTstParm;
            // Goes in right behind the test head; pos already points past that place, so the walk
            // doesn't visit the new element.
            list.InsertAfter(at, parm);
            changed = true;
        }
        // Without a launcher nothing is asked, but missing parameter elements are still made and
        // reported as a change.
        if (IsSixteenDigits(parm->GetTestName2()) || !ask)
            continue;
        ask(doc, *static_cast<cTstHead*>(elem), at, KindTwoCaption(chapter, page, pageTitle));
    }
    return changed;
}
