/*
 * Plays a person's mouse and keyboard by entering events where the toolkit receives those of the
 * window system, and runs the event loop after them so that their effects are in place before the
 * next step. Mouse input starts from a widget and a point in it, which are turned into a window
 * and a point there; keys go to the window that holds the keyboard at that moment. The mouse
 * functions share one running clock, which decides whether two presses count as a double click.
 * The file dialog functions work on the modal dialog that is up and wait for its list to fill.
 */
#include "support/platform/UserInput.h"
#include "support/platform/WidgetInput.h"
#include "support/platform/InputEvents.h"
#include "platform/window/ComboBox.h"
#include "platform/window/WndImpl.h"

#include "platform/window/QtText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <QWindow>

// The toolkit's entries for input as the window system delivers it (its
// test library sends its events through them).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT bool qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace {

// Event times in milliseconds: each click starts well after the last.
int g_time = 0;
// Far beyond the usual double-click interval, so two clicks on the same spot stay two single
// clicks.
constexpr int kApart = 2000;

// Null when there is no window, or it has no handle or no backend; the callers then do nothing.
QWidget* InputWidget(CWnd* window)
{
    return window && window->m_hWnd && window->GetImpl()->backend ? window->GetImpl()->backend->Widget() : nullptr;
}

// The top-level window under `point` of `widget`, made active, and the
// point in its coordinates.
QWindow* Activate(QWidget* widget, POINT point, QPointF& local)
{
    QWidget* top = widget->window();
    if (!top->isActiveWindow()) {
        // Activation has effects of its own, such as a change of focus, so its events run before
        // the input that follows.
        top->activateWindow();
        QApplication::processEvents();
    }
    local = widget->mapTo(top, QPoint(point.x, point.y));
    return top->windowHandle();
}

// Stamps the event with the current g_time, which the caller advances. Handlers run before this
// returns and may destroy the window, so callers hold it in a QPointer and test it before the next
// event.
void Mouse(QWindow* window, const QPointF& local, Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type)
{
    const QPointF global = window->mapToGlobal(local.toPoint());
    qt_handleMouseEvent(window, local, global, state, button, type, Qt::NoModifier, g_time);
    QApplication::processEvents();
}

// Where keys go: the open menu's window, else a modal dialog (the window
// manager activates the one shown last), else the active window.
QWindow* KeyWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->windowHandle();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->isActiveWindow())
            modal->activateWindow();
        return modal->windowHandle();
    }
    if (QWindow* focus = QGuiApplication::focusWindow())
        return focus;
    QWidget* active = QApplication::activeWindow();
    return active ? active->windowHandle() : nullptr;
}

void SendKey(int key, Qt::KeyboardModifiers mods, const QString& text)
{
    QWindow* window = KeyWindow();
    if (!window || !key)
        return;
    qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, text, false, 1);
    // The press may have closed the window or opened another, so the release goes to whichever
    // window has the keys now.
    if (QWindow* still = KeyWindow())
        qt_handleKeyEvent(still, QEvent::KeyRelease, key, mods, text, false, 1);
    QApplication::processEvents();
}

// The action of `actions` whose text, without '&' and the shortcut after a
// tab, is `caption`'s.
QAction* ActionCaptioned(const QList<QAction*>& actions, const char16_t* caption)
{
    // The wanted caption "&Open" finds an action "&Open\tCtrl+O": both lose their '&', and the
    // action's text ends at the tab. Upper and lower case must agree.
    QString wanted = ToQString(CString(caption));
    wanted.remove(QLatin1Char('&'));
    for (QAction* action : actions) {
        QString text = action->text().section(QLatin1Char('\t'), 0, 0);
        text.remove(QLatin1Char('&'));
        if (text == wanted)
            return action;
    }
    return nullptr;
}

// The window the window system hands a press at `at` of `widget` to: the
// innermost window of its own (a native widget) under the point, which the
// toolkit may hold blocked while its top-level window is not; `local` is
// the point in it.
QWindow* WindowUnder(QWidget* widget, const QPoint& at, QPointF& local)
{
    QWidget* top = widget->window();
    const QPoint inTop = widget->mapTo(top, at);
    QWidget* under = top->childAt(inTop);
    if (!under)
        under = top;
    // internalWinId tells whether the widget has a native window without creating one, as winId
    // would.
    QWidget* native = under->internalWinId() ? under : under->nativeParentWidget();
    if (!native || !native->windowHandle())
        native = top;
    local = native->mapFrom(top, inTop);
    return native->windowHandle();
}

// A press and release at `at` of `widget`, entering where the window
// system's would.
void ClickWidget(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
{
    QPointF local;
    QPointer<QWindow> top = WindowUnder(widget, at, local);
    if (!top)
        return;
    g_time += kApart;
    // The pointer arrives before it presses, so the toolkit's idea of which widget is under it is
    // up to date.
    Mouse(top, local, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    Mouse(top, local, button, button, QEvent::MouseButtonPress);
    g_time += 50;
    // Left out when the press destroyed the window.
    if (top)
        Mouse(top, local, Qt::NoButton, button, QEvent::MouseButtonRelease);
}

} // namespace

namespace UserInput {

void Click(CWnd* window, POINT point, bool right)
{
    if (QWidget* widget = InputWidget(window))
        Click(widget, point, right);
}

void Click(QWidget* widget, POINT point, bool right)
{
    // Activate is called only to bring the window to the front; ClickWidget finds its own target,
    // which may be a native window inside the top level.
    QPointF unused;
    Activate(widget, point, unused);
    ClickWidget(widget, QPoint(point.x, point.y), right ? Qt::RightButton : Qt::LeftButton);
}

// Clicks the centre of the widget, not the middle button: a widget of 100 by 20 is clicked at (50,
// 10).
void ClickMiddle(CWnd* window, bool right)
{
    if (QWidget* widget = InputWidget(window))
        Click(window, POINT{widget->width() / 2, widget->height() / 2}, right);
}

bool OpenList(QComboBox* box)
{
    // Six pixels in from the right edge, halfway down, is where the arrow usually sits; in an
    // editable box a click further left would land in the text. If the list is still closed,
    // Alt+Down opens it from the keyboard.
    Click(box, POINT{box->width() - 6, box->height() / 2});
    if (!box->view()->isVisible())
        Key(VK_DOWN, FALT);
    return WaitFor([box] { return box->view()->isVisible(); });
}

void Pick(CComboBox& list, int index)
{
    auto* combo = qobject_cast<QComboBox*>(InputWidget(&list));
    if (!combo || !OpenList(combo))
        return;
    QAbstractItemView* entries = combo->view();
    // Walks the highlight one entry at a time as the arrow keys do: from row 1 to row 4 takes
    // three Downs. The walk makes at most as many steps as there are entries, so an index that
    // cannot be reached does not loop forever; Return then takes the entry it ended on.
    for (int k = 0; k < combo->count() && entries->isVisible() && entries->currentIndex().row() != index; ++k)
        Key(entries->currentIndex().row() < index ? VK_DOWN : VK_UP);
    Key(VK_RETURN);
}

void ClickShown(CWnd& dialog, CWnd& control)
{
    CRect own;
    control.GetClientRect(&own);
    CWnd* uppermost = InputEvents::WindowAt(control, own.CenterPoint());
    // A child of the control at its centre counts as the control itself being in view. Anything
    // else there covers it, and the dialog must come forward first.
    if (uppermost != &control && !(uppermost && control.IsChild(uppermost))) {
        CRect client;
        dialog.GetClientRect(&client);
        bool clicked = false;
        // Looks for a bare spot of the dialog, from the bottom left upwards in steps of 8 pixels.
        // Only a point where the dialog itself is found will do, since a click on a child would
        // set that child off. In a client area 200 high the rows tried are 196, 188, 180 and so
        // on.
        for (LONG y = client.bottom - 4; y > client.top && !clicked; y -= 8) {
            for (LONG x = client.left + 4; x < client.right && !clicked; x += 8) {
                if (InputEvents::WindowAt(dialog, CPoint(x, y)) == &dialog) {
                    Click(&dialog, CPoint(x, y));
                    clicked = true;
                }
            }
        }
    }
    ClickMiddle(&control);
}

// Searches depth first and returns the first visible control with the ID. A hidden one with the
// same ID is passed over, though the search still goes on among its children.
CWnd* ShownControl(CWnd& window, UINT id)
{
    for (CWnd* child : window.Children()) {
        if (static_cast<UINT>(child->GetDlgCtrlID()) == id && child->IsWindowVisible())
            return child;
        if (CWnd* below = ShownControl(*child, id))
            return below;
    }
    return nullptr;
}

void DoubleClick(CWnd* window, POINT point)
{
    if (QWidget* widget = InputWidget(window))
        DoubleClick(widget, point);
}

void DoubleClick(QWidget* widget, POINT point)
{
    QPointF local;
    QPointer<QWindow> top = Activate(widget, point, local);
    // The gap comes before the first press, so it does not pair up with an earlier click. The two
    // presses are then 40 ms apart, which the toolkit itself turns into a double click.
    g_time += kApart;
    // Stops early if the first click destroyed the window.
    for (int i = 0; i < 2 && top; ++i) {
        Mouse(top, local, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        g_time += 20;
        if (top)
            Mouse(top, local, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        g_time += 20;
    }
}

void Drag(CWnd* window, POINT from, POINT to)
{
    QWidget* widget = InputWidget(window);
    if (!widget)
        return;
    QPointF start;
    QPointer<QWindow> top = Activate(widget, from, start);
    const QPointF end = widget->mapTo(widget->window(), QPoint(to.x, to.y));
    g_time += kApart;
    Mouse(top, start, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    constexpr int kSteps = 8;
    // Moves in eight equal steps with the button held, so the handlers see a path and not a jump:
    // from x 10 to x 90 the moves land on 20, 30 and on to 90. The last step is exactly the end
    // point, where the release follows.
    for (int i = 1; i <= kSteps && top; ++i) {
        g_time += 20;
        Mouse(top, start + (end - start) * i / kSteps, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    }
    g_time += 20;
    if (top)
        Mouse(top, end, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

void Key(UINT virtualKey, BYTE modifiers)
{
    // With Alt alone a letter or digit carries its character, as the
    // window system gives it.
    QString text;
    // The virtual key codes of letters and digits are their ASCII characters, so the code serves
    // as the text: 'A' with Alt carries "a", with Alt and Shift "A". Other combinations carry no
    // text; Type is the function that enters characters.
    const bool letter = (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
    if (letter && (modifiers & FALT) && !(modifiers & FCONTROL)) {
        const QChar c(static_cast<char16_t>(virtualKey));
        text = modifiers & FSHIFT ? QString(c) : QString(c.toLower());
    }
    SendKey(ToolkitKey(virtualKey), Qt::KeyboardModifiers::fromInt(static_cast<int>(ToolkitModifiers(modifiers))), text);
}

void Type(const CString& text)
{
    for (char16_t ch : text.str()) {
        // Skipped so that a line end of "\r\n" presses Return once.
        if (ch == u'\r')
            continue;
        if (ch == u'\n') {
            SendKey(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            continue;
        }
        const QChar c(ch);
        // An ASCII letter is sent under its capital's key code, with the case told by Shift and
        // the text: both 'a' and 'A' use the code of 'A'. Other characters use their own code.
        const int key = c.isLetter() && c.unicode() < 128 ? c.toUpper().unicode() : c.unicode();
        SendKey(key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(c));
    }
}

// Follows the path by clicks: for File, Open it clicks File in the bar, then Open in the menu that
// this opened. An entry before the last must therefore open a menu, or the next step finds none
// and returns false. True means the last entry was clicked, not that its command did anything.
bool ChooseMenu(CWnd* window, std::initializer_list<const char16_t*> path)
{
    QWidget* widget = InputWidget(window);
    QMenuBar* bar = widget ? widget->window()->findChild<QMenuBar*>() : nullptr;
    if (!bar || path.size() == 0)
        return false;
    QPointF unused;
    Activate(widget, POINT{0, 0}, unused);
    auto step = path.begin();
    QAction* action = ActionCaptioned(bar->actions(), *step);
    if (!action)
        return false;
    ClickWidget(bar, bar->actionGeometry(action).center());
    while (++step != path.end()) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        action = ActionCaptioned(menu->actions(), *step);
        if (!action) {
            menu->close();
            return false;
        }
        ClickWidget(menu, menu->actionGeometry(action).center());
    }
    return true;
}

// Empty also when the open popup is not a menu, as with the list of a combo box.
CString OpenMenu()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu ? CString(menu->title().toStdU16String()) : CString();
}

void CloseBox(CWnd* window)
{
    QWidget* widget = InputWidget(window);
    if (!widget)
        return;
    // Asks the top-level window to close, which its close handling may still refuse. A child's
    // window closes the top level it sits in.
    if (QWindow* top = widget->window()->windowHandle())
        top->close();
    QApplication::processEvents();
}

void CloseModalBox()
{
    // Works from the toolkit's modal widget, so it also closes a box that has no CWnd, such as a
    // file dialog.
    if (QWidget* modal = QApplication::activeModalWidget())
        if (QWindow* top = modal->window()->windowHandle())
            top->close();
    QApplication::processEvents();
}

// Has the effect of a press on the title bar that matters here: the top-level window becomes the
// active one. No mouse event is sent.
void TitleBar(CWnd* window)
{
    if (QWidget* widget = InputWidget(window)) {
        QPointF unused;
        Activate(widget, POINT{0, 0}, unused);
    }
}

// The list the file dialog that is up shows its folder in, or null.
QAbstractItemView* FileDialogList()
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog)
        return nullptr;
    QAbstractItemView* view = nullptr;
    // The toolkit's dialog has a detailed and a plain view under these names and shows one at a
    // time; the visible one is taken.
    for (const char* name : {"treeView", "listView"})
        if (auto* v = dialog->findChild<QAbstractItemView*>(QString::fromLatin1(name)); v && v->isVisible())
            view = v;
    return view && view->model() ? view : nullptr;
}

// How many entries the dialog's folder holds that its list shows: every
// folder, and the files its chosen type takes unless it shows folders only.
int EntriesOnDisk(const QFileDialog& dialog)
{
    const QDir folder = dialog.directory();
    // Hidden entries count only if the dialog shows them, else the wait for the full list could
    // never be met.
    const QDir::Filters hidden = dialog.filter() & QDir::Hidden;
    int count = static_cast<int>(folder.entryList(QDir::AllDirs | QDir::NoDotAndDotDot | hidden).size());
    if (dialog.fileMode() == QFileDialog::Directory || dialog.testOption(QFileDialog::ShowDirsOnly))
        return count;
    // "Pictures (*.png *.jpg)" takes the patterns between the brackets.
    QString patterns = dialog.selectedNameFilter();
    // The last bracket is sought because the description may have brackets of its own. In the
    // example it is at 9 of 22 characters, so 11 characters from 10 on are kept: "*.png *.jpg".
    // Text without brackets is taken as the patterns themselves, and no pattern at all means every
    // file.
    const qsizetype open = patterns.lastIndexOf(u'(');
    if (open >= 0 && patterns.endsWith(u')'))
        patterns = patterns.mid(open + 1, patterns.size() - open - 2);
    const QStringList names = patterns.split(u' ', Qt::SkipEmptyParts);
    count += static_cast<int>(folder.entryList(names.isEmpty() ? QStringList{QStringLiteral("*")} : names,
                                               QDir::Files | hidden).size());
    return count;
}

CString ClickFirstFileDialogEntry()
{
    QAbstractItemView* view = FileDialogList();
    if (!view)
        return CString();
    QModelIndex entry;
    // The list reads its folder on a thread of its own and sorts each
    // entry in as it comes: a place read before the last one is in may
    // hold another entry by the time the press lands.
    const int onDisk = EntriesOnDisk(*qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
    // The result is not checked: after a timeout the search goes on with the rows that are there.
    WaitFor([&] {
        const int shown = view->model()->rowCount(view->rootIndex());
        return shown > 0 && shown >= onDisk;
    });
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row) {
        const QModelIndex at = view->model()->index(row, 0, root);
        const bool file = QFileInfo(at.data(QFileSystemModel::FilePathRole).toString()).isFile();
        // The first row is kept as a fallback and replaced by the first plain file, so a folder is
        // clicked only when the list shows no file.
        if (!entry.isValid() || file)
            entry = at;
        if (file)
            break;
    }
    if (!entry.isValid())
        return CString();
    // Entries read later are sorted in around it: its place is taken just
    // before the click.
    const QPersistentModelIndex kept(entry);
    view->scrollTo(kept);
    QApplication::processEvents();
    // A persistent index follows its entry when rows move and turns invalid when the entry is
    // removed, which may have happened while events ran.
    if (!kept.isValid())
        return CString();
    // Read before the click, whose handlers may change the list or close the dialog.
    const QString name = kept.data().toString();
    ClickWidget(view->viewport(), view->visualRect(kept).center());
    return CString(name.toStdU16String());
}

bool FileDialogSelected(const CString& name)
{
    QAbstractItemView* view = FileDialogList();
    if (!view || !view->selectionModel())
        return false;
    // A list view selects the name column alone.
    QStringList names;
    for (const QModelIndex& at : view->selectionModel()->selectedIndexes())
        if (at.column() == 0)
            names.push_back(at.data().toString());
    // True only when this entry is the whole selection; a second selected entry makes it false.
    return names == QStringList{ToQString(name)};
}

bool DoubleClickFileDialogEntry(const CString& name)
{
    QAbstractItemView* view = FileDialogList();
    if (!view)
        return false;
    const QString wanted = ToQString(name);
    QPersistentModelIndex entry;
    // The list reads its folder on a thread of its own.
    WaitFor([&] {
        // Root and row count are read anew on each try, since the model changes while the folder
        // is being read.
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root) && !entry.isValid(); ++row)
            if (const QModelIndex at = view->model()->index(row, 0, root); at.data().toString() == wanted)
                entry = at;
        return entry.isValid();
    });
    if (!entry.isValid())
        return false;
    view->scrollTo(entry);
    QApplication::processEvents();
    if (!entry.isValid())
        return false;
    const QPoint at = view->visualRect(entry).center();
    // visualRect gives its place in the viewport, so the click goes to the viewport and not to the
    // view around it.
    DoubleClick(view->viewport(), POINT{at.x(), at.y()});
    return true;
}

bool ClickButton(const char16_t* caption)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    QString wanted = ToQString(CString(caption));
    wanted.remove(QLatin1Char('&'));
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        // A hidden button with the same caption is passed over, as a person could not press it.
        // The '&' marks are ignored on both sides, so "Save" finds "&Save".
        if (text == wanted && button->isVisible()) {
            ClickWidget(button, button->rect().center());
            return true;
        }
    }
    return false;
}

CWnd* ActiveWindow()
{
    QWidget* active = QApplication::activeWindow();
    // Null as well when the active window belongs to the toolkit alone and has no CWnd.
    return active ? WindowOfWidget(active) : nullptr;
}

std::vector<CWnd*> ShownWindows()
{
    std::vector<CWnd*> shown;
    // Top-level widgets without a CWnd are left out. The order is the toolkit's list, not the
    // stacking on the screen.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (CWnd* window = top->isVisible() ? WindowOfWidget(top) : nullptr)
            shown.push_back(window);
    return shown;
}

// Installed on the application, so it sees the events of all widgets, and notes each top-level one
// that becomes active, repeats included. It returns false to let the events go on to their
// receivers. The QPointers turn null when a widget is destroyed, so a closed window drops out of
// the trail.
struct ActivationTrail::Watch : QObject {
    std::vector<QPointer<QWidget>> activated;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate)
            if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow())
                activated.emplace_back(widget);
        return false;
    }
};

ActivationTrail::ActivationTrail() : m_watch(new Watch) { QApplication::instance()->installEventFilter(m_watch); }

// Deleting a QObject also takes it off the application's list of event filters.
ActivationTrail::~ActivationTrail() { delete m_watch; }

bool ActivationTrail::Holds(const CWnd* window) const
{
    for (const QPointer<QWidget>& widget : m_watch->activated)
        if (widget && WindowOfWidget(widget) == window)
            return true;
    return false;
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0. It is called again after each round of events, so it must bear being run many
    // times.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace UserInput
