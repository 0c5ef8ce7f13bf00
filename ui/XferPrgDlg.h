#pragma once
// The transfer progress window of FTP publishing: the step text, a bar and
// Cancel, always on top. The transfer feeds it from the one thread; Cancel
// only asks the transfer to stop (it stops before its next file, or within
// the current one), the window stays until the transfer closes it. Closing
// the window by its frame does not cancel.
//
// While it is open the application's other top-level windows take no
// input. The publishing dialog that owns it is no top-level window of its
// own and stays usable: its busy guard keeps a message delivered between
// two steps from closing it or starting a second transfer.

#include "platform/window/Dialog.h"
#include "platform/window/ModelessBusy.h"
#include "publish/XferProgress.h"

#include <chrono>

class CProgressCtrl;

class XferPrgDlg : public CDialog, public XferProgress {
public:
    explicit XferPrgDlg(CWnd* parent = nullptr);
    ~XferPrgDlg() override;

    BOOL OnInitDialog() override;
    void OnCancelXfer();

    // XferProgress. Open shows "Error creating XferPrgDlg" when the window
    // cannot be made; the transfer then runs without one.
    void Open() override;
    void Show(const CString& text, std::int64_t done, std::int64_t total) override;
    void Advance(std::int64_t done, std::int64_t total) override;
    bool CancelRequested() const override { return iCancelPressed != 0; }
    void Close() override;

    int iCancelPressed = 0;

protected:
    void OnCancel() override {}
    void OnOK() override {}
    DECLARE_MESSAGE_MAP()

private:
    // Moves the bar; false when it stood there already.
    bool SetBar(std::int64_t done, std::int64_t total);

    ModelessBusy m_busy;
    std::chrono::steady_clock::time_point m_lastPump;
};
