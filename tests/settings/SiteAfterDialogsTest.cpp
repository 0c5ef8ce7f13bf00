// The sample course generated from the window after the publishing,
// layout, certificate and results-reporting dialogs: the site carries what
// they stored.

#include "document/DocCommandTable.h"
#include "platform/core/Process.h"
#include "platform/window/FileDialog.h"
#include "platform/window/ModalDispatcher.h"
#include "publish/FtpXfer.h"
#include "resources/dialogs/certificate.h"
#include "resources/dialogs/classopts.h"
#include "resources/dialogs/publishing.h"
#include "resources/dialogs/reporting.h"
#include "resources/dialogs/viewnow.h"
#include "resources/menus/commands.h"
#include "settings/LmsSettings.h"
#include "support/FileBytes.h"

#include "SampleCourseTest.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>
#include <sstream>
#include <string>

namespace {

using SiteAfterDialogsTest = SampleCourseTest;

// Every page of the site, each behind its path.
std::string SitePages(const CString& site)
{
    // Gathers the pages into one string, so a search tells that some page holds a line but not
    // which one. The order of the pages is whatever the directory iteration gives.
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(site.ToUtf8())) {
        const std::string path = entry.path().string();
        // The length is tested first because size() - 4 would wrap around on a shorter path and
        // make compare throw. Names ending in ".html" do not match.
        if (!entry.is_regular_file() || (path.size() < 4 || path.compare(path.size() - 4, 4, ".htm") != 0))
            continue;
        // Binary mode keeps the bytes as written, with no line-end conversion.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        all += "=== " + path + "\n" + bytes.str();
    }
    return all;
}

// Stores the certificate settings, generates, then stores the reporting settings and generates
// again from the same document into a second folder. The pages are searched for the values typed
// into the dialogs.
TEST_F(SiteAfterDialogsTest, TheGeneratedSiteShowsTheCertificateAndTheTestServer)
{
    OpenSample();
    DocLaunchersScope scope(StartupLaunchers());
    // Generates the course into a new folder from the window.
    auto generate = [this](const char16_t* name) {
        const CString site = Made(name);
        // The answers are queued before the command runs, since the command opens the dialogs
        // itself and would otherwise wait for a user. The order is that in which they come up: the
        // folder choice, then the offer to view the site, which is declined.
        ModalScript script;
        script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Folder(site).Return(IDOK);
        script.Expect(IDD_VIEW_NOW).Press(IDCANCEL);
        EXPECT_TRUE(RunDocCommand(*doc, 15774));
        return site;
    };
    {
        ModalScript script;
        // The percentage is typed as "75" and must reach the pages as 75.000000, written with six
        // decimals.
        script.Expect(IDD_CERTIFICATE).Press(IDC_CERT_RULE4).SetText(IDC_CERT_PERCENT, u"75").Press(IDC_CERT_BEST).Press(IDOK);
        ASSERT_TRUE(RunDocCommand(*doc, ID_DOC_CERTIFICATE));
    }
    const CString certified = generate(u"certified");
    const std::string certPages = SitePages(certified);
    for (const char* line : {"var iBestFirst = 1;", "var iLastTest = 4;", "var fCertPerc = 75.000000;"})
        EXPECT_NE(certPages.find(line), std::string::npos) << line;
    EXPECT_TRUE(PathExists(certified + u"/cert/certseal.png"));

    {
        ModalScript script;
        // The course ID is typed with capitals and spaces and has to arrive in the hidden field as
        // "safe_lifting_2", in lower case with underscores. The URL becomes the action of the test
        // form unchanged.
        script.Expect(IDD_REPORTING)
            .Select(IDC_REP_CHOICE, kChoiceServer)
            .Press(IDC_REP_MODE1)
            .SetText(IDC_REP_ID, u"Safe Lifting 2")
            .SetText(IDC_REP_URL, u"https://tests.example/scripts/nvlsvtst.exe")
            .Press(IDOK);
        ASSERT_TRUE(RunDocCommand(*doc, ID_DOC_LMS));
    }
    const std::string served = SitePages(generate(u"served"));
    for (const char* line : {"<form name=\"test\" action=\"https://tests.example/scripts/nvlsvtst.exe\" method=\"post\"",
                             "<input type=\"hidden\" name=\"course_id\" value=\"safe_lifting_2\"/>"})
        EXPECT_NE(served.find(line), std::string::npos) << line;
}

// Each choice of the output-folder, test-chapter, printable and layout
// dialogs, made from the window on a freshly opened sample, shows in the
// pages it concerns by lines the site made without it does not hold.
TEST_F(SiteAfterDialogsTest, EachPublishingChoiceShowsInTheSite)
{
    using Panel = std::function<void(ModalScript::Answer&)>;
    // Generate from the window, with the output-folder panel set by `panel`.
    auto site = [](Panel panel) {
        // The panel function is captured by value, because the returned function is kept in the
        // table and called long after this parameter is gone.
        return [panel](CTovrin1Doc& course, const CString& out) {
            ModalScript script;
            ModalScript::Answer& answer = script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL);
            // The row's own choices are queued before the folder and IDOK, as they have to be made
            // while the panel is still open.
            panel(answer);
            answer.Folder(out).Return(IDOK);
            script.Expect(IDD_VIEW_NOW).Press(IDCANCEL);
            EXPECT_TRUE(RunDocCommand(course, 15774));
            // Nothing may be left in the script: a dialog that never came up would otherwise go
            // unnoticed.
            EXPECT_EQ(script.Pending(), 0u);
        };
    };
    auto printable = [](const std::function<void(ModalScript::Answer&)>& settings) {
        return [settings](CTovrin1Doc& course, const CString& out) {
            ModalScript script;
            // The printable run starts with its settings dialog and has no question about viewing
            // at the end. It launches a program for the page instead, which the hook in the loop
            // below records.
            ModalScript::Answer& answer = script.Expect(IDD_PRINTABLE);
            settings(answer);
            answer.Press(IDC_PRINT_STORE);
            script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Folder(out).Return(IDOK);
            EXPECT_TRUE(RunDocCommand(course, 23978));
            EXPECT_EQ(script.Pending(), 0u);
        };
    };
    struct Golden {
        const char* page;
        std::string text;   // held by the page; at its start for a byte-order mark
    };
    struct Row {
        const char* name;
        std::function<void(CTovrin1Doc&, const CString&)> run;
        // Must name a row further up, since the folder is looked up with at(), which throws for a
        // name not yet made. It may be null where there are no goldens, as the loop over them then
        // does not run.
        const char* baseline;   // the row whose site lacks the goldens
        std::vector<Golden> goldens;
    };
    // Shared by both SCORM 1.2 rows, whose manifests name the same schemas.
    const std::string scorm12 = "xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 "
                                "imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 "
                                "imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd\"";
    OpenSample();
    // Kept in a local that outlives the table, because the "ims" row holds only a pointer to its
    // characters. The document is opened beforehand as the name is worked out from it.
    const std::string zipName = FtpZipName(*doc).ToUtf8();
    // Plain runs come first, as the later rows are compared with them. Two goldens are file
    // signatures: FF FE is the byte-order mark of little-endian UTF-16, and PK 03 04 opens a zip
    // archive.
    const Row rows[] = {
        {"site", site([](ModalScript::Answer&) {}), nullptr, {}},
        {"printed", printable([](ModalScript::Answer&) {}), nullptr, {}},
        {"utf16", site([](ModalScript::Answer& a) { a.Press(IDC_OUT_HTML_UTF16); }), "site",
         {{"index.htm", "\xFF\xFE<"}, {"lif02/00lif02.htm", "\xFF\xFE<"}}},
        {"ims", site([](ModalScript::Answer& a) { a.Check(IDC_OUT_MANIFEST, 1).Press(IDC_OUT_KIND_IMS).Check(IDC_OUT_ZIP, 1); }),
         "site",
         {{"imsmanifest.xml",
           "xsi:schemaLocation=\"http://www.imsproject.org/xsd/ims_cp_rootv1p1 "
           "http://www.imsproject.org/xsd/ims_cp_rootv1p1.xsd http://www.imsproject.org/xsd/ims_md_rootv1p1 "
           "http://www.imsproject.org/xsd/ims_md_rootv1p1.xsd\""},
          {zipName.c_str(), "PK\x03\x04"}}},
        {"scorm12", site([](ModalScript::Answer& a) { a.Check(IDC_OUT_MANIFEST, 1).Press(IDC_OUT_KIND_SCORM12); }), "site",
         {{"imsmanifest.xml", scorm12}, {"imsmanifest.xml", "<schemaversion>1.2</schemaversion>"}}},
        {"scorm12x", site([](ModalScript::Answer& a) { a.Check(IDC_OUT_MANIFEST, 1).Press(IDC_OUT_KIND_SCORM12X); }), "site",
         {{"imsmanifest.xml", scorm12}}},
        {"scorm2004", site([](ModalScript::Answer& a) { a.Check(IDC_OUT_MANIFEST, 1).Press(IDC_OUT_KIND_SCORM2004); }),
         "site",
         {{"imsmanifest.xml",
           "xsi:schemaLocation=\"http://www.imsglobal.org/xsd/imscp_v1p1 imscp_v1p1.xsd "
           "http://www.adlnet.org/xsd/adlcp_v1p3 adlcp_v1p3.xsd http://www.imsglobal.org/xsd/imsss imsss_v1p0.xsd "
           "http://www.adlnet.org/xsd/adlnav_v1p3 adlnav_v1p3.xsd\""}}},
        {"numbered", site([](ModalScript::Answer& a) { a.Check(IDC_OUT_NUMBERS, 1); }), "site",
         {{"lif02/00lif02.htm", "<h2><i>2.</i><I>Technique</i></h2>"},
          {"che03/01che03z.htm", "<h2>3.1.4 Safe lifting test</h2>"}}},
        {"test chapter",
         [](CTovrin1Doc& course, const CString& out) {
             // The button on the panel brings up the chapter dialog, where the first box is
             // pressed. The golden is the link in the first chapter's page that this mark changes.
             ModalScript script;
             script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Press(IDC_OUT_CHAPTERS).Folder(out).Return(IDOK);
             script.Expect(IDD_CHAPTER_TESTS).Press(IDC_CHAPSEL_FIRST_BOX).Press(IDOK);
             script.Expect(IDD_VIEW_NOW).Press(IDCANCEL);
             EXPECT_TRUE(RunDocCommand(course, 15774));
             EXPECT_EQ(script.Pending(), 0u);
         },
         "site", {{"why01/00why01.htm", "var szNextLink = \"../why01/01why01z.htm\";"}}},
        {"printable width and a cleared chapter",
         printable([](ModalScript::Answer& a) { a.SetText(IDC_PRINT_WIDTH, u"100").Press(IDC_PRINT_BOX_BASE + 1); }),
         "printed", {{"print.htm", "width:100px"}}},
        {"frames",
         [site](CTovrin1Doc& course, const CString& out) {
             {
                 // This script has its own block so that it is gone before site() sets up the next
                 // one. The numbers all differ, which ties each field to one place: 222 and 7 in
                 // the outer frameset, 5 in the inner, 111 and 3 in the glossary.
                 ModalScript script;
                 script.Expect(IDD_CLASS_OPTIONS)
                     .SetText(IDC_LAYOUT_SIDE_WIDTH, u"222")
                     .SetText(IDC_LAYOUT_OPTION1, u"7")
                     .SetText(IDC_LAYOUT_OPTION2, u"5")
                     .SetText(IDC_LAYOUT_OPTION3, u"3")
                     .SetText(IDC_LAYOUT_GLOSS_WIDTH, u"111")
                     .Press(IDOK);
                 EXPECT_TRUE(RunDocCommand(course, 16050));
             }
             site([](ModalScript::Answer&) {})(course, out);
         },
         "site",
         {{"index.htm", "<frameset cols=\"222,*,0\" border=\"7\" framespacing=\"0\" frameborder=\"yes\""},
          {"index.htm", "<frameset rows=\"*,28,0\" border=\"5\" framespacing=\"0\" frameborder=\"yes\">"},
          {"glossary/gloss2.htm", "<frameset cols=\"111,*\"  frameborder=\"yes\" border=\"3\">"}}},
    };
    // Output folder of each row by name, filled as the loop goes, so that a later row can look up
    // its baseline.
    std::map<std::string, CString> made;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh document for each row keeps the choices of one from leaking into the next, which
        // would spoil the comparison with the baseline.
        doc = std::make_unique<CTovrin1Doc>();
        OpenSample();
        DocLaunchersScope scope(StartupLaunchers());
        const CString out = Made(CString::FromUtf8(std::string("site ") + row.name).GetString());
        // Declared outside the block below because the hook fills it by reference and it is read
        // after the hook has been taken out.
        std::vector<std::vector<CString>> opened;
        {
            // The zip program runs, into the site's folder; any other
            // program (the browser the printable version is offered in) is
            // recorded instead of started.
            const ProcessLaunchHook previous =
                SetProcessLaunchHook([&opened](const ProcessLaunch& launch, int* exitCode) -> BOOL {
                    const CString program = launch.arguments.empty() ? CString() : launch.arguments[0];
                    // Matches the bare name as well as a full path ending in "/zip".
                    if (program == u"zip" || program.Right(4) == u"/zip") {
                        // The hook is lifted while the real process starts; otherwise StartProcess
                        // would come back here and never end. It is put back afterwards so that
                        // later launches of the same row are still caught.
                        const ProcessLaunchHook self = SetProcessLaunchHook(nullptr);
                        const BOOL started = StartProcess(launch, exitCode);
                        SetProcessLaunchHook(self);
                        return started;
                    }
                    opened.push_back(launch.arguments);
                    // Reports success, so the command carries on as if the program had started.
                    return TRUE;
                });
            row.run(*doc, out);
            // The earlier hook has to return before the list goes out of scope, as this one writes
            // to it.
            SetProcessLaunchHook(previous);
        }
        // Only the printable page, offered to view, would have been opened.
        for (const std::vector<CString>& arguments : opened)
            EXPECT_EQ(arguments.back().Right(10), CString(u"/print.htm")) << arguments.back().ToUtf8();
        made[row.name] = out;
        for (const Golden& golden : row.goldens) {
            SCOPED_TRACE(golden.page);
            const std::string page = ReadBytes(out + u"/" + CString::FromUtf8(golden.page));
            // A golden that starts with FF is a byte-order mark and counts only at the very start
            // of the page; other goldens may stand anywhere.
            const bool mark = golden.text[0] == '\xFF';
            const auto holds = [&](const std::string& bytes) {
                // rfind with position 0 can match only at the start, which makes it a prefix test.
                return mark ? bytes.rfind(golden.text, 0) == 0 : bytes.find(golden.text) != std::string::npos;
            };
            EXPECT_TRUE(holds(page)) << golden.text;
            // The same text must be missing from the baseline's page, or finding it above would
            // not prove that the choice had put it there.
            EXPECT_FALSE(holds(ReadBytes(made.at(row.baseline) + u"/" + CString::FromUtf8(golden.page)))) << golden.text;
        }
    }
    // The cleared chapter is left out of the printable version.
    EXPECT_NE(std::string::npos, ReadBytes(made.at("printed") + u"/print.htm").find("Your back at work"));
    // Pressing the box at base + 1 cleared the second chapter. The check above on the plain
    // printable run shows that the phrase is there by default, so its absence here comes from that
    // box.
    EXPECT_EQ(std::string::npos,
              ReadBytes(made.at("printable width and a cleared chapter") + u"/print.htm").find("Your back at work"));
}

} // namespace
