// Where a page's next button leads, and where a test's pass and fail lead.
//
// The resolver walks the course list forward from the page, following the
// page sequence: chapter title pages, content pages, and the tests that are
// pages of the sequence. Ends of chapters and of the course follow the run's
// reporting, server-side testing, tests-only and certificate settings.

#include "document/CTovrin1Doc.h"
#include "document/project/ProjectMessages.h"
#include "generator/GenStrings.h"
#include "generator/PageNames.h"
#include "generator/RunModes.h"
#include "generator/TestSettingValues.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/UnitHeads.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstJump.h"
#include "model/elements/cTxtList.h"
#include "model/html/AppendPieces.h"
#include "model/html/SafeFileId.h"
#include "platform/core/MessageBox.h"

#include <algorithm>

namespace {

// Branching choices of a test's jump element.
enum BranchKind {
    BRANCH_SAME_TEST = 0,
    BRANCH_CALLER_PAGE = 1,
    BRANCH_NEXT_PAGE = 2,
    BRANCH_SECOND_PAGE = 3,
    BRANCH_CHAPTER_ENDS = 4,
    BRANCH_ADDRESS = 5,
    BRANCH_NEXT_CHAPTER = 6,
};

// What the walks need of one test, read from its head and its group.
struct TestLinkFacts {
    POSITION pos = nullptr;
    cTstJump* jump = nullptr;
    CString name;  // the server's name for it, sanitised; may be empty
    bool inSequence = false;
    bool local = false;
};

TestLinkFacts ReadTest(const CObList& list, POSITION headPos)
{
    TestLinkFacts facts;
    facts.pos = headPos;
    facts.inSequence = static_cast<cTstHead*>(list.GetAt(headPos))->iPlacement == kTestInSequence;
    bool parmSeen = false;
    POSITION pos = headPos;
    list.GetNext(pos);
    while (pos) {
        cElem* elem = static_cast<cElem*>(list.GetNext(pos));
        if (IsUnitHead(elem->iType))
            break;
        if (elem->iType == TSTPARM && !parmSeen) {
            const cTstParm* parm = static_cast<cTstParm*>(elem);
            facts.name = SafeFileId(parm->GetTestName());
            facts.local = parm->iServerFlag == kTestGradedLocally;
            parmSeen = true;
        } else if (elem->iType == TSTJUMP) {
            // The test editor keeps the last one it meets.
            facts.jump = static_cast<cTstJump*>(elem);
        }
    }
    return facts;
}

// A link target and whether it names a server test.
struct Target {
    CString link;
    int isSst = 0;
    bool set = false;
};

// Where the walk stands: chapter number, its head and the page number.
struct WalkPlace {
    int chapter = 1;
    cChapHead* head = nullptr;
    int page = 0;
};

class NavResolver : private RunModes {
public:
    NavResolver(CTovrin1Doc& doc, int mode, CTovrin1Doc::NavLinks& out)
        : RunModes(doc), m_doc(doc), m_mode(mode), m_out(out)
    {
    }

    int Resolve(POSITION pos, const CString& currentFile);

private:
    const GenRunState& Run() const { return m_doc.gen; }
    bool ChapterUnits() const { return ReportsToLms(Run().iReportMode) && Run().iChapUnits > 0; }
    // Units of their own under reporting modes 1 and 4: a test's branching
    // never leaves its chapter's unit.
    bool BranchInUnit() const { return ChapterUnits() && !ReportsBySession(Run().iReportMode); }
    bool ServerTest(const TestLinkFacts& test) const { return OwnServerMakesTests(Run().iReportMode, Run().iSst) && !test.local; }
    bool TestsOnly(const cChapHead* head) const { return Run().iTestOnly || (head && head->iTestChap); }
    bool CertificateInUse() const { return m_doc.p_certif && m_doc.p_certif->iLastTest > 0; }
    CString Folder(int chapter) const { return Run().szChapFolder.Get(chapter); }
    cChapHead* HeadOf(int chapter) const;
    // The chapter a head starts: its place in the chapter index, else the
    // one after `counted`.
    int ChapterOf(POSITION head, int counted) const;

    // A chapter page from the page being written: "../" + path from a
    // chapter folder (mode 0), the path from the root (other modes), or the
    // anchor in a printable run.
    CString ChapterLink(int chapter, int page, char16_t letter) const;
    // A course-level page ("exit", "end", "main"): "../" + name + extension
    // from a chapter folder, name + extension from the root, "#" + anchor in
    // a printable run.
    CString CourseLink(const char16_t* stem, const char16_t* anchor) const;
    // Branch targets, always written from a chapter folder.
    CString BranchPage(int chapter, int page, char16_t letter) const;
    CString BranchCourse(const char16_t* stem) const;

    void ReportMissingName(int page, int chapter) const;
    void ScanForward(POSITION pos, WalkPlace place);
    void EndOfCourse();

    // Branching of the test at `test`.
    void Branch(const TestLinkFacts& test, const WalkPlace& place, const CString& currentFile);
    Target BranchTarget(int kind, bool pass, const TestLinkFacts& test, const WalkPlace& place,
                        const CString& currentFile) const;
    Target TestTarget(const TestLinkFacts& test, int chapter, int page) const;
    Target FollowingPage(int rank, const TestLinkFacts& test, const WalkPlace& place, bool keepWalking) const;
    Target FirstTestOfChapter(int chapter) const;
    Target FirstTestAfter(POSITION pos, WalkPlace place) const;
    Target FirstTestOfCourse() const;
    Target FollowingChapterStart(POSITION pos, int chapter) const;
    Target ChapterStart(int chapter) const;

    CTovrin1Doc& m_doc;
    const int m_mode;
    CTovrin1Doc::NavLinks& m_out;
    bool m_found = false;
    bool m_atTest = false;
    // The server test the scan linked from a page that is not a test.
    TestLinkFacts m_linkedTest;
    WalkPlace m_linkedPlace;
};

cChapHead* NavResolver::HeadOf(int chapter) const
{
    const POSITION pos = m_doc.posChap.GetAt(chapter - 1);
    return pos ? static_cast<cChapHead*>(m_doc.lstElem.GetAt(pos)) : nullptr;
}

int NavResolver::ChapterOf(POSITION head, int counted) const
{
    const int index = m_doc.posChap.Find(head);
    return index >= 0 ? index + 1 : counted + 1;
}

CString NavResolver::ChapterLink(int chapter, int page, char16_t letter) const
{
    // Put together in one string: this runs for every page's links.
    const CString folder = Folder(chapter);
    CString link;
    if (Print()) {
        link = u"#";
        AppendPrintAnchorName(link, page, folder, letter);
        return link;
    }
    AppendPieces(link, {m_mode == 0 ? u"../" : u"", folder, u"/"});
    AppendPrintAnchorName(link, page, folder, letter);
    link += Run().szExt;
    return link;
}

CString NavResolver::CourseLink(const char16_t* stem, const char16_t* anchor) const
{
    if (Print())
        return CString(u"#") + anchor;
    const CString name = CString(stem) + Run().szExt;
    return m_mode == 0 ? u"../" + name : name;
}

CString NavResolver::BranchPage(int chapter, int page, char16_t letter) const
{
    return u"../" + ChapterPagePath(Folder(chapter), page, Run().szExt, letter);
}

CString NavResolver::BranchCourse(const char16_t* stem) const
{
    return CString(u"../") + stem + Run().szExt;
}

void NavResolver::ReportMissingName(int page, int chapter) const
{
    ReportResString(IDS_TEST_WITHOUT_NAME, MB_ICONWARNING, page, chapter);
}

int NavResolver::Resolve(POSITION pos, const CString& currentFile)
{
    m_out = CTovrin1Doc::NavLinks{};
    const CObList& list = m_doc.lstElem;
    cElem* atPos = pos ? static_cast<cElem*>(list.GetAt(pos)) : nullptr;
    m_atTest = atPos && atPos->iType == TSTHEAD;

    WalkPlace place;
    place.page = m_doc.iGenPage - (m_atTest ? 1 : 0);
    place.chapter = std::max(1, m_doc.iGenChap);
    place.head = HeadOf(place.chapter);

    TestLinkFacts ownTest;
    if (m_atTest) {
        ownTest = ReadTest(list, pos);
        m_out.testName = ownTest.name;
        m_out.jump = ownTest.jump;
        if (ServerTest(ownTest) && ownTest.name.IsEmpty())
            ReportMissingName(place.page, m_doc.iGenChap);
    }

    if (m_mode == 1 || m_mode == 3 || m_mode == 4) {
        const bool noInstructions = m_doc.p_txtList && m_doc.p_txtList->iInstrPage == 1;
        if (!noInstructions && !Run().iTestOnly) {
            m_out.next = CString(u"instr") + Run().szExt;
            m_found = true;
        }
    } else if (m_mode == 2 && !Run().iTestOnly) {
        m_out.next = CString(u"index2") + Run().szExt;
        m_found = true;
    }

    if (!m_found)
        ScanForward(pos, place);
    EndOfCourse();

    if (m_atTest)
        Branch(ownTest, place, currentFile);
    else if (m_out.nextIsSst && m_linkedTest.pos)
        Branch(m_linkedTest, m_linkedPlace, currentFile);
    return m_found ? 1 : 0;
}

void NavResolver::ScanForward(POSITION pos, WalkPlace place)
{
    const CObList& list = m_doc.lstElem;
    if (m_mode == 0) {
        if (!pos) {
            m_out.atEnd = 1;
            return;
        }
        list.GetNext(pos);
    }
    // Modes other than 0 start on the course list or a chapter head: the
    // first chapter head met is the chapter the walk starts in.
    bool chapterMet = m_mode == 0;
    while (pos && !m_found) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(list.GetNext(pos));
        switch (elem->iType) {
        case CHAPHEAD: {
            cChapHead* head = static_cast<cChapHead*>(elem);
            const bool underWay = chapterMet;
            const cChapHead* left = place.head;
            place.chapter = underWay ? ChapterOf(here, place.chapter) : ChapterOf(here, place.chapter - 1);
            place.head = head;
            place.page = 0;
            chapterMet = true;
            if (ChapterUnits() && underWay) {
                if (m_mode == 5) {
                    // Each chapter is a unit of its own: the side bar's
                    // walk ends with the chapter.
                    if (TestsOnly(left)) {
                        m_out.next = Print() ? CString(u"#exit") : CString(u"exit") + Run().szExt;
                        m_out.atEnd = 1;
                        m_found = true;
                    }
                    return;
                }
                if (m_mode == 0 || m_mode == 2 || m_mode == 3) {
                    m_out.next = CourseLink(u"exit", u"exit");
                    m_out.atEnd = 1;
                    m_found = true;
                    break;
                }
            }
            if (!head->iNoTitlePage) {
                m_out.next = ChapterLink(place.chapter, 0, 0);
                m_found = true;
            }
            break;
        }
        case PAGEHEAD:
            ++place.page;
            if (!TestsOnly(place.head)) {
                m_out.next = ChapterLink(place.chapter, place.page, 0);
                m_found = true;
            }
            break;
        case TSTHEAD: {
            const TestLinkFacts test = ReadTest(list, here);
            const bool inSequence = test.inSequence || TestsOnly(place.head);
            if (ServerTest(test)) {
                if (test.name.IsEmpty())
                    ReportMissingName(place.page, place.chapter);
                // From a test page the name is the following test's: it
                // never replaces the page's own test name.
                if (m_atTest) {
                    if (inSequence)
                        m_out.next = test.name;
                } else {
                    m_out.testName = test.name;
                    if (m_mode != 0 && inSequence)
                        m_out.next = test.name;
                }
                if (inSequence) {
                    m_out.nextIsSst = 1;
                    m_found = true;
                    if (!m_atTest) {
                        m_linkedTest = test;
                        m_linkedPlace = place;
                        m_out.jump = test.jump;
                    }
                }
            } else if (inSequence && (Run().iSst != 2 || test.local)) {
                m_out.nextIsSst = 0;
                m_out.next = ChapterLink(place.chapter, place.page, kTestLetter);
                m_found = true;
            }
            break;
        }
        default:
            break;
        }
    }
}

void NavResolver::EndOfCourse()
{
    const cCertif* certif = m_doc.p_certif;
    const bool certInUse = CertificateInUse();
    const int sst = Run().iSst;
    const int report = Run().iReportMode;

    if ((!m_found || m_out.atEnd) && certif && !m_out.nextIsSst && OffersCertificate(report, sst)) {
        if (certInUse)
            m_out.certificate = 1;
        if (certInUse && certif->iCertMode) {
            // The course ends on the certificate page.
            m_out.next = m_mode == 0 ? BranchCourse(u"cert/cert") : CString(u"cert/cert") + Run().szExt;
            m_out.atEnd = 1;
            return;
        }
    }
    if (m_found)
        return;

    if (OwnServerInUse(Run().iReportMode, sst)) {
        m_out.next = CourseLink(u"end", u"end");
        if (certInUse) {
            m_out.next = m_mode == 0 ? BranchCourse(u"cert/cert") : CString(u"cert/cert") + Run().szExt;
            m_out.certificate = 1;
            m_found = true;
            return;
        }
    }
    if (EndsAtExitPage(Run().iReportMode, sst)) {
        m_out.next = CourseLink(u"exit", u"exit");
        if (certInUse)
            m_out.certificate = 1;
    }
    if (report == kReportNone) {
        m_out.atEnd = 1;
        if (Run().iTestOnly)
            m_out.next = CourseLink(u"end", u"end");
        else if (Print())
            m_out.next = u"#main";
        else
            m_out.next = m_mode == 0 ? u"../" + Run().szStartPage : Run().szStartPage;
    }
}

void NavResolver::Branch(const TestLinkFacts& test, const WalkPlace& place, const CString& currentFile)
{
    if (!test.jump || test.jump->iBranch != 1)
        return;
    const Target pass = BranchTarget(test.jump->iPassTarget, true, test, place, currentFile);
    const Target fail = BranchTarget(test.jump->iFailTarget, false, test, place, currentFile);
    if (pass.set) {
        m_out.pass = pass.link;
        m_out.passIsSst = pass.isSst;
    }
    if (fail.set) {
        m_out.fail = fail.link;
        m_out.failIsSst = fail.isSst;
    }
}

Target NavResolver::TestTarget(const TestLinkFacts& test, int chapter, int page) const
{
    if (ServerTest(test))
        return {test.name, 1, true};
    return {BranchPage(chapter, page, kTestLetter), 0, true};
}

Target NavResolver::BranchTarget(int kind, bool pass, const TestLinkFacts& test, const WalkPlace& place,
                                 const CString& currentFile) const
{
    if (kind == BRANCH_NEXT_CHAPTER && BranchInUnit())
        kind = BRANCH_CHAPTER_ENDS;
    const bool keepWalking =
        test.jump->iPassTarget == BRANCH_NEXT_CHAPTER || test.jump->iFailTarget == BRANCH_NEXT_CHAPTER;
    switch (kind) {
    case BRANCH_SAME_TEST:
        if (ServerTest(test))
            return {test.name, 1, true};
        return {PageFileName(place.page, Folder(place.chapter), Run().szExt, kTestLetter), 0, true};
    case BRANCH_CALLER_PAGE:
        if (TestsOnly(place.head))
            return BranchTarget(BRANCH_SAME_TEST, pass, test, place, currentFile);
        return {currentFile, 0, true};
    case BRANCH_NEXT_PAGE:
        return FollowingPage(1, test, place, keepWalking);
    case BRANCH_SECOND_PAGE:
        return FollowingPage(2, test, place, keepWalking);
    case BRANCH_CHAPTER_ENDS:
        if (pass)
            return FollowingPage(0, test, place, keepWalking);
        if (TestsOnly(place.head))
            return FirstTestOfChapter(place.chapter);
        return ChapterStart(place.chapter);
    case BRANCH_ADDRESS:
        return {pass ? test.jump->szPassTarget : test.jump->szFailTarget, 0, true};
    case BRANCH_NEXT_CHAPTER:
        if (pass)
            return FollowingChapterStart(test.pos, place.chapter);
        if (Run().iTestOnly) {
            const Target found = FirstTestOfCourse();
            if (found.set)
                return found;
        }
        return {BranchCourse(OwnServerInUse(Run().iReportMode, Run().iSst) ? u"main2" : u"main"), 0, true};
    default:
        return {};
    }
}

// The page (or, in tests-only parts, the test) `rank` places after the test;
// rank 0 is the last one of the test's chapter. A chapter with a title page
// ends the walk unless a choice needs the following chapters.
Target NavResolver::FollowingPage(int rank, const TestLinkFacts& test, const WalkPlace& start, bool keepWalking) const
{
    const CObList& list = m_doc.lstElem;
    WalkPlace place = start;
    Target first;
    Target second;
    Target last;
    bool lastSettled = false;
    Target fallback;
    int count = 0;
    POSITION pos = test.pos;
    list.GetNext(pos);
    while (pos) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(list.GetNext(pos));
        Target candidate;
        if (elem->iType == CHAPHEAD) {
            if (last.set)
                lastSettled = true;
            place.chapter = ChapterOf(here, place.chapter);
            place.head = static_cast<cChapHead*>(elem);
            place.page = 0;
            if (!keepWalking && !place.head->iNoTitlePage) {
                fallback = BranchInUnit()
                               ? Target{BranchCourse(u"exit"), 0, true}
                               : Target{BranchPage(place.chapter, 0, 0), 0, true};
                break;
            }
        } else if (elem->iType == PAGEHEAD) {
            ++place.page;
            if (!TestsOnly(place.head))
                candidate = {BranchPage(place.chapter, place.page, 0), 0, true};
        } else if (elem->iType == TSTHEAD && TestsOnly(place.head)) {
            candidate = TestTarget(ReadTest(list, here), place.chapter, place.page);
        }
        if (!candidate.set)
            continue;
        ++count;
        if (count == 1)
            first = candidate;
        else if (count == 2)
            second = candidate;
        if (!lastSettled)
            last = candidate;
    }
    if (!fallback.set) {
        if (m_out.certificate)
            fallback = {BranchCourse(u"cert/cert"), 0, true};
        else if (ReportsToLms(Run().iReportMode))
            fallback = {BranchCourse(u"exit"), 0, true};
        else
            fallback = {BranchCourse(u"main"), 0, true};
    }
    switch (rank) {
    case 1:
        return first.set ? first : fallback;
    case 2:
        return second.set ? second : first.set ? first : fallback;
    default:
        return last.set ? last : fallback;
    }
}

Target NavResolver::ChapterStart(int chapter) const
{
    const cChapHead* head = HeadOf(chapter);
    return {BranchPage(chapter, head && head->iNoTitlePage ? 1 : 0, 0), 0, true};
}

Target NavResolver::FirstTestOfChapter(int chapter) const
{
    const POSITION head = m_doc.posChap.GetAt(chapter - 1);
    WalkPlace place;
    place.chapter = chapter;
    place.head = HeadOf(chapter);
    const Target found = head ? FirstTestAfter(head, place) : Target{};
    return found.set ? found : ChapterStart(chapter);
}

// The first test after `pos` in the same chapter, counting the pages before
// it.
Target NavResolver::FirstTestAfter(POSITION pos, WalkPlace place) const
{
    const CObList& list = m_doc.lstElem;
    list.GetNext(pos);
    while (pos) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(list.GetNext(pos));
        if (elem->iType == CHAPHEAD)
            break;
        if (elem->iType == PAGEHEAD)
            ++place.page;
        else if (elem->iType == TSTHEAD)
            return TestTarget(ReadTest(list, here), place.chapter, place.page);
    }
    return {};
}

Target NavResolver::FirstTestOfCourse() const
{
    for (int chapter = 1; chapter <= m_doc.posChap.GetSize(); ++chapter) {
        WalkPlace place;
        place.chapter = chapter;
        place.head = HeadOf(chapter);
        const POSITION head = m_doc.posChap.GetAt(chapter - 1);
        const Target found = head ? FirstTestAfter(head, place) : Target{};
        if (found.set)
            return found;
    }
    return {};
}

// The start of the chapter after the test: its title page, its first page,
// or, for a tests-only chapter without a title page, its first test.
Target NavResolver::FollowingChapterStart(POSITION pos, int chapter) const
{
    const CObList& list = m_doc.lstElem;
    Target target{BranchCourse(u"main"), 0, true};
    list.GetNext(pos);
    while (pos) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(list.GetNext(pos));
        if (elem->iType != CHAPHEAD)
            continue;
        chapter = ChapterOf(here, chapter);
        WalkPlace place;
        place.chapter = chapter;
        place.head = static_cast<cChapHead*>(elem);
        target = ChapterStart(chapter);
        if (!TestsOnly(place.head) || !place.head->iNoTitlePage)
            return target;
        const Target test = FirstTestAfter(here, place);
        if (test.set)
            return test;
    }
    return target;
}

} // namespace

int CTovrin1Doc::GetNavLinks(POSITION pos, int mode, const CString& currentFile, NavLinks& out)
{
    NavResolver resolver(*this, mode, out);
    return resolver.Resolve(pos, currentFile);
}
