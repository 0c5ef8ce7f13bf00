/*
 * Lets the author choose how a course is styled: the page layout, where its style sheet comes
 * from, and a variant for each part of a built sheet. The working values live in a
 * StyleSheetChoices made from pDoc when the dialog opens; handlers change that object first and
 * then redraw the controls from it through the Show methods. Operations that need a part edited
 * get the callback from Editor, which runs the part dialog and refreshes the screen. OnOK gathers
 * what the controls still hold and calls Commit, which can refuse and keep the dialog open.
 */
#include "appearance/CssDlg.h"

#include "appearance/AskForFile.h"
#include "appearance/ControlId.h"
#include "appearance/CssPartDlg.h"
#include "appearance/StyleSheetIds.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/MessageBox.h"
#include "platform/window/ComboBox.h"
#include "platform/window/FileDialog.h"
#include "platform/window/WaitCursor.h"
#include "resources/dialogs/stylesheets.h"
#include "ui/ControlCaption.h"
#include "ui/FindReplaceDlg.h"

#include <algorithm>

namespace {

constexpr int kRows = StyleSheetChoices::kRows;
// Each number is both a control id and the id of its string. They are not one run, 17137 being
// followed by 17176, so a title cannot be reached as first id plus row.
constexpr UINT kRowTitles[kRows] = {17130, 17131, 17132, 17133, 17134, 17135, 17136, 17137, 17176, 17177};
// OnInitDialog binds m_buttons to these by index, so the list must have an entry for each element
// of that array.
constexpr UINT kCssButtons[] = {IDOK, IDCANCEL, IDC_CSS_IMPORT, IDC_CSS_FIND, IDC_CSS_SAVE_BASE, IDC_CSS_RTL};
// Controls that show the string of their own number.
constexpr UINT kCaptioned[] = {IDC_CSS_LAYOUT_FRAME, IDC_CSS_LAYOUT_TABLES, IDC_CSS_LAYOUT_SHEET,
                               IDC_CSS_MODE_NONE, IDC_CSS_MODE_PARTS, IDC_CSS_MODE_EXTERNAL,
                               IDC_CSS_EXT_LABEL, IDC_CSS_PARTS_FRAME, IDC_CSS_SHEET_LABEL,
                               IDC_CSS_IMPORT, IDC_CSS_SAVE_BASE, IDC_CSS_VARIANT_LABEL,
                               IDC_CSS_FIND, IDC_CSS_PART_HORIZONTAL, IDC_CSS_PART_VERTICAL,
                               IDC_CSS_ARRANGEMENT, IDC_CSS_RTL};
// The controls the parts mode enables, besides each row's.
constexpr UINT kPartControls[] = {IDC_CSS_PARTS_FRAME, IDC_CSS_SHEET_LABEL, IDC_CSS_IMPORT, IDC_CSS_FIND,
                                  IDC_CSS_GEN_SHEET, IDC_CSS_SAVE_BASE, IDC_CSS_VARIANT_LABEL,
                                  IDC_CSS_ARRANGEMENT_NOTE, IDC_CSS_DESCRIPTION_LABEL, IDC_CSS_PHONES_LABEL};

} // namespace

BEGIN_MESSAGE_MAP(CssDlg, ScrollingDlg)
    ON_BN_CLICKED(IDC_CSS_LAYOUT_TABLES, OnLayoutTables)
    ON_BN_CLICKED(IDC_CSS_LAYOUT_SHEET, OnLayoutCss)
    ON_BN_CLICKED(IDC_CSS_MODE_NONE, OnModeNone)
    ON_BN_CLICKED(IDC_CSS_MODE_PARTS, OnModeParts)
    ON_BN_CLICKED(IDC_CSS_MODE_EXTERNAL, OnModeExternal)
    ON_BN_CLICKED(IDC_CSS_IMPORT, OnImportCss)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_CSS_VARIANTS, IDC_CSS_VARIANTS + kRows - 1, OnVariantChange)
    ON_BN_CLICKED(IDC_CSS_SAVE_BASE, OnSaveAllAsBase)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CSS_EDIT_BUTTONS, IDC_CSS_EDIT_BUTTONS + kRows - 1, OnEditPart)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_CSS_RESTORE_BUTTONS, IDC_CSS_RESTORE_BUTTONS + kRows - 1, OnRestorePart)
    ON_BN_CLICKED(IDC_CSS_FIND, OnFindReplace)
    ON_EN_KILLFOCUS(IDC_CSS_GEN_SHEET, OnSheetNameKillFocus)
    ON_BN_CLICKED(IDC_CSS_PART_HORIZONTAL, OnHorizontal)
    ON_BN_CLICKED(IDC_CSS_PART_VERTICAL, OnVertical)
    ON_BN_CLICKED(IDC_CSS_RTL, OnRtl)
END_MESSAGE_MAP()

CssDlg::CssDlg(CWnd* parent) : ScrollingDlg(IDD_CSS, parent, kScrollRange) {}

CssDlg::~CssDlg() = default;

BOOL CssDlg::OnInitDialog()
{
    ScrollingDlg::OnInitDialog();
    // The choices are built on the document, so the caller must have set pDoc before DoModal.
    m_choices = std::make_unique<StyleSheetChoices>(*pDoc);
    CString title = LoadResString(IDS_CSS_TITLE);
    // A title bar would show the ampersand as a plain character.
    title.Remove(u'&');
    SetWindowText(title);
    for (UINT id : kCaptioned)
        SetDlgItemText(Id(id), ControlCaption(id));
    for (UINT id : kRowTitles)
        SetDlgItemText(Id(id), ControlCaption(id));
    SetDlgItemText(IDOK, LoadResString(IDS_CSS_OK));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    SetDlgItemText(IDC_CSS_DESCRIPTION_LABEL, LoadResString(IDS_CSS_COLUMN));
    SetDlgItemText(IDC_CSS_PHONES_LABEL, LoadResString(IDS_CSS_COLUMN));
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].Bind(kCssButtons[i], this);
    // A row's controls are numbered from a first id: row 3 has its edit button at
    // IDC_CSS_EDIT_BUTTONS + 3. The message map and the handlers count on the same numbering.
    for (int row = 0; row < kRows; ++row) {
        SetDlgItemText(Id(IDC_CSS_EDIT_BUTTONS + row), LoadResString(IDS_CSS_EDIT));
        SetDlgItemText(Id(IDC_CSS_RESTORE_BUTTONS + row), LoadResString(IDS_CSS_RESTORE));
        m_editButtons[static_cast<std::size_t>(row)].Bind(IDC_CSS_EDIT_BUTTONS + row, this);
        m_restoreButtons[static_cast<std::size_t>(row)].Bind(IDC_CSS_RESTORE_BUTTONS + row, this);
    }
    m_layoutFrame.SubclassDlgItem(IDC_CSS_LAYOUT_FRAME, this);
    m_partsFrame.SubclassDlgItem(IDC_CSS_PARTS_FRAME, this);
    if (CToolTipCtrl* tooltips = CreateTips()) {
        const struct {
            UINT control, tip;
        } tips[] = {{IDC_CSS_LAYOUT_TABLES, 17141}, {IDC_CSS_LAYOUT_SHEET, 17142}, {IDC_CSS_MODE_NONE, 17143},
                    {IDC_CSS_MODE_PARTS, 17144},    {IDC_CSS_MODE_EXTERNAL, 17145}, {IDC_CSS_FIND, 17375},
                    {IDC_CSS_IMPORT, 17376},        {IDC_CSS_GEN_SHEET, 17377},    {IDOK, IDS_CSS_OK_TIP},
                    {IDC_CSS_SAVE_BASE, IDS_CSS_SAVE_BASE_TIP}};
        for (const auto& t : tips)
            tooltips->AddTool(GetDlgItem(Id(t.control)), LoadResString(t.tip));
        for (int row = 0; row < kRows; ++row) {
            tooltips->AddTool(GetDlgItem(Id(IDC_CSS_EDIT_BUTTONS + row)), LoadResString(IDS_CSS_EDIT_TIP));
            tooltips->AddTool(GetDlgItem(Id(IDC_CSS_RESTORE_BUTTONS + row)), LoadResString(IDS_CSS_RESTORE_TIP));
            tooltips->AddTool(GetDlgItem(Id(IDC_CSS_VARIANTS + row)), LoadResString(IDS_CSS_VARIANT_TIP));
        }
        tooltips->Activate(TRUE);
    }

    // From here on the controls are filled from m_choices, so Open has to come before them.
    m_choices->Open();
    CheckRadioButton(IDC_CSS_LAYOUT_TABLES, IDC_CSS_LAYOUT_SHEET,
                     m_choices->layout == 1 ? IDC_CSS_LAYOUT_SHEET : IDC_CSS_LAYOUT_TABLES);
    // The mode is added to a control id, so it is held to 0..2 here: a stored 5 would check the
    // external button, a -1 the first one.
    CheckRadioButton(IDC_CSS_MODE_NONE, IDC_CSS_MODE_EXTERNAL, IDC_CSS_MODE_NONE + std::clamp(m_choices->mode, 0, 2));
    // With layout 1 the mode without a sheet is not on offer; the two layout handlers keep this
    // rule later.
    GetDlgItem(IDC_CSS_MODE_NONE)->EnableWindow(m_choices->layout != 1);
    // The radio pair starts from storedVertical, while the arrangement note follows vertical.
    const bool vertical = m_choices->storedVertical == 1;
    CheckRadioButton(IDC_CSS_PART_HORIZONTAL, IDC_CSS_PART_VERTICAL,
                     vertical ? IDC_CSS_PART_VERTICAL : IDC_CSS_PART_HORIZONTAL);
    ShowModeFields();
    for (int row = 0; row < kRows; ++row)
        ShowRow(row);
    ShowArrangementNote();
    ResetScroll();
    return TRUE;
}

// Reads the mode off the radio buttons, whose three ids must follow one another in mode order. If
// none is checked, the mode held in m_choices stands.
int CssDlg::SelectedMode() const
{
    for (int mode = 0; mode < 3; ++mode)
        if (IsDlgButtonChecked(Id(IDC_CSS_MODE_NONE + mode)) == BST_CHECKED)
            return mode;
    return m_choices->mode;
}

void CssDlg::EnablePartControls(bool on)
{
    for (UINT id : kPartControls)
        GetDlgItem(Id(id))->EnableWindow(on);
    for (UINT id : kRowTitles)
        GetDlgItem(Id(id))->EnableWindow(on);
    // The restore buttons are left out on purpose of this loop: ShowPreview sets each of them by
    // whether its variant differs.
    for (int row = 0; row < kRows; ++row)
        for (UINT first : {IDC_CSS_EDIT_BUTTONS, IDC_CSS_VARIANTS, IDC_CSS_PREVIEWS})
            GetDlgItem(Id(first + row))->EnableWindow(on);
}

// The fields of the mode shown: the built sheet's name in the parts mode,
// the external sheet's address and the arrangement in the external mode.
void CssDlg::ShowModeFields()
{
    // The mode comes from m_choices and not from the radio buttons, so a handler has to store the
    // new mode before it calls this.
    const int mode = m_choices->mode;
    EnablePartControls(mode == 1);
    GetDlgItem(IDC_CSS_EXT_SHEET)->EnableWindow(mode == 2);
    GetDlgItem(IDC_CSS_EXT_LABEL)->EnableWindow(mode == 2);
    for (UINT id : {IDC_CSS_ARRANGEMENT, IDC_CSS_PART_HORIZONTAL, IDC_CSS_PART_VERTICAL})
        GetDlgItem(Id(id))->ShowWindow(mode == 2 ? SW_SHOW : SW_HIDE);
    ShowSheetNames();
}

void CssDlg::ShowSheetNames()
{
    SetDlgItemText(IDC_CSS_EXT_SHEET, m_choices->extSheet);
    SetDlgItemText(IDC_CSS_GEN_SHEET, m_choices->genSheet);
}

// Refills one row's list from the choices. The list is emptied first, as this runs again after
// each edit and the names would otherwise pile up. SetCurSel sends no change message, so
// OnVariantChange is not set off by it.
void CssDlg::ShowRow(int row)
{
    auto* box = static_cast<CComboBox*>(GetDlgItem(Id(IDC_CSS_VARIANTS + row)));
    box->ResetContent();
    for (const CString& name : m_choices->Variants(row))
        box->AddString(name);
    box->SetCurSel(m_choices->Selection(row));
    ShowPreview(row);
}

// The chosen variant's description, its lines run together (each ends with
// a blank), and whether it can be restored.
void CssDlg::ShowPreview(int row)
{
    // ShowVariant fills this in along with returning the variant.
    bool differs = false;
    CString description = m_choices->ShowVariant(row, &differs).description;
    description.Replace(u"\r\n", u"");
    SetDlgItemText(Id(IDC_CSS_PREVIEWS + row), description);
    GetDlgItem(Id(IDC_CSS_RESTORE_BUTTONS + row))->EnableWindow(differs);
}

void CssDlg::ShowArrangementNote()
{
    SetDlgItemText(IDC_CSS_ARRANGEMENT_NOTE,
                   LoadResString(m_choices->vertical == 1 ? IDS_CSS_VERTICAL_NOTE : IDS_CSS_HORIZONTAL_NOTE));
}

// The box has only an OK button, so the note informs and the layout changes in any case. The mode
// stays as it is; its first button merely becomes available again.
void CssDlg::OnLayoutTables()
{
    AfxMessageBox(LoadResString(IDS_CSS_LAYOUT_NOTE), MB_OK);
    m_choices->ChooseLayout(0);
    GetDlgItem(IDC_CSS_MODE_NONE)->EnableWindow(TRUE);
}

void CssDlg::OnLayoutCss()
{
    // The mode on screen is stored first, so that the comparison below starts from what the author
    // sees.
    m_choices->mode = SelectedMode();
    AfxMessageBox(LoadResString(IDS_CSS_LAYOUT_NOTE), MB_OK);
    GetDlgItem(IDC_CSS_MODE_NONE)->EnableWindow(FALSE);
    const int before = m_choices->mode;
    m_choices->ChooseLayout(1);
    // ChooseLayout may move the mode, since the first one is unavailable with this layout. If it
    // did, for example from 0 to 1, the radio buttons and the fields that depend on the mode are
    // brought into line.
    if (m_choices->mode != before) {
        CheckRadioButton(IDC_CSS_MODE_NONE, IDC_CSS_MODE_EXTERNAL, IDC_CSS_MODE_PARTS);
        ShowModeFields();
    }
}

// This and the next two handlers store the mode first, because ShowModeFields reads it back from
// m_choices.
void CssDlg::OnModeNone()
{
    m_choices->ChooseMode(0);
    ShowModeFields();
}

void CssDlg::OnModeParts()
{
    m_choices->ChooseMode(1);
    ShowModeFields();
}

void CssDlg::OnModeExternal()
{
    m_choices->ChooseMode(2);
    ShowModeFields();
}

void CssDlg::OnVariantChange(UINT id)
{
    // One handler serves all the lists: the distance from the first id is the row, so
    // IDC_CSS_VARIANTS + 4 means row 4.
    const int row = static_cast<int>(id - IDC_CSS_VARIANTS);
    auto* box = static_cast<CComboBox*>(GetDlgItem(Id(id)));
    m_choices->Select(row, box->GetCurSel());
    ShowPreview(row);
    // Among the variant lists only this row's choice calls for a new arrangement note.
    if (row == StyleSheetChoices::kRowB)
        ShowArrangementNote();
}

// Copies the part into the editor dialog and runs it. On OK only the name and the saved-in-course
// answer are copied back; the description, body and header in edit stay as they were passed in. On
// cancel edit is left untouched.
bool CssDlg::RunPartEditor(StylePartEdit& edit)
{
    CssPartDlg editor(this);
    editor.pDoc = pDoc;
    editor.chCategory = edit.letter;
    editor.szTitle = edit.title;
    editor.szName = edit.name;
    editor.szDescription = edit.description;
    editor.szBody = edit.body;
    editor.szHeader = edit.header;
    editor.iVertical = edit.vertical;
    // The editor starts with saving to the course switched on and saving to the program switched
    // off.
    editor.bSaveCourse = 1;
    editor.bSaveProgram = 0;
    if (editor.DoModal() != IDOK)
        return false;
    edit.savedInCourse = editor.bSaveCourse != 0;
    edit.name = editor.szName;
    return true;
}

// Makes the callback through which StyleSheetChoices has a part edited. It finds the row by the
// part's letter and redraws it after each editor closes, cancelled or not, so the screen keeps up
// during a walk over several parts. It captures this, so it must not be kept beyond the dialog's
// life.
StyleSheetChoices::PartEditor CssDlg::Editor()
{
    return [this](StylePartEdit& edit) {
        const bool saved = RunPartEditor(edit);
        for (int row = 0; row < kRows; ++row)
            if (StyleSheetChoices::Letter(row) == edit.letter) {
                ShowRow(row);
                break;
            }
        ShowArrangementNote();
        return saved;
    };
}

void CssDlg::OnEditPart(UINT id)
{
    const int row = static_cast<int>(id - IDC_CSS_EDIT_BUTTONS);
    m_choices->EditPart(row, Editor());
    // The callback's own redraw happens before EditPart has finished, so the row is drawn again
    // with the final state.
    ShowRow(row);
    ShowArrangementNote();
}

void CssDlg::OnRestorePart(UINT id)
{
    const int row = static_cast<int>(id - IDC_CSS_RESTORE_BUTTONS);
    m_choices->RestorePart(row);
    // Redrawing the row also sets its restore button afresh, since the variant may no longer
    // differ.
    ShowRow(row);
    ShowArrangementNote();
}

void CssDlg::OnSaveAllAsBase()
{
    if (AfxMessageBox(FilterResString(LoadResString(IDS_CSS_SAVE_BASE_ASK)), MB_YESNO) != IDYES)
        return;
    m_choices->SaveAllAsBase();
    // Each row is drawn again so that its restore button matches the new comparison.
    for (int row = 0; row < kRows; ++row)
        ShowRow(row);
}

void CssDlg::OnFindReplace()
{
    // The search dialog lives on the stack for as long as the walk runs, and the walk can open the
    // part editor through the second argument.
    FindReplaceDlg pass(this);
    m_choices->FindReplaceWalk(pass, Editor());
    for (int row = 0; row < kRows; ++row)
        ShowRow(row);
    ShowArrangementNote();
}

void CssDlg::OnRtl()
{
    // The walk may touch several parts, so the whole set of rows and the note are redrawn after
    // it.
    m_choices->RightToLeftWalk(Editor());
    for (int row = 0; row < kRows; ++row)
        ShowRow(row);
    ShowArrangementNote();
}

// Stores the name as soon as the field is left. Clicking a mode button moves the focus first, so
// the name is already in m_choices when ShowModeFields refills the field. The normalised form is
// written back for the author to see.
void CssDlg::OnSheetNameKillFocus()
{
    CString name;
    GetDlgItemText(IDC_CSS_GEN_SHEET, name);
    m_choices->genSheet = NormaliseSheetName(name);
    SetDlgItemText(IDC_CSS_GEN_SHEET, m_choices->genSheet);
}

// Only the radio buttons change here; OnOK reads them into vertical, and does so only in the
// external mode.
void CssDlg::OnHorizontal()
{
    CheckRadioButton(IDC_CSS_PART_HORIZONTAL, IDC_CSS_PART_VERTICAL, IDC_CSS_PART_HORIZONTAL);
}

void CssDlg::OnVertical()
{
    CheckRadioButton(IDC_CSS_PART_HORIZONTAL, IDC_CSS_PART_VERTICAL, IDC_CSS_PART_VERTICAL);
}

// Asks for a sheet, then for consent, and imports it into the choices; cancelling the first or
// refusing the second leaves them unchanged.
void CssDlg::OnImportCss()
{
    const std::optional<CString> chosen =
        AskForFile({.flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                    .kind = LoadResString(IDS_CSS_SHEET_FILES),
                    .pattern = u"*.css",
                    .folder = pDoc->szProgDir + u"css",
                    .title = LoadResString(IDS_CSS_IMPORT_TITLE)},
                   this);
    if (!chosen)
        return;
    CString path = *chosen;
    // Backslashes become slashes before the path is used, both for the name in the question and
    // for the import: css\a.css turns into css/a.css.
    path.Replace(u'\\', u'/');
    CString question;
    question.Format(LoadResString(IDS_CSS_IMPORT_ASK), FileNameStem(path));
    if (AfxMessageBox(question, MB_YESNO) != IDYES)
        return;
    // Created after the questions, so the wait cursor covers just the import and the redraw.
    CWaitCursor wait;
    // The sheet names are shown again only when the import succeeds, the rows in either case.
    if (m_choices->ImportSheet(path))
        ShowSheetNames();
    for (int row = 0; row < kRows; ++row)
        ShowRow(row);
}

void CssDlg::OnOK()
{
    // The fields are read once more: the external address has no handler that stores it, and Enter
    // can press OK while the name field still has the focus.
    GetDlgItemText(IDC_CSS_EXT_SHEET, m_choices->extSheet);
    GetDlgItemText(IDC_CSS_GEN_SHEET, m_choices->genSheet);
    m_choices->layout = IsDlgButtonChecked(IDC_CSS_LAYOUT_SHEET) == BST_CHECKED ? 1 : 0;
    m_choices->mode = SelectedMode();
    // The arrangement buttons are visible only in the external mode, so in the other modes
    // vertical keeps the value it has in m_choices.
    if (m_choices->mode == 2)
        m_choices->vertical = IsDlgButtonChecked(IDC_CSS_PART_VERTICAL) == BST_CHECKED ? 1 : 0;
    // When Commit refuses, the message names the sheet and the return skips EndDialog, so the
    // author can correct it and try again.
    if (!m_choices->Commit()) {
        CString message;
        message.Format(LoadResString(IDS_UNSAFE_PART_NAME), m_choices->genSheet);
        AfxMessageBox(message, MB_OK);
        return;
    }
    EndDialog(IDOK);
}
