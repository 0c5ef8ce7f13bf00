/*
 * Describes page 3 to GraphicsPage as lists of control ids and slot numbers, then adds the page's
 * own parts: the colour in the class head behind each swatch, and the box that switches the title
 * colour off. Loading shows the slots and sets that box from iOpt[2]; storing writes it back and
 * calls Stored() only when it changed. The title colour is also copied to the document and to its
 * registration data.
 */
#include "appearance/cGrph3.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cGraphSet.h"
#include "model/elements/cRegInfo.h"
#include "resources/dialogs/graphics.h"

namespace {

// One control can stand in several lists: the reset button is in captioned, tips and buttons. A
// control added to the page may need an entry in each.
GraphicsPage::Description PageThree()
{
    GraphicsPage::Description d;
    d.templateId = IDD_GRAPH_PAGE3;
    d.slots = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 26, 31, 32, 33, 34, 35};
    d.captioned = {IDC_GRAPH_RESET, IDC_GRAPH_TITLE_COLOUR_LABEL, IDC_GRAPH_TIP_COLOUR_LABEL,
                   IDC_GRAPH_TRUE_COLOUR_LABEL, IDC_GRAPH_STEP_COLOUR_LABEL, IDC_GRAPH_TRY_COLOUR_LABEL,
                   IDC_GRAPH_OWN_LABEL, IDC_GRAPH_NORMAL_LABEL,
                   IDC_GRAPH_HIGHLIGHT_LABEL, 14874, 14876, 14878, 14880, 14882, 14884, 14886,
                   IDC_GRAPH_ACTIVITY_FRAME, 14890, 14891, 14892, 14896, 14887, 14888, 14901, 14902, 14903, 14904,
                   14905, IDC_GRAPH_TITLE_COLOUR_OFF, IDC_GRAPH_COLOURS_LABEL};
    d.tips = {{IDC_GRAPH_RESET, 16079}, {IDC_GRAPH_TITLE_COLOUR, 17316}, {IDC_GRAPH_TIP_COLOUR, 17317},
              {IDC_GRAPH_TRUE_COLOUR, 17318}, {IDC_GRAPH_STEP_COLOUR, 17319}, {IDC_GRAPH_TRY_COLOUR, 17320},
              {14874, 17321}, {14876, 17322}, {14878, 17323}, {14880, 17324}, {14882, 17340}, {14884, 17341},
              {14886, 17327}, {14888, 17333}, {14901, 17333}, {14902, 17333}, {14903, 17333}, {14904, 17333},
              {14905, 17333}, {14890, 17328}, {14891, 17329}, {14892, 17330}, {14896, 17331}, {14887, 17332},
              {IDC_GRAPH_TITLE_COLOUR_OFF, 17300}};
    d.buttons = {IDC_GRAPH_RESET};
    d.frames = {IDC_GRAPH_ACTIVITY_FRAME};
    d.swatches = {IDC_GRAPH_TITLE_COLOUR, IDC_GRAPH_TIP_COLOUR, IDC_GRAPH_TRUE_COLOUR, IDC_GRAPH_STEP_COLOUR,
                  IDC_GRAPH_TRY_COLOUR};
    return d;
}

} // namespace

BEGIN_MESSAGE_MAP(cGrph3, GraphicsPage)
    ON_BN_CLICKED(IDC_GRAPH_TITLE_COLOUR_OFF, OnTitleColorOff)
END_MESSAGE_MAP()

cGrph3::cGrph3() : GraphicsPage(PageThree()) {}

void cGrph3::LoadControls()
{
    ShowSlotCaptions();
    ShowSlotStates();
    Check(IDC_GRAPH_TITLE_COLOUR_OFF, Set().iOpt[2] == 1);
    // The handler reads the box, so it must run after Check; it brings the title swatch and its
    // label in line with the state just loaded.
    OnTitleColorOff();
}

BOOL cGrph3::StoreOptions()
{
    const int off = Ticked(IDC_GRAPH_TITLE_COLOUR_OFF) ? 1 : 0;
    ShowSlotCaptions();
    // Only 1 loads as ticked, so a stored value other than 0 or 1 shows unticked and is replaced
    // by 0 here, which counts as a change.
    if (Set().iOpt[2] != off) {
        Set().iOpt[2] = off;
        Stored();
    }
    return TRUE;
}

// Changes only how the swatch and label look. The stored title colour is not touched, so unticking
// the box offers the former colour again.
void cGrph3::OnTitleColorOff()
{
    const bool off = Ticked(IDC_GRAPH_TITLE_COLOUR_OFF);
    Enable(IDC_GRAPH_TITLE_COLOUR, !off);
    Enable(IDC_GRAPH_TITLE_COLOUR_LABEL, !off);
    Repaint(IDC_GRAPH_TITLE_COLOUR);
    Repaint(IDC_GRAPH_TITLE_COLOUR_LABEL);
}

// Hands out the address of the colour inside the class head, so a write through it changes the
// model directly. The cases match d.swatches in PageThree; a swatch added there without a case
// here gets null.
COLORREF* cGrph3::ColourOf(UINT id)
{
    cClassHead& head = Head();
    switch (id) {
    case IDC_GRAPH_TITLE_COLOUR: return &head.clrTitle;
    case IDC_GRAPH_TIP_COLOUR: return &head.clrTip;
    case IDC_GRAPH_TRUE_COLOUR: return &head.clrTrue;
    case IDC_GRAPH_STEP_COLOUR: return &head.clrStep;
    case IDC_GRAPH_TRY_COLOUR: return &head.clrTry;
    default: return nullptr;
    }
}

void cGrph3::ColourStored(UINT id, COLORREF colour)
{
    // Only the title colour has copies outside the class head to keep equal; p_regInfo may be
    // null, and then the document's copy is the only other one.
    if (id != IDC_GRAPH_TITLE_COLOUR)
        return;
    pDoc->clrTitle = colour;
    if (pDoc->p_regInfo)
        pDoc->p_regInfo->clrRegTitle = colour;
}
