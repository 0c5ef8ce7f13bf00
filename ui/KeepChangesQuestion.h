#pragma once
// What Esc does in an editor that may hold changes it has not stored: with
// none it leaves them (Discard, nothing to lose); with some it asks the
// author: Yes keeps them and closes, No discards them and closes, Cancel
// goes back to the editor.

#include "platform/core/CString.h"

enum class EscChoice { Keep, Discard, Stay };

EscChoice AskOnEsc(bool unstored);

// Whether a control's text is the text stored: a control gives its lines
// back with other line ends than a text read from a file, and blanks and
// line ends at the end show nothing.
bool SameText(const CString& shown, const CString& stored);
