/*
 * Carries out modal runs, either through the real loop handed in by the caller or through the
 * answers of the innermost installed script. The methods of an Answer do nothing to a window when
 * called: they store closures, which Run later plays in order on the ModalRun it was given. Run
 * takes the answers strictly in sequence and checks kind and id, while Pumping serves a separate
 * list of answers for modeless dialogs, counted per pump. A mismatch, a missing control or an
 * unfinished answer throws ModalScriptError out of the place where the run happened. The script
 * pointer and the stack of modal windows are plain globals shared by all of this.
 */
#include "platform/window/ModalDispatcher.h"
#include "platform/window/Button.h"
#include "platform/window/ComboBox.h"
#include "platform/window/Dialog.h"
#include "platform/window/ListBox.h"
#include "platform/window/ModelessBusy.h"
#include "platform/window/WaitCursor.h"
#include "platform/window/WndImpl.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <exception>

namespace {

// The script that answers now, or null when none is installed. The constructor and destructor of
// ModalScript set it; scripts nest through m_outer.
ModalScript* g_script = nullptr;
// The windows of the modal runs in progress, the innermost last.
std::vector<const CWnd*> g_modalWindows;

// Marks the run's window as modal while the run lasts, however it ends.
class ModalWindowScope {
public:
    // A run without a window of its own pushes null. The entry still counts for RunUp, and
    // InModalRun turns null away before it searches.
    explicit ModalWindowScope(const CWnd* window) { g_modalWindows.push_back(window); }
    ~ModalWindowScope() { g_modalWindows.pop_back(); }
    ModalWindowScope(const ModalWindowScope&) = delete;
    ModalWindowScope& operator=(const ModalWindowScope&) = delete;
};

const char* KindName(ModalKind kind)
{
    switch (kind) {
    case ModalKind::Dialog: return "dialog";
    case ModalKind::FileDialog: return "file dialog";
    case ModalKind::FolderDialog: return "folder dialog";
    case ModalKind::ColorDialog: return "colour dialog";
    case ModalKind::FontDialog: return "font dialog";
    case ModalKind::PropertySheet: return "property sheet";
    case ModalKind::PopupMenu: return "popup menu";
    }
    return "run";
}

// Names a run in error messages, leaving out an empty caption or text, for example: dialog 25839
// "Save" saying "Keep the changes?".
std::string Describe(const ModalRun& run)
{
    std::string d = std::string(KindName(run.kind)) + " " + std::to_string(run.id);
    if (!run.caption.IsEmpty())
        d += " \"" + run.caption.ToUtf8() + "\"";
    if (!run.text.IsEmpty())
        d += " saying \"" + run.text.ToUtf8() + "\"";
    return d;
}

[[noreturn]] void Fail(const std::string& what) { throw ModalScriptError(what); }

CWnd& WindowOf(ModalRun& run, const char* action)
{
    // The window object can outlast its window when an earlier action closed it, so the handle is
    // tested as well as the pointer.
    if (!run.window || !run.window->m_hWnd)
        Fail(std::string(action) + ": the " + Describe(run) + " has no open window");
    return *run.window;
}

CWnd& ControlOf(ModalRun& run, UINT id, const char* action)
{
    CWnd& w = WindowOf(run, action);
    CWnd* c = w.GetDlgItem(static_cast<int>(id));
    if (!c)
        Fail(std::string(action) + ": the " + Describe(run) + " has no control " + std::to_string(id));
    return *c;
}

} // namespace

// The functions here reach the private parts of ModalScript and Answer through this struct, the
// one the header names as a friend.
struct ModalScriptAccess {
    static ModalScript::Answer* Next(ModalScript& s)
    {
        if (s.m_next >= s.m_answers.size())
            return nullptr;
        // The answer counts as used from here on, even if Run then finds that it does not fit. The
        // script keeps owning it, so the pointer stays good while nested runs take further
        // answers.
        return s.m_answers[s.m_next++].get();
    }
    static void Record(ModalScript& s, const ModalRun& run)
    {
        s.m_runs.push_back({run.kind, run.id, run.caption, run.text, run.result});
    }
    static const std::vector<std::function<void(ModalRun&)>>& Actions(const ModalScript::Answer& a) { return a.actions; }
    static ModalKind Kind(const ModalScript::Answer& a) { return a.kind; }
    static UINT Id(const ModalScript::Answer& a) { return a.id; }
    static const std::function<void()>& Live(const ModalScript::Answer& a) { return a.live; }
    static std::vector<ModalScript::PumpAnswer>& Pumps(ModalScript& s) { return s.m_pumps; }
};

namespace {

// Owned windows count too: a progress window stands over the dialog that
// started its work.
CDialog* OpenDialogOf(UINT templateId)
{
    // If several dialogs of the template are open, the first in the toolkit's list is taken.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<CDialog*>(WindowOfWidget(widget));
            d && d->m_hWnd && d->GetTemplateId() == templateId)
            return d;
    return nullptr;
}

} // namespace

namespace ModalDispatcher {

bool Scripted() { return g_script != nullptr; }

void RunIdle(CWnd* window)
{
    if (!window || !window->m_hWnd)
        return;
    window->SendMessage(WM_KICKIDLE);
    // The handler of WM_KICKIDLE may have destroyed the window, so the handle is looked at again.
    if (window->m_hWnd)
        window->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
}

void Pumping()
{
    if (!g_script)
        return;
    auto& pumps = ModalScriptAccess::Pumps(*g_script);
    // By index: an action may pump again, or add answers.
    for (std::size_t i = 0; i < pumps.size(); ++i) {
        if (pumps[i].done)
            continue;
        // The reference is to the Answer on the heap, not to the vector's element, so it holds
        // even if an action adds pump answers and the vector moves.
        const ModalScript::Answer& answer = *pumps[i].answer;
        CDialog* dialog = OpenDialogOf(ModalScriptAccess::Id(answer));
        // The count goes up only when the dialog was found. With nth 3 the first two such pumps
        // leave seen at 1 and 2 and go on; the third reaches 3 and acts.
        if (!dialog || ++pumps[i].seen < pumps[i].nth)
            continue;
        // Set before the actions run: one that pumps again would otherwise start this same answer
        // a second time.
        pumps[i].done = true;
        ModalRun run;
        run.id = ModalScriptAccess::Id(answer);
        run.window = dialog;
        run.caption = dialog->GetWindowText();
        for (const auto& action : ModalScriptAccess::Actions(answer))
            action(run);
    }
}

bool RunUp() { return !g_modalWindows.empty(); }

// A live answer: the run's own loop, with `person` acting once it is up.
static INT_PTR RunLive(ModalRun& run, const std::function<INT_PTR(ModalRun&)>& interactive,
                const std::function<void()>& person)
{
    // Qt does not support exceptions passing through its event loop, so whatever the person's code
    // throws is kept here and thrown again once the loop has returned.
    std::exception_ptr failure;
    bool acted = false;
    // The answer is queued on an object of this run: a run that ends
    // before the loop took it (or throws) takes the answer with it.
    const QObject answer;
    // A timer of zero fires once the run's loop handles events, so the dialog is up by then. The
    // guarded pointer turns null if the answer destroys that dialog.
    QTimer::singleShot(0, &answer, [&] {
        const QPointer<QWidget> shown = QApplication::activeModalWidget();
        try {
            person();
        } catch (...) {
            failure = std::current_exception();
        }
        acted = true;
        // A dialog left open would keep the loop from returning and hang the test, so it is closed
        // here. An earlier failure of the answer itself is kept, as it says more than the dialog
        // being open.
        if (shown && shown->isVisible() && QApplication::activeModalWidget() == shown.data()) {
            if (!failure)
                failure = std::make_exception_ptr(ModalScriptError("the " + Describe(run) + " is still open after its answer"));
            if (auto* dialog = qobject_cast<QDialog*>(shown.data()))
                dialog->reject();
            else
                shown->close();
        }
    });
    run.result = interactive(run);
    if (failure)
        std::rethrow_exception(failure);
    // The loop returned before the timer fired, so nobody answered; the result must not pass for
    // an answered one.
    if (!acted)
        Fail("the " + Describe(run) + " ended before its answer acted");
    return run.result;
}

INT_PTR Run(ModalRun& run, const std::function<INT_PTR(ModalRun&)>& interactive)
{
    const ModalWindowScope modal(run.window);
    if (!g_script) {
        EnsureToolkit();
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            Fail("no script answers the " + Describe(run) + ", and nobody can on the off-screen display");
        WatchSignalPipe();
        // The person answers with the normal cursor, whatever waits around the run.
        const WaitCursorPause pause;
        run.result = interactive(run);
        return run.result;
    }
    ModalScript& script = *g_script;
    ModalScript::Answer* answer = ModalScriptAccess::Next(script);
    if (!answer)
        Fail("the script has no answer left for the " + Describe(run));
    // The kind must match even when the id is 0, which stands for any id. Expect(25839) fails
    // against dialog 100, while Expect(0) takes it but refuses a file dialog.
    if (ModalScriptAccess::Kind(*answer) != run.kind ||
        (ModalScriptAccess::Id(*answer) != 0 && ModalScriptAccess::Id(*answer) != run.id))
        Fail("the script expected " + std::string(KindName(ModalScriptAccess::Kind(*answer))) + " " +
             std::to_string(ModalScriptAccess::Id(*answer)) + " but the program ran the " + Describe(run));
    // The loop idles before the person acts: tool bars and buttons show
    // their command states.
    if (const std::function<void()>& person = ModalScriptAccess::Live(*answer)) {
        // A live answer leaves its stored actions unplayed; the person's function alone acts. The
        // result is already in run.result, so the returned value is not needed.
        RunLive(run, interactive, person);
        ModalScriptAccess::Record(script, run);
        return run.result;
    }
    if (run.window)
        RunIdle(run.window);
    for (const auto& action : ModalScriptAccess::Actions(*answer)) {
        // Tested before each action, so steps left over after the end are an error: if Press ends
        // the dialog, a SetText after it fails here and does not act on a closed window.
        if (run.ended)
            Fail("the " + Describe(run) + " ended before its answer was complete");
        action(run);
    }
    // The other kinds need no explicit end: without Return they give back whatever result the run
    // already holds.
    if (run.kind == ModalKind::Dialog || run.kind == ModalKind::PropertySheet) {
        if (!run.ended)
            Fail("the " + Describe(run) + " is still open after its answer");
    }
    // Reached only when the whole answer went through, so Runs leaves out a run that threw.
    ModalScriptAccess::Record(script, run);
    return run.result;
}

} // namespace ModalDispatcher

bool InModalRun(const CWnd* window)
{
    return window && std::find(g_modalWindows.begin(), g_modalWindows.end(), window) != g_modalWindows.end();
}

// The script.

ModalScript::ModalScript() : m_outer(g_script) { g_script = this; }

// Puts back the script that was current at construction, so nested scripts have to be destroyed
// newest first, as scopes do.
ModalScript::~ModalScript() { g_script = m_outer; }

ModalScript::Answer& ModalScript::Expect(UINT templateId) { return Expect(ModalKind::Dialog, templateId); }

ModalScript::Answer& ModalScript::Expect(ModalKind kind, UINT id)
{
    m_answers.push_back(std::make_unique<Answer>());
    m_answers.back()->kind = kind;
    m_answers.back()->id = id;
    // Each Answer has its own heap block, so the reference stays valid for chained calls while
    // later calls grow the vector.
    return *m_answers.back();
}

ModalScript::Answer& ModalScript::ExpectPump(UINT templateId, int nth)
{
    PumpAnswer pump;
    pump.answer = std::make_unique<Answer>();
    pump.answer->id = templateId;
    pump.nth = nth;
    m_pumps.push_back(std::move(pump));
    return *m_pumps.back().answer;
}

const std::vector<ModalScript::Record>& ModalScript::Runs() const { return m_runs; }

std::size_t ModalScript::Pending() const
{
    // With three answers, one of them taken, and one pump answer not done, this gives 2 + 1 = 3.
    std::size_t pending = m_answers.size() - m_next;
    for (const PumpAnswer& pump : m_pumps)
        if (!pump.done)
            ++pending;
    return pending;
}

ModalScript::Answer& ModalScript::Answer::SetText(UINT controlId, const CString& text)
{
    // Control id and text are captured by value and the control is looked up at play time, since
    // the dialog does not exist yet when the script is written.
    actions.push_back([controlId, text](ModalRun& run) { ControlOf(run, controlId, "SetText").SetWindowText(text); });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Check(UINT controlId, int state)
{
    actions.push_back([controlId, state](ModalRun& run) {
        CWnd& c = ControlOf(run, controlId, "Check");
        // A person could not click such a control, so the script may not either.
        if (!c.IsWindowVisible() || !c.IsWindowEnabled())
            Fail("Check: control " + std::to_string(controlId) + " of the " + Describe(run) + " is hidden or disabled");
        c.SendMessage(BM_SETCHECK, static_cast<WPARAM>(state));
        // BM_SETCHECK changes the state without telling the parent; the notification makes the
        // dialog's click handler run as after a real click.
        NotifyParent(&c, BN_CLICKED);
    });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Select(UINT controlId, int index)
{
    actions.push_back([controlId, index](ModalRun& run) {
        CWnd& c = ControlOf(run, controlId, "Select");
        const CString cls = c.GetClassName();
        if (cls.CompareNoCase(u"COMBOBOX") == 0) {
            // SetCurSel gives back the index it selected, so any other value means that there is
            // no such item. The parent is told separately, as setting a selection from code sends
            // no notice.
            if (static_cast<CComboBox&>(c).SetCurSel(index) != index)
                Fail("Select: combo box " + std::to_string(controlId) + " has no item " + std::to_string(index));
            NotifyParent(&c, CBN_SELCHANGE);
        } else if (cls.CompareNoCase(u"LISTBOX") == 0) {
            if (static_cast<CListBox&>(c).SetCurSel(index) != index)
                Fail("Select: list box " + std::to_string(controlId) + " has no item " + std::to_string(index));
            // A list box reports selection changes only if it has the LBS_NOTIFY style, so without
            // it the parent hears nothing here either.
            if (c.GetStyle() & LBS_NOTIFY)
                NotifyParent(&c, LBN_SELCHANGE);
        } else {
            Fail("Select: control " + std::to_string(controlId) + " is no list");
        }
    });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Press(UINT controlId)
{
    actions.push_back([controlId](ModalRun& run) {
        CWnd& w = WindowOf(run, "Press");
        CWnd* c = w.GetDlgItem(static_cast<int>(controlId));
        if (!c) {
            // A command without a control of its own (a tool-bar or menu command).
            w.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(controlId), BN_CLICKED), 0);
            return;
        }
        if (!c->IsWindowVisible() || !c->IsWindowEnabled())
            Fail("Press: button " + std::to_string(controlId) + " of the " + Describe(run) + " is hidden or disabled");
        // The class name decides whether the cast to CButton is allowed. Other controls just have
        // their click reported to the parent.
        if (c->GetClassName().CompareNoCase(u"BUTTON") == 0)
            static_cast<CButton*>(c)->Click();
        else
            NotifyParent(c, BN_CLICKED);
    });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Key(UINT virtualKey)
{
    actions.push_back([virtualKey](ModalRun& run) {
        CWnd& w = WindowOf(run, "Key");
        CWnd* focus = CWnd::GetFocus();
        // The key goes to the focused control if that is the run's window or lies inside it; a
        // focus elsewhere in the program is replaced by the window itself.
        if (!focus || (focus != &w && !w.IsChild(focus)))
            focus = &w;
        // The translation of keys comes first, as in a message loop, and WM_KEYDOWN is sent only
        // if it did not take the key. The 1 is the repeat count.
        if (!PreTranslateKeyDown(focus, virtualKey))
            focus->SendMessage(WM_KEYDOWN, virtualKey, 1);
    });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Close()
{
    actions.push_back([](ModalRun& run) { WindowOf(run, "Close").SendMessage(WM_CLOSE); });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Idle()
{
    actions.push_back([](ModalRun& run) { ModalDispatcher::RunIdle(&WindowOf(run, "Idle")); });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Do(std::function<void(CWnd&)> action)
{
    actions.push_back([action](ModalRun& run) { action(WindowOf(run, "Do")); });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Return(INT_PTR result)
{
    actions.push_back([result](ModalRun& run) {
        // A dialog of ours is ended through EndDialog, the way its own buttons would do it. A run
        // without one, such as a file dialog, has its result and end set directly below.
        auto* d = dynamic_cast<CDialog*>(run.window);
        if (d && (run.kind == ModalKind::Dialog || run.kind == ModalKind::PropertySheet)) {
            d->EndDialog(static_cast<int>(result));
            return;
        }
        run.result = result;
        run.ended = true;
    });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::File(const CString& path)
{
    // Paths add up, so several calls choose several files; Folder replaces the list, so its last
    // call wins.
    actions.push_back([path](ModalRun& run) { run.files.push_back(path); });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Folder(const CString& path)
{
    actions.push_back([path](ModalRun& run) { run.files.assign(1, path); });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Color(COLORREF color)
{
    // Stores just the colour. The run's result is a matter for Return, and the same holds for
    // Font, File and Folder.
    actions.push_back([color](ModalRun& run) { run.color = color; });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Font(const LOGFONT& font)
{
    actions.push_back([font](ModalRun& run) { run.font = font; });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Command(UINT command)
{
    actions.push_back([command](ModalRun& run) {
        run.command = command;
        // The chosen command is also the run's result. The run counts as ended, so an action
        // placed after this one makes Run fail.
        run.result = command;
        run.ended = true;
    });
    return *this;
}

ModalScript::Answer& ModalScript::Answer::Live(std::function<void()> person)
{
    // Run tests this function to choose the live path, so an empty one leaves the answer an
    // ordinary scripted one.
    live = std::move(person);
    return *this;
}
