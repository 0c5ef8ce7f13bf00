#include "app/StartDlg.h"

#include "app/CSplashWnd.h"
#include "app/CTovrin1App.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/CStdioFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Resources.h"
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
        for (int i = 0; p_recent && i < p_recent->GetCount(); ++i)
            p_list->AddString((*p_recent)[i].GetString());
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
