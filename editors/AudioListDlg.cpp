/*
 * Edits a list of file names held as one "|"-separated string. OnInitDialog splits szList into the
 * sorted szNames, OnAdd and OnRemove change that array and have Refill rebuild the list box from
 * it, and OnOK joins it back into szList. The selected row serves as an index into szNames, so the
 * box has to show the names in array order and be refilled after each change.
 */
#include "editors/AudioListDlg.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/mediadialog.h"
#include "ui/BFDlg.h"
#include "ui/ControlCaption.h"
#include "ui/PictureImport.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(AudioListDlg, BDlg)
    ON_BN_CLICKED(IDC_MEDIA_FILES_ADD, OnAdd)
    ON_BN_CLICKED(IDC_MEDIA_FILES_REMOVE, OnRemove)
END_MESSAGE_MAP()

AudioListDlg::AudioListDlg(CWnd* parent) : BDlg(IDD_MEDIA_FILES, parent) {}

AudioListDlg::~AudioListDlg() = default;

void AudioListDlg::InsertName(CString name)
{
    name.Trim();
    if (name.IsEmpty())
        return;
    for (int i = 0; i < szNames.GetSize(); ++i) {
        // With "a.wav" and "C.wav" in the array, "B.wav" stops at index 1 and goes in before
        // "C.wav". An equal name compares as 0, so the new one lands behind it.
        if (szNames[i].CompareNoCase(name.GetString()) > 0) {
            szNames.InsertAt(i, name);
            return;
        }
    }
    szNames.Add(name);
}

BOOL AudioListDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(LoadResString(IDD_MEDIA_FILES));
    SetDlgItemText(IDOK, LoadResString(1));
    for (UINT id : {IDC_MEDIA_FILES_LABEL, IDC_MEDIA_FILES_ADD, IDC_MEDIA_FILES_REMOVE})
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    SetDlgItemText(IDCANCEL, ControlCaption(2));
    m_tips = std::make_unique<CToolTipCtrl>();
    if (m_tips->Create(this)) {
        m_tips->SetMaxTipWidth(250);
        m_tips->AddTool(GetDlgItem(IDC_MEDIA_FILES_ADD), LoadResString(IDS_MEDIA_FILES_ADD_TIP));
        m_tips->AddTool(GetDlgItem(IDC_MEDIA_FILES_REMOVE), LoadResString(IDS_MEDIA_FILES_REMOVE_TIP));
        m_tips->Activate(TRUE);
    }
    const UINT buttons[] = {IDOK, IDC_MEDIA_FILES_REMOVE, IDC_MEDIA_FILES_ADD, IDCANCEL};
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].Bind(buttons[i], this);
    m_list.SubclassDlgItem(IDC_MEDIA_FILES_LIST, this);

    szNames.RemoveAll();
    CString rest = szList;
    for (;;) {
        // "a.gif|b.gif" gives a bar at 5, then a last piece without a bar, which ends the loop. An
        // empty szList gives one empty piece, which InsertName drops.
        const int bar = rest.Find(u'|');
        InsertName(bar < 0 ? rest : rest.Left(bar));
        if (bar < 0)
            break;
        rest = rest.Mid(bar + 1);
    }
    Refill();
    return TRUE;
}

void AudioListDlg::Refill()
{
    m_list.ResetContent();
    for (int i = 0; i < szNames.GetSize(); ++i)
        m_list.AddString(szNames[i]);
    m_list.Invalidate();
}

void AudioListDlg::OnAdd()
{
    BFDlg dialog(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_CREATEPROMPT | OFN_HIDEREADONLY,
                 ControlCaption(IDS_MEDIA_ALL_FILES) + u"|*.*||", this);
    // The dialog structure holds only a pointer to the title, so the string must live until
    // DoModal returns.
    const CString title = LoadResString(IDS_MEDIA_SOUND_TITLE);
    dialog.m_ofn.lpstrInitialDir = szFolder.GetString();
    dialog.m_ofn.lpstrTitle = title.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    for (POSITION pos = dialog.GetStartPosition(); pos;) {
        CString path = dialog.GetNextPathName(pos);
        // Forward slashes make the path comparable with szFolder, which ends in '/'.
        path.Replace(u'\\', u'/');
        // The name stays as it stands (an applet's classes are found by
        // it); only a usable plain name is taken.
        const CString name = path.Mid(path.ReverseFind(u'/') + 1);
        if (!IsPlainPictureName(name))
            continue;
        // A file already in the working folder is not copied onto itself. A failed copy keeps only
        // that name off the list; the loop goes on with the other chosen files.
        if (path != szFolder + name && !CopyPictureInto(path, szFolder, name)) {
            CString text;
            text.Format(LoadResString(IDS_MEDIA_COPY_FAILED).GetString(), (szFolder + name).GetString());
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
            continue;
        }
        InsertName(name);
    }
    Refill();
}

void AudioListDlg::OnRemove()
{
    const int selected = m_list.GetCurSel();
    // GetCurSel gives -1 when no row is selected.
    if (selected < 0 || selected >= szNames.GetSize())
        return;
    szNames.RemoveAt(selected);
    Refill();
}

void AudioListDlg::OnOK()
{
    CString list;
    for (int i = 0; i < szNames.GetSize(); ++i) {
        if (i > 0)
            list += u"|";
        list += szNames[i];
    }
    szList = list;
    EndDialog(IDOK);
}
