#include "ui/PrgDlg.h"

#include "platform/core/Resources.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ProgressCtrl.h"
#include "resources/dialogs/progress.h"

BEGIN_MESSAGE_MAP(PrgDlg, BDlg)
    ON_COMMAND(ID_PROGRESS_STOP, OnStop)
END_MESSAGE_MAP()

PrgDlg::PrgDlg(CWnd* parent) : BDlg(IDD_PROGRESS, parent) {}

PrgDlg::~PrgDlg() { Finish(); }

BOOL PrgDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    const ResourceModule& module = ResourceModule::Current();
    SetWindowText(FilterResString(module.GetString(IDS_PROGRESS_CAPTION)));
    iStop = 0;
    iCancel = 0;
    SetDlgItemText(IDC_PROGRESS_LABEL, FilterResString(module.GetString(IDS_PROGRESS_LABEL)));

    // Subclassing replaces the template's button object, so the pointer is
    // taken afterwards.
    btnCancel.Bind(IDCANCEL, this);
    pProgress = dynamic_cast<CProgressCtrl*>(GetDlgItem(IDC_PROGRESS_BAR));
    pCancel = GetDlgItem(IDCANCEL);

    if (iShowCtrls) {
        if (pCancel) {
            pCancel->SetWindowText(FilterResString(module.GetString(IDS_PROGRESS_CANCEL)));
            pCancel->SetFont(GetFont());
        }
        if (pProgress) {
            pProgress->SetRange(0, 100);
            pProgress->SetStep(1);
            pProgress->SetPos(0);
        }
    } else {
        if (pProgress)
            pProgress->ShowWindow(SW_HIDE);
        if (pCancel)
            pCancel->ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void PrgDlg::OnCancel() { iCancel = 1; }

void PrgDlg::OnStop() { iStop = 1; }

int PrgDlg::PumpMessages()
{
    ::PumpMessages();
    return iCancel;
}

void PrgDlg::SetStep(int step)
{
    // The controls go with the window, which a delivered message may have
    // destroyed.
    if (iTotal > 0 && m_hWnd && pProgress) {
        // Wider than 32 bits, so that no step overflows; the position is
        // narrowed to 16 bits as the bar's message carries it.
        const long long percent = static_cast<long long>(step) * 100 / iTotal;
        pProgress->SetPos(static_cast<short>(percent));
    }
    if (PumpMessages())
        iStop = 1;
    if (iCancel)
        iStop = 1;
}

void PrgDlg::Start()
{
    Finish();
    iShowCtrls = 1;
    iStop = 0;
    // Before the window exists, so that only the window itself stays usable.
    m_busy.Begin(this);
    if (!Create(IDD_PROGRESS, nullptr))
        return;
    ShowWindow(SW_SHOW);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void PrgDlg::SetTotal(int total) { iTotal = total; }

bool PrgDlg::Stopped() const { return iStop != 0; }

void PrgDlg::Finish()
{
    m_busy.End();
    if (m_hWnd)
        DestroyWindow();
    pProgress = nullptr;
    pCancel = nullptr;
}
