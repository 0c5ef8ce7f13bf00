/*
 * Walks a text from one spelling problem to the next and lets the person answer each. The text
 * comes from a window, an edit control or a plain string, and is held in the engine's copy
 * szCheckBuf, in the context box and, if there is one, in the target. iCursor is a position in all
 * of them, so a change has to reach every copy with the same place and length. CheckText runs to
 * the next problem and returns; a button handler then acts on that word and calls CheckText again,
 * until the end of the text closes the dialog.
 */
#include "ui/SpellDlg.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/spell/SpellEngine.h"
#include "platform/spell/SpellTokenizer.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/Gdi.h"
#include "platform/window/ListBox.h"
#include "platform/window/WaitCursor.h"
#include "platform/window/WindowMessages.h"
#include "resources/dialogs/progress.h"
#include "resources/dialogs/spelling.h"
#include "ui/Cedit2.h"
#include "ui/ControlCaption.h"
#include "ui/LexEditDlg.h"
#include "ui/SpellOptDlg.h"
#include "ui/SpellTables.h"

#include <algorithm>

namespace {

constexpr UINT IDS_SPELL_CAPTION = 16085;
constexpr int kContextLimit = 500000;
// An automatic replacement is cut to this many characters before it goes into the text.
constexpr int kLongestWord = 80;
constexpr int kLongestSuggestWord = 161;

// The room the engine's copy of a text has to grow in.
int CheckBufSize(int length) { return length + std::max(length / 5, 256); }

// Letter entities in a word from the engine become the letters.
CString DecodeLetterEntities(const CString& word)
{
    if (word.Find(u'&') < 0)
        return word;
    return CString(DecodeSpellEntities(word.str()));
}

// Whether `control` is one of `window`'s controls, at any depth; the
// control is only compared, never reached through.
bool Holds(const CWnd& window, const CWnd* control)
{
    for (const CWnd* child : window.Children())
        if (child == control || Holds(*child, control))
            return true;
    return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(SpellDlg, BDlg)
    ON_BN_CLICKED(IDC_SPELL_CHANGE, OnChange)
    ON_BN_CLICKED(IDC_SPELL_CHANGE_ALL, OnChangeAll)
    ON_BN_CLICKED(IDC_SPELL_IGNORE, OnIgnore)
    ON_BN_CLICKED(IDC_SPELL_IGNORE_ALL, OnIgnoreAll)
    ON_BN_CLICKED(IDC_SPELL_ADD, OnAdd)
    ON_LBN_SELCHANGE(IDC_SPELL_SUGGESTIONS, OnSuggestSel)
    ON_LBN_DBLCLK(IDC_SPELL_SUGGESTIONS, OnSuggestDblClk)
    ON_BN_CLICKED(IDC_SPELL_MORE, OnMoreSuggest)
    ON_BN_CLICKED(IDC_SPELL_UNDO, OnUndo)
    ON_EN_SETFOCUS(IDC_SPELL_CONTEXT, OnContextFocus)
    ON_EN_CHANGE(IDC_SPELL_CONTEXT, OnContextChange)
    ON_CBN_SELCHANGE(IDC_SPELL_LEXICONS, OnLexSel)
    ON_BN_CLICKED(IDC_SPELL_DICTIONARIES, OnDictionaries)
    ON_BN_CLICKED(IDC_SPELL_OPTIONS, OnOptions)
    ON_BN_CLICKED(IDC_SPELL_CHECK_HELP, OnHelp)
    ON_WM_CLOSE()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

SpellDlg::SpellDlg(CWnd* parent)
    : BDlg(IDD_SPELL_CHECK, parent), m_front(parent ? parent->GetTopLevelParent() : nullptr),
      m_keyboard(CWnd::GetFocus())
{
    // A waiting window without bar or Cancel: the pass runs between the
    // modal runs of this dialog.
    dlgProgress.iShowCtrls = 0;
    // Created directly and not through Start, which would set iShowCtrls back to 1 and keep the
    // application's other windows from taking input.
    if (dlgProgress.Create(IDD_PROGRESS, parent ? parent->GetTopLevelParent() : nullptr)) {
        dlgProgress.ShowWindow(SW_SHOW);
        dlgProgress.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    FindLexiconFolder();
}

// The order matters: the keyboard goes back last, because closing the message box moves the focus
// again. Finish may already have run in OnShowWindow and does no harm a second time, as it tests
// m_hWnd.
SpellDlg::~SpellDlg()
{
    dlgProgress.Finish();
    AfxMessageBox(LoadResString(m_stopped ? IDS_SPELL_STOPPED : IDS_SPELL_DONE), MB_OK);
    GiveBackKeyboard();
}

void SpellDlg::OnShowWindow(BOOL show, UINT status)
{
    // The author answers the dialog now: the waiting is over, and the
    // waiting window would only stand beside it.
    if (show)
        dlgProgress.Finish();
    BDlg::OnShowWindow(show, status);
}

void SpellDlg::GiveBackKeyboard()
{
    // The box and the waiting window going leave whichever window the
    // system picks in front; the author goes on where the pass began.
    if (!m_front || !m_front->m_hWnd || !m_front->IsWindowVisible())
        return;
    m_front->SetForegroundWindow();
    // Holds has to come first. m_keyboard was taken in the constructor and its control may be gone
    // by now, so nothing is called on it until it has been found among the living children.
    if (m_keyboard && Holds(*m_front, m_keyboard) && m_keyboard->IsWindowVisible() && m_keyboard->IsWindowEnabled() &&
        CWnd::GetFocus() != m_keyboard)
        m_keyboard->SetFocus();
}

// Gives the target back the place that OnInitDialog stored. It needs the target pointers, so
// OnCancel clears them only afterwards.
void SpellDlg::ReleaseTarget()
{
    if (pTargetEdit)
        pTargetEdit->ReturnTo(m_targetPlace);
    else if (pTargetWnd)
        m_boxPlace.PutBack(*pTargetWnd);
}

void SpellDlg::SetPassCaption(const CString& caption) { szLabel = caption; }

// Clearing both targets is what selects the plain-text route: OnInitDialog then reads szText, and
// CheckText writes the result back to it at the end.
void SpellDlg::SetPassText(const CString& text)
{
    pTargetWnd = nullptr;
    pTargetEdit = nullptr;
    szText = text;
}

CString SpellDlg::GetPassText() const { return szText; }

int SpellDlg::RunPass()
{
    // IDOK comes only from CheckText reaching the end of the text; every other result counts as
    // cancelled.
    m_stopped = DoModal() != IDOK;
    return m_stopped ? TEXTPASS_CANCELLED : TEXTPASS_DONE;
}

BOOL SpellDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    szReplacement.Empty();
    CString text;
    m_lfOnly = false;
    if (pTargetWnd) {
        m_boxPlace = BoxPlace::Of(*pTargetWnd);
        text = m_boxPlace.text;
    } else if (pTargetEdit) {
        m_targetPlace = pTargetEdit->StartSourcePass(text);
    } else {
        // The context box breaks lines with CR LF; so must the copy the
        // engine reports positions in. The caller gets its own line ends
        // back.
        text = szText;
        // "a\nb" is checked as "a\r\nb" and turned back at the end. A text that holds any CR is
        // left as it is in both directions.
        m_lfOnly = text.Find(u'\r') < 0 && text.Find(u'\n') >= 0;
        if (m_lfOnly)
            text.Replace(u"\n", u"\r\n");
    }
    SetCheckText(text);

    const std::pair<TextButton*, UINT> buttons[] = {
        {&btnIgnore, IDC_SPELL_IGNORE},
        {&btnIgnoreAll, IDC_SPELL_IGNORE_ALL},
        {&btnChange, IDC_SPELL_CHANGE},
        {&btnChangeAll, IDC_SPELL_CHANGE_ALL},
        {&btnAdd, IDC_SPELL_ADD},
        {&btnMore, IDC_SPELL_MORE},
        {&btnUndo, IDC_SPELL_UNDO},
        {&btnDictionaries, IDC_SPELL_DICTIONARIES},
        {&btnOptions, IDC_SPELL_OPTIONS},
        {&btnHelp, IDC_SPELL_CHECK_HELP},
        {&btnCancel, IDCANCEL},
    };
    for (const auto& [button, id] : buttons) {
        button->Bind(id, this);
        button->SetWindowText(ControlCaption(id));
    }
    for (UINT id : {IDC_SPELL_WORD_LABEL, IDC_SPELL_SUGGEST_LABEL, IDC_SPELL_LEX_LABEL})
        SetDlgItemText(id, ControlCaption(id));
    CString caption = LoadResString(IDS_SPELL_CAPTION);
    caption.Remove(u'&');
    SetWindowText(caption);
    if (SpellHelpHidden())
        btnHelp.ShowWindow(SW_HIDE);
    SetDlgItemText(IDC_SPELL_TEXT_LABEL, szLabel);
    btnUndo.EnableWindow(FALSE);
    bEditMode = 0;
    FillLexicons();
    if (pTargetWnd)
        PlaceBesideTarget();

    pContextWnd = static_cast<CEdit*>(GetDlgItem(IDC_SPELL_CONTEXT));
    // Never below the text's own length: the box would cut off the rest of
    // a longer text, and an edit or a change would lose it.
    pContextWnd->LimitText(std::max(kContextLimit, text.GetLength()));
    pContextWnd->SetWindowText(text);
    // Otherwise the first Undo could take back the filling of the box itself.
    pContextWnd->EmptyUndoBuffer();
    iCursor = 0;
    // The context box must not start with the focus: focusing it starts
    // editing the text.
    GotoDlgCtrl(&btnIgnore);
    // This may already end the dialog, when the text has no problem to show, so all controls and
    // both text copies must be ready before it. FALSE is returned because the focus was set by
    // hand above.
    CheckText();
    return FALSE;
}

void SpellDlg::SetCheckText(const CString& text)
{
    szCheckBuf = text;
    // The size is a limit for later replacements, not the present length: 1000 characters give
    // 1256, as a fifth is less than 256, and 10000 give 12000.
    iCheckBufSize = CheckBufSize(text.GetLength());
}

// Row i of the combo box stands for szLexFiles[i], which OnLexSel relies on, so both are always
// refilled together.
void SpellDlg::FillLexicons()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SPELL_LEXICONS));
    combo->ResetContent();
    szLexFiles = FillUserLexicons(combo);
    iLexCount = static_cast<int>(szLexFiles.size());
}

// Moves only vertically, above the target first and then below. With a height of 250, a target
// from 300 to 400 puts the dialog at 50 to 300; a target from 200 to 260 leaves no room above and
// puts it at 260 to 510 if the screen is higher than that. When neither fits, it stays and
// overlaps.
CRect SpellDlg::PlacedBeside(const CRect& own, const CRect& target, int screenHeight)
{
    CRect overlap;
    if (!overlap.IntersectRect(target, own))
        return own;
    if (target.top - own.Height() > 0)
        return CRect(own.left, target.top - own.Height(), own.right, target.top);
    if (target.bottom + own.Height() < screenHeight)
        return CRect(own.left, target.bottom, own.right, target.bottom + own.Height());
    return own;
}

void SpellDlg::PlaceBesideTarget()
{
    CRect target;
    CRect own;
    pTargetWnd->GetWindowRect(&target);
    GetWindowRect(&own);
    const CRect placed = PlacedBeside(own, target, GetSystemMetrics(SM_CYSCREEN));
    if (placed != own)
        MoveWindow(placed.left, placed.top, placed.Width(), placed.Height());
}

void SpellDlg::SelectInTarget(int start, int end)
{
    if (pTargetWnd) {
        pTargetWnd->SendMessage(EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    } else if (pTargetEdit) {
        pTargetEdit->SetSel(start, end);
    }
}

// pos and length describe the text before the change, which the windows still hold while the
// engine's copy has already changed. Call it only after the engine accepted the change, or the
// positions drift apart.
void SpellDlg::ReplaceInWindows(int pos, int length, const CString& text)
{
    SelectInTarget(pos, pos + length);
    if (pTargetWnd)
        pTargetWnd->SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.GetString()));
    else if (pTargetEdit)
        pTargetEdit->ReplaceSel(text.GetString());
    pContextWnd->SetSel(pos, pos + length);
    pContextWnd->ReplaceSel(text.GetString());
}

// Handles automatic changes in a loop without asking and stops at the first result that needs an
// answer or at the end. The code takes iCursor after each check as the start of the reported word.
// Emptying szReplacement first keeps the answer to the last problem from being applied to this
// one.
void SpellDlg::CheckText()
{
    CWaitCursor wait;
    szReplacement.Empty();
    const std::int16_t session = SSCE_GetSid();
    CString word;
    CString other;
    std::int16_t result = SSCE_CheckString(session, szCheckBuf, iCursor, word, other);
    while (result == SpellResult::AutoChange) {
        const CString newWord = DecodeLetterEntities(other).Left(kLongestWord);
        if (SSCE_ReplaceStringWord(session, szCheckBuf, iCheckBufSize, iCursor, newWord) >= 0) {
            ReplaceInWindows(iCursor, word.GetLength(), newWord);
            // Goes past the new word, so it is not checked again. With "dont" at 10 changed to
            // "don't", the windows replace 10 to 14 and the cursor moves to 15.
            iCursor += newWord.GetLength();
        } else {
            // No room for the change: the word stays as it is.
            iCursor += std::max(word.GetLength(), 1);
        }
        result = SSCE_CheckString(session, szCheckBuf, iCursor, word, other);
    }

    if (result == SpellResult::EndOfText) {
        // The selection is cleared before ReleaseTarget, which would otherwise have its restored
        // place overwritten.
        SelectInTarget(0, 0);
        ReleaseTarget();
        if (!pTargetWnd && !pTargetEdit) {
            // The engine's copy has every change the context box has, and
            // all of a text longer than the box may hold.
            szText = szCheckBuf;
            if (m_lfOnly)
                szText.Replace(u"\r\n", u"\n");
        }
        szCheckBuf.Empty();
        EndDialog(IDOK);
        return;
    }

    // Kept for the handlers: OnChange needs its length for the windows, and OnIgnore uses it when
    // the engine finds no word at the cursor.
    szProblemWord = word;
    const int end = iCursor + word.GetLength();
    pContextWnd->SetSel(iCursor, end);
    SetDlgItemText(IDC_SPELL_WORD, word);
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SPELL_SUGGESTIONS));
    if (result == SpellResult::ConditionalChange) {
        list->ResetContent();
        szReplacement = DecodeLetterEntities(other);
        list->AddString(szReplacement);
        list->SetCurSel(0);
    } else if (result == SpellResult::DoubledWord) {
        // The list and szReplacement both stay empty here, and so Change deletes the doubled word.
        list->ResetContent();
    } else {
        // Each new problem starts at the smallest depth again, whatever More reached for the last
        // one.
        iSuggestDepth = static_cast<std::int16_t>(SSCE_GetMinSuggestDepth());
        Suggest();
    }
    SelectInTarget(iCursor, end);
    pContextWnd->SetSel(iCursor, end);
    const int line = pContextWnd->LineFromChar(iCursor);
    pContextWnd->LineScroll(line - pContextWnd->GetFirstVisibleLine());
}

void SpellDlg::Suggest()
{
    CWaitCursor wait;
    CString word;
    GetDlgItemText(IDC_SPELL_WORD, word);
    std::vector<CString> suggestions;
    SSCE_Suggest(SSCE_GetSid(), word.Left(kLongestSuggestWord), iSuggestDepth, suggestions);
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SPELL_SUGGESTIONS));
    list->ResetContent();
    for (const CString& suggestion : suggestions)
        list->AddString(DecodeLetterEntities(suggestion));
    // The first suggestion is taken as the replacement at once, so Change works without a click in
    // the list. With no suggestion szReplacement keeps its value.
    if (list->GetCount() > 0) {
        list->SetCurSel(0);
        list->GetText(0, szReplacement);
    }
}

// Change is left out, because while the text is edited it serves as the Resume button.
void SpellDlg::EnableProblemCommands(BOOL enable)
{
    for (TextButton* button : {&btnIgnore, &btnIgnoreAll, &btnAdd, &btnChangeAll, &btnMore}) {
        button->EnableWindow(enable);
        button->Invalidate();
    }
}

// Does two jobs by bEditMode: resuming after an edit of the context box, or answering the current
// problem. An empty szReplacement means that the word is deleted.
void SpellDlg::OnChange()
{
    const std::int16_t session = SSCE_GetSid();
    if (bEditMode) {
        // Resume: the edited text replaces the whole text and is checked
        // from its start.
        bEditMode = 0;
        EnableProblemCommands(TRUE);
        SetDefID(IDC_SPELL_IGNORE);
        btnChange.SetWindowText(ControlCaption(IDC_SPELL_CHANGE));
        btnChange.Invalidate();
        const CString text = pContextWnd->GetWindowText();
        if (pTargetWnd)
            pTargetWnd->SetWindowText(text);
        else if (pTargetEdit)
            pTargetEdit->SetHTML(text);
        iCursor = 0;
        // The edit may have moved any position, so the engine's copy and its size limit are made
        // anew instead of being patched.
        SetCheckText(text);
        CheckText();
        return;
    }
    if (szReplacement.IsEmpty()) {
        CString deleted;
        const int pos = SSCE_DelStringWord(session, szCheckBuf, iCursor, deleted);
        if (pos >= 0) {
            iCursor = pos;
            // The engine says where the deletion began and what went, which need not be just the
            // problem word, so the windows follow pos and deleted.
            ReplaceInWindows(pos, deleted.GetLength(), CString());
        }
    } else if (SSCE_ReplaceStringWord(session, szCheckBuf, iCheckBufSize, iCursor, szReplacement) >= 0) {
        // iCursor stays at the start of the word, so the replacement itself is checked next.
        ReplaceInWindows(iCursor, szProblemWord.GetLength(), szReplacement);
    }
    CheckText();
}

// Changes no text itself. It records the pair as an automatic change, and CheckText, still
// standing at this word, meets it and replaces it in its loop, as it does with later occurrences.
void SpellDlg::OnChangeAll()
{
    CString word;
    GetDlgItemText(IDC_SPELL_WORD, word);
    const std::int16_t lexicon = SSCE_GetLexId(nullptr);
    if (!szReplacement.IsEmpty() && lexicon >= 0)
        SSCE_AddToLex(SSCE_GetSid(), lexicon, word, SpellAction::AutoChange, szReplacement);
    CheckText();
}

void SpellDlg::OnIgnore()
{
    CString word;
    const int start = SSCE_GetStringWord(SSCE_GetSid(), szCheckBuf, iCursor, word);
    // Only the cursor moves and no lexicon entry is made, so the same word is reported again
    // further on. The fallback moves by at least 1, or the check could stop at the same place for
    // ever.
    if (start >= 0)
        iCursor = start + word.GetLength();
    else
        iCursor += std::max(szProblemWord.GetLength(), 1);
    CheckText();
}

// Records the word as correct and leaves iCursor alone; the repeated check is what carries the
// pass beyond it.
void SpellDlg::OnIgnoreAll()
{
    CString word;
    GetDlgItemText(IDC_SPELL_WORD, word);
    const std::int16_t lexicon = SSCE_GetLexId(nullptr);
    if (lexicon >= 0 && !word.IsEmpty())
        SSCE_AddToLex(SSCE_GetSid(), lexicon, word, SpellAction::Correct, CString());
    CheckText();
}

// Like OnIgnoreAll, but the entry goes into the user lexicon chosen in the combo box. With none
// chosen nothing is recorded.
void SpellDlg::OnAdd()
{
    CString word;
    GetDlgItemText(IDC_SPELL_WORD, word);
    const CString selected = SSCE_GetSelUserLexFile();
    if (!selected.IsEmpty() && !word.IsEmpty()) {
        const std::int16_t lexicon = SSCE_GetLexId(&selected);
        if (lexicon >= 0)
            SSCE_AddToLex(SSCE_GetSid(), lexicon, word, SpellAction::Correct, CString());
    }
    CheckText();
}

void SpellDlg::OnSuggestSel()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SPELL_SUGGESTIONS));
    const int index = list->GetCurSel();
    if (index >= 0)
        list->GetText(index, szReplacement);
}

void SpellDlg::OnSuggestDblClk()
{
    // The clicked row has to become szReplacement before OnChange reads it.
    OnSuggestSel();
    OnChange();
}

void SpellDlg::OnMoreSuggest()
{
    iSuggestDepth = static_cast<std::int16_t>(iSuggestDepth + 10);
    Suggest();
}

void SpellDlg::OnUndo()
{
    pContextWnd->Undo();
    // The focus starts edit mode through OnContextFocus. That is needed here, because after an
    // undo the box no longer matches szCheckBuf until Resume reads it again.
    pContextWnd->SetFocus();
}

// From here the box may differ from the engine's copy, so the commands that work at iCursor are
// switched off. Change becomes Resume and the default button, and brings the copies together
// again.
void SpellDlg::OnContextFocus()
{
    bEditMode = 1;
    EnableProblemCommands(FALSE);
    btnChange.SetWindowText(ControlCaption(IDS_SPELL_RESUME));
    btnChange.EnableWindow(TRUE);
    SetDefID(IDC_SPELL_CHANGE);
    btnChange.Invalidate();
}

void SpellDlg::OnContextChange()
{
    // A change notice can arrive before OnInitDialog has set the pointer.
    if (pContextWnd)
        btnUndo.EnableWindow(pContextWnd->CanUndo());
}

void SpellDlg::OnLexSel()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_SPELL_LEXICONS));
    const int index = combo->GetCurSel();
    if (index < 0 || index >= iLexCount)
        return;
    CString shown;
    combo->GetLBText(index, shown);
    shown.Trim();
    CString entry = szLexFiles[static_cast<std::size_t>(index)];
    entry.Replace(u"\\", u"/");
    const CString inFolder = LexiconFolderWithSlash(szLexDir) + shown;
    // A file in the lexicon folder is stored by its bare name, another by its full path. With the
    // folder "/lex/", the entry "/lex/user.tlx" shown as "user.tlx" is stored as "user.tlx", while
    // "/home/user.tlx" is stored whole.
    SSCE_SetSelUserLexFile(inFolder.CompareNoCase(entry) != 0 ? entry : shown);
}

void SpellDlg::OnDictionaries()
{
    LexEditDlg dialog(this);
    dialog.DoModal();
    // The dialog may have changed the set of lexicons, and the rows must match szLexFiles again.
    FillLexicons();
}

void SpellDlg::OnOptions()
{
    SpellOptDlg dialog(this);
    dialog.DoModal();
}

void SpellDlg::OnHelp() { OpenSpellHelp(); }

// The target is released while its pointers still stand, and they are cleared after that. szText
// is not written, so after a cancelled plain-text pass GetPassText returns the text as it was
// given.
void SpellDlg::OnCancel()
{
    m_stopped = true;
    szCheckBuf.Empty();
    SelectInTarget(0, 0);
    ReleaseTarget();
    pTargetWnd = nullptr;
    pTargetEdit = nullptr;
    EndDialog(IDCANCEL);
}

// Closing the window takes the same way as Cancel, so the target gets its place back here too.
void SpellDlg::OnClose() { OnCancel(); }
