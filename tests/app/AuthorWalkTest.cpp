// An author's walk through the program by mouse and keyboard alone, in the
// real main window: every step is a click, a double-click or keys sent
// through the window system's entry to the widgets on screen, and the
// dialogs that run modally are answered the same way from inside. The
// course saved at the end is read back and compared with what was typed.

#include "MainWindowInput.h"
#include "app/StartDlg.h"
#include "document/CTovrin1Doc.h"
#include "editors/ContactDlg.h"
#include "editors/FaqDlg.h"
#include "editors/PageCtl.h"
#include "editors/PageDlg.h"
#include "editors/GlossDlg.h"
#include "ui/BaseDlg.h"
#include "ui/Cedit2.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "platform/core/Resources.h"
#include "platform/richedit/RichEditCtrl.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/TabCtrl.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/activityeditors.h"
#include "resources/dialogs/linkdialog.h"
#include "resources/dialogs/pageeditor.h"
#include "resources/dialogs/startup.h"
#include "resources/dialogs/ui.h"
#include "support/FileBytes.h"
#include "support/HtmlMeaning.h"
#include "support/OutlineTreeKit.h"

#include <functional>
#include <string>

namespace {

using AuthorWalk = MainWindowInput;

// A place in the outline below its last node.
CPoint EmptyPlace(CWnd& tree)
{
    CRect client;
    tree.GetClientRect(&client);
    return CPoint(client.right - 10, client.bottom - 10);
}

// The outline clicked beside its nodes, and the course node chosen and
// opened by the keyboard, shows the chapters; the last chapter's node.
HTREEITEM ShowLastChapter(CTreeCtrl& tree)
{
    UserInput::Click(&tree, EmptyPlace(tree));
    UserInput::Key(VK_HOME);
    UserInput::Key(VK_RIGHT);
    HTREEITEM chapter = tree.GetChildItem(tree.GetRootItem());
    while (chapter && tree.GetNextSiblingItem(chapter))
        chapter = tree.GetNextSiblingItem(chapter);
    return chapter;
}

TEST_F(AuthorWalk, ACourseTypedByMouseAndKeysIsSavedAndReadBack)
{
    CTov1View* view = Outline();
    ASSERT_NE(view, nullptr);
    CTovrin1Doc* doc = view->GetDocument();
    COutlineTree& tree = view->tree;

    // The welcome box's New Course opens the new course's title page: its
    // texts typed, closed with the tool bar's Close.
    {
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
            UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_NEW));
        });
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& dialog) {
            TypeInto(dialog, IDC_TITLE_EDIT, u"Lifting at Work");
            TypeInto(dialog, IDC_TITLE_OWNER, u"Norvale Training");
            TypeInto(dialog, IDC_TITLE_COURSE_NAME, u"Safe Lifting");
            EXPECT_TRUE(ToolBarClose(dialog)) << "the title page's tool-bar Close";
            if (dialog.IsWindowVisible())
                UserInput::CloseBox(&dialog);
        });
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }

    // Again from the course node; the course name changed and the window
    // closed with its close box.
    {
        ModalScript script;
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& dialog) {
            TypeInto(dialog, IDC_TITLE_OWNER, u"Norvale Training Ltd");
            UserInput::CloseBox(&dialog);
        });
        UserInput::DoubleClick(&tree, NodeMiddle(tree.GetRootItem()));
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_NE(doc->CourseHead(), nullptr);
    EXPECT_EQ(doc->CourseHead()->szTitle.ToUtf8(), "Lifting at Work");
    EXPECT_EQ(doc->CourseHead()->szCourseName.ToUtf8(), "Safe Lifting");

    // A chapter from the Chapter menu.
    const int chapters = doc->iChapCnt;
    EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Chapter", u"&Add a Chapter at the End"}));
    PumpMessages();
    ASSERT_EQ(doc->iChapCnt, chapters + 1);

    // The new chapter's node opens the page editor; its New Page tab adds
    // a page, whose title and first row are typed.
    HTREEITEM chapter = ShowLastChapter(tree);
    ASSERT_NE(chapter, nullptr);
    UserInput::DoubleClick(&tree, NodeMiddle(chapter));
    PageDlg* pages = doc->p_pageDlg;
    ASSERT_TRUE(pages && pages->WindowCreated() && pages->IsWindowVisible());
    auto* tabs = static_cast<CTabCtrl*>(pages->GetDlgItem(IDC_PAGE_TABS));
    ASSERT_NE(tabs, nullptr);
    CRect newPage;
    ASSERT_TRUE(tabs->GetItemRect(tabs->GetItemCount() - 1, &newPage));
    UserInput::Click(tabs, newPage.CenterPoint());
    TypeInto(*pages, PageIds::kPageTitle, u"Before you lift");
    TypeInto(*pages, PageIds::kRowText, u"Look at the load");

    // A quiz from the page's quiz button: its title typed and the tool
    // bar's Close; then its introduction typed and the close box.
    {
        ModalScript script;
        script.Expect(IDD_QUIZ).Do([](CWnd& dialog) {
            TypeInto(dialog, IDC_QZ_TITLE, u"Check your lifting");
            EXPECT_TRUE(ToolBarClose(dialog)) << "the quiz editor's tool-bar Close";
            if (dialog.IsWindowVisible())
                UserInput::CloseBox(&dialog);
        });
        script.Expect(IDD_QUIZ).Do([](CWnd& dialog) {
            TypeInto(dialog, IDC_QZ_TEXT, u"Three questions");
            UserInput::CloseBox(&dialog);
        });
        UserInput::ClickMiddle(pages->GetDlgItem(PageIds::kQuiz));
        UserInput::ClickMiddle(pages->GetDlgItem(PageIds::kQuiz));
        EXPECT_EQ(script.Pending(), 0u);
    }

    // A web link from the page's link button, the same two ways.
    {
        ModalScript script;
        script.Expect(IDD_LINKS).Do([](CWnd& dialog) {
            TypeInto(dialog, IDC_LINK_URL, u"https://example.org/lifting");
            EXPECT_TRUE(ToolBarClose(dialog)) << "the link editor's tool-bar Close";
            if (dialog.IsWindowVisible())
                UserInput::CloseBox(&dialog);
        });
        script.Expect(IDD_LINKS).Do([](CWnd& dialog) {
            TypeInto(dialog, IDC_LINK_TEXT, u"Lifting guide");
            UserInput::CloseBox(&dialog);
        });
        UserInput::ClickMiddle(pages->GetDlgItem(PageIds::kLink));
        UserInput::ClickMiddle(pages->GetDlgItem(PageIds::kLink));
        EXPECT_EQ(script.Pending(), 0u);
    }

    // A glossary term from the page editor's Glossary button: the term
    // and its definition typed, the tool bar's Close; again, the
    // definition retyped, the close box.
    for (const bool toolBar : {true, false}) {
        UserInput::ClickMiddle(pages->GetDlgItem(IDC_PAGE_GLOSSARY));
        auto* glossary = dynamic_cast<CWnd*>(doc->p_glossDlg);
        ASSERT_TRUE(glossary && glossary->IsWindowVisible());
        if (toolBar)
            TypeInto(*glossary, IDC_GLOSS_TERM, u"Load");
        TypeInto(*glossary, IDC_GLOSS_DEF, toolBar ? u"What you lift" : u"What you lift and carry");
        if (toolBar)
            EXPECT_TRUE(ToolBarClose(*glossary)) << "the glossary editor's tool-bar Close";
        if (glossary->IsWindowVisible())
            UserInput::CloseBox(glossary);
        EXPECT_FALSE(glossary->IsWindowVisible());
    }

    // The page editor goes with the tool bar's Close, comes back from the
    // page's node, takes a new title and goes with its close box.
    EXPECT_TRUE(ToolBarClose(*pages)) << "the page editor's tool-bar Close";
    if (pages->IsWindowVisible())
        UserInput::CloseBox(pages);
    EXPECT_FALSE(pages->IsWindowVisible());
    ExpandAllNodes(tree, tree.GetRootItem());
    HTREEITEM page = FindNode(tree, tree.GetRootItem(), "Before you lift");
    ASSERT_NE(page, nullptr);
    UserInput::DoubleClick(&tree, NodeMiddle(page));
    ASSERT_TRUE(pages->IsWindowVisible());
    TypeInto(*pages, PageIds::kPageTitle, u"Before you lift anything");
    UserInput::CloseBox(pages);
    EXPECT_FALSE(pages->IsWindowVisible());

    // Ctrl+S at once, with no click into the outline first, saves the
    // course where the new course was made; File Close; File Open brings it
    // back, its title page first.
    UserInput::Key('S', FCONTROL);
    EXPECT_FALSE(doc->IsModified());
    const CString project = doc->GetPathName();
    ASSERT_FALSE(project.IsEmpty());
    EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
    PumpMessages();
    EXPECT_EQ(Outline(), nullptr);
    {
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& dialog) {
            UserInput::ClickMiddle(dialog.GetDlgItem(IDC_TITLE_EDIT));
            UserInput::Key(VK_ESCAPE);
        });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_NE(Outline(), nullptr);
    CTovrin1Doc& reopened = *Outline()->GetDocument();
    ASSERT_NE(reopened.CourseHead(), nullptr);
    EXPECT_EQ(reopened.CourseHead()->szTitle.ToUtf8(), "Lifting at Work");
    EXPECT_EQ(reopened.CourseHead()->szCourseName.ToUtf8(), "Safe Lifting");
    // What the author typed, in the saved project (its text is UTF-8).
    const std::string texts = ReadBytes(project);
    ASSERT_FALSE(texts.empty());
    const struct {
        const char* typed;
        const char* how;
    } kept[] = {
        {"Norvale Training Ltd", "title page owner, typed before its close box"},
        {"Before you lift anything", "page title, typed before the page editor's close box"},
        {"Look at the load", "the page's first row"},
        {"Check your lifting", "quiz title, typed before its tool-bar Close"},
        {"Three questions", "quiz introduction, typed before its close box"},
        {"https://example.org/lifting", "web link, typed before its tool-bar Close"},
        {"Lifting guide", "link text, typed before its close box"},
        {"Load", "glossary term, typed before its tool-bar Close"},
        {"What you lift and carry", "glossary definition, typed before its close box"},
    };
    for (const auto& k : kept)
        EXPECT_NE(texts.find(k.typed), std::string::npos) << k.how << ": " << k.typed;
}

// The author's walks through Esc, each on a course made from the welcome
// box, so that Ctrl+S saves it where it was made.
class EscWalk : public MainWindowInput {
protected:
    // The welcome box's New Course; the title page it opens left with Esc.
    CTovrin1Doc& NewCourse()
    {
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
            UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_NEW));
        });
        script.Expect(IDD_TITLE_PAGE).Key(VK_ESCAPE);
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        return *Outline()->GetDocument();
    }

    // A chapter from the Chapter menu, opened from its node in the outline,
    // and a page from its New Page tab; the page editor shows the page.
    PageDlg& NewPage(CTovrin1Doc& doc)
    {
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Chapter", u"&Add a Chapter at the End"}));
        PumpMessages();
        PageDlg& pages = OpenLastChapter(doc);
        auto* tabs = static_cast<CTabCtrl*>(pages.GetDlgItem(IDC_PAGE_TABS));
        CRect newPage;
        EXPECT_TRUE(tabs->GetItemRect(tabs->GetItemCount() - 1, &newPage));
        UserInput::Click(tabs, newPage.CenterPoint());
        return pages;
    }

    // The last chapter's node double-clicked: the page editor on the
    // chapter.
    PageDlg& OpenLastChapter(CTovrin1Doc& doc)
    {
        COutlineTree& tree = Outline()->tree;
        const HTREEITEM chapter = ShowLastChapter(tree);
        EXPECT_NE(chapter, nullptr);
        UserInput::DoubleClick(&tree, NodeMiddle(chapter));
        EXPECT_TRUE(doc.p_pageDlg && doc.p_pageDlg->IsWindowVisible());
        return *doc.p_pageDlg;
    }

    // The chapter's first page, by its tab.
    static void OpenFirstPageTab(PageDlg& pages)
    {
        auto* tabs = static_cast<CTabCtrl*>(pages.GetDlgItem(IDC_PAGE_TABS));
        CRect first;
        ASSERT_TRUE(tabs->GetItemRect(1, &first));
        UserInput::Click(tabs, first.CenterPoint());
    }

    // Ctrl+S in the main window; the project as saved.
    std::string SavedWithCtrlS(CTovrin1Doc& doc)
    {
        UserInput::Key('S', FCONTROL);
        EXPECT_FALSE(doc.IsModified());
        return ReadBytes(doc.GetPathName());
    }

    // Esc's question, its text checked and its button `answer` clicked.
    static void AnswerKeepQuestion(ModalScript& script, int answer)
    {
        script.Expect(IDD_MSGBOX).Do([answer](CWnd& box) {
            CString text;
            box.GetDlgItemText(IDC_MSGBOX_TEXT, text);
            EXPECT_EQ(text.ToUtf8(), LoadResString(IDS_EDITOR_KEEP_ASK).ToUtf8());
            UserInput::ClickMiddle(box.GetDlgItem(answer));
        });
    }

    static int CountOf(const CObList& list, int type)
    {
        int count = 0;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            count += static_cast<const cElem*>(list.GetNext(pos))->GetType() == type ? 1 : 0;
        return count;
    }

    int OutlineNodesOf(int type)
    {
        COutlineTree& tree = Outline()->tree;
        ExpandAllNodes(tree, tree.GetRootItem());
        int count = 0;
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM item) {
            for (; item; item = tree.GetNextSiblingItem(item)) {
                const cElem* elem = tree.GetElem(item);
                count += elem && elem->GetType() == type ? 1 : 0;
                walk(tree.GetChildItem(item));
            }
        };
        walk(tree.GetRootItem());
        return count;
    }
};

// Esc in the contacts and the FAQ editor keeps every text typed: the
// introductions, a contact's text and address, the FAQ's title, a question
// and its answer.
TEST_F(EscWalk, EscInTheContactsAndFaqEditorsKeepsWhatWasTyped)
{
    CTovrin1Doc& doc = NewCourse();

    ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", u"Contacts"}));
    auto* contacts = dynamic_cast<ContactDlg*>(doc.p_contactDlg);
    ASSERT_TRUE(contacts && contacts->IsWindowVisible());
    TypeInto(*contacts, IDC_CON_INTRO, u"Ask the safety desk first");
    UserInput::ClickMiddle(&contacts->TextEdit(0));
    UserInput::Type(u"Health and safety desk");
    UserInput::ClickMiddle(&contacts->LinkEdit(0));
    UserInput::Type(u"safety@example.org");
    UserInput::Key(VK_ESCAPE);
    EXPECT_FALSE(contacts->IsWindowVisible());

    ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", u"FAQ"}));
    auto* faq = dynamic_cast<CWnd*>(doc.p_faqDlg);
    ASSERT_TRUE(faq && faq->IsWindowVisible());
    TypeInto(*faq, IDC_FAQ_TITLE, u"Lifting questions");
    TypeInto(*faq, IDC_FAQ_INTRO, u"What new staff ask");
    // One question from the count box, taken when the box loses the focus.
    TypeInto(*faq, IDC_FAQ_COUNT, u"1");
    UserInput::ClickMiddle(faq->GetDlgItem(IDC_FAQ_TITLE));
    ASSERT_NE(faq->GetDlgItem(IDC_FAQ_QUESTION), nullptr);
    TypeInto(*faq, IDC_FAQ_QUESTION, u"Who may use the trolley?");
    TypeInto(*faq, IDC_FAQ_ANSWER, u"Everyone who was shown how");
    UserInput::Key(VK_ESCAPE);
    EXPECT_FALSE(faq->IsWindowVisible());

    const std::string saved = SavedWithCtrlS(doc);
    for (const char* typed : {"Ask the safety desk first", "Health and safety desk", "safety@example.org",
                              "Lifting questions", "What new staff ask", "Who may use the trolley?",
                              "Everyone who was shown how"})
        EXPECT_NE(saved.find(typed), std::string::npos) << typed;
}

// Esc in the page editor with a typed row asks whether to keep it: Yes
// keeps it and closes, No drops it and closes, Cancel stays with the text
// still there (the tool bar's Close then keeps it). Without a change Esc
// asks nothing. What the answers kept, and only that, is saved; each case
// types into a row of its own of the new page's three.
TEST_F(EscWalk, EscInThePageEditorAsksWhetherToKeepTheChanges)
{
    CTovrin1Doc& doc = NewCourse();
    PageDlg* pages = &NewPage(doc);
    TypeInto(*pages, PageIds::kPageTitle, u"Before you lift");
    EXPECT_TRUE(ToolBarClose(*pages));

    const struct {
        const char* how;
        UINT row;
        const char16_t* typed;  // null: nothing typed
        int answer;             // 0: no question
        bool kept;
    } cases[] = {
        {"keep and close", PageIds::kRowText, u"Kept on Yes", IDYES, true},
        {"discard and close", PageIds::kRowText + 1, u"Dropped on No", IDNO, false},
        {"stay", PageIds::kRowText + 2, u"Kept after staying", IDCANCEL, true},
        {"nothing changed", PageIds::kRowText, nullptr, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        pages = &OpenLastChapter(doc);
        OpenFirstPageTab(*pages);
        ASSERT_EQ(pages->ctl.iCurTab, 1);
        if (c.typed)
            TypeInto(*pages, c.row, c.typed);
        {
            // A question nobody expects fails the walk.
            ModalScript script;
            if (c.answer)
                AnswerKeepQuestion(script, c.answer);
            UserInput::Key(VK_ESCAPE);
            EXPECT_EQ(script.Pending(), 0u);
        }
        ASSERT_EQ(pages->IsWindowVisible() != FALSE, c.answer == IDCANCEL);
        if (c.answer == IDCANCEL) {
            // Staying, the author types on where they were.
            UserInput::Type(u", then more");
            auto* row = static_cast<CRichEditCtrl*>(pages->GetDlgItem(static_cast<int>(c.row)));
            EXPECT_EQ(row->GetTextRange(0, -1).ToUtf8(), CString(c.typed).ToUtf8() + ", then more");
            EXPECT_TRUE(ToolBarClose(*pages));
        }
    }

    const std::string saved = SavedWithCtrlS(doc);
    EXPECT_NE(saved.find("Before you lift"), std::string::npos);
    for (const auto& c : cases)
        if (c.typed)
            EXPECT_EQ(saved.find(CString(c.typed).ToUtf8()) != std::string::npos, c.kept) << c.how;
}

// Esc in the glossary editor and in the web-link editor with typed text
// asks whether to keep it, as in the page editor: Yes keeps it and closes,
// No drops it and closes, Cancel stays with the text still there and the
// author types on; with nothing typed Esc asks nothing.
TEST_F(EscWalk, EscInTheGlossaryAndLinkEditorsAsksWhetherToKeepTheChanges)
{
    CTovrin1Doc& doc = NewCourse();
    PageDlg& pages = NewPage(doc);
    TypeInto(pages, PageIds::kPageTitle, u"Words of lifting");
    UserInput::ClickMiddle(pages.GetDlgItem(IDC_PAGE_GLOSSARY));
    auto* glossary = dynamic_cast<CWnd*>(doc.p_glossDlg);
    ASSERT_TRUE(glossary && glossary->IsWindowVisible());
    TypeInto(*glossary, IDC_GLOSS_TERM, u"Load");
    TypeInto(*glossary, IDC_GLOSS_DEF, u"What you lift");
    ASSERT_TRUE(ToolBarClose(*glossary));

    enum class Editor { Glossary, Link };
    const struct {
        const char* how;
        Editor editor;
        const char16_t* typed;  // null: nothing typed
        int answer;             // to Esc's question; 0: none asked
        bool kept;
    } cases[] = {
        {"glossary: discard and close", Editor::Glossary, u"Dropped definition", IDNO, false},
        {"glossary: keep and close", Editor::Glossary, u"Kept definition", IDYES, true},
        {"glossary: stay", Editor::Glossary, u"Stayed definition", IDCANCEL, true},
        {"glossary: nothing typed", Editor::Glossary, nullptr, 0, false},
        {"link: discard and close", Editor::Link, u"https://example.org/dropped", IDNO, false},
        {"link: keep and close", Editor::Link, u"https://example.org/kept", IDYES, true},
        {"link: stay", Editor::Link, u"https://example.org/stayed", IDCANCEL, true},
        {"link: nothing typed", Editor::Link, nullptr, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const UINT field = c.editor == Editor::Glossary ? IDC_GLOSS_DEF : IDC_LINK_URL;
        bool stayed = false;
        std::string afterStay;
        const auto typeAndEsc = [&](CWnd& editor) {
            if (c.typed)
                TypeInto(editor, field, c.typed);
            UserInput::Key(VK_ESCAPE);
            stayed = editor.IsWindowVisible() != FALSE;
            if (stayed) {
                // Staying, the author types on where they were.
                UserInput::Type(u" and more");
                afterStay = editor.GetDlgItem(static_cast<int>(field))->GetWindowText().ToUtf8();
                EXPECT_TRUE(ToolBarClose(editor));
            }
        };
        // A question nobody expects fails the walk.
        ModalScript script;
        if (c.editor == Editor::Link)
            script.Expect(IDD_LINKS).Do(typeAndEsc);
        if (c.answer)
            AnswerKeepQuestion(script, c.answer);
        if (c.editor == Editor::Link) {
            UserInput::ClickMiddle(pages.GetDlgItem(PageIds::kLink));
        } else {
            UserInput::ClickMiddle(pages.GetDlgItem(IDC_PAGE_GLOSSARY));
            ASSERT_TRUE(glossary->IsWindowVisible());
            typeAndEsc(*glossary);
        }
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(stayed, c.answer == IDCANCEL);
        if (!c.typed)
            continue;
        const std::string typed = CString(c.typed).ToUtf8();
        if (stayed)
            EXPECT_NE(afterStay.find(typed + " and more"), std::string::npos) << afterStay;
        EXPECT_EQ(SavedWithCtrlS(doc).find(typed) != std::string::npos, c.kept);
    }
}

// Esc in the title page with a typed title and owner asks whether to keep
// them: Yes keeps them, No drops both, Cancel stays and the tool bar's
// Close keeps them; without a change Esc asks nothing.
TEST_F(EscWalk, EscInTheTitlePageAsksWhetherToKeepTheChanges)
{
    CTovrin1Doc& doc = NewCourse();
    const struct {
        const char* how;
        const char16_t* typed;  // title and owner; null: nothing typed
        int answer;             // to Esc's question; 0: none asked
        bool kept;
    } cases[] = {
        {"discard and close", u"Dropped on No", IDNO, false},
        {"nothing changed", nullptr, 0, false},
        {"stay", u"Kept after staying", IDCANCEL, true},
        {"keep and close", u"Kept on Yes", IDYES, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        bool stayed = false;
        ModalScript script;
        script.Expect(IDD_TITLE_PAGE).Do([&c, &stayed](CWnd& page) {
            if (c.typed) {
                TypeInto(page, IDC_TITLE_EDIT, c.typed);
                TypeInto(page, IDC_TITLE_OWNER, c.typed);
            }
            UserInput::Key(VK_ESCAPE);
            stayed = page.IsWindowVisible() != FALSE;
            if (stayed)
                EXPECT_TRUE(ToolBarClose(page));
        });
        if (c.answer)
            AnswerKeepQuestion(script, c.answer);
        ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", u"&Title Page..."}));
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(stayed, c.answer == IDCANCEL);
        if (!c.typed)
            continue;
        const std::string saved = SavedWithCtrlS(doc);
        const std::string typed = CString(c.typed).ToUtf8();
        EXPECT_EQ(saved.find(typed) != std::string::npos, c.kept);
    }
}

// A step-by-step made by the page's button and left with Esc before
// anything of it was kept leaves nothing on the page or in the outline;
// one whose typed title was kept on Esc's question stays.
TEST_F(EscWalk, ACancelledNewStepByStepLeavesNothingBehind)
{
    CTovrin1Doc& doc = NewCourse();
    PageDlg& pages = NewPage(doc);
    TypeInto(pages, PageIds::kPageTitle, u"Lifting in six steps");

    const struct {
        const char* how;
        const char16_t* typed;  // the step-by-step's title; null: nothing
        int answer;             // to Esc's question; 0: none asked
        int left;               // step-by-steps on the page afterwards
    } cases[] = {
        {"nothing typed", nullptr, 0, 0},
        {"typed, then discarded", u"Dropped sequence", IDNO, 0},
        {"typed, then kept", u"The six-step lift", IDYES, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ModalScript script;
        script.Expect(IDD_STEP_BY_STEP).Do([&c](CWnd& dialog) {
            if (c.typed)
                TypeInto(dialog, IDC_SBS_TITLE, c.typed);
            UserInput::Key(VK_ESCAPE);
        });
        if (c.answer)
            AnswerKeepQuestion(script, c.answer);
        UserInput::ClickMiddle(pages.GetDlgItem(PageIds::kStepByStep));
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(CountOf(doc.lstElem, SBSHEAD), c.left);
        EXPECT_EQ(pages.ctl.HasItem(PageIds::kStepByStep), c.left == 1);
    }
    EXPECT_TRUE(ToolBarClose(pages));
    EXPECT_EQ(OutlineNodesOf(SBSHEAD), 1);

    const std::string saved = SavedWithCtrlS(doc);
    EXPECT_NE(saved.find("The six-step lift"), std::string::npos);
    EXPECT_EQ(saved.find("Dropped sequence"), std::string::npos);
}

// --- What the open editors show is what a save writes and a close keeps ---

// A new course from the welcome box, its title page closed at once, saved
// by Ctrl+S: a course on disk with no unsaved change.
class EditorsAtSave : public MainWindowInput {
protected:
    void SetUp() override
    {
        MainWindowInput::SetUp();
        project = NewCourseSavedByKey();
        ASSERT_FALSE(project.IsEmpty());
    }

    CTovrin1Doc& Course() { return *Outline()->GetDocument(); }
    COutlineTree& Tree() { return Outline()->tree; }
    bool Saved(const char* typed) { return ReadBytes(project).find(typed) != std::string::npos; }

    // The page editor on the first chapter, opened from its node.
    PageDlg* OpenFirstChapter()
    {
        UserInput::Click(&Tree(), EmptyPlace(Tree()));
        UserInput::Key(VK_HOME);
        UserInput::Key(VK_RIGHT);
        HTREEITEM chapter = Tree().GetChildItem(Tree().GetRootItem());
        EXPECT_NE(chapter, nullptr);
        if (!chapter)
            return nullptr;
        UserInput::DoubleClick(&Tree(), NodeMiddle(chapter));
        PageDlg* pages = Course().p_pageDlg;
        EXPECT_TRUE(pages && pages->WindowCreated() && pages->IsWindowVisible());
        return pages && pages->IsWindowVisible() ? pages : nullptr;
    }

    // The page editor on a new page of the first chapter, by its New Page
    // tab.
    PageDlg* OpenNewPage()
    {
        PageDlg* pages = OpenFirstChapter();
        if (!pages)
            return nullptr;
        auto* tabs = static_cast<CTabCtrl*>(pages->GetDlgItem(IDC_PAGE_TABS));
        CRect newPage;
        EXPECT_TRUE(tabs->GetItemRect(tabs->GetItemCount() - 1, &newPage));
        UserInput::Click(tabs, newPage.CenterPoint());
        return pages;
    }

    CString project;
};

TEST_F(EditorsAtSave, CtrlSInAnEditorOrInTheMainWindowSavesWhatTheEditorsShow)
{
    // The title page a course shows while it opens, before the course has
    // a window: Ctrl+S in it saves what it shows.
    EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
    PumpMessages();
    ASSERT_EQ(Outline(), nullptr);
    {
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
        script.Expect(IDD_TITLE_PAGE).Do([this](CWnd& dialog) {
            TypeInto(dialog, IDC_TITLE_OWNER, u"Owner saved while the course opens");
            UserInput::Key('S', FCONTROL);
            EXPECT_TRUE(Saved("Owner saved while the course opens")) << "Ctrl+S in the opening title page";
            UserInput::CloseBox(&dialog);
        });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_NE(Outline(), nullptr);

    // The title page from the course node, over the course's window.
    {
        ModalScript script;
        script.Expect(IDD_TITLE_PAGE).Do([this](CWnd& dialog) {
            TypeInto(dialog, IDC_TITLE_OWNER, u"Owner saved from the title page");
            UserInput::Key('S', FCONTROL);
            EXPECT_TRUE(Saved("Owner saved from the title page")) << "Ctrl+S in the title page";
            UserInput::CloseBox(&dialog);
        });
        UserInput::DoubleClick(&Tree(), NodeMiddle(Tree().GetRootItem()));
        EXPECT_EQ(script.Pending(), 0u);
    }

    // The chapter's title typed in the page editor, the outline clicked,
    // Ctrl+S in the main window.
    PageDlg* pages = OpenFirstChapter();
    ASSERT_NE(pages, nullptr);
    TypeInto(*pages, PageIds::kChapTitle, u"Chapter saved from the main window");
    UserInput::Click(&Tree(), EmptyPlace(Tree()));
    UserInput::Key('S', FCONTROL);
    EXPECT_TRUE(Saved("Chapter saved from the main window")) << "Ctrl+S in the main window";
    EXPECT_FALSE(Course().IsModified());

    // A new page's title, row, tip and it's-true text typed, Ctrl+S in the
    // page editor.
    auto* tabs = static_cast<CTabCtrl*>(pages->GetDlgItem(IDC_PAGE_TABS));
    ASSERT_NE(tabs, nullptr);
    CRect newPage;
    ASSERT_TRUE(tabs->GetItemRect(tabs->GetItemCount() - 1, &newPage));
    UserInput::Click(tabs, newPage.CenterPoint());
    TypeInto(*pages, PageIds::kPageTitle, u"Page title saved from the page editor");
    TypeInto(*pages, PageIds::kRowText, u"Row saved from the page editor");
    UserInput::ClickMiddle(pages->GetDlgItem(PageIds::kTip));
    TypeInto(*pages, PageIds::kTipText, u"Tip saved from the page editor");
    UserInput::ClickMiddle(pages->GetDlgItem(PageIds::kItsTrue));
    TypeInto(*pages, PageIds::kItsTrueText, u"Fact saved from the page editor");
    UserInput::Key('S', FCONTROL);
    for (const char* typed : {"Page title saved from the page editor", "Row saved from the page editor",
                              "Tip saved from the page editor", "Fact saved from the page editor"})
        EXPECT_TRUE(Saved(typed)) << "Ctrl+S in the page editor: " << typed;
    EXPECT_FALSE(Course().IsModified());
    // The save leaves the caret where the author was typing.
    UserInput::Type(u", on every lift");
    UserInput::Key('S', FCONTROL);
    EXPECT_TRUE(Saved("Fact saved from the page editor, on every lift")) << "typing on after Ctrl+S";

    // A quiz runs modally over the page editor: Ctrl+S in it saves its
    // title; after its close the keyboard is the page editor's, where
    // Ctrl+S saves what the quiz kept.
    {
        ModalScript script;
        script.Expect(IDD_QUIZ).Do([this](CWnd& dialog) {
            TypeInto(dialog, IDC_QZ_TITLE, u"Quiz title saved from the quiz");
            UserInput::Key('S', FCONTROL);
            EXPECT_TRUE(Saved("Quiz title saved from the quiz")) << "Ctrl+S in the quiz editor";
            TypeInto(dialog, IDC_QZ_TEXT, u"Quiz text kept by its close");
            EXPECT_TRUE(ToolBarClose(dialog));
        });
        UserInput::ClickShown(*pages, *pages->GetDlgItem(PageIds::kQuiz));
        EXPECT_EQ(script.Pending(), 0u);
    }
    UserInput::Key('S', FCONTROL);
    EXPECT_TRUE(Saved("Quiz text kept by its close")) << "Ctrl+S after the quiz editor closed";
    EXPECT_FALSE(Course().IsModified());

    // Save As from the menu writes the new file with the page editor's
    // text.
    TypeInto(*pages, PageIds::kPageTitle, u"Page title saved as another file");
    const CString copy = folder(u"Copy.lxt");
    {
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(copy).Return(IDOK);
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"Save &As..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_NE(ReadBytes(copy).find("Page title saved as another file"), std::string::npos) << "Save As";
}

// Ctrl+S stores the page editor's fields and leaves the field the author
// works in in the form chosen on the form tabs: a row in rich text stays
// rich text, its tab stays chosen, and typing goes on there.
TEST_F(EditorsAtSave, ASaveLeavesARichTextFieldInRichText)
{
    PageDlg* pages = OpenNewPage();
    ASSERT_NE(pages, nullptr);
    TypeInto(*pages, PageIds::kPageTitle, u"Carrying");
    TypeInto(*pages, PageIds::kRowText, u"Bend your knees");
    auto* row = static_cast<Cedit2*>(pages->GetDlgItem(PageIds::kRowText));
    auto& forms = *static_cast<CTabCtrl*>(pages->GetFormTabs());
    ASSERT_TRUE(forms.IsWindowVisible());
    CRect rich;
    ASSERT_TRUE(forms.GetItemRect(0, &rich));
    // The tab where it stands out beside the grown field.
    UserInput::Click(&forms, CPoint(rich.right - 5, rich.CenterPoint().y));
    ASSERT_EQ(row->iForm, 0) << "the rich-text tab";
    UserInput::ClickMiddle(row);
    UserInput::Key(VK_END, FCONTROL);
    UserInput::Type(u" slowly");
    for (const char16_t* more : {u"", u", then lift"}) {
        UserInput::Type(more);
        UserInput::Key('S', FCONTROL);
        const std::string typed = "Bend your knees slowly" + CString(more).ToUtf8();
        EXPECT_TRUE(Saved(typed.c_str())) << typed;
        EXPECT_EQ(row->iForm, 0) << "after saving " << typed;
        EXPECT_EQ(forms.GetCurSel(), 0) << "after saving " << typed;
        EXPECT_EQ(CWnd::GetFocus(), row);
    }
}

// A field's text as its HTML tab shows it, after a click on its Rich Text
// tab and one on its HTML tab; the tabs of the field that has the focus.
CString SwitchedTwice(CWnd& dialog, CTabCtrl& forms, UINT field)
{
    CWnd* control = dialog.GetDlgItem(static_cast<int>(field));
    for (int tab : {0, 1}) {
        CRect r;
        EXPECT_TRUE(forms.GetItemRect(tab, &r));
        UserInput::Click(&forms, CPoint(r.right - 5, r.CenterPoint().y));
        EXPECT_EQ(static_cast<Cedit2*>(control)->iForm, tab);
    }
    CString shown;
    control->GetWindowText(shown);
    shown.Replace(u"\r\n", u"\n");
    return shown;
}

// The author's HTML written on one line, switched to Rich Text and back:
// no two words join, paragraphs and list items stay apart, tags the rich
// text cannot show come back as written; in the page editor's page text
// and row and in the title page's Introduction.
TEST_F(EditorsAtSave, ASwitchOfViewKeepsWordsAndBlocksApart)
{
    const struct {
        const char16_t* typed;
        const char16_t* back;
    } rows[] = {
        {u"<p>intro line one</p><ul><li>item one</li><li>item two</li></ul>",
         u"<p>intro line one</p>\n<ul class=\"list\"><li>item one</li>\n<li>item two</li></ul>"},
        {u"<p>one</p><p>two</p><br>three", u"<p>one</p>\n<p>two</p>\n<br/>\nthree"},
        {u"<h2>Lifting</h2><b>bend your</b> knees &amp; <em>hips</em>",
         u"<h2>Lifting</h2><b>bend your</b> knees &amp; <i>hips</i>"},
    };
    PageDlg* pages = OpenNewPage();
    ASSERT_NE(pages, nullptr);
    auto& forms = *static_cast<CTabCtrl*>(pages->GetFormTabs());
    for (UINT field : {PageIds::kPageText, PageIds::kRowText}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::to_string(field) + ": " + CString(r.typed).ToUtf8());
            TypeInto(*pages, field, r.typed);
            EXPECT_EQ(SwitchedTwice(*pages, forms, field).ToUtf8(), CString(r.back).ToUtf8());
        }
    }
    EXPECT_TRUE(ToolBarClose(*pages));
    ModalScript script;
    script.Expect(IDD_TITLE_PAGE).Do([&rows](CWnd& dialog) {
        auto& titleForms = *static_cast<CTabCtrl*>(static_cast<BaseDlg&>(dialog).GetFormTabs());
        for (const auto& r : rows) {
            SCOPED_TRACE(CString(r.typed).ToUtf8());
            TypeInto(dialog, IDC_TITLE_TEXT, r.typed);
            EXPECT_EQ(SwitchedTwice(dialog, titleForms, IDC_TITLE_TEXT).ToUtf8(), CString(r.back).ToUtf8());
        }
        UserInput::CloseBox(&dialog);
    });
    UserInput::DoubleClick(&Tree(), NodeMiddle(Tree().GetRootItem()));
    EXPECT_EQ(script.Pending(), 0u);
}

// The author's HTML typed into a page text, switched to Rich Text and back,
// then saved by Ctrl+S: paragraphs, their alignment, lists within lists and
// formats come back meaning the same, read as a tree, and well formed, even
// from tags the author crossed; a second switch saves what the first did.
// The course has no text font: a face the author named stays, even the one
// the field shows text of no face in (Arial here), since the page shows
// another.
TEST_F(EditorsAtSave, ASwitchOfViewKeepsParagraphsListsAndFormats)
{
    const struct {
        const char16_t* typed;
        const char* meaning;  // the same meaning, well formed
    } rows[] = {
        {u"<p align=center>A1</p><p align=center>A2</p><p><b>B1</b></p><p><font face=\"Arial\">B2</font></p>"
         u"<ul><li>C1<ul><li>C2</li></ul></li><li>C3</li></ul>",
         "<p align=center>A1</p><p align=center>A2</p><p><b>B1</b></p><p><font face=\"Arial\">B2</font></p>"
         "<ul><li>C1<ul><li>C2</li></ul></li><li>C3</li></ul>"},
        {u"<p><b>D1 <u>D2</b> D3</u></p>", "<p><b>D1 <u>D2</u></b><u> D3</u></p>"},
        {u"<p><font face=\"Courier New\"><i>F1</i> F2</font></p>", "<p><font face=\"courier new\"><i>F1</i> F2</font></p>"},
    };
    PageDlg* pages = OpenNewPage();
    ASSERT_NE(pages, nullptr);
    TypeInto(*pages, PageIds::kPageTitle, u"Carrying");
    auto& forms = *static_cast<CTabCtrl*>(pages->GetFormTabs());
    for (const auto& r : rows) {
        SCOPED_TRACE(CString(r.typed).ToUtf8());
        TypeInto(*pages, PageIds::kPageText, r.typed);
        const CString once = SwitchedTwice(*pages, forms, PageIds::kPageText);
        UserInput::Key('S', FCONTROL);
        CString stored = once;
        stored.Replace(u"\n", u"\r\n");
        EXPECT_TRUE(Saved(once.ToUtf8().c_str()) || Saved(stored.ToUtf8().c_str())) << once.ToUtf8();
        const HtmlMeaning back = ReadHtmlMeaning(once.ToUtf8());
        EXPECT_TRUE(back.wellFormed) << back.fault << "\n" << once.ToUtf8();
        EXPECT_EQ(back.meaning, ReadHtmlMeaning(r.meaning).meaning) << once.ToUtf8();
        EXPECT_EQ(SwitchedTwice(*pages, forms, PageIds::kPageText).ToUtf8(), once.ToUtf8()) << "a second switch";
    }
}

// Crossed tags shown as Rich Text are stored well formed whichever way the
// author leaves the rich form: a save with it shown, or the editor closed.
TEST_F(EditorsAtSave, TheRichFormLeftAnyWayStoresWellFormedText)
{
    const struct {
        const char* way;
        std::function<void(PageDlg&)> leave;
    } ways[] = {
        {"Ctrl+S", [](PageDlg&) { UserInput::Key('S', FCONTROL); }},
        {"the editor's Close, then Ctrl+S",
         [](PageDlg& pages) {
             EXPECT_TRUE(ToolBarClose(pages));
             UserInput::Key('S', FCONTROL);
         }},
    };
    int n = 0;
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        const CString word = CString(u"W") + CString::FromUtf8(std::to_string(++n));
        PageDlg* pages = OpenNewPage();
        ASSERT_NE(pages, nullptr);
        TypeInto(*pages, PageIds::kPageTitle, u"Carrying " + word);
        TypeInto(*pages, PageIds::kPageText, u"<p><b>" + word + u"a <u>" + word + u"b</b> " + word + u"c</u></p>");
        auto& forms = *static_cast<CTabCtrl*>(pages->GetFormTabs());
        CRect rich;
        ASSERT_TRUE(forms.GetItemRect(0, &rich));
        UserInput::Click(&forms, CPoint(rich.right - 5, rich.CenterPoint().y));
        ASSERT_EQ(static_cast<Cedit2*>(pages->GetDlgItem(PageIds::kPageText))->iForm, 0);
        w.leave(*pages);
        const CString stored = u"<p><b>" + word + u"a <u>" + word + u"b</u></b><u> " + word + u"c</u></p>";
        EXPECT_TRUE(Saved(stored.ToUtf8().c_str())) << ReadBytes(project);
    }
}

// Words typed into an empty page text shown as Rich Text take the field's
// own size: the saved page text carries no size markup.
TEST_F(EditorsAtSave, WordsTypedIntoAnEmptyRichFieldCarryNoSize)
{
    PageDlg* pages = OpenNewPage();
    ASSERT_NE(pages, nullptr);
    TypeInto(*pages, PageIds::kPageTitle, u"Carrying");
    auto* text = pages->GetDlgItem(PageIds::kPageText);
    UserInput::ClickShown(*pages, *text);
    auto& forms = *static_cast<CTabCtrl*>(pages->GetFormTabs());
    CRect rich;
    ASSERT_TRUE(forms.GetItemRect(0, &rich));
    UserInput::Click(&forms, CPoint(rich.right - 5, rich.CenterPoint().y));
    UserInput::ClickMiddle(text);
    UserInput::Type(u"Hold the load close");
    UserInput::Key('S', FCONTROL);
    const std::string saved = ReadBytes(project);
    const std::size_t at = saved.find("Hold the load close");
    ASSERT_NE(at, std::string::npos);
    const std::size_t line = saved.rfind('\n', at);
    EXPECT_EQ(saved.substr(line + 1, saved.find('\n', at) - line - 1), "Hold the load close");
}

// Keys in the page editor's fields: Ctrl+Return makes a new line in the
// page text and a row, where Return belongs to the default button; Alt
// with a letter that is no access key types nothing (in the title too).
TEST_F(EditorsAtSave, CtrlReturnMakesANewLineAndAltWithNoAccessKeyTypesNothing)
{
    PageDlg* pages = OpenNewPage();
    ASSERT_NE(pages, nullptr);
    TypeInto(*pages, PageIds::kPageTitle, u"Carrying");
    for (UINT field : {PageIds::kPageText, PageIds::kRowText}) {
        SCOPED_TRACE(field);
        TypeInto(*pages, field, u"Bend");
        UserInput::Key(VK_RETURN, FCONTROL);
        UserInput::Type(u"lift");
        ASSERT_TRUE(pages->IsWindowVisible()) << "Ctrl+Return leaves the editor open";
        CString shown;
        pages->GetDlgItem(static_cast<int>(field))->GetWindowText(shown);
        EXPECT_EQ(shown.ToUtf8(), "Bend\r\nlift");
    }
    for (UINT field : {PageIds::kPageTitle, PageIds::kPageText, PageIds::kRowText}) {
        SCOPED_TRACE(field);
        CWnd* control = pages->GetDlgItem(static_cast<int>(field));
        CString before, after;
        control->GetWindowText(before);
        UserInput::ClickShown(*pages, *control);
        for (UINT letter : {'Q', 'J', 'Z'})
            UserInput::Key(letter, FALT);
        control->GetWindowText(after);
        EXPECT_EQ(after.ToUtf8(), before.ToUtf8());
        EXPECT_TRUE(pages->IsWindowVisible());
    }
    // Return in the page text is the default button's: the editor closes.
    UserInput::ClickShown(*pages, *pages->GetDlgItem(PageIds::kPageText));
    UserInput::Key(VK_RETURN);
    EXPECT_FALSE(pages->IsWindowVisible());
    UserInput::Key('S', FCONTROL);
    EXPECT_TRUE(Saved("Bend\r\nlift") || Saved("Bend\nlift"));
}

// A text read back from the project shows no line the author did not
// type: in the reopened course, Ctrl+End in a row, the tip, the it's-true
// box and the page text puts the caret after the last word, and what is
// typed there goes on that line. Texts nobody touched are saved as read.
TEST_F(EditorsAtSave, AReopenedFieldEndsWithItsLastWord)
{
    const struct {
        UINT field;
        UINT opener;  // the button that shows the field on a new page, or 0
        const char16_t* typed;
    } fields[] = {
        {PageIds::kRowText, 0, u"Keep the load close"},
        {PageIds::kTipText, PageIds::kTip, u"Ask for help"},
        {PageIds::kItsTrueText, PageIds::kItsTrue, u"Most injuries come from twisting"},
        {PageIds::kPageText, 0, u"Lifting is a skill"},
    };
    const auto openPage = [this] {
        PageDlg* pages = OpenFirstChapter();
        if (pages) {
            auto* tabs = static_cast<CTabCtrl*>(pages->GetDlgItem(IDC_PAGE_TABS));
            CRect tab;
            EXPECT_TRUE(tabs->GetItemRect(1, &tab));
            UserInput::Click(tabs, tab.CenterPoint());
        }
        return pages;
    };
    PageDlg* pages = OpenNewPage();
    ASSERT_NE(pages, nullptr);
    TypeInto(*pages, PageIds::kPageTitle, u"Lifting well");
    for (const auto& f : fields) {
        if (f.opener)
            UserInput::ClickMiddle(pages->GetDlgItem(static_cast<int>(f.opener)));
        TypeInto(*pages, f.field, f.typed);
    }
    EXPECT_TRUE(ToolBarClose(*pages));
    UserInput::Key('S', FCONTROL);
    // The page's records, the last of the project.
    const auto pageRecords = [this] {
        const std::string bytes = ReadBytes(project);
        const std::size_t page = bytes.find("*ELE 105\n");
        return page == std::string::npos ? std::string() : bytes.substr(page);
    };
    const std::string first = pageRecords();
    ASSERT_FALSE(first.empty());

    // Closed and opened again, the page opened and closed untouched is
    // saved as read; the tip and the it's-true box show at once.
    const auto reopen = [this] {
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
        PumpMessages();
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& dialog) { UserInput::CloseBox(&dialog); });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    };
    reopen();
    ASSERT_NE(Outline(), nullptr);
    pages = openPage();
    ASSERT_NE(pages, nullptr);
    EXPECT_TRUE(ToolBarClose(*pages));
    UserInput::Key('S', FCONTROL);
    EXPECT_EQ(pageRecords(), first) << "a page opened and closed untouched";

    reopen();
    pages = openPage();
    ASSERT_NE(pages, nullptr);
    for (const auto& f : fields) {
        SCOPED_TRACE(CString(f.typed).ToUtf8());
        auto* field = static_cast<CRichEditCtrl*>(pages->GetDlgItem(static_cast<int>(f.field)));
        ASSERT_NE(field, nullptr);
        UserInput::ClickShown(*pages, *field);
        UserInput::Key(VK_END, FCONTROL);
        UserInput::Type(u" always");
        EXPECT_EQ(field->GetTextRange(0, -1).ToUtf8(), CString(f.typed).ToUtf8() + " always");
    }
    EXPECT_TRUE(ToolBarClose(*pages));
    UserInput::Key('S', FCONTROL);
    const std::string saved = ReadBytes(project);
    for (const auto& f : fields)
        EXPECT_NE(saved.find(CString(f.typed).ToUtf8() + " always\n"), std::string::npos)
            << CString(f.typed).ToUtf8();
}

TEST_F(EditorsAtSave, CtrlSAfterAMenuClosedByEscSaves)
{
    PageDlg* pages = OpenFirstChapter();
    ASSERT_NE(pages, nullptr);
    TypeInto(*pages, PageIds::kChapTitle, u"Chapter saved after a menu");
    UserInput::Click(&Tree(), EmptyPlace(Tree()));
    ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File"}));
    UserInput::Key(VK_ESCAPE);
    UserInput::Key('S', FCONTROL);
    EXPECT_TRUE(Saved("Chapter saved after a menu"));
    EXPECT_FALSE(Course().IsModified());
}

// Each way out of the course with the page editor open: the typed chapter
// title is taken as a change, the author asked, Yes saves it.
struct CloseRoute {
    const char* name;
    std::function<void(CMainFrame&)> close;
};

class ClosingWithAnEditorOpen : public EditorsAtSave, public ::testing::WithParamInterface<CloseRoute> {};

TEST_P(ClosingWithAnEditorOpen, AsksAndKeepsTheTypedText)
{
    PageDlg* pages = OpenFirstChapter();
    ASSERT_NE(pages, nullptr);
    TypeInto(*pages, PageIds::kChapTitle, u"Chapter kept on the way out");
    UserInput::Click(&Tree(), EmptyPlace(Tree()));
    ModalScript script;
    ExpectSaveQuestionYes(script);
    GetParam().close(Main());
    PumpMessages();
    EXPECT_EQ(script.Pending(), 0u) << "the question to save";
    EXPECT_EQ(app.m_pMainWnd ? Outline() : nullptr, nullptr) << "the course closed";
    EXPECT_TRUE(Saved("Chapter kept on the way out"));
}

INSTANTIATE_TEST_SUITE_P(
    Routes, ClosingWithAnEditorOpen,
    ::testing::Values(
        CloseRoute{"FileClose",
                   [](CMainFrame& main) {
                       EXPECT_TRUE(UserInput::ChooseMenu(&main, {u"&File", u"&Close"}));
                   }},
        CloseRoute{"FileExit",
                   [](CMainFrame& main) {
                       EXPECT_TRUE(UserInput::ChooseMenu(&main, {u"&File", u"E&xit"}));
                   }},
        CloseRoute{"MainWindowCloseBox", [](CMainFrame& main) { UserInput::CloseBox(&main); }}),
    [](const ::testing::TestParamInfo<CloseRoute>& info) { return std::string(info.param.name); });

} // namespace
