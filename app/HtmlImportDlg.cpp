/*
 * Collects the choices for an import; the import itself is not done here. OnInitDialog sets the
 * defaults and turns off the activity kinds that are not available, OnBrowse picks the file and
 * unlocks Preview and Import, and OnImport copies the controls into the public fields before
 * closing. The folder of the chosen page is kept in the profile and offered at the next browse.
 */
#include "app/HtmlImportDlg.h"

#include "app/FoldersSection.h"
#include "app/PassDlgText.h"
#include "document/BrowserLaunch.h"
#include "document/HtmlImport.h"
#include "document/CTovrin1Doc.h"
#include "document/project/ProjectSideFiles.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"
#include "platform/core/UserFolders.h"
#include "platform/window/WaitCursor.h"
#include "resources/dialogs/passes.h"
#include "ui/BFDlg.h"

namespace {

constexpr UINT IDS_ALL_FILES = 14813;
constexpr UINT IDS_WEB_PAGES = 16800;
constexpr const char16_t* kLastImportFolder = u"Last Import";

// The radio buttons in ImportKind order.
constexpr UINT kKindRadios[] = {IDC_HTML_PAGE, IDC_HTML_TRY_THIS, IDC_HTML_TELL_MORE, IDC_HTML_STEPS,
                                IDC_HTML_TEST, IDC_HTML_QUIZ,     IDC_HTML_DRILL_DOWN};

// Controls whose text is looked up by their own id; Cancel is set apart because its text has
// another id.
constexpr UINT kTexts[] = {IDC_HTML_PAGE_LABEL, IDC_HTML_BROWSE,     IDC_HTML_PREVIEW,   IDC_HTML_KIND_GROUP,
                           IDC_HTML_PAGE,       IDC_HTML_TRY_THIS,   IDC_HTML_TELL_MORE, IDC_HTML_STEPS,
                           IDC_HTML_TEST,       IDC_HTML_QUIZ,       IDC_HTML_DRILL_DOWN, IDC_HTML_OMIT_HEAD,
                           IDC_HTML_OMIT_BODY,  IDC_HTML_OPEN_EDITOR, IDC_HTML_IMPORT,   IDC_HTML_OMIT_HTML};

} // namespace

BEGIN_MESSAGE_MAP(HtmlImportDlg, BDlg)
    ON_BN_CLICKED(IDC_HTML_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_HTML_PREVIEW, OnPreview)
    ON_BN_CLICKED(IDC_HTML_IMPORT, OnImport)
END_MESSAGE_MAP()

HtmlImportDlg::HtmlImportDlg(CWnd* parent) : BDlg(IDD_HTML_IMPORT, parent) {}

BOOL HtmlImportDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(PassControlText(IDD_HTML_IMPORT));
    SetPassControlTexts(this, kTexts, static_cast<int>(std::size(kTexts)));
    SetDlgItemText(IDCANCEL, LoadResString(IDS_CANCEL).GetString());
    grpKind.SubclassDlgItem(IDC_HTML_KIND_GROUP, this);
    const std::pair<TextButton*, int> buttons[] = {
        {&btnBrowse, IDC_HTML_BROWSE}, {&btnImport, IDC_HTML_IMPORT}, {&btnCancel, IDCANCEL}, {&btnPreview, IDC_HTML_PREVIEW}};
    for (const auto& [button, id] : buttons)
        button->Bind(id, this);
    CheckDlgButton(IDC_HTML_OPEN_EDITOR, BST_CHECKED);
    // Both buttons need a file, so they stay off until OnBrowse has one and calls
    // EnableFileButtons.
    GetDlgItem(IDC_HTML_IMPORT)->EnableWindow(FALSE);
    GetDlgItem(IDC_HTML_PREVIEW)->EnableWindow(FALSE);
    // The page kind is missing from this table because it can always be chosen, which makes it a
    // valid default below.
    const std::pair<int, UINT> activities[] = {{iAvailTry, IDC_HTML_TRY_THIS}, {iAvailTmm, IDC_HTML_TELL_MORE},
                                               {iAvailSbs, IDC_HTML_STEPS},    {iAvailDD, IDC_HTML_DRILL_DOWN},
                                               {iAvailTest, IDC_HTML_TEST},    {iAvailQuiz, IDC_HTML_QUIZ}};
    for (const auto& [avail, id] : activities)
        if (!avail)
            GetDlgItem(static_cast<int>(id))->EnableWindow(FALSE);
    iKind = kImportPage;
    // The check is cleared on every id from the first to the last, so the seven radio ids must
    // form one run with these two at its ends.
    CheckRadioButton(IDC_HTML_PAGE, IDC_HTML_DRILL_DOWN, IDC_HTML_PAGE);
    // The dialog starts on Browse: the path box beside it only shows the
    // page chosen there.
    GotoDlgCtrl(GetDlgItem(IDC_HTML_BROWSE));
    // FALSE keeps the focus just set; TRUE would let the dialog manager move it to its own first
    // choice.
    return FALSE;
}

void HtmlImportDlg::OnBrowse()
{
    // Pairs of label and pattern divided by bars; the two bars at the end close the list.
    const CString filter =
        LoadResString(IDS_WEB_PAGES) + u"|*.htm;*.html|" + LoadResString(IDS_ALL_FILES) + u"|*.*||";
    BFDlg dialog(TRUE, nullptr, u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_ENABLESIZING,
                 filter.GetString(), this);
    // The dialog structure holds just a pointer to the text, so this string, like start below,
    // must live until DoModal returns.
    const CString title = PassControlText(IDC_HTML_PAGE_LABEL);
    dialog.m_ofn.lpstrTitle = title.GetString();
    // It starts where a page was last imported from, else in the course's
    // folder.
    CString start = GetProfileString(kFoldersSection, kLastImportFolder);
    // A remembered folder that has since been deleted counts as none. A course that has no file
    // path yet gives its szCourseDir instead of the folder of its file.
    if ((start.IsEmpty() || !IsFolder(start)) && p_doc)
        start = p_doc->GetPathName().IsEmpty() ? p_doc->szCourseDir : FolderOfFile(p_doc->GetPathName());
    // The last resort, also reached when p_doc is null and nothing usable was remembered.
    if (start.IsEmpty() || !IsFolder(start))
        start = GetProgramFolder();
    dialog.m_ofn.lpstrInitialDir = start.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    CWaitCursor wait;
    szPath = dialog.GetPathName();
    // Written as soon as a page is picked, so the folder is remembered even if the import is then
    // cancelled.
    WriteProfileString(kFoldersSection, kLastImportFolder, FolderOfFile(szPath));
    SetDlgItemText(IDC_HTML_PATH, szPath.GetString());
    EnableFileButtons();
}

void HtmlImportDlg::EnableFileButtons()
{
    GetDlgItem(IDC_HTML_PREVIEW)->EnableWindow(!szPath.IsEmpty());
    GetDlgItem(IDC_HTML_IMPORT)->EnableWindow(!szPath.IsEmpty());
}

// Works from the text in the path box and does nothing while that is empty.
void HtmlImportDlg::OnPreview()
{
    CString path;
    GetDlgItemText(IDC_HTML_PATH, path);
    if (!path.IsEmpty())
        OpenFileInBrowser(path);
}

void HtmlImportDlg::OnImport()
{
    // The position of the checked button in kKindRadios is the kind: IDC_HTML_STEPS at index 3
    // gives 3. With none checked the kind stays the page.
    iKind = kImportPage;
    for (int kind = 0; kind < static_cast<int>(std::size(kKindRadios)); ++kind)
        if (IsDlgButtonChecked(static_cast<int>(kKindRadios[kind])) == BST_CHECKED)
            iKind = kind;
    bOmitHead = IsDlgButtonChecked(IDC_HTML_OMIT_HEAD) == BST_CHECKED ? 1 : 0;
    bOmitBodyAttrs = IsDlgButtonChecked(IDC_HTML_OMIT_BODY) == BST_CHECKED ? 1 : 0;
    bOmitHtmlAttrs = IsDlgButtonChecked(IDC_HTML_OMIT_HTML) == BST_CHECKED ? 1 : 0;
    bOpenEditor = IsDlgButtonChecked(IDC_HTML_OPEN_EDITOR) == BST_CHECKED ? 1 : 0;
    GetDlgItemText(IDC_HTML_PATH, szPath);
    // The Import button has its own id, so it ends the dialog with IDOK itself for the caller to
    // test.
    EndDialog(IDOK);
}
