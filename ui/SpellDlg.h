#pragma once
// The spelling dialog. One object serves a whole spelling pass: it is run
// modally once for every text and destroyed at the end, when it tells the
// user the check is complete, or that it was stopped, over the window the
// pass was started from; that window is then in front again, its control
// that had the keyboard with it. A text comes as an edit window corrected in
// place (pTargetWnd), a rich-text control whose HTML source is corrected in
// place (pTargetEdit), or a plain string taken back from szText after OK.
//
// The engine checks a copy of the text (szCheckBuf) and reports UTF-16
// positions in it; the copy, the context box and the target all count a
// line break as CR LF, so every reported position selects the same
// characters in all three, and each change patches only the reported word.
// OK ends a run at the end of the text, Cancel ends the pass. A rich-text
// target shows its source while its run lasts and gets its form and the
// author's place in it back when the run ends; a box gets the author's
// place back.

#include "model/elements/TextPassDlg.h"
#include "ui/BDlg.h"
#include "ui/BoxPlace.h"
#include "ui/Cedit2.h"
#include "ui/PrgDlg.h"
#include "ui/TextButton.h"

#include <cstdint>
#include <vector>

class CEdit;

class SpellDlg : public BDlg, public TextPassDlg {
public:
    // Shows the waiting window (until the dialog shows) and finds the user
    // lexicon folder.
    explicit SpellDlg(CWnd* parent = nullptr);
    // Closes the waiting window, tells the user the check is complete or
    // was stopped, and gives the keyboard back. The waiting window goes as
    // well when the dialog first shows.
    ~SpellDlg() override;

    BOOL OnInitDialog() override;
    void OnCancel() override;

    // The elements' text passes: the caption goes above the context box,
    // the text is checked as a plain string (no target).
    void SetPassCaption(const CString& caption) override;
    void SetPassText(const CString& text) override;
    CString GetPassText() const override;
    // TEXTPASS_DONE when the text was checked to its end, else
    // TEXTPASS_CANCELLED.
    int RunPass() override;

    CWnd* pTargetWnd = nullptr;      // not owned
    Cedit2* pTargetEdit = nullptr;   // not owned
    CString szText;
    CString szLabel;
    PrgDlg dlgProgress;
    CEdit* pContextWnd = nullptr;    // while the dialog is open
    CString szCheckBuf;              // the engine's copy of the text
    int iCheckBufSize = 0;           // the most the copy may grow to
    int iCursor = 0;                 // position of the current word in szCheckBuf
    std::int16_t iSuggestDepth = 0;
    CString szReplacement;           // empty: Change deletes the word
    CString szProblemWord;           // the word as the engine reported it
    int bEditMode = 0;
    int iLexCount = 0;
    std::vector<CString> szLexFiles; // in the order of the lexicon combo
    TextButton btnIgnore, btnIgnoreAll, btnChange, btnChangeAll, btnAdd, btnMore, btnUndo, btnDictionaries,
        btnOptions, btnHelp, btnCancel;

    // Where the dialog (at `own`) goes beside a target window it overlaps:
    // ending at the target's top when that leaves it below the screen's top
    // edge, else starting at the target's bottom when it then ends above the
    // screen's bottom, else where it is. A dialog off the target stays.
    static CRect PlacedBeside(const CRect& own, const CRect& target, int screenHeight);

protected:
    void OnChange();
    void OnChangeAll();
    void OnIgnore();
    void OnIgnoreAll();
    void OnAdd();
    void OnSuggestSel();
    void OnSuggestDblClk();
    void OnMoreSuggest();
    void OnUndo();
    void OnContextFocus();
    void OnContextChange();
    void OnLexSel();
    void OnDictionaries();
    void OnOptions();
    void OnHelp();
    void OnClose();
    void OnShowWindow(BOOL show, UINT status);
    DECLARE_MESSAGE_MAP()

private:
    // A run ended without OK: the pass was stopped, and the closing
    // message says so.
    bool m_stopped = false;
    // The window the pass was started from and its control that had the
    // keyboard.
    CWnd* m_front = nullptr;
    CWnd* m_keyboard = nullptr;
    // The rich-text target's form and the author's place in it, or the
    // author's place in a box.
    Cedit2::Place m_targetPlace;
    BoxPlace m_boxPlace;
    // The target as the author left it, and no target any more.
    void ReleaseTarget();
    void GiveBackKeyboard();
    // Checks from iCursor, applies automatic changes and stops at the next
    // problem, or ends the run with OK at the end of the text.
    void CheckText();
    void Suggest();
    // Takes a new text as the engine's copy, with room to grow.
    void SetCheckText(const CString& text);
    // Replaces `length` characters at `pos` in the target and the context
    // box.
    void ReplaceInWindows(int pos, int length, const CString& text);
    void SelectInTarget(int start, int end);
    void FillLexicons();
    // Moves the dialog off the target window when the two overlap.
    void PlaceBesideTarget();
    // The commands that act on the shown problem, off while the context box
    // is being edited.
    void EnableProblemCommands(BOOL enable);

    bool m_lfOnly = false;   // the plain text broke its lines with LF alone
};
