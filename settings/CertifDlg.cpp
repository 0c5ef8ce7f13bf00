/*
 * Runs the certificate settings dialog on a private copy of the course's settings. OnInitDialog
 * reads a CertificateForm into m_form and fills the controls from it; ReadForm goes the other way,
 * laying the controls' state over a copy of m_form, for both OnOK and OnCopy. OnCertKind decides
 * what is enabled from the chosen rule, then lets OnTextMode and OnShowScore narrow that by their
 * own switches. pDoc must be set before the dialog is shown, since the handlers use it unchecked.
 * Scrolling is done by hand, with m_scroll holding the current offset of the contents.
 */
#include "settings/CertifDlg.h"

#include "document/CTovrin1Doc.h"
#include "document/ElemClipboard.h"
#include "model/elements/ElemType.h"
#include "model/elements/cCertif.h"
#include "model/elements/cUsrList.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/FileDialog.h"
#include "resources/dialogs/certificate.h"
#include "settings/CaptionIds.h"
#include "settings/CertPageFiles.h"
#include "ui/ControlCaption.h"
#include "ui/SpellDlg.h"
#include "ui/WindowClipboard.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int kRules = 6;
constexpr int kFieldBoxes = 20;
constexpr UINT IDS_SPELL_BUTTON = 16085;
constexpr UINT IDS_ALL_FILES = 14813;
// Scroll distances in pixels, as they are passed on to ScrollWindow.
constexpr int kLineStep = 12;
constexpr int kPageStep = 60;

// Each id serves twice: as the control and as the string its caption is loaded from.
constexpr UINT kCertifCaptioned[] = {
    16701, 16702, 16703, 16704, 16705, 16706, IDC_CERT_RULE_LABEL, IDC_CERT_LATEST, IDC_CERT_BEST,
    IDC_CERT_MASTER_LABEL, IDC_CERT_COMP_LABEL, IDC_CERT_MASTER_ACT_LABEL, IDC_CERT_COMP_ACT_LABEL,
    IDC_CERT_COMPLETION, IDC_CERT_DATE, IDC_CERT_SCORE, IDC_CERT_SCORE_PERCENT, IDC_CERT_SCORE_RIGHT,
    IDC_CERT_LINK_LABEL, IDC_CERT_EDIT_PAGE, IDC_CERT_IMPORT_PAGE, IDC_CERT_FIELD_GROUP, IDC_CERT_COPY,
    IDC_CERT_COURSE_NAME, IDC_CERT_COURSE_TITLE, IDC_CERT_MASTERY, IDC_CERT_ALERT_LABEL,
};
// What a rule other than 0 enables (the completion texts and score format
// follow their own switches).
constexpr UINT kRuleControls[] = {
    IDC_CERT_LATEST,      IDC_CERT_BEST,        IDC_CERT_MASTER_LABEL, IDC_CERT_MASTER_ACT_LABEL,
    IDC_CERT_MASTER_TITLE, IDC_CERT_MASTER_ACT, IDC_CERT_COMPLETION,   IDC_CERT_DATE,
    IDC_CERT_SCORE,       IDC_CERT_LINK_LABEL,  IDC_CERT_LINK,         IDC_CERT_EDIT_PAGE,
    IDC_CERT_IMPORT_PAGE, IDC_CERT_FIELD_GROUP, IDC_CERT_COPY,         IDC_CERT_COURSE_NAME,
    IDC_CERT_COURSE_TITLE, IDC_CERT_MASTERY,    IDC_CERT_ALERT,        IDC_CERT_ALERT_LABEL,
};
// What rule 0 disables besides those.
constexpr UINT kDependants[] = {IDC_CERT_COMP_LABEL, IDC_CERT_COMP_ACT_LABEL, IDC_CERT_COMP_TITLE, IDC_CERT_COMP_ACT,
                                IDC_CERT_SCORE_PERCENT, IDC_CERT_SCORE_RIGHT, IDC_CERT_PERCENT};
// The texts used only in completion mode; OnTextMode switches them as one.
constexpr UINT kCompletionTexts[] = {IDC_CERT_COMP_LABEL, IDC_CERT_COMP_ACT_LABEL, IDC_CERT_COMP_TITLE,
                                     IDC_CERT_COMP_ACT};
// The texts in the order of the spelling pass.
constexpr UINT kSpelled[] = {IDC_CERT_MASTER_TITLE, IDC_CERT_MASTER_ACT, IDC_CERT_ALERT,
                             IDC_CERT_COMP_TITLE,   IDC_CERT_COMP_ACT,   IDC_CERT_LINK};
// Bound by position to m_buttons, so the number of entries must match that array and the loop in
// OnInitDialog.
constexpr UINT kButtons[] = {IDC_CERT_EDIT_PAGE, IDC_CERT_IMPORT_PAGE, IDC_CERT_SPELL, IDC_CERT_COPY, IDOK, IDCANCEL};

// Compares without regard to case. The arguments are taken by value because MakeLower changes the
// string it is called on.
bool SameName(CString a, CString b)
{
    return a.MakeLower() == b.MakeLower();
}

} // namespace

BEGIN_MESSAGE_MAP(CertifDlg, BDlg)
    ON_CONTROL_RANGE(BN_CLICKED, 16701, 16706, OnRule)
    ON_BN_CLICKED(IDC_CERT_MASTERY, OnTextMode)
    ON_BN_CLICKED(IDC_CERT_COMPLETION, OnTextMode)
    ON_BN_CLICKED(IDC_CERT_SCORE, OnShowScore)
    ON_BN_CLICKED(IDC_CERT_EDIT_PAGE, OnEditCertPage)
    ON_BN_CLICKED(IDC_CERT_IMPORT_PAGE, OnImportCertPage)
    ON_BN_CLICKED(IDC_CERT_SPELL, OnSpellCheck)
    ON_BN_CLICKED(IDC_CERT_COPY, OnCopy)
    ON_WM_VSCROLL()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CertifDlg::CertifDlg(CWnd* parent) : BDlg(IDD_CERTIFICATE, parent) {}

BOOL CertifDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    CString title = LoadResString(IDS_CERT_TITLE);
    // The "&" marks a shortcut key in a caption and would show up as a character in a title bar.
    title.Remove(u'&');
    SetWindowText(title);
    for (const UINT id : kCertifCaptioned)
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    SetDlgItemText(IDC_CERT_SPELL, ControlCaption(IDS_SPELL_BUTTON));
    SetDlgItemText(IDOK, ControlCaption(IDS_OK));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    for (int i = 0; i < 6; ++i)
        m_buttons[i].Bind(kButtons[i], this);
    m_group.SubclassDlgItem(IDC_CERT_FIELD_GROUP, this);

    // The form is kept whole in m_form, so whatever the dialog does not change goes back as it was
    // read.
    m_form = CertificateForm::Read(*pDoc);
    const CertificateForm& f = m_form;
    // The learner fields of the course's user list, ticked when the list
    // names them.
    m_userFields = CertUsesUserFields(*pDoc);
    // Without user fields the count is 0, so the loop below hides every box and never touches the
    // user list.
    m_fieldCount = m_userFields ? pDoc->p_usrList->ColumnsInUse() : 0;
    const std::vector<CString> chosen = SplitUserFields(f.szCertServer);
    for (int i = 0; i < kFieldBoxes; ++i) {
        const int id = static_cast<int>(IDC_CERT_FIELD_FIRST) + i;
        CWnd* box = GetDlgItem(id);
        box->SetWindowText(CString());
        // Boxes start disabled; OnCertKind enables the ones in use when the rule allows it.
        box->EnableWindow(FALSE);
        if (i >= m_fieldCount) {
            box->ShowWindow(SW_HIDE);
            continue;
        }
        const CString& name = pDoc->p_usrList->szColName[static_cast<std::size_t>(i)];
        box->SetWindowText(name);
        // Matching ignores case, so a stored "name" still ticks a column called "Name".
        const bool ticked = std::any_of(chosen.begin(), chosen.end(), [&](const CString& c) { return SameName(c, name); });
        CheckDlgButton(id, ticked ? BST_CHECKED : BST_UNCHECKED);
    }
    if (!m_userFields)
        GetDlgItem(IDC_CERT_FIELD_GROUP)->EnableWindow(FALSE);

    // A stored rule outside 0 to 5 is brought to the nearest end, so exactly one rule button is
    // checked: 9 selects rule 5.
    const int rule = std::clamp(f.iLastTest, 0, kRules - 1);
    for (int i = 0; i < kRules; ++i)
        CheckDlgButton(static_cast<int>(IDC_CERT_RULE0) + i, i == rule ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CERT_LATEST, f.iBestFirst ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_CERT_BEST, f.iBestFirst ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CERT_MASTERY, f.iCertMode > 0 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_CERT_COMPLETION, f.iCertMode > 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CERT_DATE, f.iShowDate ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CERT_SCORE, f.iShowScore > 0 ? BST_CHECKED : BST_UNCHECKED);
    // iShowScore holds switch and format in one number: 0 is off, 1 shows the percentage, 2 the
    // right answers. A stored 2 gives format 1 and checks the second button; 0 also preselects the
    // percentage, ready for when the score is switched on.
    const int format = f.iShowScore > 0 ? f.iShowScore - 1 : 0;
    CheckDlgButton(IDC_CERT_SCORE_PERCENT, format == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CERT_SCORE_RIGHT, format == 1 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CERT_COURSE_NAME, f.iUseTitle ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_CERT_COURSE_TITLE, f.iUseTitle ? BST_CHECKED : BST_UNCHECKED);
    CString percent;
    // %g drops trailing zeros: 80 shows as "80" and 72.5 as "72.5".
    percent.Format(u"%g", static_cast<double>(f.fCertPerc));
    SetDlgItemText(IDC_CERT_PERCENT, percent);
    SetDlgItemText(IDC_CERT_MASTER_TITLE, f.master_title);
    SetDlgItemText(IDC_CERT_MASTER_ACT, f.master_act);
    SetDlgItemText(IDC_CERT_COMP_TITLE, f.comp_title);
    SetDlgItemText(IDC_CERT_COMP_ACT, f.comp_act);
    SetDlgItemText(IDC_CERT_LINK, f.szCertLink);
    SetDlgItemText(IDC_CERT_ALERT, f.szCertAlert);
    // Comes last because it reads the buttons checked above to decide what is enabled.
    OnCertKind();
    return TRUE;
}

// Finds the rule from the buttons themselves, so no separate member has to be kept in step. With
// none checked it answers 0, the rule that disables the rest.
int CertifDlg::Rule() const
{
    for (int i = 0; i < kRules; ++i)
        if (IsDlgButtonChecked(static_cast<int>(IDC_CERT_RULE0) + i) == BST_CHECKED)
            return i;
    return 0;
}

// The id must belong to a control of this dialog, as the pointer is used without a test. The
// control is also marked for repainting.
void CertifDlg::Enable(UINT id, bool on)
{
    CWnd* control = GetDlgItem(static_cast<int>(id));
    control->EnableWindow(on ? TRUE : FALSE);
    control->Invalidate();
}

void CertifDlg::OnRule(UINT)
{
    OnCertKind();
}

void CertifDlg::OnCertKind()
{
    const int rule = Rule();
    const bool on = rule > 0;
    // The broad switch goes first. It also enables controls that the steps below turn off again,
    // such as the alert text in completion mode, so the order matters.
    for (const UINT id : kRuleControls)
        Enable(id, on);
    for (int i = 0; i < m_fieldCount; ++i)
        Enable(IDC_CERT_FIELD_FIRST + static_cast<UINT>(i), on);
    // The loop over kRuleControls has just enabled the group along with the rest; with no user
    // fields it must go grey again.
    if (!m_userFields)
        Enable(IDC_CERT_FIELD_GROUP, false);
    // With rule 0 the two switch handlers are not run, as they could enable texts and score
    // formats again. What they control is disabled here instead.
    if (!on) {
        for (const UINT id : kDependants)
            Enable(id, false);
        return;
    }
    OnTextMode();
    OnShowScore();
    // The percentage is an input of rule 4 alone.
    Enable(IDC_CERT_PERCENT, rule == 4);
}

void CertifDlg::OnTextMode()
{
    const bool completion = IsDlgButtonChecked(IDC_CERT_COMPLETION) == BST_CHECKED;
    for (const UINT id : kCompletionTexts)
        Enable(id, completion);
    // The alert is the counterpart of the completion texts: one of the two sets is enabled, never
    // both.
    Enable(IDC_CERT_ALERT, !completion);
    Enable(IDC_CERT_ALERT_LABEL, !completion);
}

void CertifDlg::OnShowScore()
{
    const bool on = IsDlgButtonChecked(IDC_CERT_SCORE) == BST_CHECKED;
    Enable(IDC_CERT_SCORE_PERCENT, on);
    Enable(IDC_CERT_SCORE_RIGHT, on);
}

CertificateForm CertifDlg::ReadForm() const
{
    // Starts from the form as read, so values the controls do not supply survive, such as the
    // field list when the course has no user fields.
    CertificateForm f = m_form;
    f.iLastTest = Rule();
    f.iBestFirst = IsDlgButtonChecked(IDC_CERT_BEST) == BST_CHECKED ? 1 : 0;
    f.iCertMode = IsDlgButtonChecked(IDC_CERT_COMPLETION) == BST_CHECKED ? 1 : 0;
    f.iShowDate = IsDlgButtonChecked(IDC_CERT_DATE) == BST_CHECKED ? 1 : 0;
    // Packs the switch and the format back into one number, the reverse of the split in
    // OnInitDialog: off gives 0, on gives 2 with the right answers chosen and 1 otherwise.
    f.iShowScore = IsDlgButtonChecked(IDC_CERT_SCORE) != BST_CHECKED ? 0
                   : IsDlgButtonChecked(IDC_CERT_SCORE_RIGHT) == BST_CHECKED ? 2 : 1;
    f.iUseTitle = IsDlgButtonChecked(IDC_CERT_COURSE_TITLE) == BST_CHECKED ? 1 : 0;
    CString percent;
    GetDlgItemText(IDC_CERT_PERCENT, percent);
    percent.Trim();
    const std::string digits = percent.ToUtf8();
    char* end = nullptr;
    // Reads the leading number and ignores what follows: "80%" gives 80, and "150" is limited to
    // 100. Text without a number leaves end at the start, and the earlier percentage is kept.
    const double value = std::strtod(digits.c_str(), &end);
    if (end != digits.c_str())
        f.fCertPerc = static_cast<float>(std::clamp(value, 0.0, 100.0));
    GetDlgItemText(IDC_CERT_MASTER_TITLE, f.master_title);
    GetDlgItemText(IDC_CERT_MASTER_ACT, f.master_act);
    GetDlgItemText(IDC_CERT_COMP_TITLE, f.comp_title);
    GetDlgItemText(IDC_CERT_COMP_ACT, f.comp_act);
    GetDlgItemText(IDC_CERT_LINK, f.szCertLink);
    GetDlgItemText(IDC_CERT_ALERT, f.szCertAlert);
    if (m_userFields) {
        // The list is rebuilt from the ticked boxes in column order, with the names spelled as in
        // the user list. A stored name that matches no column is not carried over.
        std::vector<CString> names;
        for (int i = 0; i < m_fieldCount; ++i)
            if (IsDlgButtonChecked(static_cast<int>(IDC_CERT_FIELD_FIRST) + i) == BST_CHECKED)
                names.push_back(pDoc->p_usrList->szColName[static_cast<std::size_t>(i)]);
        f.szCertServer = JoinUserFields(names);
    }
    return f;
}

void CertifDlg::OnOK()
{
    const CertificateForm form = ReadForm();
    // The caller finds the stored element in pCertif after OK.
    pCertif = form.Store(*pDoc);
    // Rule 0 needs no page. For the others one is made if missing; the outcome does not hold up
    // the closing of the dialog, as the settings are already stored.
    if (form.iLastTest > 0)
        EnsureCertPage(pDoc->szProgDir, pDoc->szTempDir);
    EndDialog(IDOK);
}

void CertifDlg::OnEditCertPage()
{
    EditCertPage(pDoc->szProgDir, pDoc->szTempDir);
}

void CertifDlg::OnImportCertPage()
{
    // Without a working folder there is nowhere to copy the page to.
    if (pDoc->szTempDir.IsEmpty())
        return;
    AfxMessageBox(IDS_CERT_IMPORT_NOTE, MB_OK | MB_ICONINFORMATION);
    // Pairs of label and pattern, separated by "|" and closed by "||", the form CFileDialog
    // expects.
    const CString filter = LoadResString(IDS_CERT_PAGES_FILTER) + u"|*.htm;*.html|" + LoadResString(IDS_ALL_FILES) + u"|*.*||";
    CFileDialog dialog(TRUE, nullptr, u"cert.htm", OFN_HIDEREADONLY | OFN_NOVALIDATE | OFN_EXPLORER, filter.GetString(), this);
    // m_ofn keeps only a pointer, so the string must be a local that outlives DoModal and not a
    // temporary.
    const CString title = LoadResString(IDS_CERT_IMPORT_TITLE);
    dialog.m_ofn.lpstrTitle = title.GetString();
    dialog.m_ofn.lpstrInitialDir = pDoc->szProgDir.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    // The result is not needed here: CopyPageWithFiles reports files it cannot open, and a
    // cancelled copy needs no message.
    CopyPageWithFiles(dialog.GetPathName(), pDoc->szTempDir + u"cert/");
}

void CertifDlg::OnSpellCheck()
{
    // One spelling dialog is pointed at each text in turn. Cancel ends the whole pass, leaving the
    // later texts unchecked.
    SpellDlg spell(this);
    for (const UINT id : kSpelled) {
        spell.pTargetWnd = GetDlgItem(static_cast<int>(id));
        if (spell.DoModal() == IDCANCEL)
            break;
    }
}

void CertifDlg::OnCopy()
{
    // The element as the dialog shows it; the course's stays as it was.
    cCertif* copy = new cCertif();
    // Takes the values from the controls, so changes not yet confirmed with OK are copied too.
    ReadForm().WriteTo(*copy);
    CObList list;
    list.AddTail(copy);
    CString text;
    copy->GetPlainText(0, &text, pDoc);
    WriteElemClipboard(this, list, CERTIF, pDoc->szTempDir, pDoc->szCourseDir, text);
    // CObList does not delete its elements, so the copy is freed here, once the clipboard call has
    // used it.
    delete copy;
}

void CertifDlg::OnSize(UINT type, int cx, int cy)
{
    BDlg::OnSize(type, cx, cy);
    CRect window;
    GetWindowRect(&window);
    SetScrollRange(SB_VERT, 0, window.Height() + 40);
    // Moves the contents back down by the current offset before that is cleared: with m_scroll at
    // 60 the controls shift 60 pixels and stand at their original places. Clearing it first would
    // leave them displaced.
    ScrollWindow(0, m_scroll);
    m_scroll = 0;
    SetScrollPos(SB_VERT, 0);
}

void CertifDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // A message with a bar comes from a scroll bar control and not from the window's own bar, so
    // the base class handles it.
    if (bar) {
        BDlg::OnVScroll(code, pos, bar);
        return;
    }
    int low = 0, high = 0;
    GetScrollRange(SB_VERT, &low, &high);
    int target = m_scroll;
    switch (code) {
    case SB_LINEUP: target -= kLineStep; break;
    case SB_LINEDOWN: target += kLineStep; break;
    case SB_PAGEUP: target -= kPageStep; break;
    case SB_PAGEDOWN: target += kPageStep; break;
    case SB_TOP: target = low; break;
    case SB_BOTTOM: target = high; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = static_cast<int>(pos); break;
    // Other codes, such as the end of a scroll, move nothing.
    default: return;
    }
    // std::clamp needs its bounds in order, which std::max ensures even for an inverted range.
    target = std::clamp(target, low, std::max(low, high));
    // The shift is old minus new, so it must be worked out before m_scroll changes: a page down
    // from 0 gives -60 and moves the contents up. At either end of the range the shift is 0.
    ScrollWindow(0, m_scroll - target);
    m_scroll = target;
    SetScrollPos(SB_VERT, target);
}
