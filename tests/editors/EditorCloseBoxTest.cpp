// Every element editor of the sample course closed by its window's close
// box, delivered through the toolkit as the window manager delivers it:
// the editors have no Cancel button, so what the author typed is stored as
// by the editor's Close command, and the window is gone. Esc is each
// editor's Cancel and is tested with the editor.

#include "SampleOutline.h"
#include "editors/ContactDlg.h"
#include "editors/FaqDlg.h"
#include "editors/GlossDlg.h"
#include "platform/window/ModalDispatcher.h"
#include "support/platform/UserInput.h"
#include "resources/dialogs/activityeditors.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/linkdialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class EditorCloseBoxTest : public SampleOutlineTest {
protected:
    // Runs the modal editor `templateId` from the outline node `label`:
    // `control` gets `text`, then the close box ends the editor. The page
    // editor it was run from is left with Esc, which stores nothing.
    void ModalEditor(const std::string& label, UINT templateId, UINT control, const CString& text)
    {
        ModalScript script;
        script.Expect(templateId).SetText(control, text).Do([](CWnd& editor) { UserInput::CloseBox(&editor); });
        OpenFromOutline(label);
        EXPECT_EQ(script.Pending(), 0u) << label;
        doc->p_pageDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }

    // The modeless editor `editor` shown: `control` gets `text`, then the
    // close box closes its window.
    template <class Editor>
    static void ModelessEditor(Editor* editor, UINT control, const CString& text)
    {
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->WindowCreated());
        Type(*editor, control, text);
        UserInput::CloseBox(editor);
        EXPECT_FALSE(editor->WindowCreated());
    }
};

TEST_F(EditorCloseBoxTest, TheCloseBoxStoresWhatWasTyped)
{
    const struct {
        const char* name;
        std::function<void()> typeAndClose;
        const char* typed;
    } cases[] = {
        {"page", [this] { ModelessEditor(&OpenFromOutline("1.2 How injuries happen"), PageIds::kPageTitle, u"Injuries start"); },
         "Injuries start"},
        {"glossary",
         [this] {
             doc->ShowGlossDlg();
             ModelessEditor(doc->p_glossDlg, IDC_GLOSS_DEF, u"<p>The cushion between two bones.</p>");
         },
         "two bones"},
        {"FAQ",
         [this] {
             doc->OnFaq();
             ModelessEditor(doc->p_faqDlg, IDC_FAQ_ANSWER + 1, u"Tell your team leader.");
         },
         "Tell your team leader."},
        {"contacts",
         [this] {
             doc->OnContacts();
             ModelessEditor(doc->p_contactDlg, IDC_CON_INTRO, u"Ask us anything.");
         },
         "Ask us anything."},
        {"link", [this] { ModalEditor("Web Link", IDD_LINKS, IDC_LINK_URL, u"https://example.org/safety"); },
         "https://example.org/safety"},
        {"tell-me-more",
         [this] { ModalEditor("Tell Me More", IDD_TELL_MORE, IDC_TMM_ITEM_TEXT + 1, u"Discs need movement."); },
         "Discs need movement."},
        {"try-this", [this] { ModalEditor("Try This", IDD_TRY_THIS, IDC_TRY_TITLE, u"Try the lift"); },
         "Try the lift"},
        {"quiz", [this] { ModalEditor("Quiz", IDD_QUIZ, IDC_QZ_TITLE, u"Quick check again"); }, "Quick check again"},
        {"step-by-step", [this] { ModalEditor("Step by Step", IDD_STEP_BY_STEP, IDC_SBS_TITLE, u"Seven steps"); },
         "Seven steps"},
        {"drill-down", [this] { ModalEditor("Team signals", IDD_DRILL_DOWN, IDC_DD_LABEL, u"Signals of a team"); },
         "Signals of a team"},
    };
    const std::string before = Before();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(before.find(c.typed), std::string::npos);
        c.typeAndClose();
        EXPECT_NE(SaveAfter().find(c.typed), std::string::npos);
    }
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
