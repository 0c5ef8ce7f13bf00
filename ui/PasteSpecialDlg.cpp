/*
 * Offers a list of clipboard formats and hands back the one picked. The caller must add its offers
 * first, by AddRichFormats, AddSourceFormats or AddFormat, because OnInitDialog checks them
 * against the clipboard just once. OnOK then turns the selected row back into a format.
 */
#include "ui/PasteSpecialDlg.h"

#include "platform/window/Clipboard.h"
#include "resources/dialogs/editorbase.h"
#include "ui/ControlCaption.h"

namespace {
constexpr UINT kEnhMetafile = 14;
constexpr UINT kDibV5 = 17;
} // namespace

BEGIN_MESSAGE_MAP(PasteSpecialDlg, BDlg)
    ON_LBN_DBLCLK(IDC_PASTE_SPECIAL_LIST, OnListDblClk)
END_MESSAGE_MAP()

PasteSpecialDlg::PasteSpecialDlg(CWnd* parent) : BDlg(IDD_PASTE_SPECIAL, parent) {}

void PasteSpecialDlg::AddFormat(UINT format, UINT descriptionId) { entries.push_back({format, descriptionId}); }

void PasteSpecialDlg::AddRichFormats()
{
    AddFormat(CF_BITMAP, IDS_FORMAT_BITMAP);
    AddFormat(kDibV5, IDS_FORMAT_DIBV5);
    AddFormat(kEnhMetafile, IDS_FORMAT_ENHMETAFILE);
    AddFormat(RegisterClipboardFormat(u"Rich Text Format"), IDS_FORMAT_RTF);
    AddFormat(CF_TEXT, IDS_FORMAT_TEXT);
    AddFormat(RegisterClipboardFormat(u"HTML Format"), IDS_FORMAT_HTML);
}

void PasteSpecialDlg::AddSourceFormats()
{
    AddFormat(RegisterClipboardFormat(u"HTML Format"), IDS_FORMAT_HTML);
    AddFormat(CF_TEXT, IDS_FORMAT_TEXT);
}

BOOL PasteSpecialDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(LoadResString(IDD_PASTE_SPECIAL));
    SetDlgItemText(IDC_PASTE_SPECIAL_LABEL, ControlCaption(IDC_PASTE_SPECIAL_LABEL));
    SetDlgItemText(IDC_PASTE_SPECIAL_NOTE, LoadResString(IDC_PASTE_SPECIAL_NOTE));
    SetDlgItemText(IDOK, LoadResString(1));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    btnOK.Bind(IDOK, this);
    btnCancel.Bind(IDCANCEL, this);
    lstFormats.SubclassDlgItem(IDC_PASTE_SPECIAL_LIST, this);
    // The list box and shown are filled in step, so that a row number is also an index into shown:
    // if only the first and fifth offers are available, they become rows 0 and 1.
    shown.clear();
    for (const Entry& e : entries)
        if (IsClipboardFormatAvailable(e.format)) {
            shown.push_back(e);
            lstFormats.AddString(LoadResString(e.descriptionId));
        }
    if (shown.empty())
        btnOK.EnableWindow(FALSE);
    else
        lstFormats.SetCurSel(0);
    return TRUE;
}

void PasteSpecialDlg::OnOK()
{
    const int sel = lstFormats.GetCurSel();
    // Without a selection the index is negative; the dialog stays open and cfChosen keeps its
    // value.
    if (sel < 0 || sel >= static_cast<int>(shown.size()))
        return;
    cfChosen = shown[static_cast<std::size_t>(sel)].format;
    EndDialog(IDOK);
}

void PasteSpecialDlg::OnListDblClk() { OnOK(); }
