// A generation run under its real progress window: the person presses Stop
// or Cancel while the chapters are written, and the run ends stopped with
// what it wrote so far, the folder it started in and no window left.

#include "LxrTestPaths.h"
#include "support/SampleCoursePath.h"
#include "UiTestSupport.h"

#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"

#include "document/CTovrin1Doc.h"
#include "document/CourseShell.h"
#include "generator/GenerateCommand.h"
#include "platform/core/FileSystem.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/progress.h"
#include "ui/PrgDlg.h"

#include <filesystem>

namespace {

// Hands the run a real PrgDlg as its progress object, so the scripted button press has a window to
// reach.
class WindowShell : public CourseShell {
public:
    std::unique_ptr<GenProgress> MakeProgress() override { return std::make_unique<PrgDlg>(nullptr); }
};

class GenRunProgressTest : public ResourceModuleTest {
protected:
    TestFolder folder;
    MessageBoxRecorder boxes;
};

TEST_F(GenRunProgressTest, StopOrCancelEndsTheRunWithZero)
{
    for (const UINT button : {UINT(ID_PROGRESS_STOP), UINT(IDCANCEL)}) {
        SCOPED_TRACE(button);
        WindowShell shell;
        CourseShell* previous = SetCourseShell(&shell);
        CTovrin1Doc doc;
        doc.szProgDir = CString::FromUtf8(std::string(LXR_FIXTURES_DIR) + "/progdir/");
        ASSERT_TRUE(doc.OnOpenDocument(CString::FromUtf8(kSample)));
        // Set again after opening, so the run uses the fixture folder whatever OnOpenDocument left
        // in this field.
        doc.szProgDir = CString::FromUtf8(std::string(LXR_FIXTURES_DIR) + "/progdir/");
        // Each button gets its own folder, so what the Stop round wrote cannot satisfy the checks
        // of the Cancel round.
        const CString out = folder(button == IDCANCEL ? u"cancel/" : u"stop/");
        CreateDirectory(out);
        // Planted so that the check after the run proves a stopped run still removes this file.
        folder.WriteFile(CString(button == IDCANCEL ? u"cancel/" : u"stop/") + u"print2.tmp", "x");

        ModalScript script;
        // Queued before the run starts, since RunGeneration returns only once the run is over.
        script.ExpectPump(IDD_PROGRESS, 3).Press(button);
        const CString before = GetCurrentDirectory();
        const GenOutcome outcome = RunGeneration(doc, out, GenMode::Site);
        // The shell is local to this round, so the earlier one goes back before an ASSERT below
        // can leave the test.
        SetCourseShell(previous);

        EXPECT_EQ(0, outcome.result);
        EXPECT_EQ(0u, script.Pending());
        EXPECT_EQ(before, GetCurrentDirectory());
        EXPECT_TRUE(std::filesystem::is_directory(out.ToUtf8() + "images"));
        EXPECT_FALSE(std::filesystem::exists(out.ToUtf8() + "print2.tmp"));
        // The document still holds the progress object after the run; only its window handle must
        // be gone.
        auto* window = dynamic_cast<PrgDlg*>(doc.dlgPrg.get());
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(nullptr, window->m_hWnd);
        // Proves the button cut the run short: a run that started every chapter would have equal
        // counts and fail here.
        EXPECT_LT(doc.gen.iChapsStarted, doc.iChapCnt);
    }
}

} // namespace
