// The grading script of a test page: the variables that describe the test
// and its questions, the feedback arrays, the grader function assembled from
// the stock templates with the course's texts and the generated certificate
// and branching code, and the grader call's arguments.
//
// Every number is written in the C locale (CString::Format does); texts in
// script strings go through JsEscape, and the grader call, which stands in
// an attribute, through AttrEscape after that.

#include "document/CTovrin1Doc.h"
#include "document/project/ProjectMessages.h"
#include "generator/GenStrings.h"
#include "generator/LmsProfileLines.h"
#include "generator/TemplateLines.h"
#include "generator/TestPage.h"
#include "generator/TestSettingValues.h"
#include "model/elements/CourseSettingsLookup.h"
#include "model/elements/ElemType.h"
#include "model/elements/FeedbackPick.h"
#include "model/elements/cCertif.h"
#include "model/elements/cHead.h"
#include "model/elements/cTstAns.h"
#include "model/elements/cTstFdb.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstHint.h"
#include "model/elements/cTstJump.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTstQuest.h"
#include "model/elements/cTstRight.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "model/html/TemplateTokens.h"
#include "model/text/StripTags.h"
#include "platform/core/MessageBox.h"

#include <functional>
#include <vector>

namespace {

constexpr int kMaxAnswers = 20;
constexpr char16_t kUnpaired = u'\uFFFF';

constexpr UINT IDS_HINT_SHOW = 25305;
constexpr UINT IDS_HINT_HIDE = 25307;
constexpr UINT IDS_MISSED = 14630;
constexpr UINT IDS_SCORE_INFO = 14626;
constexpr UINT IDS_COURSE_SURVEY_TITLE = 14614;
constexpr UINT IDS_FEEDBACK = 23909;
constexpr UINT IDS_MASTERY = 14628;
constexpr UINT IDS_FAILED = 25109;

const cTstRight& RuleOf(const TestQuestionFacts& q)
{
    static const cTstRight kNewRule;
    return q.right ? *q.right : kNewRule;
}

int RuleKind(const TestQuestionFacts& q)
{
    return q.right ? q.right->iKind : q.kind;
}

bool Ungraded(const TestQuestionFacts& q)
{
    return RuleOf(q).iParam == 1;
}

// The question's own points, else the test's, else the course's.
const cTstPts* PointsOf(const CTovrin1Doc& doc, const TestFacts& test, const TestQuestionFacts& q)
{
    if (q.points)
        return q.points;
    if (test.testPoints)
        return test.testPoints;
    return doc.p_tstPts;
}

// The unpaired mark as its script escape, which a page in a single-byte
// encoding could not hold.
CString WithUnpairedEscaped(CString escaped)
{
    escaped.Replace(CString(kUnpaired).GetString(), u"\\uFFFF");
    return escaped;
}

// A script string literal: JsEscape, with the unpaired mark escaped.
CString ScriptString(const CString& text)
{
    return WithUnpairedEscaped(JsEscape(text));
}

// A course text as the grader templates take it: no CR, line feeds as
// blanks.
CString Cleaned(CString text)
{
    text.Remove(u'\r');
    text.Replace(u"\n", u" ");
    return text;
}

CString FeedbackText(const cTstFdb& feedback, bool strip)
{
    CString text = feedback.GetText();
    text.Remove(u'\r');
    if (!text.IsEmpty() && text[text.GetLength() - 1] == u'\n')
        text = text.Left(text.GetLength() - 1) + u" ";
    text.Replace(u"<BR>", u"\n");
    text.Replace(u"<br>", u"\n");
    if (strip) {
        CString plain;
        StripTags(text, &plain, 0);
        text = plain;
    }
    return JsEscape(text);
}

class ScriptWriter {
public:
    ScriptWriter(CTovrin1Doc& doc, FILE* page, const TestFacts& test, const TestModes& modes, bool first)
        : m_doc(doc), m_gen(doc.gen), m_page(page), m_test(test), m_modes(modes), m_first(first),
          m_offset(doc.iPrint ? doc.gen.iQuestOffset : 0)
    {
    }

    void Variables();
    void Grader(const CString& jumpCode);

private:
    void Put(const CString& text) const { WriteHtmlText(m_page, text); }
    int N(int index) const { return m_offset + index + 1; }
    void QuestionVariables();
    void QuestionLists();
    void Grades();
    void Options();
    void FeedbackArrays();
    CString Reg(const char16_t* tag, UINT id) const { return RegText(&m_doc, tag, id); }
    bool CertificateOn() const { return m_doc.p_certif && m_doc.p_certif->iLastTest > 0; }
    // Writes a grader template's line, tokens replaced, followed by a blank.
    std::function<void(CString&)> GraderLine(bool lms, const CString& jumpCode) const;
    void ApplyTokens(CString& line, bool lms, const CString& jumpCode) const;

    CTovrin1Doc& m_doc;
    GenRunState& m_gen;
    FILE* m_page;
    const TestFacts& m_test;
    const TestModes& m_modes;
    const bool m_first;
    const int m_offset;
};

void ScriptWriter::Variables()
{
    CString text;
    if (OwnServerInCharge(m_modes.report) && m_first) {
        text = LessonLocationLine(m_test.pagePath);
        text.AppendFormat(u"var test_num = %ld;\n", static_cast<long>(m_gen.iTestNum));
        if (m_test.parm)
            text.AppendFormat(u"var lesson_id = \"%s\";\n", JsEscape(m_test.serverName));
    } else if (ReportsThroughRunTime(m_modes.report)) {
        text = LessonLocationLine(m_test.pagePath);
        text.AppendFormat(u"var objOffset = %ld;\nvar test_num = %ld;\n", static_cast<long>(m_gen.iObjOffset),
                          static_cast<long>(m_gen.iTestNum));
        text.AppendFormat(u"var lesson_id = \"%s\";\n",
                          JsEscape(m_test.parm ? m_test.serverName : m_test.anchorName));
    }
    if (m_first)
        text.AppendFormat(u"var iTstNum = %ld;\nvar MAX_TSTANS = %ld;\n", static_cast<long>(m_gen.iTestNum),
                          static_cast<long>(kMaxAnswers));
    const int limit = m_test.head->iAttemptLim;
    text.AppendFormat(u"var iAttemptLim = %d;\n", limit < 1 ? 0 : limit);
    Put(text);
    QuestionVariables();
    QuestionLists();
    Grades();
    Options();
    FeedbackArrays();
    if (m_first) {
        text.Format(u"var iNumDisp = %ld;\nvar iTotQuest = %ld;\n",
                    static_cast<long>(m_test.Count() - m_test.Hidden()), static_cast<long>(m_test.Count()));
        Put(text);
    }
}

void ScriptWriter::QuestionVariables()
{
    CString text;
    for (int i = 0; i < m_test.Count(); ++i) {
        const TestQuestionFacts& q = m_test.questions[static_cast<std::size_t>(i)];
        const int n = N(i);
        const cTstPts* points = PointsOf(m_doc, m_test, q);
        text.AppendFormat(u"var iTypes%d = %d;\nvar iGivePC%d = %d\n", n, q.kind, n, points ? points->iPtsFlag : 0);
        if (q.hint) {
            CString hide = q.hint->szHide;
            CString show = q.hint->szShow;
            hide.Trim();
            show.Trim();
            if (hide.IsEmpty())
                hide = Reg(u"*hinthide", IDS_HINT_HIDE).Trim();
            if (show.IsEmpty())
                show = Reg(u"*hintshow", IDS_HINT_SHOW).Trim();
            text.AppendFormat(u"var iHint%d = 0;\nvar hintHide%d = '%s';\nvar hintShow%d = '%s';\n", n, n,
                              JsEscape(hide), n, JsEscape(show));
        }
        const int kind = q.kind;
        if ((kind == TSTQ_MULTISEL || kind == TSTQ_LISTMULTI) && !Ungraded(q) && points)
            text.AppendFormat(u"var iPts%ld = new Array(%lf, %lf, %lf, %lf, %lf, %lf, %lf);\n", static_cast<long>(n),
                              points->dPts1, -points->dPts2, points->dPts3, points->dPts4, points->dPts5,
                              points->dPts6, -points->dPts7);
        if (kind == TSTQ_PICCLICK)
            text.AppendFormat(u"var iSelect%ld = -1;\n", static_cast<long>(n));
        if (kind == TSTQ_HOTSPOT) {
            const cTstAns* a = q.first.empty() ? nullptr : q.first.front();
            text.AppendFormat(u"var RangeArr%d = new Array(%d, %d, %d, %d);\n", n, a ? a->iLeft : -1,
                              a ? a->iTop : -1, a ? a->iWidth : -1, a ? a->iHeight : -1);
        }
        if (kind >= TSTQ_RANKING && kind <= TSTQ_LINES) {
            CString used;
            for (std::size_t a = 0; a < q.first.size(); ++a)
                used += a ? u", 0" : u"0";
            text.AppendFormat(u"var iCount%d = 0;\nvar iUsed%d = new Array(%s);\n", n, n, used);
            if (points)
                text.AppendFormat(u"var iPts%ld = new Array(%lf, %lf, %lf, %lf, %lf);\n", static_cast<long>(n),
                                  points->dPts1, -points->dPts2, points->dPts3, points->dPts4, points->dPts5);
        }
        if (kind == TSTQ_MATCHING)
            text.AppendFormat(u"var iMaxHt%d = 0;\n", n);
        if (kind == TSTQ_LINES)
            text.AppendFormat(u"var pwide_%d = \"\";\nvar phigh_%d = \"\";\nvar p1y_%d = \"\";\nvar p2y_%d = \"\";\n"
                              u"%sbJava%d = %d;\nvar bActive%d = %d;\n",
                              n, n, n, n, m_doc.iPrint ? u"var " : u"", n, q.extra == 0 ? 1 : 0, n, q.extra);
    }
    Put(text);
}

void ScriptWriter::QuestionLists()
{
    if (!m_test.HasPlacingKinds())
        return;
    struct List {
        const char16_t* name;
        int kind;
    };
    static const List lists[] = {{u"qHotClicks", TSTQ_HOTSPOT}, {u"qMatchNum", TSTQ_MATCHING},
                                 {u"qDragNum", TSTQ_DRAG},      {u"qLineNum", TSTQ_LINES},
                                 {u"qCustom", TSTQ_SCRIPT}};
    // A later test of the printable version may be the first with these
    // kinds on the page, or follow one that has filled the lists already:
    // it declares them without emptying them.
    CString text;
    for (const List& list : lists) {
        if (m_first)
            text.AppendFormat(u"var %s = new Array();\n", list.name);
        else
            text.AppendFormat(u"var %s = %s || new Array();\n", list.name, list.name);
        for (int i = 0; i < m_test.Count(); ++i)
            if (m_test.questions[static_cast<std::size_t>(i)].kind == list.kind)
                text.AppendFormat(u"%s[%s.length]=%d;\n", list.name, list.name, N(i));
    }
    text += u"var pf = 1;  // Scaling factor for matching cols with lines\n// for match & drop type questions:\n"
            u"var ActiveMatch = null;\nvar ActiveDrag = null;\n";
    Put(text);
}

void ScriptWriter::Grades()
{
    const int survey = m_test.Survey();
    CString text;
    for (int i = 0; i < m_test.Count(); ++i) {
        const TestQuestionFacts& q = m_test.questions[static_cast<std::size_t>(i)];
        const int kind = RuleKind(q);
        int grade = -1;
        if (survey == 0) {
            grade = (kind == TSTQ_SCALE || kind == TSTQ_APPLET || Ungraded(q)) ? 1 : 0;
        } else if (survey == 1) {
            grade = 1;
        } else if (survey == 2) {
            switch (kind) {
            case TSTQ_CHOICE: case TSTQ_TRUEFALSE: case TSTQ_MULTISEL: case TSTQ_SCALE: case TSTQ_PICCLICK:
            case TSTQ_SCRIPT: case TSTQ_LISTMULTI: case TSTQ_LISTONE:
                grade = Ungraded(q) ? 1 : 2;
                break;
            default:
                grade = 1;
                break;
            }
        }
        if (grade >= 0)
            text.AppendFormat(u"var iGrade%ld = %ld;\n", static_cast<long>(N(i)), static_cast<long>(grade));
        if (!m_modes.offServer)
            ++m_gen.iObjOffset;
        text.AppendFormat(u"var iWeight%ld = %ld;\n", static_cast<long>(N(i)), static_cast<long>(RuleOf(q).iWeight));
    }
    Put(text);
}

void ScriptWriter::Options()
{
    if (!m_first)
        return;
    const cTstHead& head = *m_test.head;
    CString text;
    text.Format(u"var iMastery = %ld;\nvar iSurvey = %ld;\nvar iOmitWrong = %ld;\nvar iOmitScore = %ld;\n"
                u"var iFeedback = %ld;\nvar iQANum = %ld;\nvar iCSS = %ld;\n",
                static_cast<long>(head.GetMastery()), static_cast<long>(head.iSurvey),
                static_cast<long>(head.iOmitWrong), static_cast<long>(head.iOmitScore),
                static_cast<long>(head.iFeedback), static_cast<long>(head.iQANum),
                static_cast<long>(m_doc.cssGen.iSheetMode));
    text += m_modes.PagePostsToOwnServer() ? u"var iSST = 1;\n" : u"var iSST = 0;\n";
    Put(text);
}

void ScriptWriter::FeedbackArrays()
{
    const int option = m_test.head->iFeedback;
    if (option < 1)
        return;
    const bool strip = m_test.BranchOn();
    CString text;
    for (int i = 0; i < m_test.Count(); ++i) {
        const TestQuestionFacts& q = m_test.questions[static_cast<std::size_t>(i)];
        const long n = i + 1;
        const int kind = q.kind;
        // A question without a right answer has no arrays to fill.
        if (kind == TSTQ_SCALE || kind == TSTQ_APPLET)
            continue;
        text.AppendFormat(u"var fd%ld = new Array();\n", n);
        if (kind == TSTQ_MULTISEL)
            text.AppendFormat(u"var fdb%ld = new Array();\n", n);
        FeedbackPick pick(option, kind, static_cast<int>(q.first.size()));
        for (const cTstFdb* feedback : q.feedback) {
            const FeedbackPick::Slot slot = pick.Take(feedback->GetKind());
            if (slot.array == FeedbackPick::Array::None)
                continue;
            text.AppendFormat(slot.array == FeedbackPick::Array::Fdb ? u"fdb%ld[%ld] = \"%s\";\n" : u"fd%ld[%ld] = \"%s\";\n",
                n, static_cast<long>(slot.index), FeedbackText(*feedback, strip));
        }
    }
    Put(text);
}

void ScriptWriter::ApplyTokens(CString& line, bool lms, const CString& jumpCode) const
{
    TemplateTokens tokens;
    tokens.AddScriptText(u'r', Cleaned(Reg(u"*missed", IDS_MISSED)));
    tokens.AddScriptText(u's', Cleaned(Reg(u"*score_info", IDS_SCORE_INFO)));
    tokens.AddScriptText(u'c', Cleaned(Reg(u"*surv_tit", IDS_COURSE_SURVEY_TITLE)));
    tokens.AddScriptText(u'f', Cleaned(Reg(u"*feedback", IDS_FEEDBACK)));
    tokens.AddScriptText(u't', Cleaned(Reg(u"*mastery", IDS_MASTERY)));
    tokens.AddScriptText(u'n', lms ? Reg(u"*failed", IDS_FAILED) : Cleaned(Reg(u"*failed", IDS_FAILED)));
    tokens.Apply(line);

    const int cookie = m_test.CookieMode();
    const CString clear = cookie == 2 ? CString(lms ? u"\n  ClearTstCookie();" : u"\n ClearTstCookie();") : CString();
    if (line.Find(u"//certificate_code_here") >= 0) {
        CString code;
        if (lms) {
            if (CertificateOn())
                TemplateReader(m_doc.szProgDir).ReadTemplate(u"css/certapp.js", code);
        } else if (m_modes.sst == 0) {
            if (CertificateOn() && !m_doc.iPreview)
                code = u"   //certificate_code_here\n  if (parent.appendScore) {\n"
                       u"   if (WtScore) {parent.appendScore(iTstNum, WtScore);}else{parent.appendScore(iTstNum,iRight);}\n"
                       u" }\n";
        } else {
            code = u"   //certificate_code_here\n ";
        }
        line.Replace(u"//certificate_code_here", (code + clear).GetString());
    }
    if (line.Find(u"//test_jump_here") >= 0) {
        CString code;
        if (m_test.jump && m_test.jump->iBranch == 1) {
            code = u"   //test_jump_here\n";
            if (!lms && m_modes.PagePostsToOwnServer()) {
                // The test server decides where the learner goes.
            } else {
                const CString instructions = m_test.head->GetScoreInst();
                if (!instructions.IsEmpty())
                    code += u"msg = \"" + JsEscape(instructions) + u"\\n\"+msg;";
                code += jumpCode;
            }
        }
        line.Replace(u"//test_jump_here", code.GetString());
    }
}

std::function<void(CString&)> ScriptWriter::GraderLine(bool lms, const CString& jumpCode) const
{
    return [this, lms, jumpCode](CString& line) {
        line.TrimRight(u"\r\n");
        ApplyTokens(line, lms, jumpCode);
        Put(line + u" \n");
    };
}

void ScriptWriter::Grader(const CString& jumpCode)
{
    const PageSkeleton& sk = m_doc.Skeleton();
    const TemplateReader reader(m_doc.szProgDir);
    const bool lmsBody = ReportsThroughRunTime(m_modes.report) && !m_modes.offServer;
    bool open = true;
    if (ReportsThroughRunTime(m_modes.report)) {
        const CString& script = m_doc.lmsProf.szLmsFile[kLmsTestScript];
        if (LmsFileOff(script) || m_modes.offServer) {
            reader.CopyTemplate(m_page, u"css/test1.js");
        } else {
            sk.ScriptClose(m_page, 1);
            ForEachLmsLine(m_doc, script, LmsTargetLabel(m_doc), [this](CString& line) { Put(line); });
            open = false;
        }
    } else if (OwnServerInCharge(m_modes.report) && m_first) {
        reader.CopyTemplate(m_page, u"css/test1.js");
    }
    if (!m_first) {
        if (open)
            sk.ScriptClose(m_page, 1);
        return;
    }
    if (!open)
        sk.ScriptOpen(m_page, 1);
    CString head = u"// Grade the quiz and give the answers\nfunction grademe(iTotal1";
    for (int i = 0; i < m_test.Count(); ++i)
        head.AppendFormat(u", args%ld", static_cast<long>(N(i)));
    Put(head + u")\n");
    if (lmsBody) {
        const CString& grader = m_doc.lmsProf.szLmsFile[kLmsGrader];
        if (!LmsFileOff(grader))
            ForEachLmsLine(m_doc, grader, LmsTargetLabel(m_doc), GraderLine(true, jumpCode));
    } else if (!ForEachTemplateLine(reader, u"css/test2.js", GraderLine(false, jumpCode))) {
        TemplateReader::WarnMissing(m_doc.szProgDir + u"css/test2.js");
    }
    sk.ScriptClose(m_page, 1);
}

} // namespace

void WriteTestScript(CTovrin1Doc& doc, FILE* page, const TestFacts& test, const TestModes& modes,
                     const CString& jumpCode, bool firstOfFile)
{
    doc.Skeleton().ScriptOpen(page, 1);
    ScriptWriter writer(doc, page, test, modes, firstOfFile);
    writer.Variables();
    writer.Grader(jumpCode);
}

namespace {

// The site path a whole-window branch to `target` reaches from the page at
// `pagePath` (both '/'-separated, the page's from the site's folder), its
// query and fragment left off; empty when the address leaves the site: it
// names a scheme or an absolute path, or climbs above the site's folder.
CString BranchSitePath(const CString& pagePath, const CString& target)
{
    CString address = target;
    address.Replace(u'\\', u'/');
    address.Trim();
    const int end = address.FindOneOf(u"?#");
    if (end >= 0)
        address = address.Left(end);
    const int colon = address.Find(u':');
    const int slash = address.Find(u'/');
    if (address.IsEmpty() || address[0] == u'/' || (colon >= 0 && (slash < 0 || colon < slash)))
        return CString();
    std::vector<CString> parts;
    const auto add = [&parts](const CString& text, bool withLast) {
        int from = 0;
        while (from <= text.GetLength()) {
            int next = text.Find(u'/', from);
            const bool last = next < 0;
            if (last)
                next = text.GetLength();
            const CString part = text.Mid(from, next - from);
            if (!last || withLast)
                parts.push_back(part);
            from = next + 1;
        }
    };
    add(pagePath, false);
    add(address, true);
    std::vector<CString> path;
    for (const CString& part : parts) {
        if (part == u"..") {
            if (path.empty())
                return CString();
            path.pop_back();
        } else if (!part.IsEmpty() && part != u".") {
            path.push_back(part);
        }
    }
    CString joined;
    for (const CString& part : path)
        joined += (joined.IsEmpty() ? u"" : u"/") + part;
    return joined;
}

// A page at the site's root that starts the course (the framesets index,
// index2 to index5, indexr and pda, and the SCORM frame page, which holds
// the frameset): loaded in the whole window it starts the course, and its
// session, again. A site without a frame page is sent to its start page
// all the same: the name is this program's, and only ever means the start.
bool StartsTheCourse(const CString& sitePath, const CString& ext)
{
    if (sitePath.Find(u'/') >= 0)
        return false;
    CString name = sitePath;
    name.MakeLower();
    CString lowerExt = ext;
    lowerExt.MakeLower();
    if (name.GetLength() <= lowerExt.GetLength() || name.Right(lowerExt.GetLength()) != lowerExt)
        return false;
    name = name.Left(name.GetLength() - lowerExt.GetLength());
    for (const char16_t* start : {u"index", u"index2", u"index3", u"index4", u"index5", u"indexr", u"pda", u"scrmfrm"})
        if (name == start)
            return true;
    return false;
}

// "../" once for every folder of the page's path.
CString UpToSite(const CString& pagePath)
{
    CString up;
    for (int at = pagePath.Find(u'/'); at >= 0; at = pagePath.Find(u'/', at + 1))
        up += u"../";
    return up;
}

} // namespace

CString TestJumpCode(CTovrin1Doc& doc, const TestFacts& test, const CTovrin1Doc::NavLinks& links)
{
    const cTstJump* jump = test.jump;
    if (!jump || jump->iBranch < 1)
        return CString();
    const GenRunState& gen = doc.gen;
    // The frameset holds the learner's session with a learning-management
    // system: a branch that loads a page in the whole window ends it.
    const bool session = ReportsToLms(gen.iReportMode);
    const auto inHub = [](const CString& target) {
        const CString escaped = JsEscape(target);
        CString code;
        code.Format(u"  // if we stay on page, don't re-open it\n   var fn = '';\n"
                    u"   if (lesson_location.lastIndexOf('/') > 0) {\n"
                    u"     fn = lesson_location.substring(lesson_location.lastIndexOf('/')+1, "
                    u"lesson_location.length);\n   }\n   if (fn != '%s') {\n     open('%s', 'hub');}\n",
                    escaped, escaped);
        return code;
    };
    const auto go = [&](int kind, int wholeWindow, const CString& target) {
        if (kind != kOutsideAddress)
            return inHub(target);
        // A page that starts the course holds its frameset: in the hub frame
        // it would show the course inside itself, so the hub shows the
        // course's own start page instead.
        const CString site = BranchSitePath(test.pagePath, target);
        const CString inSite =
            !site.IsEmpty() && StartsTheCourse(site, gen.szExt) ? UpToSite(test.pagePath) + gen.szStartPage : target;
        if (wholeWindow != 1)
            return inHub(inSite);
        if (session) {
            // In the whole window it would start the session again: a page of
            // the course opens in the hub frame, so that the session goes on
            // and what the learner does next is recorded.
            if (!site.IsEmpty())
                return inHub(inSite);
            ReportResString(IDS_BRANCH_LEAVES_SESSION, MB_ICONWARNING, test.pagePath, target);
        }
        CString code;
        code.Format(u"     open('%s', '_parent');\n", JsEscape(target));
        return code;
    };
    CString code = u"   if (WtScore >= iMastery)\n     {\n";
    if (!jump->iJump1)
        code += u"alert(msg);\n";
    code += go(jump->iPassTarget, jump->iPassNewWin, links.pass);
    code += u"}\nelse{\n";
    if (!jump->iJump2)
        code += u"alert(msg);\n";
    code += go(jump->iFailTarget, jump->iFailNewWin, links.fail);
    code += u"}\n";
    return code;
}

// The grading contract between the page and the site runtime's grader:
// grademe(count, args1, ..., argsN) receives per question n the right answer
// below, and reads the learner's answer from the form field "ans" + n that
// the question's markup fills.
//
//   kind  argument                               field "ans" + n holds
//   0     right index (0 = first answer)          radio value: answer number from 1
//   1     1 true, 0 false                         radio value: 1 true, 0 false
//   6     right region index                      region index picked, -1 none
//   2,4,8 'text': accepted text, letters, order   typed text; checked boxes; order letters
//   3     'lowtlhigh' ("%ft%f")                   typed number
//   5,15  ' ' (no right answer)                   scale point / applet value
//   7     the question's position in the test,    "x,y" of the click in the picture's
//         which names its RangeArr                own pixels
//   9,11  'order' padded with U+FFFF to the        one target letter per source in source
//         number of sources                      order, U+FFFF for an unpaired source
//   10    'items' padded with 'x'                 one item letter per target
//   12    ' ' (the question's script grades)      the script's value
//   13    '(i, j, ...)' 0-based answer numbers    selected options
//   14    right option index                      selected option
// A survey passes 0 for kinds 0, 1, 6, 7 and '' for kind 10. U+FFFF is
// written as the script escape \uFFFF.
CString TestGraderArguments(const TestFacts& test, bool kept)
{
    const bool survey = test.Survey() != 0;
    const auto text = [kept](const CString& value) {
        return u",'" + (kept ? ScriptString(value) : WithUnpairedEscaped(ScriptAttrEscape(value))) + u"'";
    };
    CString args;
    for (int i = 0; i < test.Count(); ++i) {
        const TestQuestionFacts& q = test.questions[static_cast<std::size_t>(i)];
        const cTstRight& rule = RuleOf(q);
        const int count = static_cast<int>(q.first.size());
        switch (RuleKind(q)) {
        case TSTQ_CHOICE: case TSTQ_TRUEFALSE: case TSTQ_PICCLICK:
            if (survey)
                args += kept ? u",0" : u", 0";
            else
                args.AppendFormat(u",%ld", static_cast<long>(rule.iRight));
            break;
        case TSTQ_TEXT: case TSTQ_MULTISEL: case TSTQ_RANKING:
            args += text(rule.szRight);
            break;
        case TSTQ_NUMBER: {
            CString range;
            range.Format(u"%ft%f", rule.dLow, rule.dHigh);
            args += text(range);
            break;
        }
        case TSTQ_HOTSPOT:
            if (survey)
                args += kept ? u",0" : u", 0";
            else
                args.AppendFormat(u",%ld", static_cast<long>(i + 1));
            break;
        case TSTQ_MATCHING: case TSTQ_LINES: {
            CString order = rule.szRight;
            while (order.GetLength() < count)
                order += kUnpaired;
            args += text(order);
            break;
        }
        case TSTQ_DRAG: {
            if (survey) {
                args += kept ? u",''" : u", ''";
                break;
            }
            CString items = rule.szRight;
            while (items.GetLength() < count)
                items += u'x';
            args += text(items);
            break;
        }
        case TSTQ_LISTMULTI: {
            // The key "{A, C}" names its rows by letters only.
            CString list = u"(";
            bool first = true;
            for (int c = 0; c < rule.szRight.GetLength(); ++c) {
                const char16_t letter = rule.szRight[c];
                if (letter < u'A' || letter > u'Z')
                    continue;
                list.AppendFormat(first ? u"%d" : u", %d", letter - u'A');
                first = false;
            }
            args += text(list + u")");
            break;
        }
        case TSTQ_LISTONE:
            args.AppendFormat(u", %d", rule.iRight);
            break;
        case TSTQ_SCRIPT:
            args += u",' '";
            break;
        default:
            args += u", ' '";
            break;
        }
    }
    return args;
}
