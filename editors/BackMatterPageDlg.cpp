/*
 * Runs a page whose content stands in three places: the controls, the controller and the course.
 * CollectRows brings the controls into the controller, StorePage goes on to write the controller
 * into the course, and ShowRows fills the controls from the controller. While iClosing is set, or
 * iCreated is 0, the handlers of the count box and the spin return at once, so building,
 * refreshing and closing cannot set off a change of rows.
 */
#include "editors/BackMatterPageDlg.h"

#include "document/CTovrin1Doc.h"
#include "document/ElemClipboard.h"
#include "editors/CloseModelessEditor.h"
#include "editors/ContactCtl.h"
#include "editors/FaqCtl.h"
#include "platform/core/MessageBox.h"
#include "resources/dialogs/backmatter.h"
#include "ui/ControlCaption.h"
#include "ui/Cedit2.h"
#include "ui/HeadDlg.h"
#include "ui/SpellDlg.h"
#include "ui/WindowClipboard.h"

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
BOOL BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::ShowDlg(int command)
{
    if (!m_hWnd)
        return FALSE;
    if (command != SW_SHOW) {
        // Whatever was typed is lost with the controls, so a caller that wants to keep it stores
        // the page before hiding.
        DestroyControls();
        iCreated = 0;
        return ShowWindow(command);
    }
    iClosing = 1;
    iScrollY = 0;
    ctl.Open();
    m_spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(static_cast<int>(m_count.spin)));
    if (m_spin) {
        m_spin->SetRange(0, m_count.most);
        m_spin->SetBase(10);
        // The count box is the spin's buddy, so that Up and Down in it step
        // the count; it keeps its width and the spin its place beside it.
        if (CWnd* box = GetDlgItem(static_cast<int>(m_count.box)); box && !m_spin->GetBuddy()) {
            // A spin with an alignment style cuts its own width out of its buddy, so the box is
            // first stretched to the spin's right edge. A box at 100 to 140 with a spin at 140 to
            // 155 becomes 100 to 155, and the spin then takes its 15 back. The GetBuddy test keeps
            // a second showing from stretching the box again.
            CRect boxPlace;
            CRect spinPlace;
            box->GetWindowRect(&boxPlace);
            m_spin->GetWindowRect(&spinPlace);
            ScreenToClient(&boxPlace);
            ScreenToClient(&spinPlace);
            box->MoveWindow(boxPlace.left, boxPlace.top, spinPlace.right - boxPlace.left, boxPlace.Height());
            m_spin->SetBuddy(box);
        }
    }
    BuildPage();
    iCreated = 1;
    ElemClipboardFormatIds();
    iClosing = 0;
    return ShowWindow(SW_SHOW);
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::StorePage()
{
    // The count comes first because it can add or remove rows. When the count is unchanged,
    // TakeCount returns before it collects anything, so the rows still have to be collected here.
    TakeCount();
    CollectRows();
    ctl.Store();
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
bool BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::StoreShown()
{
    if (!iCreated || !(IsVisible() || HiddenWithCourse()))
        return false;
    StorePage();
    return true;
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
bool BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::ShowStored()
{
    if (!iCreated || !IsVisible())
        return false;
    iClosing = 1;
    // The controller is read afresh from the course, so text typed since the last store is
    // replaced by what the course holds.
    ctl.Open();
    ShowHeadAgain();
    ShowRows(Cedit2::Showing::Again);
    iClosing = 0;
    return true;
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::CloseDlg(bool store)
{
    if (!iCreated)
        return;
    // The count box losing the focus on the way out changes nothing.
    iClosing = 1;
    // The store is handed over as a function because it has to run while the controls still exist.
    // iClosing is written after the window is destroyed, so destroying the window must not delete
    // this object.
    CloseModelessEditor(*this, *p_doc, store, [this] { StorePage(); });
    iClosing = 0;
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::OnDelete()
{
    CollectRows();
    // Closes without storing, since the page has just been removed from the course. When Delete
    // returns false the editor stays open with its controls untouched.
    if (ctl.Delete())
        CloseDlg(false);
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::OnPageHead()
{
    CollectRows();
    cHead& head = ctl.PageHead();
    HeadDlg dialog(nullptr);
    dialog.p_head = &head;
    if (dialog.DoModal() == 3)
        ctl.RemovePageHead();
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::OnPagePreview()
{
    // The preview is given the document and the head's position, not the controls, so typed text
    // has to reach the course first.
    StorePage();
    BackMatter::Preview(*p_doc, ctl.*HeadPosition);
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::CopyToClipboard()
{
    StorePage();
    WriteCopyBlock(this, *p_doc, CopyPage(*p_doc));
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::OnSpellCheck()
{
    SpellDlg spell(this);
    spell.szLabel.Empty();
    // Cancelling one edit's dialog ends the whole pass; an edit that is not there is skipped.
    for (Cedit2* edit : SpellTargets()) {
        if (!edit)
            continue;
        spell.pTargetEdit = edit;
        if (spell.DoModal() == IDCANCEL)
            break;
    }
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::ShowCount(std::size_t rows)
{
    // The text is remembered so that TakeCount can tell a count typed by the author from one put
    // there by the program.
    m_shownCount.Format(u"%ld", static_cast<long>(rows));
    if (CWnd* box = GetDlgItem(static_cast<int>(m_count.box)))
        box->SetWindowText(m_shownCount);
    if (m_spin)
        m_spin->SetPos(static_cast<int>(rows));
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::OnCountKillFocus()
{
    if (iClosing || !iCreated)
        return;
    const CWnd* focus = GetFocus();
    if (focus && IsChild(focus))
        TakeCount();
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::TakeCount()
{
    CString text;
    if (CWnd* box = GetDlgItem(static_cast<int>(m_count.box)))
        box->GetWindowText(text);
    // Compared as text: "3" over a shown "3" does nothing, while "03" goes on to ParseCount.
    if (text == m_shownCount)
        return;
    const std::optional<int> count = BackMatter::ParseCount(text);
    // ShowRows below refills the controls from the controller, after a refused count too, so what
    // was typed in the rows must be collected first or it would be overwritten.
    CollectRows();
    if (!count) {
        // The author may be anywhere by now (a save or an exit from the
        // main window stores the editor): the box says which editor it
        // speaks for, and the editor comes to the front.
        SetForegroundWindow();
        CString message;
        message.Format(ControlCaption(IDS_COUNT_REFUSED).GetString(), GetWindowText().GetString(),
                       static_cast<long>(m_count.most));
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    } else {
        (ctl.*m_count.setCount)(*count);
    }
    ShowRows(Cedit2::Showing::WhereHeld);
}

// The nonzero result stops the spin from moving by itself. The controller may refuse the step, so
// the spin gets its position from the row count that ShowRows passes to ShowCount.
template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::OnSpinDelta(NMHDR* header, LRESULT* result)
{
    *result = 1;
    if (iClosing || !iCreated)
        return;
    CollectRows();
    (ctl.*m_count.changeCount)(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
    ShowRows(Cedit2::Showing::WhereHeld);
}

// The member templates are defined in this source file, so each controller used with the dialog
// needs its instantiation here.
template class BackMatterPageDlg<FaqCtl, &FaqCtl::posFaqHead, &BackMatter::CopyFaq>;
template class BackMatterPageDlg<ContactCtl, &ContactCtl::posConHead, &BackMatter::CopyContacts>;
