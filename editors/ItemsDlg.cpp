/*
 * Runs the dialog for a box of items: an ItemsView describes the labels, texts and ids, an
 * ItemsCtl holds the values, and ItemRows shows the rows. OnInitDialog builds the controls, opens
 * the controller and fills the window from it. The media, heading, preview and delete commands
 * first call Collect, so that the controller works on what was typed; after a media command
 * ShowRows brings the changed rows back to the window.
 */
#include "editors/ItemsDlg.h"

#include "document/CTovrin1Doc.h"
#include "editors/ActivityDialogs.h"
#include "platform/core/Resources.h"

#include <algorithm>

namespace {
constexpr UINT kHeadingButton = 16851;
constexpr UINT kHeadingTip = 17408;
constexpr int kItemsRowPitch = 85;
// The two editors' row ids, in one map: each dialog meets only its own.
constexpr UINT kTellMoreMedia = 3019;
constexpr UINT kTryThisMedia = 3119;
} // namespace

// A negative left counts from the right edge, and a width of 0 or less sets the right side that
// far from it. With w 600, left -150 and width -10 give x 450 to 590; left 5 and width 140 give 5
// to 145.
CRect ViewBox::At(int w) const
{
    const int x = left < 0 ? w + left : left;
    const int right = width < 1 ? w + width : x + width;
    return CRect(x, top, right, top + height);
}

BEGIN_MESSAGE_MAP(ItemsDlg, ActivityDlg)
    ON_COMMAND_RANGE(3004, 3006, OnTemplateButton)
    ON_COMMAND_RANGE(3104, 3106, OnTemplateButton)
    ON_COMMAND_RANGE(16176, 16177, OnTemplateButton)
    ON_COMMAND_RANGE(kHeadingButton, kHeadingButton, OnTemplateButton)
    ON_COMMAND_RANGE(kTellMoreMedia + 1, kTellMoreMedia + 11, OnMediaCommand)
    ON_COMMAND_RANGE(kTryThisMedia + 1, kTryThisMedia + 11, OnMediaCommand)
END_MESSAGE_MAP()

ItemsDlg::ItemsDlg(const ItemsView& view, CWnd* parent) : ActivityDlg(view.templateId, parent), m_view(view) {}

ItemsDlg::~ItemsDlg() = default;

BOOL ItemsDlg::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    m_ctl = std::make_unique<ItemsCtl>(*p_doc, posHead, m_view.kind(), *this);
    CFont* font = GetFont();
    LOGFONT small{};
    if (font) {
        font->GetLogFont(&small);
        // A negative height asks for the character height, without the internal leading.
        small.lfHeight = -9;
        m_smallFont.CreateFontIndirect(&small);
    }
    CRect client;
    GetClientRect(&client);
    const int w = static_cast<int>(client.Width());
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        const ItemsView::Label& l = m_view.labels[i];
        if (!l.id)
            continue;
        m_labels[i].Create(LoadResString(l.id), WS_CHILD | WS_VISIBLE, l.box.At(w), this, l.id);
        m_labels[i].SetFont(font);
    }
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        const ItemsView::Text& t = m_view.texts[i];
        if (!t.id)
            continue;
        const DWORD style = t.oneLine ? ES_AUTOHSCROLL : ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL;
        m_texts[i].Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, t.box.At(w), this, t.id);
        m_texts[i].ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        m_texts[i].SetFont(font);
        m_texts[i].Setup(p_doc, 0);
        m_texts[i].LimitText(t.oneLine ? kLineLimit : kTextLimit);
    }
    for (UINT id : {m_view.closeId, m_view.spellId, m_view.deleteId})
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->ShowWindow(SW_HIDE);
    if (m_heading.Bind(kHeadingButton, this)) {
        m_heading.SetWindowText(LoadResString(kHeadingButton));
        m_heading.MoveWindow(m_view.heading.At(w));
    }
    SetWindowText(LoadResString(m_view.caption));
    const CRect firstLabel = m_view.labels[0].box.At(w);
    LayoutControls();
    CRect placed;
    m_labels[0].GetWindowRect(&placed);
    ScreenToClient(&placed);
    // Keeps how far the first label now stands from its place in the view, so that ShowRows can
    // shift the rows by as much. A label made at 10 and found at 40 gives 30.
    m_dy = placed.top - firstLabel.top;
    const bool tips = m_tips.Create(this);
    if (tips) {
        m_tips.SetMaxTipWidth(250);
        if (m_heading.m_hWnd)
            m_tips.AddTool(&m_heading, LoadResString(kHeadingTip));
    }
    // Row ids start one above the view's base ids; OnMediaCommand relies on this.
    m_rows.Create(*this, p_doc, font, m_smallFont.IsValid() ? &m_smallFont : font, m_view.itemText + 1,
                  m_view.itemMedia + 1, tips ? &m_tips : nullptr);
    m_ctl->Open();
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        if (m_view.texts[i].id)
            m_texts[i].SetHTML(m_ctl->head[static_cast<std::size_t>(m_view.texts[i].head)]);
    ShowRows(Cedit2::Showing::Anew);
    return TRUE;
}

void ItemsDlg::Collect()
{
    if (!m_ctl)
        return;
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        if (m_view.texts[i].id)
            m_ctl->head[static_cast<std::size_t>(m_view.texts[i].head)] = m_texts[i].GetHTML();
    m_rows.Collect(*m_ctl);
}

void ItemsDlg::ShowRows(Cedit2::Showing how)
{
    m_rows.Show(*m_ctl, how);
    CRect client;
    GetClientRect(&client);
    static constexpr RowPlaces kPlaces{150, 140, 140, 10, 140, 18, kItemsRowPitch};
    // Rows are placed in scrolled coordinates, so iScrollY is taken off here and added back for
    // the range below. With client height 400, scroll 100 and y 470 the range ends at 470 + 100 -
    // 400 + 50 = 220.
    const int y = m_rows.Layout(*m_ctl, m_view.firstRow + m_dy - iScrollY, static_cast<int>(client.Width()), kPlaces, true);
    SetScrollRange(SB_VERT, 0, std::max(0, y + iScrollY - static_cast<int>(client.Height()) + 50));
    Invalidate();
}

// The message map covers the ids of both editors; one that this view does not use falls through
// without effect.
void ItemsDlg::OnTemplateButton(UINT id)
{
    if (id == m_view.closeId)
        OnOK();
    else if (id == m_view.spellId)
        OnSpellCheck();
    else if (id == m_view.deleteId)
        OnDelete();
    else if (id == kHeadingButton)
        OnPageHead();
}

void ItemsDlg::OnMediaCommand(UINT id)
{
    if (!m_ctl || id <= m_view.itemMedia)
        return;
    Collect();
    // With itemMedia 3019, id 3021 is row 1. A row past the last item is turned away by
    // ItemsCtl::OnMedia.
    m_ctl->OnMedia(static_cast<int>(id - m_view.itemMedia) - 1);
    ShowRows(Cedit2::Showing::WhereHeld);
}

void ItemsDlg::OnDelete()
{
    Collect();
    if (m_ctl && m_ctl->Delete(m_view.askDelete))
        EndDialog(3);
}

void ItemsDlg::OnPageHead()
{
    Collect();
    m_ctl->OnPageHead();
}

void ItemsDlg::OnPagePreview()
{
    Collect();
    m_ctl->Preview(iChap, iTab);
}

// Turns a text number from SpellOrder into its control: 101 is row 1, and a number below 100 is
// looked up among the view's head texts. Null when no control shows that text.
Cedit2* ItemsDlg::SpellTarget(int text)
{
    if (text >= ItemsCtl::kRowText) {
        const int r = text - ItemsCtl::kRowText;
        return r < ItemsCtl::kMaxItems ? &m_rows.Text(r) : nullptr;
    }
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        if (m_view.texts[i].id && m_view.texts[i].head == text)
            return &m_texts[i];
    return nullptr;
}

// The order depends on the kind and the course list, not on typed text, so it needs no Collect
// first.
void ItemsDlg::OnSpellCheck()
{
    RunSpelling(*this, *p_doc, m_ctl->SpellOrder(), [this](int text) { return SpellTarget(text); });
}
