/*
 * Runs the four picture pages as one modal sheet over a single course document. DoModal first
 * makes sure the course has a graphics set, hands the pages the document and a pointer back to the
 * sheet, and after the run decides whether a set made for it stays. The pages report through
 * MarkStored, whose two flags carry that decision. pDoc has to be set before DoModal, which reads
 * it at once.
 */
#include "appearance/GraphProp.h"

#include "appearance/GraphicsSets.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cRegInfo.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/graphics.h"

BEGIN_MESSAGE_MAP(GraphProp, CPropertySheet)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

GraphProp::GraphProp(const CString& caption, CWnd* parent, UINT firstPage)
    : CPropertySheet(caption.GetString(), parent, firstPage), pToolTip(std::make_unique<CToolTipCtrl>())
{
    tabCtrl.brFace.CreateSysColorBrush(COLOR_BTNFACE);
    tabCtrl.brMarked.CreateSolidBrush(MARKED_TAB_COLOR);
    m_dwFlags |= PSH_NOAPPLYNOW;
    // Tabs count in this order, so index 1 is page3; the captions and tips in OnInitDialog go by
    // tab index, not by page number.
    AddPage(&page1);
    AddPage(&page3);
    AddPage(&page2);
    AddPage(&page4);
}

GraphProp::~GraphProp() = default;

INT_PTR GraphProp::DoModal()
{
    // Read before EnsureGraphicsSet, since afterwards a new set could not be told from one the
    // course already had.
    const bool made = pDoc->p_graphSet == nullptr;
    const COLORREF regColour = pDoc->p_regInfo ? pDoc->p_regInfo->clrRegTitle : 0;
    EnsureGraphicsSet(*pDoc);
    for (GraphicsPage* page : {static_cast<GraphicsPage*>(&page1), static_cast<GraphicsPage*>(&page2),
                               static_cast<GraphicsPage*>(&page3), static_cast<GraphicsPage*>(&page4)}) {
        page->pDoc = pDoc;
        page->pSheet = this;
    }
    const BOOL wasModified = pDoc->IsModified();
    const INT_PTR result = CPropertySheet::DoModal();
    // The pages took back their check boxes' changes (OnCancel).
    const bool checkBoxesOnly = result != IDOK && !m_storedOther;
    // Ticking a box in an unmodified course and pressing Esc leaves the course unmodified again;
    // had a colour been chosen too, m_storedOther would be true and the modified flag would stay.
    if (checkBoxesOnly)
        pDoc->SetModifiedFlag(wasModified);
    if (made && (!m_stored || checkBoxesOnly)) {
        // Nothing was stored: the course goes back to having no set.
        cGraphSet* set = pDoc->p_graphSet;
        if (POSITION at = pDoc->lstElem.Find(set))
            pDoc->lstElem.RemoveAt(at);
        delete set;
        pDoc->p_graphSet = nullptr;
        if (pDoc->p_regInfo)
            pDoc->p_regInfo->clrRegTitle = regColour;
    }
    return result;
}

BOOL GraphProp::OnInitDialog()
{
    const BOOL result = CPropertySheet::OnInitDialog();
    CTabCtrl* tabs = GetTabControl();
    for (int i = 0; i < 4; ++i) {
        TCITEM item{};
        item.mask = TCIF_TEXT;
        const CString text = FilterResString(LoadResString(IDS_GRAPH_TABS + static_cast<UINT>(i)));
        item.pszText = const_cast<char16_t*>(text.GetString());
        tabs->SetItem(i, &item);
    }
    if (!pToolTip->Create(this))
        return result;
    pToolTip->SetMaxTipWidth(250);
    // The tabs in one row, drawn by the coloured strip.
    if (tabCtrl.SubclassDlgItem(AFX_IDC_TAB_CONTROL, this)) {
        tabCtrl.ModifyStyle(0, TCS_OWNERDRAWFIXED);
        tabCtrl.iLayout = 1;
        tabs = &tabCtrl;
    }
    // Measured after the style change, since the tips are tied to fixed rectangles that must match
    // the tabs as finally laid out.
    for (int i = 0; i < 4; ++i) {
        CRect tab;
        tabs->GetItemRect(i, &tab);
        pToolTip->AddTool(tabs, FilterResString(LoadResString(IDS_GRAPH_TAB_TIPS + static_cast<UINT>(i))), &tab,
                          static_cast<UINT_PTR>(i + 1));
    }
    pToolTip->Activate(TRUE);
    SetDlgItemText(IDOK, FilterResString(LoadResString(IDS_GRAPH_OK)));
    if (btnOK.Bind(IDOK, this)) {
        CRect r;
        btnOK.GetWindowRect(&r);
        ScreenToClient(&r);
        // Adds 18 pixels left and right and 2 above and below: a button of 80 by 24 becomes 116 by
        // 28.
        r.InflateRect(18, 2);
        btnOK.MoveWindow(r, FALSE);
    }
    SetDlgItemText(IDCANCEL, FilterResString(LoadResString(2)));
    if (CWnd* cancel = GetDlgItem(IDCANCEL))
        cancel->ShowWindow(SW_HIDE);
    return result;
}

void GraphProp::PrepareSheetTemplate(DialogTemplate& sheet)
{
    UseGraphicsSheetFont(sheet);
}

HBRUSH GraphProp::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return GraphicsPage::DialogColours(CPropertySheet::OnCtlColor(dc, wnd, ctlColor), dc, wnd, ctlColor);
}

BOOL GraphProp::PreTranslateMessage(MSG* msg)
{
    if (pToolTip)
        pToolTip->RelayEvent(msg);
    return CPropertySheet::PreTranslateMessage(msg);
}
