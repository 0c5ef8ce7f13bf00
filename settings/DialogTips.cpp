/*
 * Fills one tooltip control with texts from string resources. Create has to succeed before Add and
 * Activate have any effect, as both do nothing while m_ctrl is empty.
 */
#include "settings/DialogTips.h"

#include "platform/core/Resources.h"

bool DialogTips::Create(CWnd* dialog)
{
    auto ctrl = std::make_unique<CToolTipCtrl>();
    if (!ctrl->Create(dialog))
        return false;
    ctrl->SetMaxTipWidth(250);
    m_ctrl = std::move(ctrl);
    return true;
}

void DialogTips::Add(CWnd* dialog, UINT controlId, UINT stringId)
{
    CWnd* control = dialog->GetDlgItem(static_cast<int>(controlId));
    const CString text = TipText(stringId);
    if (m_ctrl && control && !text.IsEmpty())
        m_ctrl->AddTool(control, text, nullptr, controlId);
}

void DialogTips::Activate()
{
    if (m_ctrl)
        m_ctrl->Activate(TRUE);
}

CString DialogTips::TipText(UINT stringId)
{
    const CString text = LoadResString(stringId);
    // "Save\nSaves the course" gives "Saves the course"; a feed that ends the string leaves
    // nothing after it, so the string is returned whole.
    const int feed = text.Find(u'\n');
    return feed >= 0 && feed + 1 < text.GetLength() ? text.Mid(feed + 1) : text;
}
