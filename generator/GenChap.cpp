// A chapter with all its pages: the chapter's counters and texts, its title
// page and map entries, its own start page and menu when every chapter is a
// learning-management unit, then every page, activity and test of the
// chapter handed to its writer, with the progress window kept moving.

#include "document/CTovrin1Doc.h"
#include "document/GenProgress.h"
#include "generator/ChapterWalk.h"
#include "generator/GenStrings.h"
#include "generator/PageNames.h"
#include "generator/RunWalk.h"
#include "generator/SiteTextFlags.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cAudio.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cTxtList.h"
#include "model/text/StripTags.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <algorithm>
#include <iterator>

namespace {

// The printable-version option that centres every figure.

// What the chapter walk does with an element of a kind.
enum class Role {
    Pass,        // settings, boxes, figures, sounds and links the page writers take or leave
    Page,        // a content page
    Quiz,
    TellMore,
    Activity,    // step-by-step and try-this pages
    DrillDown,
    Test,
    ChapterEnd,
    PagePart,    // a part of a page or activity met on its own: reported outside test mode
    TestPart,    // a part of a test met on its own: reported in test mode too
    CourseHead,  // reported
};

struct WalkKind {
    int type;
    Role role;
};

constexpr WalkKind kWalkKinds[] = {
    {TSTCOLORS, Role::Pass},
    {TSTPTS, Role::Pass},
    {REGINFO, Role::Pass},
    {HEADER, Role::Pass},
    {HEAD, Role::Pass},
    {HTMLHEAD, Role::Pass},
    {FOOTER, Role::Pass},
    {FONT, Role::Pass},
    {LMSINFO, Role::Pass},
    {AUTHOR, Role::Pass},
    {NETLINK, Role::Pass},
    {FIGURE, Role::Pass},
    {AUDIO, Role::Pass},
    {TIP, Role::Pass},
    {ITSTRUE, Role::Pass},
    {TSTHINT, Role::Pass},
    {TESTINFO, Role::Pass},
    {TESTINFO2, Role::Pass},
    {USRLIST, Role::Pass},
    {TXTLIST, Role::Pass},
    // Course-wide settings the program may have added at the list's end.
    {VERSION, Role::Pass},
    {COLORS, Role::Pass},
    {GRAPHSET, Role::Pass},
    {LOGOS, Role::Pass},
    {LOGO1, Role::Pass},
    {LOGO2, Role::Pass},
    {LASTGEN, Role::Pass},
    {FONT2, Role::Pass},
    {FONT3, Role::Pass},
    {PRINTABLE, Role::Pass},
    {CERTIF, Role::Pass},
    {AUDIO1, Role::Pass},
    {AUDIO2, Role::Pass},
    {CSS, Role::Pass},
    {MASTER, Role::Pass},

    {CLASSHEAD, Role::CourseHead},
    {CHAPHEAD, Role::ChapterEnd},
    {PAGEHEAD, Role::Page},
    {QZHEAD, Role::Quiz},
    {TMMHEAD, Role::TellMore},
    {SBSHEAD, Role::Activity},
    {TRYHEAD, Role::Activity},
    {DDHEAD, Role::DrillDown},
    {TSTHEAD, Role::Test},

    {LINK, Role::PagePart},
    {BULLET, Role::PagePart},
    {BULL1, Role::PagePart},
    {FIGBULL, Role::PagePart},
    {QZQUEST, Role::PagePart},
    {QZRIGHT, Role::PagePart},
    {QZANS, Role::PagePart},
    {TMMTXT, Role::PagePart},
    {SBSTXT, Role::PagePart},
    {SBSMORE, Role::PagePart},
    {TRYTXT, Role::PagePart},
    {DDTXT, Role::PagePart},
    {TSTQUEST, Role::TestPart},
    {TSTRIGHT, Role::TestPart},
    {TSTANS, Role::TestPart},
};

constexpr bool EachKindHasOneRole()
{
    for (std::size_t i = 0; i < std::size(kWalkKinds); ++i)
        for (std::size_t j = i + 1; j < std::size(kWalkKinds); ++j)
            if (kWalkKinds[i].type == kWalkKinds[j].type)
                return false;
    return true;
}
static_assert(EachKindHasOneRole(), "an element kind is listed twice in the chapter walk");

// Kinds not in the table are reported outside test mode by their code.
const WalkKind* FindWalkKind(int type)
{
    const auto found = std::find_if(std::begin(kWalkKinds), std::end(kWalkKinds),
                                    [type](const WalkKind& kind) { return kind.type == type; });
    return found == std::end(kWalkKinds) ? nullptr : found;
}

void ReportStray(int type)
{
    if (FindWalkKind(type)) {
        AfxMessageBox(u"GenChap: Found " + ElemKindName(type) + u" in wrong place");
        return;
    }
    CString message;
    message.Format(u"GENCHAP:Element %ld found in wrong place", static_cast<long>(type));
    AfxMessageBox(message);
}

// Where an excluded quiz, activity or test ends: before the next element of
// these kinds. A skipped quiz also passes over the quizzes after it.
POSITION SkipQuiz(const CObList& list, POSITION head)
{
    return LastBeforeKinds(list, head, {CLASSHEAD, CHAPHEAD, PAGEHEAD, TMMHEAD, SBSHEAD, GLOSSHEAD, TRYHEAD, TSTHEAD,
                                        DDHEAD});
}

POSITION SkipActivity(const CObList& list, POSITION head)
{
    return LastBeforeKinds(list, head, {CLASSHEAD, CHAPHEAD, PAGEHEAD, QZHEAD, TMMHEAD, SBSHEAD, TRYHEAD, TSTHEAD,
                                        DDHEAD});
}

} // namespace

int CTovrin1Doc::GenChap()
{
    const POSITION headPos = gen.posGen;
    auto* head = static_cast<cChapHead*>(lstElem.GetAt(headPos));
    const auto chapterEnd = [&] {
        gen.posGen = LastBeforeKinds(lstElem, headPos, {CHAPHEAD});
        gen.pElemGen = static_cast<cElem*>(lstElem.GetAt(gen.posGen));
    };

    // Names and counters of the chapter.
    ++iGenChap;
    iGenPage = 0;
    const bool testMode = gen.iTestOnly || head->iTestChap;
    const PageInclusion inclusion = RunInclusion(iPrint, p_printable);
    const ChapterPages pages = CountChapterPages(lstElem, headPos, inclusion, gen.iTestOnly);
    gen.iChapPageNo = 0;
    gen.iChapItemNo = 0;
    gen.iChapPageTotal = pages.progress;
    gen.iChapItemTotal = pages.all;
    gen.szChapText = PlainText(head->szHeading);
    gen.szChapTitle = PlainText(head->szTitle);
    gen.szChapDir = gen.szChapFolder.Get(iGenChap);
    gen.szChapStem = gen.szChapDir.Left(3);

    // What the title page shows of the elements before the first page.
    ChapTitleInputs title;
    title.headPos = headPos;
    title.head = head;
    title.withQuizzes = inclusion.quizzes;
    title.withActivities = inclusion.activities;
    title.withTests = inclusion.tests;
    {
        POSITION pos = headPos;
        lstElem.GetNext(pos);
        const bool rightToLeft = LoadResString(IDS_RTL_LANGUAGE) == u"1";
        while (pos) {
            cElem* elem = static_cast<cElem*>(lstElem.GetNext(pos));
            const int type = elem->GetType();
            if (type == CHAPHEAD || type == PAGEHEAD)
                break;
            if (type == HEAD) {
                title.heading = static_cast<cHead*>(elem);
            } else if (type == FIGURE) {
                title.figure = static_cast<cFigure*>(elem);
                const int align = title.figure->iAlign;
                title.figureAlign = align == 0 ? 0 : align == 1 ? 1 : -1;
                if (iPrint && p_printable && p_printable->iOptions[kPrintCentrePictures])
                    title.figureAlign = 0;
                if (rightToLeft)
                    title.figureAlign = -title.figureAlign;
            } else if (type == AUDIO && !iPrint) {
                title.sound = static_cast<cAudio*>(elem);
            }
        }
    }

    // The map page: made by the first chapter, appended to by the others,
    // in the run's folder; it goes into the site whole at the end.
    FILE* map = nullptr;
    const CString mapName = RunBuffer(u"map" + gen.szExt);
    if (!iPreview && !iPrint) {
        map = OpenRunFile(mapName, iGenChap == 1 ? "wb" : "ab");
        if (!map && iGenChap == 1) {
            chapterEnd();
            return -1;
        }
    }

    // The title page.
    title.titlePage = ChapterPagePath(gen.szChapDir, 0, gen.szExt);
    title.isStartPage = title.titlePage.CompareNoCase(gen.szStartPage) == 0;
    FILE* page = gen.fpPrint;
    if (!iPreview && !iPrint) {
        page = OpenRunFile(title.titlePage, "wb");
        if (!page) {
            CloseRunFile(map, mapName);
            chapterEnd();
            return -1;
        }
    }
    gen.iPageKind = 5;

    if (!iPreview) {
        GetNavLinks(headPos, 0, title.titlePage, title.links);
        gen.szNextLink = title.links.next;
        gen.iNextIsSst = title.links.nextIsSst;
        const int siteOptions = p_txtList ? p_txtList->iTxtFlags : 0;
        title.hideNext = title.links.atEnd && !title.links.certificate && !title.links.nextIsSst &&
                         (siteOptions & kNoNextAtEnd);
    }

    // Every chapter its own learning-management unit: its start page and
    // menu, and its tests counted from the start.
    const bool lmsReporting = ReportsToLms(gen.iReportMode);
    if (lmsReporting && gen.iChapUnits > 0) {
        CString start;
        if (iGenChap == 1)
            start = u"../" + gen.szStartPage;
        else if (!head->iNoTitlePage)
            start = u"../" + title.titlePage;
        else if (gen.szNextLink.Left(3) == u"../")
            start = gen.szNextLink;  // already relative to the chapter folder
        else
            start.Format(u"../%s/%s", gen.szChapDir, gen.szNextLink);
        const CString menu = gen.iFrameless ? CString() : CString(u"menu" + gen.szExt);
        if (GenIndex(gen.szChapDir + u"/index" + gen.szExt, start, CString(), menu, 1, p_classHead, gen.szChapDir) >=
            0)
            GenChapMenu(gen.szChapDir, iGenChap, start);
        gen.iTestNum = 0;
        gen.iObjOffset = 0;
        gen.iScoreReq = 0;
        gen.iCountReq = 0;
    }

    if (iPreview)
        gen.szNextLink = u"#";
    if (head->iNoTitlePage == 0) {
        ++gen.iCoursePageNo;
        ++gen.iItemNo;
        ++gen.iChapPageNo;
        ++gen.iChapItemNo;
    }
    int result = GenChapTitle(page, map, title) < 0 ? -1 : 1;
    if (!iPreview && !iPrint && CloseRunFile(page, title.titlePage) < 0)
        result = -1;
    if (CloseRunFile(map, mapName) < 0)
        result = -1;
    if (head->iNoTitlePage == 0 && !gen.iTestOnly) {
        gen.szPrevLink = u"../" + title.titlePage;
        gen.iPrevIsSst = 0;
    }
    if (iPreview)
        return result;

    // Every page, activity and test of the chapter, each handed to its
    // writer, which leaves the cursor on the last element it consumed.
    iGenPage = 1;
    int drillDown = 0;
    POSITION last = headPos;
    POSITION pos = headPos;
    lstElem.GetNext(pos);
    while (pos) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(lstElem.GetAt(here));
        const int type = elem->GetType();
        const WalkKind* kind = FindWalkKind(type);
        if (kind && kind->role == Role::ChapterEnd)
            break;
        gen.posGen = here;
        gen.pElemGen = elem;
        bool wrote = false;
        const auto writing = [&](bool counts) {
            if (counts) {
                ++gen.iCoursePageNo;
                ++gen.iChapPageNo;
            }
            ++gen.iItemNo;
            ++gen.iChapItemNo;
            wrote = true;
        };
        // A kind of no role is reported by its code, like a stray page part.
        switch (kind ? kind->role : Role::PagePart) {
        case Role::Pass:
            break;
        case Role::Page:
            if (testMode) {
                ++iGenPage;
                break;
            }
            writing(true);
            GENPGS();
            drillDown = 0;
            break;
        case Role::Quiz:
            if (testMode)
                break;
            if (!inclusion.quizzes) {
                gen.posGen = SkipQuiz(lstElem, here);
                break;
            }
            writing(false);
            GenQuiz();
            break;
        case Role::TellMore:
            if (testMode)
                break;
            if (!inclusion.activities) {
                gen.posGen = SkipActivity(lstElem, here);
                break;
            }
            writing(false);
            GenTmm();
            break;
        case Role::Activity:
        case Role::DrillDown:
            if (testMode || !inclusion.activities) {
                gen.posGen = SkipActivity(lstElem, here);
                break;
            }
            writing(false);
            if (type == SBSHEAD) {
                GenSbs();
            } else if (type == TRYHEAD) {
                GenTry();
            } else {
                GenDd(drillDown);
                ++drillDown;
            }
            break;
        case Role::Test:
            if (!inclusion.tests) {
                gen.posGen = SkipActivity(lstElem, here);
                break;
            }
            writing(testMode || TestCountsForProgress(elem));
            GenTst();
            break;
        case Role::PagePart:
            if (!testMode)
                ReportStray(type);
            break;
        case Role::TestPart:
        case Role::CourseHead:
            ReportStray(type);
            break;
        case Role::ChapterEnd:
            break;
        }
        last = gen.posGen ? gen.posGen : here;
        pos = last;
        lstElem.GetNext(pos);
        if (wrote) {
            if (dlgPrg)
                dlgPrg->SetStep(gen.iItemNo);
            if (RunStopped())
                break;
        }
    }
    gen.posGen = last;
    gen.pElemGen = static_cast<cElem*>(lstElem.GetAt(last));
    return result;
}
