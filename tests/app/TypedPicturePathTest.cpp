// A path typed into the media dialog's file box, by keys, and Done clicked:
// the whole path of a file outside the course is taken in as the file
// chooser takes it (copied into the course under its clean name, which the
// element names); a text that names no file is refused with a message and
// the dialog stays open.

#include "SampleTestEditors.h"
#include "model/elements/cFigBull.h"
#include "platform/core/FileSystem.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/mediadialog.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class TypedPicturePathTest : public SampleTestEditors {
protected:
    // The names the course's figures give, as written.
    std::vector<std::string> FigureFiles() const
    {
        std::vector<std::string> files;
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (auto* figure = dynamic_cast<cFigBull*>(elem))
                files.push_back(figure->szFile.ToUtf8());
        }
        return files;
    }

    // The media dialog of the page's first row: `typed` replaces the file
    // box's text and Done is clicked; when `refused`, one message says why
    // (holding `reason` when given) and the dialog stays, left then by Esc;
    // else `asked` questions come (whether the replaced file goes).
    void TypeAndDone(const CString& typed, bool refused, const char16_t* reason = nullptr, int asked = 0)
    {
        const HTREEITEM node = FindNode(view.tree, view.tree.GetRootItem(), "2.1 Before you lift");
        ASSERT_NE(node, nullptr);
        view.tree.ClickItem(node);
        view.tree.DoubleClickItem(node);
        ASSERT_NE(doc->p_pageDlg, nullptr);
        ModalScript script;
        script.Expect(IDD_MEDIA).Do([&](CWnd& media) {
            UserInput::ClickShown(media, *media.GetDlgItem(IDC_MEDIA_FILE));
            UserInput::Key(VK_HOME);
            UserInput::Key(VK_END, FSHIFT);
            UserInput::Type(typed);
            UserInput::ClickShown(media, *media.GetDlgItem(IDC_MEDIA_DONE));
            if (refused) {
                EXPECT_TRUE(media.IsWindowVisible()) << "the dialog ended on a refused name";
                UserInput::Key(VK_ESCAPE);
            }
        });
        boxes.Clear();
        UserInput::ClickShown(*doc->p_pageDlg, *doc->p_pageDlg->GetDlgItem(24450));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        if (refused) {
            ASSERT_EQ(boxes.Count(), 1) << "no message said why";
            EXPECT_NE(boxes[0].text.Find(typed), -1) << boxes[0].text.ToUtf8();
            if (reason)
                EXPECT_NE(boxes[0].text.Find(reason), -1) << boxes[0].text.ToUtf8();
        } else {
            EXPECT_EQ(boxes.Count(), asked);
        }
        UserInput::CloseBox(doc->p_pageDlg);
        PumpMessages();
    }
};

TEST_F(TypedPicturePathTest, AWholePathIsTakenInAndANameOfNoFileRefused)
{
    const CString outside = doc->GetPathName() + u" pictures/";
    ASSERT_TRUE(CreateDirectory(outside));
    ASSERT_TRUE(CopyFile(doc->szTempDir + u"box.png", outside + u"Lift Here.png", FALSE));

    TypeAndDone(outside + u"Lift Here.png", false);
    const std::vector<std::string> files = FigureFiles();
    EXPECT_NE(std::find(files.begin(), files.end(), "lift_here.png"), files.end()) << "the element names the copy";
    EXPECT_TRUE(PathExists(doc->szTempDir + u"lift_here.png")) << "the file is in the course";
    for (const std::string& file : files)
        EXPECT_EQ(file.find('/'), std::string::npos) << file;

    for (const CString& nowhere : {outside + u"gone.png", CString(u"nowhere.png")}) {
        SCOPED_TRACE(nowhere.ToUtf8());
        const std::string before = doc->RecordBytes();
        TypeAndDone(nowhere, true);
        EXPECT_TRUE(doc->RecordBytes() == before) << "a refused name changed the course";
    }
}

// Only a file that reads as a picture is taken, and each refusal names its
// true reason; a path from the course's folder and one from the home folder
// are found as a shell would find them.
TEST_F(TypedPicturePathTest, APictureBoxTakesOnlyAPictureAndSaysWhyItRefusesAText)
{
    const CString outside = doc->GetPathName() + u" pictures/";
    ASSERT_TRUE(CreateDirectory(outside));
    ASSERT_TRUE(CopyFile(doc->szTempDir + u"box.png", outside + u"Relative Lift.png", FALSE));
    ASSERT_TRUE(CopyFile(doc->szTempDir + u"box.png", outside + u"Home Lift.png", FALSE));
    folder.WriteFile(u"SafeLifting.lxt pictures/notes.png", "a text, not a picture\n");
    folder.WriteFile(u"SafeLifting.lxt pictures/readme.txt", "read me\n");
    folder.WriteFile(u"SafeLifting.lxt pictures/zero.png", "");
    ASSERT_TRUE(CreateDirectory(outside + u"album.png"));
    const CString courseFolder = doc->GetPathName().Left(doc->GetPathName().ReverseFind(u'/') + 1);
    ASSERT_EQ(outside.Left(courseFolder.GetLength()), courseFolder);
    const CString fromCourse = outside.Mid(courseFolder.GetLength());
    // The home folder is the test's own while it runs.
    struct HomeScope {
        explicit HomeScope(const std::string& home) : saved(std::getenv("HOME") ? std::getenv("HOME") : "")
        {
            setenv("HOME", home.c_str(), 1);
        }
        ~HomeScope() { setenv("HOME", saved.c_str(), 1); }
        std::string saved;
    } homeScope(outside.Left(outside.GetLength() - 1).ToUtf8());

    struct Case {
        CString typed;
        const char16_t* reason; // null: taken in
        const char* taken;
    } cases[] = {
        {outside + u"notes.png", u"cannot be read as a picture", nullptr},
        {outside + u"readme.txt", u"cannot be read as a picture", nullptr},
        {outside + u"zero.png", u"cannot be read as a picture", nullptr},
        {outside + u"album.png", u"is a folder", nullptr},
        {u"http://example.com/lift.png", u"\"Picture from a web address\"", nullptr},
        {fromCourse + u"Relative Lift.png", nullptr, "relative_lift.png"},
        {u"~/Home Lift.png", nullptr, "home_lift.png"},
    };
    const std::vector<std::string> filesAtStart = FigureFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.ToUtf8());
        const std::string before = doc->RecordBytes();
        // The second picture taken replaces the first: the question whether
        // the first goes is answered No.
        const int asked = c.taken && FigureFiles() != filesAtStart ? 1 : 0;
        if (asked)
            boxes.Answer(IDNO);
        TypeAndDone(c.typed, c.reason != nullptr, c.reason, asked);
        if (c.reason) {
            EXPECT_TRUE(doc->RecordBytes() == before) << "a refused name changed the course";
            continue;
        }
        const std::vector<std::string> files = FigureFiles();
        EXPECT_NE(std::find(files.begin(), files.end(), c.taken), files.end()) << "the element names the copy";
        EXPECT_TRUE(PathExists(doc->szTempDir + CString::FromUtf8(c.taken)));
    }
}

} // namespace
