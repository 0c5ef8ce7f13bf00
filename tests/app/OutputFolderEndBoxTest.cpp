// F9 with "Make a zip archive" ticked into an output folder that holds
// what an author's may: the run's end says what became of the archive,
// in the boxes a person reads, as lxr_generate says it in lines.

#include "SampleWindowSite.h"
#include "generator/SiteArchive.h"
#include "ui/ControlCaption.h"
#include "support/FileBytes.h"
#include "support/ObeyPermissions.h"
#include "support/SocketFile.h"
#include "support/TreeSnapshot.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class OutputFolderEndBox : public SampleWindowSite {
protected:
    // F9 into `site` with the archive ticked, for a run that fails: the
    // texts of the `count` boxes it raises, each closed by Enter.
    std::vector<std::string> FailingRunInto(const CString& site, int count)
    {
        UserInput::ClickMiddle(&Outline()->tree);
        ModalScript script;
        script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL).Check(IDC_OUT_ZIP, 1).Folder(site).Return(IDOK);
        for (int i = 0; i < count; ++i)
            script.Expect(IDD_MSGBOX).Key(VK_RETURN);
        UserInput::Key(VK_F9);
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        std::vector<std::string> texts;
        for (const ModalScript::Record& run : script.Runs())
            if (run.kind != ModalKind::FileDialog)
                texts.push_back(run.text.ToUtf8());
        return texts;
    }
};

// How often `part` occurs in the boxes' texts together.
int Count(const std::vector<std::string>& texts, const std::string& part)
{
    int count = 0;
    for (const std::string& text : texts)
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
    return count;
}

TEST_F(OutputFolderEndBox, WhatTheFolderHoldsAgainstTheRunsEnd)
{
    CTovrin1Doc& doc = OpenSample();
    const std::string archive = SiteArchiveName(doc.CourseHead()).ToUtf8();
    const std::string earlier = "archive of an earlier run";
    const std::string kEarlierBytes = "an earlier run's archive";
    const struct {
        const char* what;
        std::function<void(const std::string& site)> put;
        int boxes;
        std::vector<std::string> told;  // each once among the boxes
    } rows[] = {
        {"a socket", [](const std::string& site) { MakeSocketFile(site + "/sock"); }, 1,
         {"The zip program could not read sock in the output folder", earlier}},
        {"a folder at the archive's name",
         [&archive](const std::string& site) {
             fs::remove(site + "/" + archive);
             fs::create_directory(site + "/" + archive);
         },
         1, {"is a folder, not an archive"}},
        {"a folder at the exit page's name",
         [](const std::string& site) { fs::create_directory(site + "/exit.htm"); }, 2, {"exit.htm", earlier}},
        {"a folder at the side bar's name",
         [](const std::string& site) { fs::create_directory(site + "/sidebar.htm"); }, 2, {"sidebar.htm", earlier}},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const CString site = folder(u"site") + CString::FromUtf8(std::to_string(++n));
        const std::string native = NativePath(site);
        fs::create_directories(native);
        std::ofstream(native + "/" + archive) << kEarlierBytes;
        row.put(native);

        const std::vector<std::string> texts = FailingRunInto(site, row.boxes);

        for (const std::string& told : row.told)
            EXPECT_EQ(1, Count(texts, told)) << told << "\n" << ::testing::PrintToString(texts);
        EXPECT_EQ(0, Count(texts, "The site changed")) << ::testing::PrintToString(texts);
        if (fs::is_regular_file(native + "/" + archive))
            EXPECT_EQ(kEarlierBytes, ReadBytes(site + u"/" + CString::FromUtf8(archive)));
    }
}

// An author's names that are not UTF-8 in the folder: the run ends with the
// offer to view the site and its archive is placed.
TEST_F(OutputFolderEndBox, NamesThatAreNotUtf8GetTheArchive)
{
    CTovrin1Doc& doc = OpenSample();
    const CString site = folder(u"site");
    const std::string native = NativePath(site);
    fs::create_directories(native + "/mine\xFE");
    std::ofstream(native + "/notes\xFF.txt") << "the author's notes";
    std::ofstream(native + "/mine\xFE/photo\xFE.jpg") << "the author's photo";

    CString endBox;
    ASSERT_TRUE(GenerateInto(site, false, 1, &endBox));
    EXPECT_EQ(endBox, ControlCaption(IDC_VIEW_NOW_LABEL)) << endBox.ToUtf8();
    EXPECT_TRUE(PathExists(site + u"/" + SiteArchiveName(doc.CourseHead())));
    EXPECT_EQ(ReadBytes(native + "/notes\xFF.txt"), "the author's notes");
}

// Another run holds the folder, one inside it or the one around it: F9 is
// told at once, in one box, and nothing in the folder changes.
TEST_F(OutputFolderEndBox, AFolderAnotherRunHoldsIsToldAtOnce)
{
    OpenSample();
    const struct {
        const char* what;
        const char16_t* held;
        const char16_t* chosen;
    } rows[] = {
        {"the same folder", u"site", u"site"},
        {"a folder inside", u"site/inner", u"site"},
        {"the folder around", u"site", u"site/inner"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const CString site = folder(u"site");
        fs::create_directories(NativePath(site) + "/inner");
        std::ofstream(NativePath(site) + "/notes.txt") << "the author's own";
        const int other = ::open(NativePath(folder(row.held)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(0, ::flock(other, LOCK_EX | LOCK_NB));
        const auto before = TreeSnapshot(site);

        const std::vector<std::string> texts = FailingRunInto(folder(row.chosen), 1);

        ::close(other);
        ASSERT_EQ(1u, texts.size());
        EXPECT_NE(std::string::npos, texts[0].find("is in use by another run")) << texts[0];
        EXPECT_EQ(before, TreeSnapshot(site));
    }
}

// F9 sweeps what killed runs left, never an author's folder because of its
// name: one named as the program names its run folders stays, and so does
// the author's file in such a folder chosen as the output folder.
TEST_F(OutputFolderEndBox, TheAuthorsFoldersUnderTheRunsNamesStay)
{
    OpenSample();
    const CString notes = folder.Temp() + u"lxr-run1/notes.txt";
    const CString mine = folder.Temp() + u"lxr-run5/mine.txt";
    for (const CString& file : {notes, mine}) {
        fs::create_directories(fs::path(NativePath(file)).parent_path());
        std::ofstream(NativePath(file)) << "the author's own";
    }

    EXPECT_TRUE(GenerateInto(folder(u"site")));
    EXPECT_TRUE(GenerateInto(folder.Temp() + u"lxr-run5"));

    EXPECT_EQ("the author's own", ReadBytes(notes));
    EXPECT_EQ("the author's own", ReadBytes(mine));
    EXPECT_TRUE(PathExists(folder.Temp() + u"lxr-run5/index.htm"));
}

// F9 into a site its author made read-only: one box says why, in words,
// with what became of the archive, and the run stops there; no box for each
// file it could not write.
TEST_F(OutputFolderEndBox, AReadOnlySiteIsToldOnceWithItsCause)
{
    OpenSample();
    const CString site = folder(u"site");
    ASSERT_TRUE(GenerateInto(site, false, 1));
    const auto writable = [&site](bool on) {
        const auto options = on ? fs::perm_options::add : fs::perm_options::remove;
        const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        fs::permissions(NativePath(site), write, options);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(NativePath(site)))
            fs::permissions(entry.path(), write, options);
    };
    writable(false);
    std::vector<std::string> texts;
    {
        const ObeyPermissions obey;
        texts = FailingRunInto(site, 1);
    }
    writable(true);

    ASSERT_EQ(1u, texts.size()) << ::testing::PrintToString(texts);
    EXPECT_NE(std::string::npos, texts[0].find("You may not write in the folder " + NativePath(site) + "/ (permission denied)"))
        << texts[0];
    EXPECT_NE(std::string::npos, texts[0].find("archive of an earlier run")) << texts[0];
}

} // namespace
