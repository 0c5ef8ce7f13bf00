/*
 * Runs the dialog page for the side menu: its width, colour, buttons, marker or tree style, and
 * the second logo with its sound. LoadControls shows what the class head and the graphics set
 * hold, and StoreOptions gathers the boxes and the width back into them, also when the window of a
 * loaded page is destroyed. The handlers for buttons and styles read the boxes and change
 * controls, not stored data, so a box has to be set before its handler is called. The logo is
 * edited in the course's element list itself and kept or removed as soon as the media dialog ends.
 */
#include "appearance/cGrph2.h"

#include "appearance/SideMenuDlg.h"
#include "document/CTovrin1Doc.h"
#include "document/MediaRun.h"
#include "document/UnchangedMark.h"
#include "model/elements/ElemType.h"
#include "model/elements/cAudio.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cFigure.h"
#include "model/elements/cGraphSet.h"
#include "resources/dialogs/graphics.h"

#include <cstdlib>
#include <string>

namespace {

GraphicsPage::Description PageTwo()
{
    GraphicsPage::Description d;
    d.templateId = IDD_GRAPH_PAGE2;
    d.slots = {19, 28, 29, 30, 36, 37, 55};
    d.captioned = {IDC_GRAPH_SIDE_WIDTH_LABEL, IDC_GRAPH_RESET, IDC_GRAPH_SIDE_COLOUR_LABEL, 14889, 14898, 14899,
                   14900, IDC_GRAPH_SIDE_BUTTONS_FRAME, IDC_GRAPH_SIDE_BUTTONS_OFF, IDC_GRAPH_MARKER_STYLE,
                   IDC_GRAPH_TREE_STYLE, IDC_GRAPH_SIDE_OPTION6, 14906, 14907, IDC_GRAPH_SIDE_SCRIPT,
                   IDC_GRAPH_IN_PAGES, IDC_GRAPH_IN_SHEET, IDC_GRAPH_NO_SIDE_PICTURE, 14925, IDC_GRAPH_MENU_FRAME,
                   IDC_GRAPH_LOGO_LABEL};
    d.tips = {{IDC_GRAPH_RESET, 16079},        {IDC_GRAPH_SIDE_COLOUR, 17334},  {14898, 17335},
              {IDC_GRAPH_SIDE_BUTTONS_OFF, 17336}, {14899, 17337},            {14900, 17338},
              {14925, 17290},                  {IDC_GRAPH_MARKER_STYLE, 17291}, {IDC_GRAPH_TREE_STYLE, 17292},
              {14889, 17339},                  {IDC_GRAPH_SIDE_OPTION6, 17293}, {14906, 17295},
              {14907, 17296},                  {IDC_GRAPH_SIDE_SCRIPT, 17294}, {IDC_GRAPH_NO_SIDE_PICTURE, 17369},
              {IDC_GRAPH_IN_PAGES, 17287},     {IDC_GRAPH_IN_SHEET, 17286}};
    d.buttons = {IDC_GRAPH_RESET, IDC_GRAPH_SIDE_SCRIPT};
    d.frames = {IDC_GRAPH_SIDE_BUTTONS_FRAME, IDC_GRAPH_MENU_FRAME};
    d.swatches = {IDC_GRAPH_SIDE_COLOUR};
    return d;
}

// The width a newly made second logo starts with; an existing one keeps its own.
constexpr const char16_t* kLogoWidth = u"51";

} // namespace

BEGIN_MESSAGE_MAP(cGrph2, GraphicsPage)
    ON_BN_CLICKED(IDC_GRAPH_SIDE_BUTTONS_OFF, OnSideBtnOff)
    ON_BN_CLICKED(IDC_GRAPH_MARKER_STYLE, OnMarkerStyle)
    ON_BN_CLICKED(IDC_GRAPH_TREE_STYLE, OnTreeStyle)
    ON_BN_CLICKED(IDC_GRAPH_SIDE_SCRIPT, OnSideMenuScript)
    ON_BN_CLICKED(IDC_GRAPH_LOGO, OnSecondLogo)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

cGrph2::cGrph2() : GraphicsPage(PageTwo()) {}

BOOL cGrph2::OnInitDialog()
{
    // Finds the last class head before the first chapter head. OnSecondLogo inserts after it when
    // the course has neither a first logo nor a first sound.
    posHead = nullptr;
    for (POSITION pos = pDoc->lstElem.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const int type = static_cast<cElem*>(pDoc->lstElem.GetNext(pos))->iType;
        if (type == CHAPHEAD)
            break;
        if (type == CLASSHEAD)
            posHead = at;
    }
    if (btnLogo.SubclassDlgItem(IDC_GRAPH_LOGO, this)) {
        // The button type is a number within the BS_TYPEMASK bits, not a set of flags, so the old
        // type is cleared before owner drawing is set.
        btnLogo.ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
        btnLogo.pDoc = pDoc;
        ShowLogo();
    }
    GraphicsPage::OnInitDialog();
    // LoadControls does not set this box. The handler reads it, so it runs again once the stored
    // state is shown.
    Check(IDC_GRAPH_SIDE_BUTTONS_OFF, Head().iSideOption == 1);
    OnSideBtnOff();
    // Without a media launcher a click would do nothing, so the button is greyed.
    btnLogo.EnableWindow(MediaDialogSlot() ? TRUE : FALSE);
    return TRUE;
}

void cGrph2::ShowLogo()
{
    btnLogo.SetFigure(pDoc->p_logo2);
    btnLogo.SetAudio(pDoc->p_audio2);
    btnLogo.Invalidate();
}

void cGrph2::LoadControls()
{
    const cGraphSet& set = Set();
    const int width = Head().iSideWidth;
    // The field shows the width without its sign, and iNegative remembers it: -180 appears as 180,
    // and typing 200 then stores -200.
    iNegative = width < -1 ? 1 : 0;
    CString text;
    text.Format(u"%ld", std::abs(width));
    SetDlgItemText(IDC_GRAPH_SIDE_WIDTH, text);
    ShowSlotCaptions();
    ShowSlotStates();
    OnSideBtnOff();
    const bool tree = set.iOpt[5] == 1;
    Check(IDC_GRAPH_MARKER_STYLE, !tree);
    Check(IDC_GRAPH_TREE_STYLE, tree);
    // The chosen style's handler returns at once unless its own box is ticked, which is why both
    // boxes are set first.
    if (tree)
        OnTreeStyle();
    else
        OnMarkerStyle();
    Check(IDC_GRAPH_SIDE_OPTION6, set.iOpt[6] == 1);
    Check(IDC_GRAPH_NO_SIDE_PICTURE, set.iOpt[7] == 1);
    Check(IDC_GRAPH_IN_PAGES, (set.iOpt[3] & 1) == 0);
    Check(IDC_GRAPH_IN_SHEET, (set.iOpt[3] & 2) != 0);
}

BOOL cGrph2::StoreOptions()
{
    cGraphSet& set = Set();
    cClassHead& head = Head();
    CString text;
    GetDlgItemText(IDC_GRAPH_SIDE_WIDTH, text);
    long entered = 0;
    int width = head.iSideWidth;
    // A width that is no number keeps the stored one.
    if (ScanFormat(text.GetString(), u"%ld", &entered) == 1)
        width = static_cast<int>(iNegative ? -std::labs(entered) : std::labs(entered));
    // The order here is options 6, 5, 7 and 3, and the comparison and the storing below rely on
    // it. The last value reverses the pages box in bit 0 and adds the sheet box as 2, so both
    // ticked give 2 and neither gives 1.
    const int options[4] = {Ticked(IDC_GRAPH_SIDE_OPTION6) ? 1 : 0, Ticked(IDC_GRAPH_TREE_STYLE) ? 1 : 0,
                            Ticked(IDC_GRAPH_NO_SIDE_PICTURE) ? 1 : 0,
                            (Ticked(IDC_GRAPH_IN_PAGES) ? 0 : 1) + (Ticked(IDC_GRAPH_IN_SHEET) ? 2 : 0)};
    const int buttonsOff = Ticked(IDC_GRAPH_SIDE_BUTTONS_OFF) ? 1 : 0;
    ShowSlotCaptions();
    if (head.iSideWidth == width && head.iSideOption == buttonsOff && set.iOpt[6] == options[0] &&
        set.iOpt[5] == options[1] && set.iOpt[7] == options[2] && set.iOpt[3] == options[3])
        return TRUE;
    head.iSideWidth = width;
    head.iSideOption = buttonsOff;
    set.iOpt[6] = options[0];
    set.iOpt[5] = options[1];
    set.iOpt[7] = options[2];
    set.iOpt[3] = options[3];
    Stored();
    return TRUE;
}

void cGrph2::OnDestroy()
{
    // The child controls still exist while WM_DESTROY is handled, so the boxes and the width can
    // still be read. Clearing m_loaded keeps a second pass from storing again.
    if (m_loaded)
        StoreOptions();
    m_loaded = false;
    GraphicsPage::OnDestroy();
}

COLORREF* cGrph2::ColourOf(UINT id)
{
    return id == IDC_GRAPH_SIDE_COLOUR ? &Head().clrSide : nullptr;
}

void cGrph2::ColourStored(UINT, COLORREF colour)
{
    // The document keeps its own copy of the side colour, which has to follow the one in the class
    // head.
    pDoc->clrSide = colour;
}

void cGrph2::OnSideBtnOff()
{
    const bool off = Ticked(IDC_GRAPH_SIDE_BUTTONS_OFF);
    const cGraphSet& set = Set();
    for (UINT id : {static_cast<UINT>(IDC_GRAPH_SIDE_BUTTONS_FRAME), 14899u, 14900u, 14925u})
        Enable(id, !off);
    // These picture buttons need the side buttons on and a picture that comes from the author.
    for (int slot : {29, 30, 55})
        Enable(IDC_GRAPH_SLOT_BUTTON + slot, !off && set.iFrom[static_cast<std::size_t>(slot)] == cGraphSet::FROM_AUTHOR);
    for (UINT id : {static_cast<UINT>(IDC_GRAPH_SIDE_BUTTONS_FRAME), 14899u, 14900u, 14979u, 14980u})
        Repaint(id);
}

void cGrph2::OnMarkerStyle()
{
    // The style boxes exclude each other: a ticked one clears the other and greys its controls. A
    // box that is not ticked changes nothing here.
    if (!Ticked(IDC_GRAPH_MARKER_STYLE))
        return;
    const cGraphSet& set = Set();
    Enable(14889, true);
    Enable(IDC_GRAPH_SLOT_BUTTON + 19, set.iFrom[19] == cGraphSet::FROM_AUTHOR);
    Check(IDC_GRAPH_TREE_STYLE, false);
    for (UINT id : {14906u, 14986u, 14907u, 14987u, static_cast<UINT>(IDC_GRAPH_SIDE_SCRIPT)})
        Enable(id, false);
}

void cGrph2::OnTreeStyle()
{
    if (!Ticked(IDC_GRAPH_TREE_STYLE))
        return;
    const cGraphSet& set = Set();
    Enable(14889, false);
    Enable(IDC_GRAPH_SLOT_BUTTON + 19, false);
    Check(IDC_GRAPH_MARKER_STYLE, false);
    Enable(14906, true);
    // Turning the tree on frees a picture button just for a slot filled by the author.
    Enable(IDC_GRAPH_SLOT_BUTTON + 36, set.iFrom[36] == cGraphSet::FROM_AUTHOR);
    Enable(14907, true);
    Enable(IDC_GRAPH_SLOT_BUTTON + 37, set.iFrom[37] == cGraphSet::FROM_AUTHOR);
    Enable(IDC_GRAPH_SIDE_SCRIPT, true);
}

void cGrph2::OnSideMenuScript()
{
    SideMenuDlg dialog;
    dialog.pDoc = pDoc;
    dialog.DoModal();
}

void cGrph2::OnSecondLogo()
{
    const MediaLauncher& media = MediaDialogSlot();
    if (!media)
        return;
    // The logo and sound made for the run and taken out again, or Done
    // with nothing changed, leave the course as it was: unmarked, and the
    // sheet with nothing stored that its Cancel could not take back.
    const UnchangedMark mark(*pDoc);
    // Taken before anything is inserted, so the comparison at the end also sees a logo or sound
    // that was added.
    const std::string before = pDoc->RecordBytes();
    CObList& list = pDoc->lstElem;
    // The new logo goes after the first sound, else after the first logo, else after the class
    // head found in OnInitDialog. Its sound follows directly behind it.
    POSITION anchor = posHead;
    if (pDoc->p_audio1)
        anchor = list.Find(pDoc->p_audio1);
    else if (pDoc->p_logo1)
        anchor = list.Find(pDoc->p_logo1);
    const bool hadLogo = pDoc->p_logo2 != nullptr;
    const bool hadSound = pDoc->p_audio2 != nullptr;
    cFigure* logo = pDoc->p_logo2;
    cAudio* sound = pDoc->p_audio2;
    // The dialog needs a figure and a sound to work on, so absent ones are made and put into the
    // list for the run. The document's own pointers stay unset until the outcome is known.
    if (!logo) {
        logo = new cFigure;
        logo->iType = LOGO2;
        logo->szWidth = kLogoWidth;
        list.InsertAfter(anchor, logo);
    }
    if (!sound) {
        sound = new cAudio;
        sound->iType = AUDIO2;
        list.InsertAfter(list.Find(logo), sound);
    }
    MediaRun run;
    run.iMode = 5;
    run.p_figure = logo;
    run.p_audio = sound;
    // These flags go in telling what existed and come back telling what is to stay.
    run.iHasFigure = hadLogo ? 1 : 0;
    run.iHasAudio = hadSound ? 1 : 0;
    run.szLastDir = pDoc->szPictDir;
    run.szWorkDir = pDoc->szTempDir;
    run.szProgDir = pDoc->szProgDir;
    run.p_doc = pDoc;
    const bool done = media(run) == 0;
    pDoc->szPictDir = run.szLastDir;
    // After Done the returned flags decide; otherwise what existed before stays. So cancelling
    // with no earlier logo removes the one made above, while Done with the flag at 0 also deletes
    // an old one.
    const bool keepLogo = done ? run.iHasFigure == 1 : hadLogo;
    const bool keepSound = done ? run.iHasAudio == 1 : hadSound;
    if (keepLogo) {
        pDoc->p_logo2 = logo;
    } else {
        list.RemoveAt(list.Find(logo));
        delete logo;
        pDoc->p_logo2 = nullptr;
    }
    if (keepSound) {
        pDoc->p_audio2 = sound;
    } else {
        list.RemoveAt(list.Find(sound));
        delete sound;
        pDoc->p_audio2 = nullptr;
    }
    // Compared after the removals, so a logo that was made and dropped again does not count as a
    // change.
    if (done && pDoc->RecordBytes() != before)
        Stored();
    // The figure or sound the button was given earlier may be deleted by now, so it gets the
    // current pointers.
    ShowLogo();
    if (CWnd* width = GetDlgItem(IDC_GRAPH_SIDE_WIDTH))
        width->SetFocus();
}
