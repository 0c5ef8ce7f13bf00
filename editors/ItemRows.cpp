/*
 * Keeps ten rows of controls on a window and moves values between them and an ItemsCtl. Create
 * makes the controls once; after that Show writes the controller's rows into them, Layout places
 * the rows in use, and Collect reads the text and line-break flag back. Media go only from the
 * controller to the buttons, so Collect leaves them alone.
 */
#include "editors/ItemRows.h"

#include "editors/ActivityDialogs.h"
#include "editors/CaptionIds.h"
#include "platform/core/Resources.h"
#include "platform/window/ToolTipCtrl.h"

namespace {
constexpr UINT kMediaTip = 17092;
constexpr UINT kLineBreakTip = 25000;
} // namespace

void ItemRows::Create(CWnd& parent, CTovrin1Doc* doc, CFont* font, CFont* boxFont, UINT textId, UINT mediaId,
                      CToolTipCtrl* tips)
{
    const CRect none(0, 0, 10, 10);
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        Row& row = m_rows[r];
        const UINT n = static_cast<UINT>(r);
        row.text.Create(WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, none, &parent, textId + n);
        row.text.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        row.text.SetFont(font);
        row.text.Setup(doc, 0);
        row.text.LimitText(kTextLimit);
        row.media.Create(LoadResString(kMediaCaption), WS_CHILD | BS_OWNERDRAW, none, &parent, mediaId + n);
        row.media.pDoc = doc;
        row.lineBreaks.Create(LoadResString(kLineBreakBox), WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, none, &parent,
                              kLineBreakBox + n);
        row.lineBreaks.SetFont(boxFont);
        // Tips are optional: with a null pointer the rows simply have none.
        if (tips) {
            tips->AddTool(&row.media, LoadResString(kMediaTip));
            tips->AddTool(&row.lineBreaks, LoadResString(kLineBreakTip));
        }
    }
}

void ItemRows::Collect(ItemsCtl& ctl)
{
    for (std::size_t r = 0; r < ctl.rows.size() && r < m_rows.size(); ++r) {
        ctl.rows[r].text = m_rows[r].text.GetHTML();
        ctl.rows[r].lineBreaks = m_rows[r].lineBreaks.GetCheck() == 1 ? 1 : 0;
    }
}

void ItemRows::Show(const ItemsCtl& ctl, Cedit2::Showing how)
{
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        Row& row = m_rows[r];
        const bool shown = r < ctl.rows.size();
        // A row beyond the controller's is filled from an empty one before it is hidden, so no
        // text, tick or picture of a removed item stays behind.
        const ItemsCtl::Row empty;
        const ItemsCtl::Row& data = shown ? ctl.rows[r] : empty;
        row.text.Show(data.text, how);
        row.lineBreaks.SetCheck(data.lineBreaks);
        row.media.SetFigure(data.media.fig);
        row.media.SetAudio(data.media.audio);
        for (CWnd* control : std::initializer_list<CWnd*>{&row.text, &row.media, &row.lineBreaks})
            control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        row.media.Invalidate();
    }
}

int ItemRows::Layout(const ItemsCtl& ctl, int top, int w, const RowPlaces& p, bool enabled)
{
    int y = top;
    for (std::size_t r = 0; r < ctl.rows.size() && r < m_rows.size(); ++r) {
        Row& row = m_rows[r];
        // With w 600 and textRight 150 the text is 600 - 150 - 5 = 445 wide and ends at x 450.
        row.text.MoveWindow(5, y + 5, w - p.textRight - 5, 75);
        row.text.SaveHomeRect();
        row.media.MoveWindow(w - p.mediaLeft, y + 30, 65, 60);
        row.lineBreaks.MoveWindow(w - p.checkLeft, y + p.checkTop, p.checkWidth, p.checkHeight);
        for (CWnd* control : std::initializer_list<CWnd*>{&row.text, &row.media, &row.lineBreaks})
            control->EnableWindow(enabled ? TRUE : FALSE);
        y += p.pitch;
    }
    // With top 100, pitch 85 and two rows this is 270; with no rows it is top itself.
    return y;
}
