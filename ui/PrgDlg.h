#pragma once
// The progress window of long work on the one thread (a generation run, a
// find-and-replace or spelling pass): a label, a bar, Stop and Cancel. The
// work drives it: it opens the window, sets the total, reports each step,
// reads the stop flag after it, and destroys the window when it ends,
// however it ends; the window never ends the work itself.
//
// SetStep delivers every pending message of the application, so Stop and
// Cancel, and anything else the person does, arrive between two steps;
// owners call it only where their data is consistent. Opened through Start,
// the window keeps the application's other windows from taking input until
// Finish.

#include "document/GenProgress.h"
#include "platform/window/ModelessBusy.h"
#include "ui/BDlg.h"
#include "ui/TextButton.h"

class CProgressCtrl;

class PrgDlg : public BDlg, public GenProgress {
public:
    explicit PrgDlg(CWnd* parent = nullptr);
    ~PrgDlg() override;

    BOOL OnInitDialog() override;
    // Cancel only asks to stop (the next step turns it into the stop flag);
    // the window stays open.
    void OnCancel() override;
    // Delivers every pending message; returns the cancel flag.
    virtual int PumpMessages();

    // Clears the stop flag, shows the bar and Cancel, opens the window on
    // template 16672 without a parent and paints it at once.
    void Start() override;
    void SetTotal(int total) override;
    // `step` of iTotal steps are done: the bar shows step * 100 / iTotal
    // (with iTotal 0 or less it stays), then pending messages are delivered,
    // and a Cancel pressed so far becomes a stop.
    void SetStep(int step) override;
    bool Stopped() const override;
    // Enables the other windows again and destroys the window.
    void Finish() override;

    int iStop = 0;          // 1 once Stop or Cancel asked to end the work
    int iShowCtrls = 0;     // before the window is made: 1 shows the bar and Cancel, 0 hides them
    int iTotal = 1;         // steps of the whole work
    CProgressCtrl* pProgress = nullptr;   // while the window is open
    CWnd* pCancel = nullptr;              // while the window is open
    int iCancel = 0;        // 1 once Cancel was pressed
    TextButton btnCancel;

protected:
    void OnStop();
    DECLARE_MESSAGE_MAP()

private:
    ModelessBusy m_busy;
};
