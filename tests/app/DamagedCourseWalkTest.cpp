// A damaged course opened and saved through the main window by mouse and
// keys: the open names each loss by what the author knows, and the first
// Ctrl+S says once, before it writes, what the saved course will lack.

#include "MainWindowInput.h"
#include "LxrTestPaths.h"
#include "app/StartDlg.h"
#include "document/CTovrin1Doc.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/startup.h"
#include "resources/dialogs/ui.h"
#include "support/FileBytes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using DamagedCourseWalk = MainWindowInput;

const std::string kSampleCourse = std::string(LXR_FIXTURES_DIR) + "/../../examples/safe-lifting/SafeLifting";

std::string Shown(const std::vector<CString>& texts)
{
    std::string all;
    for (const CString& text : texts)
        all += text.ToUtf8() + "\n--\n";
    return all;
}

TEST_F(DamagedCourseWalk, TheOpenNamesEachLossAndTheFirstSaveTellsThemOnce)
{
    // Two records the program cannot take, before the 20th and 30th headers.
    std::string project = ReadBytes(kSampleCourse + ".lxt");
    std::vector<long> lines;
    for (const auto& [before, inserted] : {std::pair{30, "*ELE 999 1\nunknown\n"}, std::pair{20, "*ELE abc\nstray\n"}}) {
        std::size_t at = 0;
        for (int headers = 0; headers < before; ++headers)
            at = project.find("\n*ELE", at) + 1;
        project.insert(at, inserted);
        lines.insert(lines.begin(), 1 + std::count(project.begin(), project.begin() + static_cast<long>(at), '\n'));
    }
    lines[1] += 2;  // the damaged header went in above the unknown record
    // The title page's picture with a size ten bytes too many, and the list
    // cut inside the next picture.
    std::string list = ReadBytes(kSampleCourse + ".lxg");
    const std::size_t logo = list.find("*ELE 300 135\nlogo.png\n");
    ASSERT_NE(logo, std::string::npos);
    list.replace(logo, 12, "*ELE 300 145");
    list.resize(list.find("pallet.png\n") + 20);
    folder.WriteFile(u"course.lxt", project);
    folder.WriteFile(u"course.lxg", list);
    const CString path = folder(u"course.lxt");

    {
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) { UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_CLOSE)); });
        PumpMessages();
    }
    EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
    PumpMessages();

    // Each box's text, read as shown, and OK clicked.
    std::vector<CString> texts;
    std::string projectAtWarning;
    const auto readAndClose = [&](CWnd& box) {
        CString text;
        box.GetDlgItemText(IDC_MSGBOX_TEXT, text);
        texts.push_back(text);
        if (text.Find(u"Saving it now") >= 0)
            projectAtWarning = ReadBytes(path);
        UserInput::ClickMiddle(box.GetDlgItem(IDOK));
    };
    {
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(path).Return(IDOK);
        for (int box = 0; box < 4; ++box)
            script.Expect(IDD_MSGBOX).Do(readAndClose);
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd&) { UserInput::Key(VK_ESCAPE); });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u) << Shown(texts);
    }
    ASSERT_NE(Outline(), nullptr);
    const std::string opened = Shown(texts);
    for (const std::string& said : {"Line " + std::to_string(lines[0]) + " of the course file starts a damaged record",
                                    std::string("LoadFile:Element 999 not found"), std::string("wrong size for logo.png"),
                                    std::string("cut short"), std::string("pallet.png")})
        EXPECT_NE(opened.find(said), std::string::npos) << said << " in:\n" << opened;

    texts.clear();
    {
        ModalScript script;
        script.Expect(IDD_MSGBOX).Do(readAndClose);
        UserInput::Click(&Outline()->tree, CPoint(5, 5));
        UserInput::Key('S', FCONTROL);
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(texts.size(), 1u) << Shown(texts);
    for (const std::string& said : {"the damaged record at line " + std::to_string(lines[0]),
                                    "the record of type 999 at line " + std::to_string(lines[1]), std::string("pallet.png")})
        EXPECT_NE(texts[0].ToUtf8().find(said), std::string::npos) << said << " in:\n" << texts[0].ToUtf8();
    EXPECT_EQ(projectAtWarning, project) << "told before the course is written";
    EXPECT_EQ(ReadBytes(path).find("*ELE abc"), std::string::npos);

    // Told once: the next save asks nothing (a box would find no answer).
    ModalScript none;
    UserInput::Key('S', FCONTROL);
    PumpMessages();
}

} // namespace
