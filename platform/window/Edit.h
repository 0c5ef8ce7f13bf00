#pragma once
// "EDIT": single-line and multi-line text boxes. The parent hears EN_CHANGE
// after every change of the text (typed, set, replaced or undone),
// EN_SETFOCUS and EN_KILLFOCUS.
//
// A multi-line box reads its line breaks as CR LF, and every position it
// takes or gives counts a break as those two characters, so positions found
// in its window text select the same characters in the box. Lines are the
// lines as shown: a wrapped paragraph has several.

#include "platform/window/Wnd.h"

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // Selects from start up to end; end -1 selects to the end of the text,
    // start -1 removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    // Without canUndo the replacement cannot be undone: the undo buffer is
    // emptied.
    void ReplaceSel(const char16_t* text, BOOL canUndo = FALSE);
    void LimitText(int maxChars = 0);
    void SetLimitText(UINT maxChars) { LimitText(static_cast<int>(maxChars)); }
    UINT GetLimitText() const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    int GetLineCount() const;
    // The line holding a position (-1: the caret's).
    int LineFromChar(int index = -1) const;
    // Where a line starts (-1: the caret's line); -1 past the last line.
    int LineIndex(int line = -1) const;
    int GetFirstVisibleLine() const;
    // Scrolls by whole lines (negative: up) and characters sideways.
    BOOL LineScroll(int lines, int chars = 0);
    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
};
