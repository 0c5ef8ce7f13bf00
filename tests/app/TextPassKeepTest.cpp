// What the course-wide find-and-replace and spelling passes change is kept,
// driven as the author does it: Ctrl+H or F7 pressed in the outline, the
// dialogs' boxes typed into and their buttons clicked. A pass that changed
// a text marks the course changed, so File > Exit asks to save it; one that
// changed nothing leaves it unchanged. An editor open on a changed text shows
// the change, so Ctrl+S writes it and not the old text, and what the author
// typed there before the pass is kept too.

#include "SampleEditorInput.h"
#include "editors/ContactDlg.h"
#include "editors/FaqDlg.h"
#include "editors/GlossTreeDlg.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "platform/richedit/RichEditCtrl.h"
#include "resources/dialogs/findreplace.h"
#include "resources/dialogs/mediadialog.h"
#include "resources/dialogs/pageeditor.h"
#include "resources/dialogs/passes.h"
#include "resources/dialogs/spelling.h"
#include "resources/dialogs/ui.h"

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>

namespace {

// The sample's tip on page 1.1, the one text of the course with this word.
constexpr char kTipWord[] = "centimetre";

// The passes that change the tip: Replace All, Replace at its one hit, and
// the spelling's Change (see RunPass).
enum class Pass { ReplaceAll, ReplaceOne, SpellingChange };

class TextPassKeep : public SampleEditorInput {
public:
    using SampleEditorInput::TypeInto;

    // Clicks the radio or button of a dialog at its middle.
    static void ClickControl(CWnd& dialog, UINT id)
    {
        CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(control, nullptr) << id;
        UserInput::ClickMiddle(control);
    }

    // The find dialog's first run: `find` and "inch" typed, `button`
    // clicked; then the whole course as the range.
    static void AskFind(ModalScript& script, const CString& find, UINT button)
    {
        script.Expect(IDD_FIND_REPLACE).Do([find, button](CWnd& dialog) {
            TypeInto(dialog, IDC_FIND_WHAT, find);
            TypeInto(dialog, IDC_FIND_REPLACEMENT, u"inch");
            ClickControl(dialog, button);
        });
        script.Expect(IDD_COURSE_RANGE).Do([](CWnd& range) {
            ClickControl(range, IDC_RANGE_ALL);
            ClickControl(range, IDOK);
        });
    }

    // The message that ends every pass, however it ended.
    static void ExpectEndMessage(ModalScript& script)
    {
        script.Expect(IDD_MSGBOX).Do([](CWnd& box) { ClickControl(box, IDOK); });
    }

protected:
    // The tip element of page 1.1, as the course holds it.
    static CString TipInCourseOf(CTovrin1Doc& course)
    {
        for (POSITION pos = course.lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(course.lstElem.GetNext(pos));
            if (elem->GetType() == TIP)
                return elem->GetText();
        }
        ADD_FAILURE() << "no tip";
        return CString();
    }
    CString TipInCourse() { return TipInCourseOf(Course()); }

    static CRichEditCtrl* TipField(PageDlg& pages)
    {
        return static_cast<CRichEditCtrl*>(pages.GetDlgItem(static_cast<int>(PageIds::kTipText)));
    }
    static std::string Shown(CRichEditCtrl& field) { return field.GetTextRange(0, -1).ToUtf8(); }

    // The pass started from the outline by its key and answered by clicks:
    // find and replace over the whole course from the course row (every hit
    // at once, or the one hit with Replace), or the spelling of page 1.1
    // alone with Change at its stop. `find` is the word searched for.
    void RunPass(Pass pass, const CString& find = CString::FromUtf8(kTipWord))
    {
        ModalScript script;
        if (pass == Pass::SpellingChange) {
            ClickNode(PageNode());
            script.Expect(IDD_ITEM_RANGE).Do([](CWnd& range) {
                ClickControl(range, IDC_ITEM_THIS);
                ClickControl(range, IDOK);
            });
            script.Expect(IDD_SPELL_CHECK).Do([](CWnd& spell) {
                CString word;
                spell.GetDlgItemText(IDC_SPELL_WORD, word);
                EXPECT_EQ(word.ToUtf8(), kTipWord);
                ClickControl(spell, IDC_SPELL_CHANGE);
            });
            ExpectEndMessage(script);
            UserInput::Key(VK_F7);
        } else {
            ClickNode(Tree().GetRootItem());
            AskFind(script, find, pass == Pass::ReplaceAll ? IDC_FIND_REPLACE_ALL : IDC_FIND_SKIP);
            if (pass == Pass::ReplaceOne)
                script.Expect(IDD_FIND_REPLACE).Do([](CWnd& dialog) { ClickControl(dialog, IDC_FIND_REPLACE); });
            ExpectEndMessage(script);
            UserInput::Key('H', FCONTROL);
        }
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u) << "every stop of the pass answered";
    }

    // File > Exit; true when it asked to save the course (and was told Yes).
    bool ExitAskedToSave()
    {
        ModalScript script;
        ExpectSaveQuestionYes(script);
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"E&xit"}));
        PumpMessages();
        EXPECT_EQ(app.m_pMainWnd ? Outline() : nullptr, nullptr) << "the program ended";
        return script.Pending() == 0u;
    }
};

std::string PassName(Pass pass)
{
    switch (pass) {
    case Pass::ReplaceAll: return "ReplaceAll";
    case Pass::ReplaceOne: return "ReplaceAtTheOneHit";
    case Pass::SpellingChange: return "SpellingChange";
    }
    return "";
}

class ChangingPass : public TextPassKeep, public ::testing::WithParamInterface<Pass> {};

// A pass that changed a text marks the course: the title shows "*" and File
// > Exit asks, and Yes saves the change.
TEST_P(ChangingPass, MarksTheCourseAndExitAsksToSaveIt)
{
    CTovrin1Doc& doc = OpenSample();
    ASSERT_FALSE(doc.IsModified());
    const std::string before = Saved();
    RunPass(GetParam());
    EXPECT_EQ(TipInCourse().Find(CString::FromUtf8(kTipWord)), -1) << TipInCourse().ToUtf8();
    EXPECT_TRUE(doc.IsModified());
    app.OnIdle(0);   // the title follows the course when the program is idle
    EXPECT_EQ(Main().GetWindowText().Right(1), u"*") << Main().GetWindowText().ToUtf8();
    EXPECT_TRUE(ExitAskedToSave());
    const std::string saved = Saved();
    EXPECT_NE(saved, before);
    EXPECT_EQ(saved.find(kTipWord), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Passes, ChangingPass,
                         ::testing::Values(Pass::ReplaceAll, Pass::ReplaceOne, Pass::SpellingChange),
                         [](const ::testing::TestParamInfo<Pass>& info) { return PassName(info.param); });

// A pass that found nothing, or was stopped before its first change, leaves
// the course unchanged: no "*", and Exit asks nothing.
struct Unchanging {
    const char* name;
    std::function<void(ModalScript&)> answers;
    bool spelling;
};

void PrintTo(const Unchanging& c, std::ostream* os) { *os << c.name; }

class UnchangingPass : public TextPassKeep, public ::testing::WithParamInterface<Unchanging> {};

TEST_P(UnchangingPass, LeavesTheCourseUnchanged)
{
    CTovrin1Doc& doc = OpenSample();
    const std::string before = Saved();
    {
        ModalScript script;
        GetParam().answers(script);
        ExpectEndMessage(script);
        ClickNode(GetParam().spelling ? PageNode() : Tree().GetRootItem());
        if (GetParam().spelling)
            UserInput::Key(VK_F7);
        else
            UserInput::Key('H', FCONTROL);
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_FALSE(doc.IsModified());
    app.OnIdle(0);
    EXPECT_NE(Main().GetWindowText().Right(1), u"*") << Main().GetWindowText().ToUtf8();
    ModalScript none;
    EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"E&xit"}));
    PumpMessages();
    EXPECT_EQ(none.Runs().size(), 0u) << "Exit asked nothing";
    EXPECT_EQ(Saved(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, UnchangingPass,
    ::testing::Values(Unchanging{"ReplaceAllOfAWordTheCourseLacks",
                                 [](ModalScript& script) {
                                     TextPassKeep::AskFind(script, u"zebra", IDC_FIND_REPLACE_ALL);
                                 },
                                 false},
                      Unchanging{"CancelAtTheFirstHit",
                                 [](ModalScript& script) {
                                     TextPassKeep::AskFind(script, u"centimetre", IDC_FIND_SKIP);
                                     script.Expect(IDD_FIND_REPLACE).Do([](CWnd& dialog) {
                                         TextPassKeep::ClickControl(dialog, IDCANCEL);
                                     });
                                 },
                                 false},
                      Unchanging{"SpellingCancelledAtItsStop",
                                 [](ModalScript& script) {
                                     script.Expect(IDD_ITEM_RANGE).Do([](CWnd& range) {
                                         TextPassKeep::ClickControl(range, IDC_ITEM_THIS);
                                         TextPassKeep::ClickControl(range, IDOK);
                                     });
                                     script.Expect(IDD_SPELL_CHECK).Do([](CWnd& spell) {
                                         TextPassKeep::ClickControl(spell, IDCANCEL);
                                     });
                                 },
                                 true}),
    [](const ::testing::TestParamInfo<Unchanging>& info) { return std::string(info.param.name); });

// Page 1.1 open in the page editor, with words typed into its tip and its
// title or not: each pass shows its change in the editor, keeps what was
// typed, and Ctrl+S writes both.
class EditorOpenDuringPass : public TextPassKeep, public ::testing::WithParamInterface<std::tuple<Pass, bool>> {};

TEST_P(EditorOpenDuringPass, ShowsTheChangeAndCtrlSSavesIt)
{
    const auto [pass, typed] = GetParam();
    OpenSample();
    PageDlg* pages = OpenPage();
    ASSERT_NE(pages, nullptr);
    CRichEditCtrl* tip = TipField(*pages);
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(Shown(*tip).find(kTipWord), std::string::npos) << Shown(*tip);
    if (typed) {
        UserInput::ClickShown(*pages, *tip);
        UserInput::Key(VK_END, FCONTROL);
        UserInput::Type(u" Mind your knees");
        auto* title = static_cast<CRichEditCtrl*>(pages->GetDlgItem(static_cast<int>(PageIds::kPageTitle)));
        ASSERT_NE(title, nullptr);
        UserInput::ClickShown(*pages, *title);
        UserInput::Key(VK_END, FCONTROL);
        UserInput::Type(u" every day");
    }
    RunPass(pass);
    ASSERT_TRUE(pages->IsWindowVisible());
    EXPECT_EQ(Shown(*tip).find(kTipWord), std::string::npos) << "the editor shows the change: " << Shown(*tip);
    EXPECT_EQ(TipInCourse().Find(CString::FromUtf8(kTipWord)), -1) << TipInCourse().ToUtf8();
    if (typed) {
        EXPECT_NE(Shown(*tip).find("Mind your knees"), std::string::npos) << Shown(*tip);
        EXPECT_NE(TipInCourse().Find(u"Mind your knees"), -1) << TipInCourse().ToUtf8();
        // The tip's caret stays after the author's words, which the change
        // before them moved.
        long start = 0;
        long end = 0;
        tip->GetSel(start, end);
        EXPECT_EQ(start, tip->GetTextLength());
        EXPECT_EQ(end, tip->GetTextLength());
    }

    ClickNode(Tree().GetRootItem());
    UserInput::Key('S', FCONTROL);
    EXPECT_FALSE(Course().IsModified());
    const std::string saved = Saved();
    EXPECT_EQ(saved.find(kTipWord), std::string::npos) << "Ctrl+S wrote the old text back";
    EXPECT_EQ(saved.find("Mind your knees") != std::string::npos, typed);
    EXPECT_EQ(saved.find(std::string(kPage11Title) + " every day") != std::string::npos, typed);
    EXPECT_EQ(Shown(*tip).find(kTipWord), std::string::npos) << Shown(*tip);
    if (typed) {
        // Back in the editor by its title bar: the words go on after the
        // title's, where the author left it before the pass.
        auto* title = static_cast<CRichEditCtrl*>(pages->GetDlgItem(static_cast<int>(PageIds::kPageTitle)));
        UserInput::TitleBar(pages);
        ASSERT_EQ(CWnd::GetFocus(), title);
        UserInput::Type(u" ZQK");
        UserInput::Key('S', FCONTROL);
        EXPECT_NE(Saved().find(std::string(kPage11Title) + " every day ZQK"), std::string::npos) << Saved();
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, EditorOpenDuringPass,
                         ::testing::Combine(::testing::Values(Pass::ReplaceAll, Pass::ReplaceOne, Pass::SpellingChange),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<Pass, bool>>& info) {
                             return PassName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "AfterTyping" : "");
                         });

// The back matter's editors open from the Course menu: a Replace All over
// the whole course shows its change in each, and Ctrl+S writes it.
struct BackMatterCase {
    const char* name;
    const char16_t* menu;
    const char* word;     // the one place of the back matter holding it
    const char* written;  // what the record holds afterwards
};

void PrintTo(const BackMatterCase& c, std::ostream* os) { *os << c.name; }

class BackMatterEditorOpen : public TextPassKeep, public ::testing::WithParamInterface<BackMatterCase> {
protected:
    // What the editor shows: its rich fields, or the glossary tree's rows.
    static std::string Showing(CWnd& editor)
    {
        std::string shown;
        if (auto* tree = dynamic_cast<GlossTreeDlg*>(&editor)) {
            for (HTREEITEM item : tree->hItems)
                shown += tree->treeCtrl.GetItemText(item).ToUtf8() + "\n";
            return shown;
        }
        for (CWnd* child : editor.Children())
            if (auto* field = dynamic_cast<CRichEditCtrl*>(child))
                shown += field->GetTextRange(0, -1).ToUtf8() + "\n";
        return shown;
    }
};

TEST_P(BackMatterEditorOpen, ShowsTheChangeAndCtrlSSavesIt)
{
    const BackMatterCase& c = GetParam();
    CTovrin1Doc& doc = OpenSample();
    ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", c.menu}));
    CWnd* editor = std::u16string_view(c.menu) == u"&FAQ"        ? dynamic_cast<CWnd*>(doc.p_faqDlg)
                   : std::u16string_view(c.menu) == u"Co&ntacts" ? dynamic_cast<CWnd*>(doc.p_contactDlg)
                                                                   : dynamic_cast<CWnd*>(doc.p_glossTreeDlg);
    ASSERT_TRUE(editor && editor->IsWindowVisible());
    EXPECT_NE(Showing(*editor).find(c.word), std::string::npos) << Showing(*editor);

    RunPass(Pass::ReplaceAll, CString::FromUtf8(c.word));
    ASSERT_TRUE(editor->IsWindowVisible());
    EXPECT_EQ(Showing(*editor).find(c.word), std::string::npos) << "the editor shows the change: " << Showing(*editor);

    ClickNode(Tree().GetRootItem());
    UserInput::Key('S', FCONTROL);
    EXPECT_FALSE(doc.IsModified());
    const std::string saved = Saved();
    EXPECT_EQ(saved.find(c.word), std::string::npos) << "Ctrl+S wrote the old text back";
    EXPECT_NE(saved.find(c.written), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Editors, BackMatterEditorOpen,
    ::testing::Values(BackMatterCase{"Faq", u"&FAQ", "trolley", "Who decides when a inch is needed?"},
                      BackMatterCase{"Contacts", u"Co&ntacts", "safety desk", "Health and inch"},
                      BackMatterCase{"GlossaryTree", u"&Glossary", "cushion", "<p>The inch between two vertebrae.</p>"}),
    [](const ::testing::TestParamInfo<BackMatterCase>& info) { return std::string(info.param.name); });

// The author's place in a field, after anything that reads the field, shows
// it again or asks about it: a pass from the main window, the Restore tab
// answered Cancel or Esc, a row's picture button left by Esc, a save from
// the main window. Words typed at the end of the field, the thing done, more
// words typed: the editor has the field's keyboard, in the view the author
// chose, and the words are saved together after the field's text. The
// words are a dictionary's, for the spelling pass to pass them by.
enum class Act { ReplaceAll, SpellingChange, RestoreCancel, RestoreEsc, PictureEsc, CtrlSInMainWindow };

struct PlaceCase {
    const char* name;
    Field field;
    bool rich;          // the field's Rich Text tab chosen before typing
    Act act;
    const char* word;   // what the pass changes; null: the tip's word
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class FieldPlace : public TextPassKeep, public ::testing::WithParamInterface<PlaceCase> {
protected:
    void Do(const PlaceCase& c, CWnd& editor)
    {
        ModalScript script;
        switch (c.act) {
        case Act::ReplaceAll: RunPass(Pass::ReplaceAll, CString::FromUtf8(c.word ? c.word : kTipWord)); return;
        case Act::SpellingChange: RunPass(Pass::SpellingChange); return;
        case Act::RestoreCancel:
        case Act::RestoreEsc:
            script.Expect(IDD_MSGBOX).Do([&c](CWnd& box) {
                if (c.act == Act::RestoreEsc)
                    UserInput::Key(VK_ESCAPE);
                else
                    ClickControl(box, IDCANCEL);
            });
            ClickFormTab(editor, 2);
            break;
        case Act::PictureEsc:
            script.Expect(IDD_MEDIA).Do([](CWnd&) { UserInput::Key(VK_ESCAPE); });
            UserInput::ClickShown(editor, *editor.GetDlgItem(kFirstRowPicture));
            break;
        case Act::CtrlSInMainWindow:
            ClickNode(Tree().GetRootItem());
            UserInput::Key('S', FCONTROL);
            return;
        }
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }

    static constexpr UINT kFirstRowPicture = 24450;
};

TEST_P(FieldPlace, TypingGoesOnWhereTheAuthorWasInTheViewTheyChose)
{
    const PlaceCase& c = GetParam();
    OpenSample();
    CWnd* editor = OpenEditor(c.field);
    ASSERT_TRUE(editor && editor->IsWindowVisible());
    auto* field = dynamic_cast<Cedit2*>(editor->GetDlgItem(static_cast<int>(FieldId(c.field))));
    ASSERT_NE(field, nullptr);
    UserInput::ClickShown(*editor, *field);
    ASSERT_EQ(CWnd::GetFocus(), field);
    if (c.rich) {
        ClickFormTab(*editor, 0);
        ASSERT_EQ(field->iForm, 0);
    }
    UserInput::Key(VK_END, FCONTROL);
    UserInput::Type(u" quiet");
    const CString before = field->GetTextRange(0, -1);
    const int form = field->iForm;

    Do(c, *editor);

    ASSERT_TRUE(editor->IsWindowVisible());
    if (CWnd::GetFocus() != field)
        UserInput::TitleBar(editor);
    field = dynamic_cast<Cedit2*>(editor->GetDlgItem(static_cast<int>(FieldId(c.field))));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(CWnd::GetFocus(), field) << "the editor keeps the author's field";
    EXPECT_EQ(field->iForm, form) << "the field keeps its view";
    if (c.act != Act::ReplaceAll && c.act != Act::SpellingChange) {
        EXPECT_EQ(field->GetTextRange(0, -1).ToUtf8(), before.ToUtf8());
    }
    UserInput::Type(u" river");
    UserInput::Key('S', FCONTROL);
    EXPECT_FALSE(Course().IsModified());
    const std::string saved = Saved();
    EXPECT_NE(saved.find(" quiet river"), std::string::npos) << "the words saved together";
}

INSTANTIATE_TEST_SUITE_P(
    Routes, FieldPlace,
    ::testing::Values(PlaceCase{"FaqAnswerReplaceAll", Field::FaqAnswer, false, Act::ReplaceAll, "doubt"},
                      PlaceCase{"FaqAnswerRichReplaceAll", Field::FaqAnswer, true, Act::ReplaceAll, "doubt"},
                      PlaceCase{"ContactRowReplaceAll", Field::ContactRow, false, Act::ReplaceAll, "safety desk"},
                      PlaceCase{"GlossaryDefinitionRichReplaceAll", Field::GlossaryDefinition, true,
                                Act::ReplaceAll, "cushion"},
                      PlaceCase{"PageTipReplaceAll", Field::PageTip, false, Act::ReplaceAll, nullptr},
                      PlaceCase{"PageTipRichReplaceAll", Field::PageTip, true, Act::ReplaceAll, nullptr},
                      PlaceCase{"PageTipRichSpellingChange", Field::PageTip, true, Act::SpellingChange, nullptr},
                      PlaceCase{"PageTipRichCtrlSInMainWindow", Field::PageTip, true, Act::CtrlSInMainWindow,
                                nullptr},
                      PlaceCase{"PageRowRestoreCancel", Field::PageRow, false, Act::RestoreCancel, nullptr},
                      PlaceCase{"PageRowRestoreEsc", Field::PageRow, false, Act::RestoreEsc, nullptr},
                      PlaceCase{"PageRowRichRestoreCancel", Field::PageRow, true, Act::RestoreCancel, nullptr},
                      PlaceCase{"FaqAnswerRestoreCancel", Field::FaqAnswer, false, Act::RestoreCancel, nullptr},
                      PlaceCase{"PageRowPictureEsc", Field::PageRow, false, Act::PictureEsc, nullptr},
                      PlaceCase{"PageRowRichPictureEsc", Field::PageRow, true, Act::PictureEsc, nullptr}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// A count the FAQ or contacts editor refuses, left in its box as the author
// goes to the main window: File > Exit stores the editor, whose box names
// it with the editor in front; the exit goes on, asks to save, and Yes saves
// what was typed.
struct RefusedCount {
    const char* name;
    const char16_t* menu;
    UINT countBox;
    UINT field;
    const char* caption;
};

void PrintTo(const RefusedCount& c, std::ostream* os) { *os << c.name; }

class ARefusedCount : public TextPassKeep, public ::testing::WithParamInterface<RefusedCount> {};

TEST_P(ARefusedCount, IsNamedByItsEditorAndExitGoesOn)
{
    const RefusedCount& c = GetParam();
    CTovrin1Doc& doc = OpenSample();
    ASSERT_TRUE(UserInput::ChooseMenu(&Main(), {u"&Course", c.menu}));
    CWnd* editor = std::u16string_view(c.menu) == u"&FAQ" ? static_cast<CWnd*>(doc.p_faqDlg)
                                                          : static_cast<CWnd*>(doc.p_contactDlg);
    ASSERT_TRUE(editor && editor->IsWindowVisible());
    CWnd* field = editor->GetDlgItem(static_cast<int>(c.field));
    ASSERT_NE(field, nullptr);
    UserInput::ClickShown(*editor, *field);
    UserInput::Key(VK_END, FCONTROL);
    UserInput::Type(u" quiet");
    TypeInto(*editor, c.countBox, u"XTHREE2");

    ModalScript script;
    script.Expect(IDD_MSGBOX).Do([&c, editor](CWnd& box) {
        std::string text;
        for (CWnd* child : box.Children())
            text += child->GetWindowText().ToUtf8() + "\n";
        EXPECT_NE(text.find(std::string(c.caption) + ": type a whole number from 0 to"), std::string::npos) << text;
        EXPECT_TRUE(editor->IsWindowVisible()) << "the editor the box speaks for is shown";
        EXPECT_EQ(box.GetOwner(), editor) << "the box stands over its editor";
        ClickControl(box, IDOK);
    });
    ExpectSaveQuestionYes(script);
    EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"E&xit"}));
    PumpMessages();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(app.m_pMainWnd ? Outline() : nullptr, nullptr) << "the program ended";
    EXPECT_NE(Saved().find(" quiet"), std::string::npos) << "the typed words saved";
}

INSTANTIATE_TEST_SUITE_P(Editors, ARefusedCount,
                         ::testing::Values(RefusedCount{"Faq", u"&FAQ", IDC_FAQ_COUNT, IDC_FAQ_ANSWER, "FAQ"},
                                           RefusedCount{"Contacts", u"Co&ntacts", IDC_CON_COUNT, IDC_CON_TEXT,
                                                        "Contacts"}),
                         [](const ::testing::TestParamInfo<RefusedCount>& info) { return std::string(info.param.name); });

// Two copies of the sample open, the first with page 1.1's editor holding
// typed words: a Replace All in the second changes the second alone; the
// first course and its hidden editor, typed words and all, stay as they
// were.
TEST_F(TextPassKeep, APassInAnotherCourseLeavesThisCoursesEditorAlone)
{
    CTovrin1Doc& first = OpenSample();
    PageDlg* pages = OpenPage();
    ASSERT_NE(pages, nullptr);
    CRichEditCtrl* tip = TipField(*pages);
    ASSERT_NE(tip, nullptr);
    UserInput::ClickShown(*pages, *tip);
    UserInput::Key(VK_END, FCONTROL);
    UserInput::Type(u" Mind your knees");
    const CString firstTip = TipInCourse();

    const CString other = folder(u"other.lxt");
    CopyFile(project, other, FALSE);
    CopyFile(folder(u"course.lxg"), folder(u"other.lxg"), FALSE);
    {
        ModalScript script;
        script.Expect(ModalKind::FileDialog).File(other).Return(IDOK);
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd&) { UserInput::Key(VK_ESCAPE); });
        EXPECT_TRUE(UserInput::ChooseMenu(&Main(), {u"&File", u"&Open..."}));
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
    }
    CTovrin1Doc& second = Course();
    ASSERT_NE(&second, &first);
    ASSERT_FALSE(pages->IsWindowVisible()) << "the hidden course's editor";
    ExpandAllNodes(Tree(), Tree().GetRootItem());
    RunPass(Pass::ReplaceAll);
    EXPECT_EQ(TipInCourse().Find(CString::FromUtf8(kTipWord)), -1) << "the second course changed";
    EXPECT_TRUE(TipInCourseOf(first) == firstTip) << TipInCourseOf(first).ToUtf8();
    EXPECT_NE(Shown(*tip).find(kTipWord), std::string::npos) << Shown(*tip);
    EXPECT_NE(Shown(*tip).find("Mind your knees"), std::string::npos) << Shown(*tip);

    EXPECT_FALSE(pages->IsWindowVisible());
}

} // namespace
