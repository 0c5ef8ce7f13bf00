/*
 * Ends an activity editor by storing, cancelling or deleting. Each route first runs Collect, so
 * that Store and Unstored judge what the controls hold now.
 */
#include "editors/ActivityDlg.h"

#include "editors/ActivityDialogs.h"
#include "ui/KeepChangesQuestion.h"
#include "ui/TypingCaret.h"

BEGIN_MESSAGE_MAP(ActivityDlg, BaseDlg)
    ON_WM_CLOSE()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

ActivityDlg::ActivityDlg(UINT templateId, CWnd* parent) : BaseDlg(templateId, parent) {}

ActivityDlg::~ActivityDlg() = default;

void ActivityDlg::OnOK()
{
    Collect();
    Store();
    EndDialog(IDOK);
}

void ActivityDlg::OnCancel()
{
    const TypingCaret caret;
    Collect();
    // Collect has to come first: Unstored compares the controller, not the controls.
    const EscChoice choice = AskOnEscTakingTyped(Unstored());
    if (choice == EscChoice::Stay) {
        caret.Restore();
        return;
    }
    if (choice == EscChoice::Keep) {
        OnOK();
        return;
    }
    // A new activity left before anything of it was kept goes again.
    if (iFresh && Run().HoldsNothing()) {
        // DeleteWhole also frees the head element, so posHead is cleared before the host sees
        // result 3.
        Run().DeleteWhole();
        posHead = nullptr;
        EndDialog(3);
        return;
    }
    BaseDlg::OnCancel();
}

void ActivityDlg::OnClose()
{
    Collect();
    Store();
    EndDialog(IDCANCEL);
}

BOOL ActivityDlg::OnMouseWheel(UINT, short delta, CPoint)
{
    return WheelScroll(delta);
}

bool ActivityDlg::StoreShown()
{
    // False means nothing was stored: a window not yet created or hidden has no shown input to
    // collect.
    if (!m_hWnd || !IsWindowVisible())
        return false;
    Collect();
    Store();
    return true;
}

int ActivityDlg::Media(MediaRun& run)
{
    return RunMediaDialog(run);
}

int ActivityDlg::PageHeading(cHead& head)
{
    return RunHeadingDialog(head);
}
