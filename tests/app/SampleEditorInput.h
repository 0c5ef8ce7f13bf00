#pragma once
// The sample course copied and opened in the program, with its editors
// opened as the author opens them: page 1.1 by a double-click on its node,
// the back matter's and the title page from the Course menu, a glossary
// term from the page editor's Glossary button, a test and its question by
// a double-click on their nodes. A field of one of them, and its form tabs. The
// spelling engine starts afresh for each test (no word one test added).

#include "MainWindowInput.h"
#include "editors/ContactDlg.h"
#include "editors/FaqDlg.h"
#include "editors/GlossDlg.h"
#include "editors/PageCtl.h"
#include "editors/PageDlg.h"
#include "platform/spell/SpellEngine.h"
#include "support/EditorToolBar.h"
#include "support/FileBytes.h"
#include "support/OutlineTreeKit.h"
#include "resources/dialogs/pageeditor.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"
#include "ui/BaseDlg.h"
#include "ui/Cedit2.h"

#include <functional>
#include <string>

// The title of the sample's page 1.1.
inline constexpr char kPage11Title[] = "How your back carries a load";

// The rich fields the tests type into, each in the editor it lies in.
enum class Field {
    PageTitle,
    PageText,
    PageTip,
    PageRow,
    FaqAnswer,
    ContactRow,
    GlossaryDefinition,
    TitlePageTitle,  // a plain text box, not a rich field
    TitlePageText,
    TestText,
    QuestionText
};

// The sample's first test question, as the outline shows it.
inline constexpr char kFirstQuestionNode[] = "1. Where should the load be while you lift it?";

class SampleEditorInput : public MainWindowInput {
protected:
    void SetUp() override
    {
        ResetSpellEngine();
        MainWindowInput::SetUp();
    }
    void TearDown() override
    {
        MainWindowInput::TearDown();
        ResetSpellEngine();
    }

    // The sample copied into the test folder and opened, its nodes all
    // shown.
    CTovrin1Doc& OpenSample()
    {
        project = OpenSampleCopy(u"course.lxt");
        ExpandAllNodes(Tree(), Tree().GetRootItem());
        return Course();
    }

    CTovrin1Doc& Course() { return *Outline()->GetDocument(); }
    CTreeCtrl& Tree() { return Outline()->tree; }
    std::string Saved() { return ReadBytes(project); }

    void ClickNode(HTREEITEM item) { UserInput::Click(&Tree(), NodeMiddle(item)); }
    HTREEITEM PageNode() { return FindNode(Tree(), Tree().GetRootItem(), kPage11Title); }

    // Page 1.1 opened in the page editor by a double-click on its node.
    PageDlg* OpenPage()
    {
        HTREEITEM page = PageNode();
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        UserInput::DoubleClick(&Tree(), NodeMiddle(page));
        PageDlg* pages = Course().p_pageDlg;
        EXPECT_TRUE(pages && pages->IsWindowVisible());
        if (!pages || !pages->IsWindowVisible())
            return nullptr;
        EXPECT_EQ(pages->ctl.iCurTab, 1) << "the page's own tab";
        return pages;
    }

    // The editor the field lies in, opened as the author opens it; not the
    // title page nor a test's editors, which run modally (InEditor).
    CWnd* OpenEditor(Field field)
    {
        CTovrin1Doc& doc = Course();
        switch (field) {
        case Field::TitlePageTitle:
        case Field::TitlePageText:
        case Field::TestText:
        case Field::QuestionText: return nullptr;
        case Field::PageTitle:
        case Field::PageText:
        case Field::PageTip:
        case Field::PageRow: return OpenPage();
        case Field::FaqAnswer:
            EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", u"&FAQ"}));
            return doc.p_faqDlg;
        case Field::ContactRow:
            EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", u"Co&ntacts"}));
            return doc.p_contactDlg;
        case Field::GlossaryDefinition: {
            PageDlg* pages = OpenPage();
            if (!pages)
                return nullptr;
            UserInput::ClickShown(*pages, *pages->GetDlgItem(IDC_PAGE_GLOSSARY));
            return dynamic_cast<CWnd*>(doc.p_glossDlg);
        }
        }
        return nullptr;
    }

    // `act` done in the editor the field lies in: a modeless one once it is
    // open; the title page while it runs, opened from the Course menu and
    // closed by its close box, which keeps what it shows; a test's editor,
    // or the question editor over it, opened by a double-click on the
    // test's or the question's node, each closed by its tool bar's Close.
    void InEditor(Field field, const std::function<void(CWnd&)>& act)
    {
        ModalScript script;
        if (field == Field::TitlePageTitle || field == Field::TitlePageText) {
            script.Expect(IDD_TITLE_PAGE).Do([&act](CWnd& page) {
                act(page);
                UserInput::CloseBox(&page);
            });
            EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", u"&Title Page..."}));
        } else if (field == Field::TestText || field == Field::QuestionText) {
            const auto closed = [&act](CWnd& editor) {
                act(editor);
                ClickEditorClose(editor);
            };
            if (field == Field::QuestionText)
                script.Expect(IDD_TEST_QUESTION).Do(closed);
            script.Expect(IDD_TEST_EDITOR).Do(field == Field::TestText ? std::function<void(CWnd&)>(closed)
                                                                       : [](CWnd& test) { ClickEditorClose(test); });
            HTREEITEM node = FindNode(Tree(), Tree().GetRootItem(), kFirstQuestionNode);
            ASSERT_NE(node, nullptr);
            if (field == Field::TestText)
                node = Tree().GetParentItem(node);
            Tree().EnsureVisible(node);
            ClickNode(node);
            UserInput::DoubleClick(&Tree(), NodeMiddle(node));
        } else {
            CWnd* editor = OpenEditor(field);
            ASSERT_TRUE(editor && editor->IsWindowVisible());
            act(*editor);
            return;
        }
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }

    static UINT FieldId(Field field)
    {
        switch (field) {
        case Field::PageTitle: return PageIds::kPageTitle;
        case Field::PageText: return PageIds::kPageText;
        case Field::PageTip: return PageIds::kTipText;
        case Field::PageRow: return PageIds::kRowText;
        case Field::FaqAnswer: return IDC_FAQ_ANSWER;
        case Field::ContactRow: return IDC_CON_TEXT;
        case Field::GlossaryDefinition: return IDC_GLOSS_DEF;
        case Field::TitlePageTitle: return IDC_TITLE_EDIT;
        case Field::TitlePageText: return IDC_TITLE_TEXT;
        case Field::TestText: return IDC_TST_TEXT;
        case Field::QuestionText: return IDC_TSQ_TEXT;
        }
        return 0;
    }

    static Cedit2* FieldOf(CWnd& editor, Field field)
    {
        return dynamic_cast<Cedit2*>(BoxOf(editor, field));
    }

    // The field as a window, a plain text box too.
    static CWnd* BoxOf(CWnd& editor, Field field) { return editor.GetDlgItem(static_cast<int>(FieldId(field))); }

    // A click on a tab of the form strip beside the focused field.
    static void ClickFormTab(CWnd& editor, int tab)
    {
        auto* base = dynamic_cast<BaseDlg*>(&editor);
        ASSERT_NE(base, nullptr);
        ASSERT_TRUE(base->tabForm.IsWindowVisible());
        CRect r;
        ASSERT_TRUE(base->tabForm.GetItemRect(tab, &r));
        UserInput::Click(&base->tabForm, r.CenterPoint());
    }

    // A click on a button of the editor's tool bar, or on the editor's own
    // button of that id; whether there was one shown and enabled.
    static bool ClickCommand(CWnd& editor, UINT id)
    {
        if (CWnd* control = Descendant(&editor, id)) {
            if (!control->IsWindowVisible() || !control->IsWindowEnabled())
                return false;
            if (control->GetParent() == &editor)
                UserInput::ClickShown(editor, *control);
            else
                UserInput::ClickMiddle(control);
            return true;
        }
        auto* base = dynamic_cast<BaseDlg*>(&editor);
        if (!base || !base->p_toolBar)
            return false;
        // The buttons follow the field at idle time, which a modal
        // editor's run reaches between the author's clicks.
        ModalDispatcher::RunIdle(&editor);
        const int index = base->p_toolBar->CommandToIndex(id);
        CRect r;
        if (index < 0 || !base->p_toolBar->IsButtonEnabled(id))
            return false;
        base->p_toolBar->GetItemRect(index, &r);
        UserInput::Click(base->p_toolBar.get(), r.CenterPoint());
        return true;
    }

    CString project;
};
