// The certificate settings in their window: from the document's command on
// the sample course, the rule's switches, the learner fields, Cancel and
// Escape, and the user-field list's reading.

#include "document/DocCommandTable.h"
#include "model/elements/cCertif.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cUsrList.h"
#include "platform/window/ModalDispatcher.h"
#include "support/platform/InputEvents.h"
#include "resources/dialogs/certificate.h"
#include "resources/menus/commands.h"
#include "settings/CertifDlg.h"
#include "settings/CourseSettingElem.h"

#include "SampleCourseTest.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using CertifDlgTest = SampleCourseTest;

constexpr UINT kRuleOne = 16702;
constexpr UINT kRuleFour = IDC_CERT_RULE4;

// The script is filled before the command runs, because RunDocCommand blocks while the modal
// window is open; the queued steps then act on that window in the order they are chained. What OK
// did is checked afterwards on the document, the files in its temporary folder and the saved
// course.
TEST_F(CertifDlgTest, FromTheWindowStoresTheRuleTextsAndMakesThePage)
{
    OpenSample();
    // The scope has to outlive both the enabled check and the command run below, since both go by
    // the launchers it puts in place.
    DocLaunchersScope scope(StartupLaunchers());
    RecordingCmdUI command(ID_DOC_CERTIFICATE);
    ASSERT_TRUE(UpdateDocCommand(*doc, command));
    EXPECT_EQ(command.enabled, std::optional<bool>(true));
    ASSERT_NE(doc->p_certif, nullptr);
    const CString page = doc->szTempDir + u"cert/cert.htm";
    // The page has to be absent at this point, or finding it after OK would not show that the
    // dialog made it.
    ASSERT_FALSE(PathExists(page));

    ModalScript script;
    script.Expect(IDD_CERTIFICATE)
        .Do([](CWnd& w) {
            EXPECT_TRUE(Checked(w, kRuleOne));
            EXPECT_FALSE(Enabled(w, IDC_CERT_PERCENT));
            EXPECT_TRUE(Checked(w, IDC_CERT_SCORE));
            EXPECT_TRUE(Checked(w, IDC_CERT_SCORE_PERCENT));
            EXPECT_FALSE(Enabled(w, IDC_CERT_COMP_TITLE));
            EXPECT_TRUE(Enabled(w, IDC_CERT_ALERT));
            // No test server records learners: no learner fields.
            EXPECT_FALSE(w.GetDlgItem(IDC_CERT_FIELD_FIRST)->IsWindowVisible());
            // A screen reader names each text by its own label, the text
            // shown before the certificate is earned too.
            for (const auto& [field, label] : {std::pair{IDC_CERT_LINK, IDC_CERT_LINK_LABEL},
                                               std::pair{IDC_CERT_ALERT, IDC_CERT_ALERT_LABEL}})
                EXPECT_EQ(InputEvents::AccessibleName(*w.GetDlgItem(static_cast<int>(field))), LoadResString(label)) << field;
        })
        .Press(kRuleFour)
        .Do([](CWnd& w) { EXPECT_TRUE(Enabled(w, IDC_CERT_PERCENT)); })
        .SetText(IDC_CERT_PERCENT, u"75")
        .Press(IDC_CERT_SCORE)
        .Do([](CWnd& w) { EXPECT_FALSE(Enabled(w, IDC_CERT_SCORE_RIGHT)); })
        .Press(IDC_CERT_COMPLETION)
        .Do([](CWnd& w) {
            EXPECT_TRUE(Enabled(w, IDC_CERT_COMP_TITLE));
            EXPECT_FALSE(Enabled(w, IDC_CERT_ALERT));
        })
        .Press(IDC_CERT_BEST)
        .SetText(IDC_CERT_MASTER_TITLE, u"Well Done")
        .Press(IDOK);
    ASSERT_TRUE(RunDocCommand(*doc, ID_DOC_CERTIFICATE));
    // Nothing pending means the expected window did open and took its steps up to OK.
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(doc->IsModified());
    // The page and its picture, from the program's page.
    EXPECT_TRUE(PathExists(page));
    EXPECT_TRUE(PathExists(doc->szTempDir + u"cert/certseal.png"));
    const std::string saved = Saved(u"saved.lxt");
    // In the record the 4 is the rule pressed, 75.000000 is the typed 75 written with six
    // decimals, and Well Done is the typed title. The script does not touch the third line, so
    // that text has to come through the dialog by itself.
    EXPECT_NE(saved.find("*ELE 264 4 1 0 1 0 1 75.000000\nWell Done\nhas passed the final test of\n"), std::string::npos)
        << saved.substr(saved.find("*ELE 264"), 200);
    EXPECT_EQ(boxes.Count(), 0);
}

// The dialog is opened directly here, with pCertif left null as for a course that has no
// certificate yet. Rule 5 then brings the texts back but not the percentage, which rule 4 enables
// in the test above.
TEST_F(CertifDlgTest, RuleZeroDisablesAllButTheRules)
{
    ASSERT_TRUE(doc->NewCourse());
    CertifDlg dialog;
    dialog.pDoc = doc.get();
    const UINT off[] = {IDC_CERT_LATEST,  IDC_CERT_MASTER_TITLE, IDC_CERT_COMP_TITLE, IDC_CERT_DATE,
                        IDC_CERT_SCORE,   IDC_CERT_SCORE_PERCENT, IDC_CERT_LINK,      IDC_CERT_EDIT_PAGE,
                        IDC_CERT_IMPORT_PAGE, IDC_CERT_COPY,     IDC_CERT_ALERT,      IDC_CERT_PERCENT,
                        IDC_CERT_COURSE_TITLE, IDC_CERT_MASTERY};
    const UINT on[] = {IDC_CERT_RULE0, kRuleOne, kRuleFour, IDC_CERT_RULE5, IDC_CERT_RULE_LABEL, IDC_CERT_SPELL, IDOK, IDCANCEL};
    ModalScript script;
    script.Expect(IDD_CERTIFICATE)
        .Do([&](CWnd& w) {
            EXPECT_TRUE(Checked(w, IDC_CERT_RULE0));
            for (const UINT id : off)
                EXPECT_FALSE(Enabled(w, id)) << id;
            for (const UINT id : on)
                EXPECT_TRUE(Enabled(w, id)) << id;
        })
        .Press(IDC_CERT_RULE5)
        .Do([](CWnd& w) {
            EXPECT_TRUE(Enabled(w, IDC_CERT_MASTER_TITLE));
            EXPECT_FALSE(Enabled(w, IDC_CERT_PERCENT));
        })
        .Press(IDOK);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // This test did not set pCertif, so the element has to come from the dialog's own run, and it
    // must be the same object the document points to.
    ASSERT_NE(dialog.pCertif, nullptr);
    EXPECT_EQ(dialog.pCertif, doc->p_certif);
    EXPECT_EQ(dialog.pCertif->iLastTest, 5);
}

TEST_F(CertifDlgTest, CancelAndEscapeStoreNothing)
{
    struct Case {
        const char* name;
        bool sample;   // else a new course without a certificate
        bool escape;
    } cases[] = {
        {"sample, Cancel", true, false},
        {"sample, Escape", true, true},
        {"new course, Cancel", false, false},
        {"new course, Escape", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case keeps one case's settings from reaching the next.
        doc = std::make_unique<CTovrin1Doc>();
        if (c.sample)
            OpenSample();
        else
            ASSERT_TRUE(doc->NewCourse());
        doc->SetModifiedFlag(FALSE);
        const std::string before = Saved(u"before.lxt");
        // The flag is cleared again after the save, so that the check after the dialog speaks of
        // the dialog alone.
        doc->SetModifiedFlag(FALSE);
        // For a new course this pointer is null, so the comparison below covers two rules at once:
        // no element is added where there was none, and an existing one is not replaced.
        cCertif* const element = doc->p_certif;
        DocLaunchersScope scope(StartupLaunchers());
        ModalScript script;
        // The reference is kept so that the closing step, Escape or the Cancel button, can be
        // appended to the same answer below.
        ModalScript::Answer& answer = script.Expect(IDD_CERTIFICATE)
                                          .Press(kRuleFour)
                                          .SetText(IDC_CERT_MASTER_TITLE, u"typed")
                                          .Press(IDC_CERT_SCORE);
        if (c.escape)
            answer.Key(VK_ESCAPE);
        else
            answer.Press(IDCANCEL);
        RunDocCommand(*doc, ID_DOC_CERTIFICATE);
        EXPECT_EQ(doc->p_certif, element);
        EXPECT_FALSE(doc->IsModified());
        EXPECT_FALSE(PathExists(doc->szTempDir + u"cert/cert.htm"));
        EXPECT_EQ(Saved(u"after.lxt"), before);
    }
}

// One user list, one server element and one certificate serve all the cases; each case overwrites
// the server switch, the kind and the stored list before it opens a new dialog.
TEST_F(CertifDlgTest, LearnerFieldsOfTheUserList)
{
    ASSERT_TRUE(doc->NewCourse());
    auto* users = new cUsrList();
    users->iColCount = 3;
    users->szColName[0] = u"Name";
    users->szColName[1] = u"Dept";
    users->szColName[2] = u"City";
    InsertCourseSetting(doc->lstElem, users);
    doc->p_usrList = users;
    auto* server = new cTestInfo();
    InsertCourseSetting(doc->lstElem, server);
    doc->p_testInfo = server;
    auto* certif = new cCertif();
    certif->iLastTest = 1;
    InsertCourseSetting(doc->lstElem, certif);
    doc->p_certif = certif;

    // In the first case the stored text name, DEPT, ticks boxes one and two; pressing the third
    // adds City, and the result takes the spelling of the columns: Name,Dept,City, with a closing
    // comma. In the second, dept has no comma after it, so its box is clear and OK drops it. Where
    // the boxes are hidden, OK leaves the stored text alone.
    struct Case {
        const char* name;
        int server;
        int kind;
        const char16_t* list;
        std::vector<bool> ticked;   // empty: the boxes are hidden
        const char16_t* stored;     // after pressing the third box and OK
    } cases[] = {
        {"both names with commas, any case", 1, 0, u"name, DEPT,", {true, true, false}, u"Name,Dept,City,"},
        {"the last name without a comma", 1, 3, u"name, dept", {true, false, false}, u"Name,City,"},
        {"no server testing", 0, 0, u"name,", {}, u"name,"},
        {"a learning-management system", 1, 2, u"name,", {}, u"name,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server->iServer = c.server;
        server->iReportKind = c.kind;
        certif->szCertServer = c.list;
        CertifDlg dialog;
        dialog.pDoc = doc.get();
        dialog.pCertif = certif;
        ModalScript script;
        ModalScript::Answer& answer = script.Expect(IDD_CERTIFICATE).Do([&](CWnd& w) {
            for (int i = 0; i < 3; ++i) {
                CWnd* box = w.GetDlgItem(IDC_CERT_FIELD_FIRST + i);
                EXPECT_EQ(box->IsWindowVisible() != FALSE, !c.ticked.empty()) << i;
                if (!c.ticked.empty())
                    EXPECT_EQ(Checked(w, IDC_CERT_FIELD_FIRST + static_cast<UINT>(i)), c.ticked[static_cast<std::size_t>(i)]) << i;
            }
            // The list has three columns, so the fourth box stays hidden in all the cases,
            // whatever the server settings say.
            EXPECT_FALSE(w.GetDlgItem(IDC_CERT_FIELD_FIRST + 3)->IsWindowVisible());
        });
        if (!c.ticked.empty())
            answer.Press(IDC_CERT_FIELD_FIRST + 2);
        answer.Press(IDOK);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(certif->szCertServer, c.stored);
    }
}

// A name counts once a comma follows it: from " a ,, b,c" come a and b, the blanks trimmed, the
// empty piece skipped and c dropped. The list stops at twenty names, so the 21 is left out.
// JoinUserFields ends with a comma for the same reason, or the last name would be lost on the next
// reading.
TEST(CertUserFieldsTest, SplitsOnlyNamesFollowedByAComma)
{
    struct Case {
        const char16_t* list;
        std::vector<CString> names;
    } cases[] = {
        {u"", {}},
        {u"name", {}},
        {u"name, dept,", {u"name", u"dept"}},
        {u" a ,, b,c", {u"a", u"b"}},
        {u"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,",
         {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"10", u"11", u"12", u"13", u"14", u"15", u"16", u"17", u"18", u"19", u"20"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitUserFields(c.list), c.names) << CString(c.list).ToUtf8();
    EXPECT_EQ(JoinUserFields({u"a", u"b"}), u"a,b,");
}

TEST_F(CertifDlgTest, RenderForReview)
{
    const char* dir = std::getenv("LXR_RENDER_DIR");
    // getenv gives null for a variable that is not set, so the pointer is tested before its first
    // character.
    if (!dir || !*dir)
        GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
    OpenSample();
    CertifDlg dialog;
    dialog.pDoc = doc.get();
    dialog.pCertif = doc->p_certif;
    ModalScript script;
    script.Expect(IDD_CERTIFICATE).Press(kRuleFour).Do(RenderInto(std::string(dir) + "/certificate.png")).Key(VK_ESCAPE);
    dialog.DoModal();
}

} // namespace
