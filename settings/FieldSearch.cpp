/*
 * Steps through a form's fields looking for a typed text and keeps its place between calls.
 * OnFindNext hands the bar's text to FindLabel, which tries SearchLabel::Matches from m_findIndex
 * on and has the host scroll to the hit. Fields are visited in the order they were added.
 */
#include "settings/FieldSearch.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/richedit/RichEditCtrl.h"
#include "platform/window/Edit.h"
#include "resources/dialogs/smalldlgs.h"
#include "ui/FindFieldDlg.h"

#include <algorithm>

namespace {
// The field comes to rest this far below the top of the form.
constexpr int kFoundMargin = 60;
constexpr UINT kAskRestart = 1007;
} // namespace

bool SearchLabel::Matches(const CString& text, CRect& rect) const
{
    CString wanted = text;
    wanted.MakeLower();
    bool found = false;
    if (!label.IsEmpty()) {
        CString lower = label;
        found = lower.MakeLower().Find(wanted) >= 0;
    }
    // Stays -1 when only the label matches; the control then gets the focus but no new selection.
    int pos = -1;
    if (control) {
        CString content;
        control->GetWindowText(content);
        if (!content.IsEmpty()) {
            pos = content.MakeLower().Find(wanted);
            found = found || pos >= 0;
        }
    }
    if (!found || !control)
        return found;
    control->GetWindowRect(&rect);
    if (pos >= 0) {
        if (auto* edit = dynamic_cast<CEdit*>(control))
            edit->SetSel(pos, pos + wanted.GetLength());
        else if (auto* rich = dynamic_cast<CRichEditCtrl*>(control))
            rich->SetSel(pos, pos + wanted.GetLength());
    }
    control->SetFocus();
    return true;
}

FieldSearch::FieldSearch(SearchHost& host) : m_host(host) {}

FieldSearch::~FieldSearch()
{
    // The window has to go while its dialog object still exists; m_bar deletes that object after
    // this body.
    if (m_bar && m_bar->m_hWnd)
        m_bar->DestroyWindow();
}

void FieldSearch::CreateBar()
{
    auto bar = std::make_unique<FindFieldDlg>();
    if (!bar->Create(IDD_FIND_FIELD, &m_host.SearchWindow())) {
        AfxMessageBox(u"Error creating Dialog", MB_OK);
        return;
    }
    bar->ShowWindow(SW_HIDE);
    m_bar = std::move(bar);
}

void FieldSearch::AddSearchLabel(const CString& label, CWnd* control)
{
    m_labels.push_back(SearchLabel{label, control});
}

void FieldSearch::OnShowFind()
{
    if (!m_bar)
        return;
    m_bar->ShowWindow(SW_SHOW);
    if (CWnd* field = m_bar->GetDlgItem(IDC_FIND_FIELD_TEXT))
        field->SetFocus();
}

int FieldSearch::ScrollTarget(int position, int top)
{
    // Adding the scroll position turns a client coordinate into one of the form: position 200 and
    // top 100 give 240. Near the start, 0 and 30 give 0 instead of -30.
    return std::max(0, position + top - kFoundMargin);
}

bool FieldSearch::FindLabel(const CString& text)
{
    if (text != m_lastFind)
        m_findIndex = 0;
    bool found = false;
    while (m_findIndex < m_labels.size() && !found) {
        const SearchLabel& field = m_labels[m_findIndex];
        CRect rect;
        if (field.Matches(text, rect)) {
            found = true;
            // Matches reports screen coordinates, while ScrollTarget counts from the top of the
            // client area.
            m_host.SearchWindow().ScreenToClient(&rect);
            m_host.ScrollToPosition(ScrollTarget(m_host.ScrollPosition(), rect.top));
            if (field.control)
                field.control->SetFocus();
        }
        // Also steps past a hit, so the same text resumes at the following field. After the last
        // field the index stays at the end and further calls find nothing until it is reset.
        ++m_findIndex;
    }
    m_lastFind = text;
    return found;
}

void FieldSearch::OnFindNext()
{
    if (!m_bar)
        return;
    CString text;
    m_bar->GetDlgItemText(IDC_FIND_FIELD_TEXT, text);
    if (FindLabel(text))
        return;
    const int answer = AfxMessageBox(LoadResString(kAskRestart), MB_YESNO | MB_ICONQUESTION);
    // The reset comes before the answer is looked at, so after a No the next press starts at the
    // first field too.
    m_lastFind.Empty();
    m_findIndex = 0;
    if (answer == IDYES)
        FindLabel(text);
}
