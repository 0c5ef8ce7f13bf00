/*
 * Runs single steps of a text pass and shortens texts into captions.
 */
#include "model/elements/TextPassDlg.h"

namespace {
constexpr int kPassOk = 1;
constexpr int kCaptionLength = 40;
} // namespace

bool RunTextPassStep(TextPassDlg* dlg, const CString& caption, CString& text)
{
    if (!dlg)
        return false;
    dlg->SetPassCaption(caption);
    dlg->SetPassText(text);
    if (dlg->RunPass() != kPassOk)
        return false;
    // Reached only after OK, so an ended pass leaves the caller's text unchanged.
    text = dlg->GetPassText();
    return true;
}

CString ShortCaption(const CString& text)
{
    if (text.GetLength() <= kCaptionLength)
        return text;
    return text.Left(kCaptionLength) + u"...";
}
