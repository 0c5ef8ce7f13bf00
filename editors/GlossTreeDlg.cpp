/*
 * Shows the glossary as a tree and passes the user's actions on to the document or to ctl, which
 * supplies the rows. FillTree is the centre: it rebuilds the rows from ctl.Items() and keeps each
 * row's term in the item parameter, which the handlers read back through TermOf. ShowDlg prepares
 * captions, pictures and rows for showing and releases the pictures for hiding. The flag iCreated
 * tells whether the editor counts as open, and m_filling keeps a rebuild from being taken for user
 * input.
 */
#include "editors/GlossTreeDlg.h"

#include "document/CTovrin1Doc.h"
#include "document/ElemClipboard.h"
#include "editors/GlossDlg.h"
#include "model/elements/cGlossHead.h"
#include "platform/core/Resources.h"
#include "platform/window/Gdi.h"
#include "platform/window/WaitCursor.h"
#include "platform/window/WinApp.h"
#include "resources/dialogs/backmatter.h"
#include "ui/ControlCaption.h"
#include "resources/dialogs/editorbase.h"
#include "ui/SpellDlg.h"
#include "ui/WindowClipboard.h"

#include <utility>

namespace {

constexpr UINT kButtons[] = {IDC_TREE_CLOSE, IDC_TREE_NEW_TERM, IDC_TREE_COPY_ALL,
                             IDC_TREE_COPY_ONE, IDC_TREE_DELETE, IDC_TREE_SPELL};
// The order gives each picture its index in the image list, 0 to 3. Rows name their picture by
// that index, and OnEndLabelEdit compares it with GlossTreeCtl::kFigure, so the two orders must
// agree.
constexpr UINT kPictures[] = {IDB_TREE_TERM, IDB_TREE_DEFINITION, IDB_TREE_FIGURE, IDB_TREE_SOUND};
constexpr int kPictureSize = 11;

} // namespace

BEGIN_MESSAGE_MAP(GlossTreeDlg, BDlg)
    ON_COMMAND(IDC_TREE_CLOSE, OnClose)
    ON_COMMAND(IDC_TREE_NEW_TERM, OnNewTerm)
    ON_COMMAND(IDC_TREE_COPY_ONE, OnCopyOne)
    ON_COMMAND(IDC_TREE_COPY_ALL, OnCopyAll)
    ON_COMMAND(IDC_TREE_SPELL, OnSpellCheck)
    ON_COMMAND(IDC_TREE_DELETE, OnDeleteGlossary)
    ON_NOTIFY(NM_DBLCLK, IDC_TREE, OnItemDblClk)
    ON_NOTIFY(TVN_ENDLABELEDIT, IDC_TREE, OnEndLabelEdit)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_TREE, OnItemExpanding)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSelChanged)
END_MESSAGE_MAP()

GlossTreeDlg::GlossTreeDlg(CTovrin1Doc& doc) : BDlg(IDD_GLOSS_TREE, nullptr), p_doc(&doc), ctl(doc) {}

GlossTreeDlg::~GlossTreeDlg()
{
    if (m_hWnd)
        DestroyWindow();
}

bool GlossTreeDlg::CreateFor(CTovrin1Doc& doc)
{
    p_doc = &doc;
    if (!Create(IDD_GLOSS_TREE, nullptr))
        return false;
    iCreated = 1;
    return true;
}

bool GlossTreeDlg::IsVisible() const
{
    return m_hWnd && IsWindowVisible();
}

// Refills a tree that is on screen and reports whether it did. A hidden one is left alone, since
// ShowDlg fills it when it is next shown.
bool GlossTreeDlg::ShowStored()
{
    if (!iCreated || !IsVisible())
        return false;
    FillTree();
    return true;
}

void GlossTreeDlg::Focus()
{
    if (m_hWnd && SetForegroundWindow())
        SetFocus();
}

void GlossTreeDlg::DestroyEditor()
{
    if (m_hWnd)
        DestroyWindow();
    hItems.clear();
    iCreated = 0;
}

BOOL GlossTreeDlg::OnInitDialog()
{
    ElemClipboardFormatIds();
    BDlg::OnInitDialog();
    return TRUE;
}

BOOL GlossTreeDlg::ShowDlg(int command)
{
    if (!m_hWnd)
        return FALSE;
    if (command != SW_SHOW) {
        iCreated = 0;
        // The control does not own this list, so it is detached before the list is deleted;
        // otherwise the tree would be left with a dead handle.
        treeCtrl.SetImageList(nullptr, TVSIL_NORMAL);
        m_images.DeleteImageList();
        return ShowWindow(command);
    }
    SetWindowText(ControlCaption(IDS_GLOSS_CAPTION));
    if (CWnd* label = GetDlgItem(IDC_TREE_LABEL))
        label->SetWindowText(ControlCaption(IDC_TREE_LABEL));
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        TextButton& button = m_buttons[i];
        if (!button.m_hWnd)
            button.Bind(kButtons[i], this);
        button.SetWindowText(ControlCaption(kButtons[i] == IDC_TREE_SPELL ? IDS_BACK_SPELL : kButtons[i]));
    }
    if (!treeCtrl.m_hWnd)
        treeCtrl.SubclassDlgItem(IDC_TREE, this);
    m_images.Create(kPictureSize, kPictureSize, ILC_COLOR24 | ILC_MASK, 3, 2);
    for (UINT id : kPictures) {
        CBitmap bitmap;
        bitmap.LoadBitmap(id);
        // The image list copies the pixels, so the bitmap may go at the end of each round. Black
        // is the mask colour: black pixels become transparent.
        m_images.Add(&bitmap, RGB(0, 0, 0));
    }
    treeCtrl.SetImageList(&m_images, TVSIL_NORMAL);
    FillTree();
    iCreated = 1;
    DisableCopy();
    return ShowWindow(SW_SHOW);
}

void GlossTreeDlg::FillTree()
{
    if (!treeCtrl.m_hWnd)
        return;
    CWaitCursor wait;
    m_filling = 1;
    // Drawing off: the tree makes its rows once, when it is back on.
    treeCtrl.SetRedraw(FALSE);
    treeCtrl.DeleteAllItems();
    hItems.clear();
    std::vector<GlossTreeCtl::Item> items = ctl.Items();
    hItems.reserve(items.size());
    for (GlossTreeCtl::Item& item : items) {
        // A parent must come before its children in Items(), because its handle is looked up among
        // those already inserted: a row with parent 0 hangs below hItems[0], and a negative parent
        // means the top level.
        const HTREEITEM parent =
            item.parent < 0 ? TVI_ROOT : hItems[static_cast<std::size_t>(item.parent)];
        hItems.push_back(treeCtrl.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM,
                                             std::move(item.label), item.image, item.image, 0, 0,
                                             reinterpret_cast<LPARAM>(item.term), parent, TVI_LAST));
    }
    // Expanding waits until the children exist, as the control cannot open an item that has none.
    // It sends TVN_ITEMEXPANDING, which OnItemExpanding ignores while m_filling is set.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].parent < 0 && ctl.Expanded(items[i].term))
            treeCtrl.Expand(hItems[i], TVE_EXPAND);
    treeCtrl.SetRedraw(TRUE);
    m_filling = 0;
}

void GlossTreeDlg::DisableCopy()
{
    if (CWnd* copy = GetDlgItem(IDC_TREE_COPY_ONE))
        copy->EnableWindow(FALSE);
}

POSITION GlossTreeDlg::TermOf(HTREEITEM item) const
{
    return item ? reinterpret_cast<POSITION>(treeCtrl.GetItemData(item)) : nullptr;
}

void GlossTreeDlg::OnSelChanged(NMHDR*, LRESULT* result)
{
    if (CWnd* copy = GetDlgItem(IDC_TREE_COPY_ONE))
        copy->EnableWindow(treeCtrl.GetSelectedItem() ? TRUE : FALSE);
    *result = 0;
}

void GlossTreeDlg::OnNewTerm()
{
    p_doc->ShowGlossTerm(CString());
}

void GlossTreeDlg::OnItemDblClk(NMHDR*, LRESULT* result)
{
    *result = 0;
    const POSITION term = TermOf(treeCtrl.GetSelectedItem());
    if (!term)
        return;
    p_doc->ShowGlossTerm(static_cast<cGlossHead*>(p_doc->lstElem2.GetAt(term))->szTerm);
}

void GlossTreeDlg::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    *result = 0;
    int image = 0;
    int selected = 0;
    treeCtrl.GetItemImage(info->item.hItem, image, selected);
    if (image == GlossTreeCtl::kFigure) {
        *result = 1;
        return;
    }
    // A null text means that the edit was cancelled.
    if (!info->item.pszText)
        return;
    const CString text(info->item.pszText);
    // With result 0 the control drops the edited label, so the new text is set here.
    treeCtrl.SetItemText(info->item.hItem, text);
    if (ctl.EndLabelEdit(image, TermOf(info->item.hItem), text))
        FillTree();
}

void GlossTreeDlg::OnItemExpanding(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // The remembered state is flipped, not set. Without this test, a fill that reopens a term
    // would mark it as closed.
    if (m_filling)
        return;
    const auto* view = reinterpret_cast<NMTREEVIEW*>(header);
    ctl.ToggleExpanded(TermOf(view->itemNew.hItem));
}

void GlossTreeDlg::CopyToClipboard(int all)
{
    POSITION term = nullptr;
    if (!all) {
        // A null term stands for the whole glossary in the call below, so with nothing selected
        // the method must return rather than copy everything.
        term = TermOf(treeCtrl.GetSelectedItem());
        if (!term)
            return;
    }
    WriteCopyBlock(this, *p_doc, BackMatter::CopyGlossary(*p_doc, term));
}

void GlossTreeDlg::OnSpellCheck()
{
    SpellDlg spell(this);
    spell.szLabel.Empty();
    ctl.SpellCheck(spell);
    if (p_doc->lstElem2.GetCount() > 0)
        FillTree();
}

void GlossTreeDlg::OnDeleteGlossary()
{
    if (p_doc->lstElem2.GetCount() > 0) {
        // The glossary editor holds positions of terms about to go.
        if (GlossDlg* editor = p_doc->p_glossDlg; editor && editor->WindowCreated())
            editor->CloseDlg();
        // On false the tree stays open. An empty glossary skips this block and the window just
        // closes.
        if (!ctl.DeleteGlossary())
            return;
    }
    CloseDlg();
}

void GlossTreeDlg::OnClose()
{
    CloseDlg();
}

// The window is modeless, so it has to be destroyed; ending it like a modal dialog would only hide
// it.
void GlossTreeDlg::OnCancel()
{
    CloseDlg();
}

void GlossTreeDlg::CloseDlg()
{
    // Hiding comes first because ShowDlg detaches the image list from the tree, which needs the
    // tree window to exist.
    ShowDlg(SW_HIDE);
    DestroyEditor();
    FocusMainWindow();
}
