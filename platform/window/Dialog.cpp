#include "platform/window/Dialog.h"
#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Edit.h"
#include "platform/window/KeyState.h"
#include "platform/window/ListBox.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/ListCtrl.h"
#include "platform/window/ProgressCtrl.h"
#include "platform/window/ScrollBar.h"
#include "platform/window/SpinButtonCtrl.h"
#include "platform/window/Static.h"
#include "platform/window/TabCtrl.h"
#include "platform/window/ToolBar.h"
#include "platform/window/TreeCtrl.h"
#include "platform/window/WinApp.h"
#include "platform/window/WndImpl.h"

#include "platform/core/MessageBox.h"

#include "platform/window/GdiImpl.h"
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFontMetrics>
#include <QEventLoop>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace {

// Rounds half away from zero, as the dialog manager does.
int MulDiv(int value, int numerator, int denominator)
{
    const long long p = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(p >= 0 ? (p + half) / denominator : -((-p + half) / denominator));
}

constexpr DWORD DC_HASDEFID = 0x534B;

bool IsPushButton(const CWnd* w)
{
    if (w->GetClassName().CompareNoCase(u"BUTTON") != 0)
        return false;
    const DWORD type = w->GetStyle() & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

bool IsClass(const CWnd* w, const char16_t* name) { return w->GetClassName().CompareNoCase(name) == 0; }

// Labels and group frames never take the focus, whatever their style says.
bool IsFocusable(const CWnd* w)
{
    return !IsClass(w, u"STATIC") && !IsGroupFrame(w) &&
           w->IsWindowVisible() && w->IsWindowEnabled();
}

bool CanTakeFocus(const CWnd* w) { return (w->GetStyle() & WS_TABSTOP) && IsFocusable(w); }

// A dialog inside another (a panel, a property page) is part of the outer
// one's tab order: its controls come where it was made.
void CollectTabStops(const CWnd* parent, std::vector<CWnd*>& out)
{
    for (CWnd* c : TabOrderOf(parent)) {
        if (IsClass(c, DIALOG_CLASS) && c->IsWindowVisible())
            CollectTabStops(c, out);
        else if (CanTakeFocus(c))
            out.push_back(c);
    }
}

// The next (or previous) control that takes the focus, wrapping around.
CWnd* NextTabStop(const CWnd* dialog, CWnd* focus, bool backwards)
{
    std::vector<CWnd*> stops;
    CollectTabStops(dialog, stops);
    if (stops.empty())
        return nullptr;
    const auto at = std::find(stops.begin(), stops.end(), focus);
    const std::size_t n = stops.size();
    if (at == stops.end())
        return backwards ? stops.back() : stops.front();
    const std::size_t i = static_cast<std::size_t>(at - stops.begin());
    return stops[backwards ? (i + n - 1) % n : (i + 1) % n];
}

bool IsRadio(const CWnd* w)
{
    const UINT type = w->GetStyle() & BS_TYPEMASK;
    return IsClass(w, u"BUTTON") && (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON);
}

// The arrow keys move from a button to the next button of its group,
// wrapping inside the group, and from a radio button to the next radio
// button of its group: a dialog that marks no groups keeps the radio buttons
// of one group box together. They never leave the buttons for a text box between them (an
// answer's key to its feedback), where the keys would start typing. A radio
// button reached is clicked unless it is on (an automatic one is chosen,
// the parent decides for the others).
bool MoveInGroup(CWnd* focus, bool backwards)
{
    if (!focus || !IsClass(focus, u"BUTTON"))
        return false;
    std::vector<CWnd*> group;
    for (CWnd* c : ControlGroupOf(focus))
        if (c == focus || (IsFocusable(c) && IsClass(c, u"BUTTON") && (!IsRadio(focus) || IsRadio(c))))
            group.push_back(c);
    const auto at = std::find(group.begin(), group.end(), focus);
    if (group.size() < 2 || at == group.end())
        return true;
    const std::size_t n = group.size(), i = static_cast<std::size_t>(at - group.begin());
    CWnd* next = group[backwards ? (i + n - 1) % n : (i + 1) % n];
    next->SetFocus();
    if (IsRadio(next) && next->SendMessage(BM_GETCHECK) != BST_CHECKED)
        static_cast<CButton*>(next)->Click();
    return true;
}

// The access key of a caption: the letter or digit after a single "&",
// upper case; 0 without one.
UINT AccessKey(const CString& caption)
{
    for (int i = 0; i + 1 < caption.GetLength(); ++i) {
        if (caption[i] != u'&')
            continue;
        const char16_t c = caption[i + 1];
        if (c == u'&') {
            ++i;
            continue;
        }
        if (c >= u'a' && c <= u'z')
            return static_cast<UINT>(c - u'a' + u'A');
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            return static_cast<UINT>(c);
        return 0;
    }
    return 0;
}

// A button's access key (the letter after "&" in its caption) presses it,
// with Alt or, while the focus is not on a control that takes text, alone;
// a label's moves the focus to the control after it.
bool PressMnemonic(const std::vector<CWnd*>& kids, UINT key, CWnd* focus)
{
    const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    if (!letter || GetKeyState(VK_CONTROL) < 0)
        return false;
    // Without Alt a letter is typed text wherever the focus takes text; on
    // a button, a check box or nothing it is an access key.
    if (GetKeyState(VK_MENU) >= 0 && focus && focus->GetClassName().CompareNoCase(u"BUTTON") != 0)
        return false;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        CWnd* c = kids[i];
        if (!c->IsWindowVisible() || !c->IsWindowEnabled() || AccessKey(c->GetWindowText()) != key)
            continue;
        const bool button = c->GetClassName().CompareNoCase(u"BUTTON") == 0;
        const bool label = c->GetClassName().CompareNoCase(u"STATIC") == 0;
        if ((!button && !label) || (label && (c->GetStyle() & SS_NOPREFIX)))
            continue;
        if (button) {
            if (IsGroupFrame(c))
                continue;
            static_cast<CButton*>(c)->Click();
            return true;
        }
        // A label's access key goes to the control after it.
        for (std::size_t j = i + 1; j < kids.size(); ++j)
            if (CanTakeFocus(kids[j])) {
                kids[j]->SetFocus();
                return true;
            }
    }
    return false;
}

} // namespace

int DialogUnitsToPixelsX(int x) { return MulDiv(x, DIALOG_BASE_UNIT_X, 4); }
int DialogUnitsToPixelsY(int y) { return MulDiv(y, DIALOG_BASE_UNIT_Y, 8); }

// The resource files name 8-point "Sans" for the one dialog font; a
// template naming another face or size gets a font of its own, which its
// controls take too.
static std::optional<LOGFONT> TemplateLogFont(const DialogTemplate& t)
{
    if (t.face.IsEmpty() || t.pointSize <= 0 || (t.face == u"Sans" && t.pointSize == 8))
        return std::nullopt;
    LOGFONT font;
    font.lfHeight = -((t.pointSize * 96 + 36) / 72);
    font.lfWeight = t.weight > 0 ? t.weight : FW_NORMAL;
    font.lfItalic = t.italic ? 1 : 0;
    for (int i = 0; i < t.face.GetLength() && i < LF_FACESIZE - 1; ++i)
        font.lfFaceName[i] = t.face[i];
    return font;
}

CSize DialogBaseUnits(const DialogTemplate& t)
{
    const std::optional<LOGFONT> own = TemplateLogFont(t);
    if (!own)
        return CSize(DIALOG_BASE_UNIT_X, DIALOG_BASE_UNIT_Y);
    EnsureToolkit();
    CFont font;
    font.CreateFontIndirect(&*own);
    // As the system measures a dialog font: the mean width of the letters,
    // rounded, and the line height.
    const QFontMetrics metrics(ToQFont(&font));
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return CSize(std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height()));
}

CWnd* NewControlObject(const CString& className)
{
    if (className.CompareNoCase(u"BUTTON") == 0)
        return new CButton;
    if (className.CompareNoCase(u"STATIC") == 0)
        return new CStatic;
    if (className.CompareNoCase(u"EDIT") == 0)
        return new CEdit;
    if (className.CompareNoCase(u"COMBOBOX") == 0)
        return new CComboBox;
    if (className.CompareNoCase(u"LISTBOX") == 0)
        return new CListBox;
    if (className.CompareNoCase(u"SCROLLBAR") == 0)
        return new CScrollBar;
    if (className.CompareNoCase(u"msctls_updown32") == 0)
        return new CSpinButtonCtrl;
    if (className.CompareNoCase(u"msctls_progress32") == 0)
        return new CProgressCtrl;
    if (className.CompareNoCase(u"SysTabControl32") == 0)
        return new CTabCtrl;
    if (className.CompareNoCase(u"SysTreeView32") == 0)
        return new CTreeCtrl;
    if (className.CompareNoCase(u"SysListView32") == 0)
        return new CListCtrl;
    if (className.CompareNoCase(u"ToolbarWindow32") == 0)
        return new CToolBar;
    return new CWnd;
}

struct CDialog::State {
    std::optional<DialogTemplate> indirect;
    std::vector<std::unique_ptr<CBitmap>> bitmaps;   // pictures of the template's bitmap statics
    std::unique_ptr<CFont> font;                     // the template's own font, when it names one
    CSize base{DIALOG_BASE_UNIT_X, DIALOG_BASE_UNIT_Y};  // pixels per 4 dialog units across, 8 down
    bool modal = false;
    bool ended = false;
    bool destroying = false;  // WM_DESTROY under way
    int result = -1;
    QEventLoop* loop = nullptr;
    ModalRun* run = nullptr;     // the modal run in progress
    UINT defId = IDOK;
};

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() : m_state(std::make_unique<State>()) {}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDTemplate(templateId), m_pParentWnd(parent), m_state(std::make_unique<State>())
{
}

CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDialog::InitModalIndirect(const DialogTemplate& dialogTemplate, CWnd* parent)
{
    m_state->indirect = dialogTemplate;
    m_pParentWnd = parent;
    if (m_nIDTemplate == 0)
        m_nIDTemplate = dialogTemplate.id;
    return TRUE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    const std::optional<DialogTemplate> t = ResourceModule::Current().GetDialog(templateId);
    if (!t)
        return FALSE;
    return Build(*t, parent, false);
}

BOOL CDialog::CreateIndirect(const DialogTemplate& dialogTemplate, CWnd* parent)
{
    m_pParentWnd = parent;
    if (m_nIDTemplate == 0)
        m_nIDTemplate = dialogTemplate.id;
    return Build(dialogTemplate, parent, false);
}

CFont* CDialog::TemplateFont(const DialogTemplate& t)
{
    State& s = *m_state;
    const std::optional<LOGFONT> own = TemplateLogFont(t);
    if (!own)
        return GetDialogFont();
    s.font = std::make_unique<CFont>();
    if (!s.font->CreateFontIndirect(&*own))
        return GetDialogFont();
    return s.font.get();
}

// The owner of a dialog that names no parent, as the system picks one: the
// top-level window the person is working in (a file dialog's panel, an
// editor, a dialog waiting modally), so that a box raised over it stays in
// front of it rather than behind it with the main window; else the main
// window.
static CWnd* WorkingOwner(const CWnd* dialog)
{
    // The outermost of the layer's windows in the focused widget's
    // top-level window: the window itself, or the panel a toolkit dialog
    // hosts (a file dialog's), whose window is that dialog's.
    CWnd* inUse = nullptr;
    for (QWidget* w = QApplication::focusWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (CWnd* found = WindowOfWidget(w); found && found != dialog && found->m_hWnd)
            inUse = found;
    if (inUse && inUse->IsWindowVisible())
        return inUse;
    // No focus (the window that had it went): the active window.
    if (QWidget* active = QApplication::activeWindow())
        if (CWnd* found = WindowOfWidget(active); found && found != dialog && found->m_hWnd && found->IsWindowVisible())
            return found;
    CWnd* main = AfxGetMainWnd();
    return main && main->m_hWnd && main != dialog && main->IsWindowVisible() ? main : nullptr;
}

// A toolkit dialog in use (the file dialog) is no window of the layer's and
// cannot own one: a box raised over it is kept in front of it all the same.
static void KeepInFrontOfWindowInUse(CWnd& dialog)
{
    QWidget* mine = dialog.GetImpl()->backend->Widget()->window();
    QWidget* inUse = QApplication::activeModalWidget();
    if (!inUse)
        inUse = QApplication::activeWindow();
    if (!inUse || inUse == mine || !inUse->isVisible() || WindowOfWidget(inUse))
        return;
    mine->winId();
    if (mine->windowHandle() && inUse->windowHandle())
        mine->windowHandle()->setTransientParent(inUse->windowHandle());
}

BOOL CDialog::Build(const DialogTemplate& t, CWnd* parent, bool modal)
{
    State& s = *m_state;
    s.modal = modal;
    s.ended = false;
    s.destroying = false;
    s.result = -1;
    s.defId = IDOK;
    s.bitmaps.clear();
    const bool child = (t.style & WS_CHILD) != 0 && parent;
    s.base = DialogBaseUnits(t);
    const auto px = [&s](int x) { return MulDiv(x, s.base.cx, 4); };
    const auto py = [&s](int y) { return MulDiv(y, s.base.cy, 8); };
    CRect rect(0, 0, px(t.cx), py(t.cy));
    // The template's size is the room for its controls: a dialog's own
    // scroll bar comes on top of it, never over the controls at its edge.
    if (!child) {
        const int bar = GetSystemMetrics(SM_CXVSCROLL);
        rect.right += (t.style & WS_VSCROLL) ? bar : 0;
        rect.bottom += (t.style & WS_HSCROLL) ? bar : 0;
    }
    if (child) {
        rect.OffsetRect(px(t.x), py(t.y));
    } else {
        // Top-level dialogs open centred over their owner, or the screen.
        CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        if (parent && parent->m_hWnd)
            parent->GetWindowRect(&area);
        rect.OffsetRect(area.left + (area.Width() - rect.Width()) / 2, area.top + (area.Height() - rect.Height()) / 2);
    }
    const DWORD style = t.style & ~WS_VISIBLE;
    if (!CreateEx(t.exStyle, DIALOG_CLASS, t.caption, child ? style : (style & ~WS_CHILD), rect, parent, t.id))
        return FALSE;
    SetFont(TemplateFont(t), FALSE);
    for (const DialogItemTemplate& item : t.items) {
        CWnd* control = NewControlObject(item.className);
        control->GetImpl()->placeholder = true;
        const CRect r(px(item.x), py(item.y), px(item.x + item.cx), py(item.y + item.cy));
        if (!control->CreateEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, r, this,
                               static_cast<UINT>(item.id))) {
            delete control;
            continue;
        }
        if (item.className.CompareNoCase(u"STATIC") == 0 && item.textId != 0) {
            auto* st = static_cast<CStatic*>(control);
            if ((item.style & SS_TYPEMASK) == SS_ICON) {
                st->SetIcon(LoadIconResource(item.textId));
            } else if ((item.style & SS_TYPEMASK) == SS_BITMAP) {
                auto bmp = std::make_unique<CBitmap>();
                if (bmp->LoadBitmap(item.textId)) {
                    st->SetBitmap(bmp.get());
                    s.bitmaps.push_back(std::move(bmp));
                }
            }
        }
        if (IsPushButton(control) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            s.defId = static_cast<UINT>(item.id);
    }
    const LRESULT focusDefault = SendMessage(WM_INITDIALOG);
    if (!m_hWnd)
        return FALSE;
    if (focusDefault)
        if (CWnd* first = NextTabStop(this, nullptr, false))
            first->SetFocus();
    if (!modal && (t.style & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    DialogTemplate t;
    if (m_state->indirect) {
        t = *m_state->indirect;
    } else {
        std::optional<DialogTemplate> found = ResourceModule::Current().GetDialog(m_nIDTemplate);
        if (!found)
            return -1;
        t = std::move(*found);
    }
    CWnd* owner = m_pParentWnd;
    if (!owner && !(t.style & WS_CHILD))
        owner = WorkingOwner(this);
    if (!Build(t, owner, true))
        return -1;
    if (!m_pParentWnd && !(t.style & WS_CHILD))
        KeepInFrontOfWindowInUse(*this);
    const WindowDestroyer destroyer(this);
    if (!m_state->ended) {
        // The toolkit takes a window's modality when it is shown: set later,
        // it leaves every other window usable while the dialog waits.
        GetImpl()->backend->Widget()->setWindowModality(Qt::ApplicationModal);
        ShowWindow(SW_SHOW);
        ModalRun run;
        run.kind = RunKind();
        run.id = m_nIDTemplate;
        run.window = this;
        run.caption = GetWindowText();
        run.text = RunText();
        m_state->run = &run;
        struct RunReset {
            State* state;
            ~RunReset() { state->run = nullptr; }
        } reset{m_state.get()};
        ModalDispatcher::Run(run, [this](ModalRun&) -> INT_PTR {
            QEventLoop loop;
            m_state->loop = &loop;
            const QMetaObject::Connection idle = QObject::connect(
                QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                [this] {
                    if (m_hWnd && !m_state->ended)
                        ModalDispatcher::RunIdle(this);
                });
            if (!m_state->ended)
                loop.exec();
            QObject::disconnect(idle);
            m_state->loop = nullptr;
            return m_state->result;
        });
    }
    return m_state->result;
}

void CDialog::EndDialog(int result)
{
    m_state->result = result;
    m_state->ended = true;
    if (m_state->run) {
        m_state->run->result = result;
        m_state->run->ended = true;
    }
    if (m_state->modal) {
        if (m_hWnd)
            ShowWindow(SW_HIDE);
        if (m_state->loop)
            m_state->loop->exit(result);
    }
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::MapDialogRect(LPRECT rect) const
{
    if (!rect)
        return;
    const CSize base = m_state->base;
    rect->left = MulDiv(rect->left, base.cx, 4);
    rect->right = MulDiv(rect->right, base.cx, 4);
    rect->top = MulDiv(rect->top, base.cy, 8);
    rect->bottom = MulDiv(rect->bottom, base.cy, 8);
}

void CDialog::SetDefID(UINT id)
{
    if (CWnd* old = GetDlgItem(static_cast<int>(m_state->defId)))
        if ((old->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            old->ModifyStyle(BS_TYPEMASK, BS_PUSHBUTTON);
    m_state->defId = id;
    if (CWnd* now = GetDlgItem(static_cast<int>(id)))
        if (IsPushButton(now) && (now->GetStyle() & BS_TYPEMASK) == BS_PUSHBUTTON)
            now->ModifyStyle(BS_TYPEMASK, BS_DEFPUSHBUTTON);
}

DWORD CDialog::GetDefID() const { return MAKELONG(static_cast<WORD>(m_state->defId), static_cast<WORD>(DC_HASDEFID)); }

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control)
        control->SetFocus();
}

void CDialog::NextDlgCtrl()
{
    if (CWnd* next = NextTabStop(this, GetFocus(), false))
        next->SetFocus();
}

void CDialog::PrevDlgCtrl()
{
    if (CWnd* previous = NextTabStop(this, GetFocus(), true))
        previous->SetFocus();
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // A dialog inside another (a property page) leaves the keys to the outer one.
    if (!msg || msg->message != WM_KEYDOWN || !m_hWnd || (GetStyle() & WS_CHILD))
        return FALSE;
    // Keys of another window (one this dialog owns) are not this dialog's.
    CWnd* target = FromHandle(msg->hwnd);
    if (target && target != this && !IsChild(target))
        return FALSE;
    // A dialog shown inside a window of the toolkit (the extra panel of a
    // file dialog) leaves Return, Esc and Tab to that window.
    const bool hosted = !GetImpl()->parent && GetImpl()->backend->Widget()->parentWidget();
    if (hosted && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN || msg->wParam == VK_TAB))
        return FALSE;
    CWnd* focus = GetFocus();
    if (focus && focus != this && !IsChild(focus))
        focus = nullptr;
    switch (msg->wParam) {
    case VK_ESCAPE: {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        return TRUE;
    }
    case VK_RETURN: {
        // Return acts on the number typed into a spin's buddy, as it does
        // on everything else the dialog shows.
        if (focus) {
            const std::shared_ptr<bool> alive = GetImpl()->alive;
            const std::shared_ptr<bool> focusAlive = focus->GetImpl()->alive;
            ::TakeTypedNumber(focus);
            if (!*alive || !m_hWnd)
                return TRUE;
            if (!*focusAlive || !focus->m_hWnd)
                focus = nullptr;
        }
        // A multi-line box takes Return when it wants it, and Ctrl+Return
        // always: a new line where Return belongs to the default button.
        const DWORD wants = GetKeyState(VK_CONTROL) < 0 ? ES_MULTILINE : ES_MULTILINE | ES_WANTRETURN;
        if (focus && (IsClass(focus, u"EDIT") || IsClass(focus, u"RICHEDIT") || IsClass(focus, u"RichEdit20W")) &&
            (focus->GetStyle() & wants) == wants)
            return FALSE;
        if (focus && IsPushButton(focus) && focus->GetParent() == this) {
            static_cast<CButton*>(focus)->Click();
            return TRUE;
        }
        const UINT id = m_state->defId;
        CWnd* button = GetDlgItem(static_cast<int>(id));
        if (button && (!button->IsWindowVisible() || !button->IsWindowEnabled()))
            return TRUE;
        // The field is left first, as a click on the button leaves it: its
        // handlers take what was typed before the button acts, not after
        // the dialog ended.
        if (focus && focus != this) {
            const std::shared_ptr<bool> alive = GetImpl()->alive;
            focus->SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(button ? button->m_hWnd : nullptr));
            if (!*alive || !m_hWnd || m_state->ended)
                return TRUE;
            button = GetDlgItem(static_cast<int>(id));
        }
        SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                    reinterpret_cast<LPARAM>(button ? button->m_hWnd : nullptr));
        return TRUE;
    }
    case VK_TAB:
        if (GetKeyState(VK_SHIFT) < 0)
            PrevDlgCtrl();
        else
            NextDlgCtrl();
        return TRUE;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return MoveInGroup(focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP) ? TRUE : FALSE;
    default:
        return PressMnemonic(TabOrderOf(this), static_cast<UINT>(msg->wParam), focus) ? TRUE : FALSE;
    }
}

// The window the keyboard goes back to when this one goes: its owner's
// top-level window, else the main window; none that cannot take it.
static CWnd* KeyboardHeir(const CWnd* leaving)
{
    const auto usable = [leaving](CWnd* w) {
        return w && w != leaving && w->m_hWnd && w->IsWindowVisible() && w->IsWindowEnabled();
    };
    CWnd* owner = leaving->GetOwner();
    if (owner && usable(owner->GetTopLevelParent()))
        return owner->GetTopLevelParent();
    CWnd* main = AfxGetMainWnd();
    return usable(main) ? main : nullptr;
}

bool CDialog::Ending() const
{
    for (const CWnd* w = this; w; w = w->GetParent())
        if (const auto* dialog = dynamic_cast<const CDialog*>(w);
            dialog && ((dialog->m_state->modal && dialog->m_state->ended) || dialog->m_state->destroying))
            return true;
    return false;
}

void CDialog::TakeTypedNumber()
{
    CWnd* focus = GetFocus();
    if (focus && IsChild(focus))
        ::TakeTypedNumber(focus);
}

bool CDialog::TypedNumberPending() const
{
    CWnd* focus = GetFocus();
    return focus && IsChild(focus) && ::TypedNumberPending(focus);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (((message == WM_COMMAND && lp != 0) || message == WM_NOTIFY) && Ending())
        return 0;
    // Codes 0 and 1: a click, a menu item, an accelerator, a list's choice.
    // The close box stores in most editors; where it cancels, the count
    // taken goes with the rest.
    const bool acts = (message == WM_COMMAND && HIWORD(wp) <= 1 && LOWORD(wp) != IDCANCEL) || message == WM_CLOSE;
    if (acts && !Ending()) {
        const std::shared_ptr<bool> alive = GetImpl()->alive;
        TakeTypedNumber();
        if (!*alive || !m_hWnd)
            return 0;
    }
    if (message == WM_DESTROY)
        m_state->destroying = true;
    const bool leaving = (message == WM_DESTROY || (message == WM_SHOWWINDOW && !wp)) && !(GetStyle() & WS_CHILD);
    if (!leaving)
        return CWnd::WindowProc(message, wp, lp);
    // Asked before the handlers run: they may destroy the focused control.
    CWnd* focus = GetFocus();
    const bool holdsKeyboard = (focus && (focus == this || IsChild(focus))) ||
                               GetImpl()->backend->Widget()->isActiveWindow();
    CWnd* heir = holdsKeyboard ? KeyboardHeir(this) : nullptr;
    const std::shared_ptr<bool> heirAlive = heir ? heir->GetImpl()->alive : nullptr;
    const LRESULT result = CWnd::WindowProc(message, wp, lp);
    if (!heir || !*heirAlive || !heir->m_hWnd)
        return result;
    ReturnToWindow(*heir);
    return result;
}

void ReturnToWindow(CWnd& heir)
{
    QWidget* top = heir.GetImpl()->backend->Widget()->window();
    // Read before the activation, which may move the window's focus.
    CWnd* control = top->focusWidget() ? WindowOfWidget(top->focusWidget()) : nullptr;
    // The window system would activate some window or none, and only when
    // it answers; the person expects the one they came from, at once: a box
    // raised next (the end of a check, a message of a handler) stands over
    // it and gives the keyboard back to it, not to the main window.
    heir.SetForegroundWindow();
    // With its last focused control, so that its keys and shortcuts work
    // without a click first.
    if (control == &heir)
        control = nullptr;
    // A dialog passes the keyboard to one of its controls, as a person
    // expects: a hidden control would take the keys unseen, the dialog
    // itself would drop them.
    if (auto* dialog = dynamic_cast<CDialog*>(&heir))
        control = dialog->KeyboardControl(control);
    if (control && control != &heir && control->IsWindowVisible() && control->IsWindowEnabled())
        control->SetFocus();
    else if (&heir == AfxGetMainWnd())
        FocusMainWindow();
    else
        heir.SetFocus();
}

CWnd* CDialog::KeyboardControl(CWnd* last)
{
    if (last && last->IsWindowVisible() && last->IsWindowEnabled())
        return last;
    return NextTabStop(this, nullptr, false);
}

std::vector<CWnd*> CDialog::TabStops() const
{
    std::vector<CWnd*> stops;
    CollectTabStops(this, stops);
    return stops;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_CLOSE: {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        return 0;
    }
    case DM_GETDEFID: return GetDefID();
    case DM_SETDEFID: SetDefID(static_cast<UINT>(wp)); return TRUE;
    default: return CWnd::DefWindowProc(message, wp, lp);
    }
}
