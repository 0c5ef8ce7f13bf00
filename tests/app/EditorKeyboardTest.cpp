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
#include "resources/dialogs/progress.h"
#include "resources/dialogs/smalldlgs.h"
#include "resources/dialogs/spelling.h"
#include "support/platform/InputEvents.h"

#include <algorithm>
#include <optional>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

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
                ExpectNoWorkingWindow();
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
    // typed at its end. From here on the windows made active are watched.
    CWnd* TypeAtEnd(CWnd& editor, Field field, bool rich)
    {
        CWnd* box = BoxOf(editor, field);
        EXPECT_NE(box, nullptr);
        if (!box)
            return nullptr;
        UserInput::ClickShown(editor, *box);
        EXPECT_EQ(CWnd::GetFocus(), box);
        if (rich) {
            ClickFormTab(editor, 0);
            EXPECT_EQ(FieldOf(editor, field)->iForm, 0);
        }
        UserInput::Key(VK_END, FCONTROL);
        UserInput::Type(kFirstWords);
        m_trail.emplace();
        return box;
    }

    // The editor is in front, and no other window came over it since the
    // first words; the field has the keyboard in the view it had, and the
    // next words typed at once follow the first in what Ctrl+S writes (in
    // a format of their own after a chosen one: not `together`).
    void ExpectTypingGoesOn(CWnd& editor, Field field, int form, bool together = true)
    {
        EXPECT_EQ(UserInput::ActiveWindow(), &editor) << "the editor is in front";
        EXPECT_FALSE(m_trail && m_trail->Holds(&Main())) << "the main window came in front";
        CWnd* box = BoxOf(editor, field);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(CWnd::GetFocus(), box) << "the field has the keyboard";
        if (Cedit2* edit = FieldOf(editor, field))
            EXPECT_EQ(edit->iForm, form) << "the field keeps its view";
        UserInput::Type(kNextWords);
        UserInput::Key('S', FCONTROL);
        EXPECT_FALSE(Course().IsModified());
        const std::string saved = Saved();
        const std::size_t first = saved.find("Qzxvk");
        if (together) {
            EXPECT_NE(saved.find(kTogether), std::string::npos) << "the words saved together";
        } else {
            EXPECT_NE(first, std::string::npos);
            EXPECT_GT(saved.find("Wqzrt", first == std::string::npos ? 0 : first), first) << "the next words after the first";
        }
        EXPECT_EQ(saved.find("<p>" + std::string(kTogether)), std::string::npos) << "typed at the start";
    }

    // The check's waiting window is gone while the author answers it.
    static void ExpectNoWorkingWindow()
    {
        for (CWnd* shown : UserInput::ShownWindows())
            EXPECT_NE(TemplateOf(*shown), static_cast<UINT>(IDD_PROGRESS)) << "the waiting window is shown";
    }

    std::optional<UserInput::ActivationTrail> m_trail;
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
    m_trail.emplace();
    CheckSpelling(*editor, c.end, c.change);
    EXPECT_EQ(UserInput::ActiveWindow(), editor) << "the editor is in front";
    EXPECT_FALSE(m_trail->Holds(&Main())) << "the main window came in front of the page editor beside";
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

// Everything an editor's own commands open over it (a dialog of its own, a
// message box, the toolkit's colour and font choosers, a page item's
// editor, a box its picture raises as it is drawn), ended by Esc, by
// Return and by the close box: the editor is in front, no other window came
// over it meanwhile, and the author goes on typing where the keys were.
enum class Closing { Esc, Return, CloseBox };

const char* ClosingName(Closing e) { return e == Closing::Esc ? "Esc" : e == Closing::Return ? "Return" : "CloseBox"; }

// What opens over the editor at the command.
enum class Over {
    Dialog,    // a dialog of ours, run once
    Toolkits,  // the toolkit's own chooser
    Spelling,  // the spelling dialog, once for each text with an unknown word, then its end box
};

// The command that shows page 2 of the chapter: a click on its tab.
constexpr UINT kSecondPageTab = 0;

struct OverCase {
    const char* name;
    const char* page;  // the page whose editor it is, opened from the outline; null: the field's own editor
    Field field;       // typed into before the command, in its Rich Text view when rich
    bool rich;
    UINT command;      // a tool-bar button's or a button's id
    Over over;
    ModalKind kind;    // of a chooser
    UINT opened;       // the template of a dialog, 0: any
    Field after;       // the field the keys are in afterwards: the typed one unless the command moved them
    bool liftMissing;  // the course's files lack lift.png, which page 2.2 shows
    bool returnEnds;   // Return ends what opened (elsewhere it is a key of its field or its own button)
};

void PrintTo(const OverCase& c, std::ostream* os) { *os << c.name; }

class OverAnEditor : public EditorKeyboard, public ::testing::WithParamInterface<std::tuple<OverCase, Closing>> {
protected:
    // Ends the window that is up, ours or (null) the toolkit's own.
    static void End(CWnd* window, Closing e)
    {
        if (e == Closing::Esc)
            UserInput::Key(VK_ESCAPE);
        else if (e == Closing::Return)
            UserInput::Key(VK_RETURN);
        else if (window)
            UserInput::CloseBox(window);
        else
            UserInput::CloseModalBox();
    }

    // The spelling dialog ended at its first stop (Return ignores every
    // stop to the end), its end box likewise.
    static void AnswerSpelling(ModalScript& script, Closing e)
    {
        for (int run = 0; run < 40; ++run)
            script.Expect(0).Do([e](CWnd& dialog) {
                ExpectNoWorkingWindow();
                if (TemplateOf(dialog) != IDD_SPELL_CHECK) {
                    End(&dialog, e);
                    return;
                }
                for (int stop = 0; stop < 200 && dialog.IsWindowVisible(); ++stop)
                    End(&dialog, e);
            });
    }

    // The sample opened, lift.png taken out of its files when asked: the
    // open names it in a box, answered.
    void OpenCourse(bool liftMissing)
    {
        if (!liftMissing) {
            OpenSample();
            return;
        }
        std::string list = ReadBytes(kSample.substr(0, kSample.size() - 1) + "g");
        const std::size_t name = list.find("\nlift.png\n");
        ASSERT_NE(name, std::string::npos);
        const std::size_t header = list.rfind("*ELE 30", name);
        const std::size_t next = list.find("\n*ELE 30", name);
        ASSERT_NE(next, std::string::npos);
        list.erase(header, next + 1 - header);
        project = folder(u"course.lxt");
        folder.WriteFile(u"course.lxt", ReadBytes(kSample));
        folder.WriteFile(u"course.lxg", list);
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Do([](CWnd& dialog) {
            UserInput::ClickMiddle(dialog.GetDlgItem(IDC_STARTUP_OPEN));
        });
        script.Expect(ModalKind::FileDialog).File(project).Return(IDOK);
        script.Expect(IDD_MSGBOX).Key(VK_RETURN);
        script.Expect(IDD_TITLE_PAGE).Do([](CWnd&) { UserInput::Key(VK_ESCAPE); });
        PumpMessages();
        ASSERT_EQ(script.Pending(), 0u);
        ASSERT_NE(Outline(), nullptr);
        ExpandAllNodes(Tree(), Tree().GetRootItem());
    }

    void Give(CWnd& editor, const OverCase& c, Closing e)
    {
        ModalScript script;
        if (c.over == Over::Spelling)
            AnswerSpelling(script, e);
        else if (c.over == Over::Toolkits)
            script.Expect(c.kind).Live([e] { End(nullptr, e); });
        else
            script.Expect(c.opened).Do([e](CWnd& dialog) { End(&dialog, e); });
        if (c.command == kSecondPageTab) {
            auto* pages = dynamic_cast<PageDlg*>(&editor);
            ASSERT_NE(pages, nullptr);
            CRect tab;
            ASSERT_TRUE(pages->tabCtrl.GetItemRect(2, &tab));
            UserInput::Click(&pages->tabCtrl, tab.CenterPoint());
        } else {
            ASSERT_TRUE(ClickCommand(editor, c.command)) << c.command;
        }
        PumpMessages();
        if (c.over != Over::Spelling)
            EXPECT_EQ(script.Pending(), 0u);
    }
};

TEST_P(OverAnEditor, LeavesTheEditorInFrontWithTheKeysWhereTheyWere)
{
    const OverCase& c = std::get<0>(GetParam());
    const Closing e = std::get<1>(GetParam());
    OpenCourse(c.liftMissing);
    const auto act = [&](CWnd& editor) {
        ASSERT_NE(TypeAtEnd(editor, c.field, c.rich), nullptr);
        Give(editor, c, e);
        if (c.after == c.field) {
            // OK in a chooser gives the next words its format.
            ExpectTypingGoesOn(editor, c.field, c.rich ? 0 : 1, !(c.over == Over::Toolkits && e == Closing::Return));
            return;
        }
        EXPECT_EQ(UserInput::ActiveWindow(), &editor) << "the editor is in front";
        EXPECT_FALSE(m_trail && m_trail->Holds(&Main())) << "the main window came in front";
        CWnd* after = BoxOf(editor, c.after);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(CWnd::GetFocus(), after) << "the field the command gave the keys to has them";
    };
    if (!c.page) {
        InEditor(c.field, act);
        return;
    }
    const HTREEITEM node = FindNode(Tree(), Tree().GetRootItem(), c.page);
    ASSERT_NE(node, nullptr);
    UserInput::DoubleClick(&Tree(), NodeMiddle(node));
    PageDlg* pages = Course().p_pageDlg;
    ASSERT_TRUE(pages && pages->IsWindowVisible());
    act(*pages);
}

constexpr UINT kFirstRowPicture = 24450;
constexpr char kBeforeYouLift[] = "Before you lift";
constexpr char kInjuries[] = "How injuries happen";

OverCase Opens(const char* name, Field field, bool rich, UINT command, UINT opened, const char* page = nullptr,
               bool returnEnds = true)
{
    return {name, page, field, rich, command, Over::Dialog, ModalKind::Dialog, opened, field, false, returnEnds};
}

// A page item's editor: Return is its fields' or its buttons'.
OverCase Item(const char* name, UINT command, UINT opened, const char* page)
{
    return Opens(name, Field::PageText, false, command, opened, page, false);
}

OverCase Chooses(const char* name, Field field, UINT command, ModalKind kind)
{
    return {name, nullptr, field, true, command, Over::Toolkits, kind, 0, field, false, true};
}

OverCase Checks(const char* name, Field field)
{
    return {name, nullptr, field, true, ID_EDITOR_SPELL, Over::Spelling, ModalKind::Dialog, 0, field, false, true};
}

std::vector<std::tuple<OverCase, Closing>> OverCases()
{
    const OverCase cases[] = {
        Opens("TitlePageTitlePicture", Field::TitlePageTitle, false, IDC_TITLE_LOGO1, IDD_MEDIA),
        Chooses("TitlePageTextFontBox", Field::TitlePageText, ID_RICH_FONT, ModalKind::FontDialog),
        Chooses("TitlePageTextColourBox", Field::TitlePageText, ID_RICH_COLOR, ModalKind::ColorDialog),
        Checks("TitlePageTextSpelling", Field::TitlePageText),
        Chooses("PageTextFontBox", Field::PageText, ID_RICH_FONT, ModalKind::FontDialog),
        Chooses("PageTextColourBox", Field::PageText, ID_RICH_COLOR, ModalKind::ColorDialog),
        // Return in the heading's box is a new line.
        Opens("PageTextHeading", Field::PageText, true, IDC_PAGE_HEADING, IDD_HEAD, nullptr, false),
        Opens("PageRowPicture", Field::PageRow, true, kFirstRowPicture, IDD_MEDIA),
        Opens("PageTitlePicture", Field::PageTitle, false, kFirstRowPicture, IDD_MEDIA),
        Checks("PageTextSpelling", Field::PageText),
        OverCase{"PageOfAMissingPicture", kBeforeYouLift, Field::PageText, false, kSecondPageTab, Over::Dialog,
                 ModalKind::Dialog, IDD_MSGBOX, Field::PageTitle, true, true},
        Item("StepByStep", PageIds::kStepByStep, IDD_STEP_BY_STEP, kBeforeYouLift),
        Item("TryThis", PageIds::kTryThis, 0, kBeforeYouLift),
        Item("WebLink", PageIds::kLink, IDD_LINKS, kInjuries),
        Item("TellMeMore", PageIds::kTellMore, IDD_TELL_MORE, kInjuries),
        Item("Quiz", PageIds::kQuiz, 0, kInjuries),
        Chooses("FaqAnswerFontBox", Field::FaqAnswer, ID_RICH_FONT, ModalKind::FontDialog),
        Opens("FaqAnswerHeading", Field::FaqAnswer, true, IDC_BACK_PAGE_HEAD, IDD_HEAD, nullptr, false),
        Chooses("GlossaryDefinitionColourBox", Field::GlossaryDefinition, ID_RICH_COLOR, ModalKind::ColorDialog),
        Opens("GlossaryDefinitionPicture", Field::GlossaryDefinition, true, IDC_GLOSS_MEDIA, IDD_MEDIA),
        Checks("GlossaryDefinitionSpelling", Field::GlossaryDefinition),
        Checks("ContactRowSpelling", Field::ContactRow),
        Chooses("QuestionTextFontBox", Field::QuestionText, ID_RICH_FONT, ModalKind::FontDialog),
        Checks("QuestionTextSpelling", Field::QuestionText),
    };
    std::vector<std::tuple<OverCase, Closing>> all;
    for (const OverCase& c : cases)
        for (const Closing e : {Closing::Esc, Closing::Return, Closing::CloseBox})
            if (e != Closing::Return || c.returnEnds)
                all.emplace_back(c, e);
    return all;
}

INSTANTIATE_TEST_SUITE_P(
    Editors, OverAnEditor, ::testing::ValuesIn(OverCases()),
    [](const ::testing::TestParamInfo<std::tuple<OverCase, Closing>>& info) {
        return std::string(std::get<0>(info.param).name) + ClosingName(std::get<1>(info.param));
    });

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
