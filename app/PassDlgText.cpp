/*
 * Loads the pass dialogs' control texts by id, putting a visible marker where the string is empty.
 */
#include "app/PassDlgText.h"

#include "platform/core/Resources.h"
#include "platform/window/Wnd.h"

CString PassControlText(UINT id)
{
    const CString text = LoadResString(id);
    return text.IsEmpty() ? CString(u"Missing   ***") : text;
}

// The text comes in by value, so the caller's string keeps its ampersands.
CString WithoutAmpersands(CString text)
{
    text.Remove(u'&');
    return text;
}

void SetPassControlTexts(CWnd* dialog, const UINT* ids, int count)
{
    for (int i = 0; i < count; ++i)
        dialog->SetDlgItemText(static_cast<int>(ids[i]), PassControlText(ids[i]).GetString());
}
