#pragma once
// The dialog side of the elements' text passes. The spelling pass and the
// find-and-replace pass walk an element's editable texts in a fixed order;
// for each one they show the text under a caption, run the dialog modally and,
// when it ends with OK, take the possibly changed text back and go on. The
// spelling and the find-and-replace dialogs implement this interface; tests
// drive the passes with a scripted one.

#include "platform/core/CString.h"

class TextPassDlg {
public:
    virtual ~TextPassDlg() = default;

    virtual void SetPassCaption(const CString& caption) = 0;
    virtual void SetPassText(const CString& text) = 0;
    virtual CString GetPassText() const = 0;
    // Runs the dialog modally; 1 (OK) takes the text back, anything else
    // ends the pass.
    virtual int RunPass() = 0;
    // The author ended the pass outside the dialog's runs; a dialog that
    // announces the end says it was stopped.
    virtual void PassStopped() {}
};

// Results of a whole pass.
constexpr int TEXTPASS_DONE = 1;
constexpr int TEXTPASS_CANCELLED = 2;

// One step of a pass: shows `text` under `caption` and, on OK, copies the
// edited text back into `text`. False when the user ended the pass.
bool RunTextPassStep(TextPassDlg* dlg, const CString& caption, CString& text);

// A text used as a caption: its first 40 characters followed by "..." when
// it is longer than that.
CString ShortCaption(const CString& text);
