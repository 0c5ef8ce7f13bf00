// The media dialog's controller on real files: what opening repairs, what
// Done writes into the figure and the sound, which files it copies in
// under which names, which replaced files it offers to delete and when it
// deletes them, and how a failed copy is told.

#include "document/CTovrin1Doc.h"
#include "document/MediaRun.h"
#include "editors/MediaCtl.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cFigure.h"
#include "platform/core/FileSystem.h"
#include "support/FileSizeLimit.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// Drives the media dialog's controller without a window. Each test starts from one figure and one
// sound in a document and a MediaRun that points at both. Open builds a controller on that run,
// the test sets fields or calls handlers, and Done, where it is called, moves the values into the
// elements and carries out copies and deletions. Handlers also write the last folder and the
// on/off flags back into the run. Elements and run must be set before Open, and message box
// answers queued before the call that asks for them.
class MediaCtlTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        ASSERT_TRUE(CreateDirectory(folder(u"work")));
        ASSERT_TRUE(CreateDirectory(folder(u"outside")));
        figure = new cFigure();
        sound = new cAudio();
        doc.lstElem.AddTail(figure);
        doc.lstElem.AddTail(sound);
        run.p_figure = figure;
        run.p_audio = sound;
        // Mode 4 leaves both the start option and the sound link open to choice; modes 2 and 5
        // each switch one of them off.
        run.iMode = 4;
        run.iHasFigure = 1;
        run.iHasAudio = 1;
        run.szWorkDir = folder(u"work/");
        run.szLastDir = folder(u"outside/");
        run.p_doc = &doc;
    }

    // Builds a fresh controller on the same run, so a test can open several times with changed
    // elements. Assigning the new one destroys the previous one, so a reference from an earlier
    // call must not be used afterwards.
    MediaCtl& Open()
    {
        ctl = std::make_unique<MediaCtl>(run);
        ctl->Open();
        return *ctl;
    }

    CTovrin1Doc doc;
    cFigure* figure = nullptr;
    cAudio* sound = nullptr;
    MediaRun run;
    std::unique_ptr<MediaCtl> ctl;
    MessageBoxRecorder boxes;
};

TEST_F(MediaCtlTest, OpeningFitsThePlayCodeToTheModeAtOnce)
{
    struct Case {
        int mode, code;
        int stored, autoStart, link, picture;
        bool autoEnabled, linkEnabled;
    };
    // The codes combine three options: 0 is starting by itself alone, 1 the link alone, 2 the
    // picture alone, 5 start and link, 6 start and picture. In mode 2 code 0 becomes 1, which puts
    // the link in place of the start. Mode 5 has no link: code 1 becomes 0, and code 5 keeps its
    // start but swaps the link for the picture, giving 6.
    const Case cases[] = {
        {2, 0, 1, 0, 1, 0, false, true},
        {2, 5, 5, 1, 1, 0, false, true},
        {2, 6, 6, 1, 0, 1, false, true},
        {5, 1, 0, 1, 0, 0, true, false},
        {5, 5, 6, 1, 0, 1, true, false},
        {4, 0, 0, 1, 0, 0, true, true},
        {4, 2, 2, 0, 0, 1, true, true},
    };
    for (const Case& c : cases) {
        run.iMode = c.mode;
        sound->iKind = c.code;
        MediaCtl& m = Open();
        EXPECT_EQ(sound->iKind, c.stored) << c.mode << "/" << c.code;
        EXPECT_EQ(m.iAutoStart, c.autoStart) << c.mode << "/" << c.code;
        EXPECT_EQ(m.iSoundLink, c.link) << c.mode << "/" << c.code;
        EXPECT_EQ(m.iPlayPicture, c.picture) << c.mode << "/" << c.code;
        EXPECT_EQ(m.AutoStartEnabled(), c.autoEnabled) << c.mode;
        EXPECT_EQ(m.SoundLinkEnabled(), c.linkEnabled) << c.mode;
        EXPECT_EQ(m.PlayCode(), c.stored) << "Done stores the opened code unchanged";
    }
}

TEST_F(MediaCtlTest, TheOptionsMakeThePlayCode)
{
    MediaCtl& m = Open();
    m.OnSoundLink(true);
    // Link and start together make 5. Choosing the picture then clears the link but leaves the
    // start, so the code goes to 6.
    m.iAutoStart = 1;
    EXPECT_EQ(m.PlayCode(), 5);
    m.OnPlayFromPicture(true);
    EXPECT_EQ(m.iSoundLink, 0);
    EXPECT_EQ(m.PlayCode(), 6);
    m.OnSoundLink(true);
    EXPECT_EQ(m.iPlayPicture, 0);
    m.iSoundLink = 0;
    EXPECT_EQ(m.PlayCode(), 0) << "starting by itself alone";
    // A kind that cannot play from the picture moves the sound to the link.
    m.OnPlayFromPicture(true);
    m.OnKindChange(FIG_APPLET);
    EXPECT_EQ(m.iPlayPicture, 0);
    EXPECT_EQ(m.iSoundLink, 1);
    EXPECT_FALSE(m.PlayFromPictureEnabled());
    m.OnKindChange(FIG_ADDRESS);
    EXPECT_TRUE(m.PlayFromPictureEnabled());
}

TEST_F(MediaCtlTest, DoneWritesTheFieldsAndCleansFileNamesByKind)
{
    struct Case {
        int kind;
        const char16_t* typed;
        const char16_t* stored;
    };
    // A bare file name is trimmed and lowered, and blanks, brackets and exclamation marks turn
    // into underscores, so My Picture!.PNG becomes my_picture_.png. A name with a folder, a web
    // address and HTML code are stored as typed, because changing them would change what they
    // point to or show.
    const Case cases[] = {
        {FIG_PICTURE, u"My Picture!.PNG", u"my_picture_.png"},
        {FIG_APPLET, u" Applet Main.jar ", u"applet_main.jar"},
        {FIG_VIDEO, u"clip(1).ogv", u"clip_1_.ogv"},
        {FIG_PICTURE, u"pictures/Big One.png", u"pictures/Big One.png"},
        {FIG_ADDRESS, u"https://example.org/A B.png", u"https://example.org/A B.png"},
        {FIG_HTML, u"<b>Bold Text</b>", u"<b>Bold Text</b>"},
    };
    for (const Case& c : cases) {
        // The cases share one figure. Without this reset the next Open could find the previous
        // case's name as an old file, and Done would ask about replacing it, upsetting the zero
        // count of boxes at the end.
        figure->iKind = FIG_PICTURE;
        figure->szFile.Empty();
        MediaCtl& m = Open();
        m.iKind = c.kind;
        m.szFile = c.typed;
        // A blank width is stored as -1, the mark for no size given, while 120 goes through as
        // typed.
        m.szWidth = u" ";
        m.szHeight = u"120";
        m.szText = u"A picture";
        m.iAlign = 0;
        m.iRows = 3;
        // Rows count from zero. Row 19 lies far beyond the three rows shown and is stored all the
        // same.
        m.szParName[2] = u"name";
        m.szParValue[19] = u"last";
        m.iNewWindow = 1;
        EXPECT_TRUE(m.Done());
        EXPECT_EQ(figure->szFile, CString(c.stored)) << CString(c.typed).ToUtf8();
        EXPECT_EQ(figure->iKind, c.kind);
        EXPECT_EQ(figure->szWidth, CString(u"-1"));
        EXPECT_EQ(figure->szHeight, CString(u"120"));
        EXPECT_EQ(figure->iAlign, -1);
        EXPECT_EQ(figure->iRows, 3);
        EXPECT_EQ(figure->RowName(2), CString(u"name"));
        EXPECT_EQ(figure->RowValue(19), CString(u"last"));
        EXPECT_EQ(figure->iLinkInPlace, 0);
    }
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(MediaCtlTest, AStoredNegativeSizeOpensEmptyAndAnEmptyFileBoxKeepsTheShownName)
{
    figure->szWidth = u"-1";
    figure->szHeight = u"50%";
    figure->szFile = u"shown.png";
    MediaCtl& m = Open();
    EXPECT_TRUE(m.szWidth.IsEmpty());
    EXPECT_EQ(m.szHeight, CString(u"50%"));
    m.szFile = u"";
    EXPECT_TRUE(m.Done());
    EXPECT_EQ(figure->szFile, CString(u"shown.png"));
}

TEST_F(MediaCtlTest, AChosenFileIsCopiedInAndTheOldOneGoesOnlyAfterwards)
{
    figure->szFile = u"old.png";
    folder.WriteFile(u"work/old.png", "old");
    folder.WriteFile(u"outside/New Picture.png", "new");
    MediaCtl& m = Open();
    m.OnFileChosen(folder(u"outside/New Picture.png"));
    EXPECT_EQ(run.szLastDir, folder(u"outside/"));
    EXPECT_FALSE(PathExists(folder(u"work/new_picture.png"))) << "nothing is copied before Done";
    // Done asks one question, about the replaced old.png; Yes lets it be deleted once the new file
    // has been copied.
    boxes.Answer(IDYES);
    EXPECT_TRUE(m.Done());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes[0].text.Find(u"new_picture.png"), -1);
    EXPECT_NE(boxes[0].text.Find(u"old.png"), -1);
    EXPECT_EQ(folder.ReadFile(u"work/new_picture.png"), "new");
    EXPECT_FALSE(PathExists(folder(u"work/old.png")));
    EXPECT_EQ(figure->szFile, CString(u"new_picture.png"));
}

TEST_F(MediaCtlTest, OnlyAFigureOpenedWithAFileKindIsAskedAboutItsOldFile)
{
    struct Case {
        int hadFigure, kindAtOpen;
        int questions;
    };
    // The kind at opening decides, not the kind at Done, which is picture in each case. Here only
    // picture and object raise the question, and a picture does not when the run had no figure. No
    // old.png exists on disk, so the stored name alone brings the question.
    const Case cases[] = {{1, FIG_PICTURE, 1}, {1, FIG_OBJECT, 1}, {1, FIG_ADDRESS, 0},
                          {1, FIG_HTML, 0},    {1, FIG_VIDEO, 0},  {0, FIG_PICTURE, 0}};
    for (const Case& c : cases) {
        figure->iKind = c.kindAtOpen;
        figure->szFile = u"old.png";
        run.iHasFigure = c.hadFigure;
        run.iHasAudio = 1;
        MediaCtl& m = Open();
        m.iKind = FIG_PICTURE;
        m.szFile = u"Other.png";
        boxes.Clear();
        boxes.Answer(IDNO);
        EXPECT_TRUE(m.Done());
        EXPECT_EQ(boxes.Count(), c.questions) << c.hadFigure << "/" << c.kindAtOpen;
    }
}

TEST_F(MediaCtlTest, AFileAnotherElementNamesIsNeverDeleted)
{
    figure->szFile = u"shared.png";
    auto* other = new cFigBull();
    // The list is split at the bar, and its entries match without regard to outer blanks or case,
    // so this one counts as naming shared.png.
    other->szOtherFiles = u"a.gif| Shared.PNG ";
    doc.lstElem.AddTail(other);
    folder.WriteFile(u"work/shared.png", "shared");
    MediaCtl& m = Open();
    m.szFile = u"mine.png";
    boxes.Answer(IDYES);
    EXPECT_TRUE(m.Done());
    // The question is still asked; it is the deletion after Yes that is held back.
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(PathExists(folder(u"work/shared.png")));
    EXPECT_EQ(figure->szFile, CString(u"mine.png"));
}

TEST_F(MediaCtlTest, CraftedNamesTouchNothingOutsideTheWorkingFolder)
{
    folder.WriteFile(u"outside/keep.png", "keep");
    folder.WriteFile(u"victim.png", "victim");
    ASSERT_EQ(0, ::symlink(NativePath(folder(u"victim.png")).c_str(), NativePath(folder(u"work/link.png")).c_str()));
    struct Case {
        const char16_t* oldName;
        const char16_t* chosen;
    };
    // Each old name leads out of the working folder in its own way: by going up, through a
    // symbolic link and by an absolute path. Yes is queued for a deletion, and the files behind
    // those names must survive it.
    const Case cases[] = {
        {u"../victim.png", u"outside/keep.png"},
        {u"link.png", u"outside/keep.png"},
        {u"/etc/hostname", u"outside/keep.png"},
    };
    for (const Case& c : cases) {
        figure->iKind = FIG_PICTURE;
        figure->szFile = c.oldName;
        MediaCtl& m = Open();
        m.OnFileChosen(folder(c.chosen));
        boxes.Answer(IDYES);
        m.Done();
        EXPECT_EQ(folder.ReadFile(u"victim.png"), "victim") << CString(c.oldName).ToUtf8();
        EXPECT_EQ(folder.ReadFile(u"work/keep.png"), "keep");
    }
    EXPECT_TRUE(PathExists(u"/etc/hostname"));
    // A chosen file reached through a link is not copied: it is reported.
    ::unlink(NativePath(folder(u"work/link.png")).c_str());
    // The loop may or may not have left the earlier link, and symlink fails on a name that exists,
    // so the name is freed first and the result of unlink ignored.
    ASSERT_EQ(0, ::symlink(NativePath(folder(u"victim.png")).c_str(), NativePath(folder(u"work/link.png")).c_str()));
    figure->szFile = u"keep.png";
    MediaCtl& m = Open();
    m.OnFileChosen(folder(u"work/link.png"));
    m.szFile = u"copy.png";
    boxes.Clear();
    EXPECT_FALSE(m.Done());
    EXPECT_FALSE(PathExists(folder(u"work/copy.png")));
    EXPECT_EQ(figure->szFile, CString(u"keep.png"));
}

TEST_F(MediaCtlTest, ACopyTheWorkingFolderRefusesIsReportedAndTheOldNameStays)
{
    figure->szFile = u"old.png";
    folder.WriteFile(u"work/old.png", "old");
    folder.WriteFile(u"outside/new.png", "new");
    MediaCtl& m = Open();
    m.OnFileChosen(folder(u"outside/new.png"));
    boxes.Answer(IDYES);
    bool done = true;
    if (::geteuid() == 0) {
        // Root writes into any folder: a full disk refuses the copy instead.
        FileSizeLimit full(0);
        done = m.Done();
    } else {
        // Without write permission the folder stays readable but takes no new file. The permission
        // is given back right after Done, so that later writes and the clean-up of the folder can
        // work.
        ASSERT_EQ(0, ::chmod(NativePath(folder(u"work")).c_str(), 0555));
        done = m.Done();
        ::chmod(NativePath(folder(u"work")).c_str(), 0755);
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(figure->szFile, CString(u"old.png"));
    EXPECT_EQ(folder.ReadFile(u"work/old.png"), "old") << "the old file stays when the new one failed";
    // The first box is the question about old.png, answered Yes; the second reports the failed
    // copy with the full target path.
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_NE(boxes[1].text.Find(folder(u"work/new.png")), -1) << boxes[1].text.ToUtf8();
}

TEST_F(MediaCtlTest, SwitchedOffMediaAskAndDeleteTheirFilesOnlyAtDone)
{
    figure->szFile = u"pic.png";
    sound->szFile = u"clip.mp3";
    sound->iPlayMode = 0;
    folder.WriteFile(u"work/pic.png", "p");
    folder.WriteFile(u"work/clip.mp3", "c");
    MediaCtl& m = Open();
    // Each switch-off shows two boxes: OK confirms taking the medium out, then Yes allows its file
    // to be deleted. The handler returns the state the check box should have, here off.
    boxes.Answer(IDOK);
    boxes.Answer(IDYES);
    EXPECT_FALSE(m.OnFigureCheck(false));
    boxes.Answer(IDOK);
    boxes.Answer(IDYES);
    EXPECT_FALSE(m.OnSoundCheck(false));
    EXPECT_EQ(boxes.Count(), 4);
    EXPECT_TRUE(PathExists(folder(u"work/pic.png"))) << "a cancelled dialog would keep it";
    EXPECT_EQ(run.iHasFigure, 0);
    EXPECT_EQ(run.iHasAudio, 0);
    EXPECT_TRUE(m.Done());
    EXPECT_FALSE(PathExists(folder(u"work/pic.png")));
    EXPECT_FALSE(PathExists(folder(u"work/clip.mp3")));

    // A web-address sound is never offered for deletion; Cancel keeps the box.
    sound->iPlayMode = 1;
    run.iHasAudio = 1;
    run.iHasFigure = 1;
    MediaCtl& again = Open();
    boxes.Clear();
    // Cancel answers the first try and OK the second: two boxes in all, so no question about the
    // file was added.
    boxes.Answer(IDCANCEL);
    EXPECT_TRUE(again.OnSoundCheck(false));
    boxes.Answer(IDOK);
    EXPECT_FALSE(again.OnSoundCheck(false));
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(MediaCtlTest, TheSoundIsCleanedCopiedAndWrittenAtDone)
{
    folder.WriteFile(u"outside/Bell Ring.WAV", "ring");
    run.iHasAudio = 0;
    MediaCtl& m = Open();
    EXPECT_EQ(run.iHasFigure, 1);
    EXPECT_TRUE(m.OnSoundCheck(true));
    m.OnSoundChosen(folder(u"outside/Bell Ring.WAV"));
    m.szSoundText = u"Ring ";
    m.szSoundAttr = u"loop";
    m.iHtml5 = 1;
    m.OnSoundLink(true);
    EXPECT_TRUE(m.Done());
    EXPECT_EQ(boxes.Count(), 0) << "a new sound asks about no old file";
    EXPECT_EQ(sound->szFile, CString(u"bell_ring.wav"));
    EXPECT_EQ(folder.ReadFile(u"work/bell_ring.wav"), "ring");
    EXPECT_EQ(sound->szCaption, CString(u"Ring "));
    EXPECT_EQ(sound->szAttr, CString(u"loop"));
    EXPECT_EQ(sound->iHtml5, 1);
    EXPECT_EQ(sound->iKind, 1);
    EXPECT_EQ(sound->iPlayMode, 0);
}

// The boxes' refusals say the true reason; a sound's box takes any file.
TEST_F(MediaCtlTest, ATypedPathIsRefusedForItsOwnReason)
{
    folder.WriteFile(u"outside/readme.txt", "read me\n");
    struct Case {
        bool sound;
        const char16_t* typed;
        const char16_t* reason; // null: taken
    };
    // The last case has no fixed text, since its path lies in the test's own folder and is known
    // only at run time; a null in its place stands for that path.
    const Case cases[] = {
        // The course was never saved: it has no folder to take a path from.
        {false, u"pictures/Big One.png", u"Until the course is saved"},
        {true, u"sounds/clip.mp3", u"Until the course is saved"},
        {true, u"https://example.org/clip.mp3", u"\"Web address\""},
        {false, u"https://example.org/big.png", u"\"Picture from a web address\""},
        {true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const CString typed = c.typed ? CString(c.typed) : folder(u"outside/readme.txt");
        SCOPED_TRACE(typed.ToUtf8());
        figure->iKind = FIG_PICTURE;
        figure->szFile.Empty();
        sound->szFile.Empty();
        sound->iPlayMode = 0;
        MediaCtl& m = Open();
        (c.sound ? m.szSoundFile : m.szFile) = typed;
        boxes.Clear();
        EXPECT_EQ(m.TakeTypedFiles(), c.reason == nullptr);
        if (!c.reason) {
            EXPECT_EQ(boxes.Count(), 0);
            continue;
        }
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_NE(boxes[0].text.Find(typed), -1) << boxes[0].text.ToUtf8();
        EXPECT_NE(boxes[0].text.Find(c.reason), -1) << boxes[0].text.ToUtf8();
    }
}

} // namespace
