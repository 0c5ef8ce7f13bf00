#include "ui/KeepChangesQuestion.h"

#include "platform/core/MessageBox.h"
#include "resources/dialogs/editorbase.h"

EscChoice AskOnEsc(bool unstored)
{
    if (!unstored)
        return EscChoice::Discard;
    switch (AfxMessageBox(IDS_EDITOR_KEEP_ASK, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES: return EscChoice::Keep;
    case IDNO: return EscChoice::Discard;
    default: return EscChoice::Stay;
    }
}

namespace {

// Line ends as LF, and nothing blank at the end.
CString AsShown(CString text)
{
    text.Replace(u"\r\n", u"\n");
    text.Replace(u'\r', u'\n');
    text.TrimRight();
    return text;
}

} // namespace

bool SameText(const CString& shown, const CString& stored)
{
    return AsShown(shown) == AsShown(stored);
}
