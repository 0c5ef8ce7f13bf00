/*
 * Moves text between the window's controls and the glossary controller, and decides when typing is
 * stored. CollectTerm reads the controls into the controller, a controller call changes the list,
 * and ShowShownTerm or FillCombo brings the controls up to date. Two flags guard this path:
 * iCreated tells that the controls are built, and iClosing holds back storing on lost focus, and
 * refills of the tree, while the window is filled, asks a question or closes. Handlers must
 * collect before they call the controller, or it works on old text.
 */
#include "editors/GlossDlg.h"

#include "document/BackMatter.h"
#include "document/CTovrin1Doc.h"
#include "document/MediaRun.h"
#include "editors/GlossTreeDlg.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cGlossHead.h"
#include "platform/core/Resources.h"
#include "platform/window/WinApp.h"
#include "resources/dialogs/backmatter.h"
#include "ui/BoxPlace.h"
#include "ui/ControlCaption.h"
#include "ui/FieldCarets.h"
#include "resources/dialogs/editorbase.h"
#include "ui/HeadDlg.h"
#include "ui/KeepChangesQuestion.h"
#include "ui/SpellDlg.h"
#include "ui/TextLimits.h"
#include "ui/TypingCaret.h"

namespace {

constexpr int kTermLimit = 2048;

} // namespace

BEGIN_MESSAGE_MAP(GlossDlg, BaseDlg)
    ON_COMMAND(IDC_GLOSS_CLOSE, OnStoreClose)
    ON_COMMAND(IDC_GLOSS_DELETE, OnDeleteButton)
    ON_COMMAND(IDC_GLOSS_MEDIA, OnMediaButton)
    ON_COMMAND(IDC_GLOSS_SPELL, OnSpellButton)
    ON_COMMAND(IDC_BACK_PAGE_HEAD, OnPageHeadButton)
    ON_CBN_SELCHANGE(IDC_GLOSS_TERM, OnTermChange)
    ON_CONTROL(CBN_DROPDOWN, IDC_GLOSS_TERM, OnEditKillFocus)
    ON_CONTROL(CBN_KILLFOCUS, IDC_GLOSS_TERM, OnEditKillFocus)
    ON_EN_KILLFOCUS(IDC_GLOSS_DEF, OnEditKillFocus)
END_MESSAGE_MAP()

GlossDlg::GlossDlg(CTovrin1Doc& doc) : BackMatterDlg(IDD_GLOSSARY, doc), ctl(doc, *this) {}

GlossDlg::~GlossDlg() = default;

// Only the definition field is destroyed here, as ShowDlg creates it by hand; the handle test
// allows a call when it is already gone.
void GlossDlg::DestroyControls()
{
    if (defEdit.m_hWnd)
        defEdit.DestroyWindow();
}

BOOL GlossDlg::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    headBtn.Bind(IDC_BACK_PAGE_HEAD, this);
    headBtn.SetWindowText(ControlCaption(IDC_BACK_PAGE_HEAD));
    LayoutControls();
    iClosing = 0;
    return TRUE;
}

BOOL GlossDlg::ShowDlg(int command)
{
    if (!m_hWnd)
        return FALSE;
    if (command != SW_SHOW) {
        DestroyControls();
        // From here on the handlers that test iCreated do nothing until the next SW_SHOW.
        iCreated = 0;
        return ShowWindow(command);
    }
    // Filling the controls can move the focus; with the flag set, a half-filled field is not
    // stored.
    iClosing = 1;
    SetWindowText(ControlCaption(IDS_GLOSS_CAPTION));
    for (UINT id : {IDC_GLOSS_TERM_LABEL, IDC_GLOSS_DEF_LABEL})
        if (CWnd* label = GetDlgItem(static_cast<int>(id)))
            label->SetWindowText(ControlCaption(id));
    const struct {
        UINT id;
        UINT text;
    } hidden[] = {{IDC_GLOSS_CLOSE, IDC_GLOSS_CLOSE}, {IDC_GLOSS_DELETE, IDC_GLOSS_DELETE},
                  {IDC_GLOSS_SPELL, IDS_BACK_SPELL}};
    // The buttons get their captions but stay hidden; their commands remain in the message map.
    for (const auto& h : hidden) {
        if (CWnd* button = GetDlgItem(static_cast<int>(h.id))) {
            button->SetWindowText(ControlCaption(h.text));
            button->ShowWindow(SW_HIDE);
        }
    }
    // The handle tests in these blocks keep a second SW_SHOW from subclassing or creating a
    // control twice.
    if (!mediaBtn.m_hWnd) {
        mediaBtn.SubclassDlgItem(IDC_GLOSS_MEDIA, this);
        mediaBtn.pDoc = p_doc;
    }
    if (!termCombo.m_hWnd) {
        termCombo.SubclassDlgItem(IDC_GLOSS_TERM, this);
        termCombo.LimitText(kTermLimit);
    }
    if (!defEdit.m_hWnd) {
        CRect client;
        GetClientRect(&client);
        // Fills the width but for 10 units on the left and 50 on the right, at a fixed height of
        // 145: with a client width of 600 and iTopY 0 it spans 10 to 550 across and 145 to 290
        // down.
        defEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL |
                           ES_NOHIDESEL,
                       CRect(10, iTopY + 145, static_cast<int>(client.Width()) - 50, iTopY + 290), this, IDC_GLOSS_DEF);
        defEdit.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        defEdit.SetFont(GetFont());
        defEdit.Setup(p_doc, 0);
        defEdit.LimitText(kTextLimit);
        defEdit.SaveHomeRect();
    }
    iCreated = 1;
    ctl.FillTermList();
    ctl.ShowTerm(ctl.entries.empty() ? nullptr : ctl.entries.front());
    ShowShownTerm();
    iClosing = 0;
    return ShowWindow(SW_SHOW);
}

// Adds the terms in the order of ctl.entries. The box must keep that order, because iSel and the
// index given to SelectEntry count in both.
void GlossDlg::FillCombo()
{
    // Choosing the entry again sets the box's text anew: the author's place
    // in the term is kept through it.
    const BoxPlace place = BoxPlace::Of(termCombo);
    termCombo.ResetContent();
    for (POSITION pos : ctl.entries) {
        const int index = termCombo.AddString(static_cast<cGlossHead*>(p_doc->lstElem2.GetAt(pos))->szTerm);
        termCombo.SetItemData(index, reinterpret_cast<std::uintptr_t>(pos));
    }
    termCombo.SetCurSel(ctl.iSel);
    place.PutBack(termCombo);
}

void GlossDlg::ShowMedia()
{
    CObList& list = p_doc->lstElem2;
    mediaBtn.SetFigure(ctl.posFigure ? static_cast<cFigBull*>(list.GetAt(ctl.posFigure)) : nullptr);
    mediaBtn.SetAudio(ctl.posSound ? static_cast<cAudio*>(list.GetAt(ctl.posSound)) : nullptr);
    // Without a media dialog in the slot the button still shows the figure and sound but cannot be
    // pressed.
    mediaBtn.EnableWindow(MediaDialogSlot() ? TRUE : FALSE);
    mediaBtn.Invalidate();
}

void GlossDlg::ShowShownTerm(Cedit2::Showing how)
{
    FillCombo();
    // Set after the selection, because the text may not be in the list yet: ShowTerm("Gamma") for
    // an unknown term selects the empty placeholder while the box must read Gamma.
    termCombo.SetWindowText(ctl.szTerm);
    if (defEdit.m_hWnd)
        defEdit.Show(ctl.szDef, how);
    ShowMedia();
}

void GlossDlg::CollectTerm()
{
    termCombo.GetWindowText(ctl.szTerm);
    if (defEdit.m_hWnd)
        ctl.szDef = defEdit.GetHTML();
}

void GlossDlg::ShowTerm(const CString& term)
{
    if (!iCreated)
        return;
    ctl.ShowTermText(term);
    ShowShownTerm();
    if (IsWindowVisible())
        SetFocus();
}

// Collects nothing: by now the box may hold the chosen entry's text, and the typing was stored
// when the list dropped down.
void GlossDlg::OnTermChange()
{
    if (iClosing)
        return;
    const int index = termCombo.GetCurSel();
    if (index < 0)
        return;
    ctl.SelectEntry(index);
    ShowShownTerm();
}

void GlossDlg::OnEditKillFocus()
{
    if (iClosing || !iCreated)
        return;
    KeepTerm();
}

// False means that nothing was stored. A window that is hidden counts only when it was hidden
// along with the course.
bool GlossDlg::StoreShown()
{
    if (!iCreated || !(IsVisible() || HiddenWithCourse()))
        return false;
    KeepTerm();
    return true;
}

bool GlossDlg::ShowStored()
{
    if (!iCreated || !IsVisible())
        return false;
    // Keeps a lost focus during the refill from writing the old text of the controls over what the
    // glossary now holds.
    iClosing = 1;
    ctl.ShowTerm(ctl.posTerm);
    ShowShownTerm(Cedit2::Showing::Again);
    iClosing = 0;
    return true;
}

void GlossDlg::KeepTerm()
{
    // The term box's kill focus keeps the term on the author's way into
    // the definition, whose caret stays where they left it.
    const FieldCarets carets({this});
    CollectTerm();
    const POSITION before = ctl.posTerm;
    const std::size_t count = ctl.entries.size();
    ctl.StoreTerm();
    // Refills the box only when the shown term or the number of terms changed, so leaving a field
    // without such a change does not disturb it.
    if (ctl.posTerm != before || ctl.entries.size() != count)
        FillCombo();
    carets.Restore();
}

void GlossDlg::OnMediaButton()
{
    // Collecting is enough here, since OnMedia stores the term itself. The box is refilled because
    // that store may have added or moved it.
    CollectTerm();
    ctl.OnMedia();
    FillCombo();
    ShowMedia();
}

void GlossDlg::OnStoreClose()
{
    OnOK();
}

void GlossDlg::OnOK()
{
    CollectTerm();
    ctl.StoreTerm();
    CloseDlg();
}

void GlossDlg::OnCancel()
{
    if (!iCreated)
        return;
    // The question takes the focus from the field: no store on its way out
    // while the author decides.
    const TypingCaret caret;
    iClosing = 1;
    CollectTerm();
    // Asked after CollectTerm, so that the comparison sees what is in the fields now. Discard
    // closes without a store, while Keep goes through OnOK, which collects again.
    const EscChoice choice = AskOnEsc(ctl.Unstored());
    iClosing = 0;
    switch (choice) {
    case EscChoice::Keep: OnOK(); break;
    case EscChoice::Discard: CloseDlg(); break;
    case EscChoice::Stay: caret.Restore(); break;
    }
}

void GlossDlg::CloseDlg()
{
    if (!iCreated)
        return;
    // Stays set through the teardown: losing the focus stores nothing, and dropping a placeholder
    // does not refill the tree, which is filled once below.
    iClosing = 1;
    ctl.DropBarePlaceholders();
    GlossTreeDlg* tree = p_doc->p_glossTreeDlg;
    ShowDlg(SW_HIDE);
    DestroyEditor();
    if (tree && tree->WindowCreated()) {
        tree->FillTree();
        tree->DisableCopy();
        tree->Focus();
    } else {
        FocusMainWindow();
    }
}

void GlossDlg::OnDelete()
{
    CollectTerm();
    const bool deleted = ctl.Delete();
    // With no term left the editor closes instead of showing an empty one. In other cases, a
    // refused question included, the controls are refreshed, because Delete stores before it asks.
    if (deleted && ctl.entries.empty()) {
        CloseDlg();
        return;
    }
    ShowShownTerm();
}

void GlossDlg::OnPageHead()
{
    CollectTerm();
    // Unlike OnMedia, the controller's OnPageHead does not store, so a newly typed term must enter
    // the list first or it would count as unnamed.
    ctl.StoreTerm();
    ctl.OnPageHead();
    FillCombo();
}

void GlossDlg::OnPagePreview()
{
    CollectTerm();
    ctl.StoreTerm();
    FillCombo();
    BackMatter::Preview(*p_doc, ctl.posTerm);
}

// Checks the term, then the definition; Cancel in the first pass skips the second and leaves the
// term unrenamed.
void GlossDlg::OnSpellCheck()
{
    if (!ctl.posTerm)
        return;
    SpellDlg spell(this);
    spell.szLabel.Empty();
    spell.pTargetWnd = &termCombo;
    if (spell.DoModal() == IDCANCEL)
        return;
    CString checked;
    termCombo.GetWindowText(checked);
    // Storing would not do here: correcting "Recieve" to "Receive" gives a key that no term has,
    // and StoreTerm would add a second term beside the misspelt one.
    ctl.RenameShown(checked);
    spell.pTargetWnd = nullptr;
    spell.pTargetEdit = &defEdit;
    spell.DoModal();
    // Taken over whatever the result of the second pass; the list receives it with the next
    // StoreTerm.
    ctl.szDef = defEdit.GetHTML();
    FillCombo();
}

int GlossDlg::PageHeading(cHead& head)
{
    HeadDlg dialog(nullptr);
    dialog.p_head = &head;
    return static_cast<int>(dialog.DoModal());
}

int GlossDlg::Media(MediaRun& run)
{
    const MediaLauncher& media = MediaDialogSlot();
    // IDCANCEL is not 0, so without a launcher OnMedia undoes the elements it made.
    return media ? media(run) : IDCANCEL;
}

void GlossDlg::GlossaryChanged()
{
    GlossTreeDlg* tree = p_doc->p_glossTreeDlg;
    if (tree && tree->WindowCreated() && !iClosing)
        tree->FillTree();
}
