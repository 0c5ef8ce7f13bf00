/*
 * Shows the course layout settings and keeps the captions, pictures and enabled controls in step
 * with the choices. OnInitDialog fills the controls through ShowForm; each click on a layout
 * choice goes to OnLayoutPictures, which reads the whole form again and redraws from it.
 * OnFrameless enables or disables the choices first and then takes the same path. ReadForm serves
 * both the redraw and OnOK, so the pictures and the stored values come from the same controls.
 */
#include "settings/ClassOptDlg.h"

#include "document/CTovrin1Doc.h"
#include "model/elements/cClassHead.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/classopts.h"
#include "ui/ControlCaption.h"

namespace {

// The pictures in the order of their bitmaps.
constexpr UINT kPictureIds[ClassOptDlg::kPictures] = {16029, 16030, 16031, 16032, 16033, 16034,
                                                      16035, 16036, 16037, IDC_LAYOUT_PICT_PLUS, IDC_LAYOUT_PICT_MINUS};
// The radios and labels that OnFrameless enables or disables together.
constexpr UINT kChoiceIds[] = {IDC_LAYOUT_A0, IDC_LAYOUT_A1, IDC_LAYOUT_B0, IDC_LAYOUT_B1,
                               IDC_LAYOUT_A0_LABEL, IDC_LAYOUT_A1_LABEL, IDC_LAYOUT_B0_LABEL, IDC_LAYOUT_B1_LABEL};
constexpr UINT kOptionIds[] = {IDC_LAYOUT_OPTION1, IDC_LAYOUT_OPTION2, IDC_LAYOUT_OPTION3};

struct Tip {
    UINT control;
    UINT text;
};
// Pairs a control with the string of its tip. The four choice radios use their label's id, so the
// tip repeats the label's string.
constexpr Tip kLayoutTips[] = {
    {IDC_LAYOUT_A0, IDC_LAYOUT_A0_LABEL}, {IDC_LAYOUT_A1, IDC_LAYOUT_A1_LABEL},
    {IDC_LAYOUT_B0, IDC_LAYOUT_B0_LABEL}, {IDC_LAYOUT_B1, IDC_LAYOUT_B1_LABEL}, {IDC_LAYOUT_SIGN_PLUS, 25792},
    {IDC_LAYOUT_SIGN_MINUS, 25791},
};

// A caption whose "height" and "width" words change places when the bar it
// names is turned: the side bar is measured across, the service bar down,
// so each word can stand in a plain caption.
CString LayoutCaption(UINT id, bool turned)
{
    CString text = ControlCaption(id);
    if (!turned)
        return text;
    const CString height = LoadResString(IDS_LAYOUT_HEIGHT);
    const CString width = LoadResString(IDS_LAYOUT_WIDTH);
    CString turnedText;
    // A single pass that steps over each word once it is replaced. Two replacements over the whole
    // text would turn the first word's result back again. If the words are "height" and "width",
    // "bar width" becomes "bar height".
    for (int at = 0; at < text.GetLength();) {
        // An empty word would match at every place and advance by nothing, so the loop would not
        // end; hence the test before each comparison.
        if (!height.IsEmpty() && text.Mid(at, height.GetLength()) == height) {
            turnedText += width;
            at += height.GetLength();
        } else if (!width.IsEmpty() && text.Mid(at, width.GetLength()) == width) {
            turnedText += height;
            at += width.GetLength();
        } else {
            turnedText += text.Mid(at, 1);
            ++at;
        }
    }
    return turnedText;
}

} // namespace

// The four choice radios share one handler because it reads all the controls afresh and need not
// know which was clicked.
BEGIN_MESSAGE_MAP(ClassOptDlg, BDlg)
    ON_BN_CLICKED(IDC_LAYOUT_SIGN_PLUS, OnSignPlus)
    ON_BN_CLICKED(IDC_LAYOUT_SIGN_MINUS, OnSignMinus)
    ON_BN_CLICKED(IDC_LAYOUT_FRAMELESS, OnFrameless)
    ON_BN_CLICKED(IDC_LAYOUT_A0, OnLayoutPictures)
    ON_BN_CLICKED(IDC_LAYOUT_A1, OnLayoutPictures)
    ON_BN_CLICKED(IDC_LAYOUT_B0, OnLayoutPictures)
    ON_BN_CLICKED(IDC_LAYOUT_B1, OnLayoutPictures)
END_MESSAGE_MAP()

ClassOptDlg::ClassOptDlg(CWnd* parent) : BDlg(IDD_CLASS_OPTIONS, parent) {}

BOOL ClassOptDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    for (const UINT id : {IDC_LAYOUT_SIDE_LABEL, IDC_LAYOUT_SERV_LABEL, IDC_LAYOUT_FRAME_GROUP, IDC_LAYOUT_OPTIONS_LABEL,
                          IDC_LAYOUT_GLOSS_LABEL, IDC_LAYOUT_NO_LOWER_NAV, IDC_LAYOUT_A0_LABEL,
                          IDC_LAYOUT_A1_LABEL, IDC_LAYOUT_B0_LABEL, IDC_LAYOUT_B1_LABEL})
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    // The strings of the frameless box's id and of the one after it belong
    // to other messages: the box keeps its template caption and has no tip.
    m_group.SubclassDlgItem(IDC_LAYOUT_FRAME_GROUP, this);
    SetDlgItemText(IDOK, ControlCaption(IDS_CLASS_OPTIONS_OK));
    SetDlgItemText(IDCANCEL, LoadResString(2));
    m_ok.Bind(IDOK, this);
    m_cancel.Bind(IDCANCEL, this);
    CString title = LoadResString(IDS_CLASS_OPTIONS_TITLE);
    // A title bar shows an ampersand as it is, not as a keyboard mark, so it is taken out.
    title.Remove(u'&');
    SetWindowText(title);
    // The array order must match kPictureIds, since OnLayoutPictures derives each bitmap from the
    // index.
    for (int i = 0; i < kPictures; ++i)
        m_pictures[i].SubclassDlgItem(kPictureIds[i], this);
    if (m_tips.Create(this)) {
        for (const Tip& t : kLayoutTips)
            m_tips.Add(this, t.control, t.text);
        m_tips.Activate();
    }
    // Without a document or a course head the controls keep their template state, and OnOK then
    // stores nothing.
    const cClassHead* head = pDoc ? pDoc->CourseHead() : nullptr;
    if (head)
        ShowForm(ClassLayoutForm::Read(*head));
    // Must follow ShowForm, as it reads the frameless box. It also sets the captions and pictures
    // for the first time.
    OnFrameless();
    // FALSE keeps Windows from giving the focus to the default control.
    return FALSE;
}

void ClassOptDlg::ShowForm(const ClassLayoutForm& f)
{
    auto check = [this](UINT id, int on) { CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); };
    SetDlgItemText(IDC_LAYOUT_SIDE_WIDTH, f.width);
    check(IDC_LAYOUT_SIGN_PLUS, !f.negative);
    check(IDC_LAYOUT_SIGN_MINUS, f.negative);
    SetDlgItemText(IDC_LAYOUT_SERV_HEIGHT, f.servHeight);
    // The nine frame radios need consecutive ids. Read limits the frame to 0 to 8, so exactly one
    // of them is ticked.
    for (int i = 0; i < 9; ++i)
        check(IDC_LAYOUT_FRAME_FIRST + static_cast<UINT>(i), i == f.frame);
    SetDlgItemText(IDC_LAYOUT_GLOSS_WIDTH, f.glossWidth);
    check(IDC_LAYOUT_NO_LOWER_NAV, f.noLowerNav);
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(static_cast<int>(kOptionIds[i]), f.options[i]);
    check(IDC_LAYOUT_FRAMELESS, f.frameless);
    // CheckDlgButton does not clear the other radio of a pair, so both are set each time.
    check(IDC_LAYOUT_A0, !f.choiceA);
    check(IDC_LAYOUT_A1, f.choiceA);
    check(IDC_LAYOUT_B0, !f.choiceB);
    check(IDC_LAYOUT_B1, f.choiceB);
}

// Takes the controls as they stand. The box texts are not checked here; ClassLayoutForm::Store
// decides whether they hold a number.
ClassLayoutForm ClassOptDlg::ReadForm() const
{
    auto checked = [this](UINT id) { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED ? 1 : 0; };
    ClassLayoutForm f;
    GetDlgItemText(IDC_LAYOUT_SIDE_WIDTH, f.width);
    f.negative = checked(IDC_LAYOUT_SIGN_MINUS);
    GetDlgItemText(IDC_LAYOUT_SERV_HEIGHT, f.servHeight);
    // With no frame radio ticked, the frame stays 0.
    for (int i = 0; i < 9; ++i)
        if (checked(IDC_LAYOUT_FRAME_FIRST + static_cast<UINT>(i)))
            f.frame = i;
    GetDlgItemText(IDC_LAYOUT_GLOSS_WIDTH, f.glossWidth);
    f.noLowerNav = checked(IDC_LAYOUT_NO_LOWER_NAV);
    for (int i = 0; i < 3; ++i)
        GetDlgItemText(static_cast<int>(kOptionIds[i]), f.options[i]);
    f.frameless = checked(IDC_LAYOUT_FRAMELESS);
    // Disabled radios still report their ticks, so a choice can be 1 while frameless is 0.
    // LayoutPictureOffset tests frameless first for that reason.
    f.choiceA = checked(IDC_LAYOUT_A1);
    f.choiceB = checked(IDC_LAYOUT_B1);
    return f;
}

void ClassOptDlg::OnSignPlus() { SetSign(false); }

void ClassOptDlg::OnSignMinus() { SetSign(true); }

void ClassOptDlg::SetSign(bool minus)
{
    CheckDlgButton(IDC_LAYOUT_SIGN_PLUS, minus ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(IDC_LAYOUT_SIGN_MINUS, minus ? BST_CHECKED : BST_UNCHECKED);
}

void ClassOptDlg::OnFrameless()
{
    const bool on = IsDlgButtonChecked(IDC_LAYOUT_FRAMELESS) == BST_CHECKED;
    for (const UINT id : kChoiceIds) {
        CWnd* w = GetDlgItem(static_cast<int>(id));
        // Each id in kChoiceIds must exist in the dialog template, because the pointer is used
        // directly.
        w->EnableWindow(on ? TRUE : FALSE);
        w->Invalidate();
    }
    OnLayoutPictures();
}

void ClassOptDlg::OnLayoutPictures()
{
    const ClassLayoutForm f = ReadForm();
    // Each caption is built from its resource string again, so a swap is not applied on top of an
    // earlier one.
    SetDlgItemText(IDC_LAYOUT_SIDE_LABEL, LayoutCaption(IDC_LAYOUT_SIDE_LABEL, f.choiceA != 0));
    SetDlgItemText(IDC_LAYOUT_GLOSS_LABEL, LayoutCaption(IDC_LAYOUT_GLOSS_LABEL, f.choiceA != 0));
    SetDlgItemText(IDC_LAYOUT_SERV_LABEL, LayoutCaption(IDC_LAYOUT_SERV_LABEL, f.choiceB != 0));
    const int offset = LayoutPictureOffset(f.frameless, f.choiceA, f.choiceB);
    // The frame borders have meaning only in a layout with frames, so their boxes are hidden
    // otherwise. Their texts remain and are still stored by OK.
    for (const UINT id : {IDC_LAYOUT_OPTIONS_LABEL, IDC_LAYOUT_OPTION1, IDC_LAYOUT_OPTION2, IDC_LAYOUT_OPTION3})
        GetDlgItem(static_cast<int>(id))->ShowWindow(f.frameless ? SW_HIDE : SW_SHOW);
    for (int i = 0; i < kPictures; ++i) {
        // With only choice A on, the offset is 11 and picture 0 shows IDB_LAYOUT_FIRST + 11.
        m_pictures[i].iBitmapId = IDB_LAYOUT_FIRST + i + offset;
        m_pictures[i].Invalidate();
    }
    Invalidate();
}

void ClassOptDlg::OnOK()
{
    // The modified mark is set only when there was a head to store into.
    if (cClassHead* head = pDoc ? pDoc->CourseHead() : nullptr) {
        ReadForm().Store(*head);
        pDoc->SetModifiedFlag();
    }
    EndDialog(IDOK);
}
