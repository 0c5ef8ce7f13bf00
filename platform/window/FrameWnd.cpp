#include "platform/window/FrameWnd.h"

#include "platform/core/NativePath.h"
#include "platform/core/Resources.h"
#include "platform/window/ControlBar.h"
#include "platform/window/Document.h"
#include "platform/window/Gdi.h"
#include "platform/window/KeyState.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/StdCommands.h"
#include "platform/window/ToolTipCtrl.h"
#include "platform/window/View.h"
#include "platform/window/WinApp.h"
#include "platform/window/WndImpl.h"
#include "platform/window/QtText.h"

#include "platform/core/Registry.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// Where a popup's items come from; the bar points its menus at the menu
// drawn.
struct PopupSource {
    CMenu* menu = nullptr;
    int index = 0;
};

} // namespace

struct CFrameWnd::Bars {
    std::unique_ptr<CMenu> ownMenu;      // the menu of the frame's resource
    CMenu* menu = nullptr;               // the menu shown (own, or a child frame's)
    QPointer<QMenuBar> menuBar;
    std::vector<ACCEL> accelerators;
    std::optional<COLORREF> menuBackground;
    // A menu's entries on the bar: per entry whether it opens a submenu or
    // gives a command (which), the action that shows it, and for a submenu
    // where its items come from.
    struct Drawn {
        std::vector<std::pair<bool, UINT>> shape;
        QList<QAction*> actions;
        std::vector<std::shared_ptr<PopupSource>> sources;
    };
    Drawn current;
    // The entries shown before, kept off the bar: the main frame's menu and
    // a course frame's take turns on every open and close.
    std::optional<Drawn> previous;

    // The bar's height at `width`. Measuring lays out every title, so it is
    // measured again only when the titles, the width or the style sheet
    // changed since the last time.
    int BarHeight(int width)
    {
        QStringList titles;
        for (QAction* action : menuBar->actions())
            titles.push_back(action->text());
        const QString sheet = menuBar->styleSheet();
        if (measured.width != width || measured.titles != titles || measured.sheet != sheet)
            measured = {width, titles, sheet, menuBar->sizeHint().height()};
        return measured.height;
    }

private:
    struct Measured {
        int width = -1;
        QStringList titles;
        QString sheet;
        int height = 0;
    };
    Measured measured;
};

namespace {

constexpr UINT kMenuClosed = 0xFFFF;
// The program's name, the title of a main window without its own.
constexpr UINT kAppTitle = 57344;
// The Window menu's commands; the open windows' entries are
// kFirstWindowEntry + their index. View > Toolbar and View > Status Bar
// carry their bar's window id.
constexpr UINT ID_WINDOW_CASCADE = 57650;
constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
constexpr UINT ID_WINDOW_NEXT = 57654;
constexpr UINT kFirstWindowEntry = 0xFF00;
constexpr UINT ID_VIEW_TOOLBAR = AFX_IDW_TOOLBAR;
constexpr UINT ID_VIEW_STATUS_BAR = AFX_IDW_STATUS_BAR;
// The Window menu lists this many windows at most.
constexpr int kMaxListedWindows = 9;
// Cascaded windows step down and right by this much, for this many windows.
constexpr int kCascadeStep = 24;
constexpr int kCascadeSteps = 8;

CString FirstLine(const CString& text)
{
    const int lf = text.Find(u'\n');
    return lf >= 0 ? text.Left(lf) : text;
}

void FillQMenu(QMenu* qm, CMenu* menu, CFrameWnd* frame);

// A popup fills itself from its menu each time it opens, after the frame
// updated the items' states.
std::shared_ptr<PopupSource> HookPopup(QMenu* qm, CMenu* menu, CFrameWnd* frame, int index)
{
    QWidget* context = frame->GetImpl()->backend->Widget();
    auto source = std::make_shared<PopupSource>(PopupSource{menu, index});
    QObject::connect(qm, &QMenu::aboutToShow, context, [qm, source, frame] {
        frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(source->menu), static_cast<LPARAM>(source->index));
        qm->clear();
        FillQMenu(qm, source->menu, frame);
    });
    QObject::connect(qm, &QMenu::aboutToHide, context, [frame] {
        frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, kMenuClosed), 0);
    });
    return source;
}

void FillQMenu(QMenu* qm, CMenu* menu, CFrameWnd* frame)
{
    QWidget* context = frame->GetImpl()->backend->Widget();
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
        const UINT state = menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
        CString text;
        menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            qm->addSeparator();
            continue;
        }
        // Windows menus mark a shortcut after a tab and an access key with
        // "&"; the toolkit reads the same "&".
        if (CMenu* sub = menu->GetSubMenu(i)) {
            QMenu* child = qm->addMenu(ToQString(text));
            child->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
            FillQMenu(child, sub, frame);
            HookPopup(child, sub, frame, i);
            continue;
        }
        const UINT id = menu->GetMenuItemID(i);
        QAction* action = qm->addAction(ToQString(text));
        action->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
        action->setCheckable((state & MF_CHECKED) != 0);
        action->setChecked((state & MF_CHECKED) != 0);
        QObject::connect(action, &QAction::hovered, context, [frame, id, state] {
            frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(state)), 0);
            frame->PostMessage(WM_ENTERIDLE, MSGF_MENU, 0);
        });
        QObject::connect(action, &QAction::triggered, context, [frame, id] {
            frame->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
        });
    }
}

// Ctrl, Shift and Alt as they were at the key message.
bool AcceleratorMatches(const ACCEL& accel, UINT vk)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    if (ctrl != ((accel.fVirt & FCONTROL) != 0) || alt != ((accel.fVirt & FALT) != 0))
        return false;
    if (accel.fVirt & FVIRTKEY)
        return accel.key == vk && shift == ((accel.fVirt & FSHIFT) != 0);
    // A character accelerator: its letter, either case.
    const UINT ch = accel.key >= 'a' && accel.key <= 'z' ? accel.key - 'a' + 'A' : accel.key;
    return ch == vk;
}

UINT MatchingCommand(const std::vector<ACCEL>& table, UINT vk)
{
    for (const ACCEL& accel : table)
        if (AcceleratorMatches(accel, vk))
            return accel.cmd;
    return 0;
}

// Where the main window's place is kept between runs.
constexpr const char16_t* kPlacementSection = u"Main Window";
// A kept size below this is no place to open in: a window that the window
// system never sized, or one ended while minimised, would come back as a
// speck nobody can find or grow without a window manager.
constexpr LONG kSmallestKeptWidth = 320;
constexpr LONG kSmallestKeptHeight = 240;

// A top-level frame opens where it was last (when that is still on the
// screen), else centred in the screen's available area, never larger.
void PlaceTopLevel(CREATESTRUCT& cs)
{
    const CRect area = AvailableArea();
    CRect place(0, 0, std::min<LONG>(cs.cx, area.Width()), std::min<LONG>(cs.cy, area.Height()));
    place.MoveToXY(area.left + (area.Width() - place.Width()) / 2, area.top + (area.Height() - place.Height()) / 2);
    const CSize size(static_cast<LONG>(GetProfileInt(kPlacementSection, u"Width", 0)),
                     static_cast<LONG>(GetProfileInt(kPlacementSection, u"Height", 0)));
    const CPoint corner(static_cast<LONG>(GetProfileInt(kPlacementSection, u"Left", 0)),
                        static_cast<LONG>(GetProfileInt(kPlacementSection, u"Top", 0)));
    CRect kept(corner, CSize(std::min(size.cx, area.Width()), std::min(size.cy, area.Height())));
    CRect shown;
    if (size.cx >= kSmallestKeptWidth && size.cy >= kSmallestKeptHeight && area.PtInRect(corner) &&
        shown.IntersectRect(area, kept)) {
        // Kept whole on the screen: moved back in where it reaches past it.
        kept.MoveToXY(std::min(kept.left, area.right - kept.Width()), std::min(kept.top, area.bottom - kept.Height()));
        place = kept;
    }
    cs.x = place.left;
    cs.y = place.top;
    cs.cx = place.Width();
    cs.cy = place.Height();
}

void KeepPlacement(const CRect& r)
{
    WriteProfileInt(kPlacementSection, u"Left", r.left);
    WriteProfileInt(kPlacementSection, u"Top", r.top);
    WriteProfileInt(kPlacementSection, u"Width", r.Width());
    WriteProfileInt(kPlacementSection, u"Height", r.Height());
}

bool IsKnownFrameClass(const CString& name)
{
    return name == FRAME_CLASS || FindWindowClass(name) != nullptr;
}

} // namespace

bool IsCommandEnabled(CCmdTarget* target, UINT id)
{
    struct Probe : CCmdUI {
        bool enabled = true;
        void Enable(BOOL on) override
        {
            enabled = on != FALSE;
            m_bEnableChanged = TRUE;
        }
        void SetCheck(int) override {}
        void SetText(const char16_t*) override {}
    } probe;
    probe.m_nID = id;
    probe.DoUpdate(target, TRUE);
    return probe.enabled;
}

CFrameWnd* GetParentFrameOf(CWnd* wnd)
{
    for (CWnd* w = wnd; w; w = w->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(w))
            return frame;
    return nullptr;
}

// CFrameWnd.

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_DROPFILES()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
    ON_MESSAGE(WM_MENUSELECT, OnMenuSelect)
    ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() : m_bars(std::make_unique<Bars>()) {}

CFrameWnd::~CFrameWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    m_nIDHelp = resourceId;
    m_strTitle = FirstLine(LoadResString(resourceId));
    // A frame without a title of its own carries the program's.
    if (m_strTitle.IsEmpty() && !(style & WS_CHILD))
        m_strTitle = FirstLine(LoadResString(kAppTitle));
    CREATESTRUCT cs;
    cs.lpszClass = FRAME_CLASS;
    cs.lpszName = m_strTitle;
    cs.style = style;
    cs.cx = 1000;
    cs.cy = 700;
    if (!(style & WS_CHILD))
        PlaceTopLevel(cs);
    if (parent && (style & WS_CHILD)) {
        CRect area;
        parent->GetClientRect(&area);
        cs.cx = area.Width();
        cs.cy = area.Height();
    }
    if (!PreCreateWindow(cs) || !IsKnownFrameClass(cs.lpszClass))
        return FALSE;
    auto menu = std::make_unique<CMenu>();
    if (menu->LoadMenu(resourceId)) {
        m_bars->ownMenu = std::move(menu);
        m_bars->menu = m_bars->ownMenu.get();
    }
    if (std::optional<std::vector<ACCEL>> accel = ResourceModule::Current().GetAccelerators(resourceId))
        m_bars->accelerators = *accel;
    m_pCreateContext = context;
    const BOOL made = CreateEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style,
                               CRect(cs.x, cs.y, cs.x + cs.cx, cs.y + cs.cy), parent,
                               (cs.style & WS_CHILD) ? AFX_IDW_PANE_FIRST : 0);
    m_pCreateContext = nullptr;
    if (!made)
        return FALSE;
    if (!GetParent()) {
        const std::span<const BYTE> icon = ResourceModule::Current().GetIcon(resourceId);
        QPixmap pixmap;
        if (!icon.empty() && pixmap.loadFromData(icon.data(), static_cast<uint>(icon.size())))
            GetImpl()->backend->Widget()->setWindowIcon(QIcon(pixmap));
    }
    OnUpdateFrameTitle(TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate()
{
    if (!GetParent()) {
        QWidget* widget = GetImpl()->backend->Widget();
        m_bars->menuBar = new QMenuBar(widget);
        m_bars->menuBar->setNativeMenuBar(false);
        DrawMenuBar();
    }
    if (!OnCreateClient(m_pCreateContext))
        return -1;
    RecalcLayout();
    return 0;
}

CMenu* CFrameWnd::GetMenu() const { return m_bars->menu; }

void CFrameWnd::SetMenu(CMenu* menu)
{
    m_bars->menu = menu;
    DrawMenuBar();
}

void CFrameWnd::DrawMenuBar()
{
    QMenuBar* bar = m_bars->menuBar;
    if (!bar)
        return;
    struct Entry {
        CMenu* sub = nullptr;
        int index = 0;
        QString text;
        bool enabled = true;
    };
    std::vector<Entry> entries;
    std::vector<std::pair<bool, UINT>> shape;
    CMenu* menu = m_bars->menu;
    for (int i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
        const UINT state = menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
        CMenu* sub = menu->GetSubMenu(i);
        if (!sub && (state & MF_SEPARATOR))
            continue;
        shape.emplace_back(sub != nullptr, sub ? 0 : menu->GetMenuItemID(i));
        entries.push_back({sub, i, ToQString(text), !(state & (MF_GRAYED | MF_DISABLED))});
    }
    Bars::Drawn& current = m_bars->current;
    if (current.shape != shape || current.actions.size() != static_cast<qsizetype>(entries.size())) {
        // A showing bar lays all its entries out again for every entry added
        // or removed; hidden, it lays them out once, when shown below.
        bar->hide();
        for (QAction* action : current.actions)
            bar->removeAction(action);
        std::optional<Bars::Drawn>& previous = m_bars->previous;
        if (previous && previous->shape == shape) {
            std::swap(current, *previous);
            bar->addActions(current.actions);
        } else {
            // The bar's menus are its children: the entries shown before
            // last go for good.
            if (previous)
                for (QAction* action : previous->actions)
                    action->menu() ? action->menu()->deleteLater() : action->deleteLater();
            previous = std::move(current);
            current = Bars::Drawn{shape, {}, {}};
            for (const Entry& e : entries) {
                if (e.sub) {
                    // Its items are made as it opens (HookPopup), from the
                    // menu as it is then, so the bar costs the same however
                    // long a submenu grows.
                    QMenu* qm = bar->addMenu(e.text);
                    current.sources.push_back(HookPopup(qm, e.sub, this, e.index));
                    current.actions.push_back(qm->menuAction());
                } else {
                    QAction* action = bar->addAction(e.text);
                    QObject::connect(action, &QAction::triggered, GetImpl()->backend->Widget(),
                                     [this, id = shape[current.actions.size()].second] {
                                         PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
                                     });
                    current.sources.push_back(nullptr);
                    current.actions.push_back(action);
                }
            }
        }
    }
    // The entries follow the menu: titles, states and where each submenu's
    // items come from.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        QAction* action = current.actions[static_cast<qsizetype>(k)];
        action->setText(entries[k].text);
        if (QMenu* qm = action->menu())
            qm->setEnabled(entries[k].enabled);
        if (const std::shared_ptr<PopupSource>& source = current.sources[k])
            *source = PopupSource{entries[k].sub, entries[k].index};
    }
    CRect client;
    GetClientRect(&client);
    bar->setGeometry(0, 0, client.Width(), m_bars->BarHeight(client.Width()));
    bar->setVisible(menu != nullptr);
}

// The pale band of a grayed item.
constexpr COLORREF kDisabledHighlight = RGB(214, 220, 234);

void CFrameWnd::SetMenuBackground(COLORREF color)
{
    m_bars->menuBackground = color;
    QMenuBar* bar = m_bars->menuBar;
    if (!bar)
        return;
    const auto hex = [](COLORREF c) {
        return QStringLiteral("#%1%2%3")
            .arg(GetRValue(c), 2, 16, QLatin1Char('0'))
            .arg(GetGValue(c), 2, 16, QLatin1Char('0'))
            .arg(GetBValue(c), 2, 16, QLatin1Char('0'));
    };
    // The highlighted item is a dark band with white text (over 4.5:1 on
    // any pale background), the item under the pointer or the keys alike.
    // A grayed item stays gray: plain on the background, and highlighted
    // on a pale band, so that it never looks like one that can be chosen.
    const QString sheet =
        QStringLiteral("QMenuBar, QMenu { background-color: %1; color: %2; }"
                       " QMenuBar::item { background-color: transparent; }"
                       " QMenuBar::item:selected, QMenuBar::item:pressed, QMenu::item:selected"
                       " { background-color: %3; color: %4; }"
                       " QMenu::item:disabled { color: %5; }"
                       " QMenu::item:disabled:selected { background-color: %6; color: %5; }")
            .arg(hex(color), hex(GetSysColor(COLOR_MENUTEXT)), hex(GetSysColor(COLOR_MENUHILIGHT)), hex(GetSysColor(COLOR_HIGHLIGHTTEXT)),
                 hex(GetSysColor(COLOR_GRAYTEXT)), hex(kDisabledHighlight));
    // Setting a style sheet restyles the bar and every menu in it, long
    // ones included; menus added later take the bar's sheet anyway.
    if (bar->styleSheet() != sheet)
        bar->setStyleSheet(sheet);
}

int CFrameWnd::GetMenuBarHeight() const
{
    if (!m_bars->menuBar || !m_bars->menu)
        return 0;
    CRect client;
    GetClientRect(&client);
    return m_bars->BarHeight(client.Width());
}

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd)
        return;
    CRect area;
    GetClientRect(&area);
    if (QMenuBar* bar = m_bars->menuBar)
        bar->setGeometry(0, 0, area.Width(), m_bars->BarHeight(area.Width()));
    area.top += GetMenuBarHeight();
    RepositionBars(this, AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST, reposDefault, nullptr,
                   &area);
}

BOOL CFrameWnd::OnCreateClient(CCreateContext* context)
{
    if (context && context->m_newView)
        return CreateView(context) != nullptr;
    return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* context, UINT id, CWnd* parent)
{
    if (!context || !context->m_newView)
        return nullptr;
    CView* view = context->m_newView(context->m_pCurrentDoc);
    if (!view)
        return nullptr;
    view->m_bAutoDelete = TRUE;
    CWnd* host = parent ? parent : this;
    CRect area;
    host->GetClientRect(&area);
    if (!view->Create(FRAME_CLASS, u"", WS_CHILD | WS_VISIBLE, area, host, id)) {
        delete view;
        return nullptr;
    }
    if (context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(view);
    context->m_pLastView = view;
    return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible)
{
    CView* first = nullptr;
    if (doc) {
        const std::vector<CView*> views = doc->GetViews();
        for (CView* view : views) {
            if (GetParentFrameOf(view) != this)
                continue;
            if (!first)
                first = view;
            view->OnInitialUpdate();
        }
    }
    if (first)
        SetActiveView(first);
    OnUpdateFrameTitle(TRUE);
    if (makeVisible)
        ShowWindow(SW_SHOW);
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify)
{
    CView* old = m_pActiveView;
    if (old == view)
        return;
    m_pActiveView = view;
    if (!notify)
        return;
    if (old && old->m_hWnd)
        old->OnActivateView(FALSE, view, old);
    if (view && view->m_hWnd)
        view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!m_hWnd)
        return;
    CString title = m_strTitle;
    CDocument* doc = GetActiveDocument();
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc)
        title = PathForDisplay(doc->GetTitle()) + u" - " + m_strTitle;
    if (title != GetWindowText())
        SetWindowText(title);
}

CWnd* CFrameWnd::GetMessageBar() const { return GetDlgItem(static_cast<int>(AFX_IDW_STATUS_BAR)); }

void CFrameWnd::SetMessageText(const char16_t* text)
{
    if (CWnd* bar = GetMessageBar()) {
        if (auto* status = dynamic_cast<CStatusBar*>(bar))
            status->SetPaneText(0, text);
        else
            bar->SetWindowText(text);
    }
}

void CFrameWnd::SetMessageText(UINT id)
{
    CString message;
    GetMessageString(id, message);
    SetMessageText(message.GetString());
}

void CFrameWnd::GetMessageString(UINT id, CString& message) const
{
    message = FirstLine(LoadResString(id));
}

UINT CFrameWnd::AcceleratorCommand(UINT virtualKey) const { return MatchingCommand(m_bars->accelerators, virtualKey); }

UINT AcceleratorCommandOf(UINT resourceId, UINT virtualKey)
{
    const std::optional<std::vector<ACCEL>> table = ResourceModule::Current().GetAccelerators(resourceId);
    return table ? MatchingCommand(*table, virtualKey) : 0;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN)
        return FALSE;
    // F10 alone opens the menu bar's first menu, as on the desktop; the
    // arrow keys go on from there.
    if (msg->wParam == VK_F10 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0 &&
        GetKeyState(VK_MENU) >= 0 && m_bars->menuBar && m_bars->menuBar->isVisible()) {
        for (QAction* action : m_bars->menuBar->actions())
            if (action->isVisible() && action->isEnabled()) {
                m_bars->menuBar->setActiveAction(action);
                return TRUE;
            }
    }
    const UINT command = AcceleratorCommand(static_cast<UINT>(msg->wParam));
    if (!command)
        return FALSE;
    // The outermost frame routes the command: through the active course
    // window first, then itself and the application, so a key a course
    // window shares with the main window reaches whoever handles it. A key
    // runs its command only while the command's update rule enables it, as
    // its menu item does; a grayed one swallows the key.
    CFrameWnd* route = this;
    while (CFrameWnd* outer = GetParentFrameOf(route->GetParent()))
        route = outer;
    if (IsCommandEnabled(route, command))
        route->SendMessage(WM_COMMAND, MAKEWPARAM(command, 1), 0);
    return TRUE;
}

BOOL CFrameWnd::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    auto* info = reinterpret_cast<NMTTDISPINFO*>(lp);
    if (!info || info->hdr.code != TTN_NEEDTEXTW)
        return CWnd::OnNotify(wp, lp, result);
    UINT id = static_cast<UINT>(info->hdr.idFrom);
    if (info->uFlags & TTF_IDISHWND) {
        CWnd* control = FromHandle(reinterpret_cast<HWND>(info->hdr.idFrom));
        id = control ? static_cast<UINT>(control->GetDlgCtrlID()) : 0;
        // A bar's own id is its View menu command's, not a tip of its
        // empty places.
        if (id >= AFX_IDW_CONTROLBAR_FIRST && id <= AFX_IDW_CONTROLBAR_LAST)
            id = 0;
    }
    const CString text = id ? LoadResString(id) : CString();
    const int lf = text.Find(u'\n');
    const CString tip = lf >= 0 ? text.Mid(lf + 1) : CString();
    const int n = std::min(tip.GetLength(), static_cast<int>(std::size(info->szText)) - 1);
    for (int i = 0; i < n; ++i)
        info->szText[i] = tip[i];
    info->szText[n] = 0;
    info->lpszText = nullptr;
    *result = 0;
    return TRUE;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* cmdUI, bool probe)
{
    if (m_pActiveView && m_pActiveView->m_hWnd && m_pActiveView->OnCmdMsg(id, code, cmdUI, probe))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code, cmdUI, probe))
        return TRUE;
    // A frame inside another frame leaves the application to the outer one.
    if (GetParentFrameOf(GetParent()))
        return FALSE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, cmdUI, probe);
}

void CFrameWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CFrameWnd::OnClose()
{
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        if (!app->SaveAllModified())
            return;
        app->CloseAllDocuments(FALSE);
        DestroyWindow();
        return;
    }
    if (doc && doc->GetViews().size() == static_cast<std::size_t>(std::count_if(
                   doc->GetViews().begin(), doc->GetViews().end(),
                   [this](CView* v) { return GetParentFrameOf(v) == this; }))) {
        doc->CloseDocument();
        return;
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy()
{
    m_pActiveView = nullptr;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        CRect place;
        GetWindowRect(&place);
        if (!IsIconic())
            KeepPlacement(place);
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

void CFrameWnd::OnDropFiles(HDROP drop)
{
    CWinApp* app = AfxGetApp();
    const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr);
    for (UINT i = 0; i < count && app; ++i) {
        CString path;
        DragQueryFile(drop, i, &path);
        app->OpenDocumentFile(path);
    }
    DragFinish(drop);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    OnUpdateFrameTitle(TRUE);
    // The first idle turn shows the idle prompt.
    if (m_nIDLastMessage == 0 && m_nIDTracking == 0 && GetMessageBar())
        SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    return 0;
}

LRESULT CFrameWnd::OnInitMenuPopup(WPARAM wp, LPARAM)
{
    auto* popup = reinterpret_cast<CMenu*>(wp);
    if (!popup)
        return 0;
    CWinApp* app = AfxGetApp();
    if (CRecentFileList* recent = app ? app->GetRecentFileList() : nullptr)
        recent->UpdateMenu(*popup);
    UpdateMenuCommands(*popup, this, TRUE);
    return 0;
}

LRESULT CFrameWnd::OnMenuSelect(WPARAM wp, LPARAM lp)
{
    const UINT id = LOWORD(static_cast<DWORD>(wp));
    const UINT flags = HIWORD(static_cast<DWORD>(wp));
    if (flags == kMenuClosed && lp == 0) {
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
        SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    } else if (id == 0 || (flags & (MF_SEPARATOR | MF_POPUP))) {
        m_nIDTracking = 0;
    } else if (id >= 0xF000 && id < 0xF1F0) {
        m_nIDTracking = AFX_IDS_SCFIRST + (id - 0xF000) / 16;
    } else {
        m_nIDTracking = id;
    }
    return 0;
}

LRESULT CFrameWnd::OnEnterIdle(WPARAM wp, LPARAM)
{
    if (wp == MSGF_MENU && m_nIDTracking != m_nIDLastMessage)
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
    return 0;
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wp, LPARAM lp)
{
    const UINT last = m_nIDLastMessage;
    const UINT id = static_cast<UINT>(wp);
    if (lp)
        SetMessageText(reinterpret_cast<const char16_t*>(lp));
    else if (id)
        SetMessageText(id);
    else
        SetMessageText(u"");
    m_nIDLastMessage = m_nIDTracking = id;
    return last;
}

// CMDIFrameWnd.

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_CLOSE()
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitWindowMenu)
    ON_COMMAND_RANGE(ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, OnWindowCommand)
    ON_COMMAND(ID_WINDOW_NEXT, OnWindowNext)
    ON_COMMAND_RANGE(kFirstWindowEntry, kFirstWindowEntry + kMaxListedWindows - 1, OnWindowChosen)
    ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, OnUpdateBarMenu)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

CMDIFrameWnd::~CMDIFrameWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const { return m_active; }

CWnd* CMDIFrameWnd::GetMDIClient() const { return m_client.get(); }

BOOL CMDIFrameWnd::OnCreateClient(CCreateContext*)
{
    m_client = std::make_unique<CWnd>();
    return m_client->Create(u"MDICLIENT", u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                            AFX_IDW_MDICLIENT);
}

void CMDIFrameWnd::RecalcLayout(BOOL notify)
{
    CFrameWnd::RecalcLayout(notify);
    ArrangeChildren();
}

void CMDIFrameWnd::ArrangeChildren()
{
    if (!m_client || !m_client->m_hWnd)
        return;
    CRect area;
    m_client->GetClientRect(&area);
    // One window left needs no arrangement: it fills the area again.
    if (m_children.size() < 2)
        m_arrangement = Arrangement::Maximised;
    const int count = static_cast<int>(m_children.size());
    for (int i = 0; i < count; ++i) {
        CMDIChildWnd* child = m_children[static_cast<std::size_t>(i)];
        CRect place = area;
        if (m_arrangement == Arrangement::Cascade) {
            const int step = kCascadeStep * std::min(i, kCascadeSteps);
            place = CRect(area.left + step, area.top + step, area.left + step + area.Width() * 3 / 4,
                          area.top + step + area.Height() * 3 / 4);
        } else if (m_arrangement == Arrangement::Tile) {
            place = CRect(area.left, area.top + area.Height() * i / count, area.right,
                          area.top + area.Height() * (i + 1) / count);
        }
        child->MoveWindow(place);
        if (m_arrangement != Arrangement::Maximised)
            child->ShowWindow(SW_SHOW);
    }
    if (m_active && m_active->m_hWnd)
        m_active->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CMDIFrameWnd::MDICascade()
{
    m_arrangement = Arrangement::Cascade;
    ArrangeChildren();
}

void CMDIFrameWnd::MDITile()
{
    m_arrangement = Arrangement::Tile;
    ArrangeChildren();
}

void CMDIFrameWnd::MDINext()
{
    if (m_children.empty())
        return;
    const auto at = std::find(m_children.begin(), m_children.end(), m_active);
    const auto next = at == m_children.end() || std::next(at) == m_children.end() ? m_children.begin() : std::next(at);
    MDIActivate(*next);
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* child)
{
    if (child && std::find(m_children.begin(), m_children.end(), child) == m_children.end())
        return;
    m_active = child;
    if (m_arrangement == Arrangement::Maximised)
        for (CMDIChildWnd* c : m_children)
            if (c != child)
                c->ShowWindow(SW_HIDE);
    CMenu* menu = child && child->m_bars->ownMenu ? child->m_bars->ownMenu.get() : m_bars->ownMenu.get();
    if (menu != GetMenu())
        SetMenu(menu);
    if (child) {
        if (m_arrangement == Arrangement::Maximised) {
            CRect area;
            m_client->GetClientRect(&area);
            child->SetWindowPos(&CWnd::wndTop, area.left, area.top, area.Width(), area.Height(), SWP_SHOWWINDOW);
        } else {
            child->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        }
        if (CView* view = child->GetActiveView(); view && view->m_hWnd)
            view->SetFocus();
    }
    // The frame is active with its (perhaps new) menu.
    SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    OnUpdateFrameTitle(TRUE);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() { return m_active ? static_cast<CFrameWnd*>(m_active) : this; }

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    return m_active ? m_active->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg)
{
    // Only a key the frame itself got: the controls of its bars keep their
    // own keys.
    if (msg->hwnd == m_hWnd && m_active && m_active->m_hWnd && m_active->PreTranslateMessage(msg))
        return TRUE;
    return CFrameWnd::PreTranslateMessage(msg);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, CCmdUI* cmdUI, bool probe)
{
    if (m_active && m_active->m_hWnd && m_active->OnCmdMsg(id, code, cmdUI, probe))
        return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, cmdUI, probe);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL addToTitle)
{
    if (!m_hWnd)
        return;
    CString title = m_strTitle;
    CDocument* doc = GetActiveDocument();
    // The program, the active document, and "*" while it has unsaved changes.
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc)
        title = m_strTitle + u" - " + PathForDisplay(doc->GetTitle()) + (doc->IsModified() ? u"*" : u"");
    if (title != GetWindowText())
        SetWindowText(title);
}

LRESULT CMDIFrameWnd::OnInitWindowMenu(WPARAM wp, LPARAM lp)
{
    auto* popup = reinterpret_cast<CMenu*>(wp);
    // The Window menu is the popup that holds Cascade: the list of windows
    // after it is made again, as the windows are now.
    if (popup && popup->GetMenuState(ID_WINDOW_CASCADE, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
        for (int i = popup->GetMenuItemCount() - 1; i >= 0; --i) {
            const UINT id = popup->GetMenuItemID(i);
            const bool listed = id >= kFirstWindowEntry && id < kFirstWindowEntry + kMaxListedWindows;
            const bool separator = (popup->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) != 0;
            if (!listed && !(separator && i == popup->GetMenuItemCount() - 1))
                break;
            popup->RemoveMenu(static_cast<UINT>(i), MF_BYPOSITION);
        }
        const int count = std::min(static_cast<int>(m_children.size()), kMaxListedWindows);
        if (count > 0)
            popup->AppendMenu(MF_SEPARATOR);
        for (int i = 0; i < count; ++i) {
            CMDIChildWnd* child = m_children[static_cast<std::size_t>(i)];
            CString text;
            text.Format(u"&%d %s", i + 1, child->GetWindowText().GetString());
            popup->AppendMenu(MF_STRING | (child == m_active ? MF_CHECKED : 0),
                              kFirstWindowEntry + static_cast<UINT>(i), text.GetString());
        }
    }
    return CFrameWnd::OnInitMenuPopup(wp, lp);
}

void CMDIFrameWnd::OnWindowCommand(UINT id)
{
    if (id == ID_WINDOW_CASCADE)
        MDICascade();
    else
        MDITile();
}

void CMDIFrameWnd::OnWindowNext() { MDINext(); }

void CMDIFrameWnd::OnWindowChosen(UINT id)
{
    const std::size_t index = id - kFirstWindowEntry;
    if (index < m_children.size())
        MDIActivate(m_children[index]);
}

void CMDIFrameWnd::OnBarCheck(UINT id)
{
    CWnd* bar = GetDlgItem(static_cast<int>(id));
    if (!bar)
        return;
    bar->ShowWindow((bar->GetStyle() & WS_VISIBLE) ? SW_HIDE : SW_SHOW);
    RecalcLayout();
}

void CMDIFrameWnd::OnUpdateBarMenu(CCmdUI* cmdUI)
{
    CWnd* bar = GetDlgItem(static_cast<int>(cmdUI->m_nID));
    cmdUI->Enable(bar != nullptr);
    cmdUI->SetCheck(bar && (bar->GetStyle() & WS_VISIBLE) ? 1 : 0);
}

void CMDIFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && !app->SaveAllModified())
        return;
    if (app)
        app->CloseAllDocuments(FALSE);
    DestroyWindow();
}

// CMDIChildWnd.

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context)
{
    CWnd* main = parent ? parent : AfxGetMainWnd();
    m_frame = dynamic_cast<CMDIFrameWnd*>(main);
    if (!m_frame || !m_frame->GetMDIClient())
        return FALSE;
    if (!CFrameWnd::LoadFrame(resourceId, style | WS_CHILD, m_frame->GetMDIClient(), context))
        return FALSE;
    m_frame->m_children.push_back(this);
    m_frame->ArrangeChildren();
    return TRUE;
}

void CMDIChildWnd::MDIActivate()
{
    if (m_frame)
        m_frame->MDIActivate(this);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL)
{
    if (!m_hWnd)
        return;
    CDocument* doc = GetActiveDocument();
    const CString title = doc ? PathForDisplay(doc->GetTitle()) : m_strTitle;
    if (title != GetWindowText())
        SetWindowText(title);
}

void CMDIChildWnd::OnClose()
{
    CFrameWnd::OnClose();
}

void CMDIChildWnd::OnDestroy()
{
    if (m_frame) {
        auto& children = m_frame->m_children;
        children.erase(std::remove(children.begin(), children.end(), this), children.end());
        if (m_frame->m_active == this)
            m_frame->m_active = nullptr;
        if (m_frame->m_hWnd) {
            m_frame->ArrangeChildren();
            if (!m_frame->m_active)
                m_frame->MDIActivate(children.empty() ? nullptr : children.back());
        }
    }
    CFrameWnd::OnDestroy();
}
