#include "ui/FindReplaceDlg.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/Edit.h"
#include "platform/window/WaitCursor.h"
#include "resources/dialogs/findreplace.h"
#include "resources/dialogs/progress.h"
#include "ui/ControlCaption.h"

#include <algorithm>

namespace {

// What the author may type into the text box. The dialog's own
// replacements may grow a text past it: they raise the limit rather than
// cut the text's end.
constexpr int kFindTextLimit = 500000;

} // namespace

BEGIN_MESSAGE_MAP(FindReplaceDlg, BDlg)
    ON_BN_CLICKED(IDC_FIND_REPLACE, OnReplace)
    ON_BN_CLICKED(IDC_FIND_SKIP, OnSkip)
    ON_BN_CLICKED(IDC_FIND_REPLACE_ALL, OnReplaceAll)
    ON_BN_CLICKED(IDC_FIND_UNDO, OnUndo)
    ON_EN_SETFOCUS(IDC_FIND_TEXT, OnTextFocus)
    ON_EN_CHANGE(IDC_FIND_TEXT, OnTextChange)
    ON_EN_CHANGE(IDC_FIND_WHAT, OnFindChange)
    ON_EN_CHANGE(IDC_FIND_REPLACEMENT, OnReplacementChange)
END_MESSAGE_MAP()

FindReplaceDlg::FindReplaceDlg(CWnd* parent) : BDlg(IDD_FIND_REPLACE, parent)
{
    // A waiting window for the whole pass, without its bar and Cancel,
    // over the window the pass works in.
    if (dlgProgress.Create(IDD_PROGRESS, parent ? parent->GetTopLevelParent() : nullptr)) {
        dlgProgress.ShowWindow(SW_SHOW);
        dlgProgress.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

FindReplaceDlg::~FindReplaceDlg()
{
    dlgProgress.Finish();
    AfxMessageBox(m_stopped ? IDS_FIND_STOPPED : IDS_FIND_DONE, MB_OK);
}

int FindReplaceDlg::RunPass()
{
    m_stopped = DoModal() != IDOK;
    return m_stopped ? TEXTPASS_CANCELLED : TEXTPASS_DONE;
}

CEdit* FindReplaceDlg::TextBox()
{
    return static_cast<CEdit*>(GetDlgItem(IDC_FIND_TEXT));
}

BOOL FindReplaceDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    for (int id : {IDC_FIND_REPLACE, IDC_FIND_SKIP, IDC_FIND_REPLACE_ALL, IDC_FIND_WHAT_LABEL,
                   IDC_FIND_REPLACE_LABEL, IDC_FIND_IGNORE_CASE, IDC_FIND_WHERE, IDCANCEL, IDC_FIND_UNDO})
        SetDlgItemText(id, ControlCaption(static_cast<UINT>(id)));
    CString caption = LoadResString(IDS_FIND_CAPTION);
    caption.Remove(u'&');
    SetWindowText(caption);
    const std::pair<TextButton*, UINT> buttons[] = {{&btnReplace, IDC_FIND_REPLACE},
                                                    {&btnSkip, IDC_FIND_SKIP},
                                                    {&btnReplaceAll, IDC_FIND_REPLACE_ALL},
                                                    {&btnCancel, IDCANCEL},
                                                    {&btnUndo, IDC_FIND_UNDO}};
    for (const auto& [button, id] : buttons)
        button->Bind(id, this);

    SetDlgItemText(IDC_FIND_WHAT, szFind);
    SetDlgItemText(IDC_FIND_REPLACEMENT, szReplace);
    CheckDlgButton(IDC_FIND_IGNORE_CASE, bIgnoreCase ? BST_CHECKED : BST_UNCHECKED);
    if (!szLabel.IsEmpty())
        SetDlgItemText(IDC_FIND_WHERE, szLabel);

    bEditMode = 0;
    m_lineFeeds = szText.Find(u'\r') < 0;
    CEdit* box = TextBox();
    box->LimitText(std::max(kFindTextLimit, szText.GetLength()));
    box->SetWindowText(szText);
    btnUndo.EnableWindow(FALSE);

    iPos = 0;
    // The first run asks for the find text, so it has the focus; later
    // runs show a match, to be skipped or replaced.
    const bool asking = bFirstRun != 0;
    if (!asking)
        FindNext();
    bFirstRun = 0;
    if (asking) {
        CEdit* find = static_cast<CEdit*>(GetDlgItem(IDC_FIND_WHAT));
        find->SetFocus();
        find->SetSel(0, -1);
    } else {
        GetDlgItem(IDC_FIND_SKIP)->SetFocus();
    }
    return FALSE;
}

CString FindReplaceDlg::BoxText()
{
    CString text = TextBox()->GetWindowText();
    if (m_lineFeeds)
        text.Replace(u"\r\n", u"\n");
    return text;
}

void FindReplaceDlg::ReplaceInBox(const CString& text)
{
    CEdit* box = TextBox();
    const int grown = box->GetWindowTextLength() + text.GetLength();
    if (static_cast<UINT>(grown) > box->GetLimitText())
        box->LimitText(grown);
    box->ReplaceSel(text, FALSE);
    UpdateUndo();
}

void FindReplaceDlg::ShowSpan(int pos, int length)
{
    TextBox()->SetSel(pos, pos + length);
}

void FindReplaceDlg::Finish()
{
    szText = BoxText();
    EndDialog(IDOK);
}

void FindReplaceDlg::FindNext()
{
    CWaitCursor wait;
    if (szFind.IsEmpty()) {
        EndDialog(IDCANCEL);
        return;
    }
    bIgnoreCase = IsDlgButtonChecked(IDC_FIND_IGNORE_CASE) == BST_CHECKED ? 1 : 0;
    CEdit* box = TextBox();
    const CString text = box->GetWindowText();
    // Lower-cased copies keep every position, so a hit in them is a hit in
    // the text.
    CString haystack = text;
    CString needle = szFind;
    if (bIgnoreCase) {
        haystack.MakeLower();
        needle.MakeLower();
    }
    iHit = haystack.Find(needle, iPos);
    if (iHit < 0) {
        Finish();
        return;
    }
    if (bReplaceAll) {
        // Every hit up to the end in one change; each search goes on after
        // the replacement it made, so a replacement holding the find text
        // is not searched again.
        CString rest;
        int from = iHit;
        for (int hit = iHit; hit >= 0; hit = haystack.Find(needle, from)) {
            rest += text.Mid(from, hit - from);
            rest += szReplace;
            from = hit + needle.GetLength();
        }
        rest += text.Mid(from);
        box->SetSel(iHit, -1);
        ReplaceInBox(rest);
        iHit = -1;
        Finish();
        return;
    }
    ShowSpan(iHit, needle.GetLength());
    // The hit's line at the top of the box.
    box->LineScroll(box->LineFromChar(iHit) - box->GetFirstVisibleLine());
    iPos = iHit;
}

void FindReplaceDlg::OnReplace()
{
    if (bEditMode) {
        SetEditMode(false);
        iPos = 0;
        FindNext();
        return;
    }
    ShowSpan(iPos, szFind.GetLength());
    if (iHit != -1) {
        ReplaceInBox(szReplace);
        iPos += szReplace.GetLength();
    }
    FindNext();
}

void FindReplaceDlg::OnSkip()
{
    iPos += szFind.GetLength();
    FindNext();
}

void FindReplaceDlg::OnReplaceAll()
{
    bReplaceAll = 1;
    FindNext();
}

void FindReplaceDlg::OnUndo()
{
    CEdit* box = TextBox();
    box->Undo();
    box->SetFocus();
}

void FindReplaceDlg::OnTextFocus()
{
    SetEditMode(true);
}

void FindReplaceDlg::SetEditMode(bool on)
{
    bEditMode = on ? 1 : 0;
    for (int id : {IDC_FIND_SKIP, IDC_FIND_REPLACE_ALL, IDCANCEL, IDC_FIND_IGNORE_CASE}) {
        CWnd* control = GetDlgItem(id);
        control->EnableWindow(on ? FALSE : TRUE);
        control->RedrawWindow();
    }
    btnReplace.SetWindowText(ControlCaption(on ? IDS_FIND_RESUME : IDC_FIND_REPLACE));
}

void FindReplaceDlg::UpdateUndo()
{
    btnUndo.EnableWindow(TextBox()->CanUndo());
    btnUndo.RedrawWindow();
}

void FindReplaceDlg::OnTextChange()
{
    UpdateUndo();
}

void FindReplaceDlg::OnFindChange()
{
    GetDlgItemText(IDC_FIND_WHAT, szFind);
}

void FindReplaceDlg::OnReplacementChange()
{
    GetDlgItemText(IDC_FIND_REPLACEMENT, szReplace);
}
