#pragma once
// Helpers of the package tests: the sample course generated into a test
// folder, the writers run inside it, the files a writer made moved into a
// folder of their own for the golden comparison, and the outside checkers
// (the rule checker script, xmllint, unzip).

#include "LxrTestPaths.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "document/CTovrin1Doc.h"
#include "document/project/ElemFactory.h"
#include "generator/GenerateCommand.h"
#include "model/elements/ElemType.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cTestInfo.h"
#include "platform/core/FileSystem.h"
#include "publish/PackageValues.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace packagetest {

namespace fs = std::filesystem;

inline const std::string kSample =
    std::string(LXR_FIXTURES_DIR) + "/../../examples/safe-lifting/SafeLifting.lxt";
inline const CString kProgDir = CString::FromUtf8(std::string(LXR_FIXTURES_DIR) + "/progdir/");
inline const std::string kChecker = std::string(LXR_FIXTURES_DIR) + "/../publish/package_check.py";

// Every regular file below `root`, relative, sorted.
inline std::set<std::string> Files(const fs::path& root)
{
    std::set<std::string> names;
    if (!fs::exists(root))
        return names;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            names.insert(fs::relative(entry.path(), root).generic_string());
    return names;
}

// The whole content of a file.
inline std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct CommandResult {
    int status = -1;
    std::string output;
};

// Runs a command line made only of the test's own fixed words and paths of
// its temporary folder, quoted; stdout and stderr together.
inline CommandResult Run(const std::string& command)
{
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string Quoted(const std::string& path)
{
    std::string quoted = "'";
    for (char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Debian's Python when it is there (a version manager's shim in PATH takes
// seconds to start).
inline std::string Python()
{
    return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// The rule checker on a site folder: "manifest" (with the paths that may
// be missing) or "aicc" (with the stem).
inline CommandResult Check(const std::string& kind, const CString& site, const std::string& extra = {})
{
    std::string command = Python() + " " + Quoted(kChecker) + " " + kind + " " + Quoted(site.ToUtf8());
    if (!extra.empty())
        command += " " + Quoted(extra);
    return Run(command);
}

inline CommandResult WellFormed(const fs::path& file)
{
    return Run("xmllint --noout --nonet " + Quoted(file.string()));
}

// A document holding the sample course, its site generated into `site`.
class SampleSite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override
    {
        SetPackageDateForTests(u"2026-03-04");
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        ASSERT_TRUE(doc->OnOpenDocument(CString::FromUtf8(kSample)));
        doc->szProgDir = kProgDir;
        PrepareCourse();
        // A learning-management target with one unit per chapter, so that
        // the chapters' own start, menu and map pages are there.
        auto* server = static_cast<cTestInfo*>(CreateElem(TESTINFO));
        server->iReportKind = 1;
        doc->lstElem.AddHead(server);
        doc->p_testInfo = server;
        auto* lms = static_cast<cLmsInfo*>(CreateElem(LMSINFO));
        lms->szLmsName = u"chapmenu";
        lms->szLmsDesc = u"Comment line";
        lms->iLmsChoice = 1;
        doc->lstElem.AddHead(lms);
        doc->p_lmsInfo = lms;
        site = folder(u"site/");
        CreateDirectory(site);
        const GenOutcome outcome = RunGeneration(*doc, site, GenMode::Site);
        ASSERT_EQ(1, outcome.result);
        boxes.Clear();
    }

    void TearDown() override { SetPackageDateForTests(CString()); }

    // Changes the course before its site is generated.
    virtual void PrepareCourse() {}

    // Runs a writer inside the site and returns its result.
    int InSite(const std::function<int()>& writer)
    {
        const CString start = GetCurrentDirectory();
        SetCurrentDirectory(site);
        const int result = writer();
        SetCurrentDirectory(start);
        return result;
    }

    // Runs a writer inside the site and moves every file it added or
    // replaced (by name: the names given in `made`) into folder(caseName).
    CString Collect(const CString& caseName, const std::vector<std::string>& made)
    {
        const CString out = folder(caseName + u"/");
        for (const std::string& name : made) {
            const fs::path from = fs::path(site.ToUtf8()) / name;
            const fs::path to = fs::path(out.ToUtf8()) / name;
            fs::create_directories(to.parent_path());
            fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        }
        return out;
    }

    // The files of the site that are new since `before`.
    std::vector<std::string> NewFiles(const std::set<std::string>& before) const
    {
        std::vector<std::string> made;
        for (const std::string& name : Files(site.ToUtf8()))
            if (!before.count(name))
                made.push_back(name);
        return made;
    }

    TestFolder folder;
    std::unique_ptr<CTovrin1Doc> doc;
    CString site;
    MessageBoxRecorder boxes;
};

} // namespace packagetest
