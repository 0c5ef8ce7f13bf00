/*
 * Drives a page from its Description: OnInitDialog attaches the listed controls, notes the slot
 * states and lets the derived page fill in its values. Clicks then write straight into the
 * graphics set, the course head or the page's colour fields and tell the sheet through Stored or
 * CheckBoxStored, which decides what Esc may undo. The derived page supplies LoadControls and
 * StoreOptions and can hook in after a slot, a colour or a reset has changed. pDoc must be set
 * before the page's window is created, because Set and Head go through it.
 */
#include "appearance/GraphicsPage.h"

#include "appearance/ControlId.h"
#include "appearance/GraphProp.h"
#include "appearance/GraphicsSets.h"
#include "appearance/SlotIndex.h"
#include "document/CTovrin1Doc.h"
#include "document/CourseFileUse.h"
#include "document/masters/MasterCopy.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cGraphSet.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/DC.h"
#include "resources/dialogs/graphics.h"
#include "ui/ControlCaption.h"
#include "ui/DialogBrush.h"
#include "ui/PictureImport.h"
#include "ui/grphvw.h"

#include <algorithm>

namespace {

// The site icon's slot, which takes an icon file.
constexpr int kIconSlot = 56;

// The even slot of a pair leads and the odd one after it follows: if 10 and 11 are paired, this is
// true for 10 and false for 11. An unpaired slot gives false.
bool StartsPair(int slot)
{
    return IsPairedGraphicsEntry(slot) && slot % 2 == 0;
}

} // namespace

void UseGraphicsSheetFont(DialogTemplate& sheetOrPage)
{
    sheetOrPage.face = u"Arial";
    sheetOrPage.pointSize = 12;
    sheetOrPage.weight = FW_NORMAL;
    sheetOrPage.italic = FALSE;
}

DialogTemplate GraphicsPageTemplate(UINT templateId)
{
    // A template that is not found becomes an empty one, so the id is set afterwards in either
    // case.
    DialogTemplate page = ResourceModule::Current().GetDialog(templateId).value_or(DialogTemplate{});
    page.id = templateId;
    UseGraphicsSheetFont(page);
    return page;
}

// Both slot ranges span 57 ids, for slots 0 to 56, and the handlers get the slot back by
// subtracting the base id. A slot above 56 would need wider ranges.
BEGIN_MESSAGE_MAP(GraphicsPage, CPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_GRAPH_SLOT_BUTTON, IDC_GRAPH_SLOT_BUTTON + 56, OnBrowseSlot)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_GRAPH_SLOT_CHECK, IDC_GRAPH_SLOT_CHECK + 56, OnClearSlot)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_GRAPH_SWATCH_FIRST, IDC_GRAPH_SWATCH_LAST, OnColor)
    ON_BN_CLICKED(IDC_GRAPH_RESET, OnResetGraphics)
    ON_BN_CLICKED(IDC_GRAPH_IN_PAGES, OnBothOff)
    ON_BN_CLICKED(IDC_GRAPH_IN_SHEET, OnBothOff)
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

GraphicsPage::GraphicsPage(Description description)
    : CPropertyPage(GraphicsPageTemplate(description.templateId)), m_description(std::move(description)),
      pToolTip(std::make_unique<CToolTipCtrl>())
{
}

GraphicsPage::~GraphicsPage() = default;

BOOL GraphicsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (UINT id : m_description.captioned)
        SetDlgItemText(Id(id), ControlCaption(id));
    // The wrappers are held by pointer because they are bound to live windows: growing the vector
    // must not move them.
    for (UINT id : m_description.buttons) {
        m_buttons.push_back(std::make_unique<TextButton>());
        m_buttons.back()->Bind(id, this);
    }
    for (UINT id : m_description.frames) {
        m_frames.push_back(std::make_unique<GroupBox>());
        m_frames.back()->SubclassDlgItem(id, this);
    }
    for (UINT id : m_description.swatches) {
        m_swatches.push_back(std::make_unique<SwatchButton>());
        // The swatch gets the address of the colour field, not a copy of its value, so the field
        // has to outlive the page's window.
        m_swatches.back()->Bind(id, this, ColourOf(id));
    }
    if (pToolTip->Create(this)) {
        pToolTip->SetMaxTipWidth(250);
        for (const auto& [control, tip] : m_description.tips)
            if (CWnd* tool = GetDlgItem(Id(control)))
                pToolTip->AddTool(tool, FilterResString(LoadResString(tip)));
        pToolTip->Activate(TRUE);
    }
    for (int slot : m_description.slots) {
        PictureBtn& button = btnSlot[At(slot)];
        // A slot without a control in the template is passed over; its PictureBtn keeps no window,
        // which OnPaint tests for.
        if (!button.SubclassDlgItem(IDC_GRAPH_SLOT_BUTTON + slot, this))
            continue;
        button.ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
        button.pDoc = pDoc;
        button.iMode = 2;
        button.iSlot = slot;
    }
    // Stored in the order of m_description.slots, as OnCancel pairs the two lists by index.
    for (int slot : m_description.slots)
        m_slotFromAtStart.push_back(Set().iFrom[At(slot)]);
    KeepCheckBoxState();
    LoadControls();
    // Set last: until the controls show the course's values, OnKillActive must not store them and
    // OnCancel has nothing to put back.
    m_loaded = true;
    return TRUE;
}

void GraphicsPage::OnCancel()
{
    // A page that was not shown has no saved states, and m_loaded is still false for it.
    if (m_loaded) {
        for (std::size_t i = 0; i < m_slotFromAtStart.size(); ++i)
            Set().iFrom[At(m_description.slots[i])] = m_slotFromAtStart[i];
        RestoreCheckBoxState();
    }
    CPropertyPage::OnCancel();
}

BOOL GraphicsPage::PreTranslateMessage(MSG* msg)
{
    if (pToolTip)
        pToolTip->RelayEvent(msg);
    return CPropertyPage::PreTranslateMessage(msg);
}

BOOL GraphicsPage::OnKillActive()
{
    // FALSE keeps the user on the page, so a derived page can refuse to be left while an entry is
    // not acceptable.
    if (m_loaded && !StoreOptions())
        return FALSE;
    return CPropertyPage::OnKillActive();
}

HBRUSH GraphicsPage::GraphPageCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return DialogColours(CPropertyPage::OnCtlColor(dc, wnd, ctlColor), dc, wnd, ctlColor);
}

HBRUSH GraphicsPage::DialogColours(HBRUSH answer, CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (!wnd || !wnd->m_hWnd || ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX)
        return answer;
    const CString cls = wnd->GetClassName();
    // The class name is needed besides ctlColor because a read-only or disabled edit asks for its
    // colours as a static control and would otherwise get the dialog brush.
    for (const char16_t* kept : {u"EDIT", u"COMBOBOX", u"COMBOLBOX", u"LISTBOX", u"SysTreeView32"})
        if (cls.CompareNoCase(kept) == 0)
            return answer;
    dc->SetBkMode(TRANSPARENT);
    return GetDialogBrush();
}

HBRUSH GraphicsPage::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return GraphPageCtlColor(dc, wnd, ctlColor);
}

void GraphicsPage::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillRect(&client, GetDialogBrush());
    // The fill above covers the whole client area, so the swatches and picture buttons are asked
    // to draw themselves again on top of it.
    for (auto& swatch : m_swatches)
        swatch->Invalidate();
    for (int slot : m_description.slots)
        if (btnSlot[At(slot)].m_hWnd)
            btnSlot[At(slot)].Invalidate();
}

cGraphSet& GraphicsPage::Set()
{
    return EnsureGraphicsSet(*pDoc);
}

cClassHead& GraphicsPage::Head()
{
    // Without a course head the pages share this one object, so callers need no null check; what
    // they write into it does not reach the course.
    static cClassHead none;
    cClassHead* head = pDoc->CourseHead();
    return head ? *head : none;
}

void GraphicsPage::Stored()
{
    pDoc->SetModifiedFlag();
    if (pSheet)
        pSheet->MarkStored();
}

void GraphicsPage::CheckBoxStored()
{
    pDoc->SetModifiedFlag();
    // Passing true leaves m_storedOther as it is, which lets the sheet put the modified flag back
    // on Esc. A change that Esc does not undo has to go through Stored instead.
    if (pSheet)
        pSheet->MarkStored(true);
}

void GraphicsPage::Check(UINT id, bool on)
{
    CheckDlgButton(Id(id), on ? BST_CHECKED : BST_UNCHECKED);
}

bool GraphicsPage::Ticked(UINT id) const
{
    return IsDlgButtonChecked(Id(id)) == BST_CHECKED;
}

void GraphicsPage::Enable(UINT id, bool on)
{
    if (CWnd* control = GetDlgItem(Id(id)))
        control->EnableWindow(on ? TRUE : FALSE);
}

void GraphicsPage::Repaint(UINT id)
{
    if (CWnd* control = GetDlgItem(Id(id)))
        control->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void GraphicsPage::ShowSlotCaptions()
{
    const cGraphSet& set = Set();
    for (int slot : m_description.slots) {
        const CString& name = set.szFile[At(slot)];
        SetDlgItemText(IDC_GRAPH_SLOT_BUTTON + slot, name.IsEmpty() ? LoadResString(IDS_GRAPH_NO_PICTURE) : name);
    }
}

void GraphicsPage::EnableSlotButtons(int slot, bool on)
{
    Enable(IDC_GRAPH_SLOT_BUTTON + slot, on);
    if (StartsPair(slot))
        Enable(IDC_GRAPH_SLOT_BUTTON + slot + 1, on);
}

void GraphicsPage::ShowSlotStates()
{
    const cGraphSet& set = Set();
    for (int slot : m_description.slots) {
        // The second slot of a pair has no state of its own to show: the first one's check box
        // governs both buttons.
        if (IsPairedGraphicsEntry(slot) && !StartsPair(slot))
            continue;
        const int state = set.iFrom[At(slot)];
        const bool own = state != cGraphSet::FROM_NONE && state != cGraphSet::FROM_SET;
        Check(IDC_GRAPH_SLOT_CHECK + slot, own);
        EnableSlotButtons(slot, own);
    }
}

void GraphicsPage::OnBrowseSlot(UINT id)
{
    const int slot = static_cast<int>(id - IDC_GRAPH_SLOT_BUTTON);
    CString filter = slot == kIconSlot ? LoadResString(IDS_GRAPH_ICONS) + u"|*.ico;|"
                                : LoadResString(IDS_GRAPH_PICTURES) + u"|*.png;*.jpg;*.jpeg;*.gif|";
    filter += LoadResString(IDS_GRAPH_ALL_FILES) + u"|*.*||";
    grphvw dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOVALIDATE, filter, this);
    // The title is the string of the slot's check box. With 10 and 11 paired, slot 11 takes the
    // string of slot 10, whose box serves both.
    const CString title = LoadResString(IDC_GRAPH_SLOT_CHECK + (StartsPair(slot - 1) ? slot - 1 : slot));
    // The dialog structure keeps bare pointers, so both strings must live until DoModal returns.
    const CString start = pDoc->szPictDir;
    dialog.m_ofn.lpstrInitialDir = start.GetString();
    dialog.m_ofn.lpstrTitle = title.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    CString path = dialog.GetPathName();
    path.Replace(u'\\', u'/');
    const CString name = CleanPictureName(path);
    // The site icon is an icon file, which no picture loader reads.
    if (name.IsEmpty() || (slot != kIconSlot && !TakesPictureFile(path)))
        return;
    cGraphSet& set = Set();
    CString current = set.szFile[At(slot)];
    current.Trim();
    const CString pictures = pDoc->szTempDir + u"images/";
    // The question comes before the copy, but the deletion waits until the slot holds the new
    // name. A failed copy thus leaves the old picture in place, and the search for other users of
    // the file no longer finds this slot.
    const bool deleteOld = AskDeleteOldPicture(name, current);
    // C:/pics/a.png has its last slash at 7 and gives C:/pics; without a slash, -1 is raised to 0
    // and the folder becomes empty.
    pDoc->szPictDir = path.Left(std::max(0, path.ReverseFind(u'/')));
    CreateFolderBeneath(pDoc->szTempDir, u"images");
    if (!CopyPictureInto(path, pictures, name))
        return;
    set.szFile[At(slot)] = name;
    if (deleteOld)
        DeleteUnnamedPicture(current);
    Stored();
    SetDlgItemText(Id(id), name);
    Repaint(id);
}

// Another slot, the master record or any element may name the same
// picture: it goes only once nothing does.
void GraphicsPage::DeleteUnnamedPicture(const CString& name)
{
    if (!CourseNamesFile(*pDoc, NamedFile{u"images/", name}))
        DeleteOldPicture(pDoc->szTempDir, pDoc->szTempDir + u"images/", name);
}

// Handles ticking as well as clearing. The state goes to both halves of a pair, and clearing then
// asks about each named picture separately; answering No keeps the name in the slot although its
// state is FROM_NONE.
void GraphicsPage::OnClearSlot(UINT id)
{
    const int slot = static_cast<int>(id - IDC_GRAPH_SLOT_CHECK);
    const bool ticked = Ticked(id);
    cGraphSet& set = Set();
    const int state = ticked ? cGraphSet::FROM_AUTHOR : cGraphSet::FROM_NONE;
    set.iFrom[At(slot)] = state;
    if (StartsPair(slot))
        set.iFrom[At(slot + 1)] = state;
    EnableSlotButtons(slot, ticked);
    if (!ticked) {
        // The -1 stands for a missing second half and is skipped.
        for (int each : {slot, StartsPair(slot) ? slot + 1 : -1}) {
            if (each < 0)
                continue;
            CString name = set.szFile[At(each)];
            name.Trim();
            if (name.IsEmpty())
                continue;
            CString question;
            question.Format(FilterResString(LoadResString(IDS_GRAPH_DELETE_PICTURE)), name);
            if (AfxMessageBox(question, MB_YESNO) != IDYES)
                continue;
            // Emptied before the deletion, because DeleteUnnamedPicture keeps a file that the
            // course still names and would find this slot.
            set.szFile[At(each)].Empty();
            DeleteUnnamedPicture(name);
            SetDlgItemText(IDC_GRAPH_SLOT_BUTTON + each, LoadResString(IDS_GRAPH_NO_PICTURE));
        }
    }
    CheckBoxStored();
    SlotChanged(slot, ticked);
    Repaint(IDC_GRAPH_SLOT_BUTTON + slot);
    if (StartsPair(slot))
        Repaint(IDC_GRAPH_SLOT_BUTTON + slot + 1);
}

void GraphicsPage::SlotChanged(int, bool) {}

COLORREF* GraphicsPage::ColourOf(UINT)
{
    return nullptr;
}

void GraphicsPage::ColourStored(UINT, COLORREF) {}

void GraphicsPage::OnColor(UINT id)
{
    // A page that has no field for the swatch returns null, and the click does nothing.
    COLORREF* field = ColourOf(id);
    if (!field)
        return;
    CColorDialog dialog(*field, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    *field = dialog.GetColor();
    // Called once the field holds the new colour and before the repaint, so whatever depends on it
    // is up to date when the swatch is drawn.
    ColourStored(id, *field);
    Stored();
    Repaint(id);
}

// This is a warning only: both boxes stay clear if the author leaves them so.
void GraphicsPage::OnBothOff()
{
    if (!Ticked(IDC_GRAPH_IN_PAGES) && !Ticked(IDC_GRAPH_IN_SHEET))
        AfxMessageBox(LoadResString(IDS_GRAPH_BOTH_OFF), MB_OK);
}

void GraphicsPage::OnResetGraphics()
{
    if (AfxMessageBox(LoadResString(IDS_GRAPH_RESET_ASK), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    // Only the layout values go back to their defaults: the rest of the
    // course head (encodings, test course, frames) is not the pages'.
    cClassHead& head = Head();
    const cClassHead defaults;
    head.clrSide = defaults.clrSide;
    head.clrTitle = defaults.clrTitle;
    head.clrServ = defaults.clrServ;
    head.iSideWidth = defaults.iSideWidth;
    head.clrTip = defaults.clrTip;
    head.clrStep = defaults.clrStep;
    head.clrTry = defaults.clrTry;
    head.clrTrue = defaults.clrTrue;
    head.iServHeight = defaults.iServHeight;
    head.iGlossWidth = defaults.iGlossWidth;
    head.iNoBottomNav = 0;
    head.iSideOption = 0;
    // The document holds its own copies of these three colours, which have to follow the head.
    pDoc->clrSide = head.clrSide;
    pDoc->clrTitle = head.clrTitle;
    pDoc->clrServ = head.clrServ;
    Set().Reset();
    DeleteWorkingImages(GraphicsFolders::Of(*pDoc));
    Stored();
    AfterReset();
}

void GraphicsPage::AfterReset()
{
    // Reloading matters beyond the display: leaving the page stores its controls, and stale ones
    // would write the old values over the defaults.
    LoadControls();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
