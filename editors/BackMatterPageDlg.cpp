#include "editors/BackMatterPageDlg.h"

#include "document/CTovrin1Doc.h"
#include "editors/ContactCtl.h"
#include "editors/FaqCtl.h"
#include "platform/window/WinApp.h"
#include "ui/Cedit2.h"
#include "ui/HeadDlg.h"
#include "ui/SpellDlg.h"

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::StorePage()
{
    CollectRows();
    ctl.Store();
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::CloseDlg(bool store)
{
    if (!iCreated)
        return;
    // The count box losing the focus on the way out changes nothing.
    iClosing = 1;
    if (store)
        StorePage();
    ShowDlg(SW_HIDE);
    DestroyEditor();
    if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd)
        main->SetFocus();
    iClosing = 0;
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::OnDelete()
{
    CollectRows();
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
    StorePage();
    BackMatter::Preview(*p_doc, ctl.*HeadPosition);
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::CopyToClipboard()
{
    StorePage();
    BackMatter::WriteCopyBlock(this, *p_doc, CopyPage(*p_doc));
}

template <class Ctl, POSITION Ctl::*HeadPosition, BackMatter::CopyBlock (*CopyPage)(CTovrin1Doc&)>
void BackMatterPageDlg<Ctl, HeadPosition, CopyPage>::OnSpellCheck()
{
    SpellDlg spell(this);
    spell.szLabel.Empty();
    for (Cedit2* edit : SpellTargets()) {
        if (!edit)
            continue;
        spell.pTargetEdit = edit;
        if (spell.DoModal() == IDCANCEL)
            break;
    }
}

template class BackMatterPageDlg<FaqCtl, &FaqCtl::posFaqHead, &BackMatter::CopyFaq>;
template class BackMatterPageDlg<ContactCtl, &ContactCtl::posConHead, &BackMatter::CopyContacts>;
