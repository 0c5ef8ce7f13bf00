/*
 * Shows the start-up picture in a window that owns its object: ShowSplashScreen makes it, the
 * timer or a caller destroys it, and PostNcDestroy deletes the object after the window. A
 * file-level pointer marks the current one, and the destructor clears it so that another can be
 * shown later. Nothing shows until EnableSplashScreen has allowed it.
 */
#include "app/CSplashWnd.h"

#include "app/ArrowCursor.h"
#include "platform/window/WinApp.h"

namespace {
bool g_allowed = false;
CSplashWnd* g_current = nullptr;
const char16_t* const kClassName = u"LxrSplash";
} // namespace

BEGIN_MESSAGE_MAP(CSplashWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CSplashWnd::EnableSplashScreen(BOOL enable) { g_allowed = enable != FALSE; }

CSplashWnd* CSplashWnd::Current() { return g_current; }

void CSplashWnd::ShowSplashScreen(CWnd* owner)
{
    if (!g_allowed || g_current)
        return;
    auto* splash = new CSplashWnd;
    if (!splash->m_bitmap.LoadBitmap(kBitmapId)) {
        delete splash;
        return;
    }
    // The class stays registered after the first splash, so a later one finds it.
    if (!FindWindowClass(kClassName)) {
        WNDCLASS wc;
        wc.hCursor = kArrowCursor;
        wc.lpszClassName = kClassName;
        AfxRegisterClass(wc);
    }
    const CSize size = splash->m_bitmap.GetBitmapDimension();
    // Topmost: the dialog that shows it comes up after it and must not
    // cover it.
    g_current = splash;
    if (!splash->CreateEx(WS_EX_TOPMOST, kClassName, nullptr, WS_POPUP | WS_VISIBLE, CRect(0, 0, size.cx, size.cy),
                          owner, 0)) {
        delete splash;
        return;
    }
    // Paints now instead of waiting for the message loop to get round to it.
    splash->UpdateWindow();
}

CSplashWnd::~CSplashWnd()
{
    // An object deleted before it became current, as after a failed bitmap load, leaves the
    // pointer alone.
    if (g_current == this)
        g_current = nullptr;
}

int CSplashWnd::OnCreate()
{
    if (CWnd::OnCreate() == -1)
        return -1;
    // Centred over the owner, or over the screen without one.
    CRect own;
    GetWindowRect(&own);
    CRect over;
    if (CWnd* owner = GetOwner(); owner && owner->GetSafeHwnd())
        owner->GetWindowRect(&over);
    else
        over = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    // Half the spare room goes on either side: a 400 wide picture over an owner 800 wide at left
    // 100 starts at 300.
    MoveWindow(over.left + (over.Width() - own.Width()) / 2, over.top + (over.Height() - own.Height()) / 2,
               own.Width(), own.Height(), FALSE);
    SetTimer(kTimerId, kShowMs);
    return 0;
}

void CSplashWnd::OnPaint()
{
    CPaintDC dc(this);
    BITMAP bm;
    m_bitmap.GetBitmap(&bm);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_bitmap);
    dc.BitBlt(0, 0, bm.bmWidth, bm.bmHeight, &memory, 0, 0, SRCCOPY);
    // The member bitmap must be free again before the context goes, since the next paint selects
    // it anew.
    memory.SelectObject(old);
}

void CSplashWnd::OnTimer(UINT_PTR)
{
    HideSplashScreen();
}

void CSplashWnd::HideSplashScreen()
{
    // Leads to PostNcDestroy, which deletes this object, so no member may be used after this call.
    DestroyWindow();
    if (CWnd* main = AfxGetMainWnd(); main && main->GetSafeHwnd())
        main->UpdateWindow();
}

void CSplashWnd::PostNcDestroy()
{
    // Requires an object made with new, as ShowSplashScreen does.
    delete this;
}
