#include "app/StartDlg.h"

#include "app/CSplashWnd.h"
#include "app/CTovrin1App.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
#include "platform/window/DC.h"
#include "platform/window/WinApp.h"
#include "resources/dialogs/startup.h"

#include <algorithm>

namespace {

// A control's text, or the mark of a missing string.
CString TextOrMissing(UINT id)
{
    const CString text = LoadResString(id);
    return text.IsEmpty() ? CString(u"Missing   ***") : text;
}

// A project the dialog can offer: a file that opens for reading.
bool Readable(const CString& path)
{
    if (IsFolder(path))
        return false;
    CStdioFile file;
    return file.Open(path, "rb");
}

// A path as the list can show it whole. One too long keeps its end, where
// two courses differ (their folders and file names), and gives up what
// lies nearest the root for an ellipsis: whole folders while that is
// enough, else the start of the last ones. Cut at its right edge, two long
// paths of one folder would look the same.
CString FittedPath(const CString& path, CDC& dc, int width)
{
    if (dc.GetTextExtent(path).cx <= width)
        return path;
    const CString ellipsis = u"\u2026";
    // Whole folders go while the course's own folder stays in sight.
    const int name = path.ReverseFind(u'/');
    for (int slash = path.Find(u'/', 1); slash >= 0 && slash < name; slash = path.Find(u'/', slash + 1))
        if (dc.GetTextExtent(ellipsis + path.Mid(slash)).cx <= width)
            return ellipsis + path.Mid(slash);
    int keep = 1;
    while (keep < path.GetLength() && dc.GetTextExtent(ellipsis + path.Right(keep + 1)).cx <= width)
        ++keep;
    return ellipsis + path.Right(keep);
}

} // namespace

BEGIN_MESSAGE_MAP(StartDlg, BDlg)
    ON_BN_CLICKED(IDC_STARTUP_NEW, OnNewCourse)
    ON_BN_CLICKED(IDC_STARTUP_OPEN, OnOpen)
    ON_BN_CLICKED(IDC_STARTUP_CLOSE, OnClose)
    ON_BN_CLICKED(IDC_STARTUP_OPEN_RECENT, OnOpenRecent)
    ON_LBN_SELCHANGE(IDC_STARTUP_RECENT, OnSelChange)
    ON_LBN_DBLCLK(IDC_STARTUP_RECENT, OnOpenRecent)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

StartDlg::StartDlg(CWnd* parent) : BDlg(kTemplate, parent) {}

BOOL StartDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    CSplashWnd::EnableSplashScreen(TRUE);
    CSplashWnd::ShowSplashScreen(this);

    CWinApp* app = AfxGetApp();
    p_recent = app ? app->GetRecentFileList() : nullptr;
    if (p_recent)
        p_recent->ReadList();
    if (CTovrin1App* tovrin = GetTovrin1App())
        tovrin->iStartShown = 1;
    if (p_doc)
        p_doc->iMakeDir = 1;

    iEntries = p_recent ? p_recent->GetCount() : 0;

    TextButton* buttons[] = {&btnClose, &btnOpen, &btnNew, &btnOpenRecent};
    const UINT ids[] = {IDC_STARTUP_CLOSE, IDC_STARTUP_OPEN, IDC_STARTUP_NEW, IDC_STARTUP_OPEN_RECENT};
    for (int i = 0; i < 4; ++i)
        buttons[i]->Bind(ids[i], this);
    btnOpenRecent.EnableWindow(FALSE);
    // Until a recent course is chosen Enter means Open Other..., the
    // button the focus starts on.
    SetDefID(IDC_STARTUP_OPEN);
    p_list = static_cast<CListBox*>(GetDlgItem(IDC_STARTUP_RECENT));

    SetWindowText(LoadResString(IDS_STARTUP_CAPTION));
    for (UINT id : {IDC_STARTUP_NEW, IDC_STARTUP_OPEN, IDC_STARTUP_CLOSE, IDC_STARTUP_RECENT_LABEL,
                    IDC_STARTUP_OPEN_RECENT})
        SetDlgItemText(static_cast<int>(id), TextOrMissing(id));

    PruneRecent();

    if (p_list) {
        p_list->ResetContent();
        // The lines stand for the entries by their order; what a line shows
        // is only for the eye.
        CRect room;
        p_list->GetClientRect(&room);
        CClientDC dc(p_list);
        CFont* old = dc.SelectObject(p_list->GetFont());
        const int width = room.Width() - 2 * GetSystemMetrics(SM_CXEDGE) - 4;
        for (int i = 0; p_recent && i < p_recent->GetCount(); ++i)
            p_list->AddString(FittedPath(PathForDisplay((*p_recent)[i]), dc, width).GetString());
        dc.SelectObject(old);
    }
    bReady = TRUE;
    return TRUE;
}

void StartDlg::PruneRecent()
{
    if (!p_recent)
        return;
    for (int i = 0; i < p_recent->GetCount();) {
        if (p_doc)
            p_doc->iMakeDir = 0;
        if (Readable((*p_recent)[i]))
            ++i;
        else
            p_recent->Remove(i);
    }
    p_recent->WriteList();
}

void StartDlg::OnNewCourse()
{
    EndDialog(IDCANCEL);
    if (CTovrin1App* app = GetTovrin1App())
        app->iNewCourse = 1;
    if (p_doc) {
        p_doc->iJustOpened = 1;
        p_doc->EditTitlePage();
    }
}

void StartDlg::OnOpen()
{
    if (CTovrin1App* app = GetTovrin1App())
        app->OpenFromStart();
    EndDialog(static_cast<int>(kOpened));
}

void StartDlg::OnClose()
{
    EndDialog(0);
}

void StartDlg::OnSelChange()
{
    btnOpenRecent.EnableWindow(TRUE);
    SetDefID(IDC_STARTUP_OPEN_RECENT);
    GetDlgItem(IDC_STARTUP_OPEN)->Invalidate();
    btnOpenRecent.Invalidate();
    btnOpenRecent.UpdateWindow();
}

void StartDlg::OnOpenRecent()
{
    const int line = p_list ? p_list->GetCurSel() : -1;
    if (line < 0)
        return;
    EndDialog(static_cast<int>(kOpenedRecent));
    // The lines are the list's entries in order.
    if (CTovrin1App* app = GetTovrin1App())
        app->OpenRecentProject(line);
}

void StartDlg::OnSize(UINT type, int cx, int cy)
{
    BDlg::OnSize(type, cx, cy);
    if (!bReady || !p_list || !p_list->GetSafeHwnd())
        return;
    CRect list;
    p_list->GetWindowRect(&list);
    ScreenToClient(&list);
    const int width = std::max(0, cx - kListMargin - static_cast<int>(list.left));
    const int height = std::max(0, cy - kListMargin - static_cast<int>(list.top));
    p_list->MoveWindow(list.left, list.top, width, height);
}

void StartDlg::OnDestroy()
{
    // The splash belongs to the dialog and goes with it.
    if (CSplashWnd* splash = CSplashWnd::Current(); splash && splash->GetOwner() == this)
        splash->HideSplashScreen();
    BDlg::OnDestroy();
}
