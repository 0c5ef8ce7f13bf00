// A test page: the head with the test's colours, page scripts and the
// grading script, the title with its button bars, the instructions, the
// form "test" with its grader call and hidden fields, the questions (each
// written by the question writer), the answers for browsers without
// scripts, the submit button and score, the time limit; and, for a test the
// course's own server serves, its definition file and test list line.
//
// A printable run writes the test into the printable document without head,
// buttons and form fields (one form for all its tests); a preview writes it
// alone into the preview page.

#include "document/CTovrin1Doc.h"
#include "document/project/ProjectMessages.h"
#include "generator/ChapterPageParts.h"
#include "generator/ChapterWalk.h"
#include "generator/GenStrings.h"
#include "generator/GraphSetSlots.h"
#include "generator/LmsProfileLines.h"
#include "generator/PageNames.h"
#include "generator/PrintBuffers.h"
#include "generator/QuestionGaps.h"
#include "generator/RunModes.h"
#include "generator/ScriptBlock.h"
#include "generator/SiteTagText.h"
#include "generator/SiteTextFlags.h"
#include "generator/SumAnsImgHeights.h"
#include "generator/TemplateLines.h"
#include "generator/TestPage.h"
#include "generator/TestSettingValues.h"
#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/ElemType.h"
#include "model/elements/GenContext.h"
#include "model/elements/ReportMode.h"
#include "model/elements/TstQuestHtml.h"
#include "model/elements/cCertif.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstColors.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstJump.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "model/elements/cTxtList.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/SafeFileId.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "model/text/EncodingScope.h"
#include "model/text/NumberText.h"
#include "model/text/StripTags.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

namespace {

// Resource ids used for the test page; the ids that several writers load are in GenStrings.h.
constexpr UINT IDS_TEST_INSTRUCTIONS = 14475;
constexpr UINT IDS_INSTRUCTIONS_PAGE = 14594;
constexpr UINT IDS_INSTRUCTIONS_SERVER = 14595;
constexpr UINT IDS_NO_SCRIPT = 14476;
constexpr UINT IDS_AND = 14477;
constexpr UINT IDS_ENABLE_SCRIPT = 14478;
constexpr UINT IDS_GRADE_LABEL = 14479;
constexpr UINT IDS_SCORE_HERE = 14480;
constexpr UINT IDS_SUBMIT_LABEL = 14642;
constexpr UINT IDS_QUESTION_GAPS = 14750;
constexpr UINT IDS_SECOND_TEST = 14996;
constexpr UINT IDS_TIME_LIMIT_CUT = 26139;
constexpr UINT IDS_TIME_LIMIT_NONE = 26140;
constexpr UINT IDS_RECT_TOP = 25398;
constexpr UINT IDS_RECT_LEFT = 25399;
constexpr UINT IDS_RECT_HEIGHT = 25400;
constexpr UINT IDS_RECT_WIDTH = 25401;
// The width in pixels of the separator lines under the title and above the
// bottom navigation in table layout; the score box keeps within it.
constexpr long kSeparatorWidth = 480;

// A picture's rollover version sits in the slot after it, so the up button takes slots 40 and 41.
constexpr std::size_t kUpSlot = 40;
// The value of the head's iPlacement that makes a test required, a step of the page sequence
// instead of a side page.
constexpr int kInSequence = 1;

// The elements after which a test's own elements end.
bool EndsTest(int type)
{
    // Collect and Questions both stop at these types, so they see the same elements. A head type
    // left out here would pull the next page's elements into this test.
    switch (type) {
    case CLASSHEAD: case CHAPHEAD: case PAGEHEAD: case QZHEAD: case TMMHEAD: case SBSHEAD: case GLOSSHEAD:
    case TRYHEAD: case TSTHEAD: case DDHEAD:
        return true;
    default:
        return false;
    }
}

// How the form "test" opens.
enum class FormCase { Grades, Scripted, Frame, Server, Print };

// Writes one test and is then thrown away. Write runs the stages in a fixed order: Collect reads
// the element list into m_test, ServerName and Links settle names and links, and the later stages
// send markup to m_page. Several stages leave values for later ones, such as m_next, m_form,
// m_keptCall and m_server, so moving a call in Write can change the page without any error.
class TestPageWriter : private RunModes {
public:
    // The test shares the number of the content page before it: with iGenPage at 4, m_number is 3,
    // and the test letter in the path keeps the two files apart. gen.posGen must stand on a test
    // head, since the element there is cast without a check of its type.
    TestPageWriter(CTovrin1Doc& doc)
        : RunModes(doc), m_doc(doc), m_gen(doc.gen), m_sk(doc.Skeleton()), m_folder(doc.gen.szChapDir),
          m_number(doc.iGenPage - 1)
    {
        m_test.headPos = doc.gen.posGen;
        m_test.head = static_cast<cTstHead*>(doc.lstElem.GetAt(m_test.headPos));
    }

    int Write();

private:
    bool Required() const { return m_test.head->iPlacement == kInSequence; }
    // True when the run writes tests only or when this chapter is marked as a test chapter.
    bool TestMode() const { return m_gen.iTestOnly || m_gen.iChapTestFlag[m_doc.iGenChap]; }
    // Chooses between a back and forward bar and a single link up to the page the learner came
    // from.
    bool FwdBack() const { return Required() || TestMode(); }
    bool NoNavigation() const { return m_test.heading && m_test.heading->iNoTopNav; }
    bool CertificateOn() const { return m_doc.p_certif && m_doc.p_certif->iLastTest > 0; }
    // The printable document lies at the root of the output, other pages one folder down; Images
    // follows the same split.
    int AtRoot() const { return Print() ? 1 : 0; }
    CString Images() const { return Print() ? u"images/" : u"../images/"; }
    const CString& Picture(std::size_t slot) const { return m_doc.graphSetGen.szFile[slot]; }
    void Put(const CString& text) const { WriteHtmlText(m_page, text); }
    CString FontStart() const { return m_sk.FontStart(nullptr, 0); }
    CString FontEnd() const { return m_sk.FontEnd(nullptr, 0); }
    CString SiteText(const char16_t* tag, UINT id) const;
    void Script(const CString& text, const char16_t* templ) const;

    bool SecondTestOfPage() const;
    void Collect();
    void WarnOfQuestionGaps() const;
    void ServerName();
    void Links();
    void Prologue();
    CString BodyAttrs() const;
    void Preloads();
    void Totals();
    void CertificateScript();
    CString TitleText();
    CString NavBar(bool top) const;
    void Header();
    void Instructions();
    void FormOpening();
    bool OpenAnswerKey();
    void Questions();
    void Other(cElem& elem, const GenContext& ctx);
    void NoScript();
    CString RightAnswer(const TestQuestionFacts& q) const;
    CString Rectangle(const cTstAns* answer) const;
    void Submit();
    void Ending();
    void Footer();
    void TimeLimit();

    CTovrin1Doc& m_doc;
    GenRunState& m_gen;
    const PageSkeleton& m_sk;
    const CString m_folder;
    const int m_number;

    TestFacts m_test;
    TestModes m_modes;
    CTovrin1Doc::NavLinks m_links;
    // Where a passed test leads. It differs from m_next only when the test branches, and goes into
    // the server's test list.
    CString m_pass;
    int m_passIsSst = 0;
    // The forward link's target. CertificateScript may replace it, so it is final only from Header
    // on.
    CString m_next;
    bool m_startPage = false;
    bool m_noForward = false;
    bool m_rtl = false;
    FormCase m_form = FormCase::Grades;
    CString m_jumpCode;
    // The grader call as a plain script statement, kept by FormOpening for TimeLimit. It stays
    // empty for the forms Server and Print.
    CString m_keptCall;
    FILE* m_page = nullptr;
    // The test's definition file: opened by Questions, filled while the elements are walked and
    // closed by Ending. Null when the own server does not serve the test.
    FILE* m_server = nullptr;
    FILE* m_keys = nullptr;  // printable version: where the right answers go
    // True when m_keys is a buffer of this test, which Write must append after the questions;
    // otherwise m_keys is null or the run's shared answer file, which stays open.
    bool m_keyBuffer = false;
    CString m_serverFileName;
};

CString TestPageWriter::SiteText(const char16_t* tag, UINT id) const
{
    return SiteTagText(m_doc.p_txtList, tag, id);
}

void TestPageWriter::Script(const CString& text, const char16_t* templ) const
{
    WriteScriptBlock(m_sk, m_page, m_doc.szProgDir, text, templ);
}

// A second test after the same content page would take the first one's
// file name.
bool TestPageWriter::SecondTestOfPage() const
{
    // GetPrev returns the element at the position and then steps back, so this first call only
    // moves off the test's own head. Without it the test would find itself and count as a second
    // one.
    POSITION pos = m_test.headPos;
    m_doc.lstElem.GetPrev(pos);
    while (pos) {
        const int type = static_cast<cElem*>(m_doc.lstElem.GetPrev(pos))->GetType();
        if (type == TSTHEAD)
            return true;
        if (type == PAGEHEAD || type == CHAPHEAD)
            return false;
    }
    return false;
}

// Reads the elements behind the head once, up to the next head, and sorts them into m_test.
// Elements after a question belong to that question until the next one starts. Only pointers are
// kept, so the document's elements must outlive the writer.
void TestPageWriter::Collect()
{
    const GenContext ctx = m_doc.PageContext();
    TestQuestionFacts* q = nullptr;
    // A lines question's height depends on all answers of its second list, so it can be summed
    // only when the question is complete: at the next question, and once more after the loop for
    // the last one.
    const auto closeQuestion = [&]() {
        if (q && q->kind == TSTQ_LINES)
            q->reservedHeight = SumAnsImgHeights(q->second, ctx);
    };
    POSITION pos = m_test.headPos;
    m_doc.lstElem.GetNext(pos);
    while (pos) {
        const POSITION here = pos;
        cElem* elem = static_cast<cElem*>(m_doc.lstElem.GetNext(pos));
        const int type = elem->GetType();
        if (EndsTest(type))
            break;
        switch (type) {
        case TSTQUEST: {
            closeQuestion();
            auto* quest = static_cast<cTstQuest*>(elem);
            TestQuestionFacts facts;
            facts.pos = here;
            facts.quest = quest;
            facts.kind = quest->iKind;
            facts.extra = quest->iOption;
            // Marks the earlier question, because it is the one that must leave its table open.
            // Three scale questions with options 0, 1 and 1 get continued values of 1, 1 and 0.
            // This has to happen before the new facts are added, while q still points at the
            // earlier question.
            if (q && q->kind == TSTQ_SCALE && facts.kind == TSTQ_SCALE && facts.extra == 1)
                q->continued = 1;
            if (facts.kind == TSTQ_LINES && facts.extra != 1)
                m_test.findJava = true;
            m_test.questions.push_back(facts);
            // Adding to the vector can move its items, so q is taken anew after each push and the
            // old pointer is not used again.
            q = &m_test.questions.back();
            break;
        }
        case TSTRIGHT:
            if (q)
                q->right = static_cast<cTstRight*>(elem);
            break;
        case TSTANS:
            if (q) {
                const auto* answer = static_cast<const cTstAns*>(elem);
                // Answers with iList 1 form the second list, all others the first. Each list stops
                // at kMaxItems, and answers beyond that are dropped without a message.
                auto& list = answer->iList == 1 ? q->second : q->first;
                if (static_cast<int>(list.size()) < TstQuestHtml::kMaxItems)
                    list.push_back(answer);
            }
            break;
        case TSTFDB:
            if (q)
                q->feedback.push_back(static_cast<cTstFdb*>(elem));
            break;
        case TSTHINT:
            // A hint that is switched off is passed over, so the page is written as if it were not
            // there.
            if (q && !static_cast<cTstHint*>(elem)->iOff)
                q->hint = static_cast<cTstHint*>(elem);
            break;
        case TSTPTS:
            // The position decides the meaning: points before the first question count for the
            // whole test, later ones for the question they follow.
            if (q)
                q->points = static_cast<cTstPts*>(elem);
            else
                m_test.testPoints = static_cast<cTstPts*>(elem);
            break;
        case TSTCOLORS:
            m_test.colors = static_cast<cTstColors*>(elem);
            break;
        case HEAD:
            m_test.heading = static_cast<cHead*>(elem);
            break;
        case TSTPARM:
            // The first parameter element wins, whereas for colours, heading and branching the
            // last one found replaces those before it.
            if (!m_test.parm)
                m_test.parm = static_cast<cTstParm*>(elem);
            break;
        case TSTJUMP:
            m_test.jump = static_cast<cTstJump*>(elem);
            break;
        default:
            break;
        }
    }
    closeQuestion();
    // Stays false without a parameter element. Write copies it into m_modes, where it overrides
    // the run's server setting for this one test.
    m_test.offServer = m_test.parm && m_test.parm->iServerFlag == kTestGradedLocally;
}

// Settles the name under which the server knows the test. Without a parameter element the name
// stays empty. It reads m_modes, so Write must have filled that first.
void TestPageWriter::ServerName()
{
    if (!m_test.parm)
        return;
    CString name = m_test.parm->GetTestName();
    name.Trim();
    if (m_modes.sst != 0 && !m_modes.offServer) {
        if (name.IsEmpty()) {
            // The link resolver has told about a test the server serves.
            if (!OwnServerMakesTests(m_modes.report, m_modes.sst))
                ReportResString(IDS_TEST_WITHOUT_NAME, MB_ICONWARNING, static_cast<long>(m_number),
                                static_cast<long>(m_doc.iGenChap));
            // Builds a name from page and chapter: iGenPage 4 in chapter 2 gives "tst142". The
            // made-up name is used for this run and not stored in the element.
            name.Format(u"tst1%ld%ld", static_cast<long>(m_doc.iGenPage), static_cast<long>(m_doc.iGenChap));
        } else {
            const CString safe = SafeFileId(name);
            // The comparison uses the untrimmed stored name, so outer blanks count as a difference
            // too. The cleaned name is stored back in the document, and a later reader of the
            // element gets the name that the server files use.
            if (safe != m_test.parm->GetTestName())
                m_test.parm->SetTestName(safe);
            name = safe;
        }
    } else {
        name = SafeFileId(name);
    }
    m_test.serverName = name;
}

// Works out where the page leads. It needs m_test.pagePath and the collected branching element,
// and must run before TestJumpCode, the test list line and the navigation bars, which all use its
// results.
void TestPageWriter::Links()
{
    m_startPage = m_test.pagePath.CompareNoCase(m_gen.szStartPage) == 0;
    if (Preview()) {
        // A preview has no course around it, so a missing next link becomes "#". Dropping the
        // branching element also switches off its time limit and its answer memory, since
        // BranchOn, CookieMode and TimeLimit all look at m_test.jump.
        m_links.next = m_gen.szNextLink.IsEmpty() ? CString(u"#") : m_gen.szNextLink;
        m_test.jump = nullptr;
    } else {
        // A branch back to the calling page names the content page the test
        // follows, beside the test page in its chapter folder.
        m_doc.GetNavLinks(m_test.headPos, 0, PageFileName(m_number, m_folder, m_gen.szExt), m_links);
    }
    // The run state takes over the link as found, before CertificateScript can point m_next at the
    // certificate page.
    m_gen.szNextLink = m_links.next;
    m_gen.iNextIsSst = m_links.nextIsSst;
    m_next = m_links.next;
    // Without branching, passing the test simply leads on to the next page.
    if (m_test.BranchOn()) {
        m_pass = m_links.pass;
        m_passIsSst = m_links.passIsSst;
    } else {
        m_pass = m_links.next;
        m_passIsSst = m_links.nextIsSst;
    }
    const int siteOptions = m_doc.p_txtList ? m_doc.p_txtList->iTxtFlags : 0;
    // The forward button goes only if all four hold: the test is at the end, no certificate
    // follows, the next item is not a server test, and the site option asks for no button there.
    m_noForward = m_links.atEnd && !m_links.certificate && !m_links.nextIsSst && (siteOptions & kNoNextAtEnd);
}

// Joins the body attributes from up to three sources in this order: the LMS profile's lines, the
// heading's own attributes and the document's colours. A test graded off the server gets no LMS
// lines, so it does not report.
CString TestPageWriter::BodyAttrs() const
{
    CString attrs;
    if (ReportsThroughRunTime(m_modes.report) && !m_modes.offServer) {
        const CString& include = m_doc.lmsProf.szLmsFile[kLmsTestBody];
        if (!LmsFileOff(include))
            ForEachLmsLine(m_doc, include, LmsTargetLabel(m_doc), [&attrs](CString& line) {
                // The lines end up inside one start tag, so line ends turn into blanks that still
                // part one attribute from the next.
                line.Remove(u'\r');
                line.Replace(u"\n", u" ");
                attrs += line;
            });
    }
    if (m_test.heading && !m_test.heading->szText2.IsEmpty())
        CTovrin1Doc::MergeBodyAttrs(attrs, m_test.heading->szText2, attrs);
    const CString colours = m_sk.BodyColorAttrs(nullptr, 1);
    if (!colours.IsEmpty())
        CTovrin1Doc::MergeBodyAttrs(attrs, colours, attrs);
    return attrs;
}

// Writes everything from the document type to the opening scripts of the body. It is skipped for a
// printable run, where the test is only a part of a larger document that has its own head.
void TestPageWriter::Prologue()
{
    m_sk.WriteDocType(m_page, 0);
    CString text;
    text.Format(u"%s\n%s\n<title>%s</title>\n", m_sk.HtmlOpenTag(m_test.heading ? m_test.heading->szText3 : CString(), 1),
                m_sk.HeadOpenTag(), PlainText(m_test.head->szText));
    Put(text);
    m_doc.WriteHeadBlock(m_page);
    if (m_doc.p_htmlHead)
        Put(m_doc.p_htmlHead->GetText());
    if (Sheet())
        m_doc.WriteStyleLinks(m_page, 1);
    if (m_test.heading && !m_test.heading->szText.IsEmpty())
        Put(m_test.heading->szText);
    // The test's own colours replace the document's as a whole; the two are not mixed.
    const cTstColors* colours = m_test.colors ? m_test.colors : m_doc.p_tstColors;
    if (colours) {
        text.Format(u"\n%s\n var bRTL = %d;\n", colours->szColorScript, m_rtl ? 1 : 0);
        Script(text, nullptr);
        text.Format(u"<style type=\"text/css\" id=\"interstyle\">\n%s\n</style>\n", colours->szCss);
        Put(text);
    }
    text.Format(u"%s\n%s class=\"test\" ", m_sk.HeadCloseTag(), m_sk.BodyOpenTag());
    const CString attrs = BodyAttrs();
    Put(text + attrs + u" >\n");
    m_doc.WritePagesScript(m_page);
    m_doc.WritePageVisScript(m_page, FwdBack() ? 0 : 1);
    m_doc.WriteProgReqScript(m_page);
    Preloads();
}

// Writes a script that loads the button pictures ahead of use. For the name img1 it sets img1on to
// the picture in the slot after the given one and img1off to the slot itself. The names img1 and
// img2 belong to the top bar, img3 and img4 to the bottom bar.
void TestPageWriter::Preloads()
{
    CString text = u"if (document.images) { // Active Images\n";
    const auto pair = [&](std::size_t slot, const char16_t* a, const char16_t* b) {
        const CString on = JsEscape(Picture(slot + 1));
        const CString off = JsEscape(Picture(slot));
        for (const char16_t* name : {a, b})
            text.AppendFormat(u"  %son = new Image();\n  %son.src = \"../images/%s\";\n"
                              u"  %soff = new Image();\n  %soff.src = \"../images/%s\";\n",
                              name, name, on, name, name, off);
    };
    // NavBar makes the same choice with the same test. The two must stay alike, or the script
    // would load rollovers for a button that the page does not show.
    const bool useUp = !Required() && Picture(kUpSlot).GetLength() >= 5 && !TestMode();
    const std::size_t back = useUp ? kUpSlot : kBackSlot;
    // A file name shorter than four characters cannot hold a name with a usual extension and
    // counts as no picture.
    if (Picture(back).GetLength() >= 4)
        pair(back, u"img1", u"img3");
    if ((Required() && Picture(kNextSlot).GetLength() >= 4) || TestMode())
        pair(kNextSlot, u"img2", u"img4");
    text += u"}\n";
    Script(text, nullptr);
    Script(CString(), u"css/roll.js");
}

// The pass mark depends on the number of questions, so this runs after Collect, and before the
// script and form that may read it from the head. Only required, graded tests that are not off the
// server enter the course totals: two of them with mastery 80 and 70 add 2 to the count and 150 to
// the score.
void TestPageWriter::Totals()
{
    cTstHead& head = *m_test.head;
    if (!head.iSurvey)
        head.SetMastery(head.PassMark(m_test.Count()));
    if (Required() && !m_modes.offServer && !head.iSurvey) {
        ++m_gen.iCountReq;
        m_gen.iScoreReq += head.GetMastery();
    }
}

// Runs before Header and FormOpening because it may change m_next, which the forward links and the
// hidden fields then take up.
void TestPageWriter::CertificateScript()
{
    const bool applies = m_doc.p_certif && m_links.atEnd && !Print() &&
                         OffersCertificate(m_modes.report, m_modes.PageSst());
    if (!applies)
        return;
    // In this mode the way forward leads to the certificate page instead of the next page. A
    // preview keeps its own link.
    if (!Preview() && m_doc.p_certif->iCertMode == 1 && CertificateOn())
        m_next = u"../cert/cert" + m_gen.szExt;
    if (CertificateOn()) {
        const CString script = ChapterCertScript(m_doc, m_next, u"      ");
        if (!script.IsEmpty())
            Put(script);
    }
}

// Counts the test as a further part of its page, so it must be called exactly once for each test;
// Header does so. A run of tests only starts each title at 1 again.
CString TestPageWriter::TitleText()
{
    m_gen.iSubPageNo = m_gen.iTestOnly ? 1 : m_gen.iSubPageNo + 1;
    const bool numbered = m_doc.p_lastGen && m_doc.p_lastGen->iTextNumbers == 1;
    const bool unnumbered = m_gen.iChapUnnumbered[m_doc.iGenChap] != 0;
    const long display = m_gen.iChapDispNo[m_doc.iGenChap];
    const long page = m_number;
    const long sub = m_gen.iSubPageNo;
    CString text = Sheet() ? u"<table class=\"titletable\"><tr><td><span class=\"title\">" : u"<h2>";
    if (!numbered) {
        if (Sheet())
            text += u"<span class=\"titletxt\">";
        text += FontStart() + m_test.head->szText + FontEnd();
    } else {
        text += FontStart();
        if (Sheet())
            text += u"<span class=\"titlenum\">";
        // Chapter 2, page 3, first part gives "2.3.1 "; in a chapter without a number just the
        // page remains, "3 ".
        if (unnumbered)
            text.AppendFormat(u"%ld ", page);
        else
            text.AppendFormat(u"%ld.%ld.%ld ", display, page, sub);
        if (Sheet()) {
            text += u"</span><span class=\"titlelet\">";
            // The same part as a letter: 1 gives a, 2 gives b, so the title above also carries
            // "2.3a ". Both forms are written in spans of their own classes, which lets the style
            // sheet choose between them.
            const char16_t letter = static_cast<char16_t>(u'a' + sub - 1);
            if (unnumbered)
                text.AppendFormat(u"%ld%c ", page, letter);
            else
                text.AppendFormat(u"%ld.%ld%c ", display, page, letter);
            // This span keeps two spans open, as in the branch without numbers, so the closing
            // line below fits both.
            text += u"</span><span>";
        }
        text += m_test.head->szText + FontEnd();
    }
    text += Sheet() ? u"</span></span></td></tr></table>" : u"</h2>";
    return text;
}

// The bottom bar is written only where the top one is, so the top bar
// alone carries the access keys: a key named twice reaches one link only.
CString TestPageWriter::NavBar(bool top) const
{
    // The course's own button texts come first, the program's resources only when there is no such
    // element. Tags are stripped and the rest escaped for the alt and title attributes, while the
    // visible text link keeps its markup.
    const cRegInfo* reg = m_doc.p_regInfo;
    const CString backLabel = reg ? reg->back_txt : LoadResString(IDS_BACK_LABEL);
    const CString nextLabel = reg ? reg->next_txt : LoadResString(IDS_NEXT_LABEL);
    const CString backAlt = AttrEscape(PlainText(backLabel));
    const CString nextAlt = AttrEscape(PlainText(nextLabel));
    const bool useUp = !Required() && Picture(kUpSlot).GetLength() >= 5 && !TestMode();
    const std::size_t backSlot = useUp ? kUpSlot : kBackSlot;
    const char16_t* at = top ? u"top" : u"bot";
    CString text;
    if (Sheet())
        text = top && FwdBack() ? u"<span class=\"fwdbackbtns\">" : u"<span class=\"upbtn\">";
    // A link of fewer than two characters, such as "#" or an empty one, leads nowhere and gets no
    // button. The start page has nothing before it.
    if (m_gen.szPrevLink.GetLength() >= 2 && !m_startPage && !NoNavigation()) {
        CString href = AttrEscape(m_gen.szPrevLink);
        // The up link returns to the place on the calling page that bears the name link_bot, not
        // to the top of that page.
        if (!FwdBack())
            href += u"#link_bot";
        const CString kind = FwdBack() ? u"backbtn" : u"upbtn";
        if (Sheet())
            text.AppendFormat(u"<span id=\"%s%s\">", kind, at);
        text.AppendFormat(u"<a href=\"%s\" %s", href, top ? u"accesskey=\"P\" " : u"");
        const char16_t* name = top ? u"img1" : u"img3";
        if (Picture(backSlot + 1).GetLength() >= 4)
            text.AppendFormat(top ? u" onMouseOver=\"imgOn('%s')\"  onMouseOut=\"imgOff('%s')\" "
                                  : u" onMouseOver=\"imgOn('%s')\" onMouseOut=\"imgOff('%s')\" ",
                              name, name);
        const CString style = Sheet() ? CString()
                                      : CString(top ? u"style=\"border:none;vertical-align:baseline;\" "
                                                    : u"style=\"border:none;vertical-align:top;\" ");
        if (top)
            text.AppendFormat(u"><img src=\"../images/%s\" name=\"img1\" alt=\"%s\" \n title=\"%s\" %s/></a>",
                              AttrEscape(Picture(backSlot)), backAlt, backAlt, style);
        else
            text.AppendFormat(u">\n<img src=\"../images/%s\" name=\"img3\" alt=\"%s\" title=\"%s\"  %s/></a>",
                              AttrEscape(Picture(backSlot)), backAlt, backAlt, style);
        if (Sheet())
            text += u"</span>";
        // Block layout adds a text link beside the picture, with an id of its own such as
        // backbtntopalt, so that a style sheet can address the two separately.
        if (Block()) {
            text.AppendFormat(u"<span id=\"%s%salt\"><a href=\"%s\"%s>", kind, at, href, top ? u" accesskey=\"P\"" : u"");
            text += FontStart() + backLabel + FontEnd() + u"</a></span>";
        }
    }
    const bool serverSends = !m_modes.KeptNowhere();
    // A test run always has the forward button. Otherwise the test must be required, not in a
    // preview and not barred by m_noForward; and if its result is kept somewhere, the button
    // appears only when the report goes through the run time.
    const bool forward = TestMode() ||
                         (!Preview() && Required() && !m_noForward && !(serverSends && !ReportsThroughRunTime(m_modes.report)));
    if (forward) {
        // The handler calls nextPage() and returns false, which keeps the browser from following
        // the href itself. The top and bottom bars use different conditions, so a change to one
        // does not carry over to the other.
        const bool certClick =
            m_doc.p_certif && m_links.atEnd && CertificateOn() &&
            (top ? ReportsToLms(m_modes.report) || (OwnServerInCharge(m_modes.report) && !m_modes.ToServer())
                 : OffersCertificate(m_modes.report, m_modes.sst));
        const CString href = AttrEscape(m_next);
        const char16_t* name = top ? u"img2" : u"img4";
        if (Sheet())
            text.AppendFormat(u"<span id=\"fwdbtn%s\">", at);
        text.AppendFormat(u"<a href=\"%s\" %s", href, top ? u"accesskey=\"N\" " : u"");
        if (Picture(kNextSlot + 1).GetLength() >= 4)
            text.AppendFormat(u"onMouseOver=\"imgOn('%s')\"  onMouseOut=\"imgOff('%s')\" ", name, name);
        if (certClick)
            text += u" onClick=\"nextPage(); return false;\" ";
        text.AppendFormat(u"><img src=\"../images/%s\" name=\"%s\" alt=\"%s\" title=\"%s\" /></a>",
                          AttrEscape(Picture(kNextSlot)), name, nextAlt, nextAlt);
        if (Sheet())
            text += u"</span>";
        if (Block()) {
            text.AppendFormat(u"<span id=\"fwdbtn%salt\"><a href=\"%s\"%s>", at, href, top ? u" accesskey=\"N\"" : u"");
            text += FontStart() + nextLabel + FontEnd() + u"</a></span>";
        }
    }
    if (Sheet())
        text += u"</span>";
    return text;
}

// Opens the divisions and the font that Ending closes again. A division added under some condition
// here needs its end there under the same condition, or the rest of the page is nested wrongly.
void TestPageWriter::Header()
{
    m_sk.WriteOuterDiv(m_page, 1, Print() ? m_test.anchorName : m_test.pagePath, AtRoot());
    if (Print())
        Put(u"<div class=\"test\">\n<a name=\"" + m_test.anchorName + u"\"></a>\n");
    m_sk.WriteHeaderDiv(m_page, AtRoot());
    // Several tests can share the printable document, and an id may occur only once in a document,
    // so print uses a class instead.
    if (Sheet())
        Put(Print() ? u"<div class=\"pagediv\">\n" : u"<div id=\"pagediv\">\n");
    m_sk.FontStart(m_page, 0);
    const CString title = TitleText();
    const CString bar = Print() || NoNavigation() ? CString() : NavBar(true);
    // Without a style sheet the page is indented as a list would be, in a
    // division: it holds no list items.
    if (!Sheet())
        Put(u"<div style=\"margin:1em 0;padding-inline-start:40px\">\n");
    // In block layout the bar stands before the title in the markup; in table layout it follows in
    // a second cell, with the separator line below.
    if (Block()) {
        Put(u"<div class=\"titleline\">\n" + bar + title + u"</div>\n");
        return;
    }
    CString text;
    text.Format(u"<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"480\">\n<tr><td width=\"480\" "
                u"align=\"top\">%s</td>\n<td valign=\"bottom\" nowrap=\"\">",
                title);
    text += bar;
    text.AppendFormat(u"</td></tr><tr><td width=\"480\"><img src=\"%sblack%s\" alt=\"\" height=\"1\" width=\"480\" />"
                      u"</td><td></td>\n  </tr>\n</table>\n<!-- End Header -->\n<!-- Begin Main -->\n",
                      Images(), m_gen.szNumExt);
    Put(text);
}

// The course's own instructions replace the stock text when they have at least three characters;
// shorter ones count as empty. The stock text has a common part and a second part that depends on
// whether the answers go to the server. A test without questions gets neither.
void TestPageWriter::Instructions()
{
    if (Sheet())
        Put(u"<div class=\"tstinstr\">\n");
    if (m_test.Count() > 0) {
        const CString own = m_doc.p_testInfo2 ? m_doc.p_testInfo2->szText : CString();
        if (own.GetLength() >= 3)
            Put(own + u"\n");
        else
            Put(LoadResString(IDS_TEST_INSTRUCTIONS) +
                LoadResString(m_modes.ToServer() ? IDS_INSTRUCTIONS_SERVER : IDS_INSTRUCTIONS_PAGE));
    }
    if (!Sheet())
        Put(u"<br/><br/>\n");
    if (Sheet())
        Put(u"</div>\n");
    if (m_test.parm) {
        if (Sheet())
            Put(Print() ? u"<div class=\"summarydiv\" tabindex=\"0\"><div class=\"summaryspan\">\n"
                        : u"<div id=\"summarydiv\"><div id=\"summaryspan\">\n");
        if (m_test.parm->szText.GetLength() >= 3)
            Put(m_test.parm->szText + u"\n");
        if (Sheet())
            Put(u"</div></div>\n");
    }
    Put(u"<!-- (no of quest, ans#1, ans#2, ans#3, ... ) - Start with #1 -->\n");
}

// Decides once how the form is opened and handled, and keeps that in m_form for Ending and
// TimeLimit. The order of the checks matters: print comes before everything, and grading by the
// own server before the report modes.
void TestPageWriter::FormOpening()
{
    const CString address = AttrEscape(m_doc.p_testInfo ? m_doc.p_testInfo->ScriptAddress() : CString());
    const long count = m_test.Count();
    if (Print())
        m_form = FormCase::Print;
    else if (m_modes.OwnServerGrades())
        m_form = FormCase::Server;
    else if (m_modes.report == kReportScorm12)
        m_form = FormCase::Scripted;
    else if (m_modes.report == kReportScorm2004)
        m_form = FormCase::Frame;
    else
        m_form = FormCase::Grades;

    CString text;
    switch (m_form) {
    case FormCase::Print:
        // The offset is 0 until a printed test with questions has been written, so later tests
        // join the form that is already open. The return also leaves out the grader call and the
        // hidden fields, which paper has no use for.
        if (m_gen.iQuestOffset == 0)
            Put(u"<form name=\"test\">\n");
        return;
    case FormCase::Server:
        text.Format(u"<form name=\"test\" action=\"%s\" method=\"post\">\n", address);
        Put(text);
        break;
    case FormCase::Grades:
        text = u"<form name=\"test\" ";
        if (m_modes.PagePostsToOwnServer())
            text.AppendFormat(u"action=\"%s\" method=\"post\" ", address);
        break;
    case FormCase::Scripted: {
        m_sk.ScriptOpen(m_page, 1);
        // The page writes this form by script. The variable qq holds a double quote, so the quotes
        // round the attribute values need no escapes inside the script string: name= plus qq plus
        // test plus qq comes out as name="test".
        text = u"var qq = '\"';\ndocument.write(\"<form name=\"+qq+\"test\"+qq+\" ";
        const CString& attrs = m_doc.lmsProf.szLmsFile[kLmsFormAttrs];
        if (!LmsFileOff(attrs) && !m_modes.offServer)
            ForEachLmsLine(m_doc, attrs, LmsTargetLabel(m_doc), [&text](CString& line) {
                // A script string cannot run over a line end, so both characters are removed, not
                // turned into blanks as in BodyAttrs.
                line.Remove(u'\r');
                line.Remove(u'\n');
                text += line;
            });
        break;
    }
    case FormCase::Frame:
        text.Format(u"<form name=\"test\" action=\"%s\" method=\"post\" target=\"returns\" "
                    u"enctype=\"application/x-www-form-urlencoded\" ",
                    address);
        break;
    }
    // The own server grades the posted answers itself, so its form has no submit handler and
    // m_keptCall stays empty. For the others a test of three questions starts the call with
    // "grademe(3", and TestGraderArguments adds the rest.
    if (m_form != FormCase::Server) {
        CString call;
        call.Format(u"grademe(%ld", count);
        // The scripted opening holds the handler inside a script string:
        // the arguments' own escapes must outlive that string.
        if (m_form == FormCase::Scripted)
            text += u" onsubmit=\"+qq+\"" + JsEscape(call + TestGraderArguments(m_test, false));
        else
            text += u" onsubmit=\"" + call + TestGraderArguments(m_test, false);
        // The same call for use as a statement in a script block, outside any attribute, hence the
        // other form of the arguments.
        m_keptCall = call + TestGraderArguments(m_test, true) + u");";
        // Returning true lets the browser post the form after grading; returning false keeps the
        // learner on the page. Only the frame form and a page that posts to the own server need
        // the post.
        if (m_form == FormCase::Scripted)
            text += u");return false;\"+qq+\">\");\n";
        else if (m_form == FormCase::Frame || m_modes.PagePostsToOwnServer())
            text += u");return true;\">\n";
        else
            text += u");return false;\">\n";
        Put(text);
        if (m_form == FormCase::Scripted)
            m_sk.ScriptClose(m_page, 1);
    }
    Put(TestPageFields(m_doc, m_test, m_modes, m_links, m_next));
}

// A question no learner can answer or pass as it stands is still written;
// the author hears of it once, with what it lacks.
void TestPageWriter::WarnOfQuestionGaps() const
{
    // A survey has no right answers to miss, so its questions are checked as ungraded.
    const bool graded = m_test.Survey() == 0;
    for (int i = 0; i < m_test.Count(); ++i) {
        const unsigned gaps = QuestionGaps(m_test.questions[static_cast<std::size_t>(i)], graded);
        if (gaps)
            ReportResString(IDS_QUESTION_GAPS, MB_ICONWARNING, static_cast<long>(i + 1), static_cast<long>(m_number),
                            static_cast<long>(m_doc.iGenChap), QuestionGapsText(gaps));
    }
}

// The printable version's right answers: the question writer's own at
// each question, or after the title of the test in a buffer that follows
// the test, or gathered at the end of the document. A survey has none.
bool TestPageWriter::OpenAnswerKey()
{
    // Without a printable element the placement is 1 and no separate key is opened: m_keys stays
    // null, and the question writer receives that null as its key file.
    const int placement = m_doc.p_printable ? m_doc.p_printable->iOptions[kPrintAnswerPlacement] : 1;
    if (m_test.head->iSurvey || placement < 2)
        return true;
    if (placement == 2) {
        m_keys = m_doc.CreatePrintBuffer(kPrintPageBuffer);
        // Without the buffer the answers would be lost, so the run is marked as failed and Write
        // gives up before the first question.
        if (!m_keys) {
            CString message;
            message.Format(LoadResString(IDS_CANNOT_WRITE), kPrintPageBuffer);
            AfxMessageBox(message);
            m_gen.iFailed = 1;
            return false;
        }
        m_keyBuffer = true;
    } else {
        m_keys = m_gen.fpPrintAnswers;
        // With no shared answer file there is nowhere to gather the answers; the test itself is
        // still printed.
        if (!m_keys)
            return true;
    }
    CString title;
    title.Format(u"<br/><b>%s</b><br/>\n", m_test.head->szText);
    WriteHtmlText(m_keys, title);
    return true;
}

// Walks the element list a second time, not just the collected facts, because figures and other
// elements between the questions must appear in their places. The n-th question met is paired with
// the n-th entry of m_test.questions, so Collect and this loop must count questions alike.
void TestPageWriter::Questions()
{
    Put(Sheet() ? u"<table class=\"testtable\" >\n" : u"<table width=\"80%\" >\n");
    if (m_modes.ToServer() && m_test.parm && !Print()) {
        m_serverFileName = u"test/" + m_test.serverName + u".tst";
        m_server = OpenTestDefinition(m_doc, m_test);
    }
    const GenContext ctx = m_doc.PageContext();
    m_gen.iQuestNum = 0;
    // Printed tests number their questions on through the document: tests of 5 and 4 questions get
    // the offsets 0 and 5. A page of its own starts again at 0.
    if (!Print())
        m_gen.iQuestOffset = 0;
    // Shared by all questions of the test through pTableState, so that one question can carry on
    // the table layout of the one before.
    int tableRows = 0;
    int previousKind = -1;
    int previousHeight = 0;
    CObList& list = m_doc.lstElem;
    POSITION pos = m_test.headPos;
    list.GetNext(pos);
    while (pos) {
        cElem* elem = static_cast<cElem*>(list.GetAt(pos));
        const int type = elem->GetType();
        if (EndsTest(type) || type == CLASSHEAD)
            break;
        if (type == TSTQUEST && m_gen.iQuestNum < m_test.Count()) {
            const TestQuestionFacts& q = m_test.questions[static_cast<std::size_t>(m_gen.iQuestNum)];
            TstQuestPage page;
            page.serverFile = m_server;
            page.iSst = m_modes.sst;
            page.iReportMode = m_modes.report;
            page.iOffServer = m_modes.offServer ? 1 : 0;
            page.iQuestCount = m_test.Count();
            page.iSurvey = m_test.Survey();
            page.iAnswerMemory = m_test.CookieMode();
            page.iTableContinues = q.continued;
            page.iPrevKind = previousKind;
            // A lines question uses the height summed in Collect; any other kind receives the
            // value of the question before it.
            page.iReservedHeight = q.kind == TSTQ_LINES ? q.reservedHeight : previousHeight;
            page.pTableState = &tableRows;
            page.iQuestOffset = m_gen.iQuestOffset;
            page.keyFile = m_keys;
            page.head = m_test.head;
            // Moves pos past the question's elements itself, which is why the loop continues
            // afterwards without a GetNext of its own.
            TstQuestHtml::WriteHtml(m_page, &pos, list, m_gen.iQuestNum, *q.quest, ctx, page);
            // The question writer passes over what follows its own
            // elements up to the next question or head.
            POSITION after = q.pos;
            // Goes back over the stretch just passed, from behind the question to the new pos.
            // Answers, feedback, hints and points are already in the collected facts; whatever
            // else lies there is handed to Other and so still reaches the page or the definition
            // file.
            list.GetNext(after);
            while (after && after != pos) {
                cElem* passed = static_cast<cElem*>(list.GetNext(after));
                switch (passed->GetType()) {
                case TSTANS: case TSTRIGHT: case TSTFDB: case TSTHINT: case TSTPTS:
                    break;
                default:
                    Other(*passed, ctx);
                    break;
                }
            }
            previousKind = q.kind;
            previousHeight = q.reservedHeight;
            ++m_gen.iQuestNum;
            continue;
        }
        Other(*elem, ctx);
        list.GetNext(pos);
    }
    // Raised only after the questions are written, since FormOpening and the script in Write take
    // an offset of 0 as the sign of the first printed test.
    if (Print())
        m_gen.iQuestOffset += m_test.Count();
    Put(u"</table>\n");
    const CString instructions = m_test.head->GetScoreInst();
    if (!instructions.IsEmpty())
        Put(u"<span class=\"scoreinstr\">" + instructions + u"</span>\n");
}

// An element of the test that is not a question.
void TestPageWriter::Other(cElem& elem, const GenContext& ctx)
{
    const int type = elem.GetType();
    switch (type) {
    case FIGURE:
        static_cast<cFigure&>(elem).WriteHtml(m_page, ctx, 0, 0);
        break;
    case HEAD: case TSTPARM: case TSTJUMP:
        // These elements show nothing on the page and matter only to the server's definition file.
        // The scope sets UTF-8 for this one write and then gives the page its own encoding back.
        if (m_server) {
            OutEncodingScope utf8(ENC_UTF8);
            elem.WriteText(m_server);
        }
        break;
    case TSTCOLORS: case TSTPTS: case TSTHINT:
        break;
    // Answers behind a question are skipped in Questions, so one that arrives here stands outside
    // any question. The message is all that happens; writing goes on without the element.
    case TSTRIGHT: case TSTANS:
        AfxMessageBox(u"GenTst - Found TSTANS or TSTRIGHT in wrong place");
        break;
    case 120: case 137: case 143: case 149: case 172: case 183: case 186: case 192: case 198: case 204:
    case 205: case 230: case 233: case 242: {
        CString message;
        message.Format(u"GenTst - Found Element %ld in wrong place", static_cast<long>(type));
        AfxMessageBox(message);
        break;
    }
    default: {
        CString message;
        message.Format(u"GENTst:Element %ld not found", static_cast<long>(type));
        AfxMessageBox(message);
        break;
    }
    }
}

// Puts resource labels before the four numbers, in the order left, top, width, height: 10, 20, 30
// and 40 give "10, " to "40; ", each after its label and a colon. No answer gives an empty text.
CString TestPageWriter::Rectangle(const cTstAns* answer) const
{
    if (!answer)
        return CString();
    const int values[4] = {answer->iLeft, answer->iTop, answer->iWidth, answer->iHeight};
    const UINT labels[4] = {IDS_RECT_LEFT, IDS_RECT_TOP, IDS_RECT_WIDTH, IDS_RECT_HEIGHT};
    CString text;
    for (int i = 0; i < 4; ++i)
        text.AppendFormat(u"%s: %d%s", LoadResString(labels[i]), values[i], i < 3 ? u", " : u"; ");
    return text;
}

// Turns a question's rule into readable text for the list in NoScript. Each kind stores its
// solution differently, as a number, a range, letters or a rectangle, so a new kind needs a case
// here or it shows only a quoted blank.
CString TestPageWriter::RightAnswer(const TestQuestionFacts& q) const
{
    // A question without a rule element is read with the values of a newly made rule, so the cases
    // below need no null check.
    static const cTstRight kNewRule;
    const cTstRight& rule = q.right ? *q.right : kNewRule;
    if (rule.iParam == 1)
        return u"' '";
    CString text;
    switch (q.kind) {
    case TSTQ_CHOICE: case TSTQ_TRUEFALSE:
        text.Format(u"%ld", static_cast<long>(rule.iRight));
        break;
    case TSTQ_TEXT: case TSTQ_MULTISEL: case TSTQ_RANKING:
        text = u"'" + AttrEscape(rule.szRight) + u"'";
        break;
    case TSTQ_NUMBER:
        text.Format(u"%f", rule.dLow);
        // Equal bounds mean a single value. A range from 2 to 5 reads "2.000000- 5.000000".
        if (rule.dLow != rule.dHigh)
            text.AppendFormat(u"- %f", rule.dHigh);
        break;
    case TSTQ_PICCLICK: {
        const int index = rule.iRight;
        // An index outside the list yields a null answer, which Rectangle turns into an empty
        // text.
        text = Rectangle(index >= 0 && index < static_cast<int>(q.first.size()) ? q.first[static_cast<std::size_t>(index)]
                                                                                : nullptr);
        break;
    }
    case TSTQ_HOTSPOT:
        text = Rectangle(q.first.empty() ? nullptr : q.first.front());
        break;
    case TSTQ_MATCHING: case TSTQ_LINES:
        text = u"{";
        for (int i = 0; i < static_cast<int>(q.first.size()); ++i) {
            // Letters become numbers, A being 1 because its code is 65. For three items the rule
            // "CAB" gives "{A-3, B-1, C-2}"; an item beyond the end of the rule gets 0.
            const int order = i < rule.szRight.GetLength() ? rule.szRight[i] - 64 : 0;
            text.AppendFormat(i ? u", %c-%d" : u"%c-%d", static_cast<char16_t>(u'A' + i), order);
        }
        text += u"}";
        break;
    case TSTQ_DRAG:
        for (int i = 0; i < static_cast<int>(q.first.size()); ++i) {
            if (i)
                text += u"; ";
            // Here the letter itself stands before the item's rectangle, and an x marks an item
            // for which the rule has no letter.
            const char16_t order = i < rule.szRight.GetLength() ? rule.szRight[i] : u'x';
            text += CString(order) + u"-[" + Rectangle(q.first[static_cast<std::size_t>(i)]) + u"]";
        }
        break;
    case TSTQ_SCRIPT: {
        // The text comes from the second entry of the second list, or failing that of the first
        // list. With neither, the answer is empty.
        CString script = q.second.size() >= 2 ? q.second[1]->szText : q.first.size() >= 2 ? q.first[1]->szText : CString();
        script.Trim();
        script.Remove(u'\r');
        script.Remove(u'\n');
        text = AttrEscape(script);
        break;
    }
    case TSTQ_LISTMULTI:
        for (int c = 0; c < rule.szRight.GetLength(); ++c) {
            // Each letter picks an item, A being index 0, so "AC" lists the first and third items.
            // A letter beyond the list adds no text.
            const int index = rule.szRight[c] - u'A';
            if (c)
                text += u", ";
            if (index >= 0 && index < static_cast<int>(q.first.size()))
                text += AttrEscape(PlainText(q.first[static_cast<std::size_t>(index)]->szText));
        }
        break;
    case TSTQ_LISTONE:
        if (rule.iRight >= 0 && rule.iRight < static_cast<int>(q.first.size()))
            text = AttrEscape(PlainText(q.first[static_cast<std::size_t>(rule.iRight)]->szText));
        break;
    default:
        text = u"' '";
        break;
    }
    return text;
}

// A list of right answers for browsers without scripts, only where the
// learner may see them: a self-check that counts for nothing and reports
// nowhere.
void TestPageWriter::NoScript()
{
    Put(u"<noscript>\n  <br/>\n");
    if (Sheet())
        Put(u"<span class=\"noscripttest\">");
    Put(u"<b>");
    if (!m_test.head->iSurvey) {
        Put(SiteText(u"*tstnojs", IDS_NO_SCRIPT));
        // All of these must hold before the solutions are put into the page source: not required,
        // not counted for the certificate, not reported and kept nowhere. Loosening one would show
        // the answers of a test that counts.
        const bool selfCheck = !Required() && !m_test.head->iCertif && !m_test.head->iReport &&
                               m_modes.KeptNowhere();
        if (selfCheck && m_modes.PageGrades() && m_test.Count() > 0) {
            const CString conjunction = u" " + SiteText(u"*and", IDS_AND) + u" ";
            CString list;
            for (int i = 0; i < m_test.Count(); ++i) {
                // The last answer is joined by the word for "and", the earlier ones by a comma and
                // a line break: three answers read as 1, 2 and 3.
                if (i)
                    list += i == m_test.Count() - 1 ? conjunction : CString(u",<br/>\n");
                list.AppendFormat(u"%d: ", i + 1);
                list += RightAnswer(m_test.questions[static_cast<std::size_t>(i)]);
            }
            Put(u"\n" + list);
        }
    }
    Put(u"\n" + SiteText(u"*tstenablejs", IDS_ENABLE_SCRIPT) + u"<br/>\n</b>\n<br/>\n");
    if (Sheet())
        Put(u"</span>");
    Put(u"</noscript>\n");
}

// Writes the scripts and button that follow the questions. The template scripts test4 and test5
// stand directly before and after the button, so the three must keep this order. Without questions
// there is no button and no score box, but both scripts are still written.
void TestPageWriter::Submit()
{
    if (m_test.Hidden() > 0 && m_modes.PageGrades())
        Script(CString(), u"css/hidequest.js");
    // The pointing questions' script is a script element of its own.
    if (m_test.HasPlacingKinds())
        TemplateReader(m_doc.szProgDir).CopyTemplate(m_page, u"css/testquest.js");
    const bool survey = m_test.head->iSurvey == 1;
    const CString label = survey ? RegText(&m_doc, u"*submit_txt", IDS_SUBMIT_LABEL)
                                 : RegText(&m_doc, u"*grade_txt", IDS_GRADE_LABEL);
    const CString alt = AttrEscape(PlainText(label));
    Script(CString(), u"css/test4.js");
    if (m_test.Count() > 0) {
        if (Sheet())
            Put(survey ? u"<span class=\"submit\"><span class=\"survey\">" : u"<span class=\"submit\"><span class=\"test\">");
        CString text;
        text.Format(u"<input type=\"submit\" class=\"submit\" value=\"%s\" alt=\"%s\" title=\"%s\" id=\"submit1\"/>\n"
                    u"<br/>\n",
                    alt, alt, alt);
        Put(text);
        if (Sheet())
            Put(u"</span></span>");
    }
    Script(CString(), u"css/test5.js");
    if (m_modes.PageGrades() && m_test.Count() > 0) {
        // The text is placed into a script, so its line ends must go first. An empty text becomes
        // a non-breaking space, while a survey, which has no score, gets nothing at all.
        CString score = SiteText(u"*tstscorehere", IDS_SCORE_HERE);
        score.Remove(u'\r');
        score.Replace(u"\n", u" ");
        if (score.IsEmpty())
            score = u"&nbsp;";
        if (survey)
            score.Empty();
        TemplateTokens tokens;
        tokens.AddScriptText(u's', score);
        // A width of 0 stands for block layout, where the style sheet governs the size.
        tokens.AddNumber(u'w', Block() ? 0 : kSeparatorWidth);
        CString script;
        const CString name = u"css/test6.js";
        // The lines are gathered first and written as one block, so a missing template leaves no
        // half-written script: the user is warned and the page goes on without the score box.
        if (ForEachTemplateLine(TemplateReader(m_doc.szProgDir), name, [&](CString& line) {
                tokens.Apply(line);
                script += line;
            }))
            Script(script, nullptr);
        else
            TemplateReader::WarnMissing(m_doc.szProgDir + name);
    }
}

// The bottom bar can be switched off for the whole course or by this test's heading, and print has
// none. The division or table around it is written all the same, so the layout stays as it is.
void TestPageWriter::Footer()
{
    const bool bottom = !(m_doc.p_classHead && m_doc.p_classHead->iNoBottomNav) && !NoNavigation() && !Print();
    const CString bar = bottom ? NavBar(false) : CString();
    if (Block()) {
        Put(u"<div class=\"baseline\">" + bar + u"</div>\n");
        return;
    }
    CString text;
    text.Format(u"<!-- begin footer -->\n<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"480\">\n<tr>\n"
                u"<td valign=\"top\" width=\"480\"><img src=\"%sblack%s\" alt=\"\" height=\"1\" width=\"480\" "
                u"valign=\"top\" /></td><td valign=\"bottom\" nowrap=\"\">",
                Images(), m_gen.szNumExt);
    Put(text + bar + u"</td>\n</tr>\n</table>\n");
}

// Writes a timer that grades the test when its time is up. It relies on the m_keptCall and m_form
// that FormOpening left.
void TestPageWriter::TimeLimit()
{
    const cTstJump* jump = m_test.jump;
    if (!jump || jump->iTimeLimit != 1 || Print())
        return;
    // A course file edited by hand, or saved before the editor refused
    // such limits, may hold one a page cannot time: a browser runs a timer
    // beyond 2^31 - 1 ms, or one of no time, at once, and the test would
    // grade itself as it shows.
    double minutes = jump->fMinutes;
    // Written as a negation so that a value that is not a number is caught too, since every
    // comparison with it is false. The page then has no timer at all.
    if (!(minutes > 0.0)) {
        ReportResString(IDS_TIME_LIMIT_NONE, MB_ICONWARNING, static_cast<long>(m_number),
                        static_cast<long>(m_doc.iGenChap), NumberText(jump->fMinutes));
        return;
    }
    if (!(minutes <= cTstJump::kMostMinutes)) {
        ReportResString(IDS_TIME_LIMIT_CUT, MB_ICONWARNING, static_cast<long>(m_number),
                        static_cast<long>(m_doc.iGenChap), NumberText(jump->fMinutes),
                        static_cast<long>(cTstJump::kMostMinutes));
        minutes = cTstJump::kMostMinutes;
    }
    // The limit was cut before this conversion, so the product stays in range. One and a half
    // minutes give 90000 ms.
    const long ms = static_cast<long>(minutes * 60000.0);
    CString text;
    text.Format(u"var Timeout1 = setTimeout(\"TimeSub();\",%ld);\nfunction TimeSub(){\n%s\nclearTimeout(Timeout1);\n",
                ms, m_keptCall);
    // A form's submit() does not run its onsubmit handler, so the function must make the grader
    // call itself before it submits. For a test graded by the own server that call is empty and
    // only the submit remains.
    const bool submit = m_modes.PagePostsToOwnServer() || m_form == FormCase::Server;
    text += submit ? u"document.test.submit();}\n" : u"return false;}\n";
    Script(text, nullptr);
}

// Adds the last hidden fields, ends the form and closes what Header opened, innermost first. The
// form is ended only outside print, because printed tests share one.
void TestPageWriter::Ending()
{
    if (m_modes.PagePostsToOwnServer() && Sheet()) {
        CString path = u"../" + m_doc.cssGen.GetSheetName();
        // The leading step up is replaced by the marker "$upone": a sheet named a.css is sent as
        // "$uponea.css".
        path.Replace(u"../", u"$upone");
        Put(u"<input type=\"hidden\" name=\"css1\"  value=\"" + AttrEscape(path) + u"\"/>\n");
        Script(CString(), u"css/sstcss1.js");
    }
    if (!Print()) {
        // A form that a script opened is closed by a script too, so that
        // the page's markup holds no end tag without its start tag.
        if (m_form == FormCase::Scripted) {
            Put(u"<input type=\"hidden\" name=\"result\"/>\n");
            // The backslash keeps the end tag from being read as markup inside the script; the
            // string that is written out does not contain it.
            Script(u"document.write(\"<\\/form>\");\n", nullptr);
        } else {
            Put(u"<input type=\"hidden\" name=\"result\"/></form>\n");
        }
        // A script runs where the browser meets it, so this call has to stand after the last field
        // of the form.
        if (m_test.CookieMode() >= 1)
            Script(u"GetTstCookie();\n", nullptr);
    }
    Footer();
    // Last use of the definition file; every element that belongs in it must have been written by
    // now.
    if (m_server) {
        Script(CString(), u"css/test7.js");
        m_doc.CloseRunFile(m_server, m_serverFileName);
    }
    TimeLimit();
    if (!Sheet())
        Put(u"</div>\n");
    m_sk.FontEnd(m_page, 0);
    if (Print())
        Put(u"</div>\n");
    if (Sheet())
        Put(u"</div>\n");
    m_sk.ClosePage(m_page, Print() ? m_test.anchorName : m_test.pagePath, AtRoot(), false, !Print());
}

// Returns 0 when the page is done or rightly left out and -1 on failure. Most failures past the
// opening of the page only set the result, so that the page is still finished and its file closed.
int TestPageWriter::Write()
{
    m_test.pagePath = ChapterPagePath(m_folder, m_number, m_gen.szExt, kTestLetter);
    m_test.anchorName = PrintAnchorName(m_number, m_folder, kTestLetter);
    // Checked before anything is opened or counted, so the skipped test leaves the first one's
    // file and the totals untouched.
    if (SecondTestOfPage()) {
        ReportResString(IDS_SECOND_TEST, MB_ICONWARNING, static_cast<long>(m_number),
                        static_cast<long>(m_doc.iGenChap));
        return 0;
    }
    Collect();
    WarnOfQuestionGaps();
    // The modes come after Collect, which finds out whether the test is off the server, and before
    // ServerName, the first stage that needs all three.
    m_modes.sst = m_gen.iSst;
    m_modes.report = m_gen.iReportMode;
    m_modes.offServer = m_test.offServer;
    const cRegInfo* reg = m_doc.p_regInfo;
    if (reg) {
        CString lang = reg->lang;
        lang.MakeLower();
        // The course's language text decides when there is one, in any mixture of upper and lower
        // case; the resource string is asked only without it.
        m_rtl = lang.Find(u"rtl") >= 0;
    } else {
        m_rtl = LoadResString(IDS_RTL_LANGUAGE) == u"1";
    }
    ServerName();

    if (Print() || Preview()) {
        // This file belongs to the run, which is why it is not closed below. If it is null there
        // is nothing to write into, and that does not count as a failure.
        m_page = m_gen.fpPrint;
        if (!m_page)
            return 0;
    } else {
        m_page = m_doc.OpenRunFile(m_test.pagePath, "wb");
        if (!m_page)
            return -1;
    }
    m_gen.iPageKind = 20;
    Links();
    if (!Print())
        Prologue();
    m_jumpCode = TestJumpCode(m_doc, m_test, m_links);
    Totals();
    int result = 0;
    // Tells the server where to go after the test. Without branching the pass target is the next
    // page and the fail target the word "none".
    if (m_test.parm && m_modes.ToServer() && AppendTestListLine(m_doc, m_test, m_pass, m_passIsSst,
                                                                  m_test.BranchOn() ? m_links.fail : CString(u"none"),
                                                                  m_test.BranchOn() ? m_links.failIsSst : 0) < 0)
        result = -1;
    // A page graded by the server needs no grading script. In print the last argument is true only
    // for the first test with questions, so what it controls is not repeated for the tests after
    // it.
    if (!m_modes.ServerGrades())
        WriteTestScript(m_doc, m_page, m_test, m_modes, m_jumpCode, !Print() || m_gen.iQuestOffset == 0);
    ++m_gen.iTestNum;
    CertificateScript();
    if (m_test.CookieMode() >= 1)
        Script(CString(), u"css/testmem.js");
    if (m_test.findJava)
        TemplateReader(m_doc.szProgDir).CopyTemplate(m_page, u"lms/findjava.js");
    Header();
    Instructions();
    FormOpening();
    if (Print() && !OpenAnswerKey())
        return -1;
    Questions();
    // Appended here so that the answers come straight after the questions they belong to and
    // before the footer.
    if (m_keyBuffer && m_doc.AppendPrintBuffer(m_keys, kPrintPageBuffer) < 0)
        result = -1;
    if (!Print()) {
        NoScript();
        Submit();
    }
    Ending();

    // Buffered output may reach the disk only when the file is closed, so a failure to close
    // counts as a failed page.
    if (!Print() && !Preview() && m_doc.CloseRunFile(m_page, m_test.pagePath) < 0)
        result = -1;
    // Where tests stand in sequence, the next page's back link must lead to this test. A test
    // graded by the own server is named by its server name, and the flag tells that this is not a
    // file path.
    if (TestMode()) {
        m_gen.szPrevLink = u"../" + m_test.pagePath;
        m_gen.iPrevIsSst = 0;
        if (m_modes.OwnServerGrades() && !m_test.serverName.IsEmpty()) {
            m_gen.szPrevLink = m_test.serverName;
            m_gen.iPrevIsSst = 1;
        }
    }
    // The flag covers the whole run, so a failure reported by a called writer also turns a result
    // of 0 into -1.
    if (m_gen.iFailed)
        result = -1;
    return result;
}

} // namespace

int TestFacts::Hidden() const
{
    // The head's count as stored; Submit adds the hiding script when it is above 0.
    return head ? head->iCountShown : 0;
}

int TestFacts::Survey() const
{
    return head ? head->iSurvey : 0;
}

bool TestFacts::HasPlacingKinds() const
{
    // Relies on the values from TSTQ_PICCLICK to TSTQ_LINES being one unbroken group. A new kind
    // numbered between them would bring the pointing script into the page.
    for (const TestQuestionFacts& q : questions)
        if (q.kind >= TSTQ_PICCLICK && q.kind <= TSTQ_LINES)
            return true;
    return false;
}

bool TestFacts::BranchOn() const
{
    // Needs the element as well as a branch setting of 1 or more, so an element that holds only a
    // time limit does not branch.
    return jump && jump->iBranch >= 1;
}

// The branching element's third further number: 1 the page remembers the
// answers in a cookie, 2 the grader also clears it.
int TestFacts::CookieMode() const
{
    // Also 0 in a preview, since Links has dropped the element by then.
    return jump ? jump->iJump3 : 0;
}

int CTovrin1Doc::GenTst()
{
    // Kept from before the writing, so that the walk is left from this test's head whatever the
    // writer did to the run state. That step runs after a failure or a skipped test as well.
    const POSITION head = gen.posGen;
    const int result = TestPageWriter(*this).Write();
    LeaveWalkAfterPagePart(*this, head);
    return result;
}
