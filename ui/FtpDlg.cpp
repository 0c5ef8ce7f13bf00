/*
 * Publishes a course's output folder to an FTP server and fetches or deletes what is there.
 * OnConnect opens p_conn and lists the server, a click in the remote tree sets the target folder,
 * and the checked option decides what OnTransfer sends. Upload, download and delete go through
 * RunXfer, which holds the dialog busy, fills an FtpXfer from the dialog's fields and shows the
 * summary. The flags iConnected, iRemoteSel, iLocalSel and iLocalMissing decide whether a transfer
 * can start. A run that breaks the connection leaves p_conn null, so code after a run tests it
 * again before using it.
 */
#include "ui/FtpDlg.h"

#include "document/CTovrin1Doc.h"
#include "generator/EarlierArchive.h"
#include "model/elements/cClassHead.h"
#include "model/elements/cTestInfo.h"
#include "platform/core/CFileFind.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ftp/FtpUrl.h"
#include "platform/ftp/InternetErrors.h"
#include "platform/window/ComboBox.h"
#include "platform/window/FolderBrowser.h"
#include "platform/window/WaitCursor.h"
#include "resources/dialogs/ftp.h"
#include "ui/ControlCaption.h"

#include <algorithm>
#include <vector>

namespace {

// Indexes into m_images; OnInitDialog must add the pictures in this order. The selection handlers
// also read the index back to tell a file from a folder.
constexpr int kPictureNotConnected = 0;
constexpr int kPictureFolder = 1;
constexpr int kPictureFile = 2;
// Text of the dummy child that gives a folder not yet listed its expand button. Listing the folder
// deletes it with the other children.
constexpr const char16_t* kPlaceholder = u"";

// The option radio buttons in the order of the kinds array in CheckedOption; the two must change
// together.
constexpr UINT kOptions[] = {IDC_FTP_SEND_SITE, IDC_FTP_SEND_TEXT,    IDC_FTP_SEND_GRAPHICS,
                             IDC_FTP_SEND_TEST, IDC_FTP_SEND_PROJECT_LIST, IDC_FTP_SEND_PROJECT,
                             IDC_FTP_SEND_ZIP,  IDC_FTP_SEND_LOCAL};

} // namespace

// The busy guard of one transfer: while it lives the dialog is busy and
// the table's controls to disable are disabled; each gets back the state it
// had.
class FtpDlg::XferRun {
public:
    // Sets iBusy before it disables the controls, so a command they send while losing the focus is
    // already swallowed by OnCommand. Only controls that were enabled are noted, so one that was
    // off before the run stays off after it.
    explicit XferRun(FtpDlg& dialog) : m_dialog(dialog)
    {
        m_dialog.iBusy = 1;
        for (const XferRule& rule : RulesWhileXfer()) {
            CWnd* control = rule.rule == WhileXfer::Disabled ? dialog.GetDlgItem(rule.id) : nullptr;
            if (control && control->IsWindowEnabled()) {
                control->EnableWindow(FALSE);
                m_disabled.push_back(rule.id);
            }
        }
    }
    // Runs on an exception too, so a failed transfer cannot leave the dialog locked.
    ~XferRun()
    {
        for (UINT id : m_disabled)
            if (CWnd* control = m_dialog.GetDlgItem(id))
                control->EnableWindow(TRUE);
        m_dialog.iBusy = 0;
    }
    // A copy would enable the controls and clear iBusy while the first guard's transfer is still
    // going on.
    XferRun(const XferRun&) = delete;
    XferRun& operator=(const XferRun&) = delete;

private:
    FtpDlg& m_dialog;
    std::vector<UINT> m_disabled;
};

// XferRun acts on the Disabled rows only; labels and the Close button stay as they are. A control
// without a row stays enabled during a transfer, though OnCommand still drops its commands. The
// array is static, so the returned span stays valid.
std::span<const FtpDlg::XferRule> FtpDlg::RulesWhileXfer()
{
    using enum WhileXfer;
    static constexpr XferRule rules[] = {
        {IDC_FTP_SITE_LABEL, Label},         {IDC_FTP_USER_LABEL, Label},       {IDC_FTP_PASSWORD_LABEL, Label},
        {IDC_FTP_PORT_LABEL, Label},         {IDC_FTP_MODE_LABEL, Label},       {IDC_FTP_TARGET_LABEL, Label},
        {IDC_FTP_COURSE_LABEL, Label},       {IDC_FTP_COURSE_TITLE, Label},     {IDC_FTP_LOCAL_LABEL, Label},
        {IDC_FTP_LOCAL_PATH, Label},         {IDC_FTP_OPTIONS, Label},
        {IDC_FTP_CLOSE, AsksToStop},
        {IDC_FTP_SITE, Disabled},            {IDC_FTP_USER, Disabled},          {IDC_FTP_PASSWORD, Disabled},
        {IDC_FTP_PORT, Disabled},            {IDC_FTP_KIND, Disabled},          {IDC_FTP_PASSIVE, Disabled},
        {IDC_FTP_KIND_INET, Disabled},       {IDC_FTP_CONNECT, Disabled},       {IDC_FTP_DISCONNECT, Disabled},
        {IDC_FTP_LOCAL_TREE, Disabled},      {IDC_FTP_REMOTE_TREE, Disabled},   {IDC_FTP_TARGET, Disabled},
        {IDC_FTP_SEND_SITE, Disabled},       {IDC_FTP_SEND_TEXT, Disabled},     {IDC_FTP_SEND_GRAPHICS, Disabled},
        {IDC_FTP_SEND_TEST, Disabled},       {IDC_FTP_SEND_PROJECT_LIST, Disabled}, {IDC_FTP_SEND_PROJECT, Disabled},
        {IDC_FTP_SEND_ZIP, Disabled},        {IDC_FTP_SEND_LOCAL, Disabled},    {IDC_FTP_SEND_USERLIST, Disabled},
        {IDC_FTP_NO_SUBFOLDER, Disabled},    {IDC_FTP_TRANSFER, Disabled},      {IDC_FTP_DOWNLOAD, Disabled},
        {IDC_FTP_DELETE, Disabled},          {IDC_FTP_REFRESH, Disabled},
    };
    return rules;
}

// While a transfer runs, only the Close button's command gets through, and it leads to the
// question whether to stop. The low word of wp is the control's id; returning TRUE marks the
// dropped command as handled.
BOOL FtpDlg::OnCommand(WPARAM wp, LPARAM lp)
{
    if (iBusy && LOWORD(static_cast<DWORD>(wp)) != IDC_FTP_CLOSE)
        return TRUE;
    return BDlg::OnCommand(wp, lp);
}

// Tree notifications are dropped during a transfer, because their handlers would list folders or
// change the target that the run is using. A result of 0 does not veto the tree's own action.
BOOL FtpDlg::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (iBusy) {
        if (result)
            *result = 0;
        return TRUE;
    }
    return BDlg::OnNotify(wp, lp, result);
}

// Handlers for commands and notifications are reached only through OnCommand and OnNotify, which
// hold them back during a transfer.
BEGIN_MESSAGE_MAP(FtpDlg, BDlg)
    ON_BN_CLICKED(IDC_FTP_CONNECT, OnConnect)
    ON_BN_CLICKED(IDC_FTP_DISCONNECT, OnDisconnect)
    ON_BN_CLICKED(IDC_FTP_TRANSFER, OnTransfer)
    ON_BN_CLICKED(IDC_FTP_DOWNLOAD, OnDownloadResults)
    ON_BN_CLICKED(IDC_FTP_DELETE, OnDeleteRemote)
    ON_BN_CLICKED(IDC_FTP_REFRESH, OnRefreshRemote)
    ON_BN_CLICKED(IDC_FTP_CLOSE, OnCloseButton)
    ON_BN_CLICKED(IDC_FTP_SEND_SITE, OnSendSite)
    ON_BN_CLICKED(IDC_FTP_SEND_TEST, OnSendTestFiles)
    ON_BN_CLICKED(IDC_FTP_SEND_TEXT, OnSendText)
    ON_BN_CLICKED(IDC_FTP_SEND_GRAPHICS, OnSendGraphics)
    ON_BN_CLICKED(IDC_FTP_SEND_PROJECT_LIST, OnSendFile)
    ON_BN_CLICKED(IDC_FTP_SEND_PROJECT, OnSendFile)
    ON_BN_CLICKED(IDC_FTP_SEND_ZIP, OnSendFile)
    ON_BN_CLICKED(IDC_FTP_SEND_LOCAL, OnSendLocalItem)
    ON_CBN_SELCHANGE(IDC_FTP_SITE, OnSiteSelected)
    ON_EN_KILLFOCUS(IDC_FTP_TARGET, OnTargetKillFocus)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_FTP_LOCAL_TREE, OnLocalExpanding)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_FTP_REMOTE_TREE, OnRemoteExpanding)
    ON_NOTIFY(TVN_SELCHANGED, IDC_FTP_LOCAL_TREE, OnLocalSelChanged)
    ON_NOTIFY(TVN_SELCHANGED, IDC_FTP_REMOTE_TREE, OnRemoteSelChanged)
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

FtpDlg::FtpDlg(CWnd* parent) : BDlg(IDD_FTP, parent), m_progress(this) {}

FtpDlg::~FtpDlg() = default;

BOOL FtpDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    // Nothing is chosen yet, so EnableTransfer keeps Transfer and Delete off until a tree item is
    // clicked.
    iRemoteSel = 0;
    iLocalSel = 0;
    SetWindowText(ControlCaption(IDD_FTP));
    for (UINT id : {IDC_FTP_SITE_LABEL, IDC_FTP_USER_LABEL, IDC_FTP_PASSWORD_LABEL, IDC_FTP_PORT_LABEL,
                    IDC_FTP_MODE_LABEL, IDC_FTP_TARGET_LABEL, IDC_FTP_CONNECT, IDC_FTP_DISCONNECT,
                    IDC_FTP_SEND_SITE, IDC_FTP_SEND_TEST, IDC_FTP_SEND_TEXT, IDC_FTP_SEND_GRAPHICS,
                    IDC_FTP_SEND_PROJECT_LIST, IDC_FTP_SEND_PROJECT, IDC_FTP_SEND_ZIP, IDC_FTP_SEND_LOCAL,
                    IDC_FTP_OPTIONS, IDC_FTP_SEND_USERLIST, IDC_FTP_NO_SUBFOLDER, IDC_FTP_LOCAL_LABEL,
                    IDC_FTP_TRANSFER, IDC_FTP_DOWNLOAD, IDC_FTP_DELETE, IDC_FTP_REFRESH, IDC_FTP_CLOSE,
                    IDC_FTP_PASSIVE, IDC_FTP_KIND_INET, IDC_FTP_COURSE_LABEL})
        SetDlgItemText(id, ControlCaption(id));
    const cClassHead* head = p_doc ? p_doc->CourseHead() : nullptr;
    SetDlgItemText(IDC_FTP_COURSE_TITLE, head ? head->szTitle : ControlCaption(IDC_FTP_COURSE_TITLE));

    const UINT buttons[] = {IDC_FTP_TRANSFER, IDC_FTP_DELETE,  IDC_FTP_CLOSE,  IDC_FTP_CONNECT,
                            IDC_FTP_DISCONNECT, IDC_FTP_DOWNLOAD, IDC_FTP_REFRESH};
    for (int i = 0; i < 7; ++i)
        m_buttons[i].Bind(buttons[i], this);
    m_group.SubclassDlgItem(IDC_FTP_OPTIONS, this);
    GetDlgItem(IDC_FTP_DOWNLOAD)->EnableWindow(FALSE);
    // This box is shown checked and cannot be changed.
    CheckDlgButton(IDC_FTP_KIND_INET, 1);
    GetDlgItem(IDC_FTP_KIND_INET)->EnableWindow(FALSE);

    // Starting values for port and kind. The option handler called further down loads the history,
    // which then writes its first site's values over them, so the kind list must be filled by
    // then.
    SetDlgItemText(IDC_FTP_PORT, u"21");
    if (auto* kind = static_cast<CComboBox*>(GetDlgItem(IDC_FTP_KIND))) {
        kind->ResetContent();
        kind->AddString(LoadResString(IDS_FTP_KIND_PLAIN));
        kind->AddString(LoadResString(IDS_FTP_KIND_TLS));
        kind->SetCurSel(0);
    }
    szRemoteItem.Empty();
    CheckDlgButton(IDC_FTP_PASSIVE, 1);

    // Three pictures, 16 by 15, with white as the transparent colour. Their order gives the
    // kPicture indexes.
    m_images.Create(16, 15, ILC_COLOR24 | ILC_MASK, 3, 0);
    for (UINT id : {IDB_FTP_NOT_CONNECTED, IDB_FTP_FOLDER, IDB_FTP_FILE}) {
        CBitmap picture;
        picture.LoadBitmap(id);
        m_images.Add(&picture, RGB(255, 255, 255));
    }
    LocalTree()->SetImageList(&m_images);
    RemoteTree()->SetImageList(&m_images);
    // A missing output folder leaves the local tree empty and says so now,
    // rather than failing every transfer later.
    iLocalMissing = IsFolder(szLocalRoot) ? 0 : 1;
    if (iLocalMissing) {
        LocalTree()->DeleteAllItems();
        CString text;
        text.Format(LoadResString(IDS_FTP_NO_LOCAL_FOLDER).GetString(), szLocalRoot.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    } else {
        FillLocalTree(CString());
    }
    FillRemoteTree(false, CString());

    // State for no connection and for an option other than the local item. The option handler
    // called below works most of these out again from the flags.
    for (UINT id : {IDC_FTP_LOCAL_LABEL, IDC_FTP_LOCAL_PATH, IDC_FTP_LOCAL_TREE, IDC_FTP_DISCONNECT, IDC_FTP_DELETE,
                    IDC_FTP_TRANSFER})
        GetDlgItem(id)->EnableWindow(FALSE);
    // The archive can be sent only if it already lies in the output folder. The name is appended
    // directly, so szLocalRoot must end with a slash.
    if (!p_doc || !PathExists(szLocalRoot + FtpZipName(*p_doc)))
        GetDlgItem(IDC_FTP_SEND_ZIP)->EnableWindow(FALSE);

    // Only a course that reports to its own test server has test-server
    // files; a learning-management target keeps iServer at 1 in the record.
    const bool testServer = p_doc && p_doc->p_testInfo && p_doc->p_testInfo->UsesTestServer();
    GetDlgItem(IDC_FTP_SEND_TEST)->EnableWindow(testServer);
    // Test mode takes effect only for a course with a test server; otherwise the dialog opens on
    // the site option. CheckRadioButton sends no click, so the option's handler is called by hand.
    if (iTestMode == 1 && testServer) {
        CheckRadioButton(IDC_FTP_SEND_SITE, IDC_FTP_SEND_LOCAL, IDC_FTP_SEND_TEST);
        OnSendTestFiles();
    } else {
        CheckRadioButton(IDC_FTP_SEND_SITE, IDC_FTP_SEND_LOCAL, IDC_FTP_SEND_SITE);
        OnSendSite();
    }
    // Set last: until then m_initHeight lets OnSize and ScrollRange return early for size messages
    // that come while the dialog is being built.
    CRect window;
    GetWindowRect(&window);
    m_initHeight = window.Height();
    iScrollPos = 0;
    return TRUE;
}

// --- Scrolling the dialog's own content ---

int FtpDlg::ScrollRange() const
{
    // The hidden part of the opening height, and 0 before that height is known. With an opening
    // height of 600 and a client height of 480 the range is 120; a taller window gives 0, not a
    // negative range.
    if (m_initHeight <= 0)
        return 0;
    CRect client;
    GetClientRect(&client);
    return std::max(0, m_initHeight - static_cast<int>(client.Height()));
}

void FtpDlg::ScrollTo(int position)
{
    // Out-of-range requests stop at the ends, so callers may simply add or subtract a step.
    position = std::clamp(position, 0, ScrollRange());
    if (position == iScrollPos)
        return;
    // The children move against the scroll direction: going from position 0 to 30 shifts them by
    // -30, that is up. iScrollPos must still hold the old position here.
    ScrollWindow(0, iScrollPos - position);
    iScrollPos = position;
    SetScrollPos(SB_VERT, position);
}

void FtpDlg::OnSize(UINT type, int cx, int cy)
{
    BDlg::OnSize(type, cx, cy);
    if (m_initHeight <= 0)
        return;
    // Back to the top before the range changes, so that the content never
    // stays moved by a position the new range no longer has.
    if (iScrollPos != 0)
        ScrollWindow(0, iScrollPos);
    iScrollPos = 0;
    const int range = ScrollRange();
    // The scroll bar exists only while something is hidden; the first argument removes the style,
    // the second adds it.
    ModifyStyle(range > 0 ? 0 : WS_VSCROLL, range > 0 ? WS_VSCROLL : 0);
    // The page is a tenth of the range; the range's end is extended by the
    // page so that the box, too, reaches the last position.
    const int page = std::max(1, range / 10);
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // A scroll box stops at nMax - nPage + 1. With a range of 200 the page is 20 and nMax 219, so
    // the last position is 219 - 20 + 1 = 200, just what ScrollTo allows.
    info.nMax = range > 0 ? range + page - 1 : 0;
    info.nPage = range > 0 ? static_cast<UINT>(page) : 0;
    info.nPos = 0;
    SetScrollInfo(SB_VERT, &info);
}

// A non-null bar is a scroll bar control of its own, not the window's bar, and is left alone.
void FtpDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (bar)
        return;
    const int range = ScrollRange();
    // The floor of 1 keeps the arrows working for small ranges: 50 / 100 would be 0 and move
    // nothing.
    const int line = std::max(1, range / 100);
    const int page = std::max(1, range / 10);
    switch (code) {
    case SB_LINEUP: ScrollTo(iScrollPos - line); break;
    case SB_LINEDOWN: ScrollTo(iScrollPos + line); break;
    case SB_PAGEUP: ScrollTo(iScrollPos - page); break;
    case SB_PAGEDOWN: ScrollTo(iScrollPos + page); break;
    // Handles the release of the scroll box; the tracking messages during the drag fall to the
    // default and do nothing.
    case SB_THUMBPOSITION: ScrollTo(static_cast<int>(pos)); break;
    default: break;
    }
}

// Turning the wheel up gives a positive delta and lowers the position: a delta of 120 at position
// 100 leads to 70.
BOOL FtpDlg::OnMouseWheel(UINT, short delta, CPoint)
{
    // 30 pixels a notch.
    ScrollTo(iScrollPos - delta / 4);
    return TRUE;
}

CString FtpDlg::CourseId() const { return p_doc ? FtpCourseId(*p_doc) : CString(); }

// Site and test server have separate history files, chosen by the radio button as it stands now.
// The button must therefore be set before the history is loaded or saved.
CString FtpDlg::HistoryPath() const
{
    return FtpHistory::Folder(szDlgProgDir) + FtpHistory::FileName(IsDlgButtonChecked(IDC_FTP_SEND_TEST) != 0);
}

// Fills the site list for the checked mode. Without a connection the first remembered site goes
// into the fields; with one, the fields keep describing the open connection.
void FtpDlg::LoadHistory()
{
    // Emptying the combo box also clears its edit field, so the address is saved first and put
    // back when connected.
    CString kept;
    GetDlgItemText(IDC_FTP_SITE, kept);
    iTestMode = IsDlgButtonChecked(IDC_FTP_SEND_TEST) ? 1 : 0;
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_FTP_SITE));
    combo->ResetContent();
    if (iTestMode) {
        CString label;
        label.Format(LoadResString(IDS_FTP_TEST_MODE_LABEL).GetString(), CourseId());
        SetDlgItemText(IDC_FTP_MODE_LABEL, label);
        SetDlgItemText(IDC_FTP_TARGET_LABEL, ControlCaption(IDS_FTP_TEST_TARGET_LABEL));
    } else {
        SetDlgItemText(IDC_FTP_MODE_LABEL, ControlCaption(IDC_FTP_MODE_LABEL));
        SetDlgItemText(IDC_FTP_TARGET_LABEL, ControlCaption(IDC_FTP_TARGET_LABEL));
    }
    history.Load(HistoryPath());
    // The list keeps the history's order, so a list index is also an index into history.sites;
    // OnSiteSelected relies on this.
    for (int i = 0; i < history.count; ++i)
        combo->AddString(history.sites[i].host);
    if (!iConnected) {
        combo->SetCurSel(0);
        SetDlgItemText(IDC_FTP_SITE, history.sites[0].host);
        SetDlgItemText(IDC_FTP_USER, history.sites[0].user);
        CString port;
        port.Format(u"%d", history.sites[0].port);
        SetDlgItemText(IDC_FTP_PORT, port);
        static_cast<CComboBox*>(GetDlgItem(IDC_FTP_KIND))->SetCurSel(history.sites[0].kind == 1 ? 1 : 0);
    } else {
        SetDlgItemText(IDC_FTP_SITE, kept);
    }
}

// Creates the history folder before writing into it. A failed write is reported but does not stop
// the caller, so connecting or closing goes on.
void FtpDlg::SaveHistory()
{
    const CString path = HistoryPath();
    CreateDirectory(FtpHistory::Folder(szDlgProgDir));
    if (!history.Save(path)) {
        CString text;
        text.Format(LoadResString(IDS_FTP_HISTORY_WRITE).GetString(), path);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

void FtpDlg::OnSiteSelected()
{
    // The open connection belongs to the site chosen before, so it ends before the fields change.
    OnDisconnect();
    const int i = static_cast<CComboBox*>(GetDlgItem(IDC_FTP_SITE))->GetCurSel();
    if (i < 0 || i >= history.count)
        return;
    SetDlgItemText(IDC_FTP_SITE, history.sites[i].host);
    SetDlgItemText(IDC_FTP_USER, history.sites[i].user);
    CString port;
    port.Format(u"%d", history.sites[i].port);
    SetDlgItemText(IDC_FTP_PORT, port);
    static_cast<CComboBox*>(GetDlgItem(IDC_FTP_KIND))->SetCurSel(history.sites[i].kind == 1 ? 1 : 0);
}

// Reads the fields, settles the port, drops the old connection and opens a new one. A bad address
// or a failed login leaves p_conn null, iConnected 0 and the remote tree showing that there is no
// connection.
void FtpDlg::OnConnect()
{
    if (iBusy)
        return;
    CString site;
    CString user;
    CString portText;
    CString password;
    GetDlgItemText(IDC_FTP_SITE, site);
    GetDlgItemText(IDC_FTP_USER, user);
    GetDlgItemText(IDC_FTP_PORT, portText);
    GetDlgItemText(IDC_FTP_PASSWORD, password);
    site.Trim();
    const int kind = static_cast<CComboBox*>(GetDlgItem(IDC_FTP_KIND))->GetCurSel() == 1 ? 1 : 0;

    FtpUrl url;
    // Parsed before anything is closed, but a bad address is reported only after the old
    // connection has been dropped.
    const BOOL parsed = ParseFtpUrl(site, url);
    // Credentials typed into the address go to their fields, never into
    // the history.
    if (parsed && !url.user.IsEmpty()) {
        user = url.user;
        SetDlgItemText(IDC_FTP_USER, user);
        if (!url.password.IsEmpty()) {
            password = url.password;
            SetDlgItemText(IDC_FTP_PASSWORD, password);
        }
        site = SiteWithoutCredentials(site);
        SetDlgItemText(IDC_FTP_SITE, site);
    }
    int fieldPort = 0;
    // Anything but a number from 1 to 65535 counts as no port.
    if (ScanFormat(portText.GetString(), u"%d", &fieldPort) != 1 || fieldPort < 1 || fieldPort > 65535)
        fieldPort = 0;
    // A port in the address wins over the field, and the default comes last. Address port 2121
    // with field 21 gives 2121; no address port with field 70000 gives the default, 21.
    iPort = parsed && url.port ? url.port : fieldPort ? fieldPort : INTERNET_DEFAULT_FTP_PORT;

    const CWaitCursor wait;
    p_conn.reset();
    iConnected = 0;
    GetDlgItem(IDC_FTP_PASSIVE)->EnableWindow(TRUE);
    if (!parsed || url.scheme != u"ftp") {
        AfxMessageBox(LoadResString(IDS_FTP_BAD_SITE), MB_OK | MB_ICONEXCLAMATION);
        FillRemoteTree(false, CString());
        return;
    }
    FtpLogin login;
    login.server = url.server;
    login.port = iPort;
    login.user = user;
    login.password = password;
    login.passive = IsDlgButtonChecked(IDC_FTP_PASSIVE) != 0;
    login.security = kind == 1 ? FtpSecurity::ExplicitTls : FtpSecurity::Plain;
    login.trustedCertificates = szTrustedCertificates;
    DWORD error = 0;
    CString reply;
    p_conn = CFtpConnection::Open(login, error, reply);
    std::fill(password.str().begin(), password.str().end(), u'\0');
    std::fill(login.password.str().begin(), login.password.str().end(), u'\0');
    if (!p_conn) {
        // An error code without a text of its own gets the general connection message.
        CString text = InternetErrorText(error);
        if (text.IsEmpty())
            text = LoadResString(IDS_FTP_CONNECTION_FAILED);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        FillRemoteTree(false, CString());
        GetDlgItem(IDC_FTP_CONNECT)->EnableWindow(TRUE);
        for (UINT id : {IDC_FTP_DISCONNECT, IDC_FTP_TRANSFER, IDC_FTP_DELETE})
            GetDlgItem(id)->EnableWindow(FALSE);
        return;
    }
    // Only a site that connected is remembered: a typing slip never joins
    // the list.
    history.Update(site, user, iPort, kind);
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_FTP_SITE));
    // The list is rebuilt because Update may have changed its order. The code below takes entry 0
    // to be the site just connected.
    combo->ResetContent();
    for (int i = 0; i < history.count; ++i)
        combo->AddString(history.sites[i].host);
    combo->SetCurSel(0);
    SetDlgItemText(IDC_FTP_SITE, history.sites[0].host);
    SaveHistory();
    // Opens the tree down to the path given in the address, as far as its folders exist.
    FillRemoteTree(true, url.path);
    // Transfer and Delete stay off here: they need a folder clicked in the remote tree first.
    GetDlgItem(IDC_FTP_DISCONNECT)->EnableWindow(TRUE);
    GetDlgItem(IDC_FTP_CONNECT)->EnableWindow(FALSE);
    GetDlgItem(IDC_FTP_PASSIVE)->EnableWindow(FALSE);
    iConnected = 1;
}

// Does nothing during a transfer, because the running FtpXfer holds a reference to the connection.
// A caller that must disconnect after a run therefore has to wait until XferRun has cleared iBusy.
void FtpDlg::OnDisconnect()
{
    if (iBusy)
        return;
    p_conn.reset();
    // The chosen folder belonged to the closed connection; the next one needs a new click.
    iRemoteSel = 0;
    iConnected = 0;
    FillRemoteTree(false, CString());
    GetDlgItem(IDC_FTP_CONNECT)->EnableWindow(TRUE);
    GetDlgItem(IDC_FTP_PASSIVE)->EnableWindow(TRUE);
    for (UINT id : {IDC_FTP_DISCONNECT, IDC_FTP_TRANSFER, IDC_FTP_DELETE, IDC_FTP_DOWNLOAD})
        GetDlgItem(id)->EnableWindow(FALSE);
}

// Adapts the dialog to the newly checked option. The local tree works only for the local item, and
// the subfolder box only for options that send site content or a local item.
void FtpDlg::SetOptionControls(UINT option)
{
    const bool local = option == IDC_FTP_SEND_LOCAL;
    for (UINT id : {IDC_FTP_LOCAL_LABEL, IDC_FTP_LOCAL_PATH, IDC_FTP_LOCAL_TREE})
        GetDlgItem(id)->EnableWindow(local);
    const bool subfolder = option == IDC_FTP_SEND_SITE || option == IDC_FTP_SEND_TEXT ||
                           option == IDC_FTP_SEND_GRAPHICS || local;
    GetDlgItem(IDC_FTP_NO_SUBFOLDER)->EnableWindow(subfolder);
    // The local item option leaves the user-list box, the history and the site fields as the
    // option before it had them.
    if (!local)
        GetDlgItem(IDC_FTP_SEND_USERLIST)->EnableWindow(option == IDC_FTP_SEND_TEST);
    // Results can be fetched only with the test option, a connection and a clicked remote folder;
    // OnRemoteSelChanged enables the button too when such a click comes later.
    GetDlgItem(IDC_FTP_DOWNLOAD)->EnableWindow(option == IDC_FTP_SEND_TEST && iRemoteSel && iConnected);
    EnableTransfer();
    if (!local)
        LoadHistory();
}

// A transfer needs a connection, a remote target, an existing output folder and, for the local
// item option, a clicked local item. Deleting touches only the server, so it needs just the first
// two.
void FtpDlg::EnableTransfer()
{
    const bool local = IsDlgButtonChecked(IDC_FTP_SEND_LOCAL) != 0;
    const bool enabled = iConnected && iRemoteSel && !iLocalMissing && (!local || iLocalSel);
    GetDlgItem(IDC_FTP_TRANSFER)->EnableWindow(enabled);
    GetDlgItem(IDC_FTP_DELETE)->EnableWindow(iConnected && iRemoteSel);
}

void FtpDlg::OnSendSite() { SetOptionControls(IDC_FTP_SEND_SITE); }
void FtpDlg::OnSendTestFiles() { SetOptionControls(IDC_FTP_SEND_TEST); }
void FtpDlg::OnSendText() { SetOptionControls(IDC_FTP_SEND_TEXT); }
void FtpDlg::OnSendGraphics() { SetOptionControls(IDC_FTP_SEND_GRAPHICS); }
void FtpDlg::OnSendLocalItem() { SetOptionControls(IDC_FTP_SEND_LOCAL); }

// Three radio buttons share this handler, so it looks up which of them is checked.
void FtpDlg::OnSendFile()
{
    for (UINT id : {IDC_FTP_SEND_PROJECT_LIST, IDC_FTP_SEND_PROJECT, IDC_FTP_SEND_ZIP})
        if (IsDlgButtonChecked(id))
            SetOptionControls(id);
}

XferWhat FtpDlg::CheckedOption() const
{
    // Parallel to kOptions: the entry at the index of the checked button is the kind of transfer.
    // The site is the fallback if no button is checked.
    const XferWhat kinds[] = {XferWhat::Site,           XferWhat::SiteText, XferWhat::Graphics,
                              XferWhat::TestFiles,      XferWhat::ProjectAndList, XferWhat::Project,
                              XferWhat::Zip,            XferWhat::LocalItem};
    for (int i = 0; i < 8; ++i)
        if (IsDlgButtonChecked(kOptions[i]))
            return kinds[i];
    return XferWhat::Site;
}

// Keeps a hand-typed target, so that refreshing the tree opens that folder.
void FtpDlg::OnTargetKillFocus() { GetDlgItemText(IDC_FTP_TARGET, szRemoteDir); }

// --- Local tree ---

HTREEITEM FtpDlg::Child(CTreeCtrl* tree, HTREEITEM parent, const CString& text)
{
    // Looks at direct children only and compares the text exactly, case included; null means there
    // is none.
    for (HTREEITEM child = tree->GetChildItem(parent); child; child = tree->GetNextSiblingItem(child))
        if (tree->GetItemText(child) == text)
            return child;
    return nullptr;
}

// Builds the path from the item up to the root, putting each parent's text and a slash in front.
// An item c under b under a ends in a/b/c.
CString FtpDlg::LocalPath(HTREEITEM item)
{
    CTreeCtrl* tree = LocalTree();
    CString path = tree->GetItemText(item);
    for (HTREEITEM up = tree->GetParentItem(item); up; up = tree->GetParentItem(up))
        path = tree->GetItemText(up) + u"/" + path;
    return path;
}

void FtpDlg::ListLocalFolder(const CString& path, HTREEITEM item)
{
    CTreeCtrl* tree = LocalTree();
    // Old children go first, the placeholder among them, so that opening a folder again shows its
    // present content without duplicates.
    while (HTREEITEM child = tree->GetChildItem(item))
        tree->DeleteItem(child);
    CFileFind finder;
    BOOL more = finder.FindFile(path + u"/*");
    while (more) {
        // FindNextFile loads the next entry and tells whether more follow, so the entry just
        // loaded is still valid when it returns FALSE. The loop body must run once more for it.
        more = finder.FindNextFile();
        // Links are left out along with the dot entries, so a link back to a parent folder cannot
        // make the tree endless.
        if (finder.IsDots() || finder.IsSymbolicLink())
            continue;
        const int picture = finder.IsDirectory() ? kPictureFolder : kPictureFile;
        HTREEITEM child = tree->InsertItem(finder.GetFileName(), picture, picture, item, TVI_SORT);
        // Looks into the folder just far enough to find one real entry. Only then does it get a
        // placeholder and with it an expand button; its content is read when it is opened.
        CFileFind inner;
        if (finder.IsDirectory() && inner.FindFile(path + u"/" + finder.GetFileName() + u"/*")) {
            BOOL any = TRUE;
            bool found = false;
            while (any && !found) {
                any = inner.FindNextFile();
                found = !inner.IsDots();
            }
            if (found)
                tree->InsertItem(kPlaceholder, child);
        }
    }
}

void FtpDlg::FillLocalTree(const CString& path)
{
    CTreeCtrl* tree = LocalTree();
    tree->DeleteAllItems();
    // The root stands for the file system's root; its children are the
    // folders on the way to the output folder.
    HTREEITEM root = tree->InsertItem(u"", kPictureFolder, kPictureFolder);
    ListLocalFolder(CString(), root);
    tree->Expand(root, TVE_EXPAND);
    // An empty path means the output folder.
    CString walk = path.IsEmpty() ? szLocalRoot : path;
    HTREEITEM current = root;
    int start = 0;
    while (current) {
        // Tokenize sets start below 0 once no part is left, so start is tested before part is
        // used. Slashes at either end yield no empty parts.
        const CString part = walk.Tokenize(u"/", start);
        if (start < 0)
            break;
        HTREEITEM child = Child(tree, current, part);
        if (!child)
            break;
        // A folder with content is listed and the walk goes on inside it. A file or an empty
        // folder ends the walk and is selected and set in bold.
        if (tree->ItemHasChildren(child)) {
            ListLocalFolder(LocalPath(child), child);
            tree->Expand(child, TVE_EXPAND);
            current = child;
        } else {
            tree->SelectItem(child);
            tree->SetItemState(child, TVIS_BOLD, TVIS_BOLD);
            break;
        }
    }
}

// Lists the folder afresh each time it opens, so files written since the last look appear; closing
// it reads nothing.
void FtpDlg::OnLocalExpanding(NMHDR* header, LRESULT* result)
{
    auto* view = reinterpret_cast<NMTREEVIEW*>(header);
    if (view->action == TVE_EXPAND)
        ListLocalFolder(LocalPath(view->itemNew.hItem), view->itemNew.hItem);
    *result = 0;
}

void FtpDlg::OnLocalSelChanged(NMHDR* header, LRESULT* result)
{
    auto* view = reinterpret_cast<NMTREEVIEW*>(header);
    *result = 0;
    // TVC_UNKNOWN marks a selection made by code, such as the one in FillLocalTree. Only a choice
    // by mouse or keyboard may set iLocalSel and so allow a transfer.
    if (view->action == TVC_UNKNOWN || !view->itemNew.hItem)
        return;
    int image = 0;
    int selected = 0;
    // The picture is the only record in the tree of whether the item is a file.
    LocalTree()->GetItemImage(view->itemNew.hItem, image, selected);
    iLocalIsFile = image == kPictureFile ? 1 : 0;
    iLocalSel = 1;
    szLocalBase = LocalPath(view->itemNew.hItem);
    SetDlgItemText(IDC_FTP_LOCAL_PATH, szLocalBase);
    EnableTransfer();
}

// --- Remote tree ---

CString FtpDlg::RemotePath(HTREEITEM item)
{
    CTreeCtrl* tree = RemoteTree();
    if (!tree->GetParentItem(item))
        return u"/";
    CString path = tree->GetItemText(item);
    for (HTREEITEM up = tree->GetParentItem(item); up && tree->GetParentItem(up); up = tree->GetParentItem(up))
        path = tree->GetItemText(up) + u"/" + path;
    return u"/" + path;
}

void FtpDlg::FillRemoteTree(bool connected, const CString& path)
{
    const CWaitCursor wait;
    CTreeCtrl* tree = RemoteTree();
    // Clearing the tree does not reset iRemoteSel or szRemoteDir, because OnRemoteSelChanged
    // ignores a change without a new item. The target thus survives a fresh listing, and a caller
    // that wants it gone must reset it.
    tree->DeleteAllItems();
    if (!connected || !p_conn) {
        tree->InsertItem(LoadResString(IDS_FTP_NOT_CONNECTED), kPictureNotConnected, kPictureNotConnected);
        return;
    }
    HTREEITEM root = tree->InsertItem(u"/", kPictureFolder, kPictureFolder);
    ListRemoteFolder(u"/", root);
    tree->Expand(root, TVE_EXPAND);
    HTREEITEM current = root;
    int start = 0;
    while (current) {
        // Splitting at slashes makes /a/b and a/b lead to the same folder, which matters because
        // test-server targets have no leading slash. The walk stops at the first part not found,
        // leaving its parents open.
        const CString part = path.Tokenize(u"/", start);
        if (start < 0)
            break;
        HTREEITEM child = Child(tree, current, part);
        if (!child)
            break;
        ListRemoteFolder(RemotePath(child), child);
        tree->Expand(child, TVE_EXPAND);
        current = child;
    }
}

void FtpDlg::ListRemoteFolder(const CString& path, HTREEITEM item)
{
    CTreeCtrl* tree = RemoteTree();
    while (HTREEITEM child = tree->GetChildItem(item))
        tree->DeleteItem(child);
    // Without a connection the item just stays empty.
    if (!p_conn)
        return;
    CFtpFileFind finder(p_conn.get());
    BOOL more = finder.FindFile(path == u"/" ? CString(u"/*") : path + u"/*");
    // No entries and no error is simply an empty folder; only a real error is shown. The FtpXfer
    // here serves just to word the message, so it gets no progress window.
    if (!more && p_conn->GetLastError() != 0) {
        const FtpXfer reporter(*p_conn, nullptr);
        AfxMessageBox(reporter.ErrorText(p_conn->GetLastError(), path), MB_OK | MB_ICONEXCLAMATION);
    }
    while (more) {
        more = finder.FindNextFile();
        const int picture = finder.IsDirectory() ? kPictureFolder : kPictureFile;
        // Entries stay in the order the server sends them, unlike the sorted local tree.
        HTREEITEM child = tree->InsertItem(finder.GetFileName(), picture, picture, item, TVI_LAST);
        // Each folder gets a placeholder without a look inside, which would cost one more listing
        // from the server per folder. An empty folder loses its button's content only when opened.
        if (finder.IsDirectory())
            tree->InsertItem(kPlaceholder, child);
    }
}

void FtpDlg::OnRemoteExpanding(NMHDR* header, LRESULT* result)
{
    auto* view = reinterpret_cast<NMTREEVIEW*>(header);
    // The server is asked on each opening, so the tree shows its present state; without a
    // connection the children stay as they are.
    if (view->action == TVE_EXPAND && p_conn) {
        const CWaitCursor wait;
        ListRemoteFolder(RemotePath(view->itemNew.hItem), view->itemNew.hItem);
    }
    *result = 0;
}

void FtpDlg::OnRemoteSelChanged(NMHDR* header, LRESULT* result)
{
    auto* view = reinterpret_cast<NMTREEVIEW*>(header);
    *result = 0;
    if (view->action == TVC_UNKNOWN || !view->itemNew.hItem || !p_conn)
        return;
    CTreeCtrl* tree = RemoteTree();
    HTREEITEM item = view->itemNew.hItem;
    szRemoteItem = RemotePath(item);
    int image = 0;
    int selected = 0;
    tree->GetItemImage(item, image, selected);
    iRemoteIsFile = image == kPictureFile ? 1 : 0;
    if (iRemoteIsFile && tree->GetParentItem(item))
        item = tree->GetParentItem(item);
    iRemoteSel = 1;
    szRemoteDir = RemotePath(item);
    GetDlgItem(IDC_FTP_DOWNLOAD)->EnableWindow(FALSE);
    // With the test option and course id c1, a click on /www gives www/norvale/c1. A click on
    // /www/norvale/c1 gives www/norvale/c1/, with nothing added twice.
    if (IsDlgButtonChecked(IDC_FTP_SEND_TEST)) {
        GetDlgItem(IDC_FTP_DOWNLOAD)->EnableWindow(TRUE);
        // The course's folder on the test server: <clicked>/norvale/<id>,
        // compared by whole path components.
        CString target = szRemoteDir;
        if (target.IsEmpty() || target[target.GetLength() - 1] != u'/')
            target += u"/";
        // The slashes on both sides make the id match a whole folder name only: id c1 is not found
        // in /norvale/c10/. The folder name before it is compared in lower case, the id exactly.
        const CString id = CourseId();
        CString lowered = target;
        lowered.MakeLower();
        if (lowered.Find(u"/norvale/") < 0)
            target += u"norvale/";
        if ((target + u"/").Find(u"/" + id + u"/") < 0)
            target += id;
        // Relative to the login folder, as the test server's files are.
        target.TrimLeft(u'/');
        szRemoteDir = target;
    }
    // Shows the target in its field, which must agree with szRemoteDir because PrepareXfer reads
    // the field again.
    SetDlgItemText(IDC_FTP_TARGET, szRemoteDir);
    EnableTransfer();
}

// Lists the server again and reopens the tree at the current target, which stays chosen.
void FtpDlg::OnRefreshRemote()
{
    if (p_conn)
        FillRemoteTree(true, szRemoteDir);
}

// --- Transfers ---

void FtpDlg::PrepareXfer(FtpXfer& xfer, XferWhat what)
{
    xfer.szLocalRoot = szLocalRoot;
    xfer.szCourseDir = szLocalRoot;
    if (p_doc) {
        xfer.szCourseTitle = p_doc->szCourseTitle;
        xfer.szProjPath = p_doc->szProjPath;
        xfer.szZipName = FtpZipName(*p_doc);
        xfer.szCourseId = FtpCourseId(*p_doc);
        xfer.szTestInfoFile = FtpTestInfoFile(*p_doc);
    }
    // Takes the target as it stands in the field now, so typed changes count even if the field has
    // not lost the focus.
    GetDlgItemText(IDC_FTP_TARGET, szRemoteDir);
    xfer.szRemoteDir = szRemoteDir;
    xfer.szRemoteItem = szRemoteItem;
    xfer.iRemoteIsFile = iRemoteIsFile;
    xfer.szLocalBase = szLocalBase;
    xfer.iLocalIsFile = iLocalIsFile;
    xfer.what = what;
    xfer.iNoSubfolder = IsDlgButtonChecked(IDC_FTP_NO_SUBFOLDER) ? 1 : 0;
    xfer.iSendUserList = IsDlgButtonChecked(IDC_FTP_SEND_USERLIST) ? 1 : 0;
}

void FtpDlg::ShowSummary(const XferSummary& summary)
{
    lastSummary = summary;
    AfxMessageBox(summary.Text(), MB_OK | (summary.Clean() ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
}

// Returns true when the transfer may go on. It asks only if the course archive itself is to be
// sent, through the archive option or as the chosen local file, and EarlierRunArchive names an
// archive. No is the default button, so a hasty Enter sends nothing.
bool FtpDlg::ConfirmArchive(XferWhat what)
{
    if (!p_doc)
        return true;
    const bool localArchive =
        what == XferWhat::LocalItem && iLocalIsFile && szLocalBase == szLocalRoot + FtpZipName(*p_doc);
    if (what != XferWhat::Zip && !localArchive)
        return true;
    const CString archive = EarlierRunArchive(*p_doc, szLocalRoot);
    if (archive.IsEmpty())
        return true;
    CString question;
    question.Format(LoadResString(IDS_FTP_ASK_EARLIER_ARCHIVE), archive);
    return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

// Callers must make sure that p_conn is not null, since it is dereferenced here. It may be null on
// return, after a broken run or a requested close.
void FtpDlg::RunXfer(XferWhat what, const std::function<void(FtpXfer&)>& run)
{
    XferSummary summary;
    {
        // The inner block ends the busy state before the summary appears. OnDisconnect and OnClose
        // below depend on that: OnDisconnect returns at once while iBusy is set.
        const XferRun running(*this);
        FtpXfer xfer(*p_conn, &m_progress);
        PrepareXfer(xfer, what);
        const CWaitCursor wait;
        run(xfer);
        // Copied out because xfer ends with the block.
        summary = xfer.Summary();
    }
    ShowSummary(summary);
    if (summary.broken)
        OnDisconnect();
    // The user asked to close during the run. The dialog could not go while the transfer was still
    // using it, so the closing is done here.
    if (m_closeWhenDone) {
        m_closeWhenDone = false;
        OnClose();
        EndDialog(0);
    }
}

// Only notes the wish to close and asks the transfer to cancel; RunXfer closes the dialog once the
// run has returned. A second click on Close after a Yes does not ask again.
void FtpDlg::AskToStop()
{
    if (m_closeWhenDone)
        return;
    if (AfxMessageBox(LoadResString(IDS_FTP_ASK_STOP), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    m_closeWhenDone = true;
    m_progress.OnCancelXfer();
}

void FtpDlg::OnTransfer()
{
    if (iBusy || !p_conn)
        return;
    const XferWhat what = CheckedOption();
    if (!ConfirmArchive(what))
        return;
    // Read from the button anew, because choosing the local item option does not go through
    // LoadHistory.
    iTestMode = IsDlgButtonChecked(IDC_FTP_SEND_TEST) ? 1 : 0;
    RunXfer(what, [this](FtpXfer& xfer) {
        xfer.Upload();
        // The upload may settle on another folder than the one passed in, so the result is taken
        // over for the tree and the next run.
        szRemoteDir = xfer.szRemoteDir;
    });
    // The tree shows what the server holds now, the sent folders among it.
    if (p_conn)
        FillRemoteTree(true, szRemoteDir);
}

void FtpDlg::OnDownloadResults()
{
    if (iBusy || !p_conn)
        return;
    // The folder browser starts at the output folder's test subfolder: /out/ and /out both give
    // /out/test.
    CString initial = szLocalRoot;
    if (initial.IsEmpty() || initial[initial.GetLength() - 1] != u'/')
        initial += u"/";
    initial += u"test";
    BROWSEINFO info;
    info.hwndOwner = this;
    info.lpszTitle = LoadResString(IDC_FTP_MODE_LABEL);
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    info.lpfn = BrowseFolderCallback;
    // Passes a pointer to the local string, which stays valid because SHBrowseForFolder returns
    // only after the browser has closed.
    info.lParam = reinterpret_cast<LPARAM>(&initial);
    CString chosen;
    // A cancelled browser ends the command before anything is fetched.
    if (!SHBrowseForFolder(info, chosen))
        return;
    RunXfer(XferWhat::TestFiles, [&chosen](FtpXfer& xfer) { xfer.DownloadResults(chosen); });
}

// Called by the folder browser with the start folder's string in data. It selects that folder when
// the window opens and afterwards shows each new choice in the status line.
int FtpDlg::BrowseFolderCallback(HWND browser, UINT message, LPARAM parameter, LPARAM data)
{
    CString folder = *reinterpret_cast<const CString*>(data);
    // Drops a closing slash but leaves the root, a single slash, as it is.
    if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == u'/')
        folder = folder.Left(folder.GetLength() - 1);
    if (folder.IsEmpty())
        return 0;
    CWnd* window = CWnd::FromHandle(browser);
    if (message == BFFM_INITIALIZED) {
        // TRUE says that the last argument is a path string, not an item identifier.
        window->SendMessage(BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(folder.GetString()));
        window->SendMessage(BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(folder.GetString()));
    } else if (message == BFFM_SELCHANGED && parameter) {
        window->SendMessage(BFFM_SETSTATUSTEXT, 0, parameter);
    }
    return 0;
}

void FtpDlg::OnDeleteRemote()
{
    if (iBusy || !p_conn || !iRemoteSel)
        return;
    CString question;
    // The question names the clicked item, not the target field, which may hold another folder.
    question.Format(LoadResString(iRemoteIsFile ? IDS_FTP_ASK_DELETE_FILE : IDS_FTP_ASK_DELETE_FOLDER).GetString(),
                    szRemoteItem);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    RunXfer(XferWhat::Site, [this](FtpXfer& xfer) {
        xfer.DeleteRemoteItem();
        szRemoteDir = xfer.szRemoteDir;
    });
    // A broken run or a requested close has already cleared the tree and the choice through
    // OnDisconnect.
    if (!p_conn)
        return;
    // What was deleted is no longer there to choose: the tree is listed
    // again and the choice waits for a new click.
    FillRemoteTree(true, szRemoteDir);
    // Reset after the listing, so that EnableTransfer turns Transfer and Delete off until another
    // item is clicked.
    iRemoteSel = 0;
    szRemoteItem.Empty();
    EnableTransfer();
}

// Cleans up but does not end the dialog; callers do that next with EndDialog. It must run while
// the controls still exist, as SaveHistory reads a radio button, and not during a transfer, when
// OnDisconnect would do nothing.
void FtpDlg::OnClose()
{
    OnDisconnect();
    SaveHistory();
    LocalTree()->DeleteAllItems();
    RemoteTree()->DeleteAllItems();
}

void FtpDlg::OnCloseButton()
{
    // During a transfer the button only asks whether to stop; after a Yes the dialog closes from
    // RunXfer.
    if (iBusy) {
        AskToStop();
        return;
    }
    OnClose();
    EndDialog(0);
}

// Escape closes like the Close button, so the connection ends and the history is saved. During a
// transfer it is ignored, without the question that the button asks.
void FtpDlg::OnCancel()
{
    if (iBusy)
        return;
    OnCloseButton();
}
