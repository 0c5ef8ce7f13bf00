// What a save or a close takes from a course's open editors, typed by keys
// into the real main window: every open editor of the course gives its
// words, also one hidden while another course is in front, and each rich
// field keeps its caret and selection whichever window the save or the
// close was started from.

#include "MainWindowInput.h"
#include "LxrTestPaths.h"
#include "document/CTovrin1Doc.h"
#include "editors/ContactDlg.h"
#include "editors/GlossDlg.h"
#include "editors/PageCtl.h"
#include "editors/PageDlg.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/SimulatedClock.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/graphics.h"
#include "resources/dialogs/pageeditor.h"
#include "resources/dialogs/ui.h"
#include "support/FileBytes.h"
#include "support/OutlineTreeKit.h"
#include "support/SampleCoursePath.h"
#include "ui/Cedit2.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace {

struct Selection {
    long start = 0;
    long end = 0;
    bool operator==(const Selection&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Selection& s) { return out << s.start << ".." << s.end; }

Selection SelectionOf(Cedit2& field)
{
    Selection s;
    field.GetSel(s.start, s.end);
    return s;
}

// A click into `field` of `page`, then Ctrl+Home and Ctrl+Shift+Right: the
// field's first word selected by the keyboard, as an author selects it.
Selection SelectFirstWordByKeys(CWnd& page, Cedit2& field)
{
    UserInput::ClickShown(page, field);
    UserInput::Key(VK_HOME, FCONTROL);
    UserInput::Key(VK_RIGHT, FCONTROL | FSHIFT);
    return SelectionOf(field);
}

class OpenEditorsStore : public MainWindowInput {
protected:
    // The welcome box closed and the new course it leaves closed: no
    // course open.
    void SetUp() override
    {
        MainWindowInput::SetUp();
        {
            ModalScript script;
            script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
                UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_CLOSE));
            });
            PumpMessages();
        }
        ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
        PumpMessages();
        ASSERT_EQ(Outline(), nullptr);
    }

    // A copy of a course's project and file list in a folder of its own;
    // the copied project's path.
    CString CopyCourse(const std::filesystem::path& from, const char* name, const char16_t* into)
    {
        namespace fs = std::filesystem;
        const fs::path target = fs::path(folder(into).ToUtf8());
        fs::create_directories(target);
        for (const char* extension : {".lxt", ".lxg"})
            fs::copy_file(from / (std::string(name) + extension), target / (std::string(name) + extension));
        return folder(into) + u"/" + CString(name) + u".lxt";
    }
    CString SampleCopy()
    {
        return CopyCourse(std::filesystem::path(kSample).parent_path(), "SafeLifting", u"sample");
    }
    CString ActivitiesCopy()
    {
        return CopyCourse(std::filesystem::path(LXR_FIXTURES_DIR) / "course/activities", "Activities", u"activities");
    }

    // Ctrl+O in the main window, the project chosen, its title page left
    // with Esc; the course opened.
    CTovrin1Doc& OpenByKey(const CString& project)
    {
        ClickOutline();
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd&) { UserInput::Key(VK_ESCAPE); });
        UserInput::Key('O', FCONTROL);
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_NE(Outline(), nullptr);
        CTovrin1Doc& course = *Outline()->GetDocument();
        EXPECT_EQ(course.GetPathName(), project);
        return course;
    }

    // The page editor of the front course's page whose node's label holds
    // `label`, opened by a double click on the node.
    PageDlg& OpenPage(const std::string& label)
    {
        CTreeCtrl& tree = Outline()->tree;
        ExpandAllNodes(tree, tree.GetRootItem());
        const HTREEITEM page = FindNode(tree, tree.GetRootItem(), label);
        EXPECT_NE(page, nullptr) << label;
        // Scrolled to, as the author scrolls the outline.
        tree.EnsureVisible(page);
        UserInput::DoubleClick(&tree, NodeMiddle(page));
        PumpMessages();
        PageDlg* editor = Outline()->GetDocument()->p_pageDlg;
        EXPECT_TRUE(editor && editor->IsWindowVisible()) << label;
        return *editor;
    }

    static Cedit2& Field(CWnd& editor, UINT id)
    {
        auto* field = dynamic_cast<Cedit2*>(editor.GetDlgItem(static_cast<int>(id)));
        EXPECT_TRUE(field && field->IsWindowVisible()) << id;
        return *field;
    }

    // A click into the field, Ctrl+End and `words` typed.
    static void TypeAtEnd(CWnd& editor, UINT id, const CString& words)
    {
        UserInput::ClickShown(editor, Field(editor, id));
        UserInput::Key(VK_END, FCONTROL);
        UserInput::Type(words);
    }

    // A click on the outline's empty place below its nodes: the main window
    // active, the outline holding the keyboard.
    void ClickOutline()
    {
        if (!Outline()) {
            UserInput::ClickMiddle(&Main());
            return;
        }
        CTreeCtrl& tree = Outline()->tree;
        CRect client;
        tree.GetClientRect(&client);
        UserInput::Click(&tree, CPoint(client.right - 10, client.bottom - 10));
    }

    // `count` questions "Save changes to ...?" to come: a course opened
    // from a project is saved (Yes), a new one is not (No). The questions'
    // texts are kept in `asked`.
    static void AnswerQuestions(ModalScript& script, std::vector<std::string>& asked, int count)
    {
        for (int i = 0; i < count; ++i)
            script.Expect(IDD_MSGBOX).Do([&asked](CWnd& box) {
                std::string question;
                for (CWnd* child : box.Children())
                    if (child->GetWindowText().Find(u"Save changes") >= 0)
                        question = child->GetWindowText().ToUtf8();
                asked.push_back(question);
                const bool opened = question.find(".lxt") != std::string::npos;
                UserInput::ClickMiddle(box.GetDlgItem(opened ? IDYES : IDNO));
            });
    }
};

// --- Every open editor of every course is stored when its course is
// saved or asked about, also while another course is in front ---

struct BehindRoute {
    const char* name;
    // The second course: opened by Ctrl+O, its page editor holding a
    // typed word of its own; or a new one by Ctrl+N, left as it came (so
    // that nobody asks about it).
    bool secondIsNew;
    // The first course brought in front again from the Window menu.
    bool switchBack;
    // How the courses end, and the questions asked on the way.
    std::function<void(CMainFrame&)> end;
    int questions;
};

void PrintTo(const BehindRoute& route, std::ostream* out) { *out << route.name; }

class ACourseBehind : public OpenEditorsStore, public ::testing::WithParamInterface<BehindRoute> {};

TEST_P(ACourseBehind, KeepsTheWordsInItsHiddenEditor)
{
    const BehindRoute& route = GetParam();
    const CString sample = SampleCopy();
    const CString activities = ActivitiesCopy();
    const std::string sampleBefore = ReadBytes(sample);

    // The first course's page editor, its glossary editor from the page
    // editor's Glossary button and its contacts editor from the Course
    // menu, each with a word typed.
    CTovrin1Doc& first = OpenByKey(sample);
    PageDlg& firstPage = OpenPage("2.1 ");
    TypeAtEnd(firstPage, PageIds::kRowText + 2, u" ZQKA");
    UserInput::ClickShown(firstPage, *firstPage.GetDlgItem(IDC_PAGE_GLOSSARY));
    auto* glossary = dynamic_cast<CWnd*>(first.p_glossDlg);
    ASSERT_TRUE(glossary && glossary->IsWindowVisible());
    TypeAtEnd(*glossary, IDC_GLOSS_DEF, u" ZQKG");
    ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", u"Contacts"}));
    auto* contacts = dynamic_cast<CWnd*>(first.p_contactDlg);
    ASSERT_TRUE(contacts && contacts->IsWindowVisible());
    TypeAtEnd(*contacts, IDC_CON_INTRO, u" ZQKC");
    CMDIChildWnd* firstFrame = Main().MDIGetActive();

    PageDlg* secondPage = nullptr;
    if (route.secondIsNew) {
        ModalScript script;
        script.Expect(IDD_MASTER).Do([](CWnd& dialog) { UserInput::ClickMiddle(dialog.GetDlgItem(IDCANCEL)); });
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd& page) { UserInput::CloseBox(&page); });
        ClickOutline();
        UserInput::Key('N', FCONTROL);
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    } else {
        OpenByKey(activities);
        secondPage = &OpenPage("1.2 ");
        TypeAtEnd(*secondPage, PageIds::kRowText + 1, u" ZQKB");
    }
    ASSERT_NE(Outline()->GetDocument(), &first);
    for (const CWnd* editor : {static_cast<CWnd*>(&firstPage), glossary, contacts})
        EXPECT_FALSE(editor->IsWindowVisible()) << "the course behind hides its editors";

    if (route.switchBack) {
        const CString item = u"1 " + firstFrame->GetWindowText();
        ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Window", item.GetString()}));
        PumpMessages();
        ASSERT_TRUE(firstPage.IsWindowVisible());
        ASSERT_TRUE(secondPage && !secondPage->IsWindowVisible());
    }

    std::vector<std::string> asked;
    {
        ModalScript script;
        AnswerQuestions(script, asked, route.questions);
        route.end(Main());
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(asked.size(), static_cast<std::size_t>(route.questions));
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(),
                            [](const std::string& q) { return q.find("SafeLifting") != std::string::npos; }))
        << "the first course is asked about";
    EXPECT_EQ(app.m_pMainWnd && Main().m_hWnd ? Outline() : nullptr, nullptr) << "every course closed";

    const std::string firstSaved = ReadBytes(sample);
    EXPECT_NE(firstSaved, sampleBefore) << "the first course's project written anew";
    for (const char* word : {" ZQKA", " ZQKG", " ZQKC"})
        EXPECT_NE(firstSaved.find(word), std::string::npos) << "the first course's editors," << word;
    if (!route.secondIsNew)
        EXPECT_NE(ReadBytes(activities).find(" ZQKB"), std::string::npos) << "the word in the second course's editor";
}

void ChooseExit(CMainFrame& main) { EXPECT_TRUE(UserInput::ChooseMenu(&main, {u"&File", u"E&xit"})); }

void CloseEachCourse(CMainFrame& main)
{
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(UserInput::ChooseMenu(&main, {u"&File", u"&Close"}));
        PumpMessages();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, ACourseBehind,
    ::testing::Values(BehindRoute{"OpenedOverThenFileExit", false, false, ChooseExit, 2},
                      BehindRoute{"OpenedOverThenMainWindowCloseBox", false, false,
                                  [](CMainFrame& main) { UserInput::CloseBox(&main); }, 2},
                      BehindRoute{"NewCourseOverThenFileExit", true, false, ChooseExit, 1},
                      BehindRoute{"SwitchedBackThenFileExit", false, true, ChooseExit, 2},
                      BehindRoute{"OpenedOverThenFileCloseEach", false, false, CloseEachCourse, 2}),
    [](const ::testing::TestParamInfo<BehindRoute>& info) { return std::string(info.param.name); });

// --- A save or a cancelled close leaves every field's caret and selection
// where the author left them ---

struct CaretRoute {
    const char* name;
    // Started from the main window (the outline clicked first), or from
    // the page editor the author is typing in.
    bool fromMainWindow;
    // The save or the close; whether the course is asked about.
    std::function<void(CMainFrame&)> act;
    bool asks;
};

void PrintTo(const CaretRoute& route, std::ostream* out) { *out << route.name; }

class CaretsAfterAStore : public OpenEditorsStore, public ::testing::WithParamInterface<CaretRoute> {};

TEST_P(CaretsAfterAStore, TypingGoesOnWhereTheAuthorWas)
{
    const CaretRoute& route = GetParam();
    const CString sample = SampleCopy();
    OpenByKey(sample);
    PageDlg& page = OpenPage("2.1 ");
    // The first row's first word selected by the keyboard; the second row
    // typed on at its end, where the keyboard stays.
    Cedit2& selected = Field(page, PageIds::kRowText);
    const Selection word = SelectFirstWordByKeys(page, selected);
    ASSERT_EQ(word.start, 0);
    ASSERT_GT(word.end, 0);
    Cedit2& typed = Field(page, PageIds::kRowText + 1);
    TypeAtEnd(page, PageIds::kRowText + 1, u" ZQK1");
    const Selection caret = SelectionOf(typed);
    ASSERT_EQ(caret.start, caret.end);
    ASSERT_EQ(typed.GetTextRange(caret.start - 5, caret.end).ToUtf8(), " ZQK1");

    if (route.fromMainWindow)
        ClickOutline();
    {
        ModalScript script;
        if (route.asks)
            script.Expect(IDD_MSGBOX).Do([](CWnd& box) { UserInput::ClickMiddle(box.GetDlgItem(IDCANCEL)); });
        route.act(Main());
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(SelectionOf(selected), word) << "the selected word";
    EXPECT_EQ(SelectionOf(typed), caret) << "the caret after the typed word";

    // Back in the editor window by its title bar: the keyboard is the
    // typed row's again, and typing goes on after its word.
    UserInput::TitleBar(&page);
    ASSERT_EQ(CWnd::GetFocus(), &typed);
    UserInput::Type(u" ZQK2");
    EXPECT_EQ(typed.GetTextRange(0, -1).Find(u"ZQK1 ZQK2"), typed.GetTextRange(0, -1).GetLength() - 9);
    UserInput::Key('S', FCONTROL);
    EXPECT_NE(ReadBytes(sample).find(" ZQK1 ZQK2"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, CaretsAfterAStore,
    ::testing::Values(CaretRoute{"CtrlSInTheMainWindow", true,
                                 [](CMainFrame&) { UserInput::Key('S', FCONTROL); }, false},
                      CaretRoute{"FileCloseCancelled", true,
                                 [](CMainFrame& main) {
                                     EXPECT_TRUE(UserInput::ChooseMenu(&main, {u"&File", u"&Close"}));
                                 },
                                 true},
                      CaretRoute{"FileExitCancelled", true, ChooseExit, true},
                      CaretRoute{"CtrlSInTheEditor", false,
                                 [](CMainFrame&) { UserInput::Key('S', FCONTROL); }, false}),
    [](const ::testing::TestParamInfo<CaretRoute>& info) { return std::string(info.param.name); });

// An autosave period takes what every open editor of a course shows, the
// page editor's typed row and the glossary's typed definition, also while
// another course in front hides them: the author's caret, selection and
// undo in each field stay, the editors show what they showed, and the
// course keeps what it held, its changed flag and its project. The autosave of the
// course in front, with nothing typed, is not written.
TEST_F(OpenEditorsStore, AnAutosaveTakesWhatTheOpenEditorsShowAndLeavesThemAsTheyAre)
{
    const CString sample = SampleCopy();
    const CString activities = ActivitiesCopy();
    const std::string sampleBefore = ReadBytes(sample);
    const CString copy = sample.Left(sample.GetLength() - 4) + u".lx~";
    SimulatedClock clock;
    CTovrin1Doc& course = OpenByKey(sample);
    PageDlg& page = OpenPage("2.1 ");
    Cedit2& selected = Field(page, PageIds::kRowText);
    const Selection word = SelectFirstWordByKeys(page, selected);
    ASSERT_GT(word.end, 0);
    Cedit2& typed = Field(page, PageIds::kRowText + 1);
    TypeAtEnd(page, PageIds::kRowText + 1, u" ZQKA");
    const Selection caret = SelectionOf(typed);
    UserInput::ClickShown(page, *page.GetDlgItem(IDC_PAGE_GLOSSARY));
    auto* glossary = dynamic_cast<CWnd*>(course.p_glossDlg);
    ASSERT_TRUE(glossary && glossary->IsWindowVisible());
    TypeAtEnd(*glossary, IDC_GLOSS_DEF, u" ZQKG");
    Cedit2& definition = Field(*glossary, IDC_GLOSS_DEF);
    const Selection definitionCaret = SelectionOf(definition);
    const CString rowShown = typed.GetTextRange(0, -1);
    const BOOL modified = course.IsModified();
    const std::string records = course.RecordBytes();
    ASSERT_EQ(records.find(" ZQKA"), std::string::npos) << "the row's words are in its field only";

    const struct {
        const char* name;
        bool behind;
    } cases[] = {{"shown", false}, {"hidden behind another course", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.behind) {
            DeleteFile(copy);
            OpenByKey(activities);
            ASSERT_FALSE(page.IsWindowVisible());
        }
        clock.Advance(20 * 60 * 1000);
        const std::string autosaved = ReadBytes(copy);
        EXPECT_NE(autosaved.find(" ZQKA"), std::string::npos) << "the page editor's row";
        EXPECT_NE(autosaved.find(" ZQKG"), std::string::npos) << "the glossary's definition";
        EXPECT_EQ(course.IsModified(), modified);
        EXPECT_TRUE(course.RecordBytes() == records) << "the course holds what it held";
        EXPECT_TRUE(ReadBytes(sample) == sampleBefore);
        EXPECT_EQ(SelectionOf(selected), word);
        EXPECT_EQ(SelectionOf(typed), caret);
        EXPECT_EQ(SelectionOf(definition), definitionCaret);
        EXPECT_EQ(typed.GetTextRange(0, -1), rowShown);
    }
    EXPECT_FALSE(PathExists(activities.Left(activities.GetLength() - 4) + u".lx~")) << "nothing typed there";

    // Back in front: the author's undo takes the typed row's word away.
    ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Close"}));
    PumpMessages();
    ASSERT_TRUE(page.IsWindowVisible());
    UserInput::TitleBar(&page);
    UserInput::ClickShown(page, typed);
    EXPECT_TRUE(typed.CanUndo());
    UserInput::Key('Z', FCONTROL);
    EXPECT_EQ(typed.GetTextRange(0, -1).Find(u" ZQKA"), -1) << typed.GetTextRange(0, -1).ToUtf8();
}

// The glossary keeps the term as the author leaves the term box; on the
// way back into the definition by Shift+Tab, the definition's caret is where the
// author left it, and typing goes on there.
TEST_F(OpenEditorsStore, LeavingTheGlossaryTermBoxLeavesTheDefinitionsCaret)
{
    const CString sample = SampleCopy();
    CTovrin1Doc& course = OpenByKey(sample);
    PageDlg& page = OpenPage("2.1 ");
    UserInput::ClickShown(page, *page.GetDlgItem(IDC_PAGE_GLOSSARY));
    auto* glossary = dynamic_cast<CWnd*>(course.p_glossDlg);
    ASSERT_TRUE(glossary && glossary->IsWindowVisible());
    Cedit2& definition = Field(*glossary, IDC_GLOSS_DEF);
    TypeAtEnd(*glossary, IDC_GLOSS_DEF, u" ZQK1");
    const Selection caret = SelectionOf(definition);

    UserInput::ClickShown(*glossary, *glossary->GetDlgItem(IDC_GLOSS_TERM));
    UserInput::Key(VK_TAB, FSHIFT);
    ASSERT_EQ(CWnd::GetFocus(), &definition);
    EXPECT_EQ(SelectionOf(definition), caret);
    UserInput::Type(u" ZQK2");
    const CString text = definition.GetTextRange(0, -1);
    EXPECT_EQ(text.Find(u" ZQK1 ZQK2"), text.GetLength() - 10) << text.ToUtf8();
}

} // namespace
