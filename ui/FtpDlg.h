#pragma once
// The FTP publishing dialog: a local tree of the output folder's drive, a
// remote tree of the connected server, the connection fields with the ten
// recent sites of the mode, what to send, and the commands Transfer, Get
// results, Delete, Refresh and Close. The transfers themselves are FtpXfer's;
// their progress window is XferPrgDlg.
//
// The password lives only in its masked field and the open connection: it
// is never stored, logged or shown. The port comes from the site address,
// else from the port field, else 21; the connection kind is plain FTP or FTP
// with explicit TLS (the server's certificate checked, never a fall-back to
// plain). The history file of the mode is written at Connect and at Close.
//
// The caller sets p_doc, szLocalRoot, szDlgProgDir and iTestMode, then runs
// the dialog modally.

#include "platform/ftp/FtpConnection.h"
#include "platform/window/ImageList.h"
#include "platform/window/TreeCtrl.h"
#include "publish/FtpHistory.h"
#include "publish/FtpXfer.h"
#include "ui/BDlg.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"
#include "ui/XferPrgDlg.h"

#include <functional>
#include <memory>
#include <span>

class CTovrin1Doc;

class FtpDlg : public BDlg {
public:
    explicit FtpDlg(CWnd* parent = nullptr);
    ~FtpDlg() override;

    BOOL OnInitDialog() override;

    CTovrin1Doc* p_doc = nullptr;
    CString szLocalRoot;     // the output folder, ending with "/"
    CString szDlgProgDir;    // the program folder: the history's fall-back folder
    int iTestMode = 0;       // 1: the test-server files

    // State the tests read.
    int iConnected = 0;
    int iRemoteSel = 0;
    int iLocalSel = 0;
    int iLocalIsFile = 0;
    // 1 while the output folder does not exist: nothing local to send.
    int iLocalMissing = 0;
    int iRemoteIsFile = 0;
    // 1 while a transfer runs: the dialog's one busy guard (XferRun).
    int iBusy = 0;
    int iPort = 21;
    CString szRemoteDir{u"/"};
    CString szRemoteItem;
    CString szLocalBase;
    FtpHistory history;
    XferSummary lastSummary;
    // Certificates to trust for TLS instead of the system's; empty for the
    // system's (tests give their own).
    CString szTrustedCertificates;

    void OnConnect();
    void OnDisconnect();
    void OnTransfer();
    void OnDownloadResults();
    void OnDeleteRemote();
    void OnRefreshRemote();
    void OnCloseButton();
    void OnSiteSelected();
    void OnSendSite();
    void OnSendTestFiles();
    void OnSendText();
    void OnSendGraphics();
    void OnSendFile();
    void OnSendLocalItem();
    void OnTargetKillFocus();
    void LoadHistory();
    CString HistoryPath() const;

    // What each control of the dialog does while a transfer runs; every
    // control is in the table. A control that would drop, use or retarget
    // the connection (or change what the run reads) is disabled; Close asks
    // whether to stop the transfer and closes the dialog once it has
    // stopped; labels stay as they are.
    enum class WhileXfer { Disabled, AsksToStop, Label };
    struct XferRule {
        UINT id;
        WhileXfer rule;
    };
    static std::span<const XferRule> RulesWhileXfer();

    // Scrolling of a window made lower than its template: how far the
    // content can move (the window's height at start minus the client's),
    // and where it stands.
    int ScrollRange() const;
    int iScrollPos = 0;

    CTreeCtrl* LocalTree() { return static_cast<CTreeCtrl*>(GetDlgItem(IDC_LOCAL_TREE)); }
    CTreeCtrl* RemoteTree() { return static_cast<CTreeCtrl*>(GetDlgItem(IDC_REMOTE_TREE)); }
    // The path of a tree item as its tree builds it.
    CString LocalPath(HTREEITEM item);
    CString RemotePath(HTREEITEM item);
    // Finds a child by its text; null when there is none.
    static HTREEITEM Child(CTreeCtrl* tree, HTREEITEM parent, const CString& text);

protected:
    // While a transfer runs, no command or notice of a control reaches its
    // handler but Close's: the guard every handler asks.
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;
    void OnCancel() override;
    void OnOK() override {}
    void OnLocalExpanding(NMHDR* header, LRESULT* result);
    void OnRemoteExpanding(NMHDR* header, LRESULT* result);
    void OnLocalSelChanged(NMHDR* header, LRESULT* result);
    void OnRemoteSelChanged(NMHDR* header, LRESULT* result);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT IDC_LOCAL_TREE = 1086;
    static constexpr UINT IDC_REMOTE_TREE = 1070;
    void OnClose();
    void FillLocalTree(const CString& path);
    void ListLocalFolder(const CString& path, HTREEITEM item);
    void FillRemoteTree(bool connected, const CString& path);
    void ListRemoteFolder(const CString& path, HTREEITEM item);
    class XferRun;
    // One transfer under the busy guard, its summary shown after. A run
    // that lost the connection leaves the dialog disconnected; a Close
    // that asked during the run closes the dialog now.
    void RunXfer(XferWhat what, const std::function<void(FtpXfer&)>& run);
    // Close during a transfer: Yes cancels it and closes after.
    void AskToStop();
    void SetOptionControls(UINT option);
    void EnableTransfer();
    void PrepareXfer(FtpXfer& xfer, XferWhat what);
    // Whether the transfer may go on: one that would send the site archive
    // while it is an earlier run's asks first (No, the default, sends
    // nothing).
    bool ConfirmArchive(XferWhat what);
    void ShowSummary(const XferSummary& summary);
    void SaveHistory();
    XferWhat CheckedOption() const;
    CString CourseId() const;
    void ScrollTo(int position);
    // The download's folder browser: selects the start folder and shows
    // the selected folder as its status.
    static int BrowseFolderCallback(HWND browser, UINT message, LPARAM parameter, LPARAM data);

    std::unique_ptr<CFtpConnection> p_conn;
    CImageList m_images;
    XferPrgDlg m_progress;
    TextButton m_buttons[7];
    GroupBox m_group;
    int m_initHeight = 0;   // the window's height when the dialog opened
    bool m_closeWhenDone = false;   // Close was confirmed during the transfer
};
