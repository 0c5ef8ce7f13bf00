// The sample course with its second chapter edited through the page editor
// as an author would: the chapter opened from the outline, a page added on
// the new-page tab with its title, text and four rows (one moved a level
// in), a picture and a sound on the first row through the media dialog, a
// link through the link dialog, a tip box, a page heading, a second page
// added and deleted again, the page previewed and the editor closed. The
// saved project holds the new page's records where the chapter ends and is
// otherwise the sample's. With LXR_PAGE_EDITED naming a folder the course
// is saved there, where the browser suite generates it and checks that its
// pages load cleanly and that its pictures and sounds are files of the
// site.

#include "PageRowIds.h"
#include "SampleOutline.h"
#include "document/BrowserLaunch.h"
#include "generator/GenerateCommand.h"
#include "model/elements/cLastGen.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Process.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/linkdialog.h"
#include "resources/dialogs/mediadialog.h"
#include "resources/dialogs/smalldlgs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The records the edits add where the chapter ends: the new page, its
// heading, its rows (the second moved a level in) with the first row's
// picture (beside the row, right) and sound (a play button), the tip box
// and the link. The deleted page leaves nothing.
constexpr char kNewPage[] = R"(*ELE 105
Stacking shelves
Heavy boxes low, light boxes high.
*ELE 62 0 0


<meta name="keywords" content="stacking, shelves">
*ELE 143 1 0
Put the heaviest boxes on the lowest shelf.
*ELE 172 -1 -1 0 1 0 1 0
shelf_stack.png
Heavy boxes on the lowest shelf
*ELE 179 1 0 0
stack_call.wav

The stacking call
*ELE 143 2 0
Keep them between knee and shoulder height.
*ELE 143 1 0
Use a step, never a box, to reach higher.
*ELE 143 1 0
Label what is heavy.
*ELE 230
Look up before you stack.
*ELE 137 0
https://www.example.org/health/stacking
Stacking guide
)";
// The preview's folder, kept as the last output folder before the first
// chapter.
constexpr char kLastOutput[] = "*ELE 56 0\nSITE/\n";

// The folder the course is saved into: the browser suite's when it names
// one, else the test's own.
fs::path Target(const CString& own)
{
    const char* named = std::getenv("LXR_PAGE_EDITED");
    return named && *named ? fs::path(named) : fs::path(own.ToUtf8());
}

class PageCourse : public SampleOutlineTest {
protected:
    static void Command(PageDlg& dlg, UINT id) { dlg.SendMessage(WM_COMMAND, id, 0); }
};

TEST_F(PageCourse, AChapterEditedThroughThePageEditorIsSavedAsExpected)
{
    // The author's own files, outside the course: a picture and a sound.
    ASSERT_TRUE(CreateDirectory(folder(u"mine")));
    fs::copy_file(fs::path(LXR_FIXTURES_DIR) / "content/picture600x300.png",
                  fs::path(folder(u"mine/Shelf Stack.PNG").ToUtf8()));
    fs::copy_file(fs::path((doc->szTempDir + u"lift-tip.wav").ToUtf8()),
                  fs::path(folder(u"mine/Stack Call.WAV").ToUtf8()));

    PageDlg& dlg = OpenFromOutline("Lifting the right way");
    ASSERT_EQ(dlg.ctl.iTabKind, 0);
    const int pages = dlg.ctl.iPageCnt;
    dlg.tabCtrl.ClickTab(dlg.ctl.TabCount() - 1);
    ASSERT_EQ(dlg.ctl.iCurTab, pages + 1);
    ASSERT_EQ(dlg.ctl.iTabKind, 1);
    ASSERT_EQ(dlg.ctl.iRowCnt, 3);
    Type(dlg, PageIds::kPageTitle, u"Stacking shelves");
    Type(dlg, PageIds::kPageText, u"Heavy boxes low, light boxes high.");
    Type(dlg, PageIds::kRowText, u"Put the heaviest boxes on the lowest shelf.");
    Type(dlg, PageIds::kRowText + 1, u"Keep them between knee and shoulder height.");
    Type(dlg, PageIds::kRowText + 2, u"Use a step, never a box, to reach higher.");
    Command(dlg, kFirstRowInsert + 2);
    ASSERT_EQ(dlg.ctl.iRowCnt, 4);
    Type(dlg, PageIds::kRowText + 3, u"Label what is heavy.");
    Command(dlg, kFirstRowLevelIn + 1);

    {
        ModalScript script;
        script.Expect(IDD_MEDIA)
            .Press(IDC_MEDIA_FILE_BUTTON)
            .SetText(IDC_MEDIA_TEXT, u"Heavy boxes on the lowest shelf")
            .Check(IDC_MEDIA_SOUND_CHECK)
            .Press(IDC_MEDIA_SOUND_BUTTON)
            .SetText(IDC_MEDIA_SOUND_DESC, u"The stacking call")
            .Press(IDC_MEDIA_DONE);
        script.Expect(ModalKind::FileDialog).File(folder(u"mine/Shelf Stack.PNG")).Return(IDOK);
        script.Expect(ModalKind::FileDialog).File(folder(u"mine/Stack Call.WAV")).Return(IDOK);
        Command(dlg, kFirstRowMedia);
        EXPECT_EQ(script.Pending(), 0u);
    }
    {
        ModalScript script;
        script.Expect(IDD_LINKS)
            .SetText(IDC_LINK_URL, u"https://www.example.org/health/stacking")
            .SetText(IDC_LINK_TEXT, u"Stacking guide")
            .Press(ID_EDITOR_CLOSE);
        Command(dlg, PageIds::kLink);
        EXPECT_EQ(script.Pending(), 0u);
    }
    Command(dlg, PageIds::kTip);
    Type(dlg, PageIds::kTipText, u"Look up before you stack.");
    {
        ModalScript script;
        script.Expect(IDD_HEAD).SetText(IDC_HEAD_TEXT, u"<meta name=\"keywords\" content=\"stacking, shelves\">").Press(IDOK);
        Command(dlg, ID_EDITOR_PAGE_HEAD);
        EXPECT_EQ(script.Pending(), 0u);
    }

    // A second page, added and deleted again.
    dlg.tabCtrl.ClickTab(dlg.ctl.TabCount() - 1);
    ASSERT_EQ(dlg.ctl.iCurTab, pages + 2);
    Type(dlg, PageIds::kPageTitle, u"Page made by mistake");
    boxes.Answer(IDOK);
    Command(dlg, ID_EDITOR_DELETE);
    EXPECT_EQ(dlg.ctl.iCurTab, pages + 1);
    EXPECT_EQ(dlg.ctl.TabCount(), pages + 3);
    ASSERT_EQ(boxes.Count(), 1);

    // The preview generates the shown page into the last output folder and
    // opens it; the browser is started as a program.
    const CString workingDirectory = GetCurrentDirectory();
    const CString site = folder(u"site/");
    ASSERT_TRUE(CreateDirectory(site));
    doc->FindOrMakeLastGen();
    ASSERT_NE(doc->p_lastGen, nullptr);
    doc->p_lastGen->szFolder = site;
    DocLaunchers launchers = GetDocLaunchers();
    launchers.generate = RunGeneration;
    DocLaunchersScope generating(std::move(launchers));
    std::vector<CString> opened;
    const ProcessLaunchHook previous = SetProcessLaunchHook([&opened](const ProcessLaunch& launch, int*) {
        opened.push_back(launch.arguments.back());
        return TRUE;
    });
    boxes.Answer(IDYES);  // a folder this session did not generate into
    boxes.Answer(IDYES);  // view it now
    Command(dlg, ID_EDITOR_PREVIEW);
    SetProcessLaunchHook(previous);
    SetCurrentDirectory(workingDirectory);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], FileUrl(site + u"prvw.htm"));
    const std::string preview = ReadBytes(site + u"prvw.htm");
    for (const char* text : {"Stacking shelves", "shelf_stack.png", "stack_call.wav", "stacking, shelves"})
        EXPECT_NE(preview.find(text), std::string::npos) << text;
    EXPECT_EQ(boxes.Count(), 3) << boxes.Boxes().back().text.ToUtf8();

    Command(dlg, ID_EDITOR_CLOSE);
    EXPECT_FALSE(dlg.WindowCreated());
    const fs::path target = Target(folder(u"edited"));
    fs::create_directories(target);
    const CString saved = CString::FromUtf8((target / "SafeLifting.lxt").string());
    ASSERT_TRUE(doc->OnSaveDocument(saved));
    std::string after = ReadBytes(saved);
    const std::string sitePath = site.ToUtf8();
    for (std::size_t at = after.find(sitePath); at != std::string::npos; at = after.find(sitePath, at))
        after.replace(at, sitePath.size(), "SITE/");
    std::string expected = Before();
    const std::size_t chapterEnd = expected.find("*ELE 102 0 0 0 1 0\nFinal test");
    ASSERT_NE(chapterEnd, std::string::npos);
    expected.insert(chapterEnd, kNewPage);
    expected.insert(expected.find("*ELE 102 "), kLastOutput);
    EXPECT_EQ(after, expected);
    // The file list carries the copied picture and sound.
    const std::string files = ReadBytes(CString::FromUtf8((target / "SafeLifting.lxg").string()));
    for (const char* name : {"\nshelf_stack.png\n", "\nstack_call.wav\n"})
        EXPECT_NE(files.find(name), std::string::npos) << name;
}

} // namespace
