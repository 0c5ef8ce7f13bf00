// The activities course under tests/fixtures/course/activities/: the sample
// course edited through the five activity editors as an author would (a
// tell-me-more item given a picture, which opens a second item; a paired
// quiz question; a step with a picture; a drill-down with a roll-over
// picture and a second row; the try-this title), saved with the document's
// own save. The browser suite generates it and walks every activity page
// from its content page and back, and checks that its pictures and sounds
// are files of the site.
//
// After a change of the editors or of a record's form, write it again with
//     LXR_WRITE_ACTIVITY_COURSE=1 test_editors --gtest_filter='ActivityCourse.*'
// and commit the two files.

#include "LxrTestPaths.h"
#include "SampleOutline.h"
#include "editors/QzDlg.h"
#include "editors/SbsDlg.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/activityeditors.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/mediadialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string kFolder = std::string(LXR_FIXTURES_DIR) + "/course/activities/";

bool Updating()
{
    const char* value = std::getenv("LXR_WRITE_ACTIVITY_COURSE");
    return value && std::string(value) == "1";
}

class ActivityCourse : public SampleOutlineTest {
protected:
    CString Picture(const CString& name)
    {
        std::filesystem::create_directories(folder(u"pictures").ToUtf8());
        const CString path = folder(u"pictures/") + name;
        std::filesystem::copy_file(std::filesystem::path(LXR_FIXTURES_DIR) / "content/picture600x300.png",
                                   std::filesystem::path(path.ToUtf8()));
        return path;
    }

    void OpenNode(const std::string& label, ModalScript& script)
    {
        OpenFromOutline(label);
        EXPECT_EQ(script.Pending(), 0u) << label;
        doc->p_pageDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }

    static void Close(CWnd& w) { w.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0); }

    void AddPicture(ModalScript& script, const CString& name)
    {
        script.Expect(IDD_MEDIA).Press(IDC_MEDIA_FILE_BUTTON).Press(IDC_MEDIA_DONE);
        script.Expect(ModalKind::FileDialog).File(Picture(name)).Return(IDOK);
    }
};

TEST_F(ActivityCourse, CommittedFilesAreWhatTheEditorsProduce)
{
    {
        ModalScript script;
        ModalScript::Answer& tmm = script.Expect(IDD_TELL_MORE).Press(IDC_TMM_ITEM_MEDIA + 1);
        AddPicture(script, u"Disc Model.PNG");
        tmm.SetText(IDC_TMM_ITEM_TEXT + 2, u"Movement keeps the discs supplied.").Do(Close);
        OpenNode("Tell Me More", script);
    }
    {
        ModalScript script;
        script.Expect(IDD_TRY_THIS).SetText(IDC_TRY_TITLE, u"Try the six steps").Do(Close);
        OpenNode("Try This", script);
    }
    {
        ModalScript script;
        script.Expect(IDD_QUIZ)
            .Do([](CWnd& w) {
                auto& dlg = static_cast<QzDlg&>(w);
                static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDC_QZ_COUNT_SPIN))->ClickArrow(1);
                dlg.QuestionText(1).SetWindowText(u"Match each body part with what it does in a lift.");
                dlg.SendMessage(WM_COMMAND, IDC_QZ_KIND1 + 2, 0);
                dlg.AnswerSpin(1).ClickArrow(1);
                dlg.AnswerText(1, 0).SetWindowText(u"Knees");
                dlg.AnswerText2(1, 0).SetWindowText(u"bend");
                dlg.AnswerText(1, 1).SetWindowText(u"Back");
                dlg.AnswerText2(1, 1).SetWindowText(u"stays straight");
                dlg.RightText(1).SetWindowText(u"Knees bend, the back stays straight.");
            })
            .Do(Close);
        OpenNode("Quiz", script);
    }
    {
        ModalScript script;
        ModalScript::Answer& sbs = script.Expect(IDD_STEP_BY_STEP).Do([](CWnd& w) {
            auto& dlg = static_cast<SbsDlg&>(w);
            dlg.CountSpin().ClickArrow(1);
            dlg.StepText(6).SetWindowText(u"Rest before the next lift.");
            dlg.StepText2(6).SetWindowText(u"A short rest");
        });
        sbs.Press(IDC_SBS_MEDIA + 7);
        AddPicture(script, u"Rest Pose.PNG");
        sbs.Do(Close);
        OpenNode("Step by Step", script);
    }
    {
        ModalScript script;
        ModalScript::Answer& dd = script.Expect(IDD_DRILL_DOWN).Press(IDC_DD_ROLLOVER);
        script.Expect(ModalKind::FileDialog).File(Picture(u"Signals Over.PNG")).Return(IDOK);
        dd.Press(IDC_DD_ROW_MEDIA);
        AddPicture(script, u"Signal Ready.PNG");
        dd.SetText(IDC_DD_ROW_TEXT + 1, u"Agree the words before the lift.").Do(Close);
        boxes.Answer(IDNO);  // keep the old roll-over picture's file
        OpenNode("Team signals", script);
    }
    ASSERT_TRUE(doc->OnSaveDocument(folder(u"Activities.lxt")));
    const std::string project = folder.ReadFile(u"Activities.lxt");
    if (Updating()) {
        std::filesystem::create_directories(kFolder);
        std::ofstream(kFolder + "Activities.lxt", std::ios::binary) << project;
        std::ofstream(kFolder + "Activities.lxg", std::ios::binary) << folder.ReadFile(u"Activities.lxg");
    }
    EXPECT_EQ(project, ReadBytes(CString::FromUtf8(kFolder + "Activities.lxt")))
        << "the activities course is out of date; write it again (see the top of this file)";
    for (const char* name : {"disc_model.png", "rest_pose.png", "signals_over.png", "signal_ready.png"})
        EXPECT_NE(project.find(name), std::string::npos) << name;
}

} // namespace
