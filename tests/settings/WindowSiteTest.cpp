// The site the window generates through the output-folder dialog, against
// the one lxr_generate makes of the same course with the same publishing
// choices; and the browser suite's SCORM 2004 site made through the dialog.

#include "LxrTestPaths.h"
#include "document/DocCommandTable.h"
#include "platform/core/Process.h"
#include "publish/FtpXfer.h"
#include "platform/window/FileDialog.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/publishing.h"
#include "resources/dialogs/viewnow.h"
#include "support/TreeSnapshot.h"

#include "SampleCourseTest.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace {

using WindowSiteTest = SampleCourseTest;

// Generates the open course from the window into `site` as SCORM 2004
// with the zip archive, the view offer declined. The zip program runs;
// nothing else is started.
void GenerateScorm2004(CTovrin1Doc& doc, const CString& site)
{
    const ProcessLaunchHook recorder = SetProcessLaunchHook(nullptr);
    ModalScript script;
    script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL)
        .Check(IDC_OUT_MANIFEST, 1)
        .Press(IDC_OUT_KIND_SCORM2004)
        .Check(IDC_OUT_ZIP, 1)
        .Folder(site)
        .Return(IDOK);
    script.Expect(IDD_VIEW_NOW).Press(IDCANCEL);
    EXPECT_TRUE(RunDocCommand(doc, 15774));
    SetProcessLaunchHook(recorder);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(doc.iManifestKind, 4);
    EXPECT_EQ(doc.iZip, 1);
}

// A folder's files and folders by their path below it.
std::map<std::string, std::string> Below(const CString& folder)
{
    const std::string root = NativePath(folder);
    std::map<std::string, std::string> entries;
    for (auto& [path, state] : TreeSnapshot(folder))
        if (path.size() > root.size())
            entries[path.substr(root.size() + 1)] = state;
    return entries;
}

// The names of the files a zip archive holds, sorted.
std::set<std::string> ZipFiles(const CString& archive)
{
    const std::string command = "unzip -Z1 '" + NativePath(archive) + "'";
    std::string listing;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            listing.append(buffer, got);
        ::pclose(pipe);
    }
    std::set<std::string> names;
    std::istringstream lines(listing);
    for (std::string name; std::getline(lines, name);)
        if (!name.empty() && name.back() != '/')
            names.insert(name);
    return names;
}

// The plain files among a folder's entries.
std::set<std::string> Files(const std::map<std::string, std::string>& entries)
{
    std::set<std::string> files;
    for (const auto& [path, state] : entries)
        if (S_ISREG(static_cast<mode_t>(std::stoul(state))))
            files.insert(path);
    return files;
}

TEST_F(WindowSiteTest, TheWindowsSiteIsTheCommandLinesButForTheSmallScreenPage)
{
    OpenSample();
    DocLaunchersScope scope(StartupLaunchers());
    const CString window = Made(u"window");
    GenerateScorm2004(*doc, window);

    const CString line = Made(u"line");
    const std::string command = std::string("'") + LXR_BIN_DIR + "/lxr_generate' '" + NativePath(folder(u"course.lxt")) +
                                "' '" + NativePath(line) + "' --manifest 4 --zip 2> /dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));

    std::map<std::string, std::string> fromWindow = Below(window);
    std::map<std::string, std::string> fromLine = Below(line);
    const std::string zip = FtpZipName(*doc).ToUtf8();
    ASSERT_TRUE(fromWindow.count(zip) && fromLine.count(zip));

    // Each archive holds every file of its folder but itself (the frame
    // page is left out of every archive; the sample has none), the window's
    // small-screen page too. The archives' files carry their times: they
    // are compared by the names they hold.
    std::set<std::string> windowFiles = Files(fromWindow);
    windowFiles.erase(zip);
    std::set<std::string> lineFiles = Files(fromLine);
    lineFiles.erase(zip);
    EXPECT_EQ(ZipFiles(window + u"/" + CString::FromUtf8(zip)), windowFiles);
    EXPECT_EQ(ZipFiles(line + u"/" + CString::FromUtf8(zip)), lineFiles);

    // The small-screen page comes only with the window's run and leads to
    // the site's start page.
    EXPECT_NE(fromWindow["pdavw.htm"].find("index.htm"), std::string::npos);
    for (const char* own : {"pdavw.htm", "pdabk.png"})
        EXPECT_EQ(fromWindow.erase(own), 1u) << own;
    fromWindow.erase(zip);
    fromLine.erase(zip);
    for (const auto& [path, state] : fromWindow)
        EXPECT_TRUE(fromLine.count(path) && fromLine.at(path) == state) << path;
    for (const auto& [path, state] : fromLine)
        EXPECT_TRUE(fromWindow.count(path)) << path;
    EXPECT_GT(fromLine.size(), 50u);
}

// The browser suite's SCORM 2004 site, made through the output-folder
// dialog as an author makes it: LXR_DIALOG_COURSE names the course and
// LXR_DIALOG_SITE the folder (tests/browser/run.sh sets both).
TEST_F(WindowSiteTest, BrowserSuiteSiteThroughTheDialog)
{
    const char* course = std::getenv("LXR_DIALOG_COURSE");
    const char* site = std::getenv("LXR_DIALOG_SITE");
    if (!course || !site)
        GTEST_SKIP() << "run by the browser suite, which names the course and the folder";
    ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(course)));
    DocLaunchersScope scope(StartupLaunchers());
    GenerateScorm2004(*doc, CString::FromUtf8(site));
}

} // namespace
