// The outline view's course-wide spelling pass, and the start and range
// that it and the find-and-replace pass share.

#include "app/CTov1View.h"

#include "app/CourseRangeDlg.h"
#include "app/ItemRangeDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/DocumentWatch.h"
#include "document/SpellWalk.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cElem.h"

namespace {

// Caption of both range dialogs of the pass.
constexpr UINT IDS_SPELL_RANGE_CAPTION = 16085;
constexpr UINT IDS_SPELL_RANGE_OK = 15233;

} // namespace

CTov1View::TextPassDlgMaker CTov1View::spellDlgMaker;

POSITION CTov1View::PassStart(bool orFirstVisible) const
{
    if (!p_doc || !tree.GetSafeHwnd())
        return nullptr;
    const HTREEITEM firstVisible = tree.GetFirstVisibleItem();
    const HTREEITEM item = hSelItem ? hSelItem : firstVisible;
    if (!item)
        return nullptr;
    POSITION pos = tree.GetPos(item);
    if (!pos)
        pos = orFirstVisible ? (firstVisible ? tree.GetPos(firstVisible) : nullptr)
                             : p_doc->lstElem.GetHeadPosition();
    return pos;
}

bool CTov1View::AskPassRange(int type, UINT captionId, UINT okTextId)
{
    CString caption;
    caption.LoadString(captionId);
    // The range dialogs are the copy command's; their OK button says what
    // this pass does instead.
    const CString okText = LoadResString(okTextId);
    // A course closed meanwhile took this view with it.
    const DocumentWatch watch(*p_doc);
    if (type == CLASSHEAD) {
        CourseRangeDlg dlg(this);
        dlg.szCaption = caption;
        dlg.szOkText = okText;
        if (dlg.DoModal() != IDOK || watch.Gone())
            return false;
        dlg.CopyTo(range);
    } else if (type == CHAPHEAD || type == PAGEHEAD) {
        ItemRangeDlg dlg(this);
        dlg.szCaption = caption;
        dlg.szOkText = okText;
        dlg.bPage = type == PAGEHEAD ? 1 : 0;
        if (dlg.DoModal() != IDOK || watch.Gone())
            return false;
        range.bRangeOn = dlg.iChoice != 0 ? 1 : 0;
    }
    return true;
}

void CTov1View::OnUpdateSpellCheck(CCmdUI* cmdUI)
{
    cmdUI->Enable(p_doc && spellDlgMaker ? TRUE : FALSE);
}

void CTov1View::OnSpellCheck()
{
    if (!spellDlgMaker)
        return;
    const POSITION pos = PassStart(false);
    if (!pos)
        return;
    if (!AskPassRange(static_cast<cElem*>(p_doc->lstElem.GetAt(pos))->GetType(), IDS_SPELL_RANGE_CAPTION, IDS_SPELL_RANGE_OK))
        return;
    // The dialog tells the user the pass has ended when it goes.
    const std::unique_ptr<TextPassDlg> dlg = spellDlgMaker(this);
    if (dlg)
        SpellCheckCourse(*p_doc, pos, range, dlg.get());
}
