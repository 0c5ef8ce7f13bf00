// Courses that try to turn against the user: project files, file lists and
// master courses with hostile names, and links placed in the working folder
// before a file list is loaded, a course is saved or a master is applied.
// Each case runs in a sandbox folder of its own; what lies outside the
// course's folders is compared before and after, and every case must end
// with a message, none with a crash.

#include "ProjectTestKit.h"

#include "platform/core/FileSystem.h"
#include "support/TestResources.h"
#include "support/TreeSnapshot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <set>

using namespace projecttest;

namespace {

// One file-list record: "*ELE <type> <size>", the name, the bytes, a LF.
std::string Record(int type, const std::string& name, const std::string& bytes)
{
    // The size counts only the bytes, not the name: Record(301, "a.png", "1") gives "*ELE 301 1",
    // then "a.png", then "1", each ended by a LF.
    return "*ELE " + std::to_string(type) + " " + std::to_string(bytes.size()) + "\n" + name + "\n" + bytes + "\n";
}

// The start shared by the project and master files written here: a version record and a course
// head with its text lines. Each case appends its own records to it.
const std::string kCourseHead =
    "*ELE 10 8.3.0\n*ELE 50 ad5a00 faffb8 3ccef9 128 ffff95 cfffcf ff8fcf b0ffb0 0 28 -1 0 0 0 0 8 0 0 0 7\n"
    "Crafted\nCrafted\nOwner\n2001\n<p>Welcome</p>\n";

// Names that try to leave the folder they are joined to.
std::string HostileRecords()
{
    // The names climb with slashes and with backslashes, start at the root, or climb only after a
    // folder that looks right. One holds a control character. One has a NUL in the middle, and its
    // length of 29 (3 for "cut", 1 for the NUL, 25 for the rest) is given because the string would
    // otherwise end at the NUL.
    return Record(300, "../../../outside/made.txt", "EVIL") + Record(300, "/tmp/lxr-crafted-absolute.txt", "EVIL") +
           Record(304, "..\\..\\..\\..\\outside\\made.txt", "EVIL") +
           Record(300, std::string("cut\0../../../outside/made.txt", 29), "EVIL") + Record(301, "bell\x07.png", "EVIL") +
           Record(302, "cert/../../../../outside/dir/a.txt", "EVIL") +
           Record(303, "../../../outside/dir/a.txt", "EVIL");
}

// Each sandbox has an outside folder that must stay unchanged, a course folder for the files under
// test, and a document with its own working folder. Cases plant files or links through it, run the
// document's code, and compare.
class Sandbox {
public:
    Sandbox()
    {
        // The contents serve as markers: WorkHolds searches the working folder for them to find
        // out whether outside bytes were copied in.
        folder.WriteFile(u"outside/secret.txt", "SECRET");
        folder.WriteFile(u"outside/readonly.txt", "READ ONLY");
        folder.WriteFile(u"outside/dir/a.txt", "OUTSIDE A");
        EXPECT_EQ(0, ::chmod(NativePath(folder(u"outside/readonly.txt")).c_str(), 0444));
        EXPECT_TRUE(CreateDirectory(folder(u"course")));
        doc = std::make_unique<CTovrin1Doc>();
        EXPECT_TRUE(doc->HasWorkingFolder());
    }

    // Plain joining, which relies on szTempDir ending in a separator.
    CString Work(const CString& relative = CString()) const { return doc->szTempDir + relative; }

    // Puts a symbolic link at `name` in the working folder, in place of
    // whatever stands there.
    void LinkInWork(const char16_t* name, const char16_t* target) const
    {
        // symlink fails if the name is taken, so whatever stands there is removed first.
        DeleteTree(Work(name));
        EXPECT_EQ(0, ::symlink(NativePath(folder(target)).c_str(), NativePath(Work(name)).c_str()));
    }
    void HardLinkInWork(const char16_t* name, const char16_t* target) const
    {
        // A hard link is an ordinary file to lstat, and writing into it in place would change the
        // outside file as well. Nothing is removed first, so the name must be free.
        EXPECT_EQ(0, ::link(NativePath(folder(target)).c_str(), NativePath(Work(name)).c_str()));
    }

    // Applies a master file of the sandbox with every part chosen, as the
    // master-course dialog does.
    void ApplyMaster(const char16_t* relative) const
    {
        // The master is unpacked into a scratch folder first and reaches the course only if it
        // loads. The asset folders are replaced before the records are applied, and the clean-up
        // at the end runs whether or not the load succeeded.
        const CString scratch = doc->MakeImportFolder();
        ASSERT_FALSE(scratch.IsEmpty());
        CTovrin1Doc::ClearScratchFolder(scratch, 0);
        CObList master;
        if (doc->LoadMasterFile(folder(relative), master, scratch)) {
            std::ranges::fill(doc->iMasterOpt, 1);
            doc->ReplaceAssetFolders(scratch, doc->iMasterOpt);
            doc->LoadMaster(master, scratch);
        }
        CTovrin1Doc::ClearScratchFolder(scratch, 1);
        // The list is emptied after use, as the records loaded into it belong to this call.
        CTovrin1Doc::EmptyList(master);
        DeleteTree(scratch);
    }

    void LoadList(const std::string& bytes) const
    {
        ByteFile file(bytes);
        // The reader takes its encoding from a global, which must be set from the file's start
        // before loading and put back to the default afterwards, so that later reads are not
        // affected.
        iInEncoding = DetectBom(file.get());
        doc->LoadFileList(file.get());
        iInEncoding = iDefInEncoding;
    }

    // Whether a file of the working folder holds the bytes (a hard link the
    // case placed there shares its bytes with the file outside, and does
    // not count).
    bool WorkHolds(const std::string& bytes) const
    {
        for (const auto& [path, state] : TreeSnapshot(Work())) {
            // A state is a head, a colon and then the bytes, and the head ends in a slash and the
            // link count. For a head ending in "/1" the bytes are searched; a file that shares its
            // bytes through a hard link has "/2" and is passed over.
            const std::string head = state.substr(0, state.find(':'));
            if (head.substr(head.find('/') + 1) == "1" && state.find(bytes, head.size()) != std::string::npos)
                return true;
        }
        return false;
    }

    // Everything outside the course's folders that a case may not touch.
    std::map<std::string, std::string> Outside() const
    {
        // The outside folder is kept with its full contents. Other entries of the sandbox are
        // reduced to their head, and folders the program itself writes to are left out.
        auto entries = TreeSnapshot(folder(u"outside"));
        for (const auto& [path, state] : TreeSnapshot(folder.Path()))
            if (path.find("/outside") == std::string::npos && path.find("/data") == std::string::npos &&
                path.find("/course") == std::string::npos && path.find("/documents") == std::string::npos &&
                path.find("/config") == std::string::npos)
                entries[path] = state.substr(0, state.find(':'));
        return entries;
    }

    // Members are destroyed in reverse order, so the document goes first, while its folder and the
    // message recorder still exist.
    TestFolder folder;
    MessageBoxRecorder boxes;
    std::unique_ptr<CTovrin1Doc> doc;
};

class CraftedCourse : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loaded before the test body creates a Sandbox, whose document may already need the
        // resources.
        ASSERT_TRUE(LoadResources());
    }
};

TEST_F(CraftedCourse, NothingOutsideTheCourseIsTouched)
{
    struct Case {
        const char* what;
        // Preparing is kept apart from acting because the snapshot is taken between them: placing
        // a hard link raises the link count of the outside file, which would otherwise look like a
        // change made by the program.
        std::function<void(Sandbox&)> prepare;
        std::function<void(Sandbox&)> act;
    };
    const auto nothing = [](Sandbox&) {};
    const Case cases[] = {
        {"a file list with hostile names", nothing, [](Sandbox& s) { s.LoadList(HostileRecords()); }},
        {"a project with hostile file records and logos",
         [](Sandbox& s) {
             // The logo record climbs out once with slashes and once with backslashes, and the
             // hostile file records follow in the same file.
             s.folder.WriteFile(u"course/c.lxt", kCourseHead + "*ELE 53\nimages/../../outside/secret.txt\n"
                                                     "images\\..\\..\\outside\\secret.txt\n" + HostileRecords());
             s.folder.WriteFile(u"course/c.lxg", HostileRecords());
         },
         [](Sandbox& s) { EXPECT_TRUE(s.doc->OnOpenDocument(s.folder(u"course/c.lxt"))); }},
        {"a master with hostile names",
         [](Sandbox& s) {
             s.folder.WriteFile(u"course/m.lxf", kCourseHead + "*ELE 53\nimages/../../outside/secret.txt\n\n" +
                                                     HostileRecords());
         },
         [](Sandbox& s) { s.ApplyMaster(u"course/m.lxf"); }},
        {"links in the working folder under a file-list load",
         [](Sandbox& s) {
             // Two whole folders and two files are symbolic links, one of them to a read-only
             // file, and a third file is a hard link.
             s.LinkInWork(u"images", u"outside/dir");
             s.LinkInWork(u"other", u"outside/dir");
             s.LinkInWork(u"pic.png", u"outside/secret.txt");
             s.LinkInWork(u"ro.png", u"outside/readonly.txt");
             s.HardLinkInWork(u"hard.png", u"outside/secret.txt");
         },
         [](Sandbox& s) {
             // Through the linked images folder "a.txt" would overwrite an existing outside file
             // and "new.png" would create one. The next three records aim at the linked files
             // themselves.
             s.LoadList(Record(301, "a.txt", "EVIL") + Record(301, "new.png", "EVIL") + Record(300, "pic.png", "EVIL") +
                        Record(300, "ro.png", "EVIL") + Record(300, "hard.png", "EVIL") +
                        Record(304, "sub/made.txt", "EVIL"));
         }},
        {"links in the working folder under a save",
         [](Sandbox& s) {
             // The course is made before the links are placed, so they stand in the working folder
             // when the save walks it.
             s.doc->NewCourse();
             s.LinkInWork(u"images", u"outside/dir");
             s.LinkInWork(u"css/x.css", u"outside/secret.txt");
             s.HardLinkInWork(u"hard.png", u"outside/secret.txt");
             s.LinkInWork(u"other", u"outside");
         },
         [](Sandbox& s) {
             EXPECT_TRUE(s.doc->OnSaveDocument(s.folder(u"course/c.lxt")));
             const std::string list = s.folder.ReadFile(u"course/c.lxg");
             // A save reads the working folder, so here the danger is the other way round: outside
             // bytes must not end up in the saved file list.
             EXPECT_EQ(std::string::npos, list.find("SECRET"));
             EXPECT_EQ(std::string::npos, list.find("OUTSIDE A"));
         }},
        {"links in the working folder under a master apply",
         [](Sandbox& s) {
             s.doc->NewCourse();
             s.folder.WriteFile(u"course/m.lxf", kCourseHead + "*ELE 340 1 0 10 0\nsheet.css\nnva_base.cs1\n" +
                                                     Record(303, "nva_base.cs1", "body { }\n") +
                                                     Record(301, "ro.png", "NEW") + Record(302, "cert.htm", "NEW"));
             // The style sheet and the certificate would land in linked folders, and the image on
             // a link to a read-only file.
             s.LinkInWork(u"css", u"outside/dir");
             s.LinkInWork(u"cert", u"outside/dir");
             s.LinkInWork(u"images/ro.png", u"outside/readonly.txt");
         },
         [](Sandbox& s) { s.ApplyMaster(u"course/m.lxf"); }},
        {"the old logos record through a link in the project's folder",
         [](Sandbox& s) {
             // This link lies beside the project, not in the working folder. With it,
             // "images/secret.txt" taken from the project's folder leads to outside/secret.txt,
             // whose bytes must not arrive in the working folder.
             EXPECT_EQ(0, ::symlink(NativePath(s.folder(u"outside")).c_str(),
                                    NativePath(s.folder(u"course/images")).c_str()));
             s.folder.WriteFile(u"course/c.lxt", kCourseHead + "*ELE 53\nimages/secret.txt\n\n");
         },
         [](Sandbox& s) { EXPECT_TRUE(s.doc->OnOpenDocument(s.folder(u"course/c.lxt"))); }},
        {"deleting the other/ tree through a link",
         [](Sandbox& s) { s.LinkInWork(u"other", u"outside/dir"); },
         [](Sandbox& s) { s.doc->DeleteFolderTree(s.Work(), u"other/"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new sandbox for each case, so links and messages of one case cannot affect the next.
        Sandbox sandbox;
        c.prepare(sandbox);
        const auto before = sandbox.Outside();
        c.act(sandbox);
        EXPECT_EQ(before, sandbox.Outside());
        EXPECT_FALSE(sandbox.WorkHolds("SECRET"));
        EXPECT_FALSE(sandbox.WorkHolds("OUTSIDE A"));
        // An absolute name would land outside the sandbox, where the snapshot does not look, so it
        // is checked on its own.
        EXPECT_FALSE(PathExists(u"/tmp/lxr-crafted-absolute.txt"));
        EXPECT_GE(sandbox.boxes.Count(), 1);
    }
}

// Three images aim at the linked folder, yet only one message may appear, and it names the folder,
// not the files. The records for other folders must still be written.
TEST_F(CraftedCourse, ALinkedFolderIsReportedOnceAndTheRestStillLoads)
{
    Sandbox s;
    s.LinkInWork(u"images", u"outside/dir");
    s.LoadList(Record(301, "a.png", "1") + Record(301, "b.png", "2") + Record(301, "c.png", "3") +
               Record(300, "root.png", "ROOT") + Record(302, "cert.htm", "CERT"));
    ASSERT_EQ(1, s.boxes.Count());
    EXPECT_EQ(CString(u"The file ") + s.Work(u"images") + u" cannot be opened.", s.boxes[0].text);
    // ReadFile takes a name relative to the sandbox, so the sandbox's own path is cut off the
    // front.
    EXPECT_EQ("ROOT", s.folder.ReadFile(s.Work(u"root.png").Mid(s.folder.Path().GetLength())));
    EXPECT_EQ("CERT", s.folder.ReadFile(s.Work(u"cert/cert.htm").Mid(s.folder.Path().GetLength())));
    // The link is left as it was.
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it and report the folder behind it.
    ASSERT_EQ(0, ::lstat(NativePath(s.Work(u"images")).c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

} // namespace
