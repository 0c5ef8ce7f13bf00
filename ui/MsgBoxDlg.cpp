#include "ui/MsgBoxDlg.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/DC.h"
#include "platform/window/WinApp.h"
#include "resources/dialogs/ui.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr UINT kIconBits = 0x30;
constexpr UINT kInformationBit = 0x40;
constexpr int kYesGap = 5;

CRect ClientRectOf(CWnd* parent, CWnd* control)
{
    CRect r;
    control->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r;
}

void Place(CWnd* button, const CRect& where)
{
    button->MoveWindow(where);
    button->ShowWindow(SW_SHOW);
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\n' || c == u'\r';
}

// Where a cut leaves a path readable: after a folder separator, a dot, a
// dash or an underscore.
bool IsSeparator(char16_t c)
{
    return std::u16string_view(u"/\\.-_").find(c) != std::u16string_view::npos;
}

// The longest start of `word` that fits `width`, at least one character.
int FittingLength(const CDC& dc, const CString& word, int width)
{
    int low = 1;
    int high = word.GetLength();
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (dc.GetTextExtent(word.Left(middle)).cx <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// The text with each word wider than a line (a path has no blanks to wrap
// at) cut into lines that fit, after a separator in the second half of the
// line where there is one; the line breaks at blanks stay the control's.
CString BreakLongWords(const CString& text, const CDC& dc, int width)
{
    CString out;
    const int length = text.GetLength();
    for (int at = 0; at < length;) {
        if (IsBlank(text[at])) {
            out += text[at++];
            continue;
        }
        int end = at;
        while (end < length && !IsBlank(text[end]))
            ++end;
        CString word = text.Mid(at, end - at);
        while (word.GetLength() > 1 && dc.GetTextExtent(word).cx > width) {
            const int fit = FittingLength(dc, word, width);
            int cut = fit;
            for (int k = fit; k > fit / 2; --k) {
                if (IsSeparator(word[k - 1])) {
                    cut = k;
                    break;
                }
            }
            out += word.Left(cut) + u"\n";
            word = word.Mid(cut);
        }
        out += word;
        at = end;
    }
    return out;
}

} // namespace

BEGIN_MESSAGE_MAP(MsgBoxDlg, BDlg)
    ON_BN_CLICKED(IDYES, OnYes)
    ON_BN_CLICKED(IDNO, OnNo)
END_MESSAGE_MAP()

MsgBoxDlg::MsgBoxDlg(CWnd* parent) : BDlg(IDD_MSGBOX, parent) {}

void MsgBoxDlg::SetMessage(const CString& text, UINT type, UINT helpId)
{
    szMessage = text;
    nType = type;
    nHelpId = helpId;
}

BOOL MsgBoxDlg::OnInitDialog()
{
    BDlg::OnInitDialog();

    stIcon.SubclassDlgItem(IDC_MSGBOX_ICON, this);
    if (nType & kIconBits)
        stIcon.SetIcon(LoadStandardIcon(IDI_WARNING));
    else if (nType & kInformationBit)
        stIcon.SetIcon(LoadStandardIcon(IDI_INFORMATION));
    else
        stIcon.ShowWindow(SW_HIDE);

    TextButton* buttons[] = {&btnOk, &btnCancel, &btnYes, &btnNo};
    const UINT ids[] = {IDOK, IDCANCEL, IDYES, IDNO};
    for (int i = 0; i < 4; ++i) {
        buttons[i]->Bind(ids[i], this);
        buttons[i]->ShowWindow(SW_HIDE);
    }

    const CRect placeA = ClientRectOf(this, &btnOk);
    const CRect placeB = ClientRectOf(this, &btnCancel);

    const ResourceModule& module = ResourceModule::Current();
    btnYes.SetWindowText(FilterResString(module.GetString(IDS_MSGBOX_YES)));
    btnNo.SetWindowText(FilterResString(module.GetString(IDS_MSGBOX_NO)));
    btnOk.SetWindowText(FilterResString(module.GetString(IDS_MSGBOX_OK)));
    btnCancel.SetWindowText(FilterResString(module.GetString(IDS_MSGBOX_CANCEL)));

    switch (nType & MB_TYPEMASK) {
    case MB_OK:
        Place(&btnOk, placeA);
        break;
    case MB_OKCANCEL:
        Place(&btnOk, placeA);
        Place(&btnCancel, placeB);
        break;
    case MB_YESNOCANCEL: {
        const CRect yes(2 * placeA.left - placeA.right - kYesGap, placeA.top, 2 * placeA.left - placeA.right - kYesGap + placeA.Width(),
                        placeA.bottom);
        Place(&btnYes, yes);
        Place(&btnNo, placeA);
        Place(&btnCancel, placeB);
        break;
    }
    case MB_YESNO:
        Place(&btnYes, placeA);
        Place(&btnNo, placeB);
        break;
    default:
        break;
    }

    SetWindowText(FilterResString(module.GetString(IDS_APP_TITLE)));
    ShowMessageText();

    // Return answers with the button the caller made the default, and the
    // focus starts on it: a box whose safe answer is its second button
    // never takes the first at a blind Return.
    const UINT answer = static_cast<UINT>(DefaultMessageBoxResult(nType));
    for (int i = 0; i < 4; ++i) {
        if (ids[i] == answer) {
            SetDefID(answer);
            GotoDlgCtrl(buttons[i]);
            return FALSE;
        }
    }
    return TRUE;
}

void MsgBoxDlg::ShowMessageText()
{
    CWnd* text = GetDlgItem(IDC_MSGBOX_TEXT);
    if (!text)
        return;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(text->GetFont() ? text->GetFont() : GetFont());
    const CRect room = ClientRectOf(this, text);
    const CString shown = BreakLongWords(szMessage, dc, room.Width());
    text->SetWindowText(shown);

    // The box grows downwards by what the text needs beyond its room, and
    // moves up by half of that to stay centred.
    CRect needed(0, 0, room.Width(), 0);
    dc.DrawText(shown, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    const int extra = needed.Height() - room.Height();
    if (extra <= 0)
        return;
    text->MoveWindow(CRect(room.left, room.top, room.right, room.bottom + extra));
    for (CWnd* button : {static_cast<CWnd*>(&btnOk), static_cast<CWnd*>(&btnCancel), static_cast<CWnd*>(&btnYes),
                         static_cast<CWnd*>(&btnNo)}) {
        CRect r = ClientRectOf(this, button);
        r.OffsetRect(0, extra);
        button->MoveWindow(r);
    }
    CRect box;
    GetWindowRect(&box);
    const int top = std::max(0L, static_cast<long>(box.top - extra / 2));
    MoveWindow(CRect(box.left, top, box.right, top + box.Height() + extra));
}

void MsgBoxDlg::OnYes() { EndDialog(IDYES); }

void MsgBoxDlg::OnNo() { EndDialog(IDNO); }

int ShowMessageBoxDialog(const CString& text, UINT type, UINT helpId)
{
    // Named no parent, the box is owned by the window the author works in
    // (a file dialog's panel too), else by the main window.
    MsgBoxDlg box(nullptr);
    box.SetMessage(text, type, helpId);
    return static_cast<int>(box.DoModal());
}

void RouteMessageBoxesToDialog() { SetMessageBoxHandler(ShowMessageBoxDialog); }
