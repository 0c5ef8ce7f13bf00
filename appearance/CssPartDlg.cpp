/*
 * Fills a dialog from the members the caller set, then on save moves the controls back into those
 * members and writes the part as a file. The path is OnInitDialog, which also keeps a snapshot in
 * m_opened, then OnSave, which runs TakeControls, checks the name, composes one header and hands
 * it to SaveIntoCourse and then SaveIntoProgram. OnEscape compares the controls with the snapshot
 * to decide how to leave. A failed check or write keeps the dialog open with the edits still in
 * it.
 */
#include "appearance/CssPartDlg.h"

#include "appearance/StyleSheetIds.h"
#include "document/CTovrin1Doc.h"
#include "document/ProgramFolder.h"
#include "document/StylePartFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/PlainFileName.h"
#include "resources/dialogs/stylesheets.h"
#include "ui/ControlCaption.h"
#include "ui/KeepChangesQuestion.h"

namespace {

constexpr UINT IDS_CANNOT_WRITE = 14501;

// The loaded text serves as the format string and the path is its only argument, so a message used
// here needs exactly one string placeholder.
void TellPath(UINT id, const CString& path)
{
    CString message;
    message.Format(LoadResString(id), path);
    AfxMessageBox(message, MB_OK);
}

} // namespace

BEGIN_MESSAGE_MAP(CssPartDlg, BDlg)
    ON_BN_CLICKED(IDC_CSS_PART_SAVE, OnSave)
    ON_BN_CLICKED(IDC_CSS_PART_SAVE_COURSE, OnSaveTarget)
    ON_BN_CLICKED(IDC_CSS_PART_SAVE_PROGRAM, OnSaveTarget)
END_MESSAGE_MAP()

CssPartDlg::CssPartDlg(CWnd* parent) : BDlg(IDD_CSS_PART, parent), pTip(std::make_unique<CToolTipCtrl>()) {}

CssPartDlg::~CssPartDlg() = default;

BOOL CssPartDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(szTitle);
    for (UINT id : {IDC_CSS_PART_DESCRIPTION_LABEL, IDC_CSS_PART_SAVE, IDC_CSS_PART_SAVE_COURSE,
                    IDC_CSS_PART_SAVE_PROGRAM, IDC_CSS_PART_SAVE_LABEL, IDC_CSS_PART_BODY_LABEL})
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    btnSave.Bind(IDC_CSS_PART_SAVE, this);
    btnCancel.Bind(IDCANCEL, this);
    // The arrangement belongs to category b. For other categories the controls are hidden but
    // still exist, so the code below can set and read them without a special case.
    for (UINT id : {IDC_CSS_PART_HORIZONTAL, IDC_CSS_PART_VERTICAL, IDC_CSS_PART_ARRANGEMENT}) {
        if (chCategory == u'b')
            SetDlgItemText(static_cast<int>(id), ControlCaption(id));
        else
            GetDlgItem(static_cast<int>(id))->ShowWindow(SW_HIDE);
    }
    if (pTip->Create(this)) {
        pTip->SetMaxTipWidth(250);
        const struct {
            UINT control, tip;
        } tips[] = {{IDC_CSS_PART_BODY, IDS_CSS_PART_BODY_TIP},
                    {IDC_CSS_PART_SAVE_COURSE, IDS_CSS_PART_COURSE_TIP},
                    {IDC_CSS_PART_SAVE_PROGRAM, IDS_CSS_PART_PROGRAM_TIP},
                    {IDC_CSS_PART_NAME, IDS_CSS_PART_NAME_TIP}};
        for (const auto& t : tips)
            pTip->AddTool(GetDlgItem(static_cast<int>(t.control)), LoadResString(t.tip));
        pTip->Activate(TRUE);
    }
    SetDlgItemText(IDC_CSS_PART_DESCRIPTION, szDescription);
    SetDlgItemText(IDC_CSS_PART_BODY, szBody);
    SetDlgItemText(IDC_CSS_PART_NAME, szName);
    // With iVertical at -1 neither button is ticked. ShownNow then reports -1 and TakeControls
    // leaves iVertical alone, so an unknown arrangement passes through unchanged.
    CheckDlgButton(IDC_CSS_PART_HORIZONTAL, iVertical == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CSS_PART_VERTICAL, iVertical == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CSS_PART_SAVE_COURSE, bSaveCourse ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CSS_PART_SAVE_PROGRAM, bSaveProgram ? BST_CHECKED : BST_UNCHECKED);
    // Taken last and read back from the controls, so that OnEscape compares like with like: the
    // same controls, read the same way.
    m_opened = ShownNow();
    return TRUE;
}

BOOL CssPartDlg::PreTranslateMessage(MSG* msg)
{
    if (pTip)
        pTip->RelayEvent(msg);
    // Esc is taken here, before the dialog turns it into Cancel: the
    // Cancel button itself drops everything without a word.
    CWnd* target = msg && m_hWnd ? FromHandle(msg->hwnd) : nullptr;
    // Only an Esc key aimed at the dialog or one of its children counts; for other windows the
    // message goes on to the base class.
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && target &&
        (target == this || IsChild(target))) {
        OnEscape();
        return TRUE;
    }
    return BDlg::PreTranslateMessage(msg);
}

CssPartDlg::Shown CssPartDlg::ShownNow() const
{
    Shown now;
    GetDlgItemText(IDC_CSS_PART_DESCRIPTION, now.description);
    GetDlgItemText(IDC_CSS_PART_BODY, now.body);
    GetDlgItemText(IDC_CSS_PART_NAME, now.name);
    // When neither button is ticked, vertical keeps its initial -1.
    if (IsDlgButtonChecked(IDC_CSS_PART_VERTICAL) == BST_CHECKED)
        now.vertical = 1;
    else if (IsDlgButtonChecked(IDC_CSS_PART_HORIZONTAL) == BST_CHECKED)
        now.vertical = 0;
    return now;
}

void CssPartDlg::OnEscape()
{
    const Shown now = ShownNow();
    // The two target boxes are not compared, so ticking another target alone does not count as a
    // change.
    const bool changed = !SameText(now.description, m_opened.description) || !SameText(now.body, m_opened.body) ||
                         !SameText(now.name, m_opened.name) || now.vertical != m_opened.vertical;
    // Keep goes through the normal save, so a refused name or a failed write leaves the editor
    // open here too.
    switch (AskOnEsc(changed)) {
    case EscChoice::Keep: OnSave(); break;
    case EscChoice::Discard: EndDialog(IDCANCEL); break;
    case EscChoice::Stay: break;
    }
}

// One target stays ticked: the course's, unless the program folder's is.
void CssPartDlg::OnSaveTarget()
{
    // Unticking the course while the program box is empty ticks it again at once. Both boxes may
    // be ticked together, and both are empty only if the caller opened the dialog that way and
    // neither was clicked.
    if (IsDlgButtonChecked(IDC_CSS_PART_SAVE_PROGRAM) != BST_CHECKED)
        CheckDlgButton(IDC_CSS_PART_SAVE_COURSE, BST_CHECKED);
}

void CssPartDlg::TakeControls()
{
    const Shown now = ShownNow();
    szDescription = now.description;
    szBody = now.body;
    szName = now.name;
    if (now.vertical >= 0)
        iVertical = now.vertical;
    bSaveCourse = IsDlgButtonChecked(IDC_CSS_PART_SAVE_COURSE) == BST_CHECKED ? 1 : 0;
    bSaveProgram = IsDlgButtonChecked(IDC_CSS_PART_SAVE_PROGRAM) == BST_CHECKED ? 1 : 0;
}

void CssPartDlg::OnSave()
{
    TakeControls();
    // Trimmed before the check because the name becomes part of a file name.
    szName.Trim();
    // Without a target nothing is written: the edits go back to the caller in the members, and the
    // name is not checked.
    if (!bSaveCourse && !bSaveProgram) {
        EndDialog(IDOK);
        return;
    }
    // Checked before either write, since both build their path from this name.
    if (!IsPlainFileName(szName)) {
        TellPath(IDS_UNSAFE_PART_NAME, szName);
        return;
    }
    // One header serves both copies. An arrangement still at -1 is passed as 0, horizontal.
    const CString header = ComposeStylePartHeader(szHeader, szDescription, LoadResString(IDS_LANGUAGE_CODE),
                                                  chCategory == u'b', iVertical < 0 ? 0 : iVertical);
    // Stored before the writes, so a second try after a failed write composes from the updated
    // header.
    szHeader = header;
    // The course goes first; if it fails, the program copy is not tried and the dialog stays open.
    if (bSaveCourse && !SaveIntoCourse(header))
        return;
    if (bSaveProgram && !SaveIntoProgram(header))
        return;
    EndDialog(IDOK);
}

// Having no document or no course folder counts as success, so OnSave goes on to the program copy.
bool CssPartDlg::SaveIntoCourse(const CString& header)
{
    if (!pDoc)
        return true;
    const StylePartFile parts = StylePartFile::Of(*pDoc);
    if (parts.CourseFolder().IsEmpty())
        return true;
    if (!IsFolder(parts.CourseFolder()))
        CreateDirectory(parts.CourseFolder());
    const CString path = parts.CourseFolder() + StylePartFile::VariantFile(chCategory, szName);
    // Other copies are deleted only after this write succeeded, so a failure does not cost the
    // course its other variants.
    if (!WriteStylePartFile(path, header, szBody)) {
        TellPath(IDS_CANNOT_WRITE, path);
        return false;
    }
    // The course keeps one variant per category: the one saved now.
    parts.DeleteCourseCopies(chCategory, szName);
    return true;
}

bool CssPartDlg::SaveIntoProgram(const CString& header)
{
    const CString relative = u"css/" + StylePartFile::VariantFile(chCategory, szName);
    // The question concerns the file that reading would find, while the write below asks
    // separately for its own path. Without a document there is no question.
    if (pDoc && PathExists(ProgramFileToRead(pDoc->szProgDir, relative))) {
        CString question;
        question.Format(LoadResString(IDS_CSS_PART_EXISTS), szName, szName);
        // Declining still closes with OK, because a ticked course copy has already been written by
        // now. The false return keeps OnSave from closing a second time.
        if (AfxMessageBox(question, MB_YESNO) != IDYES) {
            EndDialog(IDOK);
            return false;
        }
    }
    const CString path = ProgramFileToWrite(relative);
    // An empty path means there is nowhere to write; the message then names the path under the
    // user's program folder, so the author still sees which file was meant.
    if (path.IsEmpty() || !WriteStylePartFile(path, header, szBody)) {
        TellPath(IDS_CANNOT_WRITE, path.IsEmpty() ? UserProgramFolder() + relative : path);
        return false;
    }
    return true;
}
