#pragma once
// Texts of the pass dialogs: a control's own string, or the marker of a
// missing one, and a caption without its "&".

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CWnd;

// The button texts the pass dialogs share: Cancel, and OK's own text where
// the dialog is given none.
constexpr UINT IDS_OK_TEXT = 15232;
constexpr UINT IDS_CANCEL = 2;

CString PassControlText(UINT id);
CString WithoutAmpersands(CString text);
// Sets each control's text from the string of its own id.
void SetPassControlTexts(CWnd* dialog, const UINT* ids, int count);
