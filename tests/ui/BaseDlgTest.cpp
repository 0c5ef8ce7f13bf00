// The element-editor base: the tool bar's idle states before and after a
// rich-text control had the focus, the formatting commands on the control's
// selection, the font and colour dialogs, the form tabs, scrolling by wheel
// and its clamp, preview availability, the hooks and the tool-bar tinting.

#include "UiTestSupport.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cLastGen.h"
#include "platform/core/FileSystem.h"
#include "platform/window/Clipboard.h"
#include "platform/window/ModalDispatcher.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/pictures.h"
#include "resources/dialogs/ui.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "ui/BaseDlg.h"
#include "ui/Cedit2Doc.h"
#include "ui/DialogBrush.h"
#include "ui/MsgBoxDlg.h"
#include "ui/PasteSpecialDlg.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Runs a small editor built on BaseDlg through scripted modal sessions and checks what its
// commands do to two rich-text controls, the tool bar and the scrolled form. A script is filled
// before DoModal starts, and its steps then act inside the modal loop; dialogs opened from within
// a step are queued on the same script after the editor. Commands are sent to the dialog itself,
// so they arrive even when their button is disabled. Button states are brought up to date by
// ModalDispatcher::RunIdle, which therefore comes before a check of them. The controls start in
// the source form, iForm 1; FocusRich switches one to the rich form, iForm 0.
constexpr int kEditId = 100;
constexpr int kSecondEditId = 101;
constexpr int kLabelId = 102;

// An editor with two rich-text controls and a label low in the form; it
// counts its hooks.
class TestEditor : public BaseDlg {
public:
    TestEditor() : BaseDlg(0, nullptr)
    {
        // The label at 360 lies below the template's height of 260, so the form is taller than its
        // window and the scrolling tests have a range to move in.
        DialogTemplate t = TemplateOfSize(440, 260);
        t.caption = u"Editor";
        t.style |= WS_VSCROLL;
        t.items = {
            TemplateItem(u"RICHEDIT", u"", kEditId, ES_MULTILINE | WS_BORDER | WS_TABSTOP, 10, 10, 240, 60),
            TemplateItem(u"RICHEDIT", u"", kSecondEditId, ES_MULTILINE | WS_BORDER | WS_TABSTOP, 10, 80, 240, 40),
            TemplateItem(u"STATIC", u"Last row", kLabelId, SS_LEFT, 10, 360, 100, 10),
        };
        InitModalIndirect(t);
    }
    BOOL OnInitDialog() override
    {
        // The base's part runs first. A Cedit2 member has no window until SubclassDlgItem attaches
        // it to the template's control, so the calls on it come after that, and the scroll range
        // is set last from the extent the layout leaves.
        BaseDlg::OnInitDialog();
        edit.SubclassDlgItem(kEditId, this);
        second.SubclassDlgItem(kSecondEditId, this);
        edit.SaveHomeRect();
        second.SaveHomeRect();
        LayoutControls();
        SetScrollRange(SB_VERT, 0, GetScrollExtent());
        return TRUE;
    }
    // The overrides only count. They also keep out the message boxes the base's own hooks show,
    // which no script step here would answer.
    void PreOK() override { ++preOKs; }
    void OnDelete() override { ++deletes; }
    void OnPageHead() override { ++pageHeads; }
    void OnPagePreview() override { ++previews; }
    void OnSpellCheck() override { ++spellChecks; }

    Cedit2 edit;
    Cedit2 second;
    int preOKs = 0, deletes = 0, pageHeads = 0, previews = 0, spellChecks = 0;
};

// Puts RTF into a control as the rich form and gives it the focus.
void FocusRich(Cedit2& control, const std::string& rtf)
{
    // The form is set before the focus, so that it is already rich when the control becomes the
    // dialog's p_edit and the dialog derives iFormatOn from it.
    control.iForm = 0;
    control.StreamInBytes(SF_RTF, rtf);
    control.SetFocus();
}

// Sends the command as a menu or tool bar does: notification code 0 and no control handle.
// SendMessage returns only when the command is done, including any modal dialog it opened, so the
// result can be checked on the next line.
void Press(CWnd& w, UINT id) { w.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0); }

class BaseDlgTest : public ResourceModuleTest {
protected:
    // Runs the editor; `act` acts on it while it is open; then Cancel.
    INT_PTR Run(TestEditor& dlg, const std::function<void(CWnd&)>& act)
    {
        // The script has to outlive DoModal, which plays its steps. Cancel follows the act, so an
        // act that already closes the editor cannot use this function; HooksAndEndings builds its
        // own script for that.
        ModalScript script;
        script.Expect(0).Do(act).Press(IDCANCEL);
        return dlg.DoModal();
    }
    static bool Enabled(TestEditor& dlg, UINT id) { return dlg.p_toolBar->IsButtonEnabled(id) != FALSE; }
    static bool Checked(TestEditor& dlg, UINT id) { return dlg.p_toolBar->IsButtonChecked(id) != FALSE; }
};

// The commands that need a control which has had the focus. Delete, spelling and preview are left
// out because their state depends on other things.
const UINT kControlCommands[] = {ID_RICH_CUT, ID_RICH_COPY, ID_RICH_PASTE, ID_RICH_FONT, ID_RICH_COLOR,
                                 ID_RICH_BULLETS, ID_RICH_NUMBERS, ID_RICH_LETTERS, ID_RICH_LARGER,
                                 ID_RICH_SMALLER, ID_RICH_BOLD, ID_RICH_ITALIC, ID_RICH_UNDERLINE,
                                 ID_RICH_ALIGN_LEFT, ID_RICH_ALIGN_CENTER, ID_RICH_ALIGN_RIGHT};

TEST_F(BaseDlgTest, EverythingIsDisabledBeforeAControlHadTheFocus)
{
    TestEditor dlg;
    Run(dlg, [&](CWnd& w) {
        ModalDispatcher::RunIdle(&w);
        // No control has had the focus yet, so the commands have nothing to act on.
        EXPECT_EQ(dlg.p_edit, nullptr);
        for (UINT id : kControlCommands)
            EXPECT_FALSE(Enabled(dlg, id)) << id;
        dlg.edit.StreamInBytes(SF_RTF, "{\\rtf1 plain}");
        // Sent past the disabled buttons: the handlers themselves must cope with a null p_edit and
        // leave the text alone.
        for (UINT id : {ID_RICH_BOLD, ID_RICH_LARGER, ID_RICH_BULLETS, ID_RICH_ALIGN_CENTER})
            Press(w, id);
        dlg.edit.SetSel(0, -1);
        CHARFORMAT cf;
        dlg.edit.GetSelectionCharFormat(cf);
        EXPECT_FALSE(cf.dwEffects & CFE_BOLD);
        PARAFORMAT pf;
        dlg.edit.GetParaFormat(pf);
        EXPECT_EQ(pf.wNumbering, 0);

        // The tool bar's other buttons do not depend on a control.
        EXPECT_TRUE(Enabled(dlg, ID_EDITOR_SPELL));
        EXPECT_TRUE(Enabled(dlg, ID_EDITOR_DELETE));
        // Preview is off for another reason: this editor has no document that names an output
        // folder.
        EXPECT_FALSE(Enabled(dlg, ID_EDITOR_PREVIEW));
    });
}

TEST_F(BaseDlgTest, FocusedRichControlEnablesFormattingAndSourceDisablesIt)
{
    TestEditor dlg;
    Run(dlg, [&](CWnd& w) {
        FocusRich(dlg.edit, "{\\rtf1 rich}");
        ModalDispatcher::RunIdle(&w);
        EXPECT_EQ(dlg.p_edit, &dlg.edit);
        // Follows the form of the focused control: 1 for the rich form, 0 for the source form. The
        // formatting buttons depend on it, while cutting works in both.
        EXPECT_EQ(dlg.iFormatOn, 1);
        for (UINT id : kControlCommands) {
            if (id == ID_RICH_PASTE)
                continue;   // the clipboard decides
            EXPECT_TRUE(Enabled(dlg, id)) << id;
        }

        dlg.second.SetFocus();   // source form
        ModalDispatcher::RunIdle(&w);
        EXPECT_EQ(dlg.p_edit, &dlg.second);
        EXPECT_EQ(dlg.iFormatOn, 0);
        EXPECT_TRUE(Enabled(dlg, ID_RICH_CUT));
        for (UINT id : {ID_RICH_BOLD, ID_RICH_FONT, ID_RICH_BULLETS, ID_RICH_ALIGN_LEFT})
            EXPECT_FALSE(Enabled(dlg, id)) << id;
    });
}

TEST_F(BaseDlgTest, BoldOnAPartlyBoldSelectionFollowsItsFirstCharacter)
{
    // A mixed selection is switched as a whole to the opposite of its first character: a plain
    // start makes everything bold, a bold start makes everything plain.
    struct Case {
        const char* rtf;
        bool boldAfter;
    } cases[] = {
        {"{\\rtf1 plain {\\b bold}}", true},
        {"{\\rtf1 {\\b bold} plain}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        TestEditor dlg;
        Run(dlg, [&](CWnd& w) {
            FocusRich(dlg.edit, c.rtf);
            dlg.edit.SetSel(0, -1);
            Press(w, ID_RICH_BOLD);
            // The first and the last character stand for the two runs that differed before. 0L
            // makes both elements long, as the braced list needs one type.
            for (long at : {0L, dlg.edit.GetTextLength() - 1}) {
                dlg.edit.SetSel(at, at + 1);
                CHARFORMAT cf;
                dlg.edit.GetSelectionCharFormat(cf);
                EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, c.boldAfter) << at;
            }
            dlg.edit.SetSel(0, -1);
            // The selection was narrowed to single characters above; the button's state is to be
            // read for the whole text again.
            ModalDispatcher::RunIdle(&w);
            EXPECT_EQ(Checked(dlg, ID_RICH_BOLD), c.boldAfter);
        });
    }
}

TEST_F(BaseDlgTest, BoldKeepsMixedSizes)
{
    TestEditor dlg;
    Run(dlg, [&](CWnd& w) {
        FocusRich(dlg.edit, "{\\rtf1 {\\fs20 small}{\\fs40 large}}");
        dlg.edit.SetSel(0, -1);
        Press(w, ID_RICH_BOLD);
        // "small" takes positions 0 to 4, so 6 to 7 is the "a" of "large". Its \fs40 is 40
        // half-points, which is 20 points or 400 twips; bold must not have spread the first run's
        // 200 over it.
        dlg.edit.SetSel(6, 7);
        CHARFORMAT cf;
        dlg.edit.GetSelectionCharFormat(cf);
        EXPECT_EQ(cf.yHeight, 400);
        EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
    });
}

TEST_F(BaseDlgTest, ItalicAndUnderlineToggle)
{
    TestEditor dlg;
    Run(dlg, [&](CWnd& w) {
        FocusRich(dlg.edit, "{\\rtf1 text}");
        dlg.edit.SetSel(0, -1);
        // The selection stays as it is between presses, so the second press of the same command
        // finds the effect set by the first and has to take it away again.
        for (auto [id, effect] : {std::pair<UINT, DWORD>{ID_RICH_ITALIC, CFE_ITALIC}, {ID_RICH_UNDERLINE, CFE_UNDERLINE}})
            for (bool expected : {true, false}) {
                Press(w, id);
                CHARFORMAT cf;
                dlg.edit.GetSelectionCharFormat(cf);
                EXPECT_EQ((cf.dwEffects & effect) != 0, expected) << id;
                ModalDispatcher::RunIdle(&w);
                EXPECT_EQ(Checked(dlg, id), expected) << id;
            }
    });
}

TEST_F(BaseDlgTest, LargerAndSmallerTruncateToWholeTwips)
{
    // Heights are in twips, ten to each \fs unit: \fs20 is 200, \fs23 is 230 and \fs24 is 240. The
    // results fit a factor of 1.15 in double arithmetic: 200 times it falls just short of 230 and
    // is cut to 229, while 240 gives 276 and 230 divided by it gives 200.
    struct Case {
        const char* rtf;
        UINT command;
        LONG height;
    } cases[] = {
        {"{\\rtf1 \\fs20 ten}", ID_RICH_LARGER, 229},
        {"{\\rtf1 \\fs23 eleven and a half}", ID_RICH_SMALLER, 200},
        {"{\\rtf1 \\fs24 twelve}", ID_RICH_LARGER, 276},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rtf);
        TestEditor dlg;
        Run(dlg, [&](CWnd& w) {
            FocusRich(dlg.edit, c.rtf);
            dlg.edit.SetSel(0, -1);
            Press(w, c.command);
            CHARFORMAT cf;
            dlg.edit.GetSelectionCharFormat(cf);
            EXPECT_EQ(cf.yHeight, c.height);
        });
    }
}

TEST_F(BaseDlgTest, NumberingTogglesAndNeedsTheRichLevel)
{
    struct Case {
        UINT command;
        WORD numbering;
        WORD style;
    } cases[] = {
        {ID_RICH_BULLETS, PFN_BULLET, PFNS_PERIOD},
        {ID_RICH_NUMBERS, PFN_ARABIC, PFNS_NEWNUMBER},
        {ID_RICH_LETTERS, PFN_UCLETTER, PFNS_PERIOD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TestEditor dlg;
        Run(dlg, [&](CWnd& w) {
            FocusRich(dlg.edit, "{\\rtf1 one\\par two}");
            dlg.edit.SetSel(0, -1);
            Press(w, c.command);
            // PARAFORMAT2, because the start number is not part of the older PARAFORMAT.
            PARAFORMAT2 pf;
            dlg.edit.GetParaFormat(pf);
            EXPECT_EQ(pf.wNumbering, c.numbering);
            // The offset is in twips, so the text hangs 10 points behind its bullet or number.
            EXPECT_EQ(pf.dxOffset, 200);
            EXPECT_EQ(pf.wNumberingStart, 1);
            ModalDispatcher::RunIdle(&w);
            // The three kinds exclude each other: only the button of the kind in force may be
            // checked.
            for (const Case& other : cases)
                EXPECT_EQ(Checked(dlg, other.command), other.command == c.command) << other.command;
            // The same command again takes the numbering away.
            Press(w, c.command);
            dlg.edit.GetParaFormat(pf);
            EXPECT_EQ(pf.wNumbering, 0);
        });
    }

    TestEditor low;
    // At rich level 1 bullets remain, while numbers and letters are disabled even though the
    // control is focused in its rich form.
    low.iRichLevel = 1;
    Run(low, [&](CWnd& w) {
        FocusRich(low.edit, "{\\rtf1 one}");
        ModalDispatcher::RunIdle(&w);
        EXPECT_TRUE(Enabled(low, ID_RICH_BULLETS));
        EXPECT_FALSE(Enabled(low, ID_RICH_NUMBERS));
        EXPECT_FALSE(Enabled(low, ID_RICH_LETTERS));
        low.edit.SetSel(0, -1);
        Press(w, ID_RICH_BULLETS);
        PARAFORMAT pf;
        low.edit.GetParaFormat(pf);
        EXPECT_EQ(pf.wNumbering, PFN_BULLET);
    });
}

TEST_F(BaseDlgTest, AlignmentIsSetAndShown)
{
    TestEditor dlg;
    Run(dlg, [&](CWnd& w) {
        FocusRich(dlg.edit, "{\\rtf1 one}");
        // Left comes last because a new paragraph is already left-aligned; coming from right, the
        // command has to change something to pass.
        const std::pair<UINT, WORD> commands[] = {
            {ID_RICH_ALIGN_CENTER, PFA_CENTER}, {ID_RICH_ALIGN_RIGHT, PFA_RIGHT}, {ID_RICH_ALIGN_LEFT, PFA_LEFT}};
        for (auto [id, alignment] : commands) {
            Press(w, id);
            PARAFORMAT pf;
            dlg.edit.GetParaFormat(pf);
            EXPECT_EQ(pf.wAlignment, alignment) << id;
            ModalDispatcher::RunIdle(&w);
            for (auto [other, unused] : commands)
                EXPECT_EQ(Checked(dlg, other), other == id) << id << " " << other;
        }
    });
}

TEST_F(BaseDlgTest, FontAndColourDialogsSetTheSelection)
{
    TestEditor dlg;
    ModalScript script;
    // This step runs only inside DoModal, after the font and colour dialogs below have been
    // queued. They are used up in that order by the one font command and the two colour commands.
    script.Expect(0).Do([&](CWnd& w) {
        FocusRich(dlg.edit, "{\\rtf1 \\fs20 text}");
        dlg.edit.SetSel(0, -1);
        Press(w, ID_RICH_FONT);
        CHARFORMAT2 cf;
        dlg.edit.GetSelectionCharFormat(cf);
        EXPECT_EQ(CString(cf.szFaceName), CString(u"DejaVu Serif"));
        // 15 points at 20 twips each, from the pixel height in the LOGFONT: 20 * 72 / 96 = 15.
        EXPECT_EQ(cf.yHeight, 300);
        EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
        EXPECT_TRUE(cf.dwEffects & CFE_ITALIC);
        EXPECT_FALSE(cf.dwEffects & CFE_UNDERLINE);

        Press(w, ID_RICH_COLOR);
        dlg.edit.GetSelectionCharFormat(cf);
        // With the automatic colour still set, a rich-text control ignores crTextColor, so the
        // chosen colour would not show.
        EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR);
        EXPECT_EQ(Hex(cf.crTextColor), Hex(RGB(0x20, 0x40, 0xC0)));
        EXPECT_EQ(CWnd::GetFocus(), &dlg.edit);

        // The script picks red and then cancels, so the blue chosen before has to remain.
        Press(w, ID_RICH_COLOR);   // cancelled: nothing changes
        dlg.edit.GetSelectionCharFormat(cf);
        EXPECT_EQ(Hex(cf.crTextColor), Hex(RGB(0x20, 0x40, 0xC0)));
    }).Press(IDCANCEL);
    LOGFONT font;
    std::u16string face = u"DejaVu Serif";
    std::copy(face.begin(), face.end(), font.lfFaceName);
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    font.lfHeight = -20;   // 15 points at 96 pixels per inch
    script.Expect(ModalKind::FontDialog).Font(font).Return(IDOK);
    script.Expect(ModalKind::ColorDialog).Color(RGB(0x20, 0x40, 0xC0)).Return(IDOK);
    script.Expect(ModalKind::ColorDialog).Color(RGB(0xFF, 0, 0)).Return(IDCANCEL);
    dlg.DoModal();
    // Nothing pending means that each of the queued dialogs really opened.
    EXPECT_EQ(script.Pending(), 0u);
}

TEST_F(BaseDlgTest, FormTabsSwitchTheFocusedControl)
{
    // The tabs are 0 rich text, 1 source, 2 restore and 3 close. Restore and close are actions,
    // not states: afterwards the tab of the form in force is selected again, so a cancelled
    // restore returns to 0 from the rich form and to 1 from the source form.
    struct Case {
        const char* name;
        int first;               // a tab chosen before, -1 none
        int tab;
        int answer;              // to the restore question; 0: none asked
        const char16_t* text;    // the control's text afterwards; null: the converted text
        int tabAfter, form, formatOn;
        bool keepsFocus;
    } cases[] = {
        {"rich text", -1, 0, 0, nullptr, 0, 0, 1, true},
        {"source after rich text", 0, 1, 0, nullptr, 1, 1, 0, true},
        {"restore cancelled", -1, 2, IDCANCEL, u"<i>two</i>", 1, 1, 0, true},
        {"restore cancelled in rich text", 0, 2, IDCANCEL, nullptr, 0, 0, 1, true},
        {"restore", -1, 2, IDOK, u"<b>one</b>", 1, 1, 0, true},
        {"close tab", -1, 3, 0, u"<i>two</i>", 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEditor dlg;
        MessageBoxRecorder boxes;
        // An answer is queued only where the question is due; the count after the run shows that
        // the other tabs asked nothing.
        if (c.answer)
            boxes.Answer(c.answer);
        Run(dlg, [&](CWnd&) {
            // SetHTML gives the text that a restore goes back to, and ReplaceSel the unsaved edit
            // that it discards. So "one" afterwards means restored and "two" means kept.
            dlg.second.SetHTML(u"<b>one</b>");
            dlg.second.SetFocus();
            dlg.second.SetSel(0, -1);
            dlg.second.ReplaceSel(u"<i>two</i>");
            if (c.first >= 0)
                dlg.tabForm.ClickTab(c.first);
            dlg.tabForm.ClickTab(c.tab);
            EXPECT_EQ(dlg.tabForm.GetCurSel(), c.tabAfter);
            EXPECT_EQ(dlg.second.iForm, c.form);
            EXPECT_EQ(dlg.iFormatOn, c.formatOn);
            // Back at zero once the tab's work is done, whichever way the question was answered.
            EXPECT_EQ(dlg.second.iCommitting, 0);
            EXPECT_EQ(CWnd::GetFocus() == &dlg.second, c.keepsFocus);
            const CString text = dlg.second.GetTextRange(0, dlg.second.GetTextLength());
            if (c.text) {
                EXPECT_EQ(text, CString(c.text));
            }
            // The dialog's szFormText goes with the form shown: szWork in the rich form, szHtml in
            // the source form.
            if (c.form == 0) {
                EXPECT_EQ(dlg.szFormText, dlg.second.szWork);
            } else {
                EXPECT_EQ(text, dlg.second.szHtml);
                CHARFORMAT cf;
                dlg.second.SetSel(0, -1);
                dlg.second.GetSelectionCharFormat(cf);
                // In the source form the tags are plain characters, so even text between <b> and
                // </b> carries no bold.
                EXPECT_FALSE(cf.dwEffects & (CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE));
            }
            // After a confirmed restore szFormText is not compared; in the other cases it has to
            // match the form shown.
            if (c.tab != 2 || c.answer == IDCANCEL) {
                EXPECT_EQ(dlg.szFormText, c.form == 0 ? dlg.second.szWork : dlg.second.szHtml);
            }
        });
        EXPECT_EQ(boxes.Count(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(boxes[0].text, LoadResString(IDS_FORM_RESTORE_ASK));
        }
    }
}

// The restore question is the program's own message box, a window that
// takes the focus from the control while the author answers: the control
// is restored (OK) or shown as source (Cancel) all the same, and keeps the
// focus afterwards.
TEST_F(BaseDlgTest, RestoreSurvivesTheQuestionTakingTheFocus)
{
    const struct {
        int answer;
        const char16_t* text;
    } cases[] = {
        {IDOK, u"<b>one</b>"},
        {IDCANCEL, u"<i>two</i>"},
    };
    // The handler is shared by the whole process. It is exchanged for the real dialog here, since
    // a recorder opens no window and takes no focus, and put back after the loop.
    const MessageBoxHandler previous = SetMessageBoxHandler(ShowMessageBoxDialog);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        TestEditor dlg;
        ModalScript script;
        script.Expect(0).Do([&](CWnd&) {
            dlg.second.SetHTML(u"<b>one</b>");
            dlg.second.SetFocus();
            dlg.second.SetSel(0, -1);
            dlg.second.ReplaceSel(u"<i>two</i>");
            // Returns only when the question has been answered, so the lines below see the
            // finished restore or cancel.
            dlg.tabForm.ClickTab(2);
            EXPECT_EQ(dlg.second.GetTextRange(0, dlg.second.GetTextLength()), CString(c.text));
            EXPECT_EQ(dlg.second.iForm, 1);
            EXPECT_EQ(dlg.tabForm.GetCurSel(), 1);
            EXPECT_EQ(CWnd::GetFocus(), &dlg.second);
            EXPECT_EQ(dlg.p_edit, &dlg.second);
        }).Press(IDCANCEL);
        // Queued second because the box opens while the editor's step is still running, inside
        // ClickTab.
        script.Expect(IDD_MSGBOX)
            .Do([&](CWnd& box) {
                // The window system gives the focus to the box it shows on
                // top; the script shows the box without a window system.
                box.GetDlgItem(IDOK)->SetFocus();
                // Losing the focus has cleared p_edit, so the code that goes on after the answer
                // cannot find its control through that member.
                EXPECT_EQ(dlg.p_edit, nullptr);
            })
            .Press(static_cast<UINT>(c.answer));
        dlg.DoModal();
        EXPECT_EQ(script.Pending(), 0u);
    }
    SetMessageBoxHandler(previous);
}

TEST_F(BaseDlgTest, FormTabsDoNothingWithoutAControl)
{
    // Neither control gets the focus. Tab 0 must then leave the form at source, and tab 2 must
    // return before it asks its question, which the empty recorder shows.
    TestEditor dlg;
    MessageBoxRecorder boxes;
    Run(dlg, [&](CWnd&) {
        dlg.tabForm.ClickTab(0);
        dlg.tabForm.ClickTab(2);
        EXPECT_EQ(dlg.iFormatOn, 0);
        EXPECT_EQ(dlg.p_edit, nullptr);
        EXPECT_EQ(dlg.edit.iForm, 1);
    });
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(BaseDlgTest, WheelScrollsThirtyPixelsANotchAndStopsAtTheEnds)
{
    TestEditor dlg;
    Run(dlg, [&](CWnd& w) {
        CWnd* label = w.GetDlgItem(kLabelId);
        // The places before scrolling. The label moves with the form, while the tool bar must keep
        // its rectangle at every position.
        const int top = RectInParent(*label).top;
        const CRect bar = RectInParent(*dlg.p_toolBar);
        int low = 0, high = 0;
        w.GetScrollRange(SB_VERT, &low, &high);
        // More than two notches of range, so that a single notch cannot run into the lower end.
        ASSERT_GT(high, 60);

        dlg.OnMouseWheel(0, -120, CPoint());
        EXPECT_EQ(dlg.iScrollY, 30);
        EXPECT_EQ(dlg.iPosY, 30);
        // iTopY is the form's upper edge: it begins at 20 and falls by the distance scrolled, here
        // to -10.
        EXPECT_EQ(dlg.iTopY, 20 - 30);
        EXPECT_EQ(RectInParent(*label).top, top - 30);
        EXPECT_EQ(RectInParent(*dlg.p_toolBar), bar);

        // Two notches up would move 60 pixels from position 30; the move stops at 0.
        dlg.OnMouseWheel(0, 240, CPoint());
        EXPECT_EQ(dlg.iScrollY, 0);
        EXPECT_EQ(RectInParent(*label).top, top);

        // A hundred notches ask for 3000 pixels and stop at the end of the range, where the scroll
        // bar has to show the same position as the form.
        dlg.OnMouseWheel(0, -120 * 100, CPoint());
        EXPECT_EQ(dlg.iScrollY, high);
        EXPECT_EQ(RectInParent(*label).top, top - high);
        EXPECT_EQ(w.GetScrollPos(SB_VERT), high);
        EXPECT_EQ(RectInParent(*dlg.p_toolBar), bar);
    });
}

// The long editors' wheel: a notch moves the form 60 pixels, once, within
// the range.
TEST_F(BaseDlgTest, LongEditorsWheelScrollsSixtyPixelsANotchOnce)
{
    TestEditor dlg;
    Run(dlg, [&](CWnd& w) {
        CWnd* label = w.GetDlgItem(kLabelId);
        const int top = RectInParent(*label).top;
        const CRect bar = RectInParent(*dlg.p_toolBar);
        int low = 0, high = 0;
        w.GetScrollRange(SB_VERT, &low, &high);
        ASSERT_GT(high, 120);
        // Each step goes on from where the one before ended. The third, +360, asks for 180 pixels
        // up from 120 and stops at 0. The last delta, -12000, still fits a short.
        const struct {
            const char* name;
            short delta;
            int scrolled;
        } steps[] = {
            {"a notch down", -120, 60},
            {"another notch down", -120, 120},
            {"two notches up past the top", 240 + 120, 0},
            {"far down", -120 * 100, high},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            // TRUE also when the move is cut short at an end of the range.
            EXPECT_EQ(dlg.WheelScroll(step.delta), TRUE);
            EXPECT_EQ(dlg.iScrollY, step.scrolled);
            EXPECT_EQ(RectInParent(*label).top, top - step.scrolled);
            EXPECT_EQ(w.GetScrollPos(SB_VERT), step.scrolled);
            EXPECT_EQ(RectInParent(*dlg.p_toolBar), bar);
        }
    });
}

TEST_F(BaseDlgTest, ScrollBarStepsFromThePositionAndKeepTheToolBar)
{
    TestEditor dlg;
    Run(dlg, [&](CWnd&) {
        int low = 0, high = 0;
        dlg.GetScrollRange(SB_VERT, &low, &high);
        // The thumb position 90 used below has to lie inside the range.
        ASSERT_GT(high, 100);
        const CRect bar = RectInParent(*dlg.p_toolBar);
        // A line is 12 pixels and a page 60, each counted from the current position: 0, 12, 72,
        // then back to 60. SB_ENDSCROLL changes nothing, and only SB_THUMBTRACK takes pos as the
        // new position. At either end a further page stays put.
        const struct {
            UINT code;
            UINT pos;
            int expected;
        } steps[] = {
            {SB_LINEDOWN, 0, 12}, {SB_PAGEDOWN, 0, 72}, {SB_LINEUP, 0, 60}, {SB_ENDSCROLL, 0, 60},
            {SB_THUMBTRACK, 90, 90}, {SB_BOTTOM, 0, high}, {SB_PAGEDOWN, 0, high}, {SB_TOP, 0, 0}, {SB_PAGEUP, 0, 0},
        };
        for (const auto& step : steps) {
            dlg.OnVScroll(step.code, step.pos, nullptr);
            EXPECT_EQ(dlg.iPosY, step.expected) << step.code;
            EXPECT_EQ(dlg.iTopY, 20 - step.expected) << step.code;
            EXPECT_EQ(RectInParent(*dlg.p_toolBar), bar) << step.code;
        }
    });
}

TEST_F(BaseDlgTest, LayoutPutsTheControlsUnderTheToolBar)
{
    TestEditor dlg;
    Run(dlg, [&](CWnd&) {
        const CRect bar = RectInParent(*dlg.p_toolBar);
        EXPECT_EQ(bar.top, 0);
        // The controls' top may touch the bar's bottom edge but not go under it, or the bar would
        // cover the first row.
        EXPECT_GE(RectInParent(dlg.edit).top, bar.bottom);
        EXPECT_EQ(dlg.GetScrollExtent() > 0, true);
    });
}

TEST_F(BaseDlgTest, PreviewNeedsTheOutputFolderWithItsPictureFolders)
{
    const TestFolder folder;
    struct Case {
        const char* name;
        bool lastGen;
        // The picture folders to create; a null entry creates none. With "graphics" alone the
        // preview has to stay off.
        const char16_t* subfolders[2];
        bool backslashes;
        int noPreview;
        bool enabled;
    } cases[] = {
        {"no output folder yet", false, {nullptr, nullptr}, false, 0, false},
        {"folder without images", true, {u"graphics", nullptr}, false, 0, false},
        {"folder with both", true, {u"graphics", u"images"}, false, 0, true},
        {"written with backslashes", true, {u"graphics", u"images"}, true, 0, true},
        {"preview switched off", true, {u"graphics", u"images"}, false, 1, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own for each case, out0/, out1/ and so on, so that subfolders made for
        // one case cannot enable the preview in the next.
        const CString out = folder(CString(u"out") + CString(std::to_string(n++).c_str()) + u"/");
        CreateDirectory(out);
        for (const char16_t* sub : c.subfolders)
            if (sub)
                CreateDirectory(out + sub);
        CTovrin1Doc doc;
        cLastGen lastGen;
        CString written = out;
        // Only the spelling of the path changes, not the folder: the check has to find it through
        // backslashes too.
        if (c.backslashes)
            written.Replace(u'/', u'\\');
        lastGen.SetFolder(written);
        // In the first case the output folder exists on disk but the document does not know of it,
        // which is enough to keep the preview off.
        if (c.lastGen)
            doc.p_lastGen = &lastGen;
        TestEditor dlg;
        dlg.p_doc = &doc;
        dlg.iNoPreview = c.noPreview;
        Run(dlg, [&](CWnd& w) {
            ModalDispatcher::RunIdle(&w);
            EXPECT_EQ(Enabled(dlg, ID_EDITOR_PREVIEW), c.enabled);
            EXPECT_EQ(dlg.iCanPreview != 0, c.enabled);
        });
        // lastGen is declared after doc and so is destroyed before it; the pointer is dropped
        // while both still exist.
        doc.p_lastGen = nullptr;
    }
}

TEST_F(BaseDlgTest, HooksAndEndings)
{
    struct Case {
        UINT command;
        // A pointer to the counter member that the command must raise, so that one loop can check
        // different hooks.
        int TestEditor::*counter;
        INT_PTR result;
    } cases[] = {
        {ID_EDITOR_DELETE, &TestEditor::deletes, IDCANCEL},
        {ID_EDITOR_DELETE_ALT, &TestEditor::deletes, IDCANCEL},
        {ID_EDITOR_PAGE_HEAD, &TestEditor::pageHeads, IDCANCEL},
        {ID_EDITOR_PAGE_HEAD_ALT, &TestEditor::pageHeads, IDCANCEL},
        {ID_EDITOR_PREVIEW, &TestEditor::previews, IDCANCEL},
        {ID_EDITOR_SPELL, &TestEditor::spellChecks, IDCANCEL},
        {ID_EDITOR_CLOSE, &TestEditor::preOKs, IDOK},
        {ID_EDITOR_CLOSE_ALT, &TestEditor::preOKs, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TestEditor dlg;
        ModalScript script;
        auto& answer = script.Expect(0).Do([&](CWnd& w) { Press(w, c.command); });
        // The close commands end the dialog themselves with IDOK. The others leave it open, so
        // only these get a Cancel to end the run.
        if (c.result == IDCANCEL)
            answer.Press(IDCANCEL);
        EXPECT_EQ(dlg.DoModal(), c.result);
        // Exactly 1: a command that reached its hook twice would fail here. The alternative ids
        // work although iAltIds keeps its default.
        EXPECT_EQ(dlg.*c.counter, 1);
    }

    TestEditor closing;
    ModalScript script;
    script.Expect(0).Press(ID_EDITOR_CLOSE);   // the close button on the tool bar
    EXPECT_EQ(closing.DoModal(), IDOK);
    EXPECT_EQ(closing.preOKs, 1);
}

// The base's own hooks say that an editor forgot to override them.
TEST_F(BaseDlgTest, DefaultHooksTellTheDeveloper)
{
    // Overrides no hook, unlike TestEditor, so the base's own versions run. It has no controls
    // either, as none of these commands needs one.
    class Plain : public BaseDlg {
    public:
        Plain() : BaseDlg(0, nullptr) { InitModalIndirect(TemplateOfSize(200, 100)); }
    } dlg;
    MessageBoxRecorder boxes;
    ModalScript script;
    script.Expect(0).Do([&](CWnd& w) {
        for (UINT id : {ID_EDITOR_DELETE, ID_EDITOR_PREVIEW, ID_EDITOR_SPELL, ID_EDITOR_PAGE_HEAD})
            Press(w, id);
        dlg.OnPreviewTest();
    }).Press(IDCANCEL);
    dlg.DoModal();
    // Five calls but four boxes, so one of the hooks shows none. Fatal, because the lines below
    // index the recorder.
    ASSERT_EQ(boxes.Count(), 4);
    EXPECT_EQ(boxes[0].text, CString(u"insert code to Delete Page/Chapter"));
    EXPECT_EQ(boxes[1].text, CString(u"OnPagepreview not yet implemented"));
    EXPECT_EQ(boxes[2].text, CString(u"insert code for Spell checker now"));
    EXPECT_EQ(boxes[3].text, CString(u"Pagepreview not yet implemented"));
}

TEST_F(BaseDlgTest, ToolBarTogglesAndTipsShowTheTextAfterTheNewline)
{
    TestEditor dlg;
    Run(dlg, [&](CWnd& w) {
        EXPECT_EQ(ToolTipTextOf(&dlg.btnClose), CString());
        NMTTDISPINFO info;
        info.hdr.code = TTN_NEEDTEXTW;
        info.hdr.idFrom = ID_RICH_BOLD;
        // The dialog writes the tip into info while the message is being handled, so the text can
        // be read straight afterwards.
        w.SendMessage(WM_NOTIFY, ID_RICH_BOLD, reinterpret_cast<LPARAM>(&info));
        const CString full = LoadResString(ID_RICH_BOLD);
        // A command's string holds the longer text, a line break and then the tip. Without a line
        // break Find gives -1 and Mid(0) would be the whole string.
        EXPECT_EQ(CString(info.szText), full.Mid(full.Find(u'\n') + 1));

        Press(w, ID_VIEW_TOOLBAR);
        EXPECT_FALSE(dlg.p_toolBar->IsWindowVisible());
        Press(w, ID_VIEW_TOOLBAR);
        EXPECT_TRUE(dlg.p_toolBar->IsWindowVisible());
    });
}

TEST_F(BaseDlgTest, TintingLightensTheKeyInABandAroundRowEight)
{
    CBitmap strip;
    // A strip in the key grey 0xC0C0C0, with one pixel of another colour in the brightest row:
    // tinting replaces the key and must leave that pixel as it is.
    ASSERT_TRUE(strip.CreateBitmap(2, 20, 0xC0C0C0));
    strip.SetPixel(1, 8, RGB(0x12, 0x34, 0x56));
    BaseDlg::TintBitmap(strip);
    // The dialog colour with the same amount added to each channel, held within 0 to 255 so that a
    // light channel does not wrap round.
    const auto shifted = [](int amount) {
        const auto c = [amount](int v) { return std::clamp(v + amount, 0, 255); };
        return RGB(c(GetRValue(DIALOG_COLOR)), c(GetGValue(DIALOG_COLOR)), c(GetBValue(DIALOG_COLOR)));
    };
    // The amount peaks at 16 in row 8 and falls by 2 a row on both sides: 8 in rows 4 and 12, 0 in
    // rows 0 and 16, and below zero after that, so row 19 is darker than the dialog colour by 6.
    for (int row : {0, 4, 8, 12, 16, 19})
        EXPECT_EQ(Hex(strip.GetPixel(0, row)), Hex(shifted(2 * (8 - std::abs(row - 8))))) << row;
    EXPECT_EQ(Hex(strip.GetPixel(1, 8)), Hex(RGB(0x12, 0x34, 0x56)));
    EXPECT_EQ(Hex(strip.GetPixel(0, 19)), Hex(shifted(-6)));
}

TEST_F(BaseDlgTest, ToolBarPicturesAreTheResourceStrip)
{
    TestEditor dlg;
    Run(dlg, [&](CWnd&) {
        EXPECT_EQ(dlg.p_toolBar->GetCount(), 26);
        UINT id = 0, style = 0;
        int image = 0;
        // Index 25 is the last of the 26 entries. It is a separator that bears the close command's
        // id, while the caption sits on btnClose, a control of its own.
        dlg.p_toolBar->GetButtonInfo(25, id, style, image);
        EXPECT_EQ(id, UINT{ID_EDITOR_CLOSE});
        EXPECT_TRUE(style & TBBS_SEPARATOR);
        EXPECT_EQ(dlg.btnClose.GetWindowText(), LoadResString(ID_EDITOR_CLOSE_CAPTION));
        EXPECT_EQ(dlg.tabForm.GetItemCount(), 4);
        // The source tab is selected from the start, in step with the controls' first form, but
        // the tabs stay hidden as no control has the focus.
        EXPECT_EQ(dlg.tabForm.GetCurSel(), 1);
        EXPECT_FALSE(dlg.tabForm.GetStyle() & WS_VISIBLE);
        EXPECT_EQ(dlg.tabForm.GetDlgCtrlID(), IDC_FORM_TABS);
    });
    TestEditor alt;
    // Set before DoModal, because the tabs and the close button get their ids when the dialog is
    // created.
    alt.iAltIds = 1;
    Run(alt, [&](CWnd&) {
        EXPECT_EQ(alt.tabForm.GetDlgCtrlID(), IDC_FORM_TABS_ALT);
        EXPECT_EQ(alt.btnClose.GetDlgCtrlID(), ID_EDITOR_CLOSE_ALT);
    });
}

TEST_F(BaseDlgTest, PasteAsksForTheFormatInTheRichFormOnly)
{
    TestEditor dlg;
    ModalScript script;
    script.Expect(0).Do([&](CWnd& w) {
        // The clipboard can be emptied and filled only while it is open, and has to be closed
        // again before the editor can open it to paste.
        ASSERT_TRUE(OpenClipboard(&w));
        EmptyClipboard();
        SetClipboardText(u"pasted");
        CloseClipboard();
        FocusRich(dlg.edit, "{\\rtf1 x}");
        dlg.edit.SetSel(0, -1);
        // Opens the format dialog queued below and returns after its OK; the paste replaces the
        // selected "x", and the focus has to come back to the control.
        Press(w, ID_RICH_PASTE);
        EXPECT_EQ(dlg.edit.GetTextRange(0, dlg.edit.GetTextLength()), CString(u"pasted"));
        EXPECT_EQ(CWnd::GetFocus(), &dlg.edit);

        dlg.second.SetFocus();
        dlg.second.SetSel(0, -1);
        Press(w, ID_RICH_PASTE);   // no dialog in the source form
        EXPECT_EQ(dlg.second.GetTextRange(0, dlg.second.GetTextLength()), CString(u"pasted"));
    }).Press(IDCANCEL);
    script.Expect(IDD_PASTE_SPECIAL).Do([](CWnd& w) {
        auto* list = static_cast<CListBox*>(w.GetDlgItem(IDC_PASTE_SPECIAL_LIST));
        // The clipboard holds plain text only, so the list offers that one format. The count is
        // fatal because entry 0 is read next.
        ASSERT_EQ(list->GetCount(), 1);
        CString text;
        list->GetText(0, text);
        EXPECT_EQ(text, LoadResString(IDS_FORMAT_TEXT));
    }).Press(IDOK);
    dlg.DoModal();
    EXPECT_EQ(script.Pending(), 0u);
}

// With LXR_RENDER_DIR set (make render), the editor base as the author sees
// it: the tool bar and a focused control in the rich form with formatted
// text, a bulleted list and a picture: editor-base.png.
TEST_F(BaseDlgTest, RenderForReview)
{
    const char* dir = std::getenv("LXR_RENDER_DIR");
    // An unset and an empty variable both skip the test, so an ordinary run writes no picture.
    if (!dir || !*dir)
        GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
    const std::string path = std::string(dir) + "/editor-base.png";
    TestEditor dlg;
    ModalScript script;
    script.Expect(0).Do([&](CWnd& w) {
        FocusRich(dlg.edit,
                  "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil DejaVu Sans;}{\\f1\\fnil DejaVu Serif;}}"
                  "{\\colortbl;\\red200\\green85\\blue61;\\red61\\green124\\blue201;}"
                  "\\pard\\f0\\fs28\\b Lifting safely\\b0\\par"
                  "\\pard\\fs20 Keep the load \\i close to your body\\i0  and your back \\cf1\\b straight\\cf0\\b0 .\\par"
                  "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent200{\\pntxtb\\'b7}}\\fi-200\\li200 Bend your knees\\par"
                  "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnindent200{\\pntxtb\\'b7}}\\fi-200\\li200 \\ul Ask\\ulnone  for help\\par"
                  "\\pard\\qc\\f1\\cf2 See the picture:\\par\\pard }");
        const auto icon = ResourceModule::Current().GetIcon(IDI_DIALOG);
        RtfPicture picture;
        picture.kind = RtfPictureKind::Png;
        picture.width = picture.height = 32;
        // In twips: 960 is 48 points, or 64 pixels at 96 per inch, so the 32-pixel icon is shown
        // at twice its size.
        picture.goalWidth = picture.goalHeight = 960;
        picture.data.assign(icon.begin(), icon.end());
        // Start and end are the same, an empty selection after the last character, so the picture
        // is added and replaces no text.
        dlg.edit.SetSel(dlg.edit.GetTextLength(), dlg.edit.GetTextLength());
        dlg.edit.InsertPicture(picture);
        dlg.second.SetHTML(u"<p>A second text in the <b>source</b> form.</p>");
        // The heading's 14 characters, 2 for its paragraph break and the 14 of "Keep the load "
        // make 30; the phrase itself is 18 long.
        dlg.edit.SetSel(30, 48);   // "close to your body"
        // Brings the buttons in line with the new selection before the picture is taken, so that
        // italic shows as checked.
        ModalDispatcher::RunIdle(&w);
        CBitmap shot;
        ASSERT_TRUE(w.RenderToBitmap(shot));
        ASSERT_TRUE(shot.SaveAsPng(CString(path)));
        std::printf("rendered %s\n", path.c_str());
    }).Press(IDCANCEL);
    // Leaving, the new picture is offered as a web picture; not wanted here.
    script.Expect(IDD_WEBIMG).Press(IDCANCEL);
    dlg.DoModal();
}

} // namespace
