// The folder browser's callback under a script: it is told when the browser
// opens and when the selection moves, and what it sends back is what the
// browser selects and shows; an answer without a folder takes the selection.

#include "platform/core/MessageBox.h"
#include "platform/core/NativePath.h"
#include "platform/window/FolderBrowser.h"
#include "platform/window/Dialog.h"
#include "platform/window/ModalDispatcher.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

namespace {

// Drives SHBrowseForFolder from tests and checks both what it reports and the folder it gives. The
// callback writes each message into a Told, whose address travels through the browser's lParam and
// comes back as the callback's data argument. On opening it sends the start folder and a status
// text, and on each selection change it records the path and echoes it as the status. A test
// queues its ModalScript expectations before opening the browser, because the answers must be
// ready while the call is still running. What was told is compared afterwards.
struct Told {
    std::vector<UINT> messages;
    std::vector<CString> paths;
    CString start;
};

int Callback(HWND browser, UINT message, LPARAM parameter, LPARAM data)
{
    auto& told = *reinterpret_cast<Told*>(data);
    told.messages.push_back(message);
    CWnd* window = CWnd::FromHandle(browser);
    if (message == BFFM_INITIALIZED) {
        // TRUE marks the parameter as a path string rather than an item list. SendMessage returns
        // only after the message is handled, so the pointer into told.start stays valid for as
        // long as it is needed.
        window->SendMessage(BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(told.start.GetString()));
        window->SendMessage(BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(u"starting"));
    } else if (message == BFFM_SELCHANGED) {
        // The path is copied into a CString here, so the tests can compare it after the browser
        // has gone.
        told.paths.emplace_back(reinterpret_cast<const char16_t*>(parameter));
        window->SendMessage(BFFM_SETSTATUSTEXT, 0, parameter);
    }
    return 0;
}

class FolderBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("lxr-browser-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "start");
        std::filesystem::create_directories(root / "other");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    CString Path(const char* name) const { return CString::FromUtf8((root / name).string()); }
    // Keeps only the address of told, so the Told must outlive the SHBrowseForFolder call that
    // uses this info.
    BROWSEINFO Info(Told& told) const
    {
        BROWSEINFO info;
        info.lpszTitle = u"Results";
        info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
        info.lpfn = Callback;
        info.lParam = reinterpret_cast<LPARAM>(&told);
        return info;
    }
    std::filesystem::path root;
};

TEST_F(FolderBrowserTest, TheCallbackSelectsTheStartAndFollowsTheSelection)
{
    Told told;
    told.start = Path("start");
    ModalScript script;
    script.Expect(ModalKind::FolderDialog)
        .Do([&](CWnd& w) {
            auto& browser = static_cast<CFolderBrowser&>(w);
            // The start is already selected at this point, yet only the opening message was told:
            // a selection set from within BFFM_INITIALIZED brings no BFFM_SELCHANGED.
            EXPECT_EQ(told.messages, std::vector<UINT>{BFFM_INITIALIZED});
            EXPECT_EQ(browser.GetSelection(), Path("start"));
            EXPECT_EQ(browser.GetStatusText(), CString(u"starting"));
            browser.SelectFolder(Path("other"));
            // The status changes because SelectFolder reaches the callback before it returns, and
            // the callback sends the new path back as the text.
            EXPECT_EQ(browser.GetStatusText(), Path("other"));
        })
        .Return(IDOK);
    CString folder;
    ASSERT_TRUE(SHBrowseForFolder(Info(told), folder));
    EXPECT_EQ(folder, Path("other")) << "OK without a folder of the script's own takes the selection";
    EXPECT_EQ(told.messages, (std::vector<UINT>{BFFM_INITIALIZED, BFFM_SELCHANGED}));
    EXPECT_EQ(told.paths, std::vector<CString>{Path("other")});
}

TEST_F(FolderBrowserTest, AStartThatIsNoFolderSelectsNothingAndCancelKeepsTheFolder)
{
    struct Case {
        const char* what;
        const char* start;
        INT_PTR answer;
        bool chosen;
    } cases[] = {
        {"a missing start, OK", "missing", IDOK, false},
        {"a file as start, OK", "file.txt", IDOK, false},
        {"an existing start, Cancel", "start", IDCANCEL, false},
        {"an existing start, OK", "start", IDOK, true},
    };
    // This start exists but is not a folder, unlike "missing", which is not there at all. It lies
    // under root, so TearDown removes it too.
    std::FILE* file = std::fopen((root / "file.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    for (const Case& c : cases) {
        Told told;
        told.start = Path(c.start);
        ModalScript script;
        script.Expect(ModalKind::FolderDialog).Return(c.answer);
        // A marker no case can choose, so a refused or cancelled browse that wrote to the folder
        // would show. With "missing" and IDOK, for example, the call gives FALSE and the text
        // stays.
        CString folder = u"unchanged";
        EXPECT_EQ(SHBrowseForFolder(Info(told), folder), c.chosen ? TRUE : FALSE) << c.what;
        EXPECT_EQ(folder, c.chosen ? Path(c.start) : CString(u"unchanged")) << c.what;
    }
}

// A browser opened from a dialog that waits (the upload dialog's) takes the
// mouse as one opened alone: a click selects a folder, Cancel ends it.
TEST_F(FolderBrowserTest, OpenedFromAWaitingDialogItTakesTheMouse)
{
    DialogTemplate waiting;
    waiting.cx = 120;
    waiting.cy = 60;
    waiting.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    waiting.caption = u"Upload";
    CDialog dialog;
    dialog.InitModalIndirect(waiting);
    ModalScript script;
    // Runs while the dialog is open, so the browser opens nested inside it, with the dialog as
    // owner.
    script.Expect(ModalKind::Dialog).Do([&](CWnd& shown) {
        Told told;
        told.start = Path("");
        BROWSEINFO info = Info(told);
        info.hwndOwner = &shown;
        CString folder = u"unchanged";
        EXPECT_FALSE(SHBrowseForFolder(info, folder));
        EXPECT_EQ(folder, CString(u"unchanged"));
        // The browser has ended by now, and this key goes to the dialog still waiting, so that
        // DoModal can return.
        UserInput::Key(VK_ESCAPE);
    });
    // Queued before DoModal although it is met second, since the browser opens from within the
    // first expectation's step.
    script.Expect(ModalKind::FolderDialog).Live([] {
        const CString name = UserInput::ClickFirstFileDialogEntry();
        EXPECT_FALSE(name.IsEmpty()) << "the browser lists nothing";
        EXPECT_TRUE(UserInput::FileDialogSelected(name)) << "the click chose no folder";
        EXPECT_TRUE(UserInput::ClickButton(u"Cancel"));
    });
    dialog.DoModal();
    EXPECT_EQ(script.Pending(), 0u);
}

// A folder whose name is not UTF-8 is selected as the browser's start, a
// folder like it inside is entered by a double-click, and OK gives it, and
// tells the callback of it, as the folder's own bytes.
TEST_F(FolderBrowserTest, AFolderNamedInAnotherEncodingIsChosenAsItsBytes)
{
    // The byte E9 followed by no continuation byte is not valid UTF-8, so a conversion through
    // UTF-8 text would lose it.
    const std::string start = (root / "caf\xe9").string();
    std::filesystem::create_directories(start + "/n\xe9st");
    const struct {
        const char* what;
        std::function<void()> person;
        std::string chosen;
        std::string told;
    } cases[] = {
        {"the start, by OK", [] { EXPECT_TRUE(UserInput::ClickButton(u"Choose")); }, start, ""},
        {"a folder inside, entered by a double-click",
         [] {
             // The list shows the undecodable byte as the replacement character, so the entry is
             // found by that name while the expected result keeps the byte E9.
             EXPECT_TRUE(UserInput::DoubleClickFileDialogEntry(u"n\uFFFDst"));
             EXPECT_TRUE(UserInput::ClickButton(u"Choose"));
         },
         start + "/n\xe9st", start + "/n\xe9st"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Told told;
        // PathFromNative is used instead of the fixture's Path, which reads its bytes as UTF-8.
        told.start = PathFromNative(start);
        ModalScript script;
        script.Expect(ModalKind::FolderDialog).Live(c.person);
        CString folder;
        EXPECT_TRUE(SHBrowseForFolder(Info(told), folder));
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(NativePath(folder), c.chosen);
        // The callback hears of each folder the selection moves to.
        EXPECT_EQ(told.paths.empty() ? std::string() : NativePath(told.paths.back()), c.told);
    }
}

} // namespace
