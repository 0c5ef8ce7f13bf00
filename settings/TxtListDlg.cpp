/*
 * Builds a long scrolling form from kCourseTextTable: each row gets an editor and, if the table
 * names one, a label, both kept at the row's index. OnInitDialog places the check boxes and
 * buttons, BuildRows makes the rest, and ShowOptions sets the ticks. ReadForm gathers all of it
 * into one form, which OnOK stores. OnCancel compares that form with m_shown, the snapshot taken
 * at opening and again after the defaults command.
 */
#include "settings/TxtListDlg.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cRegInfo.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/Button.h"
#include "platform/window/Edit.h"
#include "platform/window/Static.h"
#include "resources/dialogs/courseforms.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/smalldlgs.h"
#include "settings/CaptionIds.h"
#include "ui/Cedit2.h"
#include "ui/ControlCaption.h"
#include "ui/KeepChangesQuestion.h"
#include "ui/SpellDlg.h"
#include "ui/TypingCaret.h"

#include <algorithm>

namespace {

constexpr UINT kAskCourseTextDefaults = 14749;

// Here text and tip are string ids, and top is the distance in pixels from the top of the client
// area.
struct CheckBox {
    UINT id;
    UINT text;
    UINT tip;
    int top;
};
const CheckBox kCheckBoxes[] = {
    {IDC_TXT_NO_INSTR, 1172, 995, 5},
    {IDC_TXT_MAIN_PAGE, 1110, 1111, 25},
    {IDC_TXT_TITLE_BLOCK, 1112, 1113, 45},
    {IDC_TXT_CONTENT_PAGES, 996, 997, 65},
};

// These rows get a Cedit2 and hold HTML; the others get a plain CEdit. BuildRows, the defaults
// command and ReadForm's cast all depend on this split.
bool Rich(const CourseTextRow& row)
{
    return row.box == CourseTextBox::C24 || row.box == CourseTextBox::C50;
}

// Rows the defaults command shows again: every plain edit but the head text.
bool PlainRow(const CourseTextRow& row)
{
    return !Rich(row) && row.box != CourseTextBox::W50;
}

// The two rows that the side-button check box enables and disables.
bool IsRememberRow(int row)
{
    return row == CourseTextRowOf(u"*remember") || row == CourseTextRowOf(u"*loadlast");
}

} // namespace

BEGIN_MESSAGE_MAP(TxtListDlg, BaseDlg)
    ON_BN_CLICKED(IDC_TXT_CANCEL, OnCancelCmd)
    ON_BN_CLICKED(IDC_TXT_DEFAULTS, OnDefaults)
    ON_BN_CLICKED(IDC_TXT_COPY, OnCopyTexts)
    ON_BN_CLICKED(IDC_TXT_SPELLING, OnSpellCheck)
    ON_BN_CLICKED(IDC_TXT_FIND, OnShowFind)
    ON_BN_CLICKED(IDC_FIND_FIELD_FIND, OnFindNext)
    ON_BN_CLICKED(IDC_TXT_MAIN_PAGE, OnMainPage)
    ON_BN_CLICKED(IDC_TXT_TITLE_BLOCK, OnTitleBlock)
    ON_BN_CLICKED(IDC_TXT_SIDE_OFF, OnSideBtnOff)
END_MESSAGE_MAP()

TxtListDlg::TxtListDlg(CWnd* parent) : BaseDlg(IDD_COURSE_TEXTS, parent)
{
    iNoDelete = 1;
    iNoPageHead = 1;
    iNoPreview = 1;
    iCloseBoxCancels = 1;
}

TxtListDlg::~TxtListDlg() = default;

BOOL TxtListDlg::OnInitDialog()
{
    // Set before the base's OnInitDialog runs, so the base already has its document pointer then.
    p_doc = pDoc;
    BaseDlg::OnInitDialog();
    m_tips.Create(this);
    CRect client;
    GetClientRect(&client);
    const int w = client.right;

    for (const CheckBox& box : kCheckBoxes) {
        CWnd* check = GetDlgItem(static_cast<int>(box.id));
        check->SetWindowText(LoadResString(box.text));
        // Starting at 10 and w - 175 wide, the box ends 5 pixels before the button column: with w
        // at 700 it ends at 535 and the buttons start at 540.
        check->MoveWindow(10, box.top, w - 175, 15);
        check->ModifyStyle(0, WS_CLIPSIBLINGS);
        m_search.AddSearchLabel(LoadResString(box.text), check);
        m_tips.Add(this, box.id, box.tip);
    }
    if (CWnd* note = GetDlgItem(IDC_TXT_OK_NOTE)) {
        note->SetWindowText(LoadResString(IDS_PROGRESS_OK));
        note->MoveWindow(w - 160, 5, 155, 40);
        note->ShowWindow(SW_HIDE);
    }
    // The rows are taken by index for each of m_buttons, so both must keep the same count and
    // order. Caption and id are separate because the spelling button takes its caption from
    // another string.
    const struct {
        UINT id;
        UINT caption;
        int top;
        int bottom;
    } buttons[] = {{IDC_TXT_CANCEL, IDC_TXT_CANCEL, 5, 45},
                   {IDC_TXT_COPY, IDC_TXT_COPY, 50, 85},
                   {IDC_TXT_DEFAULTS, IDC_TXT_DEFAULTS, 90, 125},
                   {IDC_TXT_FIND, IDC_TXT_FIND, 130, 165},
                   {IDC_TXT_SPELLING, kSpellingCaption, 170, 205}};
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].Bind(buttons[i].id, this);
        m_buttons[i].SetWindowText(ControlCaption(buttons[i].caption));
        m_buttons[i].MoveWindow(CRect(w - 160, buttons[i].top, w - 5, buttons[i].bottom));
    }

    const CourseTextForm form = ReadCourseTexts(*pDoc);
    BuildRows(form, w);
    // The title shares its string with the menu command: the command's
    // name follows the status-bar prompt after the line feed.
    const CString prompt = LoadResString(IDS_TXT_TITLE);
    // For "Edit texts\nCourse texts" Find gives 10 and the title starts at 11. Without a line feed
    // Find gives -1, so Mid starts at 0 and keeps the whole string.
    SetWindowText(prompt.Mid(prompt.Find(u'\n') + 1));
    // Must follow BuildRows, which creates the side-button check box and the rows it switches.
    ShowOptions(form.options);
    m_tips.Activate();

    LayoutControls();
    // The rich editors come home to where the tool bar moved them.
    for (const auto& editor : m_editors)
        if (auto* rich = dynamic_cast<Cedit2*>(editor.get()))
            rich->SaveHomeRect();
    // A form that fits its window could give a negative extent; 0 keeps the scroll range valid.
    const int extent = std::max(0, GetScrollExtent());
    SetScrollPos(SB_VERT, 0);
    SetScrollRange(SB_VERT, 0, extent, FALSE);
    m_search.CreateBar();
    // The snapshot is read back from the controls, not copied from form, so that OnCancel compares
    // texts obtained the same way and an editor's own rewording of its HTML does not count as a
    // change.
    m_shown = ReadForm();
    return TRUE;
}

// Walks the table once from top to bottom. Before each row it closes the group frames that end
// above it and, when due, adds the side-button check box. This relies on rows and groups being
// listed by rising position.
void TxtListDlg::BuildRows(const CourseTextForm& form, int width)
{
    CFont* font = GetFont();
    const auto registerBox = [&](int top) {
        // Check box 16808 heads the navigation group, before its first row.
        if (chkSideBtnOff || top < 300)
            return;
        // The pointer doubles as the flag that the box exists, so only the first row at 300 or
        // below creates it.
        chkSideBtnOff = std::make_unique<CButton>();
        chkSideBtnOff->Create(LoadResString(IDC_TXT_SIDE_OFF), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                              CRect(5, 300, width - 15, 324), this, IDC_TXT_SIDE_OFF);
        // A control made with Create starts in the system font, so each one made here is given the
        // dialog's font.
        chkSideBtnOff->SetFont(font);
        m_search.AddSearchLabel(LoadResString(IDC_TXT_SIDE_OFF), chkSideBtnOff.get());
    };
    std::size_t group = 0;
    const auto closeGroups = [&](int top) {
        // The index is kept between calls, so each frame is made once. A group with its bottom at
        // 290 is closed by a row at 300 but not by one at 290.
        for (; group < kCourseTextGroups.size() && kCourseTextGroups[group].bottom < top; ++group) {
            const CourseTextGroup& g = kCourseTextGroups[group];
            auto box = std::make_unique<GroupBox>();
            box->Create(LoadResString(g.caption), WS_CHILD | WS_VISIBLE | BS_GROUPBOX,
                        CRect(1, g.top, width - 10, g.bottom), this, g.caption);
            box->SetFont(font);
            // The frame is made after the rows it surrounds, so it is sent to the bottom of the
            // stacking order to lie behind them; the flags keep its place and size.
            box->SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            // The navigation group's frame is not a search stop.
            if (group > 0)
                m_search.AddSearchLabel(LoadResString(g.caption), box.get());
            // Moving the pointer does not move the object, so the address given to the search
            // stays valid.
            m_groups[group] = std::move(box);
        }
    };
    for (int i = 0; i < kCourseTextRows; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const CourseTextRow& row = kCourseTextTable[n];
        closeGroups(row.top);
        registerBox(row.top);
        const CourseTextRects place = PlaceCourseText(row, width);
        // A row without a label keeps a null entry in m_labels and is known to the search by an
        // empty text.
        const CString label = row.label ? LoadResString(CourseTextLabel(*pDoc, row)) : CString();
        if (row.label) {
            m_labels[n] = std::make_unique<CStatic>();
            m_labels[n]->Create(label, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, place.label, this,
                                IDC_TXT_LABEL_FIRST + static_cast<UINT>(i));
            m_labels[n]->SetFont(font);
        }
        // Label and editor ids are a base plus the row index, so the table's length must fit in
        // each id range.
        const UINT id = IDC_TXT_EDIT_FIRST + static_cast<UINT>(i);
        constexpr DWORD common = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS;
        if (Rich(row)) {
            auto rich = std::make_unique<Cedit2>();
            rich->Create(common | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL, place.editor, this, id);
            rich->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
            rich->SetFont(font);
            rich->Setup(pDoc, 1);
            rich->SetHTML(form.texts[n]);
            rich->SaveHomeRect();
            m_editors[n] = std::move(rich);
        } else {
            // Single boxes have one line that scrolls sideways. The W50 box leaves out
            // ES_AUTOHSCROLL and so wraps its lines, while the other plain boxes have several
            // lines that scroll sideways instead of wrapping.
            DWORD style = ES_AUTOHSCROLL;
            if (row.box == CourseTextBox::W50)
                style = ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL;
            else if (row.box != CourseTextBox::Single)
                style = ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | ES_AUTOHSCROLL;
            auto edit = std::make_unique<CEdit>();
            edit->Create(common | style, place.editor, this, id);
            edit->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
            edit->SetFont(font);
            edit->SetWindowText(form.texts[n]);
            m_editors[n] = std::move(edit);
        }
        // The row is recognised by the cRegInfo member it edits, so moving rows in the table does
        // not misplace these tips.
        if (row.reg == &cRegInfo::menubktxt)
            m_tips.Add(this, id, 988);
        else if (row.reg == &cRegInfo::sidebktxt)
            m_tips.Add(this, id, 985);
        m_search.AddSearchLabel(label, m_editors[n].get());
        // The fixed text to the right of the years row is made along with it; its place is set
        // here and not by the table.
        if (row.owner == CourseTextOwner::Years) {
            m_allRights = std::make_unique<CStatic>();
            m_allRights->Create(LoadResString(IDC_TXT_ALL_RIGHTS), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                CRect(width - 250, 685, width - 15, 708), this, IDC_TXT_ALL_RIGHTS);
            m_allRights->SetFont(font);
        }
    }
    // No row follows the last groups, so this call closes those that end at kCourseTextEnd or
    // above.
    closeGroups(kCourseTextEnd + 1);
}

void TxtListDlg::ShowOptions(const CourseTextOptions& options)
{
    CheckDlgButton(IDC_TXT_NO_INSTR, options.noInstructions ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TXT_MAIN_PAGE, options.mainPage ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TXT_TITLE_BLOCK, options.titleBlock ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TXT_CONTENT_PAGES, options.contentPages ? BST_CHECKED : BST_UNCHECKED);
    chkSideBtnOff->SetCheck(options.sideButtonsOff ? BST_CHECKED : BST_UNCHECKED);
    // Setting a check mark by code sends no click, so the handler is called directly to bring the
    // remember rows into line.
    OnSideBtnOff();
}

// Reads every editor without testing for null, so it may run only after BuildRows has filled
// m_editors.
CourseTextForm TxtListDlg::ReadForm()
{
    CourseTextForm form;
    for (std::size_t i = 0; i < form.texts.size(); ++i) {
        if (auto* rich = dynamic_cast<Cedit2*>(m_editors[i].get()))
            form.texts[i] = rich->GetHTML();
        else
            m_editors[i]->GetWindowText(form.texts[i]);
    }
    const auto checked = [this](UINT id) { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; };
    form.options.noInstructions = checked(IDC_TXT_NO_INSTR);
    form.options.mainPage = checked(IDC_TXT_MAIN_PAGE);
    form.options.titleBlock = checked(IDC_TXT_TITLE_BLOCK);
    form.options.contentPages = checked(IDC_TXT_CONTENT_PAGES);
    form.options.sideButtonsOff = chkSideBtnOff->GetCheck() == BST_CHECKED;
    return form;
}

void TxtListDlg::OnOK()
{
    // The form is read and stored first, while the editors still exist, and only then does the
    // base finish the dialog.
    StoreCourseTexts(*pDoc, ReadForm());
    BaseDlg::OnOK();
}

void TxtListDlg::OnCancelCmd()
{
    // The Cancel button goes straight to the base and so skips the question that OnCancel asks
    // about changes.
    BaseDlg::OnCancel();
}

void TxtListDlg::OnCancel()
{
    // Made before anything else so that it holds the typing place from before the question; Stay
    // puts it back.
    const TypingCaret caret;
    const CourseTextForm now = ReadForm();
    bool changed = TextFlagsOf(now.options) != TextFlagsOf(m_shown.options) ||
                   now.options.noInstructions != m_shown.options.noInstructions ||
                   now.options.sideButtonsOff != m_shown.options.sideButtonsOff;
    // Stops at the first difference, and compares no text at all when an option has already
    // changed.
    for (std::size_t i = 0; i < now.texts.size() && !changed; ++i)
        changed = !SameText(now.texts[i], m_shown.texts[i]);
    switch (AskOnEscTakingTyped(changed)) {
    case EscChoice::Keep: OnOK(); break;
    case EscChoice::Discard: BaseDlg::OnCancel(); break;
    case EscChoice::Stay: caret.Restore(); break;
    }
}

void TxtListDlg::OnDefaults()
{
    if (AfxMessageBox(LoadResString(kAskCourseTextDefaults), MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    const CourseTextForm form = CourseTextDefaults(*pDoc);
    // Rich editors and the head text are passed over and keep what the author has in them; the
    // options below are replaced in full.
    for (std::size_t i = 0; i < form.texts.size(); ++i)
        if (PlainRow(kCourseTextTable[i]))
            m_editors[i]->SetWindowText(form.texts[i]);
    ShowOptions(form.options);
    // From here on Esc compares with the form as it now stands, so the defaults alone do not raise
    // the question.
    m_shown = ReadForm();
}

void TxtListDlg::OnCopyTexts()
{
    CopyCourseTexts(*pDoc, this);
}

void TxtListDlg::OnSpellCheck()
{
    // One dialog object serves all passes, in the order of kCourseTextSpelling, and is given a new
    // target and caption before each.
    SpellDlg spelling(this);
    spelling.SetPassCaption(CString());
    for (const CourseTextStep& step : kCourseTextSpelling) {
        CWnd* editor = m_editors[static_cast<std::size_t>(CourseTextRowOf(step.tag))].get();
        auto* rich = dynamic_cast<Cedit2*>(editor);
        spelling.pTargetEdit = rich;
        // Exactly one of the two targets is set and the other cleared, so no editor from the pass
        // before remains.
        spelling.pTargetWnd = rich ? nullptr : editor;
        spelling.SetPassCaption(step.caption ? LoadResString(step.caption) : CString());
        // Cancelling one pass also skips all that remain.
        if (spelling.DoModal() == IDCANCEL)
            break;
    }
}

void TxtListDlg::OnShowFind()
{
    m_search.OnShowFind();
}

void TxtListDlg::OnFindNext()
{
    m_search.OnFindNext();
}

void TxtListDlg::OnMainPage()
{
    // Main page and title block exclude each other. Any click on one clears the other, even a
    // click that unticks it, so both can be off but never both on by clicking.
    CheckDlgButton(IDC_TXT_TITLE_BLOCK, BST_UNCHECKED);
}

void TxtListDlg::OnTitleBlock()
{
    CheckDlgButton(IDC_TXT_MAIN_PAGE, BST_UNCHECKED);
}

void TxtListDlg::OnSideBtnOff()
{
    // The box switches something off, so ticking it disables the remember rows and unticking
    // enables them.
    const BOOL on = chkSideBtnOff->GetCheck() == BST_CHECKED ? FALSE : TRUE;
    for (int i = 0; i < kCourseTextRows; ++i) {
        if (!IsRememberRow(i))
            continue;
        // Both controls are used untested, so the remember rows must keep a label in the table.
        for (CWnd* w : {static_cast<CWnd*>(Label(i)), Editor(i)}) {
            w->EnableWindow(on);
            w->Invalidate();
        }
    }
}

void TxtListDlg::ScrollToPosition(int position)
{
    int low = 0;
    int high = 0;
    GetScrollRange(SB_VERT, &low, &high);
    // With a range of 0 to 3200, a position of 5000 becomes 3200 and -20 becomes 0.
    const int target = std::clamp(position, low, high);
    SetScrollPos(SB_VERT, target);
    // SetScrollPos moves only the scroll bar's thumb; passing the same position on as a dropped
    // thumb lets the scroll handler move the contents.
    OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(target), nullptr);
}
