// The outline view's course-wide spelling pass.

#include "app/CTov1View.h"

#include "app/CourseRangeDlg.h"
#include "app/ItemRangeDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/SpellWalk.h"
#include "model/elements/ElemType.h"
#include "model/elements/TextPassDlg.h"
#include "model/elements/cElem.h"

namespace {

// Caption of both range dialogs of the pass.
constexpr UINT IDS_SPELL_RANGE_CAPTION = 16085;

} // namespace

CTov1View::TextPassDlgMaker CTov1View::spellDlgMaker;

void CTov1View::OnUpdateSpellCheck(CCmdUI* cmdUI)
{
    cmdUI->Enable(p_doc && spellDlgMaker ? TRUE : FALSE);
}

void CTov1View::OnSpellCheck()
{
    if (!p_doc || !spellDlgMaker || !tree.GetSafeHwnd())
        return;
    HTREEITEM item = hSelItem ? hSelItem : tree.GetFirstVisibleItem();
    if (!item)
        return;
    POSITION pos = tree.GetPos(item);
    if (!pos)
        pos = p_doc->lstElem.GetHeadPosition();
    if (!pos)
        return;
    const int type = static_cast<cElem*>(p_doc->lstElem.GetAt(pos))->GetType();
    CString caption;
    caption.LoadString(IDS_SPELL_RANGE_CAPTION);
    if (type == CLASSHEAD) {
        CourseRangeDlg dlg(this);
        dlg.szCaption = caption;
        if (dlg.DoModal() != IDOK)
            return;
        range.iRangeMode = dlg.iRangeMode;
        range.bRangeLogos = dlg.bRangeLogos;
        range.bRangeLayout = dlg.bRangeLayout;
        range.bRangeCourse = dlg.bRangeCourse;
        range.bRangeTests = dlg.bRangeTests;
        range.bRangeCss = dlg.bRangeCss;
        range.bRangeUsers = dlg.bRangeUsers;
        range.bRangeFaq = dlg.bRangeFaq;
        range.bRangeGloss = dlg.bRangeGloss;
        range.bRangeContacts = dlg.bRangeContacts;
    } else if (type == CHAPHEAD || type == PAGEHEAD) {
        ItemRangeDlg dlg(this);
        dlg.szCaption = caption;
        dlg.bPage = type == PAGEHEAD ? 1 : 0;
        if (dlg.DoModal() != IDOK)
            return;
        range.bRangeOn = dlg.iChoice != 0 ? 1 : 0;
    }
    // The dialog tells the user the pass has ended when it goes.
    const std::unique_ptr<TextPassDlg> dlg = spellDlgMaker(this);
    if (dlg)
        SpellCheckCourse(*p_doc, pos, range, dlg.get());
}
