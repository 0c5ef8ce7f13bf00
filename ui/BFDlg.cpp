/*
 * Gives the file dialog extra panels from a template and colours its controls. The constructor
 * sets up the template after the base has filled m_ofn, and the colour handler then sorts each
 * control by message code and class name.
 */
#include "ui/BFDlg.h"

#include "resources/dialogs/ui.h"
#include "ui/DialogBrush.h"

BEGIN_MESSAGE_MAP(BFDlg, CFileDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BFDlg::BFDlg(BOOL openFileDialog, const char16_t* defaultExt, const char16_t* fileName, DWORD flags, const char16_t* filter,
             CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent)
{
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    // The template has to suit the dialog style, so the flags as the base left them decide, not
    // the flags argument.
    m_ofn.nTemplateId = (m_ofn.Flags & OFN_EXPLORER) ? IDD_FILE_EXPLORER : IDD_FILE_OLDSTYLE;
}

HBRUSH BFDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    HBRUSH result = CFileDialog::OnCtlColor(dc, wnd, ctlColor);
    if (ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_LISTBOX)
        return result;
    const CString cls = wnd && wnd->m_hWnd ? wnd->GetClassName() : CString();
    if (cls.CompareNoCase(u"EDIT") == 0)
        return wnd->IsWindowEnabled() ? result : GetDialogBrush();
    if (cls.CompareNoCase(u"COMBOBOX") == 0 || cls.CompareNoCase(u"COMBOLBOX") == 0 ||
        cls.CompareNoCase(u"LISTBOX") == 0 || cls.CompareNoCase(u"SysTreeView32") == 0)
        return result;
    dc->SetBkMode(TRANSPARENT);
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SetBkColor(DIALOG_COLOR);
    }
    return GetDialogBrush();
}
