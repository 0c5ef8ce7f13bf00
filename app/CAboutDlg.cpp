#include "app/CAboutDlg.h"

#include "platform/core/Resources.h"
#include "ui/DialogBrush.h"

#include <cstdlib>

namespace {

constexpr UINT kProductName = 97;
constexpr UINT kVersion = 127;
constexpr UINT kCaption = 15228;
constexpr UINT kCopyright = 15229;
constexpr UINT kDescription = 15231;
constexpr UINT kOkText = 1;

// A control's text, or the mark of a missing string.
CString ControlText(UINT id)
{
    const CString text = LoadResString(id);
    return text.IsEmpty() ? CString(u"Missing   ***") : text;
}

} // namespace

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg() : CDialog(kTemplate) {}

BOOL CAboutDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const CString product = LoadResString(kProductName) + u" " + LoadResString(kVersion);
    if (CWnd* copyright = GetDlgItem(static_cast<int>(kCopyright))) {
        CRect below;
        copyright->GetWindowRect(&below);
        ScreenToClient(&below);
        // Height used when the dialog has no font or the font reports height 0.
        int fontHeight = 13;
        if (CFont* font = GetFont()) {
            LOGFONT lf;
            // A negative lfHeight gives the character height, so -11 counts as 11.
            if (font->GetLogFont(&lf) && lf.lfHeight != 0)
                fontHeight = std::abs(static_cast<int>(lf.lfHeight));
        }
        const CRect place(below.left, below.top - 3 * fontHeight, below.right, below.top);
        // A control made by hand starts with the system font, so it is given the dialog's.
        if (m_product.Create(product.GetString(), WS_CHILD | WS_VISIBLE, place, this, 0xFFFF))
            m_product.SetFont(GetFont());
    }
    SetWindowText(LoadResString(kCaption));
    SetDlgItemText(static_cast<int>(kCopyright), ControlText(kCopyright));
    SetDlgItemText(static_cast<int>(kDescription), ControlText(kDescription));
    SetDlgItemText(IDOK, ControlText(kOkText));
    return TRUE;
}

HBRUSH CAboutDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    CDialog::OnCtlColor(dc, wnd, ctlColor);
    // Lets the dialog colour show behind the text. The brush returned below replaces the base
    // handler's.
    if (dc)
        dc->SetBkMode(TRANSPARENT);
    return GetDialogBrush();
}
