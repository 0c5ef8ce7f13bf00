// Where the author's keys go in the editors and the main window, driven as
// the author does it. An editor's own commands (its spelling button, its
// tool bar's boxes, its buttons that open a window over it) leave the field
// the author was typing in as it was: its view, its caret, the keyboard,
// the editor in front. A tab switch in the page editor and a window closed
// over it give the keys to a shown field. Every menu of the main window
// opens by its own access key, and each of its items runs by one more.

#include "SampleEditorInput.h"
#include "platform/window/Menu.h"
#include "resources/dialogs/activityeditors.h"
#include "resources/dialogs/linkdialog.h"
#include "resources/dialogs/mediadialog.h"
#include "resources/dialogs/smalldlgs.h"
#include "resources/dialogs/spelling.h"
#include "support/platform/InputEvents.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <set>
#include <string>

namespace {

// Words no dictionary holds, typed by the author.
constexpr char16_t kFirstWords[] = u" Qzxvk";
constexpr char16_t kNextWords[] = u" Wqzrt";
constexpr char kTogether[] = "Qzxvk Wqzrt";

// The texts of a box's controls, one a line.
std::string BoxText(CWnd& box)
{
    std::string text;
    for (CWnd* child : box.Children())
        text += child->GetWindowText().ToUtf8() + "\n";
    return text;
}

UINT TemplateOf(CWnd& dialog)
{
    auto* shown = dynamic_cast<CDialog*>(&dialog);
    return shown ? shown->GetTemplateId() : 0;
}

// How the author ends the check of the editor's spelling button: by Esc
// at its first stop, or run to its end by Return (Ignore) at every stop.
enum class SpellEnd { Esc, ReturnToTheEnd };

class EditorKeyboard : public SampleEditorInput {
protected:
    // The editor's spelling button clicked, the first stop's word changed
    // to the first suggestion when asked, the check ended as asked, the box
    // at its end answered by Return. What the box said.
    static std::string CheckSpelling(CWnd& editor, SpellEnd end, bool changeFirst = false)
    {
        // The check stops in every text of the editor with a word it does
        // not know: as many runs as those, then the box.
        std::string endBox;
        ModalScript script;
        for (int run = 0; run < 40; ++run)
            script.Expect(0).Do([&endBox, end, &changeFirst](CWnd& dialog) {
                if (TemplateOf(dialog) == IDD_SPELL_CHECK && changeFirst) {
                    changeFirst = false;
                    UserInput::ClickMiddle(dialog.GetDlgItem(IDC_SPELL_CHANGE));
                    if (!dialog.IsWindowVisible())
                        return;
                }
                if (TemplateOf(dialog) != IDD_SPELL_CHECK) {
                    endBox = BoxText(dialog);
                    UserInput::Key(VK_RETURN);
                } else if (end == SpellEnd::Esc) {
                    UserInput::Key(VK_ESCAPE);
                } else {
                    for (int stop = 0; stop < 200 && dialog.IsWindowVisible(); ++stop)
                        UserInput::Key(VK_RETURN);
                }
            });
        EXPECT_TRUE(ClickCommand(editor, ID_EDITOR_SPELL));
        PumpMessages();
        return endBox;
    }

    // The field clicked, its Rich Text tab chosen (or not), the first words
    // typed at its end.
    static Cedit2* TypeAtEnd(CWnd& editor, Field field, bool rich)
    {
        Cedit2* edit = FieldOf(editor, field);
        EXPECT_NE(edit, nullptr);
        if (!edit)
            return nullptr;
        UserInput::ClickShown(editor, *edit);
        EXPECT_EQ(CWnd::GetFocus(), edit);
        if (rich) {
            ClickFormTab(editor, 0);
            EXPECT_EQ(edit->iForm, 0);
        }
        UserInput::Key(VK_END, FCONTROL);
        UserInput::Type(kFirstWords);
        return edit;
    }

    // The editor is in front, the field has the keyboard in the view it
    // had, and the next words typed at once follow the first in what Ctrl+S
    // writes.
    void ExpectTypingGoesOn(CWnd& editor, Field field, int form)
    {
        EXPECT_EQ(UserInput::ActiveWindow(), &editor) << "the editor is in front";
        Cedit2* edit = FieldOf(editor, field);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(CWnd::GetFocus(), edit) << "the field has the keyboard";
        EXPECT_EQ(edit->iForm, form) << "the field keeps its view";
        UserInput::Type(kNextWords);
        UserInput::Key('S', FCONTROL);
        EXPECT_FALSE(Course().IsModified());
        const std::string saved = Saved();
        EXPECT_NE(saved.find(kTogether), std::string::npos) << "the words saved together";
        EXPECT_EQ(saved.find("<p>" + std::string(kTogether)), std::string::npos) << "typed at the start";
    }
};

struct SpellCase {
    const char* name;
    Field field;
    SpellEnd end;
};

void PrintTo(const SpellCase& c, std::ostream* os) { *os << c.name; }

class SpellingButton : public EditorKeyboard, public ::testing::WithParamInterface<SpellCase> {};

TEST_P(SpellingButton, LeavesTheFieldAsItWasWithTheEditorInFront)
{
    const SpellCase& c = GetParam();
    OpenSample();
    InEditor(c.field, [this, &c](CWnd& editor) {
        ASSERT_NE(TypeAtEnd(editor, c.field, true), nullptr);
        const std::string endBox = CheckSpelling(editor, c.end);
        const char* told =
            c.end == SpellEnd::Esc ? "The spelling check was stopped." : "The spelling check is complete.";
        EXPECT_NE(endBox.find(told), std::string::npos) << endBox;
        ExpectTypingGoesOn(editor, c.field, 0);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Editors, SpellingButton,
    ::testing::Values(SpellCase{"PageTextEsc", Field::PageText, SpellEnd::Esc},
                      SpellCase{"PageTextToTheEnd", Field::PageText, SpellEnd::ReturnToTheEnd},
                      SpellCase{"FaqAnswerEsc", Field::FaqAnswer, SpellEnd::Esc},
                      SpellCase{"FaqAnswerToTheEnd", Field::FaqAnswer, SpellEnd::ReturnToTheEnd},
                      SpellCase{"GlossaryDefinitionEsc", Field::GlossaryDefinition, SpellEnd::Esc},
                      SpellCase{"GlossaryDefinitionToTheEnd", Field::GlossaryDefinition, SpellEnd::ReturnToTheEnd},
                      SpellCase{"ContactRowEsc", Field::ContactRow, SpellEnd::Esc},
                      SpellCase{"TitlePageTextEsc", Field::TitlePageText, SpellEnd::Esc},
                      SpellCase{"TitlePageTextToTheEnd", Field::TitlePageText, SpellEnd::ReturnToTheEnd},
                      SpellCase{"TestTextEsc", Field::TestText, SpellEnd::Esc},
                      SpellCase{"TestTextToTheEnd", Field::TestText, SpellEnd::ReturnToTheEnd},
                      SpellCase{"QuestionTextEsc", Field::QuestionText, SpellEnd::Esc},
                      SpellCase{"QuestionTextToTheEnd", Field::QuestionText, SpellEnd::ReturnToTheEnd}),
    [](const ::testing::TestParamInfo<SpellCase>& info) { return std::string(info.param.name); });

// The glossary's term box, a combo box's field rather than a rich field,
// checked by the editor's spelling button: a change reaches the term, and
// the box has the keyboard back with its caret where the author left it.
struct TermCase {
    const char* name;
    const char16_t* typed;  // at the start of the term
    bool change;            // the first stop changed
    SpellEnd end;
    const char* kept;       // what the term starts with after the next words
};

void PrintTo(const TermCase& c, std::ostream* os) { *os << c.name; }

class TermSpelling : public EditorKeyboard, public ::testing::WithParamInterface<TermCase> {};

TEST_P(TermSpelling, GivesTheTermBoxBackWithItsCaret)
{
    const TermCase& c = GetParam();
    OpenSample();
    CWnd* editor = OpenEditor(Field::GlossaryDefinition);
    ASSERT_TRUE(editor && editor->IsWindowVisible());
    CWnd* term = editor->GetDlgItem(IDC_GLOSS_TERM);
    ASSERT_NE(term, nullptr);
    UserInput::ClickShown(*editor, *term);
    ASSERT_EQ(CWnd::GetFocus(), term);
    UserInput::Key(VK_HOME);
    UserInput::Type(c.typed);
    CheckSpelling(*editor, c.end, c.change);
    EXPECT_EQ(UserInput::ActiveWindow(), editor) << "the editor is in front";
    EXPECT_EQ(CWnd::GetFocus(), term) << "the term box has the keyboard";
    UserInput::Type(u"Wqzrt ");
    UserInput::Key('S', FCONTROL);
    EXPECT_EQ(term->GetWindowText().Left(static_cast<int>(std::strlen(c.kept))).ToUtf8(), c.kept);
    EXPECT_NE(Saved().find(c.kept), std::string::npos) << "the term saved";
}

INSTANTIATE_TEST_SUITE_P(
    Glossary, TermSpelling,
    ::testing::Values(TermCase{"Esc", u"Qzxvk ", false, SpellEnd::Esc, "Qzxvk Wqzrt Disc"},
                      TermCase{"ToTheEnd", u"Qzxvk ", false, SpellEnd::ReturnToTheEnd, "Qzxvk Wqzrt Disc"},
                      TermCase{"ChangeThenToTheEnd", u"recieve ", true, SpellEnd::ReturnToTheEnd,
                               "receive Wqzrt Disc"}),
    [](const ::testing::TestParamInfo<TermCase>& info) { return std::string(info.param.name); });

// After a check the author leaves a blank paragraph and goes on typing:
// the words come out in the field's own font, in a paragraph of their own,
// not in the rich control's default font.
TEST_F(EditorKeyboard, WordsAfterABlankParagraphKeepTheFieldsFont)
{
    OpenSample();
    InEditor(Field::TitlePageText, [this](CWnd& editor) {
        ASSERT_NE(TypeAtEnd(editor, Field::TitlePageText, true), nullptr);
        CheckSpelling(editor, SpellEnd::ReturnToTheEnd);
        UserInput::Key(VK_RETURN);
        UserInput::Key(VK_RETURN);
        UserInput::Type(kNextWords + 1);
        UserInput::Key('S', FCONTROL);
    });
    const std::string saved = Saved();
    EXPECT_NE(saved.find("Qzxvk</p>"), std::string::npos) << saved.substr(0, 600);
    EXPECT_NE(saved.find("<p>Wqzrt</p>"), std::string::npos) << saved.substr(0, 600);
}

// The editors' other commands that open a box or an editor over them, each
// left by Esc or Cancel: the author goes on typing in the field.
struct CommandCase {
    const char* name;
    Field field;
    bool rich;
    UINT command;          // a tool-bar button's or a button's id
    ModalKind kind;        // what it opens
    UINT opened;           // its template, for a dialog
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

class EditorCommand : public EditorKeyboard, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(EditorCommand, GivesTheFieldBackAsItWas)
{
    const CommandCase& c = GetParam();
    OpenSample();
    InEditor(c.field, [this, &c](CWnd& editor) {
        ASSERT_NE(TypeAtEnd(editor, c.field, c.rich), nullptr);
        ModalScript script;
        if (c.kind == ModalKind::Dialog)
            script.Expect(c.opened).Do([](CWnd&) { UserInput::Key(VK_ESCAPE); });
        else
            script.Expect(c.kind).Return(IDCANCEL);
        ASSERT_TRUE(ClickCommand(editor, c.command)) << c.command;
        PumpMessages();
        EXPECT_EQ(script.Pending(), 0u);
        ExpectTypingGoesOn(editor, c.field, c.rich ? 0 : 1);
    });
}

constexpr UINT kFirstRowPicture = 24450;

INSTANTIATE_TEST_SUITE_P(
    Commands, EditorCommand,
    ::testing::Values(
        CommandCase{"PageTextFontBox", Field::PageText, true, ID_RICH_FONT, ModalKind::FontDialog, 0},
        CommandCase{"PageTextColourBox", Field::PageText, true, ID_RICH_COLOR, ModalKind::ColorDialog, 0},
        CommandCase{"PageTextHeading", Field::PageText, true, IDC_PAGE_HEADING, ModalKind::Dialog, IDD_HEAD},
        CommandCase{"PageRowPicture", Field::PageRow, true, kFirstRowPicture, ModalKind::Dialog, IDD_MEDIA},
        CommandCase{"PageTitlePicture", Field::PageTitle, false, kFirstRowPicture, ModalKind::Dialog, IDD_MEDIA},
        CommandCase{"FaqAnswerFontBox", Field::FaqAnswer, true, ID_RICH_FONT, ModalKind::FontDialog, 0},
        CommandCase{"FaqAnswerHeading", Field::FaqAnswer, true, IDC_BACK_PAGE_HEAD, ModalKind::Dialog, IDD_HEAD},
        CommandCase{"GlossaryDefinitionColourBox", Field::GlossaryDefinition, true, ID_RICH_COLOR,
                    ModalKind::ColorDialog, 0},
        CommandCase{"TitlePageTextFontBox", Field::TitlePageText, true, ID_RICH_FONT, ModalKind::FontDialog, 0},
        CommandCase{"TitlePageTextColourBox", Field::TitlePageText, true, ID_RICH_COLOR, ModalKind::ColorDialog, 0},
        CommandCase{"QuestionTextFontBox", Field::QuestionText, true, ID_RICH_FONT, ModalKind::FontDialog, 0}),
    [](const ::testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// The page editor's tabs: the keys typed at once after a switch go to the
// field that had them on that tab, in its view and where the author left
// it, or to the tab's first field.
TEST_F(EditorKeyboard, ATabSwitchGivesTheKeysToTheTabsField)
{
    OpenSample();
    PageDlg* pages = OpenPage();
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(TypeAtEnd(*pages, Field::PageText, true), nullptr);
    const auto clickTab = [pages](int tab) {
        CRect r;
        ASSERT_TRUE(pages->tabCtrl.GetItemRect(tab, &r));
        UserInput::Click(&pages->tabCtrl, r.CenterPoint());
        ASSERT_EQ(pages->ctl.iCurTab, tab);
    };
    clickTab(2);
    EXPECT_EQ(CWnd::GetFocus(), FieldOf(*pages, Field::PageTitle)) << "page 2's first field";
    UserInput::Type(u" Vxqzk");
    clickTab(1);
    ExpectTypingGoesOn(*pages, Field::PageText, 0);
    EXPECT_NE(Saved().find("Vxqzk"), std::string::npos) << "page 2's title took the keys";
}

// The page items' editors, opened by their buttons on the page that has
// them and ended by Esc or their close box: the page editor is in front
// and the keys go on in the field the author left.
struct ItemCase {
    const char* name;
    const char* page;
    UINT button;
    UINT opened;
    bool closeBox;
};

void PrintTo(const ItemCase& c, std::ostream* os) { *os << c.name; }

class ItemEditorEnded : public EditorKeyboard, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemEditorEnded, GivesTheKeysBackToThePagesField)
{
    const ItemCase& c = GetParam();
    OpenSample();
    const HTREEITEM node = FindNode(Tree(), Tree().GetRootItem(), c.page);
    ASSERT_NE(node, nullptr);
    UserInput::DoubleClick(&Tree(), NodeMiddle(node));
    PageDlg* pages = Course().p_pageDlg;
    ASSERT_TRUE(pages && pages->IsWindowVisible());
    ASSERT_NE(TypeAtEnd(*pages, Field::PageText, false), nullptr);
    CWnd* button = pages->GetDlgItem(static_cast<int>(c.button));
    ASSERT_TRUE(button && button->IsWindowVisible());
    ModalScript script;
    script.Expect(c.opened).Do([&c](CWnd& editor) {
        if (c.closeBox)
            UserInput::CloseBox(&editor);
        else
            UserInput::Key(VK_ESCAPE);
    });
    UserInput::ClickShown(*pages, *button);
    PumpMessages();
    EXPECT_EQ(script.Pending(), 0u);
    ExpectTypingGoesOn(*pages, Field::PageText, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ItemEditorEnded,
    ::testing::Values(ItemCase{"StepByStepEsc", "Before you lift", PageIds::kStepByStep, IDD_STEP_BY_STEP, false},
                      ItemCase{"StepByStepCloseBox", "Before you lift", PageIds::kStepByStep, IDD_STEP_BY_STEP, true},
                      ItemCase{"TryThisEsc", "Before you lift", PageIds::kTryThis, 0, false},
                      ItemCase{"WebLinkEsc", "How injuries happen", PageIds::kLink, IDD_LINKS, false},
                      ItemCase{"WebLinkCloseBox", "How injuries happen", PageIds::kLink, IDD_LINKS, true},
                      ItemCase{"TellMeMoreEsc", "How injuries happen", PageIds::kTellMore, IDD_TELL_MORE, false},
                      ItemCase{"QuizCloseBox", "How injuries happen", PageIds::kQuiz, 0, true}),
    [](const ::testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

// The main window's menus, a course open: each opens by Alt and its own
// letter, every time; each item with a letter runs its command by that
// letter alone.
class MainMenuKeys : public EditorKeyboard {
protected:
    void CloseMenus()
    {
        for (int i = 0; i < 3 && !UserInput::OpenMenu().IsEmpty(); ++i)
            UserInput::Key(VK_ESCAPE);
    }

    static UINT AccessLetter(const CString& caption)
    {
        for (int i = 0; i + 1 < caption.GetLength(); ++i)
            if (caption[i] == u'&' && caption[i + 1] != u'&') {
                const char16_t c = caption[i + 1];
                return c >= u'a' && c <= u'z' ? static_cast<UINT>(c - u'a' + u'A') : static_cast<UINT>(c);
            }
        return 0;
    }
};

TEST_F(MainMenuKeys, EveryMenuAndItemRunsByItsLetter)
{
    OpenSample();
    UserInput::TitleBar(&Main());
    CMenu* bar = Main().GetMenu();
    ASSERT_NE(bar, nullptr);
    std::set<UINT> menuLetters;
    for (int m = 0; m < bar->GetMenuItemCount(); ++m) {
        CString caption;
        bar->GetMenuString(static_cast<UINT>(m), caption, MF_BYPOSITION);
        SCOPED_TRACE(caption.ToUtf8());
        const UINT letter = AccessLetter(caption);
        ASSERT_NE(letter, 0u);
        EXPECT_TRUE(menuLetters.insert(letter).second) << "a letter of two menus";
        for (int time = 0; time < 2; ++time) {
            UserInput::Key(letter, FALT);
            EXPECT_EQ(UserInput::OpenMenu().ToUtf8(), caption.ToUtf8());
            CloseMenus();
        }
        CMenu* popup = bar->GetSubMenu(m);
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
            CString item;
            popup->GetMenuString(static_cast<UINT>(i), item, MF_BYPOSITION);
            const UINT state = popup->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
            if ((state & MF_SEPARATOR) || item.IsEmpty())
                continue;
            SCOPED_TRACE(item.ToUtf8());
            const UINT itemLetter = AccessLetter(item);
            if (state & (MF_GRAYED | MF_DISABLED))
                continue;
            ASSERT_NE(itemLetter, 0u) << "an item without a letter";
            InputEvents::CommandTap tap(true);
            UserInput::Key(letter, FALT);
            UserInput::Type(CString(std::u16string(1, static_cast<char16_t>(itemLetter))).MakeLower());
            PumpMessages();
            EXPECT_TRUE(UserInput::OpenMenu().IsEmpty()) << "the menu stayed open";
            const bool ran = std::any_of(tap.arrivals.begin(), tap.arrivals.end(), [&](const auto& a) {
                return a.id == popup->GetMenuItemID(i);
            });
            EXPECT_TRUE(ran) << "its command did not run";
            CloseMenus();
        }
    }
}

// The chapter items take the digits as their keys: a course of more than
// nine chapters gives a key to none twice.
TEST_F(MainMenuKeys, ChapterItemsPastTheNinthShareNoKey)
{
    std::set<UINT> keys;
    for (int chapter = 1; chapter <= 12; ++chapter) {
        const CString caption = CMainFrame::ChapterCaption(chapter);
        SCOPED_TRACE(caption.ToUtf8());
        CString shown = caption;
        shown.Remove(u'&');
        EXPECT_EQ(shown.ToUtf8(), std::to_string(chapter) + "  Chapter " + std::to_string(chapter));
        const UINT key = AccessLetter(caption);
        EXPECT_EQ(key != 0, chapter <= 10);
        if (key)
            EXPECT_TRUE(keys.insert(key).second) << "a key of two chapters";
    }
}

} // namespace
