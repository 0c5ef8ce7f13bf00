#include "ui/XferPrgDlg.h"

#include "platform/core/Resources.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ProgressCtrl.h"
#include "resources/dialogs/ftp.h"

#include <chrono>

BEGIN_MESSAGE_MAP(XferPrgDlg, CDialog)
    ON_BN_CLICKED(IDC_XFER_CANCEL, OnCancelXfer)
END_MESSAGE_MAP()

XferPrgDlg::XferPrgDlg(CWnd* parent) : CDialog(IDD_XFER_PROGRESS, parent) {}

XferPrgDlg::~XferPrgDlg() { Close(); }

BOOL XferPrgDlg::OnInitDialog()
{
    SetWindowText(LoadResString(IDD_XFER_PROGRESS));
    for (UINT id : {IDC_XFER_CAPTION, IDC_XFER_STEP, IDC_XFER_CANCEL})
        SetDlgItemText(id, LoadResString(id));
    if (auto* bar = dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_XFER_BAR))) {
        bar->SetRange(0, 100);
        bar->SetStep(5);
        bar->SetPos(0);
    }
    return TRUE;
}

void XferPrgDlg::OnCancelXfer() { iCancelPressed = 1; }

void XferPrgDlg::Open()
{
    Close();
    iCancelPressed = 0;
    // Owned by the window whose transfer it shows, so that it stands in
    // front of that window and takes input while that window waits.
    if (!Create(IDD_XFER_PROGRESS, m_pParentWnd)) {
        AfxMessageBox(u"Error creating XferPrgDlg", MB_OK);
        return;
    }
    m_busy.Begin(this);
    ShowWindow(SW_SHOW);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool XferPrgDlg::SetBar(std::int64_t done, std::int64_t total)
{
    auto* bar = m_hWnd ? dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_XFER_BAR)) : nullptr;
    if (!bar)
        return false;
    const std::int64_t percent = (done > 0 ? done : 0) * 100 / (total > 0 ? total : 1);
    const int pos = static_cast<int>(percent > 100 ? 100 : percent);
    if (bar->GetPos() == pos)
        return false;
    bar->SetPos(pos);
    return true;
}

void XferPrgDlg::Show(const CString& text, std::int64_t done, std::int64_t total)
{
    if (m_hWnd) {
        SetDlgItemText(IDC_XFER_STEP, text);
        SetBar(done, total);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    ::PumpMessages();
}

void XferPrgDlg::Advance(std::int64_t done, std::int64_t total)
{
    // Within one file the transfer reports often; the window is served a
    // few times a second, which keeps the bar moving and Cancel responsive
    // without slowing the transfer.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastPump < std::chrono::milliseconds(100))
        return;
    m_lastPump = now;
    if (total > 0 && SetBar(done, total))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::PumpMessages();
}

void XferPrgDlg::Close()
{
    m_busy.End();
    if (m_hWnd)
        DestroyWindow();
}
