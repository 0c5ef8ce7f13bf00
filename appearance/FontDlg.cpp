/*
 * Shows the three text styles and passes edits to FontStyles when a field loses focus or a size is
 * chosen. After such an edit ShowPreview rewrites the fields from the styles, so a new face
 * appears in the start markup and new markup appears in the face and size boxes. Colours take a
 * shorter way: the swatches hold pointers into the style elements, and OnPickColour writes through
 * them. pDoc must be set before OnInitDialog, which opens the styles; OnOK, OnCancel or
 * OnRemoveStyles then ends the session and closes the dialog.
 */
#include "appearance/FontDlg.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cFont.h"
#include "platform/core/MessageBox.h"
#include "platform/window/ComboBox.h"
#include "platform/window/CommonDialogs.h"
#include "platform/window/DC.h"
#include "platform/window/FontFamilies.h"
#include "resources/dialogs/stylesheets.h"
#include "ui/ControlCaption.h"
#include "ui/GroupBox.h"
#include "ui/ScrollRequest.h"

#include <algorithm>

namespace {

// The controls of each style, in the order first, second, third.
struct StyleControls {
    UINT start, end, face, size, swatch;
};
// The row number is also the style index given to FontStyles, so the rows must keep its order.
constexpr StyleControls kControls[FontStyles::kStyles] = {
    {IDC_FONTS_START1, IDC_FONTS_END1, IDC_FONTS_FACE1, IDC_FONTS_SIZE1, IDC_FONTS_SWATCH1},
    {IDC_FONTS_START2, IDC_FONTS_END2, IDC_FONTS_FACE2, IDC_FONTS_SIZE2, IDC_FONTS_SWATCH2},
    {IDC_FONTS_START3, IDC_FONTS_END3, IDC_FONTS_FACE3, IDC_FONTS_SIZE3, IDC_FONTS_SWATCH3},
};

// The sign is part of the text because ShowPreview formats sizes with one: 0 becomes +0 and is
// found here.
constexpr const char16_t* kSizes[] = {u"-2", u"-1", u"+0", u"+1", u"+2", u"+3", u"+4"};

// The member pointer picks the column to search: IDC_FONTS_SIZE2 in the size column gives 1. An id
// that is not in the column gives 0, the first style.
int StyleOf(UINT id, UINT StyleControls::*member)
{
    for (int s = 0; s < FontStyles::kStyles; ++s)
        if (kControls[s].*member == id)
            return s;
    return 0;
}

// The first entry that begins with `text` without regard to case, or -1.
int FindPrefix(CComboBox& box, const CString& text)
{
    for (int i = 0; i < box.GetCount(); ++i) {
        CString entry;
        box.GetLBText(i, entry);
        // An entry shorter than the text is compared whole and so cannot match. Empty text would
        // match the first entry, which is why SelectOrInsert handles it before calling.
        if (entry.Left(text.GetLength()).CompareNoCase(text) == 0)
            return i;
    }
    return -1;
}

void SelectOrInsert(CComboBox& box, const CString& text)
{
    int at = text.IsEmpty() ? 0 : FindPrefix(box, text);
    // Unknown text goes in behind the first entry, or at 0 in an empty box. Size 7 gives +7, which
    // is not in the list, so it is inserted at 1 and selected; the next call finds it there and
    // adds no duplicate.
    if (at < 0)
        at = box.InsertString(box.GetCount() > 0 ? 1 : 0, text);
    box.SetCurSel(at);
}

} // namespace

// The button keeps the pointer, not the colour, so the pointed-to value must outlive its painting.
bool SwatchButton::Bind(UINT id, CWnd* dialog, const COLORREF* colour)
{
    if (!SubclassDlgItem(id, dialog))
        return false;
    // The button type is a value within these bits, not a set of flags, so the old type is cleared
    // before owner drawing is set. Without that style DrawItem would not be called.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    m_colour = colour;
    return true;
}

void SwatchButton::DrawItem(LPDRAWITEMSTRUCT drawItem)
{
    CDC* dc = CDC::FromHandle(drawItem->hDC);
    CRect item = drawItem->rcItem;
    dc->DrawFrameControl(&item, DFC_BUTTON, DFCS_BUTTONPUSH | ((drawItem->itemState & ODS_SELECTED) ? DFCS_PUSHED : 0));
    // The inset of 2 at the left and top and 1 at the right and bottom leaves the edge of the
    // button frame visible around the colour.
    CRect inner = item;
    inner.left += 2;
    inner.top += 2;
    inner.right -= 1;
    inner.bottom -= 1;
    if (m_colour)
        dc->FillSolidRect(&inner, *m_colour);
}

// The face, size and swatch ranges run from the second style's ids to the third's, so the first
// style's ids must lie between them to be handled.
BEGIN_MESSAGE_MAP(FontDlg, BDlg)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_FONTS_START2, IDC_FONTS_START2, OnStartKillFocus)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_FONTS_START1, IDC_FONTS_START1, OnStartKillFocus)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_FONTS_START3, IDC_FONTS_START3, OnStartKillFocus)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_FONTS_END2, IDC_FONTS_END2, OnEndKillFocus)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_FONTS_END1, IDC_FONTS_END1, OnEndKillFocus)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_FONTS_END3, IDC_FONTS_END3, OnEndKillFocus)
    ON_CONTROL_RANGE(CBN_KILLFOCUS, IDC_FONTS_FACE2, IDC_FONTS_FACE3, OnFaceKillFocus)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_FONTS_SIZE2, IDC_FONTS_SIZE3, OnSizeChange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FONTS_SWATCH2, IDC_FONTS_SWATCH3 + 3, OnPickColour)
    ON_BN_CLICKED(IDC_FONTS_REMOVE, OnRemoveStyles)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

FontDlg::FontDlg(CWnd* parent) : BDlg(IDD_FONTS, parent), pToolTip(std::make_unique<CToolTipCtrl>()) {}

FontDlg::~FontDlg() = default;

// A style's four swatches have consecutive ids in the order text, link, visited, hover: the base
// id plus 2 gives clrVisited. The result points into the element itself, so it is valid only while
// that element exists; an id outside the groups gives null.
COLORREF* FontDlg::ColourOf(UINT swatch)
{
    for (int s = 0; s < FontStyles::kStyles; ++s) {
        if (swatch < kControls[s].swatch || swatch >= kControls[s].swatch + 4)
            continue;
        cFont* font = (*m_styles)[s].element;
        COLORREF* colours[] = {&font->clrText, &font->clrLink, &font->clrVisited, &font->clrHover};
        return colours[swatch - kControls[s].swatch];
    }
    return nullptr;
}

BOOL FontDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    CString caption = LoadResString(IDS_FONTS_CAPTION);
    // Only the first line of the resource text becomes the window title.
    if (caption.Find(u'\n') >= 0)
        caption = caption.Left(caption.Find(u'\n'));
    SetWindowText(caption);
    for (UINT id : {IDC_FONTS_TITLE1, IDC_FONTS_TITLE2, IDC_FONTS_TITLE3, IDC_FONTS_START_LABEL, IDC_FONTS_END_LABEL,
                    IDC_FONTS_FACE_LABEL, IDC_FONTS_SIZE_LABEL, IDC_FONTS_TEXT_LABEL, IDC_FONTS_LINK_LABEL,
                    IDC_FONTS_VISITED_LABEL, IDC_FONTS_ACTIVE_LABEL, IDC_FONTS_USE_TAGS, IDC_FONTS_REMOVE})
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    SetDlgItemText(IDC_FONTS_FRAME_STYLES, LoadResString(IDS_FONTS_FRAME_STYLES));
    SetDlgItemText(IDC_FONTS_FRAME_COLOURS, LoadResString(IDS_FONTS_FRAME_COLOURS));
    SetDlgItemText(IDOK, LoadResString(IDS_FONTS_OK));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    btnOK.Bind(IDOK, this);
    btnCancel.Bind(IDCANCEL, this);
    btnRemove.Bind(IDC_FONTS_REMOVE, this);
    m_stylesFrame.SubclassDlgItem(IDC_FONTS_FRAME_STYLES, this);
    m_coloursFrame.SubclassDlgItem(IDC_FONTS_FRAME_COLOURS, this);
    if (pToolTip->Create(this)) {
        pToolTip->SetMaxTipWidth(250);
        pToolTip->AddTool(GetDlgItem(IDC_FONTS_USE_TAGS), LoadResString(IDS_FONTS_USE_TAGS_TIP));
        pToolTip->Activate(TRUE);
    }

    // Opened before the swatches are bound, because ColourOf reaches into the elements and Open
    // makes the missing ones. From here on the course may hold new elements, which OnCancel has to
    // take out again.
    m_styles = std::make_unique<FontStyles>(*pDoc);
    m_styles->Open();
    for (UINT id = IDC_FONTS_SWATCH2; id < IDC_FONTS_SWATCH3 + 4; ++id)
        swatches[id - IDC_FONTS_SWATCH2].Bind(id, this, ColourOf(id));

    // The lists are filled before ShowPreview, so that it selects existing entries and inserts
    // only values that are really missing.
    arrFaces = FontStyles::FaceList(EnumFontFamilies());
    for (const StyleControls& c : kControls) {
        auto* face = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(c.face)));
        for (const CString& name : arrFaces)
            face->AddString(name);
        auto* size = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(c.size)));
        for (const char16_t* step : kSizes)
            size->AddString(step);
    }
    ShowPreview();
    // One box stands for the three styles: it is ticked if at least one uses tags, and OK applies
    // its state to the styles that are kept.
    CheckDlgButton(IDC_FONTS_USE_TAGS, m_styles->AnyUsesTags() ? BST_CHECKED : BST_UNCHECKED);
    // This also switches OnSize on, which does nothing while the rectangle is empty.
    GetWindowRect(&rcInitial);
    iScrollPos = 0;
    SetScrollRange(SB_VERT, 0, ScrollExtent());
    return TRUE;
}

// The first window height less the present client height: 600 against 400 gives 200, and a client
// area of 700 gives 0.
int FontDlg::ScrollExtent() const
{
    CRect client;
    GetClientRect(&client);
    return std::max(0, static_cast<int>(rcInitial.Height() - client.Height()));
}

void FontDlg::ScrollTo(int pos)
{
    // The window is moved by the difference, not to a position: going from 30 to 50 shifts the
    // contents by -20, upwards. iScrollPos must therefore match what is on screen, and callers
    // pass a position already within the range.
    ScrollWindow(0, iScrollPos - pos);
    iScrollPos = pos;
    SetScrollPos(SB_VERT, pos);
}

void FontDlg::OnSize(UINT type, int cx, int cy)
{
    BDlg::OnSize(type, cx, cy);
    // Size messages also arrive while the dialog is being created, before there is a first height
    // to compare with.
    if (rcInitial.IsRectEmpty())
        return;
    // Back to the top first, because the old position may lie beyond the new extent.
    ScrollTo(0);
    SetScrollRange(SB_VERT, 0, ScrollExtent());
}

void FontDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    BDlg::OnVScroll(code, pos, bar);
    // A non-null bar means the message came from a scroll bar control, not from the window's own
    // bar.
    if (bar)
        return;
    const int extent = ScrollExtent();
    // The steps are a hundredth and a tenth of the extent: 2 and 20 for an extent of 200.
    ScrollTo(ScrollRequestTarget(code, pos, iScrollPos, 0, extent, ScrollSteps{extent / 100, extent / 10, false}));
}

BOOL FontDlg::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    BDlg::OnMouseWheel(flags, delta, point);
    // One wheel notch is 120, so it moves 30 pixels, and a positive delta moves up. From position
    // 20 that would give -10, which is clamped to 0.
    ScrollTo(std::clamp(iScrollPos - delta / 4, 0, ScrollExtent()));
    return TRUE;
}

BOOL FontDlg::PreTranslateMessage(MSG* msg)
{
    if (pToolTip)
        pToolTip->RelayEvent(msg);
    return BDlg::PreTranslateMessage(msg);
}

// The markup fields are read from the elements after the styles rebuilt them, so what the author
// typed is replaced by its rebuilt form.
void FontDlg::ShowPreview()
{
    for (int s = 0; s < FontStyles::kStyles; ++s) {
        const FontStyles::Style& style = (*m_styles)[s];
        SelectOrInsert(*static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kControls[s].face))), style.face);
        CString size;
        size.Format(u"%+ld", style.size);
        SelectOrInsert(*static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kControls[s].size))), size);
        SetDlgItemText(static_cast<int>(kControls[s].start), style.element->szOpen);
        SetDlgItemText(static_cast<int>(kControls[s].end), style.element->szClose);
    }
    Invalidate();
}

// Applied on leaving the field, not while typing, because ShowPreview writes the rebuilt markup
// back over it.
void FontDlg::OnStartKillFocus(UINT id)
{
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    m_styles->SetStart(StyleOf(id, &StyleControls::start), text);
    ShowPreview();
}

void FontDlg::OnEndKillFocus(UINT id)
{
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    m_styles->SetEnd(StyleOf(id, &StyleControls::end), text);
    ShowPreview();
}

// The box text may be typed as well as chosen; ShowPreview adds an unknown face to this style's
// list.
void FontDlg::OnFaceKillFocus(UINT id)
{
    CString text;
    GetDlgItemText(static_cast<int>(id), text);
    m_styles->SetFace(StyleOf(id, &StyleControls::face), text);
    ShowPreview();
}

void FontDlg::OnSizeChange(UINT id)
{
    auto* box = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id)));
    CString text;
    // Read from the list because at this notification the box's own text may still be the previous
    // choice.
    if (box->GetCurSel() >= 0)
        box->GetLBText(box->GetCurSel(), text);
    const int s = StyleOf(id, &StyleControls::size);
    // Starts from the current size, so text without a number leaves it as it is; +2 is read as 2.
    long size = (*m_styles)[s].size;
    ScanFormat(text.GetString(), u"%ld", &size);
    m_styles->SetSize(s, size);
    ShowPreview();
}

// No rebuild is needed, since colours are not part of what Build writes. The swatch reads the new
// value when it repaints.
void FontDlg::OnPickColour(UINT id)
{
    COLORREF* colour = ColourOf(id);
    if (!colour)
        return;
    CColorDialog dialog(*colour, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    *colour = dialog.GetColor();
    GetDlgItem(static_cast<int>(id))->Invalidate();
}

void FontDlg::OnOK()
{
    // Commit may delete elements the swatches still point to, so the dialog has to close right
    // after it.
    m_styles->Commit(IsDlgButtonChecked(IDC_FONTS_USE_TAGS) == BST_CHECKED);
    EndDialog(IDOK);
}

void FontDlg::OnCancel()
{
    // The styles do not exist yet if the dialog is cancelled before OnInitDialog made them.
    if (m_styles)
        m_styles->Cancel();
    EndDialog(IDCANCEL);
}

void FontDlg::OnRemoveStyles()
{
    if (AfxMessageBox(LoadResString(IDS_FONTS_REMOVE_ASK), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    // The elements are gone after this, so the dialog closes directly and not through OnCancel.
    // The caller sees IDCANCEL although the course changed; Remove marks the document itself.
    m_styles->Remove();
    EndDialog(IDCANCEL);
}
