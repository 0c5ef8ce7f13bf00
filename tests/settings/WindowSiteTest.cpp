// The site the window generates through the output-folder dialog, against
// the one lxr_generate makes of the same course with the same publishing
// choices.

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
#include <string>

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

// The names a zip archive holds, sorted, without the small-screen page.
std::string ZipNames(const CString& archive)
{
    const std::string command = "unzip -Z1 '" + NativePath(archive) + "' | grep -v -x -e pdavw.htm -e pdabk.png | sort";
    std::string names;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            names.append(buffer, got);
        ::pclose(pipe);
    }
    return names;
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
    // The small-screen page comes only with the window's run, in the
    // folder and in the zip archive, whose files carry their times: the
    // archives are compared by the names they hold.
    for (const char* own : {"pdavw.htm", "pdabk.png"})
        EXPECT_EQ(fromWindow.erase(own), 1u) << own;
    const std::string zip = FtpZipName(*doc).ToUtf8();
    ASSERT_TRUE(fromWindow.count(zip) && fromLine.count(zip));
    EXPECT_EQ(ZipNames(window + u"/" + CString::FromUtf8(zip)), ZipNames(line + u"/" + CString::FromUtf8(zip)));
    fromWindow.erase(zip);
    fromLine.erase(zip);
    for (const auto& [path, state] : fromWindow)
        EXPECT_TRUE(fromLine.count(path) && fromLine.at(path) == state) << path;
    for (const auto& [path, state] : fromLine)
        EXPECT_TRUE(fromWindow.count(path)) << path;
    EXPECT_GT(fromLine.size(), 50u);
}

} // namespace
