// The generation run: every stage in order, for a whole site, the printable
// version or the preview of one element. The pages themselves come from the
// stage writers; this file decides which of them run, keeps the walk over
// the course lists and ends the run the same way whatever happened.

#include "document/CTovrin1Doc.h"
#include "document/CourseShell.h"
#include "document/GenProgress.h"
#include "document/SmallScreenPageRun.h"
#include "generator/EarlierArchive.h"
#include "generator/GenStrings.h"
#include "generator/RunFolder.h"
#include "generator/SiteArchive.h"
#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cElem.h"
#include "model/elements/cGlossHead.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTxtList.h"
#include "model/html/TemplateCache.h"
#include "model/text/StripTags.h"
#include "platform/core/CurrentFolderScope.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/WriteBehind.h"

namespace {

constexpr UINT IDS_SBS_LABEL = 126;

// The files that serve one run only live in its private folder (RunFolder),
// gone on every way out with what it holds.
class RunScratchScope {
public:
    explicit RunScratchScope(CTovrin1Doc& doc) : m_doc(doc)
    {
        // Where an older version of the program kept one of them.
        DeleteFile(GetCurrentDirectory() + u"/print2.tmp");
        m_doc.gen.szScratch = MakeRunFolder();
        // What a killed run left in the site goes before a zip could pack
        // it; the run's own folder is made first, so that a run seen to
        // change the site holds its folder.
        if (Made())
            RemoveRunLeftovers();
    }
    ~RunScratchScope()
    {
        m_doc.CloseRunFile(m_doc.gen.fpPrint2, u"print2.tmp");
        RemoveRunFolder(m_doc.gen.szScratch);
        m_doc.gen.szScratch.Empty();
    }
    RunScratchScope(const RunScratchScope&) = delete;
    RunScratchScope& operator=(const RunScratchScope&) = delete;

    bool Made() const { return !m_doc.gen.szScratch.IsEmpty(); }

private:
    CTovrin1Doc& m_doc;
};

// The progress window is closed on every way out of the run.
class ProgressScope {
public:
    explicit ProgressScope(GenProgress* progress) : m_progress(progress)
    {
        if (m_progress)
            m_progress->Start();
    }
    ~ProgressScope()
    {
        if (m_progress)
            m_progress->Finish();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    GenProgress* m_progress;
};

// The registration settings' texts and the certificate flag, as the test
// elements' writers ask for them while a run is under way.
bool RunRegText(CTovrin1Doc* doc, const CString& tag, CString& text)
{
    if (!doc || !doc->p_regInfo)
        return false;
    return doc->p_regInfo->GetTagText(tag, text);
}

bool RunCertificate(CTovrin1Doc* doc)
{
    return doc && doc->p_certif && doc->p_certif->iLastTest > 0;
}

class LookupScope {
public:
    LookupScope()
    {
        SetRegTextLookup(RunRegText);
        SetCertificateLookup(RunCertificate);
    }
    ~LookupScope()
    {
        SetRegTextLookup(nullptr);
        SetCertificateLookup(nullptr);
    }
    LookupScope(const LookupScope&) = delete;
    LookupScope& operator=(const LookupScope&) = delete;
};

bool IsCourseSingleton(int type)
{
    switch (type) {
    case TSTCOLORS: case TSTPTS: case GRAPHSET: case LOGOS: case LOGO1: case LOGO2: case LASTGEN:
    case REGINFO: case HEADER: case HTMLHEAD: case FOOTER: case FONT: case FONT2: case LMSINFO:
    case FONT3: case AUTHOR: case PRINTABLE: case TSTHINT: case TESTINFO: case TESTINFO2: case CERTIF:
    case USRLIST: case TXTLIST: case AUDIO1: case AUDIO2: case CSS: case MASTER: case VERSION: case COLORS:
        return true;
    default:
        return false;
    }
}

bool IsPageLevel(int type)
{
    switch (type) {
    case PAGEHEAD: case LINK: case NETLINK: case BULLET: case FIGBULL: case FIGURE: case QZHEAD: case QZQUEST:
    case QZRIGHT: case QZANS: case TMMHEAD: case TMMTXT: case SBSHEAD: case SBSTXT: case SBSMORE: case TIP:
    case ITSTRUE: case TRYHEAD: case TRYTXT: case TSTHEAD: case TSTQUEST: case TSTRIGHT: case TSTANS:
    case DDHEAD: case DDTXT:
        return true;
    default:
        return false;
    }
}

void DevMessage(const CString& text)
{
    AfxMessageBox(text);
}

bool IsBlankText(CString text)
{
    text.Remove(u'\n');
    text.Remove(u'\r');
    text.Remove(u' ');
    return text.IsEmpty();
}

// The printable contents file serves the run only: it is gone before the
// site is archived, and at the end of every run.
void RemoveContentsFile(CTovrin1Doc& doc)
{
    doc.CloseRunFile(doc.gen.fpPrint2, u"print2.tmp");
    DeleteFile(doc.RunBuffer(u"print2.tmp"));
}

} // namespace

int CTovrin1Doc::GenClass()
{
    // Stage 1: a fresh run (a preview keeps what its editor chose).
    ResetRunState();
    LookupScope lookups;
    // Every page copies the same scripts: each template is read once a run.
    TemplateCache templates;

    // Stage 2: the progress window.
    if (!dlgPrg)
        dlgPrg = GetCourseShell().MakeProgress();
    ProgressScope progress(dlgPrg.get());

    // Stage 3: texts of the run. The stages before the first walk read the
    // course header too.
    p_classHead = CourseHead();
    gen.szSbsLabel = LoadResString(IDS_SBS_LABEL);
    BuildHeadBlock();
    // Read in the C locale, like every number of the program.
    double version = 0.0;
    if (ScanFormat(LoadResString(IDS_VERSION).GetString(), u"%lf", &version) == 1)
        gen.fVersion = version;
    gen.szExt = SitePageExtension(*this);
    gen.iTestOnly = iTestCourse;
    gen.iCopySounds = iCopyToChapters;
    if (iPreview)
        for (int chapter = 1; chapter <= iChapCnt; ++chapter)
            gen.szChapFolder.Set(chapter, u"xxx");
    for (int chapter = 1; chapter <= iChapCnt; ++chapter)
        gen.iChapPageCount[chapter] = -1;
    PreparePageSkeleton();

    // Stage 4: the folder comes back at the end, whatever happens.
    CurrentFolderScope folder;
    RunScratchScope scratch(*this);
    // Without a private folder the run's own files would lie among the
    // site's pages: nothing is written (the reason was told).
    if (!scratch.Made()) {
        gen.iFailed = 1;
        return -1;
    }

    // Stage 5: folders, assets, style sheet.
    if (p_testInfo) {
        gen.iSst = p_testInfo->iServer;
        gen.iReportMode = p_testInfo->iReportKind;
        gen.iProgTrack = p_testInfo->iServerMode;
    }
    if (iPrint || iPreview) {
        gen.iSst = 0;
        gen.iReportMode = kReportNone;
        iSideJs = 0;
    }
    if (ReportsToLms(gen.iReportMode) && p_lmsInfo)
        gen.iChapUnits = p_lmsInfo->iLmsChoice;
    if (GenFolders() < 0)
        return -1;
    PreparePageSkeleton();

    // Stage 6: the printable or preview output files.
    if ((iPrint || iPreview) && OpenPrintFiles() < 0)
        return -1;

    // Stage 7: a preview writes its one page and ends.
    if (iPreview)
        return GenPreview();

    // Stage 8: steps of the run, and the start page.
    GenPrintToc();
    if (dlgPrg) {
        dlgPrg->SetTotal(gen.iItemTotal);
        dlgPrg->SetStep(1);
    }
    gen.szStartPage = u"main" + gen.szExt;
    const int siteOptions = p_txtList ? p_txtList->iTxtFlags : 0;
    if (siteOptions & 1) {
        NavLinks first;
        GetNavLinks(lstElem.GetHeadPosition(), 1, CString(), first);
        if (!first.next.IsEmpty())
            gen.szStartPage = first.next;
    } else if (siteOptions & 4) {
        gen.szStartPage = u"map" + gen.szExt;
    }

    // Stage 9: side bar, start pages and the first walk.
    if (GenCourseWalk() < 0)
        return -1;

    // Stage 10: the back matter.
    int faqWritten = 0;
    int helpWritten = 0;
    POSITION faqHead = nullptr;
    POSITION conHead = nullptr;
    if (!RunStopped() && !gen.iTestOnly)
        GenBackMatter(faqWritten, helpWritten, faqHead, conHead);

    // Stage 11: the menu page.
    if (!iPrint && !RunStopped())
        GenMenu();

    // Stage 12: frameless pages carry the FAQ and help pages' side bar.
    if (gen.iFrameless > 0 && !iPrint) {
        if (faqWritten && faqHead) {
            gen.posGen = faqHead;
            gen.pElemGen = static_cast<cElem*>(lstElem2.GetAt(faqHead));
            GenFaq();
        }
        if (helpWritten && conHead) {
            gen.posGen = conHead;
            gen.pElemGen = static_cast<cElem*>(lstElem2.GetAt(conHead));
            GenHelp();
        }
    }

    // Stage 13: every chapter with its pages. The home and instructions
    // pages, written again as the walk counted on, are final only now, as
    // are a frameless run's FAQ and help pages: each takes its place now.
    GenMainWalk();
    PlaceHeldPages();

    // Stages 14 and 15: map tail and exit page.
    if (!iPrint) {
        GenMapTail();
        gen.iPageKind = 4;
        const CString exitName = u"exit" + gen.szExt;
        FILE* exitFile = OpenRunFile(exitName, "wb");
        if (!exitFile)
            return -1;
        GenExit(exitFile);
        if (CloseRunFile(exitFile, exitName) < 0)
            return -1;
    }

    // Stages 16 to 19: server files, packages, printable assembly, archive.
    // Everything the folder gets is written before the archive is made of it.
    if (!RunStopped())
        GenServerFiles();
    if (!iPrint && !RunStopped())
        GenLmsPackage();
    if (iPrint && !RunStopped())
        AssemblePrint();
    if (SmallScreenPageRun::Wanted() && !iPrint)
        CopySmallScreenPage();
    RemoveContentsFile(*this);
    // An archive holds a whole site only: after a file the run could not
    // write, the one in the folder keeps its bytes, and the run's end says
    // it is an earlier run's. An archive that could not be made fails the
    // run, its message saying the same.
    if (iZip && !RunStopped()) {
        SettleWriteBehind();
        if (!gen.iFailed && WriteBehindWhole() && GenZip() < 0)
            gen.iFailed = 1;
    }

    // Stage 20: the end.
    return EndRun();
}

int CTovrin1Doc::EndRun()
{
    CloseRunFile(gen.fpPrint, (iPreview ? u"prvw" : u"print") + gen.szExt);
    ClosePrintFiles();
    RemoveContentsFile(*this);
    CloseRunFile(gen.fpSettings, u"test/" + szCourseName + u".tin");
    if (gen.iFailed)
        return -1;
    return RunStopped() ? 0 : 1;
}

int CTovrin1Doc::GenPreview()
{
    cElem* elem = gen.posGen ? static_cast<cElem*>(lstElem.GetAt(gen.posGen)) : nullptr;
    gen.pElemGen = elem;
    const int type = elem ? elem->GetType() : 0;
    // Links of the previewed page lead nowhere.
    const bool deadLinks = type == CHAPHEAD || type == PAGEHEAD || type == QZHEAD || type == TMMHEAD ||
                           type == SBSHEAD || type == TRYHEAD || type == TSTHEAD || type == DDHEAD;
    if (deadLinks)
        gen.szNextLink = u"#";
    switch (type) {
    case CLASSHEAD:
        p_classHead = static_cast<cClassHead*>(elem);
        szCourseTitle = p_classHead->szCourseName;
        GenMain(p_classHead, CString());
        break;
    case CHAPHEAD: {
        const cChapHead* head = static_cast<const cChapHead*>(elem);
        gen.iChapsStarted = 1;
        gen.iChapTestFlag[iGenChap] = head->iTestChap;
        gen.iNoTitlePage[iGenChap] = head->iNoTitlePage;
        gen.iChapUnnumbered[iGenChap] = head->iNoChapNum;
        gen.iChapDispNo[iGenChap] = iGenChap;
        if (iGenChap > 0)
            --iGenChap;  // the chapter writer counts the chapter it starts
        GenChap();
        break;
    }
    case PAGEHEAD: GENPGS(); break;
    case QZHEAD: GenQuiz(); break;
    case TMMHEAD: GenTmm(); break;
    case SBSHEAD: GenSbs(); break;
    case TRYHEAD: GenTry(); break;
    case TSTHEAD: GenTst(); break;
    case DDHEAD: GenDd(1); break;
    case GLOSSHEAD: GenGloss(); break;
    case FAQHEAD: GenFaq(); break;
    case CONHEAD: GenHelp(); break;
    default: DevMessage(u"Sorry - preview not yet implemented"); break;
    }
    FinishPreview();
    return EndRun();
}

int CTovrin1Doc::GenCourseWalk()
{
    if (!iPrint && GenSideBar() < 0)
        return -1;
    const bool serverSettings = OwnServerInUse(gen.iReportMode, gen.iSst);
    // The certificate's page and files are the course's, whichever of its
    // certificate records asks for them: each takes its place once.
    bool certificateWritten = false;
    int chapter = 0;
    POSITION pos = lstElem.GetHeadPosition();
    while (pos && !RunStopped()) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(lstElem.GetNext(pos));
        gen.posGen = here;
        gen.pElemGen = elem;
        switch (elem->GetType()) {
        case CLASSHEAD: {
            p_classHead = static_cast<cClassHead*>(elem);
            szCourseTitle = p_classHead->szCourseName;
            if (iPrint)
                break;
            const CString side = u"sidebar" + gen.szExt;
            const CString bar = u"menu" + gen.szExt;
            const bool lmsKind = ReportsToLms(gen.iReportMode);
            const bool reduced = gen.iFrameless || gen.iTestOnly;
            const CString indexBar = gen.iFrameless || (gen.iTestOnly && !lmsKind) ? CString() : bar;
            struct StartPage {
                const char16_t* name;
                CString side;
                CString bar;
                int launch;
            };
            const StartPage pages[] = {
                {u"index", reduced ? CString() : side, indexBar, 1},
                {u"index4", reduced ? CString() : side, CString(), 0},
                {u"index5", CString(), reduced ? CString() : bar, 0},
                {u"pda", CString(), CString(), 0},
            };
            for (const StartPage& page : pages)
                if (GenIndex(page.name + gen.szExt, gen.szStartPage, page.side, page.bar, page.launch, p_classHead,
                             CString()) < 0)
                    return -1;
            if (serverSettings) {
                GenServerSettings(elem);
                gen.szStartPage = u"main2" + gen.szExt;
            }
            break;
        }
        case GRAPHSET: case HEADER: case FOOTER: case FONT: case TESTINFO: case TESTINFO2: case USRLIST: case CSS:
        case REGINFO:
            if (serverSettings)
                GenServerSettings(elem);
            break;
        case CERTIF:
            if (serverSettings)
                GenServerSettings(elem);
            if (static_cast<cCertif*>(elem)->iLastTest > 0 && !iPrint && !certificateWritten) {
                GenCert();
                certificateWritten = true;
            }
            break;
        case CHAPHEAD: {
            ++chapter;
            const cChapHead* head = static_cast<const cChapHead*>(elem);
            gen.szChapFolder.Set(chapter, ChapterFolderName(head->szTitle, chapter));
            gen.iChapTestFlag[chapter] = head->iTestChap;
            gen.iNoTitlePage[chapter] = head->iNoTitlePage;
            gen.iChapUnnumbered[chapter] = head->iNoChapNum;
            // An unnumbered chapter does not use up a number.
            gen.iChapDispNo[chapter] =
                chapter == 1 ? 1 : gen.iChapDispNo[chapter - 1] + (gen.iChapUnnumbered[chapter - 1] ? 0 : 1);
            gen.iChapPageCount[chapter] = 0;
            GenSideBarChapter(chapter, here);
            break;
        }
        case PAGEHEAD:
            ++gen.iChapPageCount[chapter];
            break;
        default:
            break;
        }
    }
    CloseRunFile(gen.fpSettings, u"test/" + szCourseName + u".tin");
    GenMain(p_classHead, CString());
    if (!iPrint)
        GenInstr();
    if (!iPrint && GenSideBarEnd() < 0)
        return -1;
    return 0;
}

void CTovrin1Doc::GenBackMatter(int& faqWritten, int& helpWritten, POSITION& faqHead, POSITION& conHead)
{
    for (POSITION pos = lstElem2.GetHeadPosition(); pos;) {
        const POSITION here = pos;
        const int type = static_cast<cElem*>(lstElem2.GetNext(pos))->GetType();
        if (type == FAQHEAD)
            faqHead = here;
        else if (type == CONHEAD)
            conHead = here;
    }
    const auto option = [this](int index) { return p_printable ? p_printable->iOptions[index] : 0; };
    POSITION pos = lstElem2.GetHeadPosition();
    while (pos) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(lstElem2.GetNext(pos));
        gen.posGen = here;
        gen.pElemGen = elem;
        switch (elem->GetType()) {
        case HEAD:
            break;
        case GLOSSHEAD:
            if (!IsBlankText(static_cast<cGlossHead*>(elem)->szTerm) && (!iPrint || option(kPrintGlossary))) {
                GenGloss();
                pos = gen.posGen;
                if (pos)
                    lstElem2.GetNext(pos);
            } else if (iPrint) {
                pos = faqHead ? faqHead : conHead;
            }
            break;
        case FAQHEAD:
            if (!iPrint || option(kPrintFaq)) {
                faqWritten = GenFaq() >= 0;
                pos = gen.posGen;
                if (pos)
                    lstElem2.GetNext(pos);
            } else {
                pos = conHead;
            }
            break;
        case CONHEAD:
            if (!iPrint || option(kPrintHelp))
                helpWritten = GenHelp() >= 0;
            pos = nullptr;
            break;
        case GLOSSFIG:
            DevMessage(u"GenClass: Found GLOSSFIG in wrong place, list2");
            break;
        case CONTACT:
            DevMessage(u"GenClass: Found CONTACT in wrong place,list2");
            break;
        case GLOSSAUDIO:
            DevMessage(u"GenClass: Found GLOSSAUDIO in wrong place, list2");
            break;
        default: {
            CString message;
            message.Format(u"GenClass2:Element %ld not found in List2", static_cast<long>(elem->GetType()));
            DevMessage(message);
            break;
        }
        }
    }
}

void CTovrin1Doc::GenMainWalk()
{
    iGenChap = 0;
    iGenPage = 0;
    POSITION pos = lstElem.GetHeadPosition();
    // From the element after the course header.
    while (pos && static_cast<cElem*>(lstElem.GetAt(pos))->GetType() != CLASSHEAD)
        lstElem.GetNext(pos);
    if (pos)
        lstElem.GetNext(pos);
    const bool unitKind = ReportsThroughRunTime(gen.iReportMode);
    while (pos) {
        gen.posGen = pos;
        cElem* elem = static_cast<cElem*>(lstElem.GetAt(pos));
        gen.pElemGen = elem;
        const int type = elem->GetType();
        if (type == CHAPHEAD) {
            const int chapter = iGenChap + 1;
            const bool included = !iPrint || !p_printable || p_printable->GetChapPrint(chapter - 1);
            if (!included) {
                ++iGenChap;
                lstElem.GetNext(pos);
                while (pos && static_cast<cElem*>(lstElem.GetAt(pos))->GetType() != CHAPHEAD)
                    lstElem.GetNext(pos);
                continue;
            }
            if (!gen.iHomeDone) {
                const int saved = iGenChap;
                iGenChap = 1;
                GenMain(p_classHead, CString());
                GenFirstChapterStarts();
                if (!iPrint)
                    GenInstr();
                iGenChap = saved;
                gen.iHomeDone = 1;
            }
            if (!iPrint)
                MakeChapterFolder(chapter);
            const bool testChapter = static_cast<const cChapHead*>(elem)->iTestChap || gen.iTestOnly;
            if (testChapter) {
                GenChap();
                if (chapter == 1 && gen.iChapUnits > 0 && unitKind && iChapCnt > 1)
                    GenMain(p_classHead, CString());
            } else {
                if (gen.iChapUnits > 0 && unitKind && gen.iChapsStarted == 0) {
                    GenMain(p_classHead, CString());
                    GenInstr();
                }
                GenChap();
            }
            ++gen.iChapsStarted;
            pos = gen.posGen;
        } else if (type == CLASSHEAD) {
            DevMessage(u"GenClass: Found CLASSHEAD in wrong place");
        } else if (IsPageLevel(type)) {
            DevMessage(u"GenClass: Found " + ElemKindName(type) + u" in wrong place");
        } else if (!IsCourseSingleton(type)) {
            CString message;
            message.Format(u"GenClass:Element %ld not found", static_cast<long>(type));
            DevMessage(message);
        }
        if (pos)
            lstElem.GetNext(pos);
        if (dlgPrg)
            dlgPrg->SetStep(gen.iItemNo);
        if (RunStopped())
            break;
    }
}

void CTovrin1Doc::GenFirstChapterStarts()
{
    if (iPrint)
        return;
    const bool reduced = gen.iFrameless || gen.iTestOnly;
    const CString side = reduced ? CString() : CString(u"sidebar" + gen.szExt);
    const CString bar = reduced ? CString() : CString(u"menu" + gen.szExt);
    if (OwnServerInUse(gen.iReportMode, gen.iSst)) {
        NavLinks links;
        GetNavLinks(lstElem.GetHeadPosition(), 2, CString(), links);
        GenIndex(u"index2" + gen.szExt, links.next, side, bar, 0, p_classHead, CString());
        GenIndex(u"index3" + gen.szExt, u"main2" + gen.szExt, side, bar, 0, p_classHead, CString());
        GenIndex(u"indexr" + gen.szExt, u"reg2" + gen.szExt, side, bar, 0, p_classHead, CString());
        return;
    }
    CString& launch = lmsProf.szLmsFile[kLmsLaunchPageSlot];
    if (LmsAloneKeepsResults(gen.iReportMode, gen.iSst) && p_lmsInfo && launch.CompareNoCase(u"kpmid.htm") == 0) {
        const CString saved = launch;
        launch = u"none";
        const CString lmsSide = gen.iTestOnly ? CString() : CString(u"sidebar" + gen.szExt);
        const CString lmsBar = gen.iTestOnly ? CString() : CString(u"menu" + gen.szExt);
        GenIndex(u"index2" + gen.szExt, gen.szStartPage, lmsSide, lmsBar, 0, p_classHead, CString());
        launch = saved;
    }
}
