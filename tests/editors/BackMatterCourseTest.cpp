// The back-matter course under tests/fixtures/course/backmatter/: the sample
// course edited as an author would through the title page editor (the
// title-page text), the glossary editor (a new term), the FAQ editor (a
// question and a category before it) and the contacts editor (a web
// address), saved with the document's own save. The browser suite
// generates it and checks its title, glossary, FAQ and help pages.
//
// After a change of the editors or of a record's form, write it again with
//     LXR_WRITE_BACKMATTER_COURSE=1 test_editors --gtest_filter='BackMatterCourse.*'
// and commit the two files.

#include "LxrTestPaths.h"
#include "SampleOutline.h"
#include "editors/ContactDlg.h"
#include "editors/FaqDlg.h"
#include "editors/GlossDlg.h"
#include "editors/TitlePageDlg.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/editorbase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string kBackMatterFolder = std::string(LXR_FIXTURES_DIR) + "/course/backmatter/";

bool UpdatingBackMatter()
{
    const char* value = std::getenv("LXR_WRITE_BACKMATTER_COURSE");
    return value && std::string(value) == "1";
}

using BackMatterCourse = SampleOutlineTest;

TEST_F(BackMatterCourse, CommittedFilesAreWhatTheEditorsProduce)
{
    {
        ModalScript script;
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& w) {
            auto& title = static_cast<TitlePageDlg&>(w);
            title.textEdit.SetHTML(u"<p>Lift with your legs, keep the load close and never twist.</p>");
            w.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
        });
        TitlePageDlg title(*doc);
        doc->p_titlePageDlg = &title;
        title.DoModal();
        doc->p_titlePageDlg = nullptr;
        EXPECT_EQ(script.Pending(), 0u);
    }

    doc->ShowGlossTerm(CString());
    GlossDlg& gloss = *doc->p_glossDlg;
    gloss.termCombo.SetWindowText(u"Knee");
    gloss.defEdit.SetWindowText(u"<p>The joint that bends so that the back need not.</p>");
    gloss.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_GLOSS_TERM, CBN_DROPDOWN), 0);
    gloss.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);

    doc->OnFaq();
    FaqDlg& faq = *doc->p_faqDlg;
    static_cast<CSpinButtonCtrl*>(faq.GetDlgItem(IDC_FAQ_SPIN))->ClickArrow(1);
    ASSERT_EQ(faq.ctl.questions.size(), 3u);
    Type(faq, IDC_FAQ_QUESTION + 2, u"How often should I rest?");
    Type(faq, IDC_FAQ_ANSWER + 2, u"<p>Take a short break after every ten lifts.</p>");
    faq.SendMessage(WM_COMMAND, IDC_FAQ_ADD_CAT + 2, 0);
    ASSERT_EQ(faq.ctl.categories.size(), 3u);
    Type(faq, IDC_FAQ_CAT_TEXT + 2, u"Rest and recovery");
    faq.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);

    doc->OnContacts();
    ContactDlg& contacts = *doc->p_contactDlg;
    const int added = static_cast<int>(contacts.ctl.contacts.size());
    static_cast<CSpinButtonCtrl*>(contacts.GetDlgItem(IDC_CON_SPIN))->ClickArrow(1);
    ASSERT_EQ(contacts.ctl.contacts.size(), static_cast<std::size_t>(added + 1));
    contacts.TextEdit(added).SetHTML(u"Lifting course web site");
    contacts.LinkEdit(added).SetWindowText(u"https://example.org/lifting");
    static_cast<CComboBox*>(contacts.GetDlgItem(IDC_CON_KIND + static_cast<UINT>(added)))->SetCurSel(1);
    contacts.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);

    ASSERT_TRUE(doc->OnSaveDocument(folder(u"BackMatter.lxt")));
    const std::string project = folder.ReadFile(u"BackMatter.lxt");
    if (UpdatingBackMatter()) {
        std::filesystem::create_directories(kBackMatterFolder);
        std::ofstream(kBackMatterFolder + "BackMatter.lxt", std::ios::binary) << project;
        std::ofstream(kBackMatterFolder + "BackMatter.lxg", std::ios::binary) << folder.ReadFile(u"BackMatter.lxg");
    }
    EXPECT_EQ(project, ReadBytes(CString::FromUtf8(kBackMatterFolder + "BackMatter.lxt")))
        << "the back-matter course is out of date; write it again (see the top of this file)";
    for (const char* edit : {"never twist", "*ELE 220\nKnee", "Rest and recovery", "How often should I rest?",
                             "*ELE 317 1\nhttps://example.org/lifting"})
        EXPECT_NE(project.find(edit), std::string::npos) << edit;
}

} // namespace
