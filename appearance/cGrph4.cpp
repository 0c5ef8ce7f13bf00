/*
 * Describes page 4 to GraphicsPage and handles its own controls: a height typed as text, two boxes
 * packed into the bits of iOpt[4], and one colour swatch. StoreOptions checks the height before it
 * writes to the model, so a refused text returns FALSE with the height and the boxes' option
 * unchanged. The colour goes to the class head and is copied to the document.
 */
#include "appearance/cGrph4.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cGraphSet.h"
#include "platform/core/MessageBox.h"
#include "resources/dialogs/graphics.h"

namespace {

constexpr UINT IDS_NOT_A_NUMBER = 17387;

GraphicsPage::Description PageFour()
{
    GraphicsPage::Description d;
    d.templateId = IDD_GRAPH_PAGE4;
    d.slots = {42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54};
    d.captioned = {IDC_GRAPH_RESET, IDC_GRAPH_BUTTONS_FRAME, IDC_GRAPH_OWN_LABEL, IDC_GRAPH_NORMAL_LABEL,
                   IDC_GRAPH_HIGHLIGHT_LABEL, IDC_GRAPH_SERV_COLOUR_LABEL, 14924, IDC_GRAPH_IN_PAGES,
                   IDC_GRAPH_IN_SHEET, 14912, 14914, 14916, 14920, 14918, 14922, IDC_GRAPH_SVCH_LABEL};
    d.tips = {{IDC_GRAPH_RESET, 16079}, {14924, 17303}, {IDC_GRAPH_SERV_COLOUR, 17302}, {IDC_GRAPH_IN_PAGES, 17287},
              {IDC_GRAPH_IN_SHEET, 17286}, {14912, 17304}, {14916, 17306}, {14914, 17305}, {14920, 17308},
              {14922, 17299}, {14918, 17307}};
    d.buttons = {IDC_GRAPH_RESET};
    d.frames = {IDC_GRAPH_BUTTONS_FRAME};
    d.swatches = {IDC_GRAPH_SERV_COLOUR};
    return d;
}

} // namespace

cGrph4::cGrph4() : GraphicsPage(PageFour()) {}

void cGrph4::LoadControls()
{
    const cGraphSet& set = Set();
    CString height;
    height.Format(u"%ld", Head().iServHeight);
    SetDlgItemText(IDC_GRAPH_SVCH, height);
    ShowSlotCaptions();
    ShowSlotStates();
    // Bit 0 is inverted and bit 1 is not: iOpt[4] of 0 ticks "in pages" and leaves "in sheet"
    // clear, while 3 does the opposite.
    Check(IDC_GRAPH_IN_PAGES, (set.iOpt[4] & 1) == 0);
    Check(IDC_GRAPH_IN_SHEET, (set.iOpt[4] & 2) != 0);
}

BOOL cGrph4::StoreOptions()
{
    CString text;
    GetDlgItemText(IDC_GRAPH_SVCH, text);
    text.Trim();
    long height = 0;
    // The scan alone would accept "12px" as 12, because it stops at the first character that does
    // not fit; the character test refuses such a text. An empty box fails the scan.
    if (ScanFormat(text.GetString(), u"%ld", &height) != 1 || (text.SpanIncluding(u"-0123456789") != text)) {
        AfxMessageBox(LoadResString(IDS_NOT_A_NUMBER), MB_OK | MB_ICONWARNING);
        if (CWnd* edit = GetDlgItem(IDC_GRAPH_SVCH))
            edit->SetFocus();
        return FALSE;
    }
    cGraphSet& set = Set();
    cClassHead& head = Head();
    // The reverse of the two Check calls in LoadControls: "in pages" clear gives 1 and "in sheet"
    // ticked gives 2, so both together store 3.
    const int places = (Ticked(IDC_GRAPH_IN_PAGES) ? 0 : 1) + (Ticked(IDC_GRAPH_IN_SHEET) ? 2 : 0);
    ShowSlotCaptions();
    if (head.iServHeight == static_cast<int>(height) && set.iOpt[4] == places)
        return TRUE;
    head.iServHeight = static_cast<int>(height);
    set.iOpt[4] = places;
    Stored();
    return TRUE;
}

COLORREF* cGrph4::ColourOf(UINT id)
{
    return id == IDC_GRAPH_SERV_COLOUR ? &Head().clrServ : nullptr;
}

// The id is ignored because the page has a single swatch.
void cGrph4::ColourStored(UINT, COLORREF colour)
{
    pDoc->clrServ = colour;
}

// Unticking a slot reloads the whole page from the model, so the height and the two place boxes
// also return to their stored values. Ticking one needs no reload here.
void cGrph4::SlotChanged(int, bool ticked)
{
    if (!ticked)
        LoadControls();
}
