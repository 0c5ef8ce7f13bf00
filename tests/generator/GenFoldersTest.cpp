// The output folders and copied assets of a generation run: theme pictures
// and course pictures replaced on a second run while stock files of the
// learning-management target are kept, the graphics set's slots and
// numbered pictures, the preview's small share, the SCORM frame page and the
// CD start file in each encoding, the working style-sheet choice, folder and
// write failures, and the side bar's background picture read back.

#include "LxrTestPaths.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"

#include "document/CTovrin1Doc.h"
#include "document/masters/MasterCopy.h"
#include "document/project/ProjectMessages.h"
#include "imaging/JpegDecoder.h"
#include "model/elements/cCSS.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cFont.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cRegInfo.h"
#include "platform/core/FileSystem.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs GenFolders and GenSideBkg with site/ as the current folder, then checks the files that land
// there, the working settings in the document and the message boxes shown. SetUp copies the
// fixture program folder into the test's own folder, so a test can rewrite or lock program files
// freely. Site, Course and Prog turn a relative name into a path in the output, the document's
// working folder or that program copy; WriteAt prepares sources and SiteBytes reads results.
// Restart gives a row of a table a new document and an empty site but leaves prog/ as it is. The
// current folder and iOutEncoding outlive a test, so TearDown restores both.
const CString kFixtureProg = CString::FromUtf8(std::string(LXR_FIXTURES_DIR) + "/progdir/");

// Numbers of the program's message strings. Tests load the text through Message and compare with
// that, so a change of wording does not break them but a change of number does.
constexpr UINT IDS_IMAGES_FOLDER = 14465;
constexpr UINT IDS_QUIZ_FOLDER = 14467;
constexpr UINT IDS_STOCK_FILE_MISSING = 17372;
constexpr UINT IDS_LMS_EXTRA_NOT_PLAIN = 26993;

// Gives an empty string for a file that cannot be opened, so an absent file and an empty one look
// the same. Use PathExists where that difference matters;
// NumberedPicturesAreCopiedUnderTheirNumbers relies on the empty result for its gap.
std::string ReadAt(const CString& path)
{
    std::string bytes;
    if (FILE* file = OpenFile(path, "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

// The folder must exist already. A failed ASSERT leaves this helper but not the calling test,
// which goes on with the failure recorded.
void WriteAt(const CString& path, const std::string& bytes)
{
    FILE* file = OpenFile(path, "wb");
    ASSERT_NE(nullptr, file) << path.ToUtf8();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

CString Message(UINT id)
{
    return LoadFilteredString(id);
}

class GenFoldersTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        // A recursive copy, because tests change theme pictures, profiles and browse.exe and must
        // not touch the fixtures that other tests read.
        std::filesystem::copy(NativePath(kFixtureProg), NativePath(folder(u"prog")),
                              std::filesystem::copy_options::recursive);
        ASSERT_TRUE(CreateDirectory(folder(u"site")));
        doc = std::make_unique<CTovrin1Doc>();
        ASSERT_TRUE(doc->HasWorkingFolder());
        doc->szProgDir = folder(u"prog/");
        head = Add(new cClassHead);
        doc->p_classHead = head;
        // Saved before the move into site/ below; TearDown needs the folder from before the test.
        m_savedFolder = GetCurrentDirectory();
        m_savedOut = iOutEncoding;
        ASSERT_TRUE(SetCurrentDirectory(folder(u"site")));
    }

    void TearDown() override
    {
        SetCurrentDirectory(m_savedFolder);
        iOutEncoding = m_savedOut;
    }

    // A new document over an empty site folder.
    void Restart()
    {
        boxes.Clear();
        // The old document goes here, and with it what a row set up, so pointers kept from an
        // earlier row must not be used again. The new one has no class head, which is why head
        // becomes null.
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = folder(u"prog/");
        head = nullptr;
        // Steps out of site/ before deleting it, since it is the current folder, and steps into
        // the new one afterwards. Without the second step the next run would write to a folder
        // that no longer exists.
        ASSERT_TRUE(SetCurrentDirectory(folder(u"")));
        DeleteTree(folder(u"site"));
        ASSERT_TRUE(CreateDirectory(folder(u"site")));
        ASSERT_TRUE(SetCurrentDirectory(folder(u"site")));
    }

    template <class T>
    T* Add(T* elem)
    {
        doc->lstElem.AddTail(elem);
        return elem;
    }

    // Adds the course's own picture set. GenFolders carries it over into graphSetGen, the run's
    // working set, and the tests look there for the outcome.
    cGraphSet* AddGraphSet()
    {
        doc->p_graphSet = Add(new cGraphSet);
        return doc->p_graphSet;
    }

    // A learning-management target with its profile in the program's lms/.
    void ReportTo(int mode, const CString& profile)
    {
        // The profile is named without its extension: "plain" stands for lms/plain.des in the
        // program folder.
        auto* lms = Add(new cLmsInfo);
        lms->szLmsName = profile;
        doc->p_lmsInfo = lms;
        doc->gen.iReportMode = mode;
    }

    CString Site(const CString& relative) const { return folder(u"site/") + relative; }
    std::string SiteBytes(const CString& relative) const { return ReadAt(Site(relative)); }
    // Follows the current document, so after Restart the same relative name leads to the new
    // document's working folder.
    CString Course(const CString& relative) const { return doc->szTempDir + relative; }
    CString Prog(const CString& relative) const { return folder(u"prog/") + relative; }

    // Collects the texts in the order the boxes appeared, so one comparison checks number, order
    // and wording together.
    std::vector<CString> BoxTexts() const
    {
        std::vector<CString> texts;
        for (const auto& box : boxes.Boxes())
            texts.push_back(box.text);
        return texts;
    }

    MessageBoxRecorder boxes;
    std::unique_ptr<CTovrin1Doc> doc;
    cClassHead* head = nullptr;

private:
    CString m_savedFolder;
    TextEncoding m_savedOut = ENC_UTF8;
};

TEST_F(GenFoldersTest, NormalRunMakesTheFoldersAndCopiesThemeAndCourseFiles)
{
    cGraphSet* set = AddGraphSet();
    // The theme's folder comes before the general one, file by file: backbtn0.png is taken from
    // images/ocean/, while nextbtn0.png, which the theme lacks, comes from images/.
    set->szSetName = u"ocean";
    set->clrBack = 0x123456;
    set->iOpt[3] = 1;
    // Files beside the course go to graphics/, and the contents of other/ go there too, with
    // subfolders kept but without "other" itself: other/sub/deep.txt becomes
    // graphics/sub/deep.txt.
    WriteAt(Course(u"photo.jpg"), "photo");
    ASSERT_TRUE(CreateDirectory(Course(u"other/sub")));
    WriteAt(Course(u"other/notes.txt"), "notes");
    WriteAt(Course(u"other/sub/deep.txt"), "deep");
    head->clrSide = 0x010203;
    head->iFrameless = 1;
    head->iSideJs = 1;

    EXPECT_EQ(0, doc->GenFolders());

    for (const char16_t* made : {u"images", u"graphics", u"quiz", u"glossary"})
        EXPECT_TRUE(IsFolder(Site(made))) << CString(made).ToUtf8();
    // Without a reporting target there is no lms/ folder.
    EXPECT_FALSE(PathExists(Site(u"lms")));
    EXPECT_EQ(ReadAt(Prog(u"images/ocean/backbtn0.png")), SiteBytes(u"images/backbtn0.png"));
    EXPECT_EQ(ReadAt(Prog(u"images/nextbtn0.png")), SiteBytes(u"images/nextbtn0.png"));
    EXPECT_EQ(ReadAt(Prog(u"images/ocean/mainbkg.png")), SiteBytes(u"images/mainbkg.png"));
    EXPECT_EQ("photo", SiteBytes(u"graphics/photo.jpg"));
    EXPECT_EQ("notes", SiteBytes(u"graphics/notes.txt"));
    EXPECT_EQ("deep", SiteBytes(u"graphics/sub/deep.txt"));

    EXPECT_EQ(CString(u"ocean"), doc->graphSetGen.szSetName);
    EXPECT_EQ(0x123456u, doc->graphSetGen.clrBack);
    EXPECT_EQ(1, doc->graphSetGen.iOpt[3]);
    // The course named no pictures for these slots, so the working set holds the default names.
    // The numbered pictures likewise fall back to .png.
    EXPECT_EQ(CString(u"backbtn0.png"), doc->graphSetGen.szFile[0]);
    EXPECT_EQ(CString(u"sidebkg.jpg"), doc->graphSetGen.szFile[28]);
    EXPECT_EQ(CString(u".png"), doc->gen.szNumExt);
    EXPECT_EQ(0x010203u, doc->clrSide);
    EXPECT_EQ(1, doc->gen.iFrameless);
    EXPECT_EQ(1, doc->iSideJs);
    EXPECT_EQ(0, boxes.Count());
}

// Theme pictures and course pictures follow the sources; the target's stock
// files, browse.exe and anything else already in the site stay.
TEST_F(GenFoldersTest, SecondRunReplacesPicturesButKeepsStockFiles)
{
    cGraphSet* set = AddGraphSet();
    set->szSetName = u"ocean";
    set->iFrom[18] = cGraphSet::FROM_AUTHOR;
    set->szFile[18] = u"dot.png";
    WriteAt(Course(u"images/dot.png"), "dot one");
    WriteAt(Prog(u"browse.exe"), "browser one");
    ReportTo(1, u"frame");
    // The first run and its files are asserted, as the second run proves nothing about replacing
    // or keeping unless these are in place.
    ASSERT_EQ(0, doc->GenFolders());
    ASSERT_EQ("dot one", SiteBytes(u"images/dot.png"));
    ASSERT_EQ("browser one", SiteBytes(u"browse.exe"));
    // Read before the program's copy is rewritten below; it is the content the site must still
    // have after the second run.
    const std::string stock = ReadAt(Prog(u"lms/lmsapi.js"));
    ASSERT_EQ(stock, SiteBytes(u"lmsapi.js"));

    // The sources of both groups change, so that the site's contents show which files were copied
    // again and which were left.
    WriteAt(Course(u"images/dot.png"), "dot two");
    WriteAt(Prog(u"images/ocean/backbtn0.png"), "ocean two");
    WriteAt(Prog(u"images/nextbtn0.png"), "next two");
    WriteAt(Prog(u"browse.exe"), "browser two");
    WriteAt(Prog(u"lms/lmsapi.js"), "api two");
    // A read-only copy from the earlier run must not stop the new picture from taking its place.
    ASSERT_TRUE(SetFileAttributes(Site(u"images/nextbtn0.png"), FILE_ATTRIBUTE_READONLY));
    boxes.Clear();

    EXPECT_EQ(0, doc->GenFolders());

    EXPECT_EQ("dot two", SiteBytes(u"images/dot.png"));
    EXPECT_EQ("ocean two", SiteBytes(u"images/backbtn0.png"));
    EXPECT_EQ("next two", SiteBytes(u"images/nextbtn0.png"));
    EXPECT_EQ("browser one", SiteBytes(u"browse.exe"));
    EXPECT_EQ(stock, SiteBytes(u"lmsapi.js"));
}

// A read-only picture is copied read-only, and a later picture of the same
// name in the run (the theme's own) still replaces that copy, as every file
// a run writes in its output folder replaces a read-only one.
TEST_F(GenFoldersTest, ReadOnlyPicturesStayReadOnlyUntilTheThemeReplacesThem)
{
    cGraphSet* set = AddGraphSet();
    set->szSetName = u"ocean";
    ASSERT_TRUE(SetFileAttributes(Prog(u"images/backbtn0.png"), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributes(Prog(u"images/nextbtn0.png"), FILE_ATTRIBUTE_READONLY));
    // Given a name so that it lasts until the end of the test; an unnamed object would be gone
    // before GenFolders runs.
    const OutputFolderScope output(folder(u"site"));

    EXPECT_EQ(0, doc->GenFolders());

    EXPECT_EQ(ReadAt(Prog(u"images/ocean/backbtn0.png")), SiteBytes(u"images/backbtn0.png"));
    // The general picture arrives first and is read-only. The normal attributes show that the
    // theme's file brought its own and did not inherit those of the copy it replaced.
    EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributes(Site(u"images/backbtn0.png")));
    EXPECT_EQ(ReadAt(Prog(u"images/nextbtn0.png")), SiteBytes(u"images/nextbtn0.png"));
    EXPECT_EQ(FILE_ATTRIBUTE_READONLY, GetFileAttributes(Site(u"images/nextbtn0.png")));
    EXPECT_EQ(0, boxes.Count());
}

// Each row: a slot of the course's set, and what the run's set and the
// site's images/ make of it. Buttons pair (0-15, 40-53) and are decided by
// the even slot; every other slot stands alone.
TEST_F(GenFoldersTest, SlotsTakeTheCoursePicturesTheirNumbersAllow)
{
    struct Slot {
        int index;
        int number;
        const char16_t* name;
        const char16_t* working;  // the run's name afterwards
        int workingNumber;
        bool copied;              // images/<name> reaches the site
    };
    // With 1 the course's name is taken and the file copied; with 2 the name is taken but nothing
    // is copied; with 0 the default name stays. In the pair 0 and 1 the even slot's 1 carries slot
    // 1 along, whose own 7 becomes 0. In the pair 14 and 15 the even slot's 0 wins over the 1
    // beside it. Slot 18 has a number but no name and keeps bullet.png.
    const Slot slots[] = {
        {0, 1, u"myback0.png", u"myback0.png", 1, true},
        {1, 7, u"myback1.png", u"myback1.png", 0, true},
        {14, 0, u"mystep0.png", u"stepbtn0.png", 0, false},
        {15, 1, u"mystep1.png", u"stepbtn1.png", 0, false},
        {16, 1, u"mylink.png", u"mylink.png", 1, true},
        {17, 0, u"mycircle.png", u"circle.png", 0, false},
        {18, 1, u"", u"bullet.png", 1, false},
        {28, 1, u"mybkg.jpg", u"mybkg.jpg", 1, true},
        {31, 2, u"shared.png", u"shared.png", 2, false},
        {40, 2, u"up0.gif", u"up0.gif", 2, false},
        {41, 0, u"up1.gif", u"up1.gif", 0, false},
        {42, 1, u"home0.png", u"home0.png", 1, true},
        {43, 0, u"", u"", 0, false},
    };
    cGraphSet* set = AddGraphSet();
    // Each named picture really exists in the course, so one that does not reach the site was held
    // back by its number and not for want of a source.
    for (const Slot& slot : slots) {
        set->iFrom[slot.index] = slot.number;
        set->szFile[slot.index] = slot.name;
        if (slot.name[0])
            WriteAt(Course(CString(u"images/") + slot.name), CString(slot.name).ToUtf8());
    }
    // A name that would leave the course's images/ names no file.
    set->iFrom[20] = cGraphSet::FROM_AUTHOR;
    set->szFile[20] = u"../escape.png";
    // This file exists where the slot's name leads, so it would turn up in the site if the name
    // were followed.
    WriteAt(Course(u"escape.png"), "outside");

    ASSERT_EQ(0, doc->GenFolders());

    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.index);
        EXPECT_EQ(CString(slot.working), doc->graphSetGen.szFile[slot.index]);
        EXPECT_EQ(slot.workingNumber, doc->graphSetGen.iFrom[slot.index]);
        // A row without a name has no file to look for; the path would be images/ itself.
        if (slot.name[0]) {
            EXPECT_EQ(slot.copied, PathExists(Site(CString(u"images/") + slot.name)));
        }
    }
    EXPECT_FALSE(PathExists(Site(u"escape.png")));
    EXPECT_FALSE(PathExists(Site(u"images/escape.png")));
}

TEST_F(GenFoldersTest, NumberedPicturesAreCopiedUnderTheirNumbers)
{
    // One way of giving a numbered series. In mode 1 the text is the path of one picture, from
    // which folder, prefix and extension are taken; in mode 3 it is an extension alone, and the
    // pictures lie in the course's images/ under their bare numbers.
    struct Case {
        int mode;
        const char16_t* numbers;   // the set's numbered-image text; "$" stands for the series folder
        const char16_t* folder;    // where the series lies
        const char16_t* prefix;    // the series' own names: prefix + n + extension
        const char16_t* extension;
    };
    const Case cases[] = {
        {1, u"$num1.gif", u"series/", u"num", u".gif"},
        {3, u".jpg", nullptr, u"", u".jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Restart();
        // Worked out after Restart, because the working folder belongs to the new document.
        const CString source = c.folder ? folder(c.folder) : doc->szTempDir + u"images/";
        CreateDirectory(source);
        // One picture more than a run copies, to show that it stops at 60. Number 7 is left out to
        // show that a gap neither ends the series nor brings up a message.
        for (int n = 1; n <= 61; ++n) {
            if (n == 7)
                continue;
            CString name;
            name.Format(u"%s%ld%s", c.prefix, n, c.extension);
            WriteAt(source + name, name.ToUtf8());
        }
        WriteAt(source + c.prefix + u"lcap" + c.extension, "lcap");
        cGraphSet* set = AddGraphSet();
        set->iNumbersFrom = c.mode;
        set->szNumbers = c.numbers;
        // The full path is not known until the test runs, so it is put in here. The second row has
        // no "$" and stays as it is.
        set->szNumbers.Replace(u"$", source);

        ASSERT_EQ(0, doc->GenFolders());

        EXPECT_EQ(c.mode, doc->graphSetGen.iNumbersFrom);
        EXPECT_EQ(CString(c.extension), doc->gen.szNumExt);
        for (int n = 1; n <= 60; ++n) {
            CString target;
            target.Format(u"images/%ld%s", n, c.extension);
            CString name;
            name.Format(u"%s%ld%s", c.prefix, n, c.extension);
            // The series' prefix is dropped on the way: num5.gif becomes images/5.gif. For 7 the
            // empty string stands for the file that must not be there.
            EXPECT_EQ(n == 7 ? std::string() : name.ToUtf8(), SiteBytes(target)) << n;
        }
        CString past;
        past.Format(u"images/61%s", c.extension);
        EXPECT_FALSE(PathExists(Site(past)));
        EXPECT_EQ("lcap", SiteBytes(CString(u"images/lcap") + c.extension));
        EXPECT_EQ(0, boxes.Count());
    }
}

TEST_F(GenFoldersTest, PreviewMakesQuizAndCopiesTheFlowchartOnly)
{
    // Made by the test because a preview run does not make it; the flowchart needs it as its
    // target.
    ASSERT_TRUE(CreateDirectory(Site(u"images")));
    cGraphSet* set = AddGraphSet();
    set->szSetName = u"ocean";
    // From here on the course has what a full run would copy: a picture for a slot, numbered
    // pictures, a loose photo, the browser, the autorun template and a style sheet. The preview
    // must leave these out although they are there.
    set->iFrom[16] = cGraphSet::FROM_AUTHOR;
    set->szFile[16] = u"mylink.png";
    set->iNumbersFrom = 3;
    set->szNumbers = u".png";
    WriteAt(Course(u"images/mylink.png"), "link");
    WriteAt(Course(u"images/1.png"), "one");
    WriteAt(Course(u"images/flowchart.png"), "chart");
    WriteAt(Course(u"photo.jpg"), "photo");
    WriteAt(Prog(u"browse.exe"), "browser");
    WriteAt(Prog(u"autorun.tmp"), "[autorun]\nlabel=Course\n");
    auto* css = Add(new cCSS);
    css->iSheetMode = 1;
    css->szSheetName = u"sheets/my.css";
    doc->p_css = css;
    head->iSideJs = 1;
    doc->iPreview = 1;

    EXPECT_EQ(0, doc->GenFolders());

    EXPECT_TRUE(IsFolder(Site(u"quiz")));
    EXPECT_EQ("chart", SiteBytes(u"images/flowchart.png"));
    // The complete list of the folder, so any further picture would fail the test, theme pictures
    // included.
    EXPECT_EQ(std::vector<CString>{u"flowchart.png"}, FolderFiles(Site(u"images/")));
    for (const char16_t* absent : {u"graphics", u"glossary", u"browse.exe", u"autorun.inf", u"my.css"})
        EXPECT_FALSE(PathExists(Site(absent))) << CString(absent).ToUtf8();
    // The working settings are still taken from the course; it is the copying that is left out.
    // The sheet keeps its folder here, whereas a full run in mode 1 cuts the name down to the
    // file.
    EXPECT_EQ(CString(u"mylink.png"), doc->graphSetGen.szFile[16]);
    EXPECT_EQ(CString(u"sheets/my.css"), doc->cssGen.szSheetName);
    // The class head asks for 1, but a preview leaves the document's value at 0.
    EXPECT_EQ(0, doc->iSideJs);
}

TEST_F(GenFoldersTest, AFolderThatCannotBeMadeEndsTheRun)
{
    struct Case {
        int preview;
        UINT message;
    };
    // A full run fails first at images/, a preview at quiz/. One message in each case shows that
    // the run ends at the first folder it cannot make.
    for (const Case c : {Case{0, IDS_IMAGES_FOLDER}, Case{1, IDS_QUIZ_FOLDER}}) {
        SCOPED_TRACE(c.preview);
        boxes.Clear();
        doc->iPreview = c.preview;
        // The output folder vanishes under the run.
        CreateDirectory(folder(u"gone"));
        ASSERT_TRUE(SetCurrentDirectory(folder(u"gone")));
        // The process now stands in a folder that has been removed, so nothing can be created by a
        // relative name.
        ASSERT_TRUE(RemoveDirectory(folder(u"gone")));

        EXPECT_EQ(-1, doc->GenFolders());

        EXPECT_EQ(std::vector<CString>{Message(c.message)}, BoxTexts());
    }
}

TEST_F(GenFoldersTest, ReportingKindsDecideTheStockFilesAndTheFramePage)
{
    struct Case {
        int mode;
        const char16_t* profile;
        bool stock;  // lms/ and the profile's files
        bool frame;  // scrmfrm + extension
    };
    // Modes 1 and 4 copy the stock files and write the frame page if the profile has one. Mode 2
    // copies the files without the page. Mode 3 reads the profile, as the score scale shows, but
    // copies nothing. Mode 0 does not read it.
    const Case cases[] = {
        {1, u"frame", true, true},
        {4, u"frame", true, true},
        {2, u"frame", true, false},
        {1, u"plain", true, false},
        {3, u"frame", false, false},
        {0, u"frame", false, false},
    };
    // Written once before the loop, since Restart leaves the program folder alone. The second
    // number of the second line is the score scale checked below.
    WriteAt(Prog(u"lms/plain.des"), "Plain\n1.0 100 1 8 0\n0 1 Course structure kind 1\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Restart();
        ReportTo(c.mode, c.profile);
        // Set in each round because Restart brings a new document; it decides that the frame page
        // is named scrmfrm.html.
        doc->gen.szExt = u".html";

        ASSERT_EQ(0, doc->GenFolders());

        EXPECT_EQ(c.stock, IsFolder(Site(u"lms")));
        EXPECT_EQ(c.stock && CString(c.profile) == u"frame", PathExists(Site(u"lmsapi.js")));
        EXPECT_EQ(c.stock && CString(c.profile) == u"frame", PathExists(Site(u"lmsstart.htm")));
        EXPECT_EQ(c.frame, PathExists(Site(u"scrmfrm.html")));
        EXPECT_EQ(c.mode == 3 || c.stock, doc->lmsProf.iScoreScale == 100);
        // The "frame" profile lists absent.js, which the program folder does not have. That brings
        // up one warning with the full path and does not fail the run.
        if (c.stock && CString(c.profile) == u"frame") {
            ASSERT_EQ(1, boxes.Count());
            CString missing;
            missing.Format(Message(IDS_STOCK_FILE_MISSING), Prog(u"lms/absent.js"));
            EXPECT_EQ(missing, boxes[0].text);
            // The type also holds bits for the buttons; the mask leaves the icon alone to compare.
            EXPECT_EQ(static_cast<UINT>(MB_ICONWARNING), boxes[0].type & MB_ICONMASK);
        } else {
            EXPECT_EQ(0, boxes.Count());
        }
    }
}

// A profile is outside input: its extra files are names of files in the
// program's lms folder and nothing else. One that reaches elsewhere is
// named and not copied; the plain ones beside it still are.
TEST_F(GenFoldersTest, ProfileExtraNamesOutsideTheLmsFolderAreRefused)
{
    // Both files exist where the profile's names lead, so a name is refused for its form and not
    // because nothing is found.
    WriteAt(Prog(u"secret.js"), "beside the lms folder");
    ASSERT_TRUE(CreateDirectory(Prog(u"lms/sub")));
    WriteAt(Prog(u"lms/sub/deep.js"), "below the lms folder");
    // The names as the messages must show them. The profile has blanks around sub/deep.js, which
    // are trimmed before the name is checked and reported.
    const char16_t* refused[] = {u"../secret.js", u"sub/deep.js", u"..\\secret.js"};
    std::string profile = ReadAt(Prog(u"lms/frame.des"));
    // Replaces everything from the last "lmsapi.js" to the end of the profile, which works because
    // the list of extra files comes last. This also drops absent.js, so no warning about it mixes
    // with the expected boxes.
    profile.replace(profile.rfind("lmsapi.js"), std::string::npos, "lmsapi.js|../secret.js| sub/deep.js |..\\secret.js\n");
    WriteAt(Prog(u"lms/hostile.des"), profile);
    ReportTo(1, u"hostile");

    ASSERT_EQ(0, doc->GenFolders());

    EXPECT_TRUE(PathExists(Site(u"lmsapi.js")));
    // The place "../secret.js" would reach from site/.
    EXPECT_FALSE(PathExists(folder(u"secret.js")));
    EXPECT_FALSE(PathExists(Site(u"sub")));
    EXPECT_FALSE(PathExists(Site(u"deep.js")));
    std::vector<CString> expected;
    for (const char16_t* name : refused) {
        CString text;
        text.Format(Message(IDS_LMS_EXTRA_NOT_PLAIN), CString(name));
        expected.push_back(text);
    }
    EXPECT_EQ(expected, BoxTexts());
}

// The frame page and the CD start file are text: read in the encoding
// their mark names and written in the run's.
TEST_F(GenFoldersTest, FramePageAndAutorunAreWrittenInTheRunsEncoding)
{
    struct Case {
        TextEncoding encoding;
        std::string frame;    // scrmfrm.html
        std::string autorun;  // autorun.inf
    };
    const std::string frameText = "<html><head><title>Caf\xc3\xa9</title></head>\n"
                                  "<body><iframe src=\"index.html\"></iframe>\n"
                                  "<a href=\"index.html\">index.html</a></body></html>\n";
    // Every "Course" of a line names the course, without its quotes and breaks.
    const std::string autorunText = "[autorun]\nopen=browse.exe\nlabel=Big Caf\xc3\xa9 Big Caf\xc3\xa9\nicon=x.ico\n";
    // Gives the bytes of a UTF-16 file: the mark FF FE, then the low byte of each unit before the
    // high one. The accented letter, 00E9, becomes E9 00.
    auto utf16 = [](const std::string& utf8) {
        const CString text = CString::FromUtf8(utf8);
        std::string bytes = "\xff\xfe";
        for (int i = 0; i < text.GetLength(); ++i) {
            bytes += static_cast<char>(text[i] & 0xFF);
            bytes += static_cast<char>(text[i] >> 8);
        }
        return bytes;
    };
    // Turns the two UTF-8 bytes of the accented letter into its one ANSI byte; the other
    // characters of these texts are ASCII and the same in both.
    auto ansi = [](std::string text) {
        for (std::size_t at; (at = text.find("\xc3\xa9")) != std::string::npos;)
            text.replace(at, 2, "\xe9");
        return text;
    };
    // In UTF-8 the frame page begins with a mark but the start file does not. In UTF-16 both have
    // one, in ANSI neither.
    const Case cases[] = {
        {ENC_UTF8, "\xef\xbb\xbf" + frameText, autorunText},
        {ENC_ANSI, ansi(frameText), ansi(autorunText)},
        {ENC_UNICODE, utf16(frameText), utf16(autorunText)},
    };
    // The template without a mark is read as ANSI: "\xe9" is the e acute.
    WriteAt(Prog(u"autorun.tmp"), "[autorun]\r\nopen=browse.exe\r\nlabel=Course Course\r\nicon=x.ico\r\n");
    // The quotes, the <CR> code and the line break must disappear, since each would spoil the
    // label's line. What remains is put in for both words of "Course Course".
    head->szCourseName = CString::FromUtf8("Big \"Caf\xc3\xa9\"<CR>\n");
    ReportTo(1, u"frame");
    doc->gen.szExt = u".html";
    // The rounds share one site, so each run has to replace the two files the round before it
    // wrote.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        doc->iHtmlEnc = c.encoding;
        // A global setting, apart from the document's own, so both are set to the same encoding.
        // TearDown puts the global back.
        iOutEncoding = c.encoding;

        ASSERT_EQ(0, doc->GenFolders());

        EXPECT_EQ(c.frame, SiteBytes(u"scrmfrm.html"));
        EXPECT_EQ(c.autorun, SiteBytes(u"autorun.inf"));
    }
}

TEST_F(GenFoldersTest, WorkingStyleSheetAndFontMarkup)
{
    struct Case {
        bool css;
        int mode;
        int markup1, markup2, markup3;
        const char16_t* sheet;   // the course's sheet name
        const char16_t* working; // the run's afterwards
        int fontMarkup;
    };
    // Mode 1 keeps just the file name, so C:\styles\site\my.css becomes my.css; mode 2 keeps the
    // text as it is, folders included. Without a style element the name is norvale.css. Font
    // markup is on in mode 0, and in the other modes as soon as one of the three fonts asks for
    // it.
    const Case cases[] = {
        {false, 0, 0, 0, 0, u"", u"norvale.css", 1},
        {true, 1, 0, 0, 0, u"C:\\styles\\site\\my.css", u"my.css", 0},
        {true, 1, 0, 1, 0, u"plain.css", u"plain.css", 1},
        {true, 2, 0, 0, 1, u"a\\b.css", u"a\\b.css", 1},
        {true, 2, 0, 0, 0, u"kept/as/is.css", u"kept/as/is.css", 0},
        {true, 0, 0, 0, 0, u"none.css", u"none.css", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.sheet).ToUtf8());
        Restart();
        // Values left over from an earlier run. GenFolders must overwrite them, so without a style
        // element the layout ends at 0 and not 9, and the "stale" style is gone in each row.
        doc->cssGen.iLayout = 9;
        doc->cssGen.SetStyleI(u"stale");
        cFont* fonts[3] = {};
        for (cFont*& font : fonts)
            font = Add(new cFont);
        fonts[0]->iMarkup = c.markup1;
        fonts[1]->iMarkup = c.markup2;
        fonts[2]->iMarkup = c.markup3;
        doc->p_font = fonts[0];
        doc->p_font2 = fonts[1];
        doc->p_font3 = fonts[2];
        if (c.css) {
            auto* css = Add(new cCSS);
            css->iSheetMode = c.mode;
            css->iLayout = 1;
            css->szSheetName = c.sheet;
            css->SetStyleB(u"wide");
            doc->p_css = css;
        }

        ASSERT_EQ(0, doc->GenFolders());

        EXPECT_EQ(CString(c.working), doc->cssGen.szSheetName);
        EXPECT_EQ(c.mode, doc->cssGen.iSheetMode);
        EXPECT_EQ(c.css ? 1 : 0, doc->cssGen.iLayout);
        EXPECT_EQ(CString(c.css ? u"wide" : u"base"), doc->cssGen.GetStyleB());
        // A course with a style element brings its complete choice, including the styles it leaves
        // empty; "base" is filled in just when there is no element.
        EXPECT_EQ(CString(c.css ? u"" : u"base"), doc->cssGen.GetStyleA());
        EXPECT_EQ(CString(), doc->cssGen.GetStyleI());
        EXPECT_EQ(c.fontMarkup, doc->gen.iFontMarkup);
    }
}

TEST_F(GenFoldersTest, CourseIdentifierNamesNoPath)
{
    auto* reg = Add(new cRegInfo);
    reg->course_id = u"../Safety 101";
    doc->p_regInfo = reg;
    ASSERT_EQ(0, doc->GenFolders());
    // The two dots, the slash and the blank each become an underscore, so the result is a plain
    // name that cannot lead out of a folder.
    EXPECT_EQ(CString(u"___Safety_101"), doc->szCourseName);
}

// Rows of a decoded picture, red, green and blue each.
class RowsOf : public PictureRowSink {
public:
    // Keeps the width and sets up one entry per row. Row divides by that width and writes into
    // these entries, so it depends on this call coming first.
    bool Begin(int width, int height) noexcept override
    {
        m_width = width;
        rows.assign(static_cast<std::size_t>(height), std::vector<int>(3, 0));
        return true;
    }
    bool WantsRow(int) const noexcept override { return true; }
    // Stores the average of each channel over the row, which is enough for a picture whose colour
    // changes from top to bottom. A grey picture has one byte per pixel, and that byte then serves
    // for all three channels.
    void Row(int y, const BYTE* pixels, int bytesPerPixel) noexcept override
    {
        for (int channel = 0; channel < 3; ++channel) {
            int sum = 0;
            for (int x = 0; x < m_width; ++x)
                sum += pixels[x * bytesPerPixel + (bytesPerPixel == 3 ? channel : 0)];
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(channel)] = sum / m_width;
        }
    }
    std::vector<std::vector<int>> rows;

private:
    int m_width = 0;
};

TEST_F(GenFoldersTest, SideBackgroundRowsFromTheLogoAndTheSideColour)
{
    struct Case {
        const char16_t* width;  // of the side-bar logo; null: no logo
        int kind;
        int white;              // rows of white at the top
    };
    // The logo's width sets the height of the white band. A linked figure adds 4, so 120 gives
    // 124, while a plain picture of 300 gives 300. A width of 2000 counts as 0, which leaves the 4
    // for a linked figure and nothing for a picture. A percentage or a negative width gives no
    // band.
    const Case cases[] = {
        {nullptr, 0, 0},
        {u"120", FIG_LINKED, 124},
        {u"2000", FIG_LINKED, 4},
        {u"2000", FIG_PICTURE, 0},
        {u" 300 ", FIG_PICTURE, 300},
        {u"1899", FIG_PICTURE, 1899},
        {u"-1", FIG_PICTURE, 0},
        {u"40%", FIG_LINKED, 0},
    };
    const COLORREF side = RGB(40, 120, 200);
    doc->clrSide = side;
    ASSERT_TRUE(CreateDirectory(Site(u"images")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.white);
        // Logos of earlier rows stay in the element list; clearing the pointer is what makes the
        // first row a course without a logo.
        doc->p_logo2 = nullptr;
        if (c.width) {
            auto* logo = Add(new cFigure);
            logo->szWidth = c.width;
            logo->iKind = c.kind;
            doc->p_logo2 = logo;
        }

        doc->GenSideBkg();

        ASSERT_EQ(0, boxes.Count());
        FILE* file = OpenFile(Site(u"images/sidebkg.jpg"), "rb");
        ASSERT_NE(nullptr, file);
        RowsOf picture;
        const bool decoded = DecodeJpeg(file, picture);
        // Closed before the assertion on the result, which would otherwise leave the file open
        // when it fails.
        std::fclose(file);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(2000u, picture.rows.size());
        const int components[3] = {GetRValue(side), GetGValue(side), GetBValue(side)};
        for (int y = 0; y < 2000; ++y) {
            for (int channel = 0; channel < 3; ++channel) {
                // White down to c.white, then nine rows that rise from black to the side colour,
                // then the colour itself. With a band of 124 and the side's red of 40, row 124
                // expects 0, row 128 expects 40 * 4 / 9 = 17, and row 133 expects 40.
                int expected = components[channel];
                if (y < c.white)
                    expected = 255;
                else if (y < c.white + 9)
                    expected = components[channel] * (y - c.white) / 9;
                // The sharp edge below the white band rings within its
                // 16-row block; everywhere else the picture is smooth.
                const bool edgeBlock = c.white > 0 && y / 16 == c.white / 16;
                const int tolerance = edgeBlock ? 60 : 12;
                ASSERT_NEAR(expected, picture.rows[y][channel], tolerance) << "row " << y << " channel " << channel;
            }
        }
    }
}

TEST_F(GenFoldersTest, SideBackgroundOnlyWhenTheSetLeavesItToTheRun)
{
    struct Case {
        int slotNumber;
        int option;
        int print;
        bool written;
    };
    // The picture is made when the slot's number is 0 or 2. A picture of the course's own (1),
    // option 7 of the set or a print run each suppresses it.
    const Case cases[] = {
        {0, 0, 0, true}, {2, 0, 0, true}, {1, 0, 0, false}, {0, 1, 0, false}, {0, 0, 1, false},
    };
    ASSERT_TRUE(CreateDirectory(Site(u"images")));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slotNumber << c.option << c.print);
        // Removes the picture of the row before, which would otherwise pass for one written in
        // this round.
        DeleteFile(Site(u"images/sidebkg.jpg"));
        doc->graphSetGen.iFrom[28] = c.slotNumber;
        doc->graphSetGen.iOpt[7] = c.option;
        doc->iPrint = c.print;
        doc->GenSideBkg();
        EXPECT_EQ(c.written, PathExists(Site(u"images/sidebkg.jpg")));
    }
}

TEST_F(GenFoldersTest, WriteFailuresAreReportedAndMarkTheRunFailed)
{
    CString cannotWrite;
    struct Case {
        const char16_t* name;
        bool autorun;
    };
    // The long line takes the start file well past the limit of 64 bytes set below, so writing it
    // is sure to fail.
    WriteAt(Prog(u"autorun.tmp"), "[autorun]\n" + std::string(400, 'x') + "\nlabel=Course\n");
    ASSERT_TRUE(CreateDirectory(Site(u"images")));
    for (const Case c : {Case{u"images/sidebkg.jpg", false}, Case{u"autorun.inf", true}}) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        boxes.Clear();
        doc->gen.iFailed = 0;
        {
            // Holds just inside these braces, so the limit is lifted again before the checks run.
            FileSizeLimit limit(64);
            if (c.autorun)
                EXPECT_EQ(0, doc->GenFolders());
            else
                doc->GenSideBkg();
        }
        cannotWrite.Format(Message(14501), c.name);
        // The theme pictures that do not fit either are named before it.
        ASSERT_LT(0, boxes.Count());
        EXPECT_EQ(cannotWrite, BoxTexts().back());
        EXPECT_EQ(1, doc->gen.iFailed);
    }
    // The picture that could not be finished must not stay behind as a broken file.
    EXPECT_FALSE(PathExists(Site(u"images/sidebkg.jpg")));
}

// A copy that fails, whatever the reason (here a folder where the copy
// goes), is named once and fails the run: a theme picture copied as pages
// are written, a read-only course picture the system copies, a file of the
// course's other/ folder.
TEST_F(GenFoldersTest, EachFailedCopyIsNamedOnceAndFailsTheRun)
{
    WriteAt(Course(u"photo.jpg"), "photo");
    // Read-only so that this picture is copied by the system's own copy call, a different path
    // from the one the theme pictures take.
    ASSERT_TRUE(SetFileAttributes(Course(u"photo.jpg"), FILE_ATTRIBUTE_READONLY));
    WriteAt(Course(u"other/notes.txt"), "notes");
    const std::vector<CString> blocked = {u"images/nextbtn0.png", u"graphics/photo.jpg", u"graphics/notes.txt"};
    for (const char16_t* made : {u"images", u"graphics"})
        ASSERT_TRUE(CreateDirectory(Site(made)));
    // A folder that bears the target's name blocks the copy, whichever way it is made.
    for (const CString& target : blocked)
        ASSERT_TRUE(CreateDirectory(Site(target)));

    EXPECT_EQ(0, doc->GenFolders());

    EXPECT_EQ(1, doc->gen.iFailed);
    // As many boxes as blocked targets, and below each target is found in exactly one text.
    // Together these rule out repeated messages and messages about other files.
    EXPECT_EQ(blocked.size(), static_cast<std::size_t>(boxes.Count()));
    for (const CString& target : blocked) {
        int naming = 0;
        for (const CString& text : BoxTexts())
            naming += text.Find(target) >= 0;
        EXPECT_EQ(1, naming) << target.ToUtf8();
    }
}

TEST_F(GenFoldersTest, SideBackgroundThatCannotBeCreatedIsReported)
{
    // No images/ folder in the site.
    doc->GenSideBkg();
    CString cannot;
    cannot.Format(Message(14501), u"images/sidebkg.jpg");
    // One box that names the picture by its path within the site, the same message a failed write
    // gives.
    EXPECT_EQ(std::vector<CString>{cannot}, BoxTexts());
}

} // namespace
