/*
 * Builds and runs a scrolling form whose rows are made at run time from kRegistrationTable instead
 * of a dialog template. pDoc must be set before the dialog opens, because OnInitDialog reads the
 * course through it to fill the rows. The layout gives each row its place and also the frame and
 * total height, from which the scroll range follows. Typed text stays in the edits until OnStore
 * collects them all into one form. Scrolling keeps the wanted position in iScrollPos and the
 * position the child windows really stand at in iScrollOffset.
 */
#include "settings/RegInfoDlg.h"

#include "document/CTovrin1Doc.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/Edit.h"
#include "platform/window/Static.h"
#include "resources/dialogs/courseforms.h"
#include "resources/dialogs/smalldlgs.h"
#include "settings/CaptionIds.h"
#include "ui/SpellDlg.h"

#include <algorithm>

namespace {

// Scroll steps in pixels for one arrow click and one page click.
constexpr int kLine = 12;
constexpr int kPage = 60;
constexpr UINT kFindCaption = 1000;
constexpr UINT kAskRegistrationDefaults = 14686;

} // namespace

// A permutation of the rows 0 to 49, used directly as indexes into m_edits. It follows the table
// except that row 5 comes first, row 14 (surv_tit) waits until just before row 37 (surv_txt), and
// row 19 comes last.
const std::array<int, kRegistrationRows> kRegistrationSpellingOrder = {
    5,  0,  1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25, 26,
    27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 14, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 19,
};

// Walks down the rows with y as the top of the current one, each case adding its own height. The
// first row of a pair (3, 15, 42) leaves y alone so that its partner lands beside it. Only
// horizontal places depend on the width: rows 0 to 2 start at 5, 55 and 105, row 5 at 205, the
// frame at 1125, and the form ends at 2630.
RegistrationPlace LayoutRegistration(int width)
{
    const int w = width;
    const int h = width / 2;
    RegistrationPlace p;
    const auto put = [&p](int row, int left, int right, int top, int labelHeight, int editLeft, int editWidth,
                          int editTop, int editHeight) {
        p.labels[static_cast<std::size_t>(row)] = CRect(left, top, right, top + labelHeight);
        p.edits[static_cast<std::size_t>(row)] = CRect(editLeft, editTop, editLeft + editWidth, editTop + editHeight);
    };
    int y = 5;
    for (int row = 0; row < kRegistrationRows; ++row) {
        switch (row) {
        // These rows stop at w - 180 to leave room for the button column, which starts at w - 175
        // and ends at 155, the y where row 4 begins.
        case 0: case 1: case 2:
            put(row, 5, w - 180, y, 19, 15, w - 195, y + 20, 25);
            y += 50;
            break;
        case 3:
            // Beside row 4, its label two pixels higher and taller.
            put(row, 5, h - 10, y - 2, 21, 15, h - 25, y + 18, 25);
            break;
        case 4:
            put(row, h, w - 15, y, 19, h, w - 15 - h, y + 20, 25);
            y += 50;
            break;
        case 5:
            put(row, 5, w - 15, y, 19, 15, w - 30, y + 20, 50);
            y += 75;
            break;
        case 13:
            put(row, 5, w - 15, y, 39, 15, w - 30, y + 40, 30);
            y += 75;
            break;
        case 14:
            put(row, 10, w - 15, y, 19, 15, w - 30, y + 20, 30);
            y += 55;
            break;
        case 15:
            put(row, 5, h - 10, y, 19, 15, h - 25, y + 20, 30);
            break;
        case 16:
            put(row, h, w - 15, y, 19, h, w - 15 - h, y + 20, 30);
            y += 55;
            break;
        case 17: case 18: case 20: case 21:
            put(row, 5, w - 15, y, 19, 15, w - 30, y + 20, 20);
            y += 55;
            // The frame starts below the last row outside it; the extra 20 pixels keep row 22
            // clear of the frame's top edge.
            if (row == 21) {
                p.frameTop = y;
                y += 20;
            }
            break;
        // This pair is split at fixed columns, 350 and 375, not at half the width, so row 43 takes
        // up all the change when the form is wider.
        case 42:
            put(row, 10, 350, y, 19, 15, 335, y + 20, 30);
            break;
        case 43:
            put(row, 375, w - 15, y, 19, 375, w - 390, y + 20, 30);
            y += 55;
            break;
        default:
            // Server rows have their labels at 10 instead of 5, since the left edge of the group
            // frame itself stands at 5.
            put(row, row < kFirstServerRow ? 5 : 10, w - 15, y, 19, 15, w - 30, y + 20, 30);
            y += 55;
            break;
        }
    }
    p.end = y;
    return p;
}

BEGIN_MESSAGE_MAP(RegInfoDlg, BDlg)
    ON_BN_CLICKED(IDC_REG_STORE, OnStore)
    ON_BN_CLICKED(IDC_REG_DEFAULTS, OnDefaults)
    ON_BN_CLICKED(IDC_REG_SPELLING, OnSpellCheck)
    ON_BN_CLICKED(IDC_REG_FIND, OnShowFind)
    ON_BN_CLICKED(IDC_FIND_FIELD_FIND, OnFindNext)
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

RegInfoDlg::RegInfoDlg(CWnd* parent) : BDlg(IDD_REG_INFO, parent) {}

RegInfoDlg::~RegInfoDlg() = default;

BOOL RegInfoDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    const int w = client.right;
    m_search.CreateBar();
    m_tips.Create(this);
    SetWindowText(LoadResString(IDS_REG_TITLE));

    m_spelling.Bind(IDC_REG_SPELLING, this);
    m_spelling.SetWindowText(LoadResString(kSpellingCaption));
    m_spelling.MoveWindow(w - 175, 40, 170, 35);
    // Each button's caption string has the same number as its control, except for the find button.
    // The gap in the tops between 3 and 80 is filled by the spelling button placed above at 40.
    const struct {
        TextButton& button;
        UINT id;
        UINT caption;
        int top;
    } column[] = {{m_store, IDC_REG_STORE, IDC_REG_STORE, 3},
                  {m_defaults, IDC_REG_DEFAULTS, IDC_REG_DEFAULTS, 80},
                  {m_find, IDC_REG_FIND, kFindCaption, 120}};
    for (const auto& b : column) {
        b.button.Bind(b.id, this);
        b.button.SetWindowText(LoadResString(b.caption));
        b.button.MoveWindow(w - 175, b.top, 170, 35);
    }

    // Sets iFrameTop and iLayoutEnd, which the group frame and the scroll range below need. The
    // search bar and the tips are created earlier because the rows are added to them here.
    BuildRows(ReadRegistration(*pDoc), w);
    EnableServerRows(ServerRowsEnabled(*pDoc));
    m_group.SubclassDlgItem(IDC_REG_GROUP, this);
    m_group.SetWindowText(LoadResString(IDC_REG_GROUP));
    m_group.MoveWindow(CRect(5, iFrameTop, w - 10, iLayoutEnd));
    // Sent to the bottom of the window order so that the frame does not cover the rows standing
    // inside it.
    m_group.SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_tips.Activate();

    CRect outer;
    GetWindowRect(&outer);
    // The form's height plus a margin of 40, less the window's height: 2630 in a window 600 high
    // gives 2070. A window taller than the form gives 0, and nothing scrolls.
    iScrollMax = std::max(0, iLayoutEnd + 40 - static_cast<int>(outer.Height()));
    SetScrollPos(SB_VERT, 0);
    SetScrollRange(SB_VERT, 0, iScrollMax);
    return TRUE;
}

void RegInfoDlg::BuildRows(const RegistrationForm& form, int width)
{
    const RegistrationPlace place = LayoutRegistration(width);
    iFrameTop = place.frameTop;
    iLayoutEnd = place.end;
    // Controls created at run time do not take over the dialog's font by themselves, so each gets
    // it explicitly.
    CFont* font = GetFont();
    for (int i = 0; i < kRegistrationRows; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const RegistrationRow& row = kRegistrationTable[n];
        const CString label = LoadResString(row.label);
        m_labels[n] = std::make_unique<CStatic>();
        m_labels[n]->Create(label, WS_CHILD | WS_VISIBLE, place.labels[n], this, row.label);
        m_labels[n]->SetFont(font);
        // ES_WANTRETURN lets Enter start a new line in the multi-line edits; in the one-line edits
        // Enter stays with the dialog.
        const DWORD style = row.single ? ES_AUTOHSCROLL : ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL;
        m_edits[n] = std::make_unique<CEdit>();
        m_edits[n]->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, place.edits[n], this, row.edit);
        m_edits[n]->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        m_edits[n]->SetFont(font);
        m_edits[n]->SetWindowText(form[n]);
        m_search.AddSearchLabel(label, m_edits[n].get());
        if (row.tip)
            m_tips.Add(this, row.edit, row.tip);
    }
}

void RegInfoDlg::ShowForm(const RegistrationForm& form)
{
    for (std::size_t i = 0; i < form.size(); ++i)
        m_edits[i]->SetWindowText(form[i]);
}

void RegInfoDlg::EnableServerRows(bool on)
{
    for (int i = kFirstServerRow; i < kRegistrationRows; ++i) {
        // The casts give the braced list one element type, as CStatic and CEdit pointers would not
        // deduce to a common one.
        for (CWnd* w : {static_cast<CWnd*>(m_labels[static_cast<std::size_t>(i)].get()),
                        static_cast<CWnd*>(m_edits[static_cast<std::size_t>(i)].get())}) {
            w->EnableWindow(on ? TRUE : FALSE);
            w->Invalidate();
        }
    }
}

void RegInfoDlg::OnOK()
{
    OnStore();
}

void RegInfoDlg::OnStore()
{
    RegistrationForm form;
    for (std::size_t i = 0; i < form.size(); ++i)
        m_edits[i]->GetWindowText(form[i]);
    StoreRegistration(*pDoc, form);
    EndDialog(IDOK);
}

void RegInfoDlg::OnDefaults()
{
    if (AfxMessageBox(LoadResString(kAskRegistrationDefaults), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    // Replaces the text of all rows, including anything typed and not yet stored. The registration
    // element is already reset by then, so Cancel afterwards does not bring its old texts back.
    ShowForm(RegistrationDefaults(*pDoc));
}

void RegInfoDlg::OnSpellCheck()
{
    // One dialog object serves the whole pass and is pointed at the next edit each time.
    // Cancelling it ends the pass; any other result goes on to the next row.
    SpellDlg spelling(this);
    for (const int row : kRegistrationSpellingOrder) {
        spelling.pTargetWnd = m_edits[static_cast<std::size_t>(row)].get();
        if (spelling.DoModal() == IDCANCEL)
            break;
    }
}

void RegInfoDlg::OnShowFind()
{
    m_search.OnShowFind();
}

void RegInfoDlg::OnFindNext()
{
    m_search.OnFindNext();
}

void RegInfoDlg::ScrollToPosition(int position)
{
    SetScrollPos(SB_VERT, std::clamp(position, 0, iScrollMax));
    // Setting the bar moves no content, so the move itself goes through OnVScroll, which also
    // applies the upper limit. The null bar marks it as the form's own scroll bar.
    OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(std::max(0, position)), nullptr);
}

void RegInfoDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    BDlg::OnVScroll(code, pos, bar);
    // A non-null bar is a scroll-bar control, not the form's own bar, and SB_ENDSCROLL only
    // reports that the mouse was released.
    if (bar || code == SB_ENDSCROLL)
        return;
    iScrollPos = GetScrollPos(SB_VERT);
    switch (code) {
    case SB_LINEUP: iScrollPos = iScrollOffset - kLine; break;
    case SB_LINEDOWN: iScrollPos = iScrollOffset + kLine; break;
    case SB_PAGEUP: iScrollPos = iScrollOffset - kPage; break;
    case SB_PAGEDOWN: iScrollPos = iScrollOffset + kPage; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: iScrollPos = static_cast<int>(pos); break;
    case SB_TOP: iScrollPos = 0; break;
    case SB_BOTTOM: iScrollPos = iScrollMax; break;
    default: break;
    }
    iScrollPos = std::clamp(iScrollPos, 0, iScrollMax);
    // Moves the child windows by the old offset less the new one: from 100 to 112 gives -12, so
    // the content goes up. iScrollOffset must then take the new value, or the next move would
    // start from a wrong place.
    ScrollWindow(0, iScrollOffset - iScrollPos);
    iScrollOffset = iScrollPos;
    SetScrollPos(SB_VERT, iScrollPos);
}

BOOL RegInfoDlg::OnMouseWheel(UINT, short delta, CPoint)
{
    // One wheel notch of 120 scrolls 30 pixels, and a positive delta goes up. Only the lower limit
    // is applied here; OnVScroll clamps the upper one and writes the result back to iScrollPos.
    iScrollPos = std::max(0, iScrollPos - delta / 4);
    SetScrollPos(SB_VERT, iScrollPos);
    OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(iScrollPos), nullptr);
    return TRUE;
}
