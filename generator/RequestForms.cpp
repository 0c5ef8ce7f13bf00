// The forms the generated pages post to the course's test server: the
// hidden request forms of title, content and instructions pages that ask
// for the next server test ("gentest") or for the certificate ("certif"),
// the request form of a content page's test link, and the hidden fields of
// the test page's own form.
//
// The learner's id and password are never written into a page: the fields
// stay empty and the page's script fills them from the frameset just before
// the post, and every form posts to the course's own test-server address.
// Attribute values go through AttrEscape, names in click handlers through
// JsEscape first.

#include "document/CTovrin1Doc.h"
#include "generator/ChapterPageParts.h"
#include "generator/GenStrings.h"
#include "generator/LmsProfileLines.h"
#include "generator/PageNames.h"
#include "generator/TestPage.h"
#include "generator/TestSettingValues.h"
#include "document/project/ProjectMessages.h"
#include "model/elements/ElemType.h"
#include "model/elements/ReportMode.h"
#include "model/elements/cCertif.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstJump.h"
#include "model/html/HtmlText.h"
#include "model/html/PageSkeleton.h"
#include "model/html/TemplateReader.h"
#include "platform/core/MessageBox.h"

namespace {

// Without test settings the address is empty, and the forms are written with an empty action.
CString ServerAddress(const CTovrin1Doc& doc)
{
    return AttrEscape(doc.p_testInfo ? doc.p_testInfo->ScriptAddress() : CString());
}

// "../" stands as "$upone" in the paths the server expands.
CString UpOne(CString path)
{
    // Every "../" in the path is replaced: "../css/a.css" becomes "$uponecss/a.css".
    path.Replace(u"../", u"$upone");
    return path;
}

// The kind alone is not enough: a target without a colon, such as "page.htm", is still treated as
// a page of the site.
bool Outside(int kind, const CString& target)
{
    return kind == kOutsideAddress && target.Find(u':') >= 0;
}

// Where a test's branch leads, as the page path the server sends the
// learner to: an outside address as it stands; a test the server builds
// (the same test again, or the next of a chapter of tests) has no page of
// its own, so the learner goes back to the page that asks for it; any
// other target from the chapter folder.
CString BranchFile(int kind, const CString& target, int isSst, const CString& folder, const CString& thisPage)
{
    if (Outside(kind, target))
        return target;
    // The outside address is tested first, so this flag has no effect on one.
    if (isSst)
        return UpOne(thisPage);
    // For folder "int01", the target "04int01.htm" gives "int01/04int01.htm" and "../main.htm"
    // gives "int01/$uponemain.htm".
    return UpOne(folder + u"/" + target);
}

// The pass and fail fields of a branching test's request form, each tag
// closed with `end`.
CString BranchFields(const CTovrin1Doc::NavLinks& links, const CString& folder, const CString& thisPage,
                     const char16_t* end)
{
    // The jump is used without a test, so callers must have checked that links.jump is set.
    const cTstJump& jump = *links.jump;
    CString text;
    // A pass goes to next_file2 and a fail to next_file, the name that also carries the single
    // following page when a test does not branch. Swapping the two would send learners the wrong
    // way.
    text.Format(u"<input type=\"hidden\" name=\"next_file2\" value=\"%s\"%s\n",
                AttrEscape(BranchFile(jump.iPassTarget, links.pass, links.passIsSst, folder, thisPage)), end);
    text.AppendFormat(u"<input type=\"hidden\" name=\"next_file\" value=\"%s\"%s\n",
                      AttrEscape(BranchFile(jump.iFailTarget, links.fail, links.failIsSst, folder, thisPage)), end);
    return text;
}

// The style-sheet field and the script that fills the learner fields.
CString StyleField(const CTovrin1Doc& doc, const char16_t* end)
{
    CString text;
    text.Format(u"<input type=\"hidden\" name=\"css1\"  value=\"%s\"%s\n",
                AttrEscape(UpOne(u"../" + doc.cssGen.GetSheetName())), end);
    return text;
}

// Opening and closing both pass 1, which keeps the script element in the page even while script
// parts go to separate files. The two must match, or the element would be left open.
void CopyForced(const CTovrin1Doc& doc, FILE* file, const char16_t* templ)
{
    const PageSkeleton& sk = doc.Skeleton();
    sk.ScriptOpen(file, 1);
    TemplateReader(doc.szProgDir).CopyTemplate(file, templ);
    sk.ScriptClose(file, 1);
}

// The id and password are copied only when the parent frame has them, so a page opened outside its
// frameset leaves those fields empty. The page address is set in either case. The form named here
// must exist with all three fields, or the script stops with an error.
CString LearnerFill(const char16_t* form)
{
    CString text;
    text.Format(u"if (parent.student_id) document.%s.student_id.value = parent.student_id;\n"
                u"if (parent.au_password) document.%s.au_password.value = parent.au_password;\n"
                u"document.%s.curr_url.value = document.URL;\n",
                form, form, form);
    return text;
}

// Returning false cancels the link's own jump, so the post is the only navigation. The form has a
// field called action, and in a browser document.test.action then reaches that field, not the
// form's address. The test name stands in a script string inside an attribute and is escaped for
// both.
CString GentestHandler(const CString& testName, const char16_t* end)
{
    CString text;
    text.Format(u" onClick=\"document.test.lesson_id.value='%s';document.test.action.value='gentest';"
                u"document.test.submit();return false;\"%s",
                ScriptAttrEscape(testName), end);
    return text;
}

// Looks for the parameters that belong to the heading at pos and gives null when there are none or
// pos is null. The result points into the document's list, so the caller must not delete it.
const cTstParm* FindParameters(const CObList& list, POSITION pos)
{
    // Steps over the heading itself; otherwise the loop would meet it first and stop at once.
    if (pos)
        list.GetNext(pos);
    while (pos) {
        const cElem* elem = static_cast<const cElem*>(list.GetNext(pos));
        const int type = elem->GetType();
        // The next heading ends the search, so parameters of a later test are never taken for this
        // one's.
        if (type == CHAPHEAD || type == PAGEHEAD || type == TSTHEAD)
            break;
        if (type == TSTPARM)
            return static_cast<const cTstParm*>(elem);
    }
    return nullptr;
}

} // namespace

// Writes the certificate script, the test form, the certificate form and the script that fills
// them, each only when it applies, and leaves in onClick the handler for the link that sends the
// request. An empty onClick means the link simply follows its own address.
void CTovrin1Doc::WriteRequestForms(FILE* file, int testRequest, CString& onClick, int nextIsCert,
                                    const CString& next, const CString& testName, const CString& pagePath,
                                    const NavLinks& branch)
{
    const cTstJump* jump = branch.jump;
    const bool serverInUse = OwnServerInUse(gen.iReportMode, gen.iSst);
    const bool serverTests = OwnServerMakesTests(gen.iReportMode, gen.iSst);
    const CString folder = gen.szChapDir;
    const PageSkeleton& sk = Skeleton();
    // Cleared first, so a handler left from an earlier page cannot survive when no case below sets
    // one.
    onClick.Empty();

    if (nextIsCert && p_certif) {
        const CString script = ChapterCertScript(*this, next, u"      ");
        if (!script.IsEmpty())
            WriteHtmlText(file, script);
    }

    // Decides both whether the form exists and, further down, whether the handler and the fill
    // lines may name it. Testing different conditions in those places could produce a script for a
    // form that is not there.
    const bool testForm = testRequest == 1 && serverTests;
    if (testForm) {
        CString text;
        text.Format(u"<!-- Form to request test --><form name=\"test\" action=\"%s\" method=\"post\">"
                    u"<input type=\"hidden\" name=\"action\" value=\"gentest\">",
                    ServerAddress(*this));
        text.AppendFormat(u"<input type=\"hidden\" name=\"course_id\" value=\"%s\"><input type=\"hidden\" "
                          u"name=\"lesson_id\" value=\"%s\"><input type=\"hidden\" name=\"curr_url\"><input "
                          u"type=\"hidden\" name=\"student_id\">\n<input type=\"hidden\" name=\"au_password\">\n"
                          u"<input type=\"hidden\" name=\"this_file\" value=\"%s\">",
                          AttrEscape(szCourseName), AttrEscape(testName), AttrEscape(pagePath));
        // A branching test sends both targets. Otherwise a name beginning with "main" is sent as
        // it stands, without the chapter folder, and any other page is given the folder:
        // "04int01.htm" in "int01" becomes "int01/04int01.htm".
        if (jump && jump->iBranch == 1) {
            text += BranchFields(branch, folder, pagePath, u">");
        } else if (next.Left(4) == u"main") {
            text.AppendFormat(u"<input type=\"hidden\" name=\"next_file\" value=\"%s\">", AttrEscape(next));
        } else {
            text.AppendFormat(u"<input type=\"hidden\" name=\"next_file\" value=\"%s\">",
                              AttrEscape(UpOne(folder + u"/" + next)));
        }
        text += u"\n";
        WriteHtmlText(file, text);
        // The css1 field has to come before the closing form tag to be posted with the form. The
        // text so far is written out first because CopyForced writes straight to the file.
        if (cssGen.iSheetMode > 0) {
            WriteHtmlText(file, StyleField(*this, u">"));
            CopyForced(*this, file, u"css/sstcss1.js");
        }
        WriteHtmlText(file, u"</form>\n");
    }

    // Independent of the test form: a page can carry both, which is why they have different names,
    // test and cert1.
    const bool certForm = nextIsCert && serverInUse;
    if (certForm) {
        CString text;
        text.Format(u"<!-- Form to request certificate --><form name=\"cert1\" action=\"%s\" method=\"post\">"
                    u"<input type=\"hidden\" name=\"action\" value=\"certif\">",
                    ServerAddress(*this));
        text.AppendFormat(u"<input type=\"hidden\" name=\"course_id\" value=\"%s\"><input type=\"hidden\" "
                          u"name=\"next_file\" value=\"%s\"><input type=\"hidden\" name=\"curr_url\"><input "
                          u"type=\"hidden\" name=\"student_id\">\n<input type=\"hidden\" name=\"au_password\">\n"
                          u"<input type=\"hidden\" name=\"this_file\" value=\"%s\">\n",
                          AttrEscape(szCourseName), AttrEscape(UpOne(folder + u"/" + next)),
                          AttrEscape(UpOne(pagePath)));
        WriteHtmlText(file, text);
        if (cssGen.iSheetMode > 0) {
            WriteHtmlText(file, StyleField(*this, u">"));
            CopyForced(*this, file, u"css/sstcss2.js");
        }
        WriteHtmlText(file, u"</form>");
    }

    // The certificate takes precedence when both forms are present. With the course's own server
    // the click posts cert1; without it, nextPage() is called only if the certificate names a last
    // test above 0, and otherwise the link stays plain.
    if (nextIsCert) {
        if (serverInUse)
            onClick = u" onClick=\"document.cert1.submit(); return false;\" ";
        else if (p_certif && p_certif->iLastTest > 0)
            onClick = u" onClick=\"nextPage(); return false;\" ";
    } else if (testForm) {
        onClick = GentestHandler(testName, u"");
    }
    // Comes after the choice above so that it overrides every case: a preview keeps the forms in
    // the page, but its links post nothing.
    if (iPreview)
        onClick.Empty();

    // The fill lines address the forms by name, so they are written after them and only for those
    // really written. A page that requests nothing still gets css/browser.js when the server makes
    // the tests.
    if (serverInUse && (testRequest == 1 || nextIsCert)) {
        CString fill;
        if (testForm)
            fill += LearnerFill(u"test");
        if (certForm)
            fill += LearnerFill(u"cert1");
        sk.ScriptOpen(file, 0);
        TemplateReader(szProgDir).CopyTemplate(file, u"css/browser.js");
        WriteHtmlText(file, fill);
        sk.ScriptClose(file, 0);
    } else if (serverTests) {
        sk.ScriptOpen(file, 0);
        TemplateReader(szProgDir).CopyTemplate(file, u"css/browser.js");
        sk.ScriptClose(file, 0);
    }
}

// Prepares a content page's link to a test in one of two ways. If the server makes the test, a
// form is written and the handler posts it; if results are reported by session, nothing is written
// and the caller gets an address suffix and a handler. In other runs the result keeps its
// defaults.
CTovrin1Doc::TestLinkRequest CTovrin1Doc::WriteTestReqForm(POSITION headPos, FILE* file, const CString& thisPage)
{
    TestLinkRequest out;
    const cTstParm* parm = FindParameters(lstElem, headPos);
    // A test without parameters is not local, so it is requested from the server when the server
    // makes the tests.
    const bool local = parm && parm->iServerFlag == kTestGradedLocally;
    if (OwnServerMakesTests(gen.iReportMode, gen.iSst) && !local) {
        // The test's name and branching as its own page resolves them: the
        // test takes the number of the page that is being written.
        NavLinks links;
        ++iGenPage;
        GetNavLinks(headPos, 0, CString(), links);
        // Restored at once, because the fallback id below is built from this number: page 3 in
        // folder "int01" gives "03int01z".
        --iGenPage;
        out.formWritten = 1;
        out.jumpOn = links.jump ? links.jump->iBranch : 0;
        const CString folder = gen.szChapDir;
        // A test without a server name is asked for by its page's name, as
        // its own page's form does.
        const CString lessonId =
            links.testName.IsEmpty() ? PrintAnchorName(iGenPage, folder, kTestLetter) : links.testName;
        CString text;
        text.Format(u"  <!-- Form to request test -->\n<td %s><form name=\"test\" action=\"%s\" method=\"POST\" >\n"
                    u"<input type=\"hidden\" name=\"action\" value=\"gentest\"/>\n"
                    u"<input type=\"hidden\" name=\"course_id\" value=\"%s\"/>\n"
                    u"<input type=\"hidden\" name=\"lesson_id\" value=\"%s\"/>\n"
                    u"<input type=\"hidden\" name=\"curr_url\"/>\n<input type=\"hidden\" name=\"student_id\"/>\n"
                    u"<input type=\"hidden\" name=\"au_password\"/>\n"
                    u"<input type=\"hidden\" name=\"this_file\" value=\"%s\"/>\n",
                    cssGen.iLayout ? CString() : CString(u" style=\"vertical-align:middle;width:150px;\" "),
                    ServerAddress(*this), AttrEscape(szCourseName), AttrEscape(lessonId), AttrEscape(thisPage));
        if (cssGen.iSheetMode > 0)
            text += StyleField(*this, u"/>");
        // Written before the template is copied, since CopyForced goes straight to the file and
        // fields still held in text would land behind it.
        WriteHtmlText(file, text);
        // The learner's id and password and this page's address, with or
        // without a style sheet: the server reads them for every test.
        CopyForced(*this, file, u"css/sstcss1.js");
        text.Empty();
        const cTstJump* jump = links.jump;
        if (jump && jump->iBranch) {
            text += BranchFields(links, folder, thisPage, u"/>");
        } else {
            text.AppendFormat(u"<input type=\"hidden\" name=\"next_file\" value=\"%s\"/>\n",
                              AttrEscape(UpOne(folder + u"/" + gen.szNextLink)));
        }
        text += u"\n</form>\n";
        if (!cssGen.iLayout)
            text += u"</td>\n";
        WriteHtmlText(file, text);
        // Uses the same id as the hidden lesson_id field, so the click asks for the test the form
        // already names.
        out.onClick = GentestHandler(lessonId, u"");
        return out;
    }
    // Reached only when no form was written, because the branch above returns.
    if (ReportsBySession(gen.iReportMode)) {
        const CString id = parm ? parm->GetTestName2() : CString();
        // Missing parameters lead here as well as an empty name. The user is warned, but the link
        // is still built.
        if (id.IsEmpty())
            ReportResString(IDS_TEST_WITHOUT_NAME, MB_ICONWARNING, static_cast<long>(iGenPage),
                            static_cast<long>(iGenChap));
        // For the LMS id "abc", the test "T1" and one pair lang and en, the finished suffix is
        // "abc?SESSION=T1&lang=en". Names and values are escaped separately, so an "&" or "="
        // inside one cannot split it.
        if (p_lmsInfo)
            out.suffix.Format(u"%s?SESSION=%s", UrlComponentEscape(p_lmsInfo->szLmsId), UrlComponentEscape(id));
        if (parm) {
            CString name;
            CString value;
            for (int i = 0; parm->GetPair(i, name, value); ++i)
                out.suffix.AppendFormat(u"&%s=%s", UrlComponentEscape(name), UrlComponentEscape(value));
        }
        // Opens or reuses the window named new and brings it to the front. Nothing returns false
        // here, so the link's own address is still followed.
        out.onClick = u"onClick=\"newwin=window.open('','new'); newwin.focus()\" ";
    }
    return out;
}

// Collects the hidden fields of the test page's form as text and writes nothing itself. The fields
// for posting to a server and those for run-time reporting are decided by separate conditions, so
// a mode that meets both gets both sets, in that order.
CString TestPageFields(CTovrin1Doc& doc, const TestFacts& test, const TestModes& modes,
                       const CTovrin1Doc::NavLinks& links, const CString& next)
{
    const GenRunState& gen = doc.gen;
    const CString folder = gen.szChapDir;
    // Consulted only for the pass target below, where a chapter flagged as a test is treated like
    // a run of tests only.
    const bool testMode = gen.iTestOnly || gen.iChapTestFlag[doc.iGenChap];
    CString text = u"<input type=\"hidden\" name=\"score\"/>\n<input type=\"hidden\" name=\"right\"/>\n"
                   u"<input type=\"hidden\" name=\"total\"/>\n";
    // Escapes the value but not the name, so it suits fixed names only. The pairs from the
    // settings are written separately further down because their names need escaping too.
    const auto field = [&text](const char16_t* name, const CString& value) {
        text.AppendFormat(u"<input type=\"hidden\" name=\"%s\" value=\"%s\"/>\n", name, AttrEscape(value));
    };
    if (PostsTestsToServer(modes.report)) {
        // Values 0 and 2 take the test path; any other value is stored as a survey.
        const int survey = test.Survey();
        if (survey != 0 && survey != 2) {
            if (TestsPostedToServer(modes.report, modes.sst))
                text += u"<input type=\"hidden\" name=\"action\" value=\"storesurv\"/>\n";
        } else if (PageGradesForOwnServer(modes.report, modes.sst) || ServerBesideLms(modes.report)) {
            text += u"<input type=\"hidden\" name=\"action\" value=\"storetest\"/>\n";
            // The empty questlist field is added only when the test hides some questions and the
            // page does the grading or a server stands beside the LMS.
            if (test.Hidden() > 0)
                text += u"<input type=\"hidden\" name=\"questlist\" />\n";
        } else if (OwnServerMakesTests(modes.report, modes.sst)) {
            text += u"<input type=\"hidden\" name=\"action\" value=\"gradetest\"/>\n";
        }
        // The course, lesson and learner fields and the page targets are left out when the test
        // runs off the server, while the action above and the elapsed time below remain.
        if (TestsPostedToServer(modes.report, modes.sst) && !modes.offServer) {
            text.AppendFormat(u"<input type=\"hidden\" name=\"course_id\"  value=\"%s\"/>\n",
                              AttrEscape(doc.szCourseName));
            // A test without a server name is identified by its anchor name, as in the request
            // form, so the request and the stored result use the same kind of id.
            field(u"lesson_id", test.serverName.IsEmpty() ? test.anchorName : test.serverName);
            text += u"<input type=\"hidden\" name=\"student_id\"/>\n<input type=\"hidden\" name=\"au_password\"/>\n";
            if (!ServerBesideLms(modes.report)) {
                // A jump whose branching is switched off counts as no jump, so the form carries
                // one next_file for both outcomes.
                const cTstJump* jump = test.BranchOn() ? test.jump : nullptr;
                if (!jump) {
                    if (!gen.iTestOnly) {
                        field(u"next_file", UpOne(folder + u"/" + next));
                    } else {
                        // In a run of tests only, a name is sent as it is unless it climbs with
                        // "../"; then the folder goes in front, giving "int01/$uponemain.htm" for
                        // "../main.htm".
                        const CString target = next.Left(3) == u"../" ? folder + u"/" + next : next;
                        text.AppendFormat(u"<input type=\"hidden\" name=\"next_file\" value=\"%s\">\n",
                                          AttrEscape(UpOne(target)));
                    }
                } else {
                    const CString& pass = links.pass;
                    // Outside addresses and server-built tests are settled first by BranchFile. In
                    // test mode "../int02/00int02.htm" loses its "../", "02int01.htm" gains the
                    // chapter folder, and a name that already holds a slash stays.
                    if (Outside(jump->iPassTarget, pass) || links.passIsSst)
                        field(u"next_file2", BranchFile(jump->iPassTarget, pass, links.passIsSst, folder,
                                                        test.pagePath));
                    else if (testMode)
                        field(u"next_file2", UpOne(pass.Left(3) == u"../" ? pass.Mid(3)
                                                   : pass.Find(u'/') < 0 ? folder + u"/" + pass
                                                                          : pass));
                    else
                        field(u"next_file2", UpOne(folder + u"/" + pass));
                    const CString& fail = links.fail;
                    // The same first step as for a pass, with this page as the target when the
                    // server builds the next test.
                    if (Outside(jump->iFailTarget, fail) || links.failIsSst)
                        field(u"next_file", BranchFile(jump->iFailTarget, fail, links.failIsSst, folder,
                                                       test.pagePath));
                    else if (!gen.iTestOnly)
                        field(u"next_file", UpOne(folder + u"/" + fail));
                    else
                        field(u"next_file", UpOne(fail.Left(3) == u"../" || fail.Find(u'/') < 0
                                                      ? folder + u"/" + fail
                                                      : fail));
                }
            }
            CString name;
            CString value;
            // The course's pairs come first and the test's own follow. A name found in both is
            // posted twice; the second does not replace the first here.
            if (doc.p_testInfo2)
                for (int i = 0; doc.p_testInfo2->GetPair(i, name, value); ++i)
                    text.AppendFormat(u"<input type=\"hidden\" name=\"%s\" value=\"%s\"/>\n", AttrEscape(name),
                                      AttrEscape(value));
            if (test.parm)
                for (int i = 0; test.parm->GetPair(i, name, value); ++i)
                    text.AppendFormat(u"<input type=\"hidden\" name=\"%s\" value=\"%s\"/>\n", AttrEscape(name),
                                      AttrEscape(value));
            text += u"<input type=\"hidden\" name=\"curr_url\"/>\n";
            field(u"this_file", test.pagePath);
        }
        text += u"<input type=\"hidden\" name=\"eltime\"/>\n";
        if (ServerBesideLms(modes.report))
            text += u"<input type=\"hidden\" name=\"lmsplus\" value=\"true\"/>\n"
                    u"<input type=\"hidden\" name=\"force_id\" value=\"yes\"/>\n";
    }
    if (ReportsThroughRunTime(modes.report)) {
        const CString& include = doc.lmsProf.szLmsFile[kLmsFormFields];
        // The included lines are added only if the profile has not switched the file off and the
        // test is not off the server; the script and next page below are added either way.
        if (!LmsFileOff(include) && !modes.offServer)
            ForEachLmsLine(doc, include, LmsTargetLabel(doc), [&text](CString& line) { text += line; });
        // The script that follows assigns to this field, so it must already be in the form by
        // then.
        if (modes.report == kReportScorm12)
            text += u"<input type=\"hidden\" name=\"curr_url\"/>\n";
        // With a null file ScriptOpen and ScriptClose return their tags as text, which keeps the
        // script at its place among the fields.
        const PageSkeleton& sk = doc.Skeleton();
        text.AppendFormat(u"%sdocument.test.curr_url.value=document.URL;\n%s"
                          u"<input type=\"hidden\" name=\"next_file\" value=\"%s\"/>\n",
                          sk.ScriptOpen(nullptr, 1), sk.ScriptClose(nullptr, 1),
                          AttrEscape(UpOne(folder + u"/" + next)));
    }
    return text;
}
