// The sample course generated from the window after the certificate and
// results-reporting dialogs: the site carries what they stored.

#include "document/DocCommandTable.h"
#include "platform/window/FileDialog.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/certificate.h"
#include "resources/dialogs/publishing.h"
#include "resources/dialogs/reporting.h"
#include "resources/dialogs/viewnow.h"
#include "resources/menus/commands.h"
#include "settings/LmsSettings.h"

#include "SampleCourseTest.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using SiteAfterDialogsTest = SampleCourseTest;

// Every page of the site, each behind its path.
std::string SitePages(const CString& site)
{
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(site.ToUtf8())) {
        const std::string path = entry.path().string();
        if (!entry.is_regular_file() || (path.size() < 4 || path.compare(path.size() - 4, 4, ".htm") != 0))
            continue;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        all += "=== " + path + "\n" + bytes.str();
    }
    return all;
}

TEST_F(SiteAfterDialogsTest, TheGeneratedSiteShowsTheCertificateAndTheTestServer)
{
    OpenSample();
    DocLaunchersScope scope(StartupLaunchers());
    // Generates the course into a new folder from the window.
    auto generate = [this](const char16_t* name) {
        const CString site = Made(name);
        ModalScript script;
        script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Folder(site).Return(IDOK);
        script.Expect(IDD_VIEW_NOW).Press(IDCANCEL);
        EXPECT_TRUE(RunDocCommand(*doc, 15774));
        return site;
    };
    {
        ModalScript script;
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

} // namespace
