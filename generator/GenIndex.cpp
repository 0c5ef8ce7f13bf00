// The frameset start pages: the page a course is entered through. Its head
// carries the scripts that every course page reads from its top window
// (course identity, page-visit and test progress arrays, certificate
// variables, the learning-management scripts, the deep-link loader); its
// body is the frameset of side bar, hub, menu bar and returns frames.
//
// Values placed in script strings go through JsEscape, values in attributes
// through AttrEscape; the texts authors write as HTML (the no-frames link
// text) stay as written. Nothing read from the page address reaches the
// page unchecked: css/idx1.js's nvSafeRelName decides which start_file and
// css values are taken.

#include "document/CTovrin1Doc.h"

#include "document/project/ProjectMessages.h"
#include "generator/CourseIdentity.h"
#include "generator/GenStrings.h"
#include "generator/LmsProfileLines.h"
#include "generator/SiteScriptNames.h"
#include "generator/SiteTagText.h"
#include "generator/StartFrameset.h"
#include "generator/TemplateLines.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cAuthor.h"
#include "model/elements/cCertif.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstRight.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "model/text/TextEncoding.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include <cstdio>
#include <vector>

namespace {

constexpr UINT IDS_PROGRESS_REFUSED = 1318;

// Index into graphSetGen.szFile; when the name in this slot is empty or only blanks, WriteHead
// writes no icon links.
constexpr int kFaviconSlot = 56;
// The address LMS index scripts name until the author gives one.
constexpr const char16_t* kAdminAddress = u"administrator@example.invalid";

// Template names relative to the program folder. Their lines are copied into the start page's
// script blocks, so the finished page does not link to these files.
constexpr const char16_t* kSstIndexScript = u"lms/idxsst.js";
constexpr const char16_t* kIndexSupport = u"css/idx1.js";
constexpr const char16_t* kIndexProgressScript = u"css/prog1.js";
constexpr const char16_t* kLmsCertScript = u"lms/idxrgc1.js";

// The returned reference points into the document's own profile, so it lasts only as long as that
// profile stays unchanged. The bounds-checked at() throws for a slot outside the list instead of
// reading past it.
const CString& LmsSlotFile(const CTovrin1Doc& doc, LmsSlot slot)
{
    return doc.lmsProf.szLmsFile.at(static_cast<std::size_t>(slot));
}

// One test of the progress arrays.
struct TestRecord {
    // StartTest puts in the head's own mark first; EndTest replaces it with PassMark's result once
    // the questions have been counted.
    long mastery = 0;
    // Sum of the weights ScoreRule accepts; it stays 0 for surveys and for tests whose iReport is
    // set.
    long maxGrade = 0;
    long survey = 0;
    long noTrack = 0;
    long notInCert = 0;
    long required = 0;
    // Address of the test page relative to a chapter folder, hence the leading "../".
    CString url;
};

// What the progress pass counts for one start page.
struct CourseProgress {
    std::vector<TestRecord> tests;
    // Chapter title pages, page heads outside skipped chapters, and tests that have a placement or
    // lie in a skipped chapter.
    long pages = 0;     // iUnitPgTot
    // Everything counted in pages, plus the quiz-like heads and the remaining tests, so it is
    // never smaller than pages.
    long subPages = 0;  // iUnitPg2Tot
    long mastery = 0;
    long maxGrade = 0;
};

// Walks the course (or, for a chapter's start page, its chapter) and fills
// the per-test records and the page counters.
class ProgressPass {
public:
    ProgressPass(const CTovrin1Doc& doc, const CString& chapFolder) : m_doc(doc), m_chapFolder(chapFolder) {}

    // One pass with a little state: a test head opens a test, the questions and scoring rules
    // after it belong to it, and the next head of a handled kind closes it. A chapter with a title
    // page, one page, one quiz and one test of placement 0 gives 2 pages and 4 subpages.
    CourseProgress Run()
    {
        const GenRunState& gen = m_doc.gen;
        POSITION pos = m_doc.lstElem.GetHeadPosition();
        // iGenChap counts from 1 while posChap and m_chapter here start one lower. For chapter 3
        // the walk starts at entry 2 with m_chapter 2, and the chapter head met first raises it to
        // 3.
        if (m_doc.iGenChap != 0) {
            pos = m_doc.posChap.GetAt(m_doc.iGenChap - 1);
            m_chapter = m_doc.iGenChap - 1;
        }
        int headsMet = 0;
        while (pos) {
            const cElem* elem = static_cast<const cElem*>(m_doc.lstElem.GetNext(pos));
            const int type = elem->GetType();
            switch (type) {
            case CHAPHEAD: {
                // A chapter's own start page stops at the next chapter head. headsMet lets the
                // first head through, which is the chapter's own; without that test the walk would
                // end with nothing counted.
                if (gen.iChapUnits > 0 && !m_chapFolder.IsEmpty() && headsMet > 0) {
                    // The open test must be closed before leaving, or its final pass mark would be
                    // missing from the record and the total.
                    EndTest();
                    return m_out;
                }
                ++headsMet;
                EndTest();
                const cChapHead* head = static_cast<const cChapHead*>(elem);
                ++m_chapter;
                m_folder = gen.szChapFolder.Get(m_chapter);
                // The first walk names the folders as it meets the heads;
                // a start page written before then names them the same way.
                if (m_folder.IsEmpty())
                    m_folder = CTovrin1Doc::ChapterFolderName(head->szTitle, m_chapter);
                // In a skipped chapter pages and quizzes are left out of the counts, while its
                // tests count as pages themselves. The title page below is counted either way.
                m_skip = gen.iTestOnly == 1 || head->iTestChap != 0;
                if (head->iNoTitlePage == 0) {
                    ++m_out.pages;
                    ++m_out.subPages;
                }
                // Page numbers restart in each chapter because test addresses combine the chapter
                // folder with a number inside that chapter.
                m_pageNo = 0;
                break;
            }
            case PAGEHEAD:
                EndTest();
                if (!m_skip) {
                    ++m_out.pages;
                    ++m_out.subPages;
                }
                // A test page is named after its page head also where the
                // page itself is not written (tests only).
                ++m_pageNo;
                break;
            // These items lie within a page, so they raise the subpage count alone.
            case QZHEAD: case TMMHEAD: case SBSHEAD: case TRYHEAD: case DDHEAD:
                EndTest();
                if (!m_skip)
                    ++m_out.subPages;
                break;
            case TSTHEAD:
                EndTest();
                StartTest(static_cast<const cTstHead*>(elem));
                break;
            case TSTQUEST:
                if (m_test)
                    ++m_questions;
                break;
            // ScoreRule reads m_test and the last record without checking them, so a rule outside
            // a test must be dropped here.
            case TSTRIGHT:
                if (m_test)
                    ScoreRule(static_cast<const cTstRight*>(elem));
                break;
            default:
                break;
            }
        }
        // The last test of the walk has no later head to close it.
        EndTest();
        return m_out;
    }

private:
    void StartTest(const cTstHead* head)
    {
        const GenRunState& gen = m_doc.gen;
        ++m_out.subPages;
        // With m_skip set the surrounding pages are not counted, so the test has to stand as a
        // page of its own even when its placement is 0.
        if (head->iPlacement > 0 || m_skip)
            ++m_out.pages;
        TestRecord record;
        record.mastery = head->GetMastery();
        record.survey = head->iSurvey;
        record.noTrack = head->iReport;
        record.notInCert = head->iCertif;
        record.required = head->iPlacement;
        const bool requestForm = OwnServerInUse(gen.iReportMode, gen.iSst);
        // For folder "ch02", page 3 and extension ".htm" this gives "../ch02/03ch02.htm" when an
        // own server is in use, and "../ch02/03ch02z.htm" otherwise.
        record.url.Format(requestForm ? u"../%s/%02ld%s%s" : u"../%s/%02ld%sz%s", m_folder,
            static_cast<long>(m_pageNo), m_folder, gen.szExt);
        m_out.tests.push_back(record);
        // Set together with the push above, so that while m_test is not null the last record in
        // the list is the one belonging to it.
        m_test = head;
        m_uncounted = head->iCountShown;
        m_questions = 0;
    }

    // Adds a rule's weight to both the test and the course total, so the two stay in step.
    // Unscored rules return before the countdown and therefore do not use it up.
    void ScoreRule(const cTstRight* rule)
    {
        if (!rule->Scored() || m_test->iSurvey != 0 || m_test->iReport != 0)
            return;
        // The first iCountShown scored rules of a test carry no weight. With a count of 1 and
        // weights 5, 10 and 10, the test's maximum is 20.
        if (m_uncounted > 0) {
            --m_uncounted;
            return;
        }
        m_out.tests.back().maxGrade += rule->iWeight;
        m_out.maxGrade += rule->iWeight;
    }

    // A pass mark of "all questions" is the number of questions the test
    // holds; the test page writer stores that number later.
    void EndTest()
    {
        // Lets any head call this without knowing whether a test is open; a second call in a row
        // changes nothing.
        if (!m_test)
            return;
        TestRecord& record = m_out.tests.back();
        record.mastery = m_test->PassMark(m_questions);
        // Added after PassMark has settled the value, so iUnitMastery equals the sum of the
        // mastery entries written for the tests.
        m_out.mastery += record.mastery;
        m_test = nullptr;
    }

    const CTovrin1Doc& m_doc;
    const CString m_chapFolder;
    CourseProgress m_out;
    int m_chapter = 0;
    CString m_folder;
    bool m_skip = false;
    int m_pageNo = 0;
    // Not null only between a test head and the next head that ends it.
    const cTstHead* m_test = nullptr;
    int m_uncounted = 0;
    int m_questions = 0;
};

// Writes one start page; the caller opened the page file and closes it.
class StartPageWriter {
public:
    // The page skeleton and the class head are kept as references and must outlive the writer; the
    // names are copied. A start page reached through "../" means that this page lies in a folder
    // itself, so m_prefix then leads its pictures and style sheet one level up.
    StartPageWriter(CTovrin1Doc& doc, FILE* page, const CString& pageFile, const CString& startPage,
                    const CString& sidePage, const CString& barPage, int launch, const cClassHead& head,
                    const CString& chapFolder)
        : m_doc(doc), m_page(doc.Skeleton()), m_file(page), m_pageFile(pageFile), m_start(startPage),
          m_side(sidePage), m_bar(barPage), m_launch(launch), m_head(head), m_chapFolder(chapFolder),
          m_prefix(startPage.Find(u"../") >= 0 ? u"../" : u""), m_title(HeadPlainText(head.szTitle, 0))
    {
    }

    // The order of the calls is the order of the blocks in the page. The index support has to
    // precede the style and deep-link loaders, which test for its function, and WriteBody closes
    // the head, so whatever belongs in the head comes before it.
    int Write()
    {
        GenRunState& gen = m_doc.gen;
        gen.iCountReq = 0;
        gen.iScoreReq = 0;
        WriteHead();
        // The page stays open on this failure; GenIndex closes it whatever the result is.
        if (OpenScriptFile() < 0)
            return -1;
        WriteIdentity();
        WriteSstIndex();
        WriteSstPost();
        WriteIndexSupport();
        WriteProgress();
        WriteCertificate();
        const bool authorMarked = WriteLmsIndex();
        WriteAuthorFile(authorMarked);
        WriteStyleLoader();
        WriteDeepLinkLoader();
        WriteDeviceScript();
        WriteBody();
        return m_doc.CloseRunFile(m_js, m_jsName) < 0 ? -1 : 0;
    }

private:
    void Text(FILE* file, const CString& text) { WriteHtmlText(file, text); }
    void Open() { m_page.ScriptOpen(m_scripts, 0); }
    void Close() { m_page.ScriptClose(m_scripts, 0); }

    // Copies a template of the program folder into the script file; a
    // missing one is reported with warning 330 and its label.
    void CopyLabelled(const char16_t* name, const char16_t* label, const TemplateTokens& tokens = {})
    {
        // Tokens are filled in line by line before writing. A missing template only brings the
        // warning: the caller gets no result, and the rest of the page is still written.
        if (!ForEachTemplateLine(TemplateReader(m_doc.szProgDir), name, [&](CString& line) {
                tokens.Apply(line);
                Text(m_scripts, line);
            }))
            ReportResString(IDS_LMS_FILE_MISSING, MB_ICONWARNING, m_doc.szProgDir + name, CString(label));
    }

    void WriteHead()
    {
        const PageSkeleton& page = m_page;
        page.WriteDocType(m_file, 1);
        CString text;
        text.Format(u"%s\n%s\n<title>%s</title>\n", page.HtmlOpenTag(CString(), m_chapFolder.IsEmpty() ? 0 : 1),
            page.HeadOpenTag(), HeadPlainText(m_head.szCourseName, 1));
        Text(m_file, text);
        m_doc.WriteHeadBlock(m_file);
        std::fflush(m_file);
        // A copy, because Trim changes the string it is called on and the course's picture set
        // must keep its name as it is.
        CString favicon = m_doc.graphSetGen.szFile[kFaviconSlot];
        if (!favicon.Trim().IsEmpty()) {
            // With the prefix "../" and a picture "a.ico" the address becomes "../images/a.ico";
            // at the site root it is "images/a.ico".
            const CString href = AttrEscape(m_prefix + u"images/" + favicon);
            text.Format(u"<link rel=\"icon\" href=\"%s\" type=\"image/ico\"/>\n"
                        u"<link rel=\"shortcut icon\" href=\"%s\" type=\"image/ico\"/>\n",
                href, href);
            Text(m_file, text);
        }
    }

    // With the side-bar script option the script blocks go into a file of
    // their own beside the page, named after it, so that the start pages
    // of one folder do not share one.
    int OpenScriptFile()
    {
        // Until a script file has been opened successfully, the blocks go into the page itself,
        // and without the option this stays so.
        m_scripts = m_file;
        if (m_doc.iSideJs != 1)
            return 0;
        CString stem = m_pageFile;
        const int slash = stem.ReverseFind(u'/');
        const int dot = stem.ReverseFind(u'.');
        // A dot counts as the start of an extension only after the last slash. "ch01/index.htm"
        // gives "ch01/index", while "ch.1/index" has its dot before the slash and stays whole.
        if (dot > slash)
            stem = stem.Left(dot);
        m_jsName = stem + u".js";
        m_js = m_doc.OpenRunFile(m_jsName, "wb");
        if (!m_js)
            return -1;
        // The byte order mark has to be the first thing in the file, ahead of any script text.
        WriteBom(m_js, m_doc.iHtmlEnc);
        m_scripts = m_js;
        CString text;
        // The script lies beside the page, so the link needs the bare file name. Without a slash
        // ReverseFind gives -1 and Mid(0) takes the whole name. The link enters the page before
        // the style loader's block, which looks for a function the script file may hold.
        text.Format(u"<script type=\"text/javascript\" src=\"%s\"></script>\n",
            AttrEscape(m_jsName.Mid(slash + 1)));
        Text(m_file, text);
        return 0;
    }

    // True when the course has an identifier of its own, that is, a name that is set and differs
    // from the start page's plain title.
    bool OwnCourseId() const { return !m_doc.szCourseName.IsEmpty() && m_doc.szCourseName != m_title; }

    void WriteIdentity()
    {
        Open();
        CString text;
        text.Format(u"var course_name=\"%s\";\n", JsEscape(m_title));
        const CString id = JsEscape(StartPageCourseId(m_doc.szCourseName, m_title));
        // Both branches define the same variable from the same value and differ only in quotes and
        // spacing.
        if (OwnCourseId())
            text.AppendFormat(u"var Course_ID = '%s';\n", id);
        else
            text.AppendFormat(u"var Course_ID=\"%s\";\n", id);
        Text(m_scripts, text);
        Close();
        m_doc.WritePagesScript(m_scripts);
    }

    bool OwnTestServer() const
    {
        const GenRunState& gen = m_doc.gen;
        return OwnServerInUse(gen.iReportMode, gen.iSst);
    }

    void WriteSstIndex()
    {
        if (!OwnTestServer())
            return;
        Open();
        CopyLabelled(kSstIndexScript, u"SST Index file");
        Close();
    }

    void WriteSstPost()
    {
        const GenRunState& gen = m_doc.gen;
        const int post = m_doc.lmsProf.iLmsDisplay;
        // Nothing is written unless the report mode uses the profile and iLmsDisplay is 1 or 2.
        if (!UsesLmsProfile(gen.iReportMode) || (post != 1 && post != 2))
            return;
        Open();
        CString text;
        if (m_doc.p_testInfo)
            text.Format(u"var sstpost = '%s';\n", JsEscape(m_doc.p_testInfo->ScriptAddress()));
        // Assigns the same global as WriteIdentity's block. This one runs later in the browser, so
        // its value replaces the earlier one.
        if (OwnCourseId())
            text.AppendFormat(u"var Course_ID = '%s';\n", JsEscape(m_doc.szCourseName));
        Text(m_scripts, text);
        Close();
    }

    void WriteIndexSupport()
    {
        const GenRunState& gen = m_doc.gen;
        const bool ownServer = OwnServerWithTestPages(gen.iReportMode, gen.iSst);
        // Where nothing else defines nvSafeRelName, leaving this block out makes both loaders
        // ignore the page address and use the course's own style sheet and start page.
        if (!ReportsToLms(gen.iReportMode) && !ownServer)
            return;
        Open();
        TemplateReader(m_doc.szProgDir).CopyTemplate(m_scripts, kIndexSupport);
        Close();
    }

    // A certificate counts as present only when it is tied to a last test numbered 1 or higher.
    // Callers also rely on this to know that p_certif is set.
    bool CertificateOn() const { return m_doc.p_certif && m_doc.p_certif->iLastTest >= 1; }

    void WriteProgress()
    {
        const GenRunState& gen = m_doc.gen;
        Open();
        CString text = u"/* For maxgrade & mastery so we can do percentages */\n"
                       u"var bStopAudio = false;\nvar bStopSlides = false;\nvar bGlobal = new Array(20);\n";
        // A course that reports to a learning-management system gets the certificate frame flag
        // even without a certificate; other courses need both the mode and the certificate.
        const bool needCert = ReportsToLms(gen.iReportMode) || (OffersCertificate(gen.iReportMode, gen.iSst) && CertificateOn());
        text += needCert ? u"var bNeedCertFrm = true;\n" : u"var bNeedCertFrm = false;\n";
        // Has to run before any count is printed, because the sizes of the arrays below come from
        // its result.
        const CourseProgress progress = ProgressPass(m_doc, m_chapFolder).Run();
        const long count = static_cast<long>(progress.tests.size());
        text.AppendFormat(u"var iTstCnt = %ld;\nvar sGran = %ld;\n", count, static_cast<long>(gen.iChapUnits));
        // A course without tests gets new Array(0) for each name, so scripts that read the arrays
        // still find them defined.
        for (const char16_t* array : {u"mastery", u"maxgrade", u"attemptCount", u"isSurvey", u"iTstNoTrack",
                                      u"iTstNotInCert", u"isRequired", u"szURL"})
            text.AppendFormat(u"var %s = new Array(%ld);\n", array, count);
        text.AppendFormat(u"var iUnitPgTot = %ld;\nvar iUnitPg2Tot = %ld;\nvar iUnitMastery = %ld;\n"
                          u"var iUnitMaxGrade = %ld;\n",
            progress.pages, progress.subPages, progress.mastery, progress.maxGrade);
        // These loops run in the browser, not here, and rely on the two totals assigned just
        // before them.
        text += u"var PageVis = new Array(iUnitPgTot);\nvar Page2Vis = new Array(iUnitPg2Tot);\n"
                u"for (var i = 0; i < iUnitPgTot; i++) PageVis[i] = 0;\n"
                u"for (var i = 0; i < iUnitPg2Tot; i++) Page2Vis[i] = 0;\n";
        const CString refusal = m_doc.p_regInfo ? OneText(m_doc.p_regInfo->progexp) : LoadResString(IDS_PROGRESS_REFUSED);
        // Without test information iProgType is 0, which the written comment explains as no
        // control.
        text.AppendFormat(u"var szRej = \"%s\";\nvar iProgType = %ld; // 0=no control, 1=tests taken, 2=tests passed\n",
            JsEscape(refusal), static_cast<long>(m_doc.p_testInfo ? m_doc.p_testInfo->iServerMode : 0));
        Text(m_scripts, text);
        // The index is the test's place in the walk, the same in all eight arrays. Attempts start
        // at 0 in the page, whatever the record holds.
        for (long i = 0; i < count; ++i) {
            const TestRecord& test = progress.tests[static_cast<std::size_t>(i)];
            text.Format(u"mastery[%ld] = %ld;\nmaxgrade[%ld] = %ld;\nisSurvey[%ld] = %ld;\niTstNoTrack[%ld] = %ld;\n"
                        u"iTstNotInCert[%ld] = %ld;\nisRequired[%ld] = %ld;\nattemptCount[%ld] = 0;\n"
                        u"szURL[%ld] = \"%s\";\n",
                i, test.mastery, i, test.maxGrade, i, test.survey, i, test.noTrack, i, test.notInCert, i,
                test.required, i, i, JsEscape(test.url));
            Text(m_scripts, text);
        }
        // Copied at the end of the block, after the variables and arrays have their values.
        CopyLabelled(kIndexProgressScript, u"LXR Progress file");
        Close();
    }

    void WriteCertificate()
    {
        const GenRunState& gen = m_doc.gen;
        if (!CertificateOn() || !OffersCertificate(gen.iReportMode, gen.iSst))
            return;
        // CertificateOn has just established that the pointer is set.
        const cCertif& cert = *m_doc.p_certif;
        CString courseTitle = HeadPlainText(m_head.szCourseName, 0);
        // Where chapters are units of their own and report to the system, the title tells them
        // apart: chapter 2 of 5 adds " (2/5)".
        if (ReportsToLms(gen.iReportMode) && gen.iChapUnits > 0 && m_doc.iGenChap != 0)
            courseTitle.AppendFormat(u" (%ld/%ld)", static_cast<long>(m_doc.iGenChap),
                static_cast<long>(m_doc.iChapCnt));
        Open();
        CString text;
        // %f writes six decimals, so 0.8 goes out as 0.800000. iUseTitle is placed in quotes and
        // reaches the script as a string, unlike the other numbers.
        text.Format(u"/* For certificate generation */\nvar course_title = \"%s\";\nvar master_title = \"%s\";\n"
                    u"var master_act = \"%s\";\nvar comp_title = \"%s\";\nvar comp_act = \"%s\";\n"
                    u"var iShowScore = %ld;\nvar iShowDate = %ld;\nvar iBestFirst = %ld;\nvar iLastTest = %ld;\n"
                    u"var fCertPerc = %f;\nvar nameText = \"%s\";\nvar iUseTitle = \"%ld\";\n",
            JsEscape(courseTitle), JsEscape(cert.master_title), JsEscape(cert.master_act), JsEscape(cert.comp_title),
            JsEscape(cert.comp_act), static_cast<long>(cert.iShowScore), static_cast<long>(cert.iShowDate),
            static_cast<long>(cert.iBestFirst), static_cast<long>(cert.iLastTest), static_cast<double>(cert.fCertPerc),
            JsEscape(cert.szCertLink), static_cast<long>(cert.iUseTitle));
        Text(m_scripts, text);
        CopyLabelled(kLmsCertScript, u"LXR Certificate file");
        Close();
    }

    // Returns whether the script named the administrator's address, which
    // the author file then carries.
    bool WriteLmsIndex()
    {
        const GenRunState& gen = m_doc.gen;
        const CString& name = LmsSlotFile(m_doc, kLmsIndexScript);
        if (!UsesLmsProfile(gen.iReportMode) || LmsFileOff(name))
            return false;
        bool marked = false;
        bool idWritten = false;
        CString script;
        ForEachLmsLine(m_doc, name, LmsTargetLabel(m_doc), [&](CString& line) {
            // The address is replaced only when an author record exists, so a true result also
            // guarantees that p_author is set. WriteAuthorFile depends on this.
            if (line.Find(kAdminAddress) >= 0 && m_doc.p_author) {
                line.Replace(kAdminAddress, JsEscape(m_doc.p_author->szAuthor).GetString());
                marked = true;
            }
            script += line;
            // The course identifier follows the first line that names AICC_SID, after that line
            // has been added; later lines with the name add nothing.
            if (!idWritten && line.Find(u"AICC_SID") >= 0) {
                idWritten = true;
                // A template line without a line end would otherwise run into the assignment that
                // follows.
                if (!script.IsEmpty() && script[script.GetLength() - 1] != u'\n')
                    script += u"\n";
                CString id;
                if (!m_doc.szCourseName.IsEmpty()) {
                    id.Format(u"var Course_ID = '%s';\n", JsEscape(m_doc.szCourseName));
                } else {
                    // A script string in quotes cannot span lines, so a title broken as
                    // "Course\r\nOne" is joined to "Course One".
                    CString title = m_head.szTitle;
                    title.Remove(u'\r');
                    title.Replace(u'\n', u' ');
                    id.Format(u"   var Course_ID = \"%s\";\n", JsEscape(title));
                }
                script += id;
            }
        });
        // The block is opened only once all lines have been gathered and changed.
        Open();
        Text(m_scripts, script);
        Close();
        return marked;
    }

    void WriteAuthorFile(bool marked)
    {
        const CString name = u"lms/author.txt";
        if (!marked) {
            // Removes the file a previous run may have left, so that no outdated address stays
            // beside a script that does not name one.
            DeleteFile(name);
            return;
        }
        // Only the targets that get the profile's files have the folder.
        if (!IsFolder(u"lms"))
            return;
        FILE* file = m_doc.OpenRunFile(name, "w");
        if (!file)
            return;
        // An author's text of two characters or fewer is not taken as an address, and the general
        // one is written instead.
        const CString address = m_doc.p_author->szAuthor.GetLength() > 2 ? m_doc.p_author->szAuthor : CString(kAdminAddress);
        Text(file, address + u"\n");
        m_doc.CloseRunFile(file, name);
    }

    // The style sheet the address names (css=...) when it is a safe
    // relative name, else the course's.
    void WriteStyleLoader()
    {
        if (m_doc.cssGen.iSheetMode <= 0)
            return;
        const PageSkeleton& page = m_page;
        // Goes into the page even when the other blocks have a script file of their own, because
        // document.writeln has to place the style sheet in this page's head.
        page.ScriptOpen(m_file, 1);
        CString text;
        // css1 starts as the course's sheet and is replaced only by a name that passes the check;
        // a missing iVert parses to NaN, which equals neither 0 nor 1, so the course's value
        // stays. The sheet name is escaped for the attribute first and for the script string
        // second, the reverse of the order in which the browser undoes the two.
        text.Format(u"// To dynamically load a CSS file + vertical/horiz \n"
                    u"var css1 = \"%s\";\nvar iVert = %ld;\n"
                    u"if (typeof nvSafeRelName == \"function\") {\n"
                    u"  var cssAddr = GetValue(unescape(top.document.location.toString()), \"css\");\n"
                    u"  if (nvSafeRelName(cssAddr)) css1 = cssAddr;\n"
                    u"  var vertAddr = parseInt(GetValue(unescape(top.document.location.toString()), \"iVert\"), 10);\n"
                    u"  if (vertAddr == 0 || vertAddr == 1) iVert = vertAddr;\n"
                    u"}\n",
            JsEscape(AttrEscape(m_prefix + m_doc.cssGen.GetSheetName())), static_cast<long>(m_doc.cssGen.iVertical));
        // Plain HTML gets a link element, the other page kind an XML style sheet instruction.
        text += page.IsPlainHtml()
                    ? u"document.writeln('<link rel=\"stylesheet\" href=\"' + css1 + '\" type=\"text/css\"/>');\n"
                    : u"document.writeln('<?xml-stylesheet href=\"' + css1 + '\" type=\"text/css\"?>');\n";
        Text(m_file, text);
        page.ScriptClose(m_file, 1);
    }

    // The hub shows the page the address names (start_file=...) once the
    // frames have loaded, when it is a safe relative name.
    void WriteDeepLinkLoader()
    {
        Open();
        CString text;
        // The loaded flag lets loadstart act once, however often it is called. Without an accepted
        // start_file the hub keeps the page its frame tag already names; setaRes stores the
        // returns frame for scripts that use aRes.
        text.Format(u"/* To jump to a specific page from URL */\nvar loaded = false;\n"
                    u"function loadstart() {\n"
                    u"  if (loaded) return;\n"
                    u"  loaded = true;\n"
                    u"  var start_file = \"%s\";\n"
                    u"  if (typeof nvSafeRelName == \"function\") {\n"
                    u"    var asked = GetValue(unescape(top.document.location.toString()), \"start_file\");\n"
                    u"    if (asked != \"\" && nvSafeRelName(asked)) {\n"
                    u"      start_file = asked;\n"
                    u"      window.hub.location = start_file;\n"
                    u"    }\n"
                    u"  }\n"
                    u"}\n"
                    u"var aRes = null;\n"
                    u"function setaRes() {\n"
                    u"  aRes = window.returns;\n"
                    u"}\n",
            JsEscape(m_start));
        Text(m_scripts, text);
        Close();
    }

    void WriteDeviceScript()
    {
        TemplateTokens tokens;
        tokens.AddScriptText(u'y', m_start);
        // Gathered first, so that a missing template is reported without leaving an empty script
        // block in the page.
        CString script;
        if (!ForEachTemplateLine(TemplateReader(m_doc.szProgDir), kDeviceScript, [&](CString& line) {
                tokens.Apply(line);
                script += line;
            })) {
            ReportFileProblem(m_doc.szProgDir + kDeviceScript);
            return;
        }
        Open();
        Text(m_scripts, script);
        Close();
    }

    CString FramesetAttrs()
    {
        const GenRunState& gen = m_doc.gen;
        const CString& name = LmsSlotFile(m_doc, kLmsFrameAttrs);
        CString attrs;
        if (!UsesLmsProfile(gen.iReportMode) || LmsFileOff(name))
            return attrs;
        ForEachLmsLine(m_doc, name, LmsTargetLabel(m_doc), [&](CString& line) {
            // The pair must go before the single line feed. The other way round, the carriage
            // return of each pair would be left inside the frameset tag.
            line.Replace(u"\r\n", u" ");
            line.Replace(u'\n', u' ');
            attrs += line;
        });
        // Drops the blank that the last line's end has just become.
        attrs.TrimRight();
        return attrs;
    }

    void WriteBody()
    {
        const PageSkeleton& page = m_page;
        const GenRunState& gen = m_doc.gen;
        // Ends the head, so a block meant for it has to be written before this method is called.
        Text(m_file, u"\n" + page.HeadCloseTag() + u"\n");

        StartFrameset set;
        set.layout = m_head.iFrame;
        set.sideWidth = m_head.iSideWidth;
        set.barHeight = m_head.iServHeight;
        set.sideBorder = m_head.iIndexBorder;
        set.barBorder = m_head.iIndexBorder2;
        set.noLoadHook = m_head.iFrameless;
        set.lmsAttrs = FramesetAttrs();
        set.sidePage = m_side;
        set.barPage = m_bar;
        set.sideTitle = LoadResString(IDS_FRAME_SIDE);
        set.barTitle = LoadResString(IDS_FRAME_BAR);
        set.returnsTitle = LoadResString(IDS_FRAME_RETURNS);
        // The cast changes nothing in the head, since WriteHubFrame leaves that parameter unnamed
        // and unused. Besides filling the frame text, the call may write the launch page.
        m_doc.WriteHubFrame(set.hubFrame, m_start, m_launch, const_cast<cClassHead*>(&m_head), m_chapFolder);
        Text(m_file, set.Text());

        const CString& launchPage = LmsSlotFile(m_doc, kLmsLaunchPageSlot);
        // Makes the same choice as the hub frame, so that a browser without frames enters through
        // the same page.
        const CString target = UsesLmsProfile(gen.iReportMode) && !LmsFileOff(launchPage) ? launchPage
                                                                                                          : m_start;
        const CString click = m_doc.p_txtList ? OneText(m_doc.p_txtList->click) : LoadResString(IDS_CLICK);
        CString text;
        text.Format(u"<noframes><center><h3>No Frames ...    <p><a accesskey=\"n\" href=\"%s\">%s</a></p></h3>"
                    u"</center></noframes>\n%s\n",
            AttrEscape(target), click, page.HtmlCloseTag());
        Text(m_file, text);
    }

    CTovrin1Doc& m_doc;
    const PageSkeleton& m_page;
    FILE* m_file;
    const CString m_pageFile;
    const CString m_start;
    const CString m_side;
    const CString m_bar;
    const int m_launch;
    const cClassHead& m_head;
    const CString m_chapFolder;
    const CString m_prefix;
    const CString m_title;
    // Points to either m_file or m_js. It is null until OpenScriptFile has run, so no block may be
    // written before that.
    FILE* m_scripts = nullptr;
    // Opened by OpenScriptFile and closed at the end of Write, unlike m_file, which belongs to the
    // caller.
    FILE* m_js = nullptr;
    CString m_jsName;
};

} // namespace

// Returns 0 without creating a file when there is no class head, and -1 when a file cannot be
// opened or closed.
int CTovrin1Doc::GenIndex(const CString& pageFile, const CString& startPage, const CString& sidePage,
                          const CString& barPage, int launch, cClassHead* head, const CString& chapFolder)
{
    if (!head)
        return 0;
    FILE* page = OpenRunFile(pageFile, "wb");
    if (!page)
        return -1;
    const int result =
        StartPageWriter(*this, page, pageFile, startPage, sidePage, barPage, launch, *head, chapFolder).Write();
    // The page is closed even after a failed Write, and a failure to close it takes the place of
    // Write's result.
    if (CloseRunFile(page, pageFile) < 0)
        return -1;
    return result;
}

// Fills the hub's frame tag in every case and, for launch value 1 in a course that uses the
// profile's launch page, writes that page as well.
int CTovrin1Doc::WriteHubFrame(CString& frame, const CString& startPage, int launch, cClassHead*,
                               const CString& chapFolder)
{
    const CString& launchPage = lmsProf.szLmsFile.at(static_cast<std::size_t>(kLmsLaunchPageSlot));
    const bool lmsLaunch = UsesLmsProfile(gen.iReportMode) && !LmsFileOff(launchPage);
    frame.Format(u"<frame src=\"%s\" name=\"hub\" title=\"%s\" marginwidth=\"0\" marginheight=\"0\" "
                 u"scrolling=\"auto\"/>",
        AttrEscape(lmsLaunch ? launchPage : startPage), AttrEscape(LoadResString(IDS_FRAME_HUB)));
    if (!lmsLaunch || launch != 1)
        return 0;

    CString name = launchPage;
    name.Trim();
    // The frame tag names the page without a folder, while the file goes into the chapter's
    // folder: "ch01" and "go.htm" give "ch01/go.htm".
    const CString output = chapFolder.IsEmpty() ? name : chapFolder + u"/" + name;
    FILE* file = OpenFile(output, "wb");
    if (!file) {
        ReportResString(IDS_CANNOT_WRITE, MB_ICONWARNING, output);
        // Records the failure in the run's state as well as in the return value.
        gen.iFailed = 1;
        return -1;
    }
    TemplateTokens tokens;
    // With a launch page in the hub, the frame tag no longer names the start page, so the template
    // receives it through this token.
    tokens.AddScriptText(u'm', startPage);
    ForEachLmsLine(*this, name, LmsTargetLabel(*this), [&](CString& line) {
        tokens.Apply(line);
        WriteHtmlText(file, line);
    });
    return CloseRunFile(file, output);
}
