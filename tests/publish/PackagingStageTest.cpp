// The end of a run: which writer the packaging stage calls, a writer that
// cannot write its files, and the site archive (its listing, a fresh archive
// every run, a safe name, the zip program's failures).

#include "PackageKit.h"
#include "support/FileBytes.h"

#include "generator/SiteArchive.h"
#include "model/elements/cClassHead.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Process.h"
#include "platform/core/ZipDirectory.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace packagetest {
namespace {

// Where the zip program's command line names the archive it makes.
constexpr std::size_t kArchiveArgument = 6;

class PackagingStageTest : public SampleSite {
protected:
    void SetUp() override
    {
        SampleSite::SetUp();
        // The archive stage runs inside a run, which has its private folder.
        doc->gen.szScratch = folder(u"run/");
        CreateDirectory(doc->gen.szScratch);
    }

    // Every package file below the site, relative.
    std::set<std::string> PackageFiles() const
    {
        std::set<std::string> found;
        for (const std::string& name : Files(site.ToUtf8()))
            if (name == "imsmanifest.xml" || name.rfind("lms/lift101.", 0) == 0 || name.ends_with("csf.xml"))
                found.insert(name);
        return found;
    }

    void ClearPackage()
    {
        for (const std::string& name : PackageFiles())
            fs::remove(fs::path(site.ToUtf8()) / name);
    }

    // Records launches; only a zip launch is run, as it was asked.
    ProcessLaunchHook Recording(std::vector<ProcessLaunch>& launches)
    {
        return SetProcessLaunchHook([&launches](const ProcessLaunch& launch, int* exitCode) {
            launches.push_back(launch);
            if (exitCode)
                *exitCode = 0;
            if (launch.arguments.size() <= kArchiveArgument || launch.arguments[1] != u"-r")
                return TRUE;
            ProcessLaunchHook self = SetProcessLaunchHook({});
            const BOOL started = StartProcess(launch, exitCode);
            SetProcessLaunchHook(std::move(self));
            return started;
        });
    }

    std::string Listing(const std::string& archive)
    {
        return packagetest::Run(Python() + " " + Quoted(kChecker) + " zip " + Quoted(archive)).output;
    }
};

TEST_F(PackagingStageTest, WriterChosenByReportingAndManifestKind)
{
    doc->szCourseName = u"lift101";
    doc->p_lmsInfo->szLmsDesc = u"Lift LMS";
    // The warnings of a package that reports nothing: its pages make no
    // LMS call (silent), or they speak to another kind of system than the
    // manifest declares (apart, naming the manifest's kind and the profile,
    // with the reason that holds for the pair).
    enum Warning { kNone, kSilent, kApart };
    // Why the system records nothing: the one reason of each kind of pair.
    const char16_t* const kOtherVersion = u"find no interface of the manifest's kind and report nothing";
    const char16_t* const kNoRunTime = u"it declares no unit that reports, so a system that imports the package gives "
                                       u"the pages no run-time interface";
    const char16_t* const kNeverCalled = u"waits for a unit that reports through the SCORM run-time interface, and "
                                         u"the pages, made for the profile's kind of system, never report through it";
    const std::set<std::string> aicc1 = {"lms/lift101.au", "lms/lift101.crs", "lms/lift101.cst", "lms/lift101.des"};
    std::set<std::string> aicc1Manifest = aicc1;
    aicc1Manifest.insert("imsmanifest.xml");
    const struct {
        int reportMode;
        int structureKind;
        int manifest;
        int manifestKind;
        std::set<std::string> files;
        Warning warning;
        const char16_t* manifestName;
        const char16_t* reason = nullptr;
    } cases[] = {
        {1, 1, 0, 0, aicc1, kNone, nullptr},
        {4, 2, 0, 0, {"lms/csf.xml"}, kNone, nullptr},
        {2, 5, 1, 2, {"imsmanifest.xml"}, kNone, nullptr},
        {3, 1, 1, 4, {"imsmanifest.xml"}, kSilent, nullptr},
        {0, 1, 1, 3, {"imsmanifest.xml"}, kSilent, nullptr},
        {0, 1, 1, 1, {"imsmanifest.xml"}, kNone, nullptr},
        {0, 1, 1, 9, {}, kNone, nullptr},
        {1, 3, 0, 1, {"lms/lift101.au", "lms/lift101.cmp", "lms/lift101.crs", "lms/lift101.cst",
                      "lms/lift101.des", "lms/lift101.ort", "lms/lift101.pre"}, kNone, nullptr},
        // The profile's kind against the manifest's: SCORM 2004 pages in a
        // SCORM 1.2 package and the other way round, SCORM pages in an IMS
        // package, AICC pages and an IMS profile's in a SCORM package; an
        // AICC course may still carry an IMS manifest, which declares no
        // run-time.
        {1, 6, 1, 2, {"imsmanifest.xml"}, kApart, u"SCORM 1.2", kOtherVersion},
        {1, 6, 1, 4, {"imsmanifest.xml"}, kNone, nullptr},
        {1, 2, 1, 4, {"lms/csf.xml", "imsmanifest.xml"}, kApart, u"SCORM 2004", kOtherVersion},
        {1, 2, 1, 3, {"lms/csf.xml", "imsmanifest.xml"}, kNone, nullptr},
        {1, 2, 1, 1, {"lms/csf.xml", "imsmanifest.xml"}, kApart, u"IMS Content Packaging 1.1", kNoRunTime},
        {1, 6, 1, 1, {"imsmanifest.xml"}, kApart, u"IMS Content Packaging 1.1", kNoRunTime},
        {1, 4, 1, 2, {"imsmanifest.xml"}, kApart, u"SCORM 1.2", kNeverCalled},
        {1, 1, 1, 2, aicc1Manifest, kApart, u"SCORM 1.2", kNeverCalled},
        {1, 1, 1, 1, aicc1Manifest, kNone, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reportMode * 100 + c.structureKind * 10 + c.manifestKind);
        ClearPackage();
        boxes.Clear();
        doc->gen.iReportMode = c.reportMode;
        doc->lmsProf.iLmsKind = c.structureKind;
        doc->iManifest = c.manifest;
        doc->iManifestKind = c.manifestKind;
        EXPECT_EQ(0, InSite([&] { return doc->GenLmsPackage(); }));
        EXPECT_EQ(c.files, PackageFiles());
        ASSERT_EQ(c.warning == kNone ? 0 : 1, boxes.Count());
        if (c.warning == kSilent)
            EXPECT_NE(-1, boxes[0].text.Find(u"will not report progress")) << boxes[0].text.ToUtf8();
        if (c.warning == kApart) {
            const CString named = u"manifest (" + CString(c.manifestName) +
                                  u") does not match the course's learning-management profile (Lift LMS)";
            EXPECT_NE(-1, boxes[0].text.Find(named)) << boxes[0].text.ToUtf8();
            for (const char16_t* reason : {kOtherVersion, kNoRunTime, kNeverCalled})
                EXPECT_EQ(reason == c.reason, boxes[0].text.Find(reason) >= 0) << boxes[0].text.ToUtf8();
        }
    }
    // Without the course's LMS record even a reporting mode reports nothing.
    doc->p_lmsInfo = nullptr;
    doc->gen.iReportMode = 1;
    doc->iManifest = 1;
    doc->iManifestKind = 2;
    boxes.Clear();
    EXPECT_EQ(0, InSite([&] { return doc->GenLmsPackage(); }));
    EXPECT_EQ(1, boxes.Count());
}

// A course title that names a file the package writes itself, in any
// letter case: the course's records take another name, and the structure
// and the manifest stay what they are, each named by the structure as it is.
TEST_F(PackagingStageTest, ACourseTitleNeverNamesAFileOfThePackagesOwn)
{
    doc->szCourseName = u"lift101";
    doc->gen.iReportMode = 4;
    doc->lmsProf.iLmsKind = 2;
    doc->iManifest = 1;
    // The course as one unit, whose record lies at the site's top.
    doc->gen.iChapUnits = 0;
    const struct {
        const char16_t* title;
        const char* record;  // the course's records, lms/<record> and <record>
    } cases[] = {
        {u"imsmanifest", "imsmanifest_course.xml"}, {u"IMSManifest", "IMSManifest_course.xml"},
        {u"csf", "csf_course.xml"},                 {u"CSF", "CSF_course.xml"},
        {u"imsmanifest course", "imsmanifest_course.xml"},
    };
    // The text of a file, in whichever of its encodings it is written.
    const auto text = [this](const CString& relative) {
        std::string bytes = ReadBytes(site + u"/" + relative);
        std::erase(bytes, '\0');
        return bytes;
    };
    for (const int kind : {1, 2, 3, 4}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(CString(c.title).ToUtf8() + " " + std::to_string(kind));
            ClearPackage();
            for (const std::string& record : {std::string(c.record), "lms/" + std::string(c.record)})
                fs::remove(fs::path(site.ToUtf8()) / record);
            boxes.Clear();
            doc->iManifestKind = kind;
            doc->szCourseTitle = c.title;
            EXPECT_EQ(0, InSite([&] { return doc->GenLmsPackage(); }));
            // A manifest kind the profile does not report to is warned of;
            // nothing else is said.
            for (const auto& box : boxes.Boxes())
                EXPECT_NE(-1, box.text.Find(u"does not match the course's learning-management profile")) << box.text.ToUtf8();
            const std::string structure = text(u"lms/csf.xml");
            EXPECT_NE(std::string::npos, structure.find("<content>")) << structure.substr(0, 200);
            EXPECT_NE(std::string::npos, structure.find(std::string("../") + c.record)) << c.record;
            EXPECT_EQ(std::string::npos, structure.find("../imsmanifest.xml"));
            EXPECT_NE(std::string::npos, text(u"imsmanifest.xml").find("<manifest"));
            EXPECT_NE(std::string::npos, text(u"lms/" + CString::FromUtf8(c.record)).find("<record"));
            EXPECT_NE(std::string::npos, text(CString::FromUtf8(c.record)).find("<record"));
        }
    }
}

TEST_F(PackagingStageTest, FailedWriteLeavesNoFile)
{
    doc->szCourseName = u"lift101";
    // Every file may hold 100 bytes: each writer's first file fails.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100;
    const std::vector<std::pair<const char*, int (CTovrin1Doc::*)()>> writers = {
        {"ims", &CTovrin1Doc::GenManifestIms},         {"scorm12", &CTovrin1Doc::GenManifestScorm12},
        {"scorm12x", &CTovrin1Doc::GenManifestScorm12Oracle}, {"scorm2004", &CTovrin1Doc::GenManifestScorm2004},
        {"csf", &CTovrin1Doc::GenCsf},                 {"aicc", &CTovrin1Doc::GenAicc},
    };
    doc->lmsProf.iLmsKind = 3;
    const std::set<std::string> before = Files(site.ToUtf8());
    for (const auto& [name, writer] : writers) {
        SCOPED_TRACE(name);
        boxes.Clear();
        setrlimit(RLIMIT_FSIZE, &small);
        const int result = InSite([&, w = writer] { return ((*doc).*w)(); });
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(-1, result);
        ASSERT_EQ(1, boxes.Count());
        EXPECT_NE(-1, boxes[0].text.Find(u"cannot be opened")) << boxes[0].text.ToUtf8();
        EXPECT_EQ(before, Files(site.ToUtf8()));
    }
    // The stage reports the failed writer and the run does not count as done.
    doc->gen.iFailed = 0;
    doc->iManifest = 1;
    doc->iManifestKind = 2;
    setrlimit(RLIMIT_FSIZE, &small);
    const int stage = InSite([&] { return doc->GenLmsPackage(); });
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(-1, stage);
    EXPECT_EQ(1, doc->gen.iFailed);
}

TEST_F(PackagingStageTest, ArchiveHoldsTheSiteAndIsMadeAnew)
{
    doc->CourseHead()->szTitle = u"Safe Lifting";
    doc->iZip = 1;
    folder.WriteFile(u"site/scrmfrm.htm", "frame");
    folder.WriteFile(u"site/stray.txt", "left over");
    folder.WriteFile(u"site/graphics/caf\u00e9 \u00fc.png", "picture");
    EXPECT_EQ(0, InSite([&] { return doc->GenZip(); }));
    const std::string archive = (fs::path(site.ToUtf8()) / "safe_lifting.zip").string();
    ASSERT_TRUE(fs::exists(archive));

    std::set<std::string> expected;
    for (const std::string& name : Files(site.ToUtf8()))
        if (name != "scrmfrm.htm" && name != "safe_lifting.zip")
            expected.insert(name);
    std::string listing = Listing(archive);
    EXPECT_EQ(std::string::npos, listing.find("PROBLEM")) << listing;
    std::set<std::string> listed;
    for (std::size_t start = 0, end; start < listing.size(); start = end + 1) {
        end = listing.find('\n', start);
        if (end == std::string::npos)
            end = listing.size();
        if (end > start)
            listed.insert(listing.substr(start, end - start));
    }
    EXPECT_EQ(expected, listed);
    EXPECT_EQ(1u, listed.count("graphics/caf\xC3\xA9 \xC3\xBC.png"));

    // A second run after the stray file went: it is not in the new archive.
    fs::remove(fs::path(site.ToUtf8()) / "stray.txt");
    EXPECT_EQ(0, InSite([&] { return doc->GenZip(); }));
    listing = Listing(archive);
    EXPECT_EQ(std::string::npos, listing.find("stray.txt"));
    EXPECT_FALSE(fs::exists(fs::path(site.ToUtf8()) / "~safe_lifting.zip"));
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(PackagingStageTest, ArchiveNameIsSafe)
{
    doc->CourseHead()->szTitle = u"My Course/../$(touch pwned) \"x\"";
    std::vector<ProcessLaunch> launches;
    const ProcessLaunchHook previous = Recording(launches);
    EXPECT_EQ(0, InSite([&] { return doc->GenZip(); }));
    SetProcessLaunchHook(previous);
    ASSERT_EQ(1u, launches.size());
    const std::vector<CString>& args = launches[0].arguments;
    EXPECT_EQ(CString(u"zip"), args[0]);
    // In a folder made for it in the run's private folder, which also takes
    // zip's own temporary files.
    const CString& made = args[kArchiveArgument];
    EXPECT_EQ(args[kArchiveArgument - 1] + u"my_course______touch_pwned___x_.zip", made);
    EXPECT_EQ(doc->gen.szScratch, made.Left(doc->gen.szScratch.GetLength()));
    EXPECT_NE(doc->gen.szScratch, args[kArchiveArgument - 1]);
    EXPECT_TRUE(fs::exists(fs::path(site.ToUtf8()) / "my_course______touch_pwned___x_.zip"));
    EXPECT_FALSE(fs::exists(fs::path(folder.Path().ToUtf8()) / "pwned"));
}

TEST_F(PackagingStageTest, ZipProgramFailuresAreReported)
{
    // The program folder's own zip program, exiting with status 12.
    const CString prog = folder(u"prog/");
    folder.WriteFile(u"prog/zip/zip", "#!/bin/sh\nexit 12\n");
    fs::permissions(fs::path(prog.ToUtf8()) / "zip" / "zip", fs::perms::owner_all);
    doc->szProgDir = prog;
    doc->CourseHead()->szTitle = u"Lift";
    folder.WriteFile(u"site/lift.zip", "the archive of an earlier run");
    EXPECT_EQ(-1, InSite([&] { return doc->GenZip(); }));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"status 12")) << boxes[0].text.ToUtf8();
    EXPECT_EQ("the archive of an earlier run", folder.ReadFile(u"site/lift.zip"));

    // A zip program that cannot be started.
    boxes.Clear();
    const ProcessLaunchHook previous = SetProcessLaunchHook([](const ProcessLaunch&, int*) { return FALSE; });
    EXPECT_EQ(-1, InSite([&] { return doc->GenZip(); }));
    SetProcessLaunchHook(previous);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"could not be started")) << boxes[0].text.ToUtf8();
}

// While the author edits the manifest, another program moves the output
// folder away and puts a link to another folder in its place. zip starts in
// the folder the run holds, not in what its name now names: the archive
// holds the site and is placed where the site now is; the other folder
// stays as it was.
TEST_F(PackagingStageTest, TheArchiveIsOfTheFolderHeldWhenItsNameNamesAnother)
{
    doc->iZip = 1;
    doc->iOpenManifest = 1;
    doc->iManifest = 0;
    folder.WriteFile(u"other/other.htm", "another folder's page");
    const std::string moved = NativePath(folder(u"moved"));
    const std::string named = NativePath(site.Left(site.GetLength() - 1));
    const MessageBoxHandler recorder = SetMessageBoxHandler([&](const CString& text, UINT, UINT) {
        if (text == gentest::Res(16822)) {
            fs::rename(named, moved);
            fs::create_directory_symlink(NativePath(folder(u"other")), named);
        }
        return IDOK;
    });

    const GenOutcome outcome = RunGeneration(*doc, site, GenMode::Site);

    SetMessageBoxHandler(recorder);
    ASSERT_TRUE(fs::is_symlink(named)) << "the folder was switched";
    EXPECT_EQ(1, outcome.result);
    EXPECT_EQ((std::set<std::string>{"other.htm"}), Files(NativePath(folder(u"other"))));
    const std::string archive = moved + "/" + SiteArchiveName(doc->CourseHead()).ToUtf8();
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(archive.c_str(), "rb"), &std::fclose);
    ASSERT_TRUE(file) << archive;
    const std::optional<std::vector<ZipEntry>> entries = ReadZipDirectory(file.get());
    ASSERT_TRUE(entries);
    std::set<std::string> packed;
    for (const ZipEntry& entry : *entries)
        if (!entry.folder)
            packed.insert(entry.name);
    std::set<std::string> expected = Files(moved);
    expected.erase(SiteArchiveName(doc->CourseHead()).ToUtf8());
    EXPECT_EQ(expected, packed);
}

TEST_F(PackagingStageTest, OpenManifestAsksBeforeTheArchive)
{
    std::vector<ProcessLaunch> launches;
    const ProcessLaunchHook previous = Recording(launches);
    doc->iOpenManifest = 1;
    for (int manifest : {1, 0}) {
        launches.clear();
        boxes.Clear();
        doc->iManifest = manifest;
        InSite([&] { return doc->GenZip(); });
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ(gentest::Res(16822), boxes[0].text);
        // With a manifest the editor opens it first; the archive comes last.
        ASSERT_EQ(manifest ? 2u : 1u, launches.size());
        if (manifest) {
            EXPECT_NE(-1, launches[0].arguments.back().Find(u"imsmanifest.xml"));
        }
        EXPECT_EQ(CString(u"zip"), launches.back().arguments[0]);
    }
    SetProcessLaunchHook(previous);
}

} // namespace
} // namespace packagetest
