/*
 * Remembers the focused rich field, its form and its selection; Restore selects again only if
 * field and form still match.
 */
#include "ui/TypingCaret.h"

#include "ui/Cedit2.h"

TypingCaret::TypingCaret()
    : m_field(dynamic_cast<Cedit2*>(CWnd::GetFocus()))
{
    if (!m_field)
        return;
    m_form = m_field->iForm;
    m_field->GetSel(m_start, m_end);
}

void TypingCaret::Restore() const
{
    if (m_field && CWnd::GetFocus() == m_field && m_field->iForm == m_form)
        m_field->SetSel(m_start, m_end);
}
