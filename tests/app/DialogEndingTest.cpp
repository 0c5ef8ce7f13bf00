// Every dialog and editor window the course's commands and outline open,
// ended with the focus in its text and list fields in turn, each by Esc,
// by its close box and by Cancel where it has one: the program goes on
// (the sanitizers end it on a handler that writes to what Cancel took
// away), the window is gone, the course's records are as before and it is
// not marked changed. Of many fields of one kind (a table's rows) a few,
// spread over them, are taken.
//
// A dialog is opened again the cheapest way a person has: a chained
// dialog from the one it lies over, which stays open for all its runs; an
// item's editor by its button in the page editor, which stays open too.

#include "SampleTestEditors.h"
#include "appearance/AppearanceLaunchers.h"
#include "document/CourseFolders.h"
#include "document/BackMatter.h"
#include "document/DocCommandTable.h"
#include "document/project/ProjectSideFiles.h"
#include "platform/core/FileSystem.h"
#include "editors/ContactDlg.h"
#include "editors/FaqDlg.h"
#include "editors/GlossDlg.h"
#include "editors/GlossTreeDlg.h"
#include "editors/TitlePageDlg.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/PropertySheet.h"
#include "platform/window/TabCtrl.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/graphics.h"
#include "resources/dialogs/mediadialog.h"
#include "resources/dialogs/pageeditor.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/testeditor.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

bool OfClass(const CWnd* w, const char16_t* name) { return w->GetClassName().CompareNoCase(name) == 0; }

// The fields a person types into or chooses from: text boxes, rich text,
// combo and list boxes, shown and enabled.
bool IsTypedField(const CWnd* w)
{
    return (OfClass(w, u"EDIT") || OfClass(w, u"RICHEDIT") || OfClass(w, u"RichEdit20W") || OfClass(w, u"COMBOBOX") ||
            OfClass(w, u"LISTBOX")) &&
           w->IsWindowVisible() && w->IsWindowEnabled() && w->GetDlgCtrlID() != 0;
}

void FieldsOf(const CWnd& w, std::vector<CWnd*>& out)
{
    for (CWnd* c : w.Children()) {
        if (IsTypedField(c))
            out.push_back(c);
        else
            FieldsOf(*c, out);
    }
}

std::vector<CWnd*> FieldsOf(const CWnd& w)
{
    std::vector<CWnd*> fields;
    FieldsOf(w, fields);
    return fields;
}

// The dialog's Cancel: the button of that id, or the push button of that
// caption; null for a dialog without one (an editor whose Close keeps what
// it shows, as its close box does).
CWnd* CancelButtonOf(CWnd& dialog)
{
    const auto shown = [](CWnd* w) { return w && w->IsWindowVisible() && w->IsWindowEnabled(); };
    if (CWnd* cancel = dialog.GetDlgItem(IDCANCEL); shown(cancel))
        return cancel;
    std::vector<CWnd*> all{&dialog};
    for (std::size_t i = 0; i < all.size(); ++i)
        for (CWnd* c : all[i]->Children()) {
            CString caption = c->GetWindowText();
            caption.Remove(u'&');
            if (OfClass(c, u"BUTTON") && caption == u"Cancel" && shown(c))
                return c;
            all.push_back(c);
        }
    return nullptr;
}

// The fields a test ends a dialog in, by their place: of each window class
// all up to kPerClass, else kPerClass spread evenly from the first to the
// last, so that a dialog of many like rows stays cheap.
constexpr std::size_t kPerClass = 6;

std::vector<std::size_t> Chosen(const std::vector<CWnd*>& fields)
{
    std::vector<std::size_t> chosen;
    std::vector<CString> classes;
    for (CWnd* field : fields)
        if (std::find(classes.begin(), classes.end(), field->GetClassName()) == classes.end())
            classes.push_back(field->GetClassName());
    for (const CString& name : classes) {
        std::vector<std::size_t> ofClass;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i]->GetClassName() == name)
                ofClass.push_back(i);
        const std::size_t take = std::min(ofClass.size(), kPerClass);
        for (std::size_t k = 0; k < take; ++k)
            chosen.push_back(ofClass[take < 2 ? 0 : k * (ofClass.size() - 1) / (take - 1)]);
    }
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

enum class Ending { Esc, CloseBox, Cancel };
const char* EndingName(Ending e) { return e == Ending::Esc ? "Esc" : e == Ending::CloseBox ? "close box" : "Cancel"; }

constexpr std::size_t kNoField = static_cast<std::size_t>(-1);

// What a dialog offers the sweep, read at its first opening: the fields it
// is ended in, by their place among all (kNoField alone: none, the focus
// stays where the dialog put it), and its endings: Esc, the close box, and
// Cancel where it has one (an editor whose close box is its Close has
// none).
struct Shape {
    UINT templateId = 0;
    std::vector<std::size_t> fields;
    std::vector<Ending> endings;
};

Shape ShapeOf(CWnd& dialog)
{
    Shape shape{static_cast<CDialog&>(dialog).GetTemplateId(), Chosen(FieldsOf(dialog)), {Ending::Esc, Ending::CloseBox}};
    if (shape.fields.empty())
        shape.fields.push_back(kNoField);
    if (CancelButtonOf(dialog))
        shape.endings.push_back(Ending::Cancel);
    return shape;
}

// One ending of `dialog` with the focus put in its field `f`.
void EndIn(CWnd& dialog, std::size_t f, Ending ending)
{
    const std::vector<CWnd*> fields = FieldsOf(dialog);
    if (f != kNoField) {
        ASSERT_LT(f, fields.size());
        fields[f]->SetFocus();
        EXPECT_EQ(CWnd::GetFocus(), fields[f]);
    }
    if (ending == Ending::Esc) {
        UserInput::Key(VK_ESCAPE);
    } else if (ending == Ending::CloseBox) {
        UserInput::CloseBox(&dialog);
    } else {
        CWnd* cancel = CancelButtonOf(dialog);
        ASSERT_NE(cancel, nullptr);
        UserInput::ClickMiddle(cancel);
    }
}

std::string Trace(UINT templateId, std::size_t f, Ending ending)
{
    return "dialog " + std::to_string(templateId) + ", field " + std::to_string(f) + ", " + EndingName(ending);
}

// A way to a dialog: `open` the first time; `again` each later time, when
// the windows the first left open stand (empty: `open`). A route whose
// dialog chains to another opens that one by `inner` from the first.
struct Route {
    Route(const char* w, std::function<void()> o, std::function<void()> a = {}, ModalKind k = ModalKind::Dialog,
          std::function<void(CWnd&)> i = {})
        : what(w), open(std::move(o)), again(std::move(a)), kind(k), inner(std::move(i))
    {
    }
    const char* what;
    std::function<void()> open;
    std::function<void()> again;
    ModalKind kind;
    std::function<void(CWnd&)> inner;
};

// A modeless editor: how it opens and where the document keeps it.
struct Editor {
    const char* what;
    std::function<void()> open;
    std::function<CWnd*()> window;
};

class DialogEndingTest : public SampleTestEditors {
protected:
    void RegisterLaunchers(DocLaunchers& launchers) override
    {
        SampleTestEditors::RegisterLaunchers(launchers);
        RegisterAppearanceLaunchers(launchers);
        // A run that writes nothing: what Generate records is the folder
        // and the options chosen.
        launchers.generate = [this](CTovrin1Doc&, const CString&, GenMode) {
            ++m_runs;
            return GenOutcome{};
        };
    }

    void SetUp() override
    {
        SampleTestEditors::SetUp();
        m_before = doc->RecordBytes();
        m_modifiedBefore = doc->IsModified();
    }

    // Each ending is judged on its own: a mark left by one is taken away
    // before the next.
    void ExpectUnchanged()
    {
        EXPECT_TRUE(doc->RecordBytes() == m_before) << "the course changed";
        EXPECT_EQ(doc->IsModified(), m_modifiedBefore) << "the course is marked changed";
        doc->SetModifiedFlag(m_modifiedBefore);
    }

    std::function<void()> Command(UINT id)
    {
        return [this, id] { EXPECT_TRUE(RunDocCommand(*doc, id)); };
    }

    std::function<void()> Node(const char* label)
    {
        return [this, label] {
            const HTREEITEM node = FindNode(view.tree, view.tree.GetRootItem(), label);
            ASSERT_NE(node, nullptr) << label;
            view.tree.ClickItem(node);
            view.tree.DoubleClickItem(node);
        };
    }

    // A click on the page editor's button `id` (the first shown of `count`
    // from it).
    std::function<void()> PageButton(UINT id, UINT count = 1)
    {
        return [this, id, count] {
            ASSERT_NE(doc->p_pageDlg, nullptr);
            for (UINT k = 0; k < count; ++k)
                if (CWnd* button = doc->p_pageDlg->GetDlgItem(static_cast<int>(id + k)); button && button->IsWindowVisible()) {
                    UserInput::ClickMiddle(button);
                    return;
                }
            ADD_FAILURE() << "no button " << id << " shown in the page editor";
        };
    }

    // Each route's dialogs, ended with the focus in each chosen field by
    // each of its endings; returns how many endings were made.
    int Sweep(const Route* begin, const Route* end)
    {
        int ended = 0;
        for (const Route* r = begin; r != end; ++r)
            ended += Sweep(*r);
        return ended;
    }

    int Sweep(const Route& route)
    {
        SCOPED_TRACE(route.what);
        // The first run names the dialogs the route opens, one inside
        // another, and what they offer.
        struct Opened {
            ModalKind kind;
            Shape shape;
        };
        std::vector<Opened> opened;
        {
            ModalScript script;
            for (int i = 0; i < 2; ++i) {
                const ModalKind kind = i == 0 ? route.kind : ModalKind::Dialog;
                script.Expect(kind).Do([&opened, kind](CWnd& w) {
                    opened.push_back({kind, ShapeOf(w)});
                    UserInput::CloseBox(&w);
                });
            }
            route.open();
            PumpMessages();
        }
        if (opened.empty()) {
            ADD_FAILURE() << "no dialog opened";
            return 0;
        }
        if (opened.size() > 1 && !route.inner) {
            ADD_FAILURE() << "a chained dialog with no way to it";
            return 0;
        }
        // A dialog that opens the chained one as it comes up has its own
        // run answered after the chained one's.
        std::reverse(opened.begin(), opened.end());
        ExpectUnchanged();
        const std::function<void()>& again = route.again ? route.again : route.open;
        int ended = 0;
        const Opened& first = opened.front();
        for (std::size_t f : first.shape.fields)
            for (Ending ending : first.shape.endings) {
                SCOPED_TRACE(Trace(first.shape.templateId, f, ending));
                ModalScript script;
                script.Expect(first.kind, first.shape.templateId).Do([f, ending](CWnd& w) { EndIn(w, f, ending); });
                again();
                PumpMessages();
                EXPECT_EQ(script.Pending(), 0u);
                ExpectUnchanged();
                ++ended;
            }
        if (opened.size() < 2)
            return ended;
        // The chained dialog, opened again and again over one run of the
        // first.
        const Opened& second = opened[1];
        ModalScript outer;
        outer.Expect(first.kind, first.shape.templateId).Do([&](CWnd& w) {
            for (std::size_t f : second.shape.fields)
                for (Ending ending : second.shape.endings) {
                    SCOPED_TRACE(Trace(second.shape.templateId, f, ending));
                    ModalScript script;
                    script.Expect(second.kind, second.shape.templateId).Do([f, ending](CWnd& chained) {
                        EndIn(chained, f, ending);
                    });
                    route.inner(w);
                    PumpMessages();
                    EXPECT_EQ(script.Pending(), 0u);
                    ExpectUnchanged();
                    ++ended;
                }
            UserInput::CloseBox(&w);
        });
        again();
        PumpMessages();
        EXPECT_EQ(outer.Pending(), 0u);
        ExpectUnchanged();
        return ended;
    }

    std::string m_before;
    BOOL m_modifiedBefore = FALSE;
    int m_runs = 0;
};

TEST_F(DialogEndingTest, TheCommandsDialogs)
{
    const Route routes[] = {
        {"Look > Fonts", Command(16014)},
        {"style sheet", Command(17240)},
        {"graphics", Command(1043), {}, ModalKind::PropertySheet},
        {"class options", Command(16050)},
        {"course texts", Command(15790)},
        {"registration", Command(15787)},
        {"reporting", Command(262)},
        {"test server", Command(1322)},
        {"certificate", Command(16764)},
        {"test points", Command(25499)},
        {"title page",
         [this] {
             TitlePageDlg page(*doc);
             doc->p_titlePageDlg = &page;
             page.DoModal();
             doc->p_titlePageDlg = nullptr;
         }},
    };
    EXPECT_GT(Sweep(std::begin(routes), std::end(routes)), 120);
}

TEST_F(DialogEndingTest, ThePageItemsEditors)
{
    const Route routes[] = {
        {"web link", Node("Web Link"), PageButton(PageIds::kLink)},
        {"tell me more", Node("Tell Me More"), PageButton(PageIds::kTellMore)},
        {"try this", Node("Try This"), PageButton(PageIds::kTryThis)},
        {"quiz", Node("Quiz"), PageButton(PageIds::kQuiz)},
        {"step by step", Node("Step by Step"), PageButton(PageIds::kStepByStep)},
        {"drill-down", Node("Team signals"), PageButton(PageIds::kDrillDown, 6)},
    };
    EXPECT_GT(Sweep(std::begin(routes), std::end(routes)), 40);
}

TEST_F(DialogEndingTest, TheTestAndQuestionEditors)
{
    // The test chapter's page tab runs the test editor; a question's Edit
    // in it runs the question editor.
    const auto testTab = [this] {
        ASSERT_NE(doc->p_pageDlg, nullptr);
        auto* tabs = static_cast<CTabCtrl*>(doc->p_pageDlg->GetDlgItem(IDC_PAGE_TABS));
        ASSERT_NE(tabs, nullptr);
        CRect tab;
        ASSERT_TRUE(tabs->GetItemRect(1, &tab));
        UserInput::Click(tabs, tab.CenterPoint());
    };
    const Route question{"test question", Node(kFirstQuestion), testTab, ModalKind::Dialog,
                         [](CWnd& test) { UserInput::ClickMiddle(test.GetDlgItem(IDC_TST_ROW_EDIT)); }};
    EXPECT_GT(Sweep(question), 40);
}

// The test question editor opened from the outline, over the test editor,
// and each closed by its tool bar's Close, which stores what it shows: a
// course left as it was is not marked, neither while they show nor after.
TEST_F(DialogEndingTest, TheQuestionAndTestEditorsClosedByTheirToolBars)
{
    ModalScript script;
    script.Expect(IDD_TEST_QUESTION).Do([this](CWnd& w) {
        EXPECT_FALSE(doc->IsModified()) << "marked as the question editor opened";
        ClickEditorClose(w);
    });
    script.Expect(IDD_TEST_EDITOR).Do([](CWnd& w) { ClickEditorClose(w); });
    Node(kFirstQuestion)();
    PumpMessages();
    EXPECT_EQ(script.Pending(), 0u);
    ExpectUnchanged();
    if (doc->p_pageDlg && doc->p_pageDlg->WindowCreated())
        ClickEditorClose(*doc->p_pageDlg);
    PumpMessages();
    ExpectUnchanged();
}

// The media dialog of each editor that runs it, ended each way (Done with
// nothing chosen among them), and then the editor left: the elements made
// for the run go again and the course is as it was, unmarked.
TEST_F(DialogEndingTest, TheMediaDialogOfEachEditor)
{
    using EndMedia = std::function<void(CWnd&)>;
    const auto click = [](CWnd& dialog, UINT id) {
        CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
        ASSERT_NE(control, nullptr) << id;
        UserInput::ClickShown(dialog, *control);
    };
    struct Host {
        const char* what;
        std::function<void(const EndMedia&)> run;
    };
    const Host hosts[] = {
        {"a row of the page editor",
         [&](const EndMedia& end) {
             Node("2.1 Before you lift")();
             ASSERT_NE(doc->p_pageDlg, nullptr);
             ModalScript script;
             script.Expect(IDD_MEDIA).Do(end);
             click(*doc->p_pageDlg, 24450);
             PumpMessages();
             EXPECT_EQ(script.Pending(), 0u);
             EndIn(*doc->p_pageDlg, kNoField, Ending::Esc);
             PumpMessages();
         }},
        {"the title page",
         [&](const EndMedia& end) {
             ModalScript script;
             script.Expect(IDD_TITLE_PAGE).Do([&](CWnd& page) {
                 click(page, IDC_TITLE_LOGO1);
                 EndIn(page, kNoField, Ending::Esc);
             });
             script.Expect(IDD_MEDIA).Do(end);
             TitlePageDlg page(*doc);
             doc->p_titlePageDlg = &page;
             page.DoModal();
             doc->p_titlePageDlg = nullptr;
             EXPECT_EQ(script.Pending(), 0u);
         }},
        {"a glossary term",
         [&](const EndMedia& end) {
             doc->ShowGlossDlg();
             ASSERT_NE(doc->p_glossDlg, nullptr);
             ModalScript script;
             script.Expect(IDD_MEDIA).Do(end);
             click(*doc->p_glossDlg, IDC_GLOSS_MEDIA);
             PumpMessages();
             EXPECT_EQ(script.Pending(), 0u);
             EndIn(*doc->p_glossDlg, kNoField, Ending::CloseBox);
             PumpMessages();
         }},
        {"Look's second logo",
         [&](const EndMedia& end) {
             ModalScript script;
             script.Expect(ModalKind::PropertySheet).Do([&](CWnd& sheet) {
                 auto* pages = dynamic_cast<CPropertySheet*>(&sheet);
                 ASSERT_NE(pages, nullptr);
                 CTabCtrl* tabs = pages->GetTabControl();
                 CRect tab;
                 ASSERT_TRUE(tabs->GetItemRect(2, &tab));
                 UserInput::Click(tabs, tab.CenterPoint());
                 CWnd* logo = UserInput::ShownControl(sheet, IDC_GRAPH_LOGO);
                 ASSERT_NE(logo, nullptr);
                 UserInput::ClickMiddle(logo);
                 UserInput::Key(VK_ESCAPE);
             });
             script.Expect(IDD_MEDIA).Do(end);
             EXPECT_TRUE(RunDocCommand(*doc, 1043));
             PumpMessages();
             EXPECT_EQ(script.Pending(), 0u);
         }},
    };
    struct MediaEnding {
        const char* what;
        EndMedia end;
    };
    const MediaEnding endings[] = {
        {"Esc", [](CWnd& media) { EndIn(media, kNoField, Ending::Esc); }},
        {"close box", [](CWnd& media) { EndIn(media, kNoField, Ending::CloseBox); }},
        {"Cancel", [](CWnd& media) { EndIn(media, kNoField, Ending::Cancel); }},
        {"Done", [&](CWnd& media) { click(media, IDC_MEDIA_DONE); }},
    };
    for (const Host& host : hosts)
        for (const MediaEnding& ending : endings) {
            SCOPED_TRACE(std::string(host.what) + ", " + ending.what);
            host.run(ending.end);
            ExpectUnchanged();
        }
}

// A glossary with no term: the editor shows an empty term to type into,
// which goes again when the editor is left with nothing typed.
TEST_F(DialogEndingTest, AnEmptyGlossaryOpenedAndLeft)
{
    CObList& list = doc->lstElem2;
    for (POSITION term : BackMatter::Terms(list)) {
        for (POSITION part : BackMatter::PartsOf(list, term).all)
            BackMatter::RemoveElem(list, part);
        BackMatter::RemoveElem(list, term);
    }
    doc->SetModifiedFlag(FALSE);
    m_before = doc->RecordBytes();
    m_modifiedBefore = FALSE;
    for (const Ending ending : {Ending::Esc, Ending::CloseBox}) {
        SCOPED_TRACE(EndingName(ending));
        doc->ShowGlossDlg();
        ASSERT_NE(doc->p_glossDlg, nullptr);
        EndIn(*doc->p_glossDlg, kNoField, ending);
        PumpMessages();
        ExpectUnchanged();
    }
}

// Generate records the folder and options of its first run; a second run
// into the same folder with the same options records nothing new and marks
// nothing, as a save writes the same bytes.
TEST_F(DialogEndingTest, GenerateAgainWithTheSameChoicesMarksNothing)
{
    const CString site = ProjectSiteFolder(doc->GetPathName());
    ASSERT_TRUE(CreateDirectory(site));
    const auto generate = [&] {
        ModalScript script;
        script.Expect(ModalKind::FileDialog).Folder(site).Return(IDOK);
        EXPECT_TRUE(RunDocCommand(*doc, 15774));
        EXPECT_EQ(script.Pending(), 0u);
    };
    doc->SetModifiedFlag(FALSE);
    generate();
    ASSERT_EQ(m_runs, 1);
    EXPECT_TRUE(doc->IsModified()) << "the first run records its folder";
    doc->SetModifiedFlag(FALSE);
    const std::string recorded = doc->RecordBytes();
    generate();
    EXPECT_EQ(m_runs, 2);
    EXPECT_TRUE(doc->RecordBytes() == recorded);
    EXPECT_FALSE(doc->IsModified()) << "the second run recorded nothing new";
}

// The editors that stay open beside the course: ended the same ways, each
// from a fresh opening, and gone after each.
TEST_F(DialogEndingTest, TheModelessEditors)
{
    const Editor editors[] = {
        {"page", Node("1.2 How injuries happen"), [this]() -> CWnd* { return doc->p_pageDlg; }},
        {"FAQ", Command(318), [this]() -> CWnd* { return doc->p_faqDlg; }},
        {"glossary", Command(15782), [this]() -> CWnd* { return doc->p_glossTreeDlg; }},
        {"glossary term", [this] { doc->ShowGlossDlg(); }, [this]() -> CWnd* { return doc->p_glossDlg; }},
        {"contacts", Command(15783), [this]() -> CWnd* { return doc->p_contactDlg; }},
    };
    int ended = 0;
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.what);
        e.open();
        CWnd* window = e.window();
        ASSERT_NE(window, nullptr);
        const Shape shape = ShapeOf(*window);
        UserInput::CloseBox(window);
        PumpMessages();
        ExpectUnchanged();
        for (std::size_t f : shape.fields)
            for (Ending ending : shape.endings) {
                SCOPED_TRACE(Trace(shape.templateId, f, ending));
                e.open();
                window = e.window();
                ASSERT_NE(window, nullptr);
                ASSERT_TRUE(window->IsWindowVisible());
                {
                    SCOPED_TRACE("opened");
                    ExpectUnchanged();
                }
                EndIn(*window, f, ending);
                PumpMessages();
                EXPECT_FALSE(e.window() && e.window()->IsWindowVisible()) << "the editor stays";
                ExpectUnchanged();
                ++ended;
            }
        if (e.window() && e.window()->IsWindowVisible())
            UserInput::CloseBox(e.window());
    }
    EXPECT_GT(ended, 20);
}

} // namespace
