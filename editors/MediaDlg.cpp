/*
 * Runs the modal dialog that edits a figure and the sound that goes with it. The dialog owns the
 * controls and their layout, while ctl holds the values and decides which options are allowed.
 * OnInitDialog opens ctl, fills the resource controls, creates the remaining ones and lays them
 * out for the current kind. The check box and kind handlers first call Collect to bring the
 * controls' contents into ctl, let ctl decide, and then write the outcome back. OnDone collects
 * once more and finishes only if ctl accepts the typed files. Callers reach the dialog through a
 * registered callback.
 */
#include "editors/MediaDlg.h"

#include "document/BrowserLaunch.h"
#include "document/CourseFileUse.h"
#include "document/MediaRun.h"
#include "editors/AudioListDlg.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigBull.h"
#include "model/elements/cVersion.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/mediadialog.h"
#include "ui/ControlCaption.h"
#include "ui/TextLimits.h"
#include "ui/WebPictureLaunch.h"
#include "ui/grphvw.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// Vertical distance between two parameter rows. The same step moves the sound section down, so
// rows and section stay in line.
constexpr int kRowStep = 25;
// The multi-line box that takes the file box's place for HTML code.
constexpr UINT kHtmlBox = 1040;

// Kinds whose parameter rows show.
bool KindHasRows(int kind)
{
    // SoundOffset, ShowRows and LayOutKind share this test, so a kind added here gets its rows,
    // its row counter and the room for them together.
    return kind == FIG_APPLET || kind == FIG_OBJECT || kind == FIG_VIDEO;
}

CString Text(const CWnd& wnd, UINT id)
{
    CString text;
    wnd.GetDlgItemText(static_cast<int>(id), text);
    return text;
}

bool Checked(const CWnd& wnd, UINT id)
{
    return wnd.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
}

void Check(CWnd& wnd, UINT id, int on)
{
    wnd.CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED);
}

void Enable(CWnd& wnd, UINT id, bool on)
{
    // A missing control is skipped, so an id may be passed before its control has been created.
    if (CWnd* control = wnd.GetDlgItem(static_cast<int>(id)))
        control->EnableWindow(on ? TRUE : FALSE);
}

void Show(CWnd& wnd, UINT id, bool on)
{
    if (CWnd* control = wnd.GetDlgItem(static_cast<int>(id)))
        control->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// The accompanying files are offered from program version 7.1.2 on.
bool OffersOtherFiles()
{
    // The version comes from string resource 127, so the answer follows the loaded resources and
    // not a constant in the code.
    const VersionNumber version = VersionNumber::Parse(LoadResString(127));
    return version >= VersionNumber{7, 1, 2};
}

// A file dialog filter of (text, pattern) pairs in the form "a|b|c|d||".
CString Filter(std::initializer_list<std::pair<CString, const char16_t*>> entries)
{
    // One pair ("Images", "*.png") gives "Images|*.png||". MFC turns each bar into a null
    // character, and the extra bar at the end supplies the double null that closes the list for
    // Windows.
    CString filter;
    for (const auto& [text, pattern] : entries)
        filter += text + u"|" + pattern + u"|";
    return filter + u"|";
}

// The controls that PlaceSoundSection moves as one block. A control added to the sound section
// must be listed here too, or it stays behind when the rows push the section down.
constexpr UINT kSoundSection[] = {IDC_MEDIA_SOUND_CHECK,     IDC_MEDIA_SOUND_GROUP,      IDC_MEDIA_AUTO_START,
                                  IDC_MEDIA_SOUND_LINK,      IDC_MEDIA_PLAY_PICTURE,     IDC_MEDIA_SOUND_IS_FILE,
                                  IDC_MEDIA_SOUND_IS_ADDRESS, IDC_MEDIA_SOUND_HINT,      IDC_MEDIA_SOUND_FILE,
                                  IDC_MEDIA_SOUND_BUTTON,    IDC_MEDIA_SOUND_DESC_LABEL, IDC_MEDIA_SOUND_DESC,
                                  IDC_MEDIA_SOUND_ATTR_LABEL, IDC_MEDIA_SOUND_ATTR,      IDC_MEDIA_HTML5};

// The controls that EnableFigure switches together. The HTML box is listed beside the file box
// because either of them can be the one on show.
constexpr UINT kFigureControls[] = {IDC_MEDIA_KIND,         IDC_MEDIA_TEXT,         IDC_MEDIA_WIDTH,
                                    IDC_MEDIA_HEIGHT,       IDC_MEDIA_FILE,         IDC_MEDIA_ALIGN_LEFT,
                                    IDC_MEDIA_ALIGN_CENTRE, IDC_MEDIA_ALIGN_RIGHT,  IDC_MEDIA_FIGURE_GROUP,
                                    IDC_MEDIA_FILE_BUTTON,  IDC_MEDIA_WIDTH_LABEL,  IDC_MEDIA_HEIGHT_LABEL,
                                    IDC_MEDIA_TEXT_LABEL,   IDC_MEDIA_KIND_LABEL,   IDC_MEDIA_SPAN_LABEL,
                                    IDC_MEDIA_SPAN,         IDC_MEDIA_SPAN_SPIN,    IDC_MEDIA_REMOVE_FIGURE,
                                    IDC_MEDIA_PICTURE,      IDC_MEDIA_PICTURE_HINT, kHtmlBox};

} // namespace

void MediaRowSpin::OnStepped()
{
    // p_dialog is set in the MediaDlg constructor, and without it a step has no effect. The
    // position goes through ShowRows, which limits it and updates ctl.iRows.
    if (p_dialog)
        p_dialog->ShowRows(GetPos());
}

// The two ranges need consecutive ids: left, centre and right for the alignment, file and address
// for the sound source. OnAlign also computes the alignment number from the distance to the first
// id.
BEGIN_MESSAGE_MAP(MediaDlg, BDlg)
    ON_BN_CLICKED(IDC_MEDIA_DONE, OnDone)
    ON_BN_CLICKED(IDC_MEDIA_FILE_BUTTON, OnChooseFile)
    ON_CBN_SELCHANGE(IDC_MEDIA_KIND, OnKindChange)
    ON_BN_CLICKED(IDC_MEDIA_HELP, OnShowHelpPage)
    ON_BN_CLICKED(IDC_MEDIA_FIGURE_CHECK, OnFigureCheck)
    ON_BN_CLICKED(IDC_MEDIA_REMOVE_FIGURE, OnRemoveFigure)
    ON_COMMAND_RANGE(IDC_MEDIA_ALIGN_LEFT, IDC_MEDIA_ALIGN_RIGHT, OnAlign)
    ON_BN_CLICKED(IDC_MEDIA_OTHER_FILES, OnOtherFiles)
    ON_BN_CLICKED(IDC_MEDIA_SOUND_CHECK, OnSoundCheck)
    ON_BN_CLICKED(IDC_MEDIA_SOUND_LINK, OnSoundLinkCheck)
    ON_BN_CLICKED(IDC_MEDIA_PLAY_PICTURE, OnSoundOnPictureCheck)
    ON_COMMAND_RANGE(IDC_MEDIA_SOUND_IS_FILE, IDC_MEDIA_SOUND_IS_ADDRESS, OnSoundSource)
    ON_BN_CLICKED(IDC_MEDIA_SOUND_BUTTON, OnChooseSound)
    ON_WM_VSCROLL()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

MediaDlg::MediaDlg(MediaRun& run, CWnd* parent) : BDlg(IDD_MEDIA, parent), ctl(run)
{
    // The spin is a member of this dialog, so the back pointer cannot outlive the object it points
    // to.
    m_rowSpin.p_dialog = this;
}

MediaDlg::~MediaDlg() = default;

// Gives the file button's place in client coordinates, which the run-time controls use as their
// anchor. It is read afresh on each call because ScrollWindow shifts the child windows. Without a
// button the rectangle stays empty.
CRect MediaDlg::FileButtonRect() const
{
    CRect rect;
    if (CWnd* button = GetDlgItem(IDC_MEDIA_FILE_BUTTON)) {
        button->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    return rect;
}

// The order matters: ctl.Open comes before any value is read from ctl, and the run-time controls
// and the picture window must exist before LayOutKind shows, hides and moves them.
BOOL MediaDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    MediaRun& run = ctl.run;
    ctl.Open();

    m_tips = std::make_unique<CToolTipCtrl>();
    if (m_tips->Create(this)) {
        m_tips->SetMaxTipWidth(250);
        EnableToolTips(TRUE);
    }
    auto* kind = static_cast<CComboBox*>(GetDlgItem(IDC_MEDIA_KIND));
    // The strings are added in the order of the kind numbers, because the selected index is used
    // directly as ctl.iKind, here and in Collect.
    for (UINT id = IDS_MEDIA_KIND_FIRST; id < IDS_MEDIA_KIND_FIRST + 7; ++id)
        kind->AddString(ControlCaption(id));
    kind->SetCurSel(ctl.iKind);

    SetWindowText(LoadResString(IDS_MEDIA_CAPTION));
    for (UINT id : {IDC_MEDIA_KIND_LABEL, IDC_MEDIA_FIGURE_CHECK, IDC_MEDIA_DONE, IDC_MEDIA_SPAN_LABEL,
                    IDC_MEDIA_TEXT_LABEL, IDC_MEDIA_WIDTH_LABEL, IDC_MEDIA_HEIGHT_LABEL, IDC_MEDIA_ALIGN_LEFT,
                    IDC_MEDIA_ALIGN_CENTRE, IDC_MEDIA_ALIGN_RIGHT, IDC_MEDIA_FIGURE_GROUP, IDC_MEDIA_AUTO_START,
                    IDC_MEDIA_SOUND_LINK, IDC_MEDIA_PLAY_PICTURE, IDC_MEDIA_SOUND_IS_FILE,
                    IDC_MEDIA_SOUND_IS_ADDRESS, IDC_MEDIA_SOUND_BUTTON, IDC_MEDIA_SOUND_DESC_LABEL,
                    IDC_MEDIA_SOUND_ATTR_LABEL, IDC_MEDIA_SOUND_HINT, IDC_MEDIA_PICTURE_HINT, IDC_MEDIA_HTML5,
                    IDC_MEDIA_FILE_BUTTON, IDC_MEDIA_HELP})
        SetDlgItemText(static_cast<int>(id), ControlCaption(id));
    SetDlgItemText(IDCANCEL, ControlCaption(2));
    SetDlgItemText(IDC_MEDIA_REMOVE_FIGURE, LoadResString(IDS_MEDIA_REMOVE_FIGURE));
    // The tool tip window may have failed to create, so its handle is checked before each use. The
    // dialog then works without tips.
    if (m_tips->m_hWnd)
        m_tips->AddTool(GetDlgItem(IDC_MEDIA_HTML5), LoadResString(IDS_MEDIA_HTML5_TIP));
    const UINT buttons[] = {IDC_MEDIA_DONE, IDCANCEL, IDC_MEDIA_SOUND_BUTTON, IDC_MEDIA_REMOVE_FIGURE,
                            IDC_MEDIA_FILE_BUTTON};
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].Bind(buttons[i], this);
    m_figureGroup.SubclassDlgItem(IDC_MEDIA_FIGURE_GROUP, this);
    m_soundGroup.SubclassDlgItem(IDC_MEDIA_SOUND_GROUP, this);

    // The answer is kept in a member because LayOutKind and OnPaint ask for it later. When it is
    // false the button is never subclassed, and LayOutKind never shows it.
    m_otherFilesOffered = OffersOtherFiles();
    if (m_otherFilesOffered) {
        m_otherFiles.SubclassDlgItem(IDC_MEDIA_OTHER_FILES, this);
        m_otherFiles.ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
        m_otherFiles.iMode = 3;
        m_otherFiles.szCaption = ControlCaption(IDC_MEDIA_OTHER_FILES);
        m_otherFiles.clrBack1 = RGB(255, 255, 0);
        m_otherFiles.clrBack2 = GetSysColor(COLOR_BTNFACE);
        m_otherFiles.brFill.CreateSolidBrush(RGB(255, 255, 0));
        // Trimmed first, so a list of blanks counts as empty and the button keeps colour set 0.
        CString list = run.p_figure->szOtherFiles;
        list.Trim();
        m_otherFiles.iColorSet = list.IsEmpty() ? 0 : 1;
    }

    // In mode 0 the sound box cannot be ticked by the user, although its state is still shown
    // below.
    if (run.iMode == 0)
        Enable(*this, IDC_MEDIA_SOUND_CHECK, false);
    Check(*this, IDC_MEDIA_FIGURE_CHECK, run.iHasFigure);
    Check(*this, IDC_MEDIA_SOUND_CHECK, run.iHasAudio);
    Check(*this, ctl.iSoundSource == 1 ? IDC_MEDIA_SOUND_IS_ADDRESS : IDC_MEDIA_SOUND_IS_FILE, 1);
    Check(*this, IDC_MEDIA_HTML5, ctl.iHtml5);
    SetDlgItemText(IDC_MEDIA_SOUND_FILE, ctl.szSoundFile);
    SetDlgItemText(IDC_MEDIA_SOUND_DESC, ctl.szSoundText);
    SetDlgItemText(IDC_MEDIA_SOUND_ATTR, ctl.szSoundAttr);

    for (UINT id : {IDC_MEDIA_FILE, IDC_MEDIA_TEXT})
        static_cast<CEdit*>(GetDlgItem(static_cast<int>(id)))->SetLimitText(kTextLimit);
    SetDlgItemText(IDC_MEDIA_FILE, ctl.szFile);
    SetDlgItemText(IDC_MEDIA_TEXT, ctl.szText);
    SetDlgItemText(IDC_MEDIA_WIDTH, ctl.szWidth);
    SetDlgItemText(IDC_MEDIA_HEIGHT, ctl.szHeight);
    // Remembers what the file box shows, so that OnPaint can tell when ctl.szFile has been changed
    // from elsewhere.
    m_shownFile = ctl.szFile;
    CreateRunTimeControls();

    auto* span = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_MEDIA_SPAN_SPIN));
    span->SetBuddy(GetDlgItem(IDC_MEDIA_SPAN));
    span->SetBase(10);
    // A maximum of -1 means that no span is offered, and its three controls are hidden. Otherwise
    // the range starts at 1, and a smaller maximum or stored span is raised to 1.
    if (run.iMaxSpan == -1) {
        for (UINT id : {IDC_MEDIA_SPAN_LABEL, IDC_MEDIA_SPAN, IDC_MEDIA_SPAN_SPIN})
            Show(*this, id, false);
    } else {
        span->SetRange(1, std::max(run.iMaxSpan, 1));
        span->SetPos(std::max(ctl.iSpan, 1));
    }

    m_picture.Create(CRect(550, 355, 660, 440), this, IDC_MEDIA_PICTURE);
    m_picture.ModifyStyle(0, WS_BORDER);
    m_picture.szFolder = run.szWorkDir;
    m_picture.szWorkFolder = run.szWorkDir;
    // Lets the picture window ask whether a file name is in use elsewhere in the course; without a
    // document the answer is no. The capture refers to the object behind ctl.run and not to the
    // local name, so it stays valid after this method returns.
    m_picture.namedElsewhere = [&run](const CString& name) {
        return run.p_doc && CourseNamesFile(*run.p_doc, name, run.p_figure, run.p_audio);
    };
    if (!ctl.szFile.IsEmpty()) {
        // The folder and the name are joined without a separator, so szWorkDir has to end with
        // one.
        m_picture.szPath = run.szWorkDir + ctl.szFile;
        m_picture.szName = ctl.szFile;
    }

    Show(*this, IDC_MEDIA_OTHER_FILES, false);
    LayOutKind();
    // iAlign runs from 0 for left to 2 for right and is added to the first radio id. The cast
    // keeps the sum unsigned.
    Check(*this, IDC_MEDIA_ALIGN_LEFT + static_cast<UINT>(ctl.iAlign), 1);
    Enable(*this, IDC_MEDIA_SPAN_LABEL, ctl.iAlign != 1);
    Enable(*this, IDC_MEDIA_SPAN, ctl.iAlign != 1);
    Enable(*this, IDC_MEDIA_SPAN_SPIN, ctl.iAlign != 1);
    EnableFigure(run.iHasFigure == 1);
    EnableSound(run.iHasAudio == 1);

    CRect client;
    GetClientRect(&client);
    // The scroll range is the client height less 300, and never negative: a height of 440 gives 0
    // to 140, while 300 or less leaves nothing to scroll.
    SetScrollRange(SB_VERT, 0, std::max(static_cast<int>(client.Height()) - 300, 0), FALSE);
    SetScrollPos(SB_VERT, 0);
    if (m_tips->m_hWnd)
        m_tips->Activate(TRUE);
    return TRUE;
}

// Creates the controls that depend on the kind, placed relative to the file button. None of them
// has WS_VISIBLE, so they stay hidden until LayOutKind or ShowRows shows them. This must run
// before LayOutKind, which uses m_html and the rows without checking them.
void MediaDlg::CreateRunTimeControls()
{
    CFont* font = GetFont();
    const CRect button = FileButtonRect();
    m_prompt.Create(u"", WS_CHILD, CRect(button.left, button.top - 24, button.left + 510, button.top - 4), this,
                    IDC_MEDIA_PROMPT);
    m_prompt.SetFont(font);
    m_newWindow.Create(ControlCaption(IDC_MEDIA_NEW_WINDOW), WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX,
                       CRect(button.left, button.bottom + 25, button.left + 300, button.bottom + 47), this,
                       IDC_MEDIA_NEW_WINDOW);
    m_newWindow.SetFont(font);
    Check(*this, IDC_MEDIA_NEW_WINDOW, ctl.iNewWindow);
    m_rowsLabel.Create(ControlCaption(IDS_MEDIA_ROWS), WS_CHILD,
                       CRect(button.left, button.bottom + 14, button.left + 150, button.bottom + 32), this,
                       IDC_MEDIA_ROWS_LABEL);
    m_rowsLabel.SetFont(font);
    if (m_tips->m_hWnd)
        m_tips->AddTool(&m_rowsLabel, LoadResString(IDS_MEDIA_VIDEO_HINT));
    m_rowsCount.Create(WS_CHILD | ES_RIGHT | ES_READONLY,
                       CRect(button.left + 155, button.bottom + 10, button.left + 235, button.bottom + 32), this,
                       IDC_MEDIA_ROWS_COUNT);
    m_rowsCount.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    m_rowsCount.SetFont(font);
    CString count;
    count.Format(u"%d", ctl.iRows);
    m_rowsCount.SetWindowText(count);
    m_rowSpin.Create(WS_CHILD | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT,
                     CRect(button.left + 215, button.bottom + 10, button.left + 235, button.bottom + 32), this,
                     IDC_MEDIA_ROWS_SPIN);
    // The range and the buddy are set before the position, so that the position is accepted and
    // its number appears in the count box.
    m_rowSpin.SetRange(0, MediaCtl::kRows);
    m_rowSpin.SetBase(10);
    m_rowSpin.SetBuddy(&m_rowsCount);
    m_rowSpin.SetPos(ctl.iRows);
    for (int i = 0; i < MediaCtl::kRows; ++i) {
        Row& r = m_rows[static_cast<std::size_t>(i)];
        const UINT n = static_cast<UINT>(i);
        // The first row starts 35 below the file button and the others follow at 25 each, so row 2
        // starts at 85. LayOutKind uses the same 35 when it puts the first row back.
        const int y = button.bottom + 35 + kRowStep * i;
        // Each row adds its index to four base ids, so every base needs MediaCtl::kRows
        // consecutive ids that nothing else uses.
        r.nameLabel.Create(ControlCaption(IDS_MEDIA_ROW_NAME), WS_CHILD, CRect(button.left, y, 75, y + 20), this,
                           IDC_MEDIA_ROW_NAME_LABEL + n);
        r.name.Create(WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, CRect(80, y, 160, y + 20), this, IDC_MEDIA_ROW_NAME + n);
        r.valueLabel.Create(ControlCaption(IDS_MEDIA_ROW_VALUE), WS_CHILD | SS_RIGHT, CRect(165, y, 230, y + 20), this,
                            IDC_MEDIA_ROW_VALUE_LABEL + n);
        r.value.Create(WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, CRect(235, y, 330, y + 20), this,
                       IDC_MEDIA_ROW_VALUE + n);
        for (CWnd* control : {static_cast<CWnd*>(&r.nameLabel), static_cast<CWnd*>(&r.name),
                              static_cast<CWnd*>(&r.valueLabel), static_cast<CWnd*>(&r.value)})
            control->SetFont(font);
        r.name.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        r.value.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        r.name.SetWindowText(ctl.szParName[static_cast<std::size_t>(i)]);
        r.value.SetWindowText(ctl.szParValue[static_cast<std::size_t>(i)]);
    }
    auto* html = new CEdit();
    html->Create(WS_CHILD | WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL,
                 CRect(130, 85, 525, 145), this, kHtmlBox);
    html->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    html->SetFont(font);
    html->SetLimitText(kTextLimit);
    // From here on m_html owns the control object; OnDestroy ends only its window.
    m_html.reset(html);
}

// Tells how far the sound section sits below its base position. The first two rows fit into the
// basic 20, and each further one adds a row step: 2 rows give 20 and 4 rows give 20 + 25 * 2 = 70.
// Kinds without rows get 20, whatever the count is.
int MediaDlg::SoundOffset() const
{
    return 20 + (KindHasRows(ctl.iKind) ? kRowStep * std::max(ctl.iRows - 2, 0) : 0);
}

// Shows the first rows and hides the others, then moves the sound section to match. The limited
// count goes into ctl.iRows before SoundOffset is called, because SoundOffset reads it from there.
// A kind without rows keeps the count but shows none.
void MediaDlg::ShowRows(int rows)
{
    const int shown = std::clamp(rows, 0, MediaCtl::kRows);
    const bool visible = KindHasRows(ctl.iKind);
    for (int i = 0; i < MediaCtl::kRows; ++i) {
        Row& r = m_rows[static_cast<std::size_t>(i)];
        const int show = visible && i < shown ? SW_SHOW : SW_HIDE;
        // For a linked picture the first row serves as the link address, which LayOutKind has just
        // shown. Hiding it here would take the address box away.
        if (ctl.iKind == FIG_LINKED && i == 0)
            continue;
        r.nameLabel.ShowWindow(show);
        r.name.ShowWindow(show);
        r.valueLabel.ShowWindow(show);
        r.value.ShowWindow(show);
    }
    ctl.iRows = shown;
    PlaceSoundSection(SoundOffset());
    Invalidate();
}

void MediaDlg::PlaceSoundSection(int offset)
{
    // Each control moves by the difference from the last offset, so going from 20 to 70 shifts all
    // of them down by 50. Moving relative to the present place keeps their spacing and also works
    // while the dialog is scrolled.
    const int move = offset - m_soundOffset;
    if (move == 0)
        return;
    for (UINT id : kSoundSection) {
        CWnd* control = GetDlgItem(static_cast<int>(id));
        if (!control)
            continue;
        CRect rect;
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
        rect.OffsetRect(0, move);
        control->MoveWindow(rect);
    }
    // Stored only after the move. The next call measures from this value, so it must match where
    // the controls really are.
    m_soundOffset = offset;
}

// Rebuilds the figure part for ctl.iKind in two passes: first everything tied to a kind is hidden
// or put back to its standard place and caption, then the parts of the new kind are shown. A
// control added for one kind must therefore also be reset in the first pass, or it stays visible
// after a change.
void MediaDlg::LayOutKind()
{
    const int kind = ctl.iKind;
    // A repeated call for the same kind ends here, so it refreshes neither the rows nor the sound
    // options.
    if (kind == m_laidOutKind)
        return;
    const CRect button = FileButtonRect();
    // What the previous kind showed goes; the file box returns beside the
    // file button on one line.
    m_prompt.ShowWindow(SW_HIDE);
    m_newWindow.ShowWindow(SW_HIDE);
    m_rowsLabel.ShowWindow(SW_HIDE);
    m_rowsCount.ShowWindow(SW_HIDE);
    m_rowSpin.ShowWindow(SW_HIDE);
    for (Row& r : m_rows) {
        r.nameLabel.ShowWindow(SW_HIDE);
        r.name.ShowWindow(SW_HIDE);
        r.valueLabel.ShowWindow(SW_HIDE);
        r.value.ShowWindow(SW_HIDE);
    }
    Row& first = m_rows[0];
    const int firstY = button.bottom + 35;
    // The linked kind borrows the first row with another caption and place, so both are restored
    // here for the kinds with parameters.
    first.nameLabel.SetWindowText(ControlCaption(IDS_MEDIA_ROW_NAME));
    first.nameLabel.MoveWindow(button.left, firstY, 75 - button.left, 20);
    first.name.MoveWindow(80, firstY, 80, 20);
    m_html->ShowWindow(SW_HIDE);
    Show(*this, IDC_MEDIA_FILE, true);
    CWnd* file = GetDlgItem(IDC_MEDIA_FILE);
    file->MoveWindow(130, button.top + 2, 395, 24);
    Show(*this, IDC_MEDIA_OTHER_FILES, false);
    Show(*this, IDC_MEDIA_PICTURE_HINT, false);
    m_picture.ShowWindow(SW_HIDE);
    for (UINT id : {IDC_MEDIA_TEXT, IDC_MEDIA_TEXT_LABEL, IDC_MEDIA_WIDTH_LABEL, IDC_MEDIA_HEIGHT_LABEL,
                    IDC_MEDIA_WIDTH, IDC_MEDIA_HEIGHT})
        Show(*this, id, true);
    SetDlgItemText(IDC_MEDIA_TEXT_LABEL, ControlCaption(IDC_MEDIA_TEXT_LABEL));
    SetDlgItemText(IDC_MEDIA_PICTURE_HINT, ControlCaption(IDC_MEDIA_PICTURE_HINT));

    // An address and HTML code are typed in, so these two kinds have no file button. It is only
    // hidden and still serves as the anchor for the layout.
    const bool fileButton = kind != FIG_ADDRESS && kind != FIG_HTML;
    Show(*this, IDC_MEDIA_FILE_BUTTON, fileButton);
    SetDlgItemText(IDC_MEDIA_FILE_BUTTON,
                   ControlCaption(kind == FIG_APPLET ? IDS_MEDIA_APPLET_BUTTON : IDS_MEDIA_FILE_BUTTON));
    if (kind == FIG_ADDRESS || kind == FIG_OBJECT || kind == FIG_VIDEO || kind == FIG_HTML) {
        const UINT prompt = kind == FIG_ADDRESS ? IDS_MEDIA_PROMPT_ADDRESS
                            : kind == FIG_HTML  ? IDS_MEDIA_PROMPT_HTML
                                                : IDS_MEDIA_PROMPT_OBJECT;
        m_prompt.SetWindowText(ControlCaption(prompt));
        if (kind == FIG_HTML)
            m_prompt.MoveWindow(button.left, 88, 110, 20);
        else
            m_prompt.MoveWindow(130, button.top - 22, 395, 20);
        m_prompt.ShowWindow(SW_SHOW);
    }
    if (kind == FIG_PICTURE || kind == FIG_LINKED || kind == FIG_VIDEO) {
        // A video uses the hint's place for its own text and shows no preview.
        m_picture.ShowWindow(kind == FIG_VIDEO ? SW_HIDE : SW_SHOW);
        Show(*this, IDC_MEDIA_PICTURE_HINT, true);
        if (kind == FIG_VIDEO)
            SetDlgItemText(IDC_MEDIA_PICTURE_HINT, ControlCaption(IDS_MEDIA_VIDEO_HINT));
    }
    if (KindHasRows(kind)) {
        m_rowsLabel.ShowWindow(SW_SHOW);
        m_rowsCount.ShowWindow(SW_SHOW);
        m_rowSpin.ShowWindow(SW_SHOW);
    }
    if (kind == FIG_APPLET)
        SetDlgItemText(IDC_MEDIA_TEXT_LABEL, u"CODE=");
    if (kind == FIG_LINKED) {
        first.nameLabel.SetWindowText(ControlCaption(IDS_MEDIA_LINK_ADDRESS));
        first.nameLabel.MoveWindow(button.left, button.bottom + 6, 150, 20);
        // The box begins 155 to the right of the button's left edge and is made just wide enough
        // to end at 525, in line with the file box, which spans 130 to 525.
        first.name.MoveWindow(button.left + 155, button.bottom + 4, 525 - button.left - 155, 22);
        first.nameLabel.ShowWindow(SW_SHOW);
        first.name.ShowWindow(SW_SHOW);
        m_newWindow.ShowWindow(SW_SHOW);
    }
    if (kind == FIG_HTML) {
        for (UINT id : {IDC_MEDIA_TEXT, IDC_MEDIA_TEXT_LABEL, IDC_MEDIA_WIDTH_LABEL, IDC_MEDIA_HEIGHT_LABEL,
                        IDC_MEDIA_WIDTH, IDC_MEDIA_HEIGHT, IDC_MEDIA_FILE})
            Show(*this, id, false);
        // The HTML box takes its text from the hidden file box, so the file box must hold the
        // current text before this runs.
        m_html->SetWindowText(Text(*this, IDC_MEDIA_FILE));
        m_html->ShowWindow(SW_SHOW);
    }
    // The comparison relies on the numeric order of the kinds: FIG_APPLET and all kinds with a
    // higher number offer the other files.
    if (m_otherFilesOffered && kind >= FIG_APPLET)
        Show(*this, IDC_MEDIA_OTHER_FILES, true);
    m_laidOutKind = kind;
    // The new kind must already be in ctl.iKind, since both calls read their state from ctl.
    // ShowRows takes the count from the spin, so the number of rows survives a change of kind.
    ShowRows(m_rowSpin.GetPos());
    ShowSoundOptions();
}

void MediaDlg::EnableFigure(bool on)
{
    for (UINT id : kFigureControls)
        Enable(*this, id, on);
    m_picture.Invalidate();
}

// Writes the sound options from ctl to the check boxes, since one choice in ctl may change
// another. A tick that has not been collected yet is overwritten. The file button and the address
// hint take turns according to the sound source.
void MediaDlg::ShowSoundOptions()
{
    Check(*this, IDC_MEDIA_AUTO_START, ctl.iAutoStart);
    Check(*this, IDC_MEDIA_SOUND_LINK, ctl.iSoundLink);
    Check(*this, IDC_MEDIA_PLAY_PICTURE, ctl.iPlayPicture);
    const bool file = ctl.iSoundSource == 0;
    Show(*this, IDC_MEDIA_SOUND_BUTTON, file);
    Show(*this, IDC_MEDIA_SOUND_HINT, !file);
    EnableSound(ctl.run.iHasAudio == 1);
}

void MediaDlg::EnableSound(bool on)
{
    for (UINT id : {IDC_MEDIA_SOUND_GROUP, IDC_MEDIA_SOUND_IS_FILE, IDC_MEDIA_SOUND_IS_ADDRESS, IDC_MEDIA_SOUND_HINT,
                    IDC_MEDIA_SOUND_FILE, IDC_MEDIA_SOUND_BUTTON, IDC_MEDIA_HTML5, IDC_MEDIA_SOUND_ATTR_LABEL,
                    IDC_MEDIA_SOUND_ATTR})
        Enable(*this, id, on);
    // These options depend on more than the sound being on, so ctl is asked for each of them and
    // the parameter is not used. ctl must be up to date before the call.
    Enable(*this, IDC_MEDIA_AUTO_START, ctl.AutoStartEnabled());
    Enable(*this, IDC_MEDIA_SOUND_LINK, ctl.SoundLinkEnabled());
    Enable(*this, IDC_MEDIA_PLAY_PICTURE, ctl.PlayFromPictureEnabled());
    Enable(*this, IDC_MEDIA_SOUND_DESC_LABEL, ctl.DescriptionEnabled());
    Enable(*this, IDC_MEDIA_SOUND_DESC, ctl.DescriptionEnabled());
}

// Copies the state of the controls into ctl, but neither checks it nor changes a control. The two
// main check boxes are left out, because ctl decides on them in OnFigureCheck and OnSoundCheck.
void MediaDlg::Collect()
{
    // The kind is read first because it decides which box supplies szFile. Without a selection
    // GetCurSel gives -1, which becomes kind 0.
    ctl.iKind = std::max(static_cast<CComboBox*>(GetDlgItem(IDC_MEDIA_KIND))->GetCurSel(), 0);
    ctl.szFile = ctl.iKind == FIG_HTML ? m_html->GetWindowText() : Text(*this, IDC_MEDIA_FILE);
    ctl.szText = Text(*this, IDC_MEDIA_TEXT);
    ctl.szWidth = Text(*this, IDC_MEDIA_WIDTH);
    ctl.szHeight = Text(*this, IDC_MEDIA_HEIGHT);
    // If no radio button is checked, iAlign keeps its former value.
    for (UINT i = 0; i < 3; ++i)
        if (Checked(*this, IDC_MEDIA_ALIGN_LEFT + i))
            ctl.iAlign = static_cast<int>(i);
    ctl.iRows = m_rowSpin.GetPos();
    for (int i = 0; i < MediaCtl::kRows; ++i) {
        const Row& r = m_rows[static_cast<std::size_t>(i)];
        ctl.szParName[static_cast<std::size_t>(i)] = r.name.GetWindowText();
        ctl.szParValue[static_cast<std::size_t>(i)] = r.value.GetWindowText();
    }
    ctl.iNewWindow = Checked(*this, IDC_MEDIA_NEW_WINDOW) ? 1 : 0;
    // With a span of -1 in the run, the spin is not read and ctl.iSpan stays as it is.
    if (ctl.run.iSpan != -1)
        ctl.iSpan = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_MEDIA_SPAN_SPIN))->GetPos();
    ctl.iSoundSource = Checked(*this, IDC_MEDIA_SOUND_IS_ADDRESS) ? 1 : 0;
    ctl.iAutoStart = Checked(*this, IDC_MEDIA_AUTO_START) ? 1 : 0;
    ctl.iSoundLink = Checked(*this, IDC_MEDIA_SOUND_LINK) ? 1 : 0;
    ctl.iPlayPicture = Checked(*this, IDC_MEDIA_PLAY_PICTURE) ? 1 : 0;
    ctl.iHtml5 = Checked(*this, IDC_MEDIA_HTML5) ? 1 : 0;
    ctl.szSoundFile = Text(*this, IDC_MEDIA_SOUND_FILE);
    ctl.szSoundText = Text(*this, IDC_MEDIA_SOUND_DESC);
    ctl.szSoundAttr = Text(*this, IDC_MEDIA_SOUND_ATTR);
}

void MediaDlg::OnDone()
{
    Collect();
    // If the typed files are refused, the dialog stays open with its contents, and ctl.Done is not
    // reached.
    if (!ctl.TakeTypedFiles())
        return;
    ctl.Done();
    // The modal result is 0 here, while OnOK ends with IDOK and neither collects nor calls
    // ctl.Done.
    EndDialog(0);
}

void MediaDlg::OnOK()
{
    EndDialog(IDOK);
}

void MediaDlg::OnCancel()
{
    BDlg::OnCancel();
}

// Lets the user pick the figure's file, converts a Windows metafile to a web picture first, and
// hands the path to ctl. Collect runs at the start so that what was typed is in ctl, and the file
// named there can be restored if the conversion is cancelled.
void MediaDlg::OnChooseFile()
{
    Collect();
    const CString all = ControlCaption(IDS_MEDIA_ALL_FILES);
    // This list serves the kinds that have no branch of their own below, such as a linked picture
    // or an object.
    CString filter = u"All Files (*.*)|*.*|PNG (*.png)|*.png|BMP (*.dib, *.bmp)|*.dib;*.bmp|JPEG (*.jpg, *.jpeg)|"
                     u"*.jpg;*.jpeg|Windows Metafile (*.wmf, *.emf)|*.wmf;*.emf||";
    if (ctl.iKind == FIG_PICTURE || ctl.iKind == FIG_HTML)
        filter = Filter({{ControlCaption(IDS_MEDIA_IMAGES), u"*.png;*.jpg;*.jpeg;*.bmp;*.gif;*.wmf;*.emf"},
                         {all, u"*.*"}});
    else if (ctl.iKind == FIG_APPLET)
        filter = Filter({{ControlCaption(IDS_MEDIA_APPLETS), u"*.cls;*.class;*.jar;*.zip"}, {all, u"*.*"}});
    else if (ctl.iKind == FIG_VIDEO)
        filter = Filter({{CString(u"video"), u"*.ogv"}, {all, u"*.*"}});
    grphvw dialog(TRUE, nullptr, nullptr,
                  OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_HIDEREADONLY | OFN_NOVALIDATE, filter, this);
    const CString title = LoadResString(IDD_MEDIA);
    // The dialog structure only borrows these two character pointers, so both strings must live
    // unchanged until DoModal returns.
    dialog.m_ofn.lpstrInitialDir = ctl.run.szLastDir.GetString();
    dialog.m_ofn.lpstrTitle = title.GetString();
    if (dialog.DoModal() == IDOK) {
        CString path = dialog.GetPathName();
        const CString previous = ctl.szFile;
        CString extension = path.Mid(path.ReverseFind(u'.') + 1);
        extension.MakeLower();
        bool chosen = true;
        // The test for a dot is needed because ReverseFind gives -1 without one, and Mid(0) then
        // returns the whole path instead of an extension.
        if (path.ReverseFind(u'.') >= 0 && (extension == u"emf" || extension == u"wmf")) {
            WebPictureRequest request;
            request.input = path;
            request.fileMode = true;
            request.outFolder = ctl.run.szWorkDir;
            request.parent = this;
            const WebPictureAnswer answer = GetWebPictureLauncher().Run(request);
            // An empty result means that no picture was made. Otherwise path is switched to the
            // new file in the work folder, so everything below deals with the converted picture,
            // and its size replaces the typed one.
            if (answer.result.IsEmpty()) {
                chosen = false;
            } else {
                path = ctl.run.szWorkDir + answer.result;
                ctl.szHeight.Format(u"%ld", static_cast<long>(answer.height));
                ctl.szWidth.Format(u"%ld", static_cast<long>(answer.width));
                SetDlgItemText(IDC_MEDIA_WIDTH, ctl.szWidth);
                SetDlgItemText(IDC_MEDIA_HEIGHT, ctl.szHeight);
            }
        }
        // Saved before OnFileChosen, so the former folder can be put back if the call leaves
        // szLastDir empty.
        const CString folder = ctl.run.szLastDir;
        ctl.OnFileChosen(path);
        if (!chosen) {
            // The conversion was cancelled: the folder is remembered, the
            // file stays.
            const CString kept = ctl.run.szLastDir;
            ctl.szFile = previous;
            ctl.szFigSource.Empty();
            ctl.szRecordedName = previous;
            ctl.run.szLastDir = kept.IsEmpty() ? folder : kept;
        } else {
            m_picture.szPath = path;
            // If the figure already had a file, the picture window keeps that earlier name, and
            // otherwise it takes the new one.
            m_picture.szName = previous.IsEmpty() ? ctl.szFile : previous;
            m_picture.Invalidate();
        }
        SetDlgItemText(IDC_MEDIA_FILE, ctl.szFile);
        if (ctl.iKind == FIG_HTML)
            m_html->SetWindowText(ctl.szFile);
        // Brought into step with the box, so that the next OnPaint does not take this change for a
        // rename.
        m_shownFile = ctl.szFile;
    }
    EnableFigure(true);
}

// Collect has already put the new kind into ctl, while m_laidOutKind still holds the old one.
// Comparing the two shows when the HTML box is being left, and its text must be moved before
// LayOutKind hides that box.
void MediaDlg::OnKindChange()
{
    Collect();
    ctl.OnKindChange(ctl.iKind);
    if (ctl.iKind != m_laidOutKind) {
        // The file text travels between the one-line box and the HTML box.
        if (m_laidOutKind == FIG_HTML)
            SetDlgItemText(IDC_MEDIA_FILE, m_html->GetWindowText());
    }
    LayOutKind();
}

void MediaDlg::OnShowHelpPage()
{
    // The folder and the page name are joined directly, so szProgDir must end with a separator.
    OpenFileInBrowser(ctl.run.szProgDir + LoadResString(IDS_MEDIA_HELP_PAGE));
}

void MediaDlg::OnFigureCheck()
{
    Collect();
    // ctl may answer with a state other than the one clicked, so its answer is written back to the
    // box and also decides whether the figure controls are enabled.
    const bool on = ctl.OnFigureCheck(Checked(*this, IDC_MEDIA_FIGURE_CHECK));
    Check(*this, IDC_MEDIA_FIGURE_CHECK, on ? 1 : 0);
    EnableFigure(on);
    ShowSoundOptions();
}

void MediaDlg::OnRemoveFigure()
{
    // Setting the box from code sends no click message, so the handler is called directly. Removal
    // then takes the same path as unticking the box by hand.
    Check(*this, IDC_MEDIA_FIGURE_CHECK, 0);
    OnFigureCheck();
}

void MediaDlg::OnAlign(UINT id)
{
    for (UINT radio = IDC_MEDIA_ALIGN_LEFT; radio <= IDC_MEDIA_ALIGN_RIGHT; ++radio)
        Check(*this, radio, radio == id ? 1 : 0);
    // A centred figure has no span to set, so the span controls are enabled only for left or
    // right, and only while there is a figure.
    const bool span = id != IDC_MEDIA_ALIGN_CENTRE;
    for (UINT control : {IDC_MEDIA_SPAN_LABEL, IDC_MEDIA_SPAN, IDC_MEDIA_SPAN_SPIN})
        Enable(*this, control, span && ctl.run.iHasFigure == 1);
    // The distance from the first id gives the number: 0 for left, 1 for centre and 2 for right.
    ctl.iAlign = static_cast<int>(id - IDC_MEDIA_ALIGN_LEFT);
}

// The button shows the file list itself as its caption and returns to the standard caption when
// the list is blank.
void MediaDlg::MarkOtherFiles(const CString& list)
{
    CString caption = list;
    caption.Trim();
    m_otherFiles.szCaption = caption.IsEmpty() ? ControlCaption(IDC_MEDIA_OTHER_FILES) : caption;
    m_otherFiles.iColorSet = caption.GetLength() > 1 ? 1 : 0;
    m_otherFiles.Invalidate();
}

void MediaDlg::OnOtherFiles()
{
    AudioListDlg list(nullptr);
    list.szList = ctl.run.p_figure->szOtherFiles;
    list.szFolder = ctl.run.szWorkDir;
    // An accepted list goes into the figure at once, without waiting for OnDone. After a cancel
    // the figure's list is unchanged, and the button is simply marked again from it.
    if (list.DoModal() == IDOK)
        ctl.run.p_figure->szOtherFiles = list.szList;
    MarkOtherFiles(ctl.run.p_figure->szOtherFiles);
}

void MediaDlg::OnSoundCheck()
{
    Collect();
    // As with the figure, ctl has the last word, and the box is set to the state it returns.
    const bool on = ctl.OnSoundCheck(Checked(*this, IDC_MEDIA_SOUND_CHECK));
    Check(*this, IDC_MEDIA_SOUND_CHECK, on ? 1 : 0);
    ShowSoundOptions();
}

void MediaDlg::OnSoundLinkCheck()
{
    Collect();
    // Linking can affect the other sound options, so ctl handles the click and ShowSoundOptions
    // then rewrites all of them.
    ctl.OnSoundLink(Checked(*this, IDC_MEDIA_SOUND_LINK));
    ShowSoundOptions();
}

void MediaDlg::OnSoundOnPictureCheck()
{
    Collect();
    ctl.OnPlayFromPicture(Checked(*this, IDC_MEDIA_PLAY_PICTURE));
    ShowSoundOptions();
}

// Sets both radio buttons itself, so exactly one is checked whichever id arrives. ShowSoundOptions
// then swaps the file button and the address hint.
void MediaDlg::OnSoundSource(UINT id)
{
    Check(*this, IDC_MEDIA_SOUND_IS_FILE, id == IDC_MEDIA_SOUND_IS_FILE ? 1 : 0);
    Check(*this, IDC_MEDIA_SOUND_IS_ADDRESS, id == IDC_MEDIA_SOUND_IS_ADDRESS ? 1 : 0);
    ctl.iSoundSource = id == IDC_MEDIA_SOUND_IS_ADDRESS ? 1 : 0;
    ShowSoundOptions();
}

void MediaDlg::OnChooseSound()
{
    // The pattern *.mp* covers mp3 as well as other endings that begin with mp, such as mp4 or
    // mpg.
    const CString filter = Filter({{ControlCaption(IDS_MEDIA_SOUNDS), u"*.wav;*.au;*.mp*;*.ogg"},
                                   {ControlCaption(IDS_MEDIA_ALL_FILES), u"*.*"}});
    BFDlg dialog(TRUE, nullptr, nullptr, OFN_CREATEPROMPT | OFN_HIDEREADONLY, filter, this);
    const CString title = LoadResString(IDS_MEDIA_SOUND_TITLE);
    dialog.m_ofn.lpstrInitialDir = ctl.run.szLastDir.GetString();
    dialog.m_ofn.lpstrTitle = title.GetString();
    // A cancelled choice leaves ctl and the sound box untouched.
    if (dialog.DoModal() != IDOK)
        return;
    ctl.OnSoundChosen(dialog.GetPathName());
    SetDlgItemText(IDC_MEDIA_SOUND_FILE, ctl.szSoundFile);
}

void MediaDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // A bar means that the message comes from a control and not from the dialog's own scroll bar.
    // It can only step the rows and never scrolls the dialog.
    if (bar) {
        if (reinterpret_cast<HWND>(bar) == m_rowSpin.m_hWnd)
            m_rowSpin.OnStepped();
        return;
    }
    int lower = 0;
    int upper = 0;
    GetScrollRange(SB_VERT, &lower, &upper);
    // The scroll codes work on a copy, which is limited to the range below. Paging down by 60 from
    // 100 with an upper end of 140 therefore stops at 140.
    int next = m_scrollPos;
    switch (code) {
    case SB_LINEUP:
        next -= 12;
        break;
    case SB_LINEDOWN:
        next += 12;
        break;
    case SB_PAGEUP:
        next -= 60;
        break;
    case SB_PAGEDOWN:
        next += 60;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        next = static_cast<int>(pos);
        break;
    case SB_TOP:
        next = lower;
        break;
    case SB_BOTTOM:
        next = upper;
        break;
    default:
        break;
    }
    next = std::clamp(next, lower, upper);
    if (next != m_scrollPos) {
        // The contents move against the scroll position: going from 0 to 60 shifts them by -60,
        // which is up. The child windows move along, so m_scrollPos must change with every shift.
        ScrollWindow(0, m_scrollPos - next);
        m_scrollPos = next;
        SetScrollPos(SB_VERT, next);
    }
    Invalidate();
}

void MediaDlg::OnPaint()
{
    m_picture.Invalidate();
    // The box is set only when the name differs from the one last shown. Setting it on every paint
    // would overwrite what the user is typing.
    if (ctl.szFile != m_shownFile) {
        // The picture window renamed the file it shows (a converted drop).
        SetDlgItemText(IDC_MEDIA_FILE, ctl.szFile);
        m_shownFile = ctl.szFile;
    }
    if (m_otherFilesOffered)
        m_otherFiles.Invalidate();
    BDlg::OnPaint();
}

// Ends the windows of the controls made at run time while the dialog window still exists, and then
// lets the base class finish. The C++ objects remain until the dialog object itself goes.
void MediaDlg::OnDestroy()
{
    for (Row& r : m_rows) {
        r.nameLabel.DestroyWindow();
        r.name.DestroyWindow();
        r.valueLabel.DestroyWindow();
        r.value.DestroyWindow();
    }
    for (CWnd* control : {static_cast<CWnd*>(&m_prompt), static_cast<CWnd*>(&m_newWindow),
                          static_cast<CWnd*>(&m_rowsLabel), static_cast<CWnd*>(&m_rowsCount),
                          static_cast<CWnd*>(&m_rowSpin), static_cast<CWnd*>(&m_picture)})
        control->DestroyWindow();
    // m_html is empty if the dialog window goes before CreateRunTimeControls has run.
    if (m_html)
        m_html->DestroyWindow();
    CWnd::OnDestroy();
}

void RegisterMediaDialog()
{
    // Stores a callback, so code that opens the dialog needs only the slot and a MediaRun and not
    // this class. This has to run before the slot is first used. The dialog lives on the stack for
    // one call, and the callback returns the result of DoModal.
    MediaDialogSlot() = [](MediaRun& run) {
        MediaDlg dialog(run);
        return static_cast<int>(dialog.DoModal());
    };
}
