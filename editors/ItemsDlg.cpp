#include "editors/ItemsDlg.h"

#include "document/CTovrin1Doc.h"
#include "document/MediaRun.h"
#include "editors/ActivityDialogs.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigBull.h"
#include "platform/core/Resources.h"

#include <algorithm>

namespace {
constexpr UINT kHeadingButton = 16851;
constexpr UINT kHeadingTip = 17408;
constexpr UINT kMediaCaption = 14526;
constexpr UINT kMediaTip = 17092;
constexpr UINT kLineBreakTip = 25000;
// The two editors' row ids, in one map: each dialog meets only its own.
constexpr UINT kTellMoreMedia = 3019;
constexpr UINT kTryThisMedia = 3119;
} // namespace

CRect ViewBox::At(int w) const
{
    const int x = left < 0 ? w + left : left;
    const int right = width < 1 ? w + width : x + width;
    return CRect(x, top, right, top + height);
}

BEGIN_MESSAGE_MAP(ItemsDlg, BaseDlg)
    ON_COMMAND_RANGE(3004, 3006, OnTemplateButton)
    ON_COMMAND_RANGE(3104, 3106, OnTemplateButton)
    ON_COMMAND_RANGE(16176, 16177, OnTemplateButton)
    ON_COMMAND_RANGE(kHeadingButton, kHeadingButton, OnTemplateButton)
    ON_COMMAND_RANGE(kTellMoreMedia + 1, kTellMoreMedia + 11, OnMediaCommand)
    ON_COMMAND_RANGE(kTryThisMedia + 1, kTryThisMedia + 11, OnMediaCommand)
    ON_WM_CLOSE()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

ItemsDlg::ItemsDlg(const ItemsView& view, CWnd* parent) : BaseDlg(view.templateId, parent), m_view(view) {}

ItemsDlg::~ItemsDlg() = default;

BOOL ItemsDlg::OnInitDialog()
{
    BaseDlg::OnInitDialog();
    m_ctl = std::make_unique<ItemsCtl>(*p_doc, posHead, m_view.kind(), *this);
    CFont* font = GetFont();
    LOGFONT small{};
    if (font) {
        font->GetLogFont(&small);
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
    m_dy = placed.top - firstLabel.top;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        Row& row = m_rows[r];
        const UINT n = static_cast<UINT>(r);
        const CRect none(0, 0, 10, 10);
        row.text.Create(WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, none, this,
                        m_view.itemText + 1 + n);
        row.text.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        row.text.SetFont(font);
        row.text.Setup(p_doc, 0);
        row.text.LimitText(kTextLimit);
        row.media.Create(LoadResString(kMediaCaption), WS_CHILD | BS_OWNERDRAW, none, this, m_view.itemMedia + 1 + n);
        row.media.pDoc = p_doc;
        row.lineBreaks.Create(LoadResString(kLineBreakBox), WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, none, this,
                              kLineBreakBox + n);
        row.lineBreaks.SetFont(m_smallFont.IsValid() ? &m_smallFont : font);
    }
    if (m_tips.Create(this)) {
        m_tips.SetMaxTipWidth(250);
        if (m_heading.m_hWnd)
            m_tips.AddTool(&m_heading, LoadResString(kHeadingTip));
        for (Row& row : m_rows) {
            m_tips.AddTool(&row.media, LoadResString(kMediaTip));
            m_tips.AddTool(&row.lineBreaks, LoadResString(kLineBreakTip));
        }
    }
    m_ctl->Open();
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        if (m_view.texts[i].id)
            m_texts[i].SetHTML(m_ctl->head[static_cast<std::size_t>(m_view.texts[i].head)]);
    ShowRows();
    return TRUE;
}

void ItemsDlg::Collect()
{
    if (!m_ctl)
        return;
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        if (m_view.texts[i].id)
            m_ctl->head[static_cast<std::size_t>(m_view.texts[i].head)] = m_texts[i].GetHTML();
    for (std::size_t r = 0; r < m_ctl->rows.size() && r < m_rows.size(); ++r) {
        m_ctl->rows[r].text = m_rows[r].text.GetHTML();
        m_ctl->rows[r].lineBreaks = m_rows[r].lineBreaks.GetCheck() == 1 ? 1 : 0;
    }
}

void ItemsDlg::ShowRows()
{
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        Row& row = m_rows[r];
        const bool shown = r < m_ctl->rows.size();
        const ItemsCtl::Row empty;
        const ItemsCtl::Row& data = shown ? m_ctl->rows[r] : empty;
        row.text.SetHTML(data.text);
        row.lineBreaks.SetCheck(data.lineBreaks);
        row.media.SetFigure(data.media.fig);
        row.media.SetAudio(data.media.audio);
        for (CWnd* control : std::initializer_list<CWnd*>{&row.text, &row.media, &row.lineBreaks})
            control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        row.media.Invalidate();
    }
    Layout();
}

void ItemsDlg::Layout()
{
    CRect client;
    GetClientRect(&client);
    const int w = static_cast<int>(client.Width());
    int y = m_view.firstRow + m_dy - iScrollY;
    for (std::size_t r = 0; r < m_ctl->rows.size() && r < m_rows.size(); ++r) {
        Row& row = m_rows[r];
        row.text.MoveWindow(5, y + 5, w - 155, 75);
        row.text.SaveHomeRect();
        row.media.MoveWindow(w - 140, y + 30, 65, 60);
        row.lineBreaks.MoveWindow(w - 140, y + 10, 140, 18);
        y += kRowPitch;
    }
    SetScrollRange(SB_VERT, 0, std::max(0, y + iScrollY - static_cast<int>(client.Height()) + 50));
    Invalidate();
}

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
    m_ctl->OnMedia(static_cast<int>(id - m_view.itemMedia) - 1);
    ShowRows();
}

void ItemsDlg::OnOK()
{
    Collect();
    if (m_ctl)
        m_ctl->StoreTexts();
    EndDialog(IDOK);
}

void ItemsDlg::OnClose()
{
    Collect();
    if (m_ctl)
        m_ctl->StoreTexts();
    EndDialog(IDCANCEL);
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

Cedit2* ItemsDlg::SpellTarget(int text)
{
    if (text >= ItemsCtl::kRowText) {
        const std::size_t r = static_cast<std::size_t>(text - ItemsCtl::kRowText);
        return r < m_rows.size() ? &m_rows[r].text : nullptr;
    }
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        if (m_view.texts[i].id && m_view.texts[i].head == text)
            return &m_texts[i];
    return nullptr;
}

void ItemsDlg::OnSpellCheck()
{
    RunSpelling(*this, *p_doc, m_ctl->SpellOrder(), [this](int text) { return SpellTarget(text); });
}

BOOL ItemsDlg::OnMouseWheel(UINT, short delta, CPoint)
{
    WheelScroll(*this, delta);
    return TRUE;
}

int ItemsDlg::Media(MediaRun& run)
{
    return RunMediaDialog(run);
}

int ItemsDlg::PageHeading(cHead& head)
{
    return RunHeadingDialog(head);
}
