// Generate, the printable version and Preview as the window runs them: the
// document's commands with the generation launcher the program registers,
// only the dialogs answered by doubles. Each command is the guarded run: a
// link that another program left in the output folder is refused and named
// with nothing outside changed, a full disk stops the run with one message,
// and the process is back in the folder it started in.

#include "LxrTestPaths.h"
#include "support/SampleCoursePath.h"
#include "UiTestSupport.h"

#include "support/FileSizeLimit.h"
#include "support/LaunchRecorder.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TreeSnapshot.h"

#include "document/CTovrin1Doc.h"
#include "document/DocLaunchers.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "model/elements/cLastGen.h"
#include "platform/core/FileSystem.h"
#include "ui/UiLaunchers.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

const CString kProgDir = CString::FromUtf8(std::string(LXR_FIXTURES_DIR) + "/progdir/");
// A disk filled by the file-size limit is told as that limit.
constexpr UINT IDS_FILE_SIZE_LIMIT = 27001;

enum class Command { Generate, Printable, Preview };

struct CommandCase {
    const char* name;
    Command command;
    const char16_t* page;  // the page the command writes at the folder's top
};

const CommandCase kCommands[] = {
    {"Generate", Command::Generate, u"index.htm"},
    {"the printable version", Command::Printable, u"print.htm"},
    {"Preview", Command::Preview, u"prvw.htm"},
};

class GenerateLauncherTest : public ResourceModuleTest {
protected:
    // The sample course, with the registry as the program fills it and the
    // dialogs that ask for the folder, the printable settings and the view
    // answered: the folder is `site`, nothing is viewed.
    void Open()
    {
        registry.reset();
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        // A copy, since a course never generated gets a folder beside its
        // project.
        const CString sample = CString::FromUtf8(kSample);
        ASSERT_TRUE(CopyFile(sample, folder(u"SafeLifting.lxt"), FALSE));
        ASSERT_TRUE(CopyFile(sample.Left(sample.GetLength() - 1) + u"g", folder(u"SafeLifting.lxg"), FALSE));
        ASSERT_TRUE(doc->OnOpenDocument(folder(u"SafeLifting.lxt")));
        doc->szProgDir = kProgDir;
        DocLaunchers launchers;
        RegisterUiLaunchers(launchers);
        launchers.outputFolder = [this](CTovrin1Doc&, OutputFolderRequest& request) {
            request.path = site;
            request.iZip = zip ? 1 : 0;
            return true;
        };
        launchers.printable = [](CTovrin1Doc&) { return true; };
        launchers.viewNow = [this](CTovrin1Doc&, int, const CString&) {
            ++viewNowAsked;
            return 0;
        };
        registry = std::make_unique<DocLaunchersScope>(std::move(launchers));
    }

    void Run(Command command)
    {
        switch (command) {
        case Command::Generate:
            doc->OnGenerate();
            break;
        case Command::Printable:
            doc->OnPrintVersion();
            break;
        case Command::Preview: {
            // The first chapter's title page, from the folder this session
            // generated into.
            doc->FindOrMakeLastGen();
            doc->p_lastGen->szFolder = site;
            doc->szSessionOutFolder = site;
            for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
                const POSITION at = pos;
                if (static_cast<cElem*>(doc->lstElem.GetNext(pos))->iType == CHAPHEAD) {
                    doc->posPreview = at;
                    break;
                }
            }
            doc->iGenChap = 1;
            doc->iPreview = 1;
            doc->Preview();
            break;
        }
        }
    }

    bool Shown(const CString& text) const
    {
        for (const MessageBoxRecorder::Box& box : boxes.Boxes())
            if (box.text.Find(text) >= 0)
                return true;
        return false;
    }

    TestFolder folder;
    CString site = folder(u"site/");
    // Whether the output-folder dialog is answered with the zip archive.
    bool zip = false;
    int viewNowAsked = 0;
    MessageBoxRecorder boxes;
    LaunchRecorder browser;
    std::unique_ptr<CTovrin1Doc> doc;
    std::unique_ptr<DocLaunchersScope> registry;
};

TEST_F(GenerateLauncherTest, ALinkInTheOutputFolderIsRefusedAndNamed)
{
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        DeleteTree(site);
        DeleteTree(folder(u"outside"));
        folder.WriteFile(u"outside/page.htm", "someone else's page");
        folder.WriteFile(u"site/old.txt", "left in the output folder");
        const CString link = site + c.page;
        ASSERT_EQ(0, ::symlink(NativePath(folder(u"outside/page.htm")).c_str(), NativePath(link).c_str()));
        const auto before = TreeSnapshot(folder(u"outside"));
        Open();
        boxes.Clear();
        const CString start = GetCurrentDirectory();

        Run(c.command);

        EXPECT_EQ(before, TreeSnapshot(folder(u"outside")));
        EXPECT_TRUE(Shown(link)) << link.ToUtf8() << " " << (boxes.Count() ? boxes[0].text.ToUtf8() : "");
        EXPECT_EQ(start, GetCurrentDirectory());
        EXPECT_TRUE(browser.launches.empty());
    }
}

// What a folder holds, links not followed, without the bytes.
std::vector<std::string> EntriesOf(const CString& root)
{
    std::vector<std::string> names;
    for (const auto& [name, state] : TreeSnapshot(root))
        names.push_back(name + " " + state.substr(0, state.find(':')));
    return names;
}

// What a folder holds with the bytes of its files, without the link counts
// that a second name changes.
std::vector<std::string> BytesOf(const CString& root)
{
    std::vector<std::string> files;
    for (const auto& [name, state] : TreeSnapshot(root))
        files.push_back(name + " " + state.substr(0, state.find('/')) + state.substr(state.find(':')));
    return files;
}

TEST_F(GenerateLauncherTest, GenerateLooksForLinksBeforeItWritesAndSaysSoOnce)
{
    struct Case {
        const char16_t* link;    // in the output folder
        const char16_t* target;  // below outside/
    };
    const Case cases[] = {
        {u"graphics", u"pictures"},
        {u"index.htm", u"page.htm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.link).ToUtf8());
        DeleteTree(site);
        DeleteTree(folder(u"outside"));
        folder.WriteFile(u"outside/page.htm", "someone else's page");
        folder.WriteFile(u"outside/pictures/keep.png", "someone else's picture");
        folder.WriteFile(u"site/old.txt", "left in the output folder");
        const CString link = site + c.link;
        ASSERT_EQ(0, ::symlink(NativePath(folder(u"outside/") + c.target).c_str(), NativePath(link).c_str()));
        const auto outside = TreeSnapshot(folder(u"outside"));
        const auto entries = EntriesOf(site);
        Open();
        // A file of the course's other/ folder, which Generate copies into
        // graphics/.
        ASSERT_EQ(0, doc->szTempDir.Find(folder.Path()));
        folder.WriteFile(doc->szTempDir.Mid(folder.Path().GetLength()) + u"other/keep.png", "the course's picture");
        boxes.Clear();

        Run(Command::Generate);

        EXPECT_EQ(outside, TreeSnapshot(folder(u"outside")));
        EXPECT_EQ(entries, EntriesOf(site)) << "nothing is written into the folder";
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ(0, boxes[0].text.Find(link + u" is a symbolic link")) << boxes[0].text.ToUtf8();
        EXPECT_TRUE(browser.launches.empty());
    }
}

TEST_F(GenerateLauncherTest, GenerateReplacesAPageWithASecondNameAndTheOtherNameKeepsItsBytes)
{
    CreateDirectory(site);
    Open();
    Run(Command::Generate);
    ASSERT_EQ(0, boxes.Count()) << boxes[0].text.ToUtf8();
    const std::string page = folder.ReadFile(u"site/index.htm");
    folder.WriteFile(u"site/index.htm", page + "<!-- an earlier run -->");
    // The backup a person makes with `cp -al site site.bak`.
    const std::filesystem::path backup = NativePath(folder(u"site.bak"));
    std::filesystem::copy(NativePath(site), backup,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links);
    const auto kept = BytesOf(folder(u"site.bak"));
    Open();
    boxes.Clear();
    browser.launches.clear();

    Run(Command::Generate);

    EXPECT_EQ(0, boxes.Count()) << (boxes.Count() ? boxes[0].text.ToUtf8() : "");
    EXPECT_EQ(page, folder.ReadFile(u"site/index.htm"));
    EXPECT_EQ(page + "<!-- an earlier run -->", folder.ReadFile(u"site.bak/index.htm"));
    EXPECT_EQ(kept, BytesOf(folder(u"site.bak")));
}

TEST_F(GenerateLauncherTest, AFullDiskStopsTheRunWithOneMessage)
{
    CString fullDisk = LoadResString(IDS_FILE_SIZE_LIMIT);
    fullDisk = fullDisk.Mid(fullDisk.Find(u'%') + 2);
    ASSERT_FALSE(fullDisk.IsEmpty());
    struct DiskCase {
        CommandCase command;
        rlim_t limit;
    };
    std::vector<DiskCase> cases;
    // Every page of the course is larger than this.
    for (const CommandCase& c : kCommands)
        cases.push_back({c, 256});
    // The pages fit; the printable document, assembled in the temporary
    // folder on the same disk, does not.
    DeleteTree(site);
    CreateDirectory(site);
    Open();
    Run(Command::Printable);
    const std::int64_t printable = GetFileLength(site + u"print.htm");
    ASSERT_GT(printable, 256);
    browser.launches.clear();
    cases.push_back({{"the printable version, too large", Command::Printable, u"print.htm"},
                     static_cast<rlim_t>(printable - 1)});
    for (const auto& [c, limit] : cases) {
        SCOPED_TRACE(c.name);
        DeleteTree(site);
        CreateDirectory(site);
        Open();
        boxes.Clear();
        const CString start = GetCurrentDirectory();
        {
            const FileSizeLimit disk(limit);
            Run(c.command);
        }

        std::string shown;
        for (const MessageBoxRecorder::Box& box : boxes.Boxes())
            shown += box.text.ToUtf8() + "\n";
        ASSERT_EQ(1, boxes.Count()) << shown;
        EXPECT_NE(-1, boxes[0].text.Find(fullDisk)) << boxes[0].text.ToUtf8();
        EXPECT_EQ(start, GetCurrentDirectory());
        EXPECT_TRUE(browser.launches.empty());
    }
}

TEST_F(GenerateLauncherTest, GenerateSaysWhenTheArchiveFailedAndOffersNoView)
{
    CreateDirectory(site);
    folder.WriteFile(u"site/safe_lifting_at_work.zip", "the archive of an earlier run");
    zip = true;
    Open();
    boxes.Clear();
    // The zip program ends as zip does for a file it could not read; any
    // other program started is recorded.
    std::vector<std::vector<CString>> others;
    const ProcessLaunchHook recorder = SetProcessLaunchHook([&others](const ProcessLaunch& launch, int* exitCode) {
        if (launch.arguments[0] == u"zip" || launch.arguments[0].Right(8) == u"/zip/zip") {
            *exitCode = 18;
            return TRUE;
        }
        others.push_back(launch.arguments);
        return TRUE;
    });

    Run(Command::Generate);

    SetProcessLaunchHook(recorder);
    std::string shown;
    for (const MessageBoxRecorder::Box& box : boxes.Boxes())
        shown += box.text.ToUtf8() + "\n";
    ASSERT_EQ(1, boxes.Count()) << shown;
    EXPECT_NE(-1, boxes[0].text.Find(u"status 18")) << shown;
    EXPECT_NE(-1, boxes[0].text.Find(u"safe_lifting_at_work.zip in the output folder is the archive of an earlier run"))
        << shown;
    EXPECT_EQ("the archive of an earlier run", folder.ReadFile(u"site/safe_lifting_at_work.zip"));
    EXPECT_EQ(0, viewNowAsked);
    EXPECT_TRUE(others.empty());
}

} // namespace
