// Every dialog of the program driven as a person drives it, through the
// toolkit's input events only: each shown, enabled push button, check box
// and radio button clicked at its centre, Tab walked round, Return typed in
// the boxes that want it and Ctrl+Return in every multi-line box, Alt with
// a letter that is no access key typed into every box, Esc pressed. Every
// template of the resource module is swept on a dialog of its own; the
// dialogs with a class of their own (the element editors with their tool
// bars, the output-folder panel, the style-part editor over the style-sheet
// dialog) are swept as the program opens them on the sample course.

#include "appearance/CssDlg.h"
#include "assessment/AssessmentLaunchers.h"
#include "assessment/TstQuestDlg.h"
#include "document/DocCommandTable.h"
#include "document/DocLaunchers.h"
#include "document/LmsProfileList.h"
#include "editors/SampleOutline.h"
#include "editors/TitlePageDlg.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cTestInfo.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "support/platform/InputEvents.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/SpinButtonCtrl.h"
#include "resources/dialogs/activityeditors.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/courseforms.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/linkdialog.h"
#include "resources/dialogs/mediadialog.h"
#include "resources/dialogs/pageeditor.h"
#include "resources/dialogs/publishing.h"
#include "resources/dialogs/questioneditor.h"
#include "resources/dialogs/reporting.h"
#include "resources/dialogs/smalldlgs.h"
#include "resources/dialogs/stylesheets.h"
#include "resources/dialogs/testeditor.h"
#include "settings/LmsDlg.h"
#include "settings/SavDlg.h"
#include "settings/SettingsLaunchers.h"
#include "settings/TestServerElem.h"
#include "ui/MoveRowDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

bool IsClass(const CWnd* w, const char16_t* name) { return w->GetClassName().CompareNoCase(name) == 0; }
UINT ButtonType(const CWnd* w) { return w->GetStyle() & BS_TYPEMASK; }
bool IsFrame(const CWnd* w) { return IsClass(w, u"BUTTON") && ButtonType(w) == BS_GROUPBOX; }
bool IsDialog(const CWnd* w) { return dynamic_cast<const CDialog*>(w) != nullptr; }

std::string Describe(const CWnd* w)
{
    if (!w)
        return "nothing";
    return std::to_string(w->GetDlgCtrlID()) + " \"" + w->GetWindowText().ToUtf8() + "\" (" + w->GetClassName().ToUtf8() +
           ")";
}

void Descendants(const CWnd& w, std::vector<CWnd*>& out)
{
    for (CWnd* c : w.Children()) {
        out.push_back(c);
        Descendants(*c, out);
    }
}

// A control's centre in its top-level window's client area, where a person
// can reach it without scrolling.
bool Reachable(CWnd& control)
{
    if (!control.IsWindowVisible() || !control.IsWindowEnabled())
        return false;
    CRect r, top;
    control.GetWindowRect(&r);
    CWnd* topLevel = control.GetTopLevelParent();
    topLevel->GetClientRect(&top);
    topLevel->ClientToScreen(&top);
    return top.PtInRect(r.CenterPoint()) != FALSE;
}

// The dialog whose message map a control's click is meant for: the nearest
// dialog above it (a bar passes the clicks of its controls on).
CWnd* DialogOf(CWnd& control)
{
    for (CWnd* p = control.GetParent(); p; p = p->GetParent())
        if (IsDialog(p))
            return p;
    return nullptr;
}

// What a click does to a button's check state, by its style.
int CheckAfterClick(const CWnd& button, int before)
{
    switch (ButtonType(&button)) {
    case BS_AUTOCHECKBOX: return before == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    case BS_AUTO3STATE: return (before + 1) % 3;
    case BS_AUTORADIOBUTTON: return BST_CHECKED;
    default: return before;
    }
}

// Clicks every reachable button; its click must arrive, as BN_CLICKED, at
// the dialog whose map is for it, and its check state change as its style
// says. The dialogs' handlers are kept from running meanwhile.
void SweepClicks(CWnd& dialog)
{
    std::vector<CWnd*> all;
    Descendants(dialog, all);
    for (CWnd* c : all) {
        if (!IsClass(c, u"BUTTON") || IsFrame(c) || !Reachable(*c))
            continue;
        SCOPED_TRACE("button " + Describe(c));
        const int before = static_cast<int>(c->SendMessage(BM_GETCHECK));
        InputEvents::CommandTap tap;
        CRect r;
        c->GetClientRect(&r);
        CWnd* under = InputEvents::WindowAt(*c, r.CenterPoint());
        ASSERT_TRUE(InputEvents::Click(*c));
        const auto arrival = std::find_if(tap.arrivals.begin(), tap.arrivals.end(), [c](const auto& a) {
            return a.id == static_cast<UINT>(c->GetDlgCtrlID()) && a.code == BN_CLICKED;
        });
        ASSERT_NE(arrival, tap.arrivals.end()) << "the click fell on " << Describe(under);
        EXPECT_EQ(arrival->window, DialogOf(*c));
        EXPECT_EQ(c->SendMessage(BM_GETCHECK), CheckAfterClick(*c, before));
    }
}

bool TakesFocus(CWnd& w)
{
    return (w.GetStyle() & WS_TABSTOP) && !IsClass(&w, u"STATIC") && !IsFrame(&w) && w.IsWindowVisible() &&
           w.IsWindowEnabled();
}

// The controls Tab stops at, and the order the template gives those it made.
void TabStops(CWnd& w, std::vector<CWnd*>& out)
{
    for (CWnd* c : w.Children()) {
        if (IsClass(c, DIALOG_CLASS) && c->IsWindowVisible())
            TabStops(*c, out);
        else if (TakesFocus(*c))
            out.push_back(c);
    }
}

// Tab from the first control goes round every stop once, in the template's
// order for the controls the template made, and back to the first.
void SweepTab(CWnd& dialog, UINT templateId)
{
    std::vector<CWnd*> stops;
    TabStops(dialog, stops);
    if (stops.empty())
        return;
    std::vector<CWnd*> inTemplate;
    if (const std::optional<DialogTemplate> t = ResourceModule::Current().GetDialog(templateId))
        for (const DialogItemTemplate& item : t->items)
            if (CWnd* c = dialog.GetDlgItem(item.id); c && std::find(stops.begin(), stops.end(), c) != stops.end())
                inTemplate.push_back(c);
    CWnd* first = inTemplate.empty() ? stops.front() : inTemplate.front();
    InputEvents::CommandTap tap;
    first->SetFocus();
    std::vector<CWnd*> walk;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        ASSERT_TRUE(InputEvents::Key(dialog, VK_TAB));
        walk.push_back(CWnd::GetFocus());
    }
    EXPECT_EQ(walk.back(), first) << "Tab wraps to the first control";
    std::vector<CWnd*> seen(walk.begin(), walk.end() - 1);
    seen.insert(seen.begin(), first);
    std::vector<CWnd*> sortedSeen = seen, sortedStops = stops;
    std::sort(sortedSeen.begin(), sortedSeen.end());
    std::sort(sortedStops.begin(), sortedStops.end());
    EXPECT_EQ(sortedSeen, sortedStops) << "Tab stops at each control once";
    std::vector<CWnd*> templateWalk;
    for (CWnd* c : seen)
        if (std::find(inTemplate.begin(), inTemplate.end(), c) != inTemplate.end())
            templateWalk.push_back(c);
    EXPECT_EQ(templateWalk, inTemplate) << "Tab follows the template's order";
}

bool TakesText(CWnd& c)
{
    return (IsClass(&c, u"EDIT") || IsClass(&c, u"RICHEDIT")) && !(c.GetStyle() & ES_READONLY) && Reachable(c);
}

// Return in a box that wants it, and Ctrl+Return in every multi-line box
// (whether Return is the box's or the default button's), makes a new line
// there and presses no button.
void SweepNewLines(CWnd& dialog)
{
    std::vector<CWnd*> all;
    Descendants(dialog, all);
    for (CWnd* c : all) {
        if (!TakesText(*c) || !(c->GetStyle() & ES_MULTILINE))
            continue;
        const bool wantsReturn = (c->GetStyle() & ES_WANTRETURN) != 0;
        for (const BYTE modifiers : {BYTE(0), BYTE(FCONTROL)}) {
            if (!modifiers && !wantsReturn)
                continue;
            SCOPED_TRACE("box " + Describe(c) + (modifiers ? ", Ctrl+Return" : ", Return"));
            InputEvents::CommandTap tap;
            c->SetWindowText(u"line");
            c->SetFocus();
            const int before = c->GetWindowTextLength();
            ASSERT_TRUE(InputEvents::KeyWith(dialog, VK_RETURN, modifiers));
            EXPECT_GT(c->GetWindowTextLength(), before);
            for (const auto& a : tap.arrivals)
                EXPECT_NE(a.code, BN_CLICKED) << "the key pressed " << a.id;
            EXPECT_TRUE(dialog.IsWindowVisible());
        }
    }
}

// The access key of a caption: the letter or digit after a single "&".
UINT AccessKeyOf(const CString& caption)
{
    for (int i = 0; i + 1 < caption.GetLength(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        const char16_t c = caption[i + 1];
        return c >= u'a' && c <= u'z' ? static_cast<UINT>(c - u'a' + u'A') : static_cast<UINT>(c);
    }
    return 0;
}

// Alt and a letter that is no access key of the dialog types nothing into
// any of its text boxes or combo boxes' fields and presses no button.
void SweepAltLetter(CWnd& dialog)
{
    std::vector<CWnd*> all;
    Descendants(dialog, all);
    std::set<UINT> taken;
    for (CWnd* c : all)
        taken.insert(AccessKeyOf(c->GetWindowText()));
    UINT free = 'Q';
    while (taken.count(free) && free < 'Z')
        ++free;
    for (CWnd* c : all) {
        const bool comboField = IsClass(c, u"COMBOBOX") && (c->GetStyle() & 0x3) == CBS_DROPDOWN && Reachable(*c);
        if (!TakesText(*c) && !comboField)
            continue;
        SCOPED_TRACE("box " + Describe(c) + ", Alt+" + std::string(1, static_cast<char>(free)));
        InputEvents::CommandTap tap;
        c->SetWindowText(u"line");
        c->SetFocus();
        ASSERT_TRUE(InputEvents::KeyWith(dialog, free, FALT));
        EXPECT_EQ(c->GetWindowText().ToUtf8(), "line");
        for (const auto& a : tap.arrivals)
            EXPECT_NE(a.code, BN_CLICKED) << "Alt pressed " << a.id;
        EXPECT_TRUE(dialog.IsWindowVisible());
    }
}

// Where a person clicks to step a spin up or down: the upper half of
// its arrows, or the right half of side-by-side ones, steps up.
CPoint ArrowPoint(CSpinButtonCtrl& spin, bool up)
{
    CRect arrows;
    spin.GetClientRect(&arrows);
    if (spin.GetStyle() & UDS_HORZ)
        return CPoint(arrows.Width() * (up ? 3 : 1) / 4, arrows.Height() / 2);
    return CPoint(arrows.Width() / 2, arrows.Height() * (up ? 1 : 3) / 4);
}

// The spins a sweep stepped, while a test looks.
std::set<UINT>* g_steppedSpins = nullptr;

// Notes the spins the sweeps step while it lives; at its end each spin
// named must have been stepped.
class SteppedSpins {
public:
    explicit SteppedSpins(std::initializer_list<UINT> wanted) : m_wanted(wanted) { g_steppedSpins = &m_stepped; }
    ~SteppedSpins()
    {
        g_steppedSpins = nullptr;
        for (const UINT id : m_wanted)
            EXPECT_EQ(m_stepped.count(id), 1u) << "spin " << id << " was not stepped";
    }
    SteppedSpins(const SteppedSpins&) = delete;
    SteppedSpins& operator=(const SteppedSpins&) = delete;

private:
    std::vector<UINT> m_wanted;
    std::set<UINT> m_stepped;
};

// Each reachable spin with a number box steps by a click on an arrow and
// by Up or Down in its box, whether the template made it or the dialog did
// at run time; the box shows the number it steps to.
void SweepSpins(CWnd& dialog)
{
    std::vector<CWnd*> all;
    Descendants(dialog, all);
    for (CWnd* c : all) {
        auto* spin = dynamic_cast<CSpinButtonCtrl*>(c);
        if (!spin || !Reachable(*spin) || !spin->GetBuddy() || !Reachable(*spin->GetBuddy()))
            continue;
        SCOPED_TRACE("spin " + Describe(spin));
        int lower = 0, upper = 0;
        spin->GetRange(lower, upper);
        const int least = std::min(lower, upper), most = std::max(lower, upper);
        if (least == most)
            continue;
        InputEvents::CommandTap tap;
        // From the end it stands at, towards the other: the upper arrow
        // steps up unless the number is at the top already.
        const bool up = spin->GetPos() < most;
        CRect arrows;
        spin->GetClientRect(&arrows);
        ASSERT_FALSE(arrows.IsRectEmpty()) << "the spin has a place";
        const CPoint aim = ArrowPoint(*spin, up);
        // A text field grown over the spin shrinks when the person clicks
        // beside it first.
        dialog.SetFocus();
        const int before = spin->GetPos();
        ASSERT_TRUE(InputEvents::ClickAt(*spin, aim));
        const int clicked = spin->GetPos();
        EXPECT_EQ(clicked, before + (up ? 1 : -1)) << "the click fell on " << Describe(InputEvents::WindowAt(*spin, aim));
        if (g_steppedSpins)
            g_steppedSpins->insert(static_cast<UINT>(spin->GetDlgCtrlID()));
        if (spin->GetStyle() & UDS_SETBUDDYINT)
            EXPECT_EQ(spin->GetBuddy()->GetWindowText(), CString::FromUtf8(std::to_string(clicked)));
        if (!(spin->GetStyle() & UDS_ARROWKEYS))
            continue;
        spin->GetBuddy()->SetFocus();
        ASSERT_TRUE(InputEvents::Key(dialog, up ? VK_DOWN : VK_UP));
        EXPECT_EQ(spin->GetPos(), before) << "the arrow key in its box steps back";
    }
}

// The whole sweep of an open dialog, Esc excepted.
void Sweep(CWnd& dialog, UINT templateId)
{
    SCOPED_TRACE("dialog " + std::to_string(templateId) + " \"" + dialog.GetWindowText().ToUtf8() + "\"");
    SweepClicks(dialog);
    SweepTab(dialog, templateId);
    SweepNewLines(dialog);
    SweepAltLetter(dialog);
    SweepSpins(dialog);
}

// Esc, as a person presses it where the focus is.
void Escape(CWnd& dialog) { EXPECT_TRUE(InputEvents::Key(dialog, VK_ESCAPE)); }

// The button on an editor's tool bar that closes it.
CWnd* CloseButton(CWnd& editor)
{
    std::vector<CWnd*> all;
    Descendants(editor, all);
    for (CWnd* c : all)
        if (IsClass(c, u"BUTTON") && IsClass(c->GetParent(), u"ToolbarWindow32") &&
            (c->GetDlgCtrlID() == ID_EDITOR_CLOSE || c->GetDlgCtrlID() == ID_EDITOR_CLOSE_ALT))
            return c;
    return nullptr;
}

void CloseByToolBar(CWnd& editor)
{
    CWnd* close = CloseButton(editor);
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(InputEvents::Click(*close));
}

class InputSweepTest : public SampleOutlineWithTests {
protected:
    void OpenNode(const std::string& label)
    {
        const HTREEITEM node = FindNode(view.tree, view.tree.GetRootItem(), label);
        ASSERT_NE(node, nullptr) << label;
        view.tree.ClickItem(node);
        view.tree.DoubleClickItem(node);
    }

    // A node's editors opened, run by the script, and the page editor
    // they leave closed.
    void RunEditors(const std::string& label, const ModalScript& script)
    {
        OpenNode(label);
        EXPECT_EQ(script.Pending(), 0u);
        if (doc->p_pageDlg)
            doc->p_pageDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
};

// The templates whose class lays out or adds controls at run time: they
// are swept as their class shows them, in the next test.
const std::set<UINT> kSweptWithTheirClass = {
    IDD_MOVE_ROW,    IDD_OUTPUT_PANEL, IDD_TITLE_PAGE, IDD_TEST_QUESTION, IDD_TEST_EDITOR, IDD_TEST_SCORING,
    IDD_PAGE_EDITOR, IDD_DRILL_DOWN,   IDD_REPORTING,  IDD_CSS,           IDD_CSS_PART,
};

// Each other template on a dialog of its own: its buttons, its tab order,
// its boxes, and Esc ends it.
TEST_F(InputSweepTest, EveryTemplate)
{
    int swept = 0;
    for (UINT id = 1; id < 0x10000; ++id) {
        if (!ResourceModule::Current().GetDialog(id) || kSweptWithTheirClass.count(id))
            continue;
        ++swept;
        CDialog dialog(id, nullptr);
        ModalScript script;
        script.Expect(id).Do([id](CWnd& w) {
            Sweep(w, id);
            Escape(w);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << id;
    }
    EXPECT_GT(swept, 50);
}

// The dialogs with a class of their own, as the program opens them.
TEST_F(InputSweepTest, DialogsWithTheirOwnClass)
{
    struct Case {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"picture and sound of a row",
         [] {
             MoveRowDlg dialog;
             dialog.iPictureMask = dialog.iAudioMask = 7;
             ModalScript script;
             script.Expect(IDD_MOVE_ROW).Do([](CWnd& w) {
                 Sweep(w, IDD_MOVE_ROW);
                 // The arrows choose in each group.
                 w.GetDlgItem(IDC_MOVE_ROW_PICTURE1)->SetFocus();
                 InputEvents::Key(w, VK_DOWN);
                 EXPECT_EQ(w.IsDlgButtonChecked(IDC_MOVE_ROW_PICTURE2), BST_CHECKED);
                 EXPECT_EQ(w.IsDlgButtonChecked(IDC_MOVE_ROW_PICTURE1), BST_UNCHECKED);
             }).Press(IDOK);
             EXPECT_EQ(dialog.DoModal(), IDOK);
             EXPECT_EQ(dialog.iPicture, 1);
         }},
        {"output-folder panel",
         [this] {
             OutputFolderRequest request;
             request.titleId = 14525;
             request.templateId = IDD_OUTPUT_PANEL;
             SavDlg dialog(*doc, request);
             ModalScript script;
             script.Expect(ModalKind::FileDialog, IDD_OUTPUT_PANEL)
                 .Do([](CWnd& w) {
                     Sweep(w, IDD_OUTPUT_PANEL);
                     for (UINT id : {IDC_OUT_ZIP, IDC_OUT_MANIFEST}) {
                         const UINT before = w.IsDlgButtonChecked(static_cast<int>(id));
                         InputEvents::Click(*w.GetDlgItem(static_cast<int>(id)));
                         EXPECT_NE(w.IsDlgButtonChecked(static_cast<int>(id)), before) << id;
                     }
                 })
                 .Return(IDCANCEL);
             dialog.DoModal();
             EXPECT_EQ(script.Pending(), 0u);
         }},
        {"title page editor",
         [this] {
             TitlePageDlg dialog(*doc);
             doc->p_titlePageDlg = &dialog;
             ModalScript script;
             script.Expect(IDD_TITLE_PAGE).Do([](CWnd& w) {
                 Sweep(w, IDD_TITLE_PAGE);
                 CloseByToolBar(w);
             });
             dialog.DoModal();
             doc->p_titlePageDlg = nullptr;
             EXPECT_EQ(script.Pending(), 0u);
         }},
        {"question editor and test editor",
         [this] {
             ModalScript script;
             script.Expect(IDD_TEST_QUESTION).Do([](CWnd& w) {
                 Sweep(w, IDD_TEST_QUESTION);
                 CloseByToolBar(w);
             });
             script.Expect(IDD_TEST_EDITOR).Do([](CWnd& w) {
                 Sweep(w, IDD_TEST_EDITOR);
                 // Its scoring dialog, modal over it, ends alone by Esc.
                 InputEvents::Click(*w.GetDlgItem(IDC_TST_SCORING));
                 EXPECT_TRUE(w.IsWindowVisible());
                 CloseByToolBar(w);
             });
             script.Expect(IDD_TEST_SCORING).Do([](CWnd& w) {
                 Sweep(w, IDD_TEST_SCORING);
                 Escape(w);
             });
             RunEditors("2. Twisting your waist while lifting is safe if the load is light.", script);
         }},
        {"page editor, modeless",
         [this] {
             PageDlg& page = OpenFromOutline("1.1 How your back carries a load");
             Sweep(page, IDD_PAGE_EDITOR);
             CloseByToolBar(page);
             EXPECT_FALSE(page.IsWindowVisible());
         }},
        {"drill-down editor",
         [this] {
             ModalScript script;
             script.Expect(IDD_DRILL_DOWN).Do([](CWnd& w) {
                 Sweep(w, IDD_DRILL_DOWN);
                 CloseByToolBar(w);
             });
             OpenFromOutline("Team signals");
             EXPECT_EQ(script.Pending(), 0u);
             doc->p_pageDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
         }},
        {"reporting",
         [this] {
             LmsDlg dialog(nullptr);
             dialog.pDoc = doc.get();
             dialog.settings = LmsSettings::Read(*doc, ListLmsProfiles(doc->szProgDir));
             ModalScript script;
             script.Expect(IDD_REPORTING).Do([](CWnd& w) {
                 Sweep(w, IDD_REPORTING);
                 Escape(w);
             });
             EXPECT_EQ(dialog.DoModal(), IDCANCEL);
         }},
        {"style-part editor over the style-sheet dialog",
         [this] {
             CssDlg dialog;
             dialog.pDoc = doc.get();
             bool outerOpen = false;
             ModalScript script;
             script.Expect(IDD_CSS).Do([&](CWnd& w) {
                 InputEvents::Click(*w.GetDlgItem(IDC_CSS_LAYOUT_SHEET));
                 InputEvents::Click(*w.GetDlgItem(IDC_CSS_EDIT_BUTTONS + 2));
                 outerOpen = w.IsWindowVisible() != FALSE;
                 Sweep(w, IDD_CSS);
                 Escape(w);
             });
             script.Expect(IDD_CSS_PART).Do([](CWnd& w) {
                 Sweep(w, IDD_CSS_PART);
                 // Return in the style rules, then Esc: only the part editor ends.
                 CWnd* body = w.GetDlgItem(IDC_CSS_PART_BODY);
                 body->SetFocus();
                 const int before = body->GetWindowTextLength();
                 InputEvents::Key(w, VK_RETURN);
                 EXPECT_GT(body->GetWindowTextLength(), before);
                 Escape(w);
             });
             EXPECT_EQ(dialog.DoModal(), IDCANCEL);
             EXPECT_TRUE(outerOpen) << "the style-sheet dialog outlives the part editor's Return and Esc";
             EXPECT_EQ(script.Pending(), 0u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
}

// The spins the element and test editors make at run time, each reached
// as the author opens its editor from the outline, and swept.
TEST_F(InputSweepTest, SpinsTheEditorsMakeAtRunTime)
{
    const SteppedSpins stepped{IDC_SBS_COUNT_SPIN, IDC_LINK_SPIN, IDC_TSQ_COUNT_SPIN, IDC_TST_COUNT_SPIN};
    const auto sweepAndClose = [](CWnd& w) {
        SweepSpins(w);
        CloseByToolBar(w);
    };
    struct Case {
        const char* node;
        UINT templateId;
    } cases[] = {
        {"Step by Step", IDD_STEP_BY_STEP},
        {"Web Link", IDD_LINKS},
        {"Quiz", IDD_QUIZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        ModalScript script;
        script.Expect(c.templateId).Do(sweepAndClose);
        RunEditors(c.node, script);
    }
    {
        SCOPED_TRACE("question, test and scoring editors");
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION).Do(sweepAndClose);
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& w) {
            SweepSpins(w);
            InputEvents::Click(*w.GetDlgItem(IDC_TST_SCORING));
            CloseByToolBar(w);
        });
        script.Expect(IDD_TEST_SCORING).Do([](CWnd& w) {
            SweepSpins(w);
            Escape(w);
        });
        RunEditors("1. Where should the load be while you lift it?", script);
    }
}

// The sample with the settings dialogs registered too, so that the test
// editor's Reporting button opens the Reporting dialog.
class InputSweepWithSettings : public InputSweepTest {
protected:
    void RegisterLaunchers(DocLaunchers& launchers) override
    {
        InputSweepTest::RegisterLaunchers(launchers);
        RegisterSettingsLaunchers(launchers);
    }
};

// A combo box's entry chosen by the arrow keys, as a person walks it.
void ChooseByArrows(CWnd& dialog, UINT comboId, int want)
{
    auto& combo = static_cast<CComboBox&>(*dialog.GetDlgItem(static_cast<int>(comboId)));
    combo.SetFocus();
    for (int k = 0; k < 20 && combo.GetCurSel() != want; ++k)
        ASSERT_TRUE(InputEvents::Key(dialog, combo.GetCurSel() < want ? VK_DOWN : VK_UP));
    ASSERT_EQ(combo.GetCurSel(), want);
}

void ClickOn(CWnd& dialog, UINT id)
{
    CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
    ASSERT_NE(control, nullptr) << id;
    ASSERT_TRUE(InputEvents::Click(*control)) << id;
}

// Tick a box by a click unless it is ticked already.
void Tick(CWnd& dialog, UINT id)
{
    if (dialog.IsDlgButtonChecked(static_cast<int>(id)) != BST_CHECKED)
        ClickOn(dialog, id);
    EXPECT_EQ(dialog.IsDlgButtonChecked(static_cast<int>(id)), BST_CHECKED) << id;
}

// The spins hidden or disabled in the sample as opened: the author first
// clicks and types what shows them (a question added to the quiz, a kind of
// media with rows, reporting to the course's own test server that keeps the
// answers), then each is swept like any other.
TEST_F(InputSweepWithSettings, SpinsTheAuthorsChoicesShow)
{
    const SteppedSpins stepped{IDC_QZ_ANS_SPIN + 1, IDC_QZ_ANS_SPIN + 2, IDC_MEDIA_ROWS_SPIN, IDC_TST_SHOWN_SPIN,
                               IDC_PARM_SPIN};
    {
        SCOPED_TRACE("the answer count of a question added to the quiz");
        ModalScript script;
        script.Expect(IDD_QUIZ).Do([](CWnd& w) {
            [&w] {
                auto* questions = static_cast<CSpinButtonCtrl*>(w.GetDlgItem(IDC_QZ_COUNT_SPIN));
                CWnd* added = w.GetDlgItem(IDC_QZ_ANS_SPIN + 2);
                ASSERT_NE(questions, nullptr);
                ASSERT_NE(added, nullptr);
                ASSERT_EQ(questions->GetPos(), 1) << "the sample's quiz has one question";
                ASSERT_FALSE(added->IsWindowVisible());
                ASSERT_TRUE(InputEvents::ClickAt(*questions, ArrowPoint(*questions, true)));
                ASSERT_TRUE(Reachable(*added)) << "a question shows its answer count";
                SweepSpins(w);
            }();
            CloseByToolBar(w);
        });
        RunEditors("Quiz", script);
    }
    {
        SCOPED_TRACE("the media dialog's rows");
        PageDlg& page = OpenFromOutline("2.1 Before you lift");
        ModalScript script;
        script.Expect(IDD_MEDIA).Do([](CWnd& w) {
            [&w] {
                ChooseByArrows(w, IDC_MEDIA_KIND, FIG_APPLET);
                ASSERT_TRUE(Reachable(*w.GetDlgItem(IDC_MEDIA_ROWS_SPIN))) << "an applet has parameter rows";
                SweepSpins(w);
            }();
            Escape(w);
        });
        // The media button of the page's first row.
        ClickOn(page, 24450);
        EXPECT_EQ(script.Pending(), 0u);
        page.SendMessage(WM_COMMAND, IDCANCEL, 0);
    }
    {
        SCOPED_TRACE("the test editor's shown questions and the scoring dialog's pairs");
        ModalScript script;
        script.Expect(IDD_TEST_QUESTION).Do([](CWnd& w) { CloseByToolBar(w); });
        script.Expect(IDD_TEST_EDITOR).Do([](CWnd& w) {
            ClickOn(w, IDC_TST_REPORTING);
            EXPECT_TRUE(Reachable(*w.GetDlgItem(IDC_TST_SHOWN_SPIN)))
                << "a test server that keeps answers shows a part";
            SweepSpins(w);
            ClickOn(w, IDC_TST_SCORING);
            CloseByToolBar(w);
        });
        script.Expect(IDD_REPORTING).Do([](CWnd& w) {
            ChooseByArrows(w, IDC_REP_CHOICE, kChoiceServer);
            Tick(w, IDC_REP_MODE2);
            Tick(w, IDC_REP_STORE_ANSWERS);
            ClickOn(w, IDOK);
        });
        script.Expect(IDD_TEST_SCORING).Do([](CWnd& w) {
            EXPECT_TRUE(Reachable(*w.GetDlgItem(IDC_PARM_SPIN))) << "a test on the test server takes pairs";
            SweepSpins(w);
            Escape(w);
        });
        RunEditors("1. Where should the load be while you lift it?", script);
    }
}

// The check boxes the settings dialogs make at run time, beside those of
// their templates (the chapter boxes have their own test): each answers a
// click and Space, and Tab reaches it from the control before it.
TEST_F(InputSweepWithSettings, CheckBoxesTheSettingsDialogsMakeAtRunTime)
{
    // The user list is edited only for a course graded on the test
    // server, in the test folder of its last output.
    ASSERT_TRUE(CreateDirectory(folder(u"out")));
    ASSERT_TRUE(CreateDirectory(folder(u"out/test")));
    auto* last = new cLastGen;
    last->szFolder = folder(u"out/");
    doc->lstElem.AddHead(last);
    doc->p_lastGen = last;
    CourseTestInfo(*doc).iServer = 1;
    struct Case {
        const char* what;
        UINT command;
        UINT templateId;
        std::function<void(CWnd&)> prepare;
        UINT box;
    } cases[] = {
        {"the site texts' side-bar box", 15790, IDD_COURSE_TEXTS, nullptr, IDC_TXT_SIDE_OFF},
        {"an added user-list column's option", 15789, IDD_USER_LIST,
         [](CWnd& w) { ClickOn(w, IDC_USR_ADD_COLUMN); }, IDC_USR_OPTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModalScript script;
        script.Expect(c.templateId).Do([&c](CWnd& w) {
            if (c.prepare)
                c.prepare(w);
            const int id = static_cast<int>(c.box);
            CWnd* box = w.GetDlgItem(id);
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(Reachable(*box));
            const UINT before = w.IsDlgButtonChecked(id);
            ASSERT_TRUE(InputEvents::Click(*box));
            EXPECT_NE(w.IsDlgButtonChecked(id), before) << "a click ticks it";
            EXPECT_EQ(CWnd::GetFocus(), box) << "a click gives it the focus";
            ASSERT_TRUE(InputEvents::Key(w, VK_SPACE));
            EXPECT_EQ(w.IsDlgButtonChecked(id), before) << "Space ticks it back";
            ASSERT_TRUE(InputEvents::Key(w, VK_TAB, true));
            EXPECT_NE(CWnd::GetFocus(), box);
            ASSERT_TRUE(InputEvents::Key(w, VK_TAB));
            EXPECT_EQ(CWnd::GetFocus(), box) << "Tab from the control before it reaches it";
            Escape(w);
        });
        EXPECT_TRUE(RunDocCommand(*doc, c.command));
        EXPECT_EQ(script.Pending(), 0u);
    }
}

} // namespace
