/*
 * Runs the master dialog in two modes: iMode 0 applies a chosen master to the course, and 1 saves
 * parts of the course as a master. OnInitDialog makes a scratch folder, and LoadSelected reads the
 * selected file into lstMaster and that folder, so the course's elements are left alone until
 * OnOK. Fields such as iOption, szDescription and the two picture names are the working state:
 * ShowMembers and ShowPicture put them on screen, and TakeControls must run before they are stored
 * or applied. The destructor removes the scratch folder and gives the document its temporary
 * folder back.
 */
#include "appearance/MasterDlg.h"

#include "appearance/AskForFile.h"
#include "appearance/ControlId.h"
#include "document/CTovrin1Doc.h"
#include "document/masters/MasterSaveRequest.h"
#include "model/elements/ElemType.h"
#include "model/elements/cMaster.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Registry.h"
#include "platform/window/FileDialog.h"
#include "platform/window/ListBox.h"
#include "platform/window/WaitCursor.h"
#include "resources/dialogs/graphics.h"
#include "ui/ControlCaption.h"
#include "ui/PictureImport.h"
#include "ui/grphvw.h"

#include <algorithm>

namespace {

constexpr DWORD kMasterValueBytes = 1560;

// The check boxes of the parts, in the order of MasterOption.
constexpr UINT kParts[MO_COUNT] = {IDC_MASTER_COLORS,   IDC_MASTER_FONTS,    IDC_MASTER_HTMLHEAD,
                                   IDC_MASTER_GRAPHICS, IDC_MASTER_HEADFOOT, IDC_MASTER_REGTEXTS,
                                   IDC_MASTER_LOGOS,    IDC_MASTER_CSS,      IDC_MASTER_CERTIF};
constexpr UINT kApplyOnly[] = {IDC_MASTER_LIST, IDC_MASTER_LIST_LABEL, IDC_MASTER_BROWSE, IDC_MASTER_APPLY_AT_NEW,
                               IDC_MASTER_SET_DEFAULT, IDC_MASTER_DEFAULT_FRAME};
constexpr UINT kSaveOnly[] = {IDC_MASTER_CHOOSE1, IDC_MASTER_CHOOSE2, IDC_MASTER_REMOVE1, IDC_MASTER_REMOVE2};
// Bound to m_buttons by position, so this list needs an entry for each button of that array.
constexpr UINT kMasterButtons[] = {IDOK, IDCANCEL, IDC_MASTER_REMOVE1, IDC_MASTER_REMOVE2, IDC_MASTER_CHOOSE1,
                                   IDC_MASTER_CHOOSE2, IDC_MASTER_BROWSE, IDC_MASTER_SET_DEFAULT};

// A caption cut before its first line feed (after the first character),
// without '&'.
CString Caption(UINT id)
{
    CString text = FilterResString(LoadResString(id));
    const int feed = text.Find(u'\n');
    // A text made of &Save, a line feed and a tip gives Save; a line feed at position 0 is left in
    // place.
    if (feed > 0)
        text = text.Left(feed);
    text.Remove(u'&');
    return text;
}

CString RegistryValue(const char16_t* name)
{
    CString value;
    if (HKEY key = GetAppRegistryKey()) {
        RegQueryStringValue(key, name, value, kMasterValueBytes);
        RegCloseKey(key);
    }
    return value;
}

void WriteRegistryValue(const char16_t* name, const CString& value)
{
    if (HKEY key = GetAppRegistryKey()) {
        RegSetStringValue(key, name, value);
        RegCloseKey(key);
    }
}

bool HasType(const CObList& list, std::initializer_list<int> types)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const int type = static_cast<const cElem*>(list.GetNext(pos))->iType;
        if (std::find(types.begin(), types.end(), type) != types.end())
            return true;
    }
    return false;
}

} // namespace

BEGIN_MESSAGE_MAP(MasterDlg, ScrollingDlg)
    ON_BN_CLICKED(IDC_MASTER_REMOVE1, OnRemoveImage)
    ON_BN_CLICKED(IDC_MASTER_REMOVE2, OnRemoveImage2)
    ON_BN_CLICKED(IDC_MASTER_BROWSE, OnBrowseMaster)
    ON_BN_CLICKED(IDC_MASTER_CHOOSE1, OnChooseImage)
    ON_BN_CLICKED(IDC_MASTER_CHOOSE2, OnChooseImage2)
    ON_LBN_SELCHANGE(IDC_MASTER_LIST, OnSelMaster)
    ON_BN_CLICKED(IDC_MASTER_SET_DEFAULT, SaveRegistry)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

MasterDlg::MasterDlg(CWnd* parent) : ScrollingDlg(IDD_MASTER, parent, kScrollRange) {}

// Runs however the dialog ended. The document's szTempDir goes back to the value OnInitDialog
// saved before it called MakeImportFolder. If the dialog was never initialised, the tests for
// empty names skip this work.
MasterDlg::~MasterDlg()
{
    CTovrin1Doc::EmptyList(lstMaster);
    if (!szScratchDir.IsEmpty()) {
        CTovrin1Doc::ClearScratchFolder(szScratchDir, 1);
        DeleteTree(szScratchDir);
        szScratchDir.Empty();
    }
    if (pDoc && !szSavedTempDir.IsEmpty())
        pDoc->szTempDir = szSavedTempDir;
}

// The controls are filled only at the end: first the course's own master record supplies pictures
// and texts, then the mode decides the options, and ShowMembers and ShowPicture display the
// result. When applying, a master loaded by LoadSelected replaces the pictures and description the
// course's record supplied.
BOOL MasterDlg::OnInitDialog()
{
    ScrollingDlg::OnInitDialog();
    m_list = std::make_unique<MasterList>(pDoc->szProgDir);
    const bool apply = iMode == 0;
    SetWindowText(Caption(apply ? IDS_MASTER_APPLY_CAPTION : IDS_MASTER_SAVE_CAPTION));
    for (UINT id : {IDC_MASTER_LIST_LABEL, IDC_MASTER_DESCRIPTION_LABEL, IDC_MASTER_BROWSE, IDC_MASTER_PICTURE1_LABEL,
                    IDC_MASTER_PICTURE2_LABEL, IDC_MASTER_APPLY_AT_NEW, IDC_MASTER_SET_DEFAULT,
                    IDC_MASTER_DEFAULT_FRAME, IDC_MASTER_CHOOSE1, IDC_MASTER_CHOOSE2, IDC_MASTER_REMOVE1,
                    IDC_MASTER_REMOVE2})
        SetDlgItemText(Id(id), ControlCaption(id));
    for (UINT id : kParts)
        SetDlgItemText(Id(id), ControlCaption(id));
    SetDlgItemText(IDC_MASTER_PARTS_FRAME, ControlCaption(apply ? IDC_MASTER_PARTS_FRAME : IDS_MASTER_SAVE_FRAME));
    SetDlgItemText(IDOK, ControlCaption(apply ? IDS_MASTER_APPLY : IDS_MASTER_SAVE));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].Bind(kMasterButtons[i], this);
    m_partsFrame.SubclassDlgItem(IDC_MASTER_PARTS_FRAME, this);
    m_defaultFrame.SubclassDlgItem(IDC_MASTER_DEFAULT_FRAME, this);
    for (UINT id : kApplyOnly)
        GetDlgItem(Id(id))->ShowWindow(apply ? SW_SHOW : SW_HIDE);
    for (UINT id : kSaveOnly)
        GetDlgItem(Id(id))->ShowWindow(apply ? SW_HIDE : SW_SHOW);
    if (!apply) {
        // The description moves to the left edge, its right edge kept.
        for (UINT id : {IDC_MASTER_DESCRIPTION_LABEL, IDC_MASTER_DESCRIPTION}) {
            CWnd* control = GetDlgItem(Id(id));
            CRect r;
            control->GetWindowRect(&r);
            // GetWindowRect gives screen coordinates, while MoveWindow on a child expects those of
            // the dialog.
            ScreenToClient(&r);
            r.left = 5;
            control->MoveWindow(r);
        }
    }
    if (CToolTipCtrl* tooltips = CreateTips()) {
        const struct {
            UINT control, tip;
        } tips[] = {{IDC_MASTER_COLORS, 24279},        {IDC_MASTER_FONTS, 24281},
                    {IDC_MASTER_HTMLHEAD, 24271},      {IDC_MASTER_GRAPHICS, 24265},
                    {IDC_MASTER_HEADFOOT, 24269},      {IDC_MASTER_REGTEXTS, 24273},
                    {IDC_MASTER_LOGOS, 24267},         {IDC_MASTER_CSS, 24277},
                    {IDC_MASTER_CERTIF, 24283},        {IDC_MASTER_DESCRIPTION, IDS_MASTER_DESCRIPTION_TIP},
                    {IDC_MASTER_APPLY_AT_NEW, IDS_MASTER_APPLY_AT_NEW_TIP},
                    {IDC_MASTER_SET_DEFAULT, IDS_MASTER_SET_DEFAULT_TIP},
                    {IDC_MASTER_CHOOSE1, IDS_MASTER_PICTURE_TIP}, {IDC_MASTER_CHOOSE2, IDS_MASTER_PICTURE_TIP},
                    {IDC_MASTER_REMOVE1, IDS_MASTER_REMOVE_TIP},  {IDC_MASTER_REMOVE2, IDS_MASTER_REMOVE_TIP},
                    {IDOK, static_cast<UINT>(apply ? IDS_MASTER_APPLY_TIP : IDS_MASTER_SAVE_TIP)}};
        for (const auto& t : tips)
            tooltips->AddTool(GetDlgItem(Id(t.control)), FilterResString(LoadResString(t.tip)));
        tooltips->Activate(TRUE);
    }

    szSavedTempDir = pDoc->szTempDir;
    szScratchDir = pDoc->MakeImportFolder();
    // Both areas are 310 by 250 pixels: 315 - 5 and 730 - 420 wide, 615 - 365 high.
    const CRect places[2] = {CRect(5, 365, 315, 615), CRect(420, 365, 730, 615)};
    for (int i = 0; i < 2; ++i) {
        PictWnd& picture = m_pictures[static_cast<std::size_t>(i)];
        picture.szFolder = szScratchDir + u"images/";
        picture.iMode = iMode;
        picture.Create(places[i], this, i == 0 ? IDC_MASTER_PICTURE1 : IDC_MASTER_PICTURE2);
    }
    if (const cMaster* record = pDoc->p_master) {
        for (int i = 0; i < 2; ++i) {
            const CString& name = i == 0 ? record->szPicture1 : record->szPicture2;
            if (name.IsEmpty() || !IsPlainPictureName(name))
                continue;
            (i == 0 ? szPicture1 : szPicture2) = name;
            // The previews read from the scratch folder, so the course's pictures must be copied
            // there first. If no file arrives, ShowPicture finds none and clears the name.
            CopyFileBeneath(szSavedTempDir, u"images/" + name, szScratchDir, u"images/" + name);
        }
        if (!record->szDescription.IsEmpty())
            szDescription = record->szDescription;
        if (!record->szMasterName.IsEmpty())
            szMasterTitle = record->szMasterName;
    }
    if (apply) {
        const CString stored = RegistryValue(u"defmaster");
        // Build must come before DefaultIndex, which searches its entries, and ShowList before
        // LoadSelected, which reads its choice from the list box.
        m_list->Build(stored);
        ShowList(m_list->DefaultIndex(stored));
        LoadSelected();
    } else {
        const CObList& course = pDoc->lstElem;
        // When saving, a part starts ticked if the course has an element of the types named for
        // it; the colours are ticked without a test.
        iOption[MO_COLORS] = 1;
        iOption[MO_FONTS] = HasType(course, {FONT, FONT2, FONT3}) ? 1 : 0;
        iOption[MO_HTMLHEAD] = HasType(course, {HTMLHEAD}) ? 1 : 0;
        iOption[MO_GRAPHICS] = HasType(course, {GRAPHSET}) ? 1 : 0;
        iOption[MO_HEADFOOT] = HasType(course, {HEADER, FOOTER}) ? 1 : 0;
        iOption[MO_REGTEXTS] = HasType(course, {REGINFO, TXTLIST}) ? 1 : 0;
        iOption[MO_LOGOS] = HasType(course, {LOGO1, LOGO2, AUDIO1, AUDIO2}) ? 1 : 0;
        iOption[MO_CSS] = HasType(course, {CSS}) ? 1 : 0;
        iOption[MO_CERTIF] = HasType(course, {CERTIF}) ? 1 : 0;
    }
    long applyAtNew = 0;
    const CString read = RegistryValue(u"applymaster");
    // Only a value that reads as 1 ticks the box; an absent value, plain text or 2 gives 0.
    iApplyAtNew = ScanFormat(read.GetString(), u"%ld", &applyAtNew) == 1 && applyAtNew == 1 ? 1 : 0;
    iApplyAtNewRead = iApplyAtNew;
    ShowMembers();
    for (int i = 0; i < 2; ++i)
        ShowPicture(i);
    ResetScroll();
    return TRUE;
}

// Rows are added in the order of the entries, and LoadSelected passes the selected row to PathOf
// as an index, so the list box must not sort them itself. A row may show a shortened text, so a
// path cannot be taken from it.
void MasterDlg::ShowList(int selected)
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_MASTER_LIST));
    list->ResetContent();
    for (const CString& entry : m_list->Entries())
        list->AddString(MasterList::Display(entry));
    if (selected >= 0)
        list->SetCurSel(selected);
}

void MasterDlg::ShowMembers()
{
    for (int i = 0; i < MO_COUNT; ++i)
        CheckDlgButton(Id(kParts[i]), iOption[static_cast<std::size_t>(i)] ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MASTER_APPLY_AT_NEW, iApplyAtNew ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_MASTER_DESCRIPTION, szDescription);
}

// Mirrors ShowMembers. The apply-at-new box is hidden when saving but still holds the state
// ShowMembers gave it, so reading it back changes nothing.
void MasterDlg::TakeControls()
{
    for (int i = 0; i < MO_COUNT; ++i)
        iOption[static_cast<std::size_t>(i)] = IsDlgButtonChecked(Id(kParts[i])) == BST_CHECKED ? 1 : 0;
    iApplyAtNew = IsDlgButtonChecked(IDC_MASTER_APPLY_AT_NEW) == BST_CHECKED ? 1 : 0;
    GetDlgItemText(IDC_MASTER_DESCRIPTION, szDescription);
}

// Here name refers to the member itself, so a name that is not plain, or whose file is missing
// from the scratch folder, is forgotten and will not be saved with the master. The picture window
// is redrawn only if it exists.
void MasterDlg::ShowPicture(int which)
{
    PictWnd& picture = m_pictures[static_cast<std::size_t>(which)];
    CString& name = which == 0 ? szPicture1 : szPicture2;
    const CString path = szScratchDir + u"images/" + name;
    if (!name.IsEmpty() && (!IsPlainPictureName(name) || !PathExists(path)))
        name.Empty();
    picture.szName = name;
    picture.szPath = name.IsEmpty() ? CString() : path;
    if (picture.m_hWnd)
        picture.Invalidate();
}

void MasterDlg::OnSelMaster()
{
    LoadSelected();
}

// A successful load overwrites the ticks, the description and the pictures, including changes the
// user made in the controls since the last load.
void MasterDlg::LoadSelected()
{
    const int selected = static_cast<CListBox*>(GetDlgItem(IDC_MASTER_LIST))->GetCurSel();
    // With nothing selected GetCurSel gives -1, for which PathOf returns an empty path, and the
    // dialog keeps its state.
    const CString path = m_list->PathOf(selected);
    if (path.IsEmpty())
        return;
    CWaitCursor wait;
    // The previous master's files and elements go first, or they would mix with those of the new
    // one.
    CTovrin1Doc::ClearScratchFolder(szScratchDir, 0);
    CTovrin1Doc::EmptyList(lstMaster);
    // Reading a master into the scratch list leaves the course as it was.
    const BOOL modified = pDoc->IsModified();
    const bool loaded = pDoc->LoadMasterFile(path, lstMaster, szScratchDir);
    pDoc->SetModifiedFlag(modified);
    if (!loaded)
        return;
    // Set only after a successful load, because SaveRegistry stores this path as the default
    // master.
    szMasterPath = path;
    const MasterSurvey survey = SurveyMaster(lstMaster);
    szPicture1.Empty();
    szPicture2.Empty();
    szDescription.Empty();
    for (int i = 0; i < MO_COUNT; ++i)
        iOption[static_cast<std::size_t>(i)] = survey.parts[static_cast<std::size_t>(i)];
    if (survey.record) {
        szDescription = survey.record->szDescription;
        szMasterTitle = survey.record->szMasterName;
        szPicture1 = survey.record->szPicture1;
        szPicture2 = survey.record->szPicture2;
    }
    for (int type : survey.unexpected) {
        CString text;
        text.Format(LoadResString(IDS_MASTER_UNEXPECTED), type);
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    }
    for (int i = 0; i < 2; ++i)
        ShowPicture(i);
    ShowMembers();
}

void MasterDlg::OnBrowseMaster()
{
    const std::optional<CString> chosen = AskForFile({.flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT,
                                                      .kind = LoadResString(IDS_MASTER_OPEN_TITLE),
                                                      .pattern = u"*.lxf",
                                                      .folder = pDoc->szProgDir + u"plan",
                                                      .title = LoadResString(IDS_MASTER_OPEN_TITLE)},
                                                     this);
    if (!chosen)
        return;
    CWaitCursor wait;
    CString path = *chosen;
    path.Replace(u'\\', u'/');
    // Add returns the row of an equal entry if there is one, so choosing a file already listed
    // makes no second line. LoadSelected reads the selection, so ShowList has to set it first.
    ShowList(m_list->Add(path));
    LoadSelected();
}

void MasterDlg::ChooseImage(int which)
{
    const CString filter = LoadResString(14811) + u"|*.png;*.jpg;*.jpeg;*.bmp;*.gif|" + LoadResString(14813) +
                           u"|*.*||";
    grphvw dialog(TRUE, nullptr, nullptr, OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOVALIDATE, filter, this);
    // The m_ofn structure keeps bare pointers into these strings, so both must live until DoModal
    // returns.
    const CString start = pDoc->szProgDir;
    const CString title = LoadResString(IDS_MASTER_PICTURE_TITLE);
    dialog.m_ofn.lpstrInitialDir = start.GetString();
    dialog.m_ofn.lpstrTitle = title.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    const CString name = CleanPictureName(path);
    if (name.IsEmpty() || !TakesPictureFile(path))
        return;
    CString& current = which == 0 ? szPicture1 : szPicture2;
    const CString images = szScratchDir + u"images/";
    const CString old = current;
    // The question about the old picture is asked before the copy but acted on after it, so a
    // failed copy leaves the picture name as it was and deletes nothing.
    const bool deleteOld = AskDeleteOldPicture(name, old);
    if (!CopyPictureInto(path, images, name))
        return;
    // The new name has to be in place first: DeleteUnnamedPicture spares files that either picture
    // still names, so choosing the same name again deletes nothing.
    current = name;
    if (deleteOld)
        DeleteUnnamedPicture(old);
    ShowPicture(which);
}

void MasterDlg::OnChooseImage()
{
    ChooseImage(0);
}

void MasterDlg::OnChooseImage2()
{
    ChooseImage(1);
}

// The master's two pictures may be one file: it goes once neither names it.
void MasterDlg::DeleteUnnamedPicture(const CString& name)
{
    if (IsPlainPictureName(name) && name.CompareNoCase(szPicture1) != 0 && name.CompareNoCase(szPicture2) != 0)
        DeleteFileBeneath(szScratchDir, u"images/" + name);
}

void MasterDlg::RemoveImage(int which)
{
    if (AfxMessageBox(LoadResString(IDS_MASTER_REMOVE_ASK), MB_YESNO) != IDYES)
        return;
    CString& name = which == 0 ? szPicture1 : szPicture2;
    // The text is copied because name is a reference to the member. The member must be cleared
    // before the deletion, or the file would still count as named.
    const CString old = name;
    name.Empty();
    DeleteUnnamedPicture(old);
    ShowPicture(which);
}

void MasterDlg::OnRemoveImage()
{
    RemoveImage(0);
}

void MasterDlg::OnRemoveImage2()
{
    RemoveImage(1);
}

// Writes only when the tick differs from the value last read or written, so SaveRegistry followed
// by OnOK with the same tick stores it once.
void MasterDlg::StoreApplyAtNew()
{
    if (iApplyAtNew == iApplyAtNewRead)
        return;
    CString value;
    value.Format(u"%ld", iApplyAtNew);
    WriteRegistryValue(u"applymaster", value);
    iApplyAtNewRead = iApplyAtNew;
}

// Answers the set-default button at once, without waiting for OK: the path in szMasterPath becomes
// the default, and the apply-at-new tick is stored along with it.
void MasterDlg::SaveRegistry()
{
    TakeControls();
    WriteRegistryValue(u"defmaster", szMasterPath);
    StoreApplyAtNew();
}

// When saving, cancelling the file choice returns before EndDialog, so the dialog stays open with
// its settings. When applying, an empty lstMaster, as when no master was loaded, skips both the
// question and the replacement.
void MasterDlg::OnOK()
{
    TakeControls();
    if (iMode == 1) {
        const std::optional<CString> chosen = AskForFile({.open = FALSE,
                                                          .flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT,
                                                          .kind = LoadResString(IDS_MASTER_FILES),
                                                          .pattern = u"*.lxf",
                                                          .folder = MasterList::SaveFolder(),
                                                          .title = Caption(IDS_MASTER_SAVE_CAPTION)},
                                                         this);
        if (!chosen)
            return;
        CWaitCursor wait;
        pDoc->SetModifiedFlag();
        MasterSaveRequest request;
        for (int i = 0; i < MO_COUNT; ++i)
            request.iOption[i] = iOption[static_cast<std::size_t>(i)];
        request.szMasterTitle = szMasterTitle;
        request.szDescription = szDescription;
        request.szPicture1 = szPicture1;
        request.szPicture2 = szPicture2;
        request.szScratchDir = szScratchDir;
        pDoc->SaveAsMaster(*chosen, request);
        szMasterPath = request.szMasterPath;
        szMasterTitle = request.szMasterTitle;
    } else if (!lstMaster.IsEmpty() &&
               AfxMessageBox(LoadResString(IDS_MASTER_APPLY_ASK), MB_YESNO | MB_ICONWARNING) == IDYES) {
        CWaitCursor wait;
        pDoc->SetModifiedFlag();
        int options[MO_COUNT] = {};
        for (int i = 0; i < MO_COUNT; ++i)
            options[i] = iOption[static_cast<std::size_t>(i)];
        // The asset folders are replaced first. The options then go into the document before
        // LoadMaster, which is given only the elements and the folder.
        pDoc->ReplaceAssetFolders(szScratchDir, options);
        for (int i = 0; i < MO_COUNT; ++i)
            pDoc->iMasterOpt[i] = options[i];
        pDoc->LoadMaster(lstMaster, szScratchDir);
    }
    StoreApplyAtNew();
    EndDialog(IDOK);
}

void MasterDlg::OnDestroy()
{
    // The picture windows are destroyed before the base class handles the message; the handle is
    // tested because a window may not have been created.
    for (PictWnd& picture : m_pictures)
        if (picture.m_hWnd)
            picture.DestroyWindow();
    ScrollingDlg::OnDestroy();
}
