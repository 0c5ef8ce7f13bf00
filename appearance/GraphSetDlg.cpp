/*
 * Takes a set name, checks it against the known sets while it is typed and saves the course's
 * graphics under it. OnNameChange leaves the cleaned name, iExists and iMatch behind, and ApplySet
 * works from these rather than from the edit box. The caller fills nSets, szSets and pDoc first
 * and reads the result from nSets and szSaved after IDOK.
 */
#include "appearance/GraphSetDlg.h"

#include "appearance/ControlId.h"
#include "appearance/GraphicsSets.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/MessageBox.h"
#include "platform/window/Edit.h"
#include "resources/dialogs/graphics.h"
#include "ui/ControlCaption.h"

BEGIN_MESSAGE_MAP(GraphSetDlg, BDlg)
    ON_EN_CHANGE(IDC_GRAPHSET_NAME, OnNameChange)
    ON_EN_KILLFOCUS(IDC_GRAPHSET_NAME, OnNameKillFocus)
    ON_BN_CLICKED(IDC_GRAPHSET_SAVE, ApplySet)
    ON_BN_CLICKED(IDC_GRAPHSET_CLOSE, OnCancelBtn)
END_MESSAGE_MAP()

GraphSetDlg::GraphSetDlg(CWnd* parent) : BDlg(IDD_GRAPHSET, parent) {}

BOOL GraphSetDlg::OnInitDialog()
{
    iKeepOwn = 0;
    szName.Empty();
    SetDlgItemText(IDC_GRAPHSET_NAME, szName);
    SetWindowText(LoadResString(IDS_GRAPHSET_CAPTION));
    for (UINT id : {IDC_GRAPHSET_LABEL, IDC_GRAPHSET_REPLACE, IDC_GRAPHSET_KEEP_OWN, IDC_GRAPHSET_SAVE,
                    IDC_GRAPHSET_CLOSE})
        SetDlgItemText(Id(id), ControlCaption(id));
    // The check boxes keep their own look, so that a click still ticks them.
    m_buttons[0].Bind(IDC_GRAPHSET_SAVE, this);
    m_buttons[1].Bind(IDC_GRAPHSET_CLOSE, this);
    GetDlgItem(IDC_GRAPHSET_REPLACE)->EnableWindow(FALSE);
    GetDlgItem(IDC_GRAPHSET_SAVE)->EnableWindow(FALSE);
    return BDlg::OnInitDialog();
}

void GraphSetDlg::OnOK() {}

void GraphSetDlg::OnNameChange()
{
    CString text;
    GetDlgItemText(IDC_GRAPHSET_NAME, text);
    text = CleanSetName(text);
    iExists = 0;
    // Runs downwards so that the lowest matching index wins; the size test covers a count larger
    // than the list. iMatch keeps its old value when nothing matches, so it counts only while
    // iExists is 1.
    for (int i = nSets - 1; i >= 0; --i)
        if (i < static_cast<int>(szSets.size()) && szSets[static_cast<std::size_t>(i)].CompareNoCase(text) == 0) {
            iExists = 1;
            iMatch = i;
        }
    GetDlgItem(IDC_GRAPHSET_REPLACE)->EnableWindow(iExists);
    // Setting the text raises EN_CHANGE again, so the cleaned text is remembered first and the
    // nested call finds no difference to write. The caret is put at the end because setting the
    // text moves it to the start.
    if (text != m_lastCleaned) {
        m_lastCleaned = text;
        SetDlgItemText(IDC_GRAPHSET_NAME, text);
        static_cast<CEdit*>(GetDlgItem(IDC_GRAPHSET_NAME))->SetSel(text.GetLength(), text.GetLength());
    }
    GetDlgItem(IDC_GRAPHSET_SAVE)->EnableWindow(!text.IsEmpty());
    szName = text;
}

void GraphSetDlg::OnNameKillFocus()
{
    // When cleaning drops a typed character, the result can equal the last one and OnNameChange
    // leaves the box as typed; here it is brought in line with the name that will be used.
    SetDlgItemText(IDC_GRAPHSET_NAME, szName);
}

void GraphSetDlg::ApplySet()
{
    iKeepOwn = IsDlgButtonChecked(IDC_GRAPHSET_KEEP_OWN) == BST_CHECKED ? 1 : 0;
    const bool replace = IsDlgButtonChecked(IDC_GRAPHSET_REPLACE) == BST_CHECKED;
    if (szName.IsEmpty())
        return;
    if (iExists && iMatch == 0) {
        CString text;
        text.Format(LoadResString(IDS_GRAPHSET_STANDARD_NAME), szName);
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        return;
    }
    if (iExists && !replace && AfxMessageBox(LoadResString(IDS_GRAPHSET_REPLACE_ASK), MB_YESNO | MB_ICONWARNING) != IDYES)
        return;

    cGraphSet empty;
    empty.Reset();
    const cGraphSet& course = pDoc->p_graphSet ? *pDoc->p_graphSet : empty;
    // An existing set keeps its own spelling: with Blue in the list, typing blue saves as Blue.
    const CString name = iExists ? szSets[static_cast<std::size_t>(iMatch)] : szName;
    const SaveSetResult result = SaveCourseAsSet(course, GraphicsFolders::Of(*pDoc), name, iExists != 0);
    if (!result.saved) {
        CString text;
        text.Format(LoadResString(IDS_GRAPHSET_NOT_SAVED), result.failedPath);
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        return;
    }
    szSaved = name;
    if (iExists) {
        // From here nSets is a result: replacing entry 2 of 5 gives 2, while adding a new name to
        // 5 gives 6.
        nSets = iMatch;
    } else if (nSets < kMaxSets) {
        szSets.resize(static_cast<std::size_t>(nSets));
        szSets.push_back(name);
        ++nSets;
    }
    CString text;
    text.Format(LoadResString(IDS_GRAPHSET_SAVED), name);
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}

void GraphSetDlg::OnCancelBtn()
{
    EndDialog(IDCANCEL);
}
