// The outline view's course-wide find-and-replace pass.

#include "app/CTov1View.h"

#include "document/CTovrin1Doc.h"
#include "document/SpellWalk.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cElem.h"
#include "resources/dialogs/findreplace.h"
#include "ui/FindReplaceDlg.h"

namespace {
constexpr UINT IDS_FIND_RANGE_OK = 15234;
}

CTov1View::TextPassDlgMaker CTov1View::findDlgMaker = [](CWnd* parent) -> std::unique_ptr<TextPassDlg> {
    return std::make_unique<FindReplaceDlg>(parent);
};

void CTov1View::OnFindReplace()
{
    if (!findDlgMaker)
        return;
    const POSITION pos = PassStart(true);
    if (!pos)
        return;
    // The dialog announces the end of the pass when it goes, however the
    // pass ends.
    const std::unique_ptr<TextPassDlg> dlg = findDlgMaker(this);
    if (!dlg)
        return;
    // The first run searches nothing: it takes the find text, the
    // replacement and the choices.
    dlg->SetPassCaption(CString());
    dlg->SetPassText(CString());
    if (dlg->RunPass() != TEXTPASS_DONE)
        return;
    if (!AskPassRange(static_cast<cElem*>(p_doc->lstElem.GetAt(pos))->GetType(), IDS_FIND_CAPTION, IDS_FIND_RANGE_OK)) {
        dlg->PassStopped();
        return;
    }
    FindReplaceCourse(*p_doc, pos, range, dlg.get());
    BuildTree();
}
