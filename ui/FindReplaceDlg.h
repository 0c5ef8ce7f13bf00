#pragma once
// Finds a text in one text after another and replaces the hits one by one,
// all at once, or lets the author edit the text by hand. One object serves a
// whole pass: its owner hands it each text with a label saying where the
// text stands, runs it and takes the edited text back. The find text, the
// replacement, the ignore-case choice and a replace-all decision carry over
// from text to text, so every run after the first searches at once and a
// text without a hit passes unseen. While the object lives a progress
// window shows that a pass is going on; when it goes, the end of the pass
// is announced.
//
// A run ends with 1 when the search reached the end of the text (the edited
// text is then in szText) and with 2 on Cancel or an empty find text. The
// search never wraps around.

#include "model/elements/TextPassDlg.h"
#include "ui/BDlg.h"
#include "ui/PrgDlg.h"
#include "ui/TextButton.h"

class CEdit;

class FindReplaceDlg : public BDlg, public TextPassDlg {
public:
    explicit FindReplaceDlg(CWnd* parent = nullptr);
    ~FindReplaceDlg() override;

    BOOL OnInitDialog() override;
    // Searches the text box from iPos and stops at the next hit, or, with
    // replace all, replaces every hit up to the end; at the end the run
    // ends with the text box's text.
    void FindNext();

    void SetPassCaption(const CString& caption) override { szLabel = caption; }
    void SetPassText(const CString& text) override { szText = text; }
    CString GetPassText() const override { return szText; }
    int RunPass() override;
    void PassStopped() override { m_stopped = true; }

    PrgDlg dlgProgress;
    CString szText;
    CString szFind;
    CString szReplace;
    CString szLabel;
    TextButton btnReplace;
    TextButton btnSkip;
    TextButton btnReplaceAll;
    TextButton btnCancel;
    TextButton btnUndo;
    int bIgnoreCase = 0;
    int bReplaceAll = 0;
    int bEditMode = 0;
    int bFirstRun = 1;
    int iPos = 0;
    int iHit = -1;

protected:
    void OnReplace();
    void OnSkip();
    void OnReplaceAll();
    void OnUndo();
    void OnTextFocus();
    void OnTextChange();
    void OnFindChange();
    void OnReplacementChange();
    DECLARE_MESSAGE_MAP()

private:
    // The last run ended without OK: the pass was stopped, and the
    // closing message says so.
    bool m_stopped = false;
    CEdit* TextBox();
    // Hand editing disables skip, replace all, Cancel and the ignore-case
    // box, and the replace button resumes the search.
    void SetEditMode(bool on);
    // Selects `length` characters at `pos` and brings them into view.
    void ShowSpan(int pos, int length);
    // Replaces the text box's selection, not undoably.
    void ReplaceInBox(const CString& text);
    // The undo button is enabled exactly while the text box can undo.
    void UpdateUndo();
    // Ends the run with the text box's text.
    void Finish();
    // The text box's text as the caller gave it: its line breaks in the
    // caller's form.
    CString BoxText();

    // The caller's text had no CR: its line breaks are bare line feeds.
    bool m_lineFeeds = true;
};
